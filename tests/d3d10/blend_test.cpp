// Output-merger blending: what lands in an RGBA8 target for one fragment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Clears the target, draws one quad of a single colour over it and compares pixel (400, 300) with
// bytes worked out by hand; a second suite creates a blend state and reads its description back.
// Both suites are driven by tables whose descriptions are built here or start from zeroes. The
// clear has to come before the draw, since blending and masked writes both depend on what the
// target already holds.
D3D10_BLEND_DESC Blend(bool enable, D3D10_BLEND src, D3D10_BLEND dest, UINT8 mask = D3D10_COLOR_WRITE_ENABLE_ALL,
                       bool alphaToCoverage = false) {
    D3D10_BLEND_DESC desc{};
    desc.AlphaToCoverageEnable = alphaToCoverage;
    // Slot 0 alone can be enabled; the other seven stay off from the zeroed description, and
    // BlendDescTest compares all eight.
    desc.BlendEnable[0] = enable;
    desc.SrcBlend = src;
    desc.DestBlend = dest;
    desc.BlendOp = D3D10_BLEND_OP_ADD;
    // Alpha is replaced, not mixed: ONE and ZERO store the fragment's own alpha. That is why a
    // fragment of alpha 0.5 over an opaque target leaves 128, not 255.
    desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    for (UINT8& m : desc.RenderTargetWriteMask) m = mask;
    return desc;
}

// One row of the table. With useState false a null state is bound and desc is ignored; with
// factorGiven false a null factor is passed and factor is ignored.
struct BlendCase {
    const char* name;
    bool useState;
    D3D10_BLEND_DESC desc;
    bool factorGiven;
    std::array<float, 4> factor;
    // Bit 0 stands for sample zero, so 0xfffffffe switches that sample off and the cleared colour
    // stays.
    UINT sampleMask;
    std::array<float, 4> target;    // cleared to
    std::array<float, 4> fragment;  // drawn
    Rgba expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

const std::array<float, 4> kOnes{1, 1, 1, 1};
// Gives source * source alpha + target * factor. It must stay above the table, which copies it:
// both are initialised in the order they are defined.
const D3D10_BLEND_DESC kAlphaPlusFactor = Blend(true, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_BLEND_FACTOR);

// Each expected byte is the blended value times 255, rounded. For AlphaPlusFactorOfOneAdds red is
// 0.5 * 1 + 0.25 * 1 = 0.75, or 191, and green 0.25 + 0.25 = 0.5, or 128. NullFactorIsOne carries
// a factor of zeroes that must not be used: with it red would come out as 128.
const BlendCase kBlendCases[] = {
    {"NullStateOverwrites",
     false,
     {},
     false,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {1, 1, 1, 1},
     {0.2f, 0.4f, 0.6f, 0.5f},
     {51, 102, 153, 128}},
    {"AlphaPlusFactorOfOneAdds",
     true,
     kAlphaPlusFactor,
     true,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {0.25f, 0.25f, 0.25f, 1},
     {0.5f, 0.25f, 0, 1},
     {191, 128, 64, 255}},
    {"NullFactorIsOne",
     true,
     kAlphaPlusFactor,
     false,
     {0, 0, 0, 0},
     D3D10_DEFAULT_SAMPLE_MASK,
     {0.25f, 0.25f, 0.25f, 1},
     {0.5f, 0.25f, 0, 1},
     {191, 128, 64, 255}},
    {"FactorScalesTheTarget",
     true,
     kAlphaPlusFactor,
     true,
     {0.75f, 0.75f, 0.75f, 1},
     D3D10_DEFAULT_SAMPLE_MASK,
     {1, 1, 1, 1},
     {0, 0, 0, 1},
     {191, 191, 191, 255}},
    {"HalfAlphaScalesTheSource",
     true,
     Blend(true, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA),
     false,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {0, 0, 0, 1},
     {1, 1, 1, 0.5f},
     {128, 128, 128, 128}},
    {"WriteMaskSevenKeepsAlpha",
     true,
     Blend(false, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, 7),
     false,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {0, 0, 0, 0.5f},
     {1, 1, 1, 1},
     {255, 255, 255, 128}},
    {"SampleMaskWithoutSampleZeroWritesNothing",
     false,
     {},
     false,
     kOnes,
     0xfffffffeu,
     {0, 0, 1, 1},
     {1, 0, 0, 1},
     {0, 0, 255, 255}},
    {"AlphaToCoverageDropsLowAlpha",
     true,
     Blend(false, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, 15, true),
     false,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {0, 0, 1, 1},
     {1, 0, 0, 0.25f},
     {0, 0, 255, 255}},
    {"AlphaToCoverageKeepsHighAlpha",
     true,
     Blend(false, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, 15, true),
     false,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {0, 0, 1, 1},
     {1, 0, 0, 0.75f},
     {255, 0, 0, 191}},
    {"LowAlphaIsKeptWithoutAlphaToCoverage",
     false,
     {},
     false,
     kOnes,
     D3D10_DEFAULT_SAMPLE_MASK,
     {0, 0, 1, 1},
     {1, 0, 0, 0.25f},
     {255, 0, 0, 64}},
};

class BlendTest : public GlDeviceTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, TargetHoldsTheBlendedFragment) {
    const BlendCase& c = GetParam();
    ClearColor(c.target[0], c.target[1], c.target[2], c.target[3]);
    ID3D10BlendState* state = c.useState ? MakeBlend(c.desc) : nullptr;
    // The sample mask is passed along with a null state too, so the rows without a state still
    // test it.
    device->OMSetBlendState(state, c.factorGiven ? c.factor.data() : nullptr, c.sampleMask);
    BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(c.fragment[0], c.fragment[1], c.fragment[2], c.fragment[3]);
    device->Draw(4, 0);
    Rgba got = Pixel(400, 300);
    // One step of 8-bit rounding either way.
    for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(got[i] - c.expected[i]), 1) << "channel " << i << " got " << got[i];
}

