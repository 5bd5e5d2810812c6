// Direct3D 10's resource limits on a stage: what sits exactly at a limit
// compiles, one more is refused with a line naming what and where.
#include <gtest/gtest.h>

#include <string>

#include "d3dx10/hlsl_compiler.h"

namespace {

using d3dx10::ShaderStage;

// Joins n copies of the pattern, each with its number from 0 in place of every '#'. Two copies of
// "float4 c#;" give "float4 c0;float4 c1;". The search can go on at the spot just replaced, since
// digits never contain a '#'.
std::string Repeat(int n, const std::string& pattern) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        std::string item = pattern;
        for (size_t at = item.find('#'); at != std::string::npos; at = item.find('#', at))
            item.replace(at, 1, std::to_string(i));
        out += item;
    }
    return out;
}

// One small shader and what the compiler should say about it. A case that fits has no refusal, and
// its line is then not looked at.
struct LimitCase {
    const char* name;
    std::string globals;  // line 1 onwards
    std::string body;     // of the pixel shader, which has `i` (an int) to index with
    const char* refusal;  // part of the first message; nullptr when it fits
    int line;             // of the first message
};

// GoogleTest finds this overload by the argument's type and shows the case by name; otherwise it
// would print the bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class Direct3D10Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Direct3D10Limits, RefuseOnlyWhatIsOver) {
    const LimitCase& c = GetParam();
    const std::string source = c.globals +
                               "\nfloat4 PS(float4 position : SV_Position) : SV_Target\n{\n"
                               "    int i = (int)position.x;\n    float4 r = 0;\n" +
                               c.body + "    return r;\n}\n";
    const auto result = d3dx10::CompileHlslToSpirv(source, ShaderStage::Pixel, "PS", false);
    // For a shader that fits, success is all that counts; the first message is printed only if
    // there is one.
    if (!c.refusal) {
        EXPECT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0].text);
        return;
    }
    EXPECT_FALSE(result.ok);
    // A refused shader must not hand out SPIR-V that a caller could go on to use.
    EXPECT_TRUE(result.spirv.empty());
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages[0].text.find(c.refusal), std::string::npos) << result.messages[0].text;
    EXPECT_EQ(result.messages[0].line, c.line) << result.messages[0].text;
}

std::string LocalArray(const char* type, int n) {
    return std::string("    ") + type + " a[" + std::to_string(n) + "];\n    a[i] = r;\n    r += a[i + 1];\n";
}

// Registers are counted in whole float4 units: 1025 matrices take 4 each, 4100 in all, and 2049
// structs of a float4 and a float take 2 each, 4098. An array of floats takes one register per
// element, so 4097 floats are already over. A texture array counts in full once any element is
// sampled: 120 + 9 gives 129, though only two elements are read. The size of a single constant
// buffer is checked even if nothing uses it. Case names become test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shaders, Direct3D10Limits,
    ::testing::Values(
        LimitCase{"LocalArrayAtLimit", "", LocalArray("float4", 4096), nullptr, 0},
        LimitCase{"LocalArrayOver", "", LocalArray("float", 4097), "'a' needs 4097 temporary registers", 6},
        LimitCase{"MatrixArrayOver", "", "    float4x4 a[1025];\n    a[i][0] = r;\n    r += a[i + 1][1];\n",
                  "'a' needs 4100 temporary registers", 6},
        LimitCase{"StructArrayOver", "struct S { float4 x; float y; };",
                  "    S a[2049];\n    a[i].x = r;\n    r += a[i + 1].y;\n", "'a' needs 4098 temporary registers", 6},
        LimitCase{"TwoArraysAtLimit", "",
                  LocalArray("float4", 2048) + "    float4 b[2048];\n    b[i] = r;\n    r += b[i];\n", nullptr, 0},
        LimitCase{"TwoArraysOver", "",
                  LocalArray("float4", 2048) + "    float4 b[2049];\n    b[i] = r;\n    r += b[i];\n",
                  "local arrays need 4097 indexable temporary registers", 9},
        LimitCase{"StaticArrayOver", "static float4 g[5000];", "    r = g[i];\n", "'g' needs 5000 temporary registers",
                  1},
        LimitCase{"ConstantsAtLimit", "cbuffer C { float4 c[4096]; };", "    r = c[i];\n", nullptr, 0},
        LimitCase{"ConstantsOver", "cbuffer C { float4 c[4096]; float extra; };", "    r = c[i] + extra;\n",
                  "constant buffer 'C' holds 4097 constants", 1},
        LimitCase{"ScalarArrayTakesARegisterEach", "cbuffer C { float c[4097]; };", "    r = c[i];\n",
                  "constant buffer 'C' holds 4097 constants", 1},
        LimitCase{"MatrixConstantsOver", "cbuffer C { float4x4 m[1025]; };", "    r = m[i][0];\n",
                  "constant buffer 'C' holds 4100 constants", 1},
        LimitCase{"GlobalsOver", "float4 g[4097];", "    r = g[i];\n", "constant buffer '$Global' holds 4097", 0},
        LimitCase{"ConstantBuffersAtLimit", Repeat(14, "cbuffer C# { float4 c#; };\n"), Repeat(14, "    r += c#;\n"),
                  nullptr, 0},
        LimitCase{"ConstantBuffersOver", Repeat(15, "cbuffer C# { float4 c#; };\n"), Repeat(15, "    r += c#;\n"),
                  "15 constant buffers", 0},
        LimitCase{"SamplersAtLimit", "Texture2D t;\n" + Repeat(16, "SamplerState s#;\n"),
                  Repeat(16, "    r += t.Sample(s#, position.xy);\n"), nullptr, 0},
        LimitCase{"SamplersOver", "Texture2D t;\n" + Repeat(17, "SamplerState s#;\n"),
                  Repeat(17, "    r += t.Sample(s#, position.xy);\n"), "17 samplers", 0},
        // Declared is not used: what this shader does not touch does not count.
        LimitCase{"UnusedSamplersDoNotCount", "Texture2D t;\n" + Repeat(20, "SamplerState s#;\n"),
                  Repeat(16, "    r += t.Sample(s#, position.xy);\n"), nullptr, 0},
        LimitCase{"UnusedTexturesDoNotCount", Repeat(200, "Texture2D t#;\n") + "SamplerState s;",
                  "    r = t0.Sample(s, position.xy) + t199.Sample(s, position.xy);\n", nullptr, 0},
        LimitCase{"UnusedConstantBuffersDoNotCount", Repeat(20, "cbuffer C# { float4 c#; };\n"),
                  Repeat(14, "    r += c#;\n"), nullptr, 0},
        LimitCase{"UnusedStaticArraysDoNotCount", "static float4 g[3000];\nstatic float4 h[3000];", "    r = g[i];\n",
                  nullptr, 0},
        LimitCase{"UnusedHugeConstantBufferStillOver", "cbuffer Huge { float4 c[5000]; };", "",
                  "constant buffer 'Huge' holds 5000 constants", 1},
        LimitCase{"TexturesAtLimit", "Texture2D t[128]; SamplerState s;",
                  "    r = t[0].Sample(s, position.xy) + t[127].Sample(s, position.xy);\n", nullptr, 0},
        LimitCase{"TexturesOver", "Texture2D t[120]; Texture2D u[9]; SamplerState s;",
                  "    r = t[0].Sample(s, position.xy) + u[8].Sample(s, position.xy);\n", "129 textures", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
