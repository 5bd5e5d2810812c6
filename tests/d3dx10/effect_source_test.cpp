// Whole .fx files through the parser, glslang and SPIRV-Cross, without a
// device: the show's Effects.fx, matrix layouts, and where errors point.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "d3d10/d3d10.h"
#include "d3dx10/effect_source.h"

namespace {

using d3dx10::EffectSource;
using d3dx10::EffectVariableInfo;
using d3dx10::FxMessage;

// A file that cannot be opened is not reported here; it gives an empty string, so a caller that
// needs the text has to check for that.
std::string ShowEffectText() {
    std::ifstream file(std::string(SHOW_TEST_DATA) + "/../assets/Effects.fx");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The pointer leads into s.variables, so it is good only while the source lives and its list is
// unchanged. An unknown name gives nullptr, so assert on the result before reading through it.
const EffectVariableInfo* Find(const EffectSource& s, const std::string& name) {
    for (const auto& v : s.variables)
        if (v.name == name) return &v;
    return nullptr;
}

TEST(EffectSource, ShowEffectMeetsTheContract) {
    EffectSource source;
    std::vector<FxMessage> errors;
    ASSERT_TRUE(d3dx10::CompileEffectSource(ShowEffectText(), D3D10_SHADER_ENABLE_STRICTNESS, &source, &errors))
        << (errors.empty() ? "" : errors[0].text);

    ASSERT_EQ(source.techniques.size(), 1u);
    EXPECT_EQ(source.techniques[0].name, "Tech");
    ASSERT_GE(source.techniques[0].passes.size(), 1u);

    const EffectVariableInfo* wvp = Find(source, "WVP");
    ASSERT_NE(wvp, nullptr);
    EXPECT_EQ(wvp->kind, EffectVariableInfo::Matrix);
    EXPECT_EQ(wvp->member.rows, 4u);
    EXPECT_EQ(wvp->member.columns, 4u);
    const EffectVariableInfo* map = Find(source, "DiffuseMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->kind, EffectVariableInfo::Texture);

    for (const auto& pass : source.techniques[0].passes) {
        ASSERT_EQ(pass.vertex.inputs.size(), 2u);
        EXPECT_EQ(pass.vertex.inputs[0].semantic, "POSITION");
        EXPECT_EQ(pass.vertex.inputs[0].components, 3u);
        EXPECT_EQ(pass.vertex.inputs[1].semantic, "TEXCOORD");
        EXPECT_EQ(pass.vertex.inputs[1].semanticIndex, 0u);
        EXPECT_EQ(pass.vertex.inputs[1].components, 2u);
        // Varyings link by name in GLSL 330.
        EXPECT_NE(pass.vertex.glsl.find("out vec2 _fx_v0"), std::string::npos);
        EXPECT_NE(pass.pixel.glsl.find("in vec2 _fx_v0"), std::string::npos);
        EXPECT_NE(pass.pixel.glsl.find("uniform float _fx_alphaToCoverage"), std::string::npos);
        EXPECT_NE(pass.pixel.glsl.find("discard"), std::string::npos);
    }
    ASSERT_EQ(source.samplers.size(), 1u);
    EXPECT_EQ(source.samplers[0].addressU, d3dx10::TextureAddress::Wrap);
    EXPECT_EQ(source.samplers[0].addressV, d3dx10::TextureAddress::Wrap);
    EXPECT_TRUE(source.samplers[0].minLinear && source.samplers[0].magLinear && source.samplers[0].mipLinear);
}

// Where HLSL element (row, column) of "M" lands in its constant buffer: D3D's
// packing (column_major by default) is what the shader reads.
struct LayoutCase {
    const char* name;
    // Pasted into the shader text as it stands, so it must end in a semicolon and call its
    // variable M, the name the shader and the test use.
    const char* declaration;
    unsigned flags;
    // Byte distances from the start of M, not of the buffer. A constant register has 16 bytes:
    // column_major puts one column in each, so (0, 1) is 16 bytes on and (1, 0) is 4; row_major
    // swaps the two.
    uint32_t offset01;  // element (0, 1)
    uint32_t offset10;  // element (1, 0)
    uint32_t rows, columns;
};

// googletest finds this by argument-dependent lookup and prints the case name on a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MatrixLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MatrixLayout, ElementOffsets) {
    const LayoutCase& c = GetParam();
    // Before is a float4 and fills the first 16 bytes, so an offset of M that ignores what
    // precedes it shows up.
    const std::string text =
        std::string("float4 Before;\n") + c.declaration +
        "\nfloat4 VS(float3 p : POSITION) : SV_Position { return mul(float4(p, 1), M) + Before; }\n"
        "float4 PS() : SV_Target { return 1; }\n"
        "technique10 T { pass P { SetVertexShader(CompileShader(vs_4_0, VS()));"
        " SetPixelShader(CompileShader(ps_4_0, PS())); } }\n";
    EffectSource source;
    std::vector<FxMessage> errors;
    ASSERT_TRUE(d3dx10::CompileEffectSource(text, c.flags, &source, &errors)) << (errors.empty() ? "" : errors[0].text);
    const EffectVariableInfo* m = Find(source, "M");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->kind, EffectVariableInfo::Matrix);
    EXPECT_EQ(m->member.offset, 16u);  // after Before
    EXPECT_EQ(m->member.rows, c.rows);
    EXPECT_EQ(m->member.columns, c.columns);
    // The steps are byte distances to the next column and the next row. In the Default case (0, 1)
    // is at 16 + 16 = 32 and (1, 0) at 16 + 4 = 20; in RowMajorKeyword they are 20 and 32.
    EXPECT_EQ(m->member.offset + m->member.columnStep, 16u + c.offset01);
    EXPECT_EQ(m->member.offset + m->member.rowStep, 16u + c.offset10);
}

// The flag decides only for a declaration without a keyword: float4x4 M with the flag gives 4 and
// 16, while column_major float4x4 M keeps 16 and 4 under the same flag.
INSTANTIATE_TEST_SUITE_P(Declarations, MatrixLayout,
                         ::testing::Values(LayoutCase{"Default", "matrix M;", 0, 16, 4, 4, 4},
                                           LayoutCase{"RowMajorKeyword", "row_major float4x4 M;", 0, 4, 16, 4, 4},
                                           LayoutCase{"RowMajorFlag", "float4x4 M;", D3D10_SHADER_PACK_MATRIX_ROW_MAJOR,
                                                      4, 16, 4, 4},
                                           LayoutCase{"ColumnMajorKeywordBeatsFlag", "column_major float4x4 M;",
                                                      D3D10_SHADER_PACK_MATRIX_ROW_MAJOR, 16, 4, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Broken files: the first message's place in the original text.
struct BrokenCase {
    const char* name;
    const char* text;
    int line;
    int column;
    const char* message;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenEffect : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenEffect, ReportsLineAndColumn) {
    const BrokenCase& c = GetParam();
    EffectSource source;
    std::vector<FxMessage> errors;
    ASSERT_FALSE(d3dx10::CompileEffectSource(c.text, 0, &source, &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].line, c.line);
    EXPECT_EQ(errors[0].column, c.column);
    EXPECT_NE(errors[0].text.find(c.message), std::string::npos) << errors[0].text;
}

// The arguments must be string literals, because they are joined to the macro's own text by
// literal concatenation. It expands to eight full lines, with the vertex shader on the fifth and
// the pixel shader on the sixth; the line numbers expected below count on that.
#define FX_PASS(vs, ps)                                                                      \
    "technique10 T\n{\n    pass P\n    {\n        SetVertexShader(CompileShader(vs_4_0, " vs \
    "()));\n"                                                                                \
    "        SetPixelShader(CompileShader(ps_4_0, " ps "()));\n    }\n}\n"

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenEffect,
    ::testing::Values(
        BrokenCase{
            "UnknownIdentifierInVertexShader",
            "matrix WVP;\n\nfloat4 VS(float3 p : POSITION) : SV_Position\n{\n    return mul(float4(p, 1), WVPX);\n}\n"
            "float4 PS() : SV_Target { return 1; }\n" FX_PASS("VS", "PS"),
            5, 30, "'WVPX' : unknown variable"},
        BrokenCase{"ErrorAfterTechniqueKeepsItsLine",
                   FX_PASS("VS", "PS") "float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1); }\n"
                                       "float4 PS() : SV_Target { return p.x; }\n",
                   10, 34, "'p' : unknown variable"},
        BrokenCase{"SwizzleOutOfRange",
                   "float4 VS(float3 p : POSITION) : SV_Position { return p.xyzw; }\n"
                   "float4 PS() : SV_Target { return 1; }\n" FX_PASS("VS", "PS"),
                   1, 57, "vector swizzle selection out of range"},
        BrokenCase{"MissingEntryPoint",
                   "float4 VS(float3 p : POSITION) : SV_Position { return 0; }\n"
                   "float4 PS() : SV_Target { return 1; }\n" FX_PASS("VS", "PSMain"),
                   8, 46, "entry point 'PSMain' not found"},
        BrokenCase{"NoTechniqueStillChecked", "matrix WVP;\nfloat4 VS() : SV_Position { return WVPX[0]; }\n", 2, 36,
                   "'WVPX' : unknown variable"},
        BrokenCase{"ParserErrorBeforeHlsl",
                   "float4 VS() : SV_Position { return undefined; }\ntechnique10 T { pass P { SetBlendState(X); } }\n",
                   2, 26, "unsupported pass state"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EffectSource, OneMessagePerErrorAcrossStages) {
    // Both stages compile the same text: its error is reported once.
    const std::string text =
        "float4 Broken() { return missing; }\n"
        "float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1); }\n"
        "float4 PS() : SV_Target { return 1; }\n" FX_PASS("VS", "PS");
    EffectSource source;
    std::vector<FxMessage> errors;
    ASSERT_FALSE(d3dx10::CompileEffectSource(text, 0, &source, &errors));
    const std::string formatted = d3dx10::FormatMessages("Effects.fx", errors);
    // A result of 0 means the output begins with this line; the search below starts at its
    // newline, so this hit does not count there.
    EXPECT_EQ(formatted.find("Effects.fx(1,26): error: 'missing' : unknown variable\n"), 0u) << formatted;
    EXPECT_EQ(formatted.find("'missing'", formatted.find('\n')), std::string::npos) << formatted;
}

}  // namespace

namespace {

// Cut or damaged copies of the show's file never crash the compiler, and
// every failure says why.
TEST(EffectSource, DamagedCopiesFailWithMessages) {
    const std::string text = ShowEffectText();
    ASSERT_FALSE(text.empty());
    std::vector<std::string> copies;
    // Prefixes that grow by 13 bytes. The first one is empty, so a file with no text at all is
    // tried too.
    for (size_t cut = 0; cut < text.size(); cut += 13) copies.push_back(text.substr(0, cut));
    for (size_t at = 0; at < text.size(); at += 29) {
        std::string damaged = text;
        // The literal has eight characters, the last being the byte 0xff. Since 29 mod 8 is 5, the
        // index runs 0, 5, 2, 7, 4, 1, 6, 3 and then repeats, so each character gets its turn:
        // byte 0 becomes an opening brace, byte 29 a double quote.
        damaged[at] = "{}();\"#\xff"[at % 8];
        copies.push_back(damaged);
    }
    int failures = 0;
    for (const std::string& copy : copies) {
        EffectSource source;
        std::vector<FxMessage> errors;
        if (d3dx10::CompileEffectSource(copy, 0, &source, &errors)) continue;
        ++failures;
        ASSERT_FALSE(errors.empty()) << copy;
        EXPECT_FALSE(errors[0].text.empty());
    }
    // Copies that still compile are skipped above, so without this check a compiler that accepted
    // everything would pass with no message ever looked at.
    EXPECT_GT(failures, static_cast<int>(copies.size() / 2));
}

}  // namespace