INSTANTIATE_TEST_SUITE_P(OutputMerger, BlendTest, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DescCase {
    const char* name;
    D3D10_BLEND_DESC desc;
    // What GetDesc gives back: colour source, destination, operation, then alpha.
    D3D10_BLEND src, dest;
    D3D10_BLEND_OP op;
    D3D10_BLEND srcAlpha, destAlpha;
    D3D10_BLEND_OP opAlpha;
};

void PrintTo(const DescCase& c, std::ostream* os) { *os << c.name; }

// Leaves the factors and operations at zero, which is no valid value of their enumerations, so the
// row built from it shows that they are not looked at while blending is off.
D3D10_BLEND_DESC OnlyWriteMask() {
    D3D10_BLEND_DESC desc{};
    desc.RenderTargetWriteMask[0] = D3D10_COLOR_WRITE_ENABLE_ALL;
    return desc;
}

// The last two rows ask for the same factors and differ in the enable flag: off, they come back as
// ONE and ZERO; on, they come back as given.
const DescCase kDescCases[] = {
    // Valid on Windows, which gives back blending off's own factors.
    {"OffWithFactorsAllZero", OnlyWriteMask(), D3D10_BLEND_ONE, D3D10_BLEND_ZERO, D3D10_BLEND_OP_ADD, D3D10_BLEND_ONE,
     D3D10_BLEND_ZERO, D3D10_BLEND_OP_ADD},
    {"OffWithOtherFactors", Blend(false, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA), D3D10_BLEND_ONE,
     D3D10_BLEND_ZERO, D3D10_BLEND_OP_ADD, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, D3D10_BLEND_OP_ADD},
    {"OnKeepsItsFactors", Blend(true, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA), D3D10_BLEND_SRC_ALPHA,
     D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_OP_ADD, D3D10_BLEND_ONE, D3D10_BLEND_ZERO, D3D10_BLEND_OP_ADD},
};

class BlendDescTest : public GlDeviceTest, public ::testing::WithParamInterface<DescCase> {};

TEST_P(BlendDescTest, GetDescGivesTheNormalisedDescription) {
    const DescCase& c = GetParam();
    ID3D10BlendState* state = nullptr;
    ASSERT_EQ(device->CreateBlendState(&c.desc, &state), S_OK);
    owned.push_back(state);
    D3D10_BLEND_DESC got{};
    state->GetDesc(&got);
    EXPECT_EQ(got.SrcBlend, c.src);
    EXPECT_EQ(got.DestBlend, c.dest);
    EXPECT_EQ(got.BlendOp, c.op);
    EXPECT_EQ(got.SrcBlendAlpha, c.srcAlpha);
    EXPECT_EQ(got.DestBlendAlpha, c.destAlpha);
    EXPECT_EQ(got.BlendOpAlpha, c.opAlpha);
    // Normalising touches the factors and operations but not these arrays: the flag and mask of
    // every slot must come back as they went in, even for slots left at zero.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(got.BlendEnable[i], c.desc.BlendEnable[i]) << "target " << i;
        EXPECT_EQ(got.RenderTargetWriteMask[i], c.desc.RenderTargetWriteMask[i]) << "target " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(OutputMerger, BlendDescTest, ::testing::ValuesIn(kDescCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d3d10test
