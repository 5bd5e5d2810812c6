// Taking out the functions an entry point cannot reach: what goes, what must
// stay (macros, initializers, overloads, preprocessor lines), that everything
// left keeps its line and column, and that glslang makes the same SPIR-V.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "d3dx10/hlsl_compiler.h"
#include "d3dx10/hlsl_reachable.h"

namespace {

using d3dx10::HlslFunctionIndex;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // std::getline yields no empty line after a final newline, so it is added here: "a\n" becomes
    // "a" and "", while "a" stays one line. A newline lost at the end thus changes the count.
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

struct ReachCase {
    const char* name;
    const char* source;
    const char* entry;
    std::vector<const char*> kept;     // texts that must stay
    std::vector<const char*> removed;  // texts that must go
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reachable : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reachable, KeepsWhatTheEntryNeedsInPlace) {
    const ReachCase& c = GetParam();
    const std::string source = c.source;
    const std::string text = HlslFunctionIndex(source).ReachableFrom(c.entry);
    for (const char* k : c.kept) EXPECT_NE(text.find(k), std::string::npos) << k << "\n" << text;
    // These are substring searches over the whole result, so a text listed as removed must not
    // also occur in a part that stays.
    for (const char* r : c.removed) EXPECT_EQ(text.find(r), std::string::npos) << r << "\n" << text;

    // Same lines; whatever is left on a line is at its old column.
    const auto before = Lines(source), after = Lines(text);
    ASSERT_EQ(after.size(), before.size()) << text;
    // Spaces are skipped because removed code may leave blanks, and a line may also end early. Any
    // other character has to match the source at the same line and column, so places in glslang's
    // messages still hold.
    for (size_t l = 0; l < after.size(); ++l)
        for (size_t col = 0; col < after[l].size(); ++col)
            if (after[l][col] != ' ') {
                ASSERT_LT(col, before[l].size()) << "line " << l + 1;
                ASSERT_EQ(after[l][col], before[l][col]) << "line " << l + 1 << " column " << col + 1;
            }
}

// In CallChain PS reaches C only through B, so calls are followed step by step. Overloads go by
// name: F(1.0) keeps F(float2 x) too. A global initializer, a #define or a struct method keeps the
// function it names, even where the entry does not use it, as with L. H is not called but stays
// because of the #if and #endif inside it. In CyclesEnd A and B call each other, so following
// calls must come to an end; D calls only itself, which does not count as a use.
INSTANTIATE_TEST_SUITE_P(
    Sources, Reachable,
    ::testing::Values(
        ReachCase{"CallChain",
                  "float C() { return 1; }\nfloat B()\n{\n    return C();\n}\nfloat Unused() { return 2; }\n"
                  "float4 PS() : SV_Target { return B(); }\n",
                  "PS",
                  {"float C()", "float B()", "return C();", "float4 PS()"},
                  {"Unused", "return 2"}},
        ReachCase{"OtherEntryPointGoes",
                  "float4 VS() : SV_Position { return 0; }\nfloat4 PS() : SV_Target { return 1; }\n",
                  "VS",
                  {"float4 VS()"},
                  {"PS"}},
        ReachCase{"UsedByAGlobalInitializer",
                  "float F() { return 1; }\nstatic float g = F();\nfloat4 PS() : SV_Target { return g; }\n",
                  "PS",
                  {"float F()"},
                  {}},
        ReachCase{"UsedByAMacro",
                  "float F() { return 1; }\n#define CALL F()\nfloat4 PS() : SV_Target { return CALL; }\n",
                  "PS",
                  {"float F()"},
                  {}},
        ReachCase{"UsedByAStructMethod",
                  "float Helper() { return 1; }\nstruct L { float f() { return Helper(); } };\n"
                  "float4 PS() : SV_Target { return 1; }\n",
                  "PS",
                  {"float Helper()", "struct L"},
                  {}},
        ReachCase{"AllOverloadsStay",
                  "float F(float x) { return x; }\nfloat F(float2 x) { return x.x; }\nfloat G() { return 0; }\n"
                  "float4 PS() : SV_Target { return F(1.0); }\n",
                  "PS",
                  {"float F(float x)", "float F(float2 x)"},
                  {"G()"}},
        ReachCase{"PreprocessorLineInsideStays",
                  "float H()\n{\n#if 1\n    return 1;\n#endif\n}\nfloat4 PS() : SV_Target { return 1; }\n",
                  "PS",
                  {"float H()", "#if 1", "#endif"},
                  {}},
        ReachCase{"SameLineKeepsColumns",
                  "float A() { return 1; } float B() { return 2; } float4 PS() : SV_Target { return B(); }\n",
                  "PS",
                  {"float B()", "float4 PS()"},
                  {"A()"}},
        ReachCase{"BlocksAreNotFunctions",
                  "cbuffer C : register(b0) { float4 k; }\nstruct S { float4 v; };\nTexture2D t : register(t0);\n"
                  "float Unused(S s) { return s.v.x; }\nfloat4 PS() : SV_Target { return k; }\n",
                  "PS",
                  {"cbuffer C : register(b0) { float4 k; }", "struct S", "Texture2D t"},
                  {"Unused"}},
        ReachCase{"AttributesGoWithTheirFunction",
                  "[maxvertexcount(3)]\nvoid GS() { }\n[numthreads(1, 1, 1)] void CS() { }\n"
                  "float4 PS() : SV_Target { return 1; }\n",
                  "PS",
                  {"float4 PS()"},
                  {"maxvertexcount", "GS", "numthreads", "CS"}},
        ReachCase{"CyclesEnd",
                  "float A(); float B() { return A(); }\nfloat A() { return B(); }\nfloat D() { return D(); }\n"
                  "float4 PS() : SV_Target { return 1; }\n",
                  "PS",
                  {"float A();"},
                  {"D()"}}),
    [](const auto& info) { return std::string(info.param.name); });

// glslang makes the same module from the whole text and from the part an
// entry point reaches.
TEST(ReachableSource, GivesTheSameSpirv) {
    // Each entry leaves something out: VS and PS do not reach Unused, and PS2, which does call it,
    // reaches neither Wave nor Shade. The size check below relies on this.
    const std::string source =
        "cbuffer Frame { float4x4 View; float Time; };\nTexture2D Map;\nSamplerState Linear;\n"
        "float Wave(float x) { return sin(x * Time); }\nfloat Unused(float x) { return cos(x); }\n"
        "float4 Shade(float2 uv) { return Map.Sample(Linear, uv) * Wave(uv.x); }\n"
        "float4 VS(float3 p : POSITION) : SV_Position { return mul(float4(p, Wave(p.y)), View); }\n"
        "float4 PS(float4 q : SV_Position) : SV_Target { return Shade(q.xy); }\n"
        "float4 PS2(float4 q : SV_Position) : SV_Target { return Unused(q.x); }\n";
    // One const index answers for all three entries, so a call must not affect what the next one
    // returns.
    const HlslFunctionIndex index(source);
    struct Entry {
        d3dx10::ShaderStage stage;
        const char* name;
    };
    for (const Entry e : {Entry{d3dx10::ShaderStage::Vertex, "VS"}, Entry{d3dx10::ShaderStage::Pixel, "PS"},
                          Entry{d3dx10::ShaderStage::Pixel, "PS2"}}) {
        const std::string reachable = index.ReachableFrom(e.name);
        // If nothing were cut, both compiles would get the same text and comparing them would
        // prove nothing.
        EXPECT_LT(reachable.size(), source.size()) << e.name;
        const auto whole = d3dx10::CompileHlslToSpirv(source, e.stage, e.name, false);
        const auto part = d3dx10::CompileHlslToSpirv(reachable, e.stage, e.name, false);
        // Two failed compiles could have equal modules, so both must succeed before the comparison
        // means anything.
        ASSERT_TRUE(whole.ok && part.ok) << e.name;
        // Comparing inside EXPECT_TRUE names just the entry on a mismatch instead of printing both
        // modules.
        EXPECT_TRUE(whole.spirv == part.spirv) << e.name;
    }
}

// The whole text goes out once so that glslang sees errors in functions no entry reaches, like the
// one in Broken; later texts leave such functions out.
TEST(ReachableSource, FirstEntryPointGetsTheWholeText) {
    const std::string source =
        "float Broken() { return missing; }\nfloat4 PS() : SV_Target { return 1; }\n"
        "float4 PS2() : SV_Target { return 2; }\n";
    d3dx10::HlslEntryTexts texts;
    // The order of these calls matters, because texts keeps state between them. The first returns
    // the source unchanged, the second only what PS2 reaches, and PS is cut as well when it is
    // asked for again.
    EXPECT_EQ(texts.For(source, "PS"), source);
    EXPECT_EQ(texts.For(source, "PS2").find("Broken"), std::string::npos);
    EXPECT_EQ(texts.For(source, "PS").find("Broken"), std::string::npos);
}

}  // namespace
