// Vertex and index buffers: dynamic writes that never wait, 32-bit indices.
#include <gtest/gtest.h>

#include <cstring>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Writes vertex and index buffers in the ways a program may, draws from them and reads pixels or
// mapped bytes back to see which contents were used. The dynamic tests map, fill, unmap and then
// draw, in that order; the staging tests try each kind of map against the access asked for at
// creation; the indexed tests place a quad beyond the reach of 16-bit indices. This helper gives a
// full-height strip between two clip-space x positions, so a test can tell by column which write a
// draw saw.
std::vector<Vertex> Rect(float left, float right) {
    return {{left, 1, 0.5f, 0, 0}, {right, 1, 0.5f, 0, 0}, {left, -1, 0.5f, 0, 0}, {right, -1, 0.5f, 0, 0}};
}

using DynamicBufferTest = GlDeviceTest;

TEST_F(DynamicBufferTest, EachDrawSeesWhatWasMappedBeforeIt) {
    // The first contents are a strip of no width, which covers no pixel, so any colour seen later
    // comes from a mapped write.
    ID3D10Buffer* buffer = BindVertices(Rect(-1, -1), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    // Clip-space x from -1 to 0 is the left half of the 800-pixel target and 0 to 1 the right
    // half, so columns 200 and 600 each lie in the middle of one rectangle.
    const struct {
        std::vector<Vertex> rect;
        Rgba colour;
    } frames[] = {{Rect(-1, 0), {255, 0, 0, 255}}, {Rect(0, 1), {0, 255, 0, 255}}};
    for (const auto& frame : frames) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &data), S_OK);
        // All four vertices are written again, because a discarding map leaves the old contents
        // undefined.
        std::memcpy(data, frame.rect.data(), frame.rect.size() * sizeof(Vertex));
        buffer->Unmap();
        SetTint(frame.colour[0] / 255.0f, frame.colour[1] / 255.0f, 0, 1);
        device->Draw(4, 0);
    }
    // Nothing is read back until both draws are made. Had the second write reached the storage the
    // first draw reads, the left half could have lost its red.
    EXPECT_EQ(Pixel(200, 300), frames[0].colour);
    EXPECT_EQ(Pixel(600, 300), frames[1].colour);
}

TEST_F(DynamicBufferTest, MapRefusesWhatCannotBeMapped) {
    ID3D10Buffer* immutable = BindVertices(Rect(-1, 0), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    ID3D10Buffer* dynamic = BindVertices(Rect(-1, 0), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    const struct {
        const char* name;
        ID3D10Buffer* buffer;
        D3D10_MAP type;
    } cases[] = {{"immutable", immutable, D3D10_MAP_WRITE_DISCARD},
                 {"read", dynamic, D3D10_MAP_READ},
                 {"write", dynamic, D3D10_MAP_WRITE}};
    for (const auto& c : cases) {
        // Starts as a non-null value so that the check for null proves that the refused Map wrote
        // to it.
        void* data = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.buffer->Map(c.type, 0, &data), E_INVALIDARG) << c.name;
        EXPECT_EQ(data, nullptr) << c.name;
    }
    void* data = nullptr;
    // This also shows that the refusals above did not leave the buffer marked as mapped.
    ASSERT_EQ(dynamic->Map(D3D10_MAP_WRITE_DISCARD, 0, &data), S_OK);
    void* again = reinterpret_cast<void*>(1);
    EXPECT_EQ(dynamic->Map(D3D10_MAP_WRITE_DISCARD, 0, &again), E_INVALIDARG) << "mapped twice";
    dynamic->Unmap();
}

// Staging buffers: CPU memory that a program maps to read and write, as on
// Windows, for the kinds of access it asked for at creation.
struct StagingCase {
    const char* name;
    UINT cpuAccess;
    D3D10_MAP type;
    HRESULT expected;
};

void PrintTo(const StagingCase& c, std::ostream* os) { *os << c.name; }

constexpr UINT kRead = D3D10_CPU_ACCESS_READ;
constexpr UINT kWrite = D3D10_CPU_ACCESS_WRITE;

// A map succeeds where each access it needs was asked for: reading and writing together need both
// flags. Discard and no-overwrite are refused even with both.
const StagingCase kStagingCases[] = {
    {"ReadWriteMappedToReadAndWrite", kRead | kWrite, D3D10_MAP_READ_WRITE, S_OK},
    {"ReadWriteMappedToRead", kRead | kWrite, D3D10_MAP_READ, S_OK},
    {"ReadWriteMappedToWrite", kRead | kWrite, D3D10_MAP_WRITE, S_OK},
    {"ReadOnlyMappedToWrite", kRead, D3D10_MAP_WRITE, E_INVALIDARG},
    {"ReadOnlyMappedToReadAndWrite", kRead, D3D10_MAP_READ_WRITE, E_INVALIDARG},
    {"WriteOnlyMappedToRead", kWrite, D3D10_MAP_READ, E_INVALIDARG},
    {"ReadWriteMappedToDiscard", kRead | kWrite, D3D10_MAP_WRITE_DISCARD, E_INVALIDARG},
    {"ReadWriteMappedNotToOverwrite", kRead | kWrite, D3D10_MAP_WRITE_NO_OVERWRITE, E_INVALIDARG},
};

class StagingBufferTest : public GlDeviceTest, public ::testing::WithParamInterface<StagingCase> {};

TEST_P(StagingBufferTest, MapsForTheAccessAskedForAtCreation) {
    const StagingCase& c = GetParam();
    const uint32_t initial[4] = {1, 2, 3, 4};
    // In order: 16 bytes, staging usage, no bind flags, the row's CPU access, no misc flags.
    D3D10_BUFFER_DESC desc{sizeof initial, D3D10_USAGE_STAGING, 0, c.cpuAccess, 0};
    D3D10_SUBRESOURCE_DATA data{initial, 0, 0};
    ID3D10Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, &data, &buffer), S_OK);
    owned.push_back(buffer);
    void* mapped = reinterpret_cast<void*>(1);
    ASSERT_EQ(buffer->Map(c.type, 0, &mapped), c.expected);
    // A refused map leaves nothing to unmap, so the test ends here once the pointer is known to be
    // null.
    if (FAILED(c.expected)) {
        EXPECT_EQ(mapped, nullptr);
        return;
    }
    ASSERT_NE(mapped, nullptr);
    // A write-only map gives no promise about reading, so the initial bytes are compared for the
    // other types.
    if (c.type != D3D10_MAP_WRITE) {
        EXPECT_EQ(std::memcmp(mapped, initial, sizeof initial), 0) << "the initial bytes";
    }
    static_cast<uint32_t*>(mapped)[0] = 99;
    buffer->Unmap();
    if (!(c.cpuAccess & kRead)) return;
    // Maps a second time, so the value is shown to live in the buffer and not just in the first
    // mapping.
    ASSERT_EQ(buffer->Map(D3D10_MAP_READ, 0, &mapped), S_OK);
    EXPECT_EQ(static_cast<uint32_t*>(mapped)[0], 99u) << "what was written before stays";
    buffer->Unmap();
}

