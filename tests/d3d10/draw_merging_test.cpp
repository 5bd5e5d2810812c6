// Draw merging on the real device: every frame drawn with merging on holds the
// bytes the same calls give with it off, and the counters show which merges
// were made. The scenes are order-sensitive on purpose: overlapping squares at
// one depth under the LESS test, so that whichever fragment comes first stays;
// a merge that reordered or dropped anything would change pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "d3d10/device.h"
#include "gl_device_fixture.h"
#include "tests/support/scoped_env.h"

namespace d3d10test {
namespace {

// Plays each scene twice through Run, first with merging off as the reference and then with it on;
// ExpectSamePixels compares the two and returns the merged frame's counters, which the tests hold
// against numbers worked out by hand. Run puts the textures, rasterizer and blend state back
// before each frame, but not the program, tint, buffers or topology, so a scene that changes those
// must set them itself. The tests at the end use the device directly to check presenting, the
// switch and the environment variable.
constexpr float kZ = 0.5f;

// A 2h x 2h square in clip space as a four-vertex strip, turning clockwise or
// counter-clockwise on screen, texture coordinate (u, v) at every corner.
std::vector<Vertex> Square(float cx, float cy, float h, bool clockwise, float u, float v) {
    // Top left, top right, bottom left, bottom right: as a strip both triangles turn clockwise.
    std::vector<Vertex> s = {
        {cx - h, cy + h, kZ, u, v}, {cx + h, cy + h, kZ, u, v}, {cx - h, cy - h, kZ, u, v}, {cx + h, cy - h, kZ, u, v}};
    // Swapping the middle two turns both triangles round while the square covers the same area.
    if (!clockwise) std::swap(s[1], s[2]);
    return s;
}

// The texel centres of the 4 x 4 texture, row-major.
float TexelU(int i) { return (i % 4 + 0.5f) / 4.0f; }
// The integer division picks the row. Texel 6 is in column 2 of row 1: u = 2.5 / 4 = 0.625 and v =
// 1.5 / 4 = 0.375.
float TexelV(int i) { return (i / 4 + 0.5f) / 4.0f; }

// Overlapping squares of both windings, each a different texel.
std::vector<Vertex> OverlappingSquares(int count) {
    std::vector<Vertex> all;
    for (int i = 0; i < count; ++i) {
        // Centres move by 0.2 and 0.1 while a square is 0.7 wide and high, so neighbours overlap
        // widely. Even squares turn clockwise, odd ones counter-clockwise.
        std::vector<Vertex> s = Square(-0.6f + 0.2f * i, 0.3f - 0.1f * i, 0.35f, i % 2 == 0, TexelU(i), TexelV(i));
        all.insert(all.end(), s.begin(), s.end());
    }
    return all;
}

struct Frame {
    std::vector<uint8_t> pixels;
    // Covers the calls made by the scene itself, not the clears before it or the read-back after
    // it.
    d3d10gl::GlCounters counters;
};

class DrawMergingTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        uint32_t texels[16];
        // Green runs from 250 down to 85 and so is never zero, which the count of lit pixels in
        // ExpectSamePixels relies on.
        for (int i = 0; i < 16; ++i)
            texels[i] = static_cast<uint32_t>(40 + 13 * i) | static_cast<uint32_t>(250 - 11 * i) << 8 |
                        static_cast<uint32_t>((i * 97) % 256) << 16 | 0xffu << 24;
        textureA = MakeTexture(texels);
        // Inverts the colour and keeps alpha: texel 0 goes from red 40 to red 215. Green stays
        // above zero here too, between 5 and 170. Texture A took its bytes when it was created, so
        // the array can be reused.
        for (uint32_t& texel : texels) texel ^= 0x00ffffffu;
        textureB = MakeTexture(texels);
        const float white[4] = {1, 1, 1, 1};
        d3d10gl::SetFixedTint(device, program, white, true);
        frontCcw = MakeRasterizer(D3D10_CULL_BACK, true, false);
        frontCw = MakeRasterizer(D3D10_CULL_BACK, false, false);
        noCull = MakeRasterizer(D3D10_CULL_NONE, false, false);
        frontCullCcw = MakeRasterizer(D3D10_CULL_FRONT, true, false);
    }

    // Checks with EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    ID3D10ShaderResourceView* MakeTexture(const uint32_t texels[16]) {
        D3D10_TEXTURE2D_DESC desc{
            4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0};
        // The row pitch is 16 bytes: four texels of four bytes.
        D3D10_SUBRESOURCE_DATA data{texels, 16, 0};
        ID3D10Texture2D* texture = nullptr;
        EXPECT_EQ(device->CreateTexture2D(&desc, &data, &texture), S_OK);
        owned.push_back(texture);
        ID3D10ShaderResourceView* view = nullptr;
        EXPECT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
        owned.push_back(view);
        return view;
    }

    void UseTexture(ID3D10ShaderResourceView* view) { device->PSSetShaderResources(0, 1, &view); }

    // The emitters' way: both windings, counter-clockwise front first.
    void DrawPair(UINT start) {
        // Back culling with opposite front faces lets each triangle through in exactly one of the
        // two draws. For a flat convex quad the pair therefore equals a single draw without
        // culling, which is the merge under test.
        device->RSSetState(frontCcw);
        device->Draw(4, start);
        device->RSSetState(frontCw);
        device->Draw(4, start);
    }

    // `draw` run from a cleared target with merging on or off.
    Frame Run(bool merging, const std::function<void()>& draw) {
        d3d10gl::GlDevice* gl = d3d10gl::AsGlDevice(device);
        gl->SetDrawMerging(merging);
        ClearColor(0, 0, 0, 1);
        device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
        // The scene before may have left another texture, rasterizer state or blend factor, and
        // both frames have to start alike.
        UseTexture(textureA);
        device->RSSetState(nullptr);
        device->OMSetBlendState(nullptr, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
        // Reset after the clears and just before the scene, so that the counts belong to the scene
        // alone.
        gl->ResetCounters();
        draw();
        Frame frame;
        frame.counters = gl->Counters();
        int width = 0, height = 0;
        EXPECT_TRUE(d3d10gl::ReadBackBuffer(device, &width, &height, &frame.pixels));
        return frame;
    }

    // Both ways, the pixels compared byte for byte; the merged frame's counters.
    d3d10gl::GlCounters ExpectSamePixels(const std::function<void()>& draw) {
        // The unmerged frame runs first. State that Run does not reset, such as the tint,
        // therefore reaches the merged frame as the unmerged one left it.
        Frame unmerged = Run(false, draw);
        Frame merged = Run(true, draw);
        EXPECT_EQ(merged.pixels.size(), unmerged.pixels.size());
        size_t differing = 0;
        // Bounded by both sizes, so frames of different size are reported above without reading
        // past the shorter one.
        for (size_t i = 0; i < merged.pixels.size() && i < unmerged.pixels.size(); ++i)
            differing += merged.pixels[i] != unmerged.pixels[i];
        EXPECT_EQ(differing, 0u) << "bytes that differ between the merged and the unmerged frame";
        // The scene drew something, so equal frames say something.
        size_t lit = 0;
        // Looks at the green byte of each pixel. Both textures have green in every texel while the
        // clears in these tests have none, so a cleared background does not count as drawn.
        for (size_t i = 0; i < unmerged.pixels.size(); i += 4) lit += unmerged.pixels[i + 1] != 0;
        // A low bar: a square of half-size 0.5 covers about 400 x 300 = 120000 pixels.
        EXPECT_GT(lit, 1000u);
        // deviceDraws counts the calls made on the device, which merging must not change; draws
        // counts what is passed on to OpenGL.
        EXPECT_EQ(merged.counters.deviceDraws, unmerged.counters.deviceDraws);
        EXPECT_EQ(unmerged.counters.draws, unmerged.counters.deviceDraws) << "off: one GL draw per draw";
        EXPECT_EQ(unmerged.counters.pairsMerged, 0u);
        return merged.counters;
    }

    ID3D10ShaderResourceView* textureA = nullptr;
    ID3D10ShaderResourceView* textureB = nullptr;
    // Keeps counter-clockwise triangles only; frontCw keeps clockwise ones only.
    ID3D10RasterizerState* frontCcw = nullptr;
    ID3D10RasterizerState* frontCw = nullptr;
    ID3D10RasterizerState* noCull = nullptr;
    // Culls the front with counter-clockwise as front, so it keeps clockwise triangles as frontCw
    // does, but through front culling.
    ID3D10RasterizerState* frontCullCcw = nullptr;
};