INSTANTIATE_TEST_SUITE_P(Buffers, StagingBufferTest, ::testing::ValuesIn(kStagingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DynamicBufferTest, AStagingBufferBoundForDrawingDrawsNothing) {
    ASSERT_NE(BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_STAGING), nullptr);
    // White, so that a quad drawn by mistake could not be taken for the black background.
    SetTint(1, 1, 1, 1);
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), (Rgba{0, 0, 0, 255}));
}

// The vertex fetched is index + indexBase + baseVertex, so firstVertex has to equal the sum of the
// other two: 70000 = 70000 + 0 or 0 + 70000.
struct IndexCase {
    const char* name;
    UINT firstVertex;  // where the quad's four vertices start in the buffer
    UINT indexBase;    // added to the indices
    INT baseVertex;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

// Beyond 65535 only 32-bit indices reach the quad.
const IndexCase kIndexCases[] = {
    {"SmallIndices", 0, 0, 0},
    {"IndicesAbove16Bits", 70000, 70000, 0},
    {"BaseVertexAbove16Bits", 70000, 0, 70000},
};

class IndexedDrawTest : public GlDeviceTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexedDrawTest, DrawsTheQuadThroughThirtyTwoBitIndices) {
    const IndexCase& c = GetParam();
    // The filler shares one point off screen. An index cut to 16 bits would turn 70000 into 4464,
    // fetch filler and leave the probed pixels unpainted.
    std::vector<Vertex> vertices(c.firstVertex + 4, Vertex{5, 5, 0.5f, 0, 0});  // off screen
    std::vector<Vertex> quad = FullQuad(0.5f);
    std::copy(quad.begin(), quad.end(), vertices.begin() + c.firstVertex);
    BindVertices(vertices, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // The strip 0, 1, 2, 3 written as a list; the second triangle starts 2, 1 to keep the winding
    // of the first.
    std::vector<uint32_t> indices = {0, 1, 2, 2, 1, 3};
    // The base is added before the buffer is created, since an immutable buffer cannot be changed
    // afterwards.
    for (uint32_t& index : indices) index += c.indexBase;
    D3D10_BUFFER_DESC desc{static_cast<UINT>(indices.size() * 4), D3D10_USAGE_IMMUTABLE, D3D10_BIND_INDEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA data{indices.data(), 0, 0};
    ID3D10Buffer* indexBuffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, &data, &indexBuffer), S_OK);
    owned.push_back(indexBuffer);
    device->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
    SetTint(0, 0, 1, 1);
    // Here baseVertex is added by the draw itself, after the index has been read from the buffer.
    device->DrawIndexed(6, 0, c.baseVertex);
    EXPECT_EQ(Pixel(100, 100), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(700, 500), (Rgba{0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Buffers, IndexedDrawTest, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d3d10test