// ---- Front-face pairs ------------------------------------------------------

struct PairCase {
    const char* name;
    std::vector<Vertex> vertices;  // quads of four strip vertices
    // The number of quads whose two draws are expected to become one.
    uint64_t pairsMerged;
};

std::vector<Vertex> Bent() {
    std::vector<Vertex> s = Square(0, 0, 0.5f, true, TexelU(1), TexelV(1));
    // Moves one corner out of the plane of the other three, so the quad bends along its shared
    // edge.
    s[3].z = 0.6f;
    return s;
}

// A strip whose two triangles fold onto each other: v0 and v3 lie on the
// same side of the shared edge, so they wind opposite ways and overlap. One
// triangle per corner colour, so the overlap shows which came first.
std::vector<Vertex> Folded(bool mirrored) {
    // The shared edge lies on y = x, with v0 and v3 both above it. Unmirrored, the first triangle
    // is clockwise and the second counter-clockwise, so DrawPair draws the second one first and it
    // wins the overlap under LESS. One unculled draw would put the first triangle first and change
    // those pixels.
    std::vector<Vertex> s = {{-0.6f, 0.6f, kZ, TexelU(2), TexelV(2)},
                             {0.6f, 0.6f, kZ, TexelU(5), TexelV(5)},
                             {-0.6f, -0.6f, kZ, TexelU(5), TexelV(5)},
                             {-0.2f, 0.2f, kZ, TexelU(11), TexelV(11)}};
    // Mirroring swaps the windings, so the pair now draws the triangles in strip order. The row
    // still expects no merge.
    if (mirrored)
        for (Vertex& v : s) v.x = -v.x;
    return s;
}

std::vector<Vertex> Tilted() {
    // Flat, but in a plane that no coordinate is constant in: not proven here.
    std::vector<Vertex> s = Square(0, 0, 0.5f, false, TexelU(3), TexelV(3));
    // Depth runs from 0.45 at the left edge to 0.55 at the right.
    for (Vertex& v : s) v.z = 0.5f + 0.1f * v.x;
    return s;
}

// Four points on y = x enclose no area, so neither half draws a pixel. The table joins a real
// square to it, without which the frame would fail the check for lit pixels.
std::vector<Vertex> OnALine() {
    return {{-0.5f, -0.5f, kZ, 0.1f, 0.1f},
            {0, 0, kZ, 0.1f, 0.1f},
            {0.5f, 0.5f, kZ, 0.1f, 0.1f},
            {0.6f, 0.6f, kZ, 0.1f, 0.1f}};
}

std::vector<Vertex> Join(std::vector<Vertex> a, const std::vector<Vertex>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PairTest : public DrawMergingTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, PairsOfFlatConvexQuadsAreOneDrawWithoutCulling) {
    const PairCase& c = GetParam();
    BindVertices(c.vertices, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    const UINT quads = static_cast<UINT>(c.vertices.size() / 4);
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        for (UINT q = 0; q < quads; ++q) DrawPair(4 * q);
    });
    EXPECT_EQ(merged.pairsMerged, c.pairsMerged);
    // Merged pairs that follow one another share one state, so six pairs, or twelve device draws,
    // end as one GL draw. A quad left unmerged breaks that run, so for the mixed rows only the
    // pairs are counted.
    if (c.pairsMerged == quads) {
        EXPECT_EQ(merged.draws, 1u) << "all pairs in one multi-draw";
    }
}

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// In the mix, two flat squares, a bent one and three more flat ones give 5 merges out of 6 pairs.
INSTANTIATE_TEST_SUITE_P(
    Quads, PairTest,
    ::testing::Values(PairCase{"FlatSquaresOfBothWindings", OverlappingSquares(6), 6},
                      PairCase{"BentQuadIsNotMerged", Bent(), 0}, PairCase{"FoldedStripIsNotMerged", Folded(false), 0},
                      PairCase{"MirroredFoldedStripIsNotMerged", Folded(true), 0},
                      PairCase{"TiltedPlaneIsNotProven", Tilted(), 0},
                      PairCase{"QuadOnALineIsNotMerged", Join(OnALine(), OverlappingSquares(1)), 1},
                      PairCase{"OnlyTheFlatOnesOfAMix",
                               Join(Join(OverlappingSquares(2), Bent()), OverlappingSquares(3)), 5}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// What may come between the two halves of a pair. Each case draws the six
// squares as pairs with something done after the first half of the fourth.
class BetweenTest;

struct BetweenCase {
    const char* name;
    // Runs in both frames, so whatever it changes also shows in the reference picture.
    std::function<void(BetweenTest*, ID3D10Buffer*)> between;
    // Whether the fourth pair's second half draws from the first one's start.
    bool sameStart;
};

// The wrappers are public because the table's lambdas stand outside the class and cannot reach its
// protected members.
class BetweenTest : public DrawMergingTest, public ::testing::WithParamInterface<BetweenCase> {
public:
    void UseTextureB() { UseTexture(textureB); }
    void SetBlendFactor(float f) {
        const float factor[4] = {f, f, f, 1};
        // With a null state blending is off, so the factor alters no pixel; it is still a change
        // of state that must keep the halves apart.
        device->OMSetBlendState(nullptr, factor, D3D10_DEFAULT_SAMPLE_MASK);
    }
    // Red only: green stays zero, so this clear is not counted as lit either.
    void Clear() { ClearColor(0.2f, 0, 0, 1); }
    void ClearDepth() { device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH, 1.0f, 0); }
};

TEST_P(BetweenTest, WhatComesBetweenTheHalvesKeepsThemApart) {
    const BetweenCase& c = GetParam();
    const std::vector<Vertex> squares = OverlappingSquares(6);
    ID3D10Buffer* buffer = BindVertices(squares, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    BetweenTest* self = this;
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        // The buffer starts each frame the same, whatever the last one did.
        void* mapped = nullptr;
        // This ASSERT returns from the lambda alone, not from the test.
        ASSERT_EQ(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        std::memcpy(mapped, squares.data(), squares.size() * sizeof(Vertex));
        buffer->Unmap();
        for (UINT q = 0; q < 6; ++q) {
            if (q != 3) {
                DrawPair(4 * q);
                continue;
            }
            // The fourth square is counter-clockwise, so its first half is the one that paints. If
            // that draw were held back past the change, it would pick up the new texture, the
            // moved vertices or miss the clear.
            device->RSSetState(frontCcw);
            device->Draw(4, 4 * q);
            c.between(self, buffer);
            device->RSSetState(frontCw);
            device->Draw(4, c.sameStart ? 4 * q : 4 * (q - 1));
        }
    });
    EXPECT_EQ(merged.pairsMerged, 5u) << "all pairs but the fourth";
}

void PrintTo(const BetweenCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Halves, BetweenTest,
    ::testing::Values(BetweenCase{"AnotherTexture", [](BetweenTest* t, ID3D10Buffer*) { t->UseTextureB(); }, true},
                      BetweenCase{"AnotherBlendFactor", [](BetweenTest* t, ID3D10Buffer*) { t->SetBlendFactor(0.5f); },
                                  true},
                      BetweenCase{"AnotherRange", [](BetweenTest*, ID3D10Buffer*) {}, false},
                      BetweenCase{"TheBufferMappedAndMoved",
                                  [](BetweenTest*, ID3D10Buffer* buffer) {
                                      void* mapped = nullptr;
                                      ASSERT_EQ(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
                                      std::vector<Vertex> moved = OverlappingSquares(6);
                                      // A shift of 0.3 in clip space is 90 pixels, so a first half
                                      // drawn late from the new contents would land visibly lower.
                                      for (Vertex& v : moved) v.y -= 0.3f;
                                      std::memcpy(mapped, moved.data(), moved.size() * sizeof(Vertex));
                                      buffer->Unmap();
                                  },
                                  true},
                      BetweenCase{"AClear", [](BetweenTest* t, ID3D10Buffer*) { t->Clear(); }, true},
                      BetweenCase{"ADepthClear", [](BetweenTest* t, ID3D10Buffer*) { t->ClearDepth(); }, true}),
    [](const ::testing::TestParamInfo<BetweenCase>& info) { return std::string(info.param.name); });

TEST_F(DrawMergingTest, PairsAreLeftAloneWhereTheStatesAreNotTheTwoBackCulls) {
    BindVertices(OverlappingSquares(6), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    struct Case {
        const char* name;
        ID3D10RasterizerState* first;
        ID3D10RasterizerState* second;
    };
    // In no row do the two states let through one winding each. SameWindingTwice keeps
    // counter-clockwise squares both times, and the two front-culling rows keep clockwise ones
    // both times, so a single unculled draw would add squares that should be missing.
    const Case cases[] = {
        {"SameWindingTwice", frontCcw, frontCcw},
        {"NoCullingFirst", noCull, frontCw},
        {"FrontCullingFirst", frontCullCcw, frontCw},
        {"FrontCullingSecond", frontCw, frontCullCcw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d10gl::GlCounters merged = ExpectSamePixels([&] {
            for (UINT q = 0; q < 6; ++q) {
                device->RSSetState(c.first);
                device->Draw(4, 4 * q);
                device->RSSetState(c.second);
                device->Draw(4, 4 * q);
            }
        });
        EXPECT_EQ(merged.pairsMerged, 0u);
    }
}

TEST_F(DrawMergingTest, AProgramThatMayReadItsFacingKeepsItsCulling) {
    BindVertices(OverlappingSquares(6), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    d3d10gl::ProgramBinding facing = program.binding;
    // The shader stays the same and just the flag changes, so the lost merges are due to the flag.
    facing.readsFacing = true;
    d3d10gl::AsGlDevice(device)->SetProgram(&facing);
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        for (UINT q = 0; q < 6; ++q) DrawPair(4 * q);
    });
    EXPECT_EQ(merged.pairsMerged, 0u);
    // Six pairs of two draws each; as the rasterizer state alternates, no two neighbours can share
    // a GL draw.
    EXPECT_EQ(merged.draws, 12u) << "the winding changes between every two draws";
}

TEST_F(DrawMergingTest, ImmutableBuffersAreReadFromTheirInitialData) {
    // Nothing is ever mapped here, so the vertices that show a quad to be flat can come only from
    // the data given at creation. Three flat squares merge and the bent one does not.
    BindVertices(Join(OverlappingSquares(3), Bent()), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        for (UINT q = 0; q < 4; ++q) DrawPair(4 * q);
    });
    EXPECT_EQ(merged.pairsMerged, 3u);
}

// ---- Runs of vertex ranges -------------------------------------------------

TEST_F(DrawMergingTest, RangesOfOneStateAreOneDrawInTheirOrder) {
    BindVertices(OverlappingSquares(8), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    struct Case {
        const char* name;
        std::function<void()> draw;
        uint64_t glDraws;
    };
    // Draws the squares from `from` up to but not including `to`, one device draw each.
    auto ranges = [this](UINT from, UINT to) {
        for (UINT q = from; q < to; ++q) device->Draw(4, 4 * q);
    };
    const Case cases[] = {
        {"EightRanges", [&] { ranges(0, 8); }, 1},
        {"BackToFront",
         [&] {
             // Tests before it decrements, so the unsigned counter visits 7 down to 0 without
             // wrapping. Square 7 now wins its overlaps, so the merged draw has to follow the
             // order of the calls and not that of the buffer.
             for (UINT q = 8; q-- > 0;) device->Draw(4, 4 * q);
         },
         1},
        {"OneSquareTwice",
         [&] {
             // The second round repeats ranges already in the run; LESS rejects its fragments, but
             // the draws must still be kept.
             ranges(2, 5);
             ranges(2, 5);
         },
         1},
        {"TextureChangedHalfWay",
         [&] {
             ranges(0, 4);
             // Squares 0 to 3 need texture A and 4 to 7 texture B, so the run has to end here.
             UseTexture(textureB);
             ranges(4, 8);
         },
         2},
        {"StateThatComesBackJoinsTheRun",
         [&] {
             ranges(0, 4);
             // No draw is made while B is bound, so the next draw finds the same state as the run
             // and can join it.
             UseTexture(textureB);
             UseTexture(textureA);
             ranges(4, 8);
         },
         1},
        {"RasterizerChangedAndBack",
         [&] {
             // Splits the squares into runs of three, two and three. The outer runs share a state,
             // but joining them would move draws across the middle one.
             ranges(0, 3);
             device->RSSetState(frontCw);
             ranges(3, 5);
             device->RSSetState(noCull);
             ranges(5, 8);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        d3d10gl::GlCounters merged = ExpectSamePixels([&] {
            // Without culling both windings are drawn; the null state set by Run would be the
            // default one, which culls back faces.
            device->RSSetState(noCull);
            c.draw();
        });
        EXPECT_EQ(merged.draws, c.glDraws);
    }
}

TEST_F(DrawMergingTest, AnIndexedDrawBetweenRangesKeepsItsPlace) {
    ID3D10Buffer* vertices = BindVertices(OverlappingSquares(6), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    (void)vertices;
    // The strip 8, 9, 10, 11 as two triangles of the same winding.
    const UINT indices[6] = {8, 9, 10, 9, 11, 10};  // the third square as a list
    D3D10_BUFFER_DESC desc{sizeof indices, D3D10_USAGE_IMMUTABLE, D3D10_BIND_INDEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA data{indices, 0, 0};
    ID3D10Buffer* indexBuffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, &data, &indexBuffer), S_OK);
    owned.push_back(indexBuffer);
    device->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        device->RSSetState(noCull);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        // Square 3 goes before square 2, and square 4 after it. They overlap, so moving the
        // indexed draw to either side of its neighbours would change which one is seen.
        for (UINT q : {0u, 1u, 3u}) device->Draw(4, 4 * q);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        device->DrawIndexed(6, 0, 0);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        for (UINT q : {4u, 5u, 2u}) device->Draw(4, 4 * q);
    });
    // The three ranges before, the indexed draw, and the three ranges after.
    EXPECT_EQ(merged.draws, 3u);
}

// ---- Uniform uploads -------------------------------------------------------

TEST_F(DrawMergingTest, UploadsOfTheSameBytesAreSkippedAndNewBytesWaitForTheDrawsBefore) {
    BindVertices(OverlappingSquares(6), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    const float dim[4] = {0.5f, 0.75f, 1, 1};
    const float red[4] = {1, 0.25f, 0.25f, 1};
    // The tints go dim, dim, red, red: each first one is uploaded and each repeat skipped. The
    // unmerged frame leaves the tint red, so the first dim is new to the merged frame. Red must
    // not be uploaded before the two held dim draws are issued, or they would turn red.
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        device->RSSetState(noCull);
        d3d10gl::SetFixedTint(device, program, dim, true);
        device->Draw(4, 0);
        d3d10gl::SetFixedTint(device, program, dim, true);
        device->Draw(4, 4);
        d3d10gl::SetFixedTint(device, program, red, true);
        device->Draw(4, 8);
        d3d10gl::SetFixedTint(device, program, red, true);
        device->Draw(4, 12);
    });
    EXPECT_EQ(merged.uploadsSkipped, 2u);
    EXPECT_EQ(merged.bufferUploads, 2u);
    EXPECT_EQ(merged.draws, 2u) << "the draws on each side of the new tint";
}

TEST_F(DrawMergingTest, ABufferHoldingTheSameBytesServesEveryProgramThatWantsThem) {
    BindVertices(OverlappingSquares(6), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    d3d10gl::FixedProgram other;
    ASSERT_TRUE(d3d10gl::CreateFixedProgram(device, &other));
    const float dim[4] = {0.5f, 0.75f, 1, 1};
    const float red[4] = {1, 0.25f, 0.25f, 1};
    // Each program has its own tint buffer; the tints go A dim, B dim, B red, A (still dim).
    d3d10gl::GlCounters merged = ExpectSamePixels([&] {
        device->RSSetState(noCull);
        d3d10gl::UseFixedProgram(device, program);
        d3d10gl::SetFixedTint(device, program, dim, true);
        device->Draw(4, 0);
        d3d10gl::UseFixedProgram(device, other);
        d3d10gl::SetFixedTint(device, other, dim, true);
        device->Draw(4, 4);
        d3d10gl::SetFixedTint(device, other, red, true);
        device->Draw(4, 8);
        d3d10gl::UseFixedProgram(device, program);
        device->Draw(4, 12);
    });
    EXPECT_EQ(merged.bufferUploads, 2u) << "dim once, red once";
    // Binds the fixture's program, so the device is not left with the one about to be destroyed.
    d3d10gl::UseFixedProgram(device, program);
    d3d10gl::DestroyFixedProgram(device, &other);
}

// ---- Flushes and the switch ------------------------------------------------

TEST_F(DrawMergingTest, HeldDrawsReachThePresentedFrame) {
    BindVertices(Square(0, 0, 0.5f, true, TexelU(0), TexelV(0)), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    d3d10gl::GlDevice* gl = d3d10gl::AsGlDevice(device);
    ASSERT_TRUE(gl->DrawMerging());
    UseTexture(textureA);
    DrawPair(0);
    // The pair may still be held at this point, so Present has to issue it before it shows the
    // frame.
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    int width = 0, height = 0;
    std::vector<uint8_t> window;
    // Reads the window, not the back buffer, since the presented picture is what matters here.
    ASSERT_TRUE(static_cast<d3d10gl::Device*>(gl)->ReadWindow(&width, &height, &window));
    ASSERT_EQ(width, kWidth);
    // Four bytes per pixel, row by row: at 800 x 600 the centre starts at byte (300 * 800 + 400) *
    // 4 = 961600.
    const uint8_t* centre = &window[(static_cast<size_t>(height / 2) * width + width / 2) * 4];
    // Texel 0 has green 250, while the background has 0.
    EXPECT_GT(centre[1], 200) << "the square's texel, not the cleared black";
}

TEST_F(DrawMergingTest, SwitchedOffEveryDrawIsItsOwn) {
    BindVertices(OverlappingSquares(6), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    d3d10gl::GlDevice* gl = d3d10gl::AsGlDevice(device);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        gl->SetDrawMerging(on);
        EXPECT_EQ(gl->DrawMerging(), on);
        // Each pass counts from zero, so the second does not include the twelve draws of the
        // first.
        gl->ResetCounters();
        for (UINT q = 0; q < 6; ++q) DrawPair(4 * q);
        // Twelve calls make six pairs; merged, these fit in one multi-draw.
        EXPECT_EQ(gl->Counters().draws, on ? 1u : 12u);
        EXPECT_EQ(gl->Counters().deviceDraws, 12u);
    }
}

TEST(DrawMergingSwitchTest, TheEnvironmentTurnsItOffWithZeroOnly) {
    struct Case {
        const char* value;  // null: unset
        bool merging;
    };
    const Case cases[] = {{nullptr, true}, {"0", false}, {"1", true}, {"", true}};
    const showtest::ScopedEnv merging("SHOW_DRAW_MERGING");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        // Set before the device is created, and a new device is made for each value, so no case
        // depends on what an earlier device picked up.
        merging.Set(c.value);
        IDXGISwapChain* swapChain = nullptr;
        ID3D10Device* device = nullptr;
        ID3D10RenderTargetView* view = nullptr;
        // A fatal failure inside the helper returns from the helper alone; this wrapper ends the
        // test as well, before the null pointers are used.
        ASSERT_NO_FATAL_FAILURE(showtest::CreateDeviceOnWindow(TestWindow(), &swapChain, &device, &view));
        EXPECT_EQ(d3d10gl::AsGlDevice(device)->DrawMerging(), c.merging);
        view->Release();
        swapChain->Release();
        device->Release();
    }
}

}  // namespace
}  // namespace d3d10test
