// The fx parser on small files: what it reads out of techniques and sampler
// blocks, what it leaves for glslang, and where it says a file is wrong.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "d3dx10/fx_parser.h"

namespace {

using d3dx10::FxParseResult;
using d3dx10::FxSamplerState;
using d3dx10::TextureAddress;

// "Tech{P0:vs_4_0 VS/ps_4_0 PS}" for every technique, space separated.
std::string Techniques(const FxParseResult& r) {
    std::string out;
    for (const auto& t : r.techniques) {
        if (!out.empty()) out += " ";
        out += t.name + "{";
        for (size_t i = 0; i < t.passes.size(); ++i) {
            const auto& p = t.passes[i];
            // A pass without a name leaves nothing before the colon, as in "One{:vs_4_0 VS/ps_4_0
            // PS}". Passes are joined by a comma with no space.
            out += (i ? "," : "") + p.name + ":" + p.vertexShader.profile + " " + p.vertexShader.entryPoint + "/" +
                   p.pixelShader.profile + " " + p.pixelShader.entryPoint;
        }
        out += "}";
    }
    return out;
}

char AddressLetter(TextureAddress a) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new mode. A value outside the list ends at '?', which no expected string holds.
    switch (a) {
        case TextureAddress::Wrap:
            return 'W';
        case TextureAddress::Mirror:
            return 'M';
        case TextureAddress::Clamp:
            return 'C';
        case TextureAddress::Border:
            return 'B';
        case TextureAddress::MirrorOnce:
            return 'O';
    }
    return '?';
}

// "name:LLL:WWC" (min, mag, mip filters as L/P, then U, V, W addressing).
std::string Samplers(const FxParseResult& r) {
    std::string out;
    for (const FxSamplerState& s : r.samplers) {
        if (!out.empty()) out += " ";
        // The chain starts with a std::string, so each + appends. Letters added to one another
        // first would be summed as integers.
        out += s.name + ":" + (s.minLinear ? "L" : "P") + (s.magLinear ? "L" : "P") + (s.mipLinear ? "L" : "P") + ":" +
               AddressLetter(s.addressU) + AddressLetter(s.addressV) + AddressLetter(s.addressW);
    }
    return out;
}

// The body that follows a pass name. Its NULL geometry shader has to be accepted, while a compiled
// one is refused in the GeometryShader case below. As a plain pointer it needs a std::string on
// its left when joined with +.
const char* kPass =
    "{ SetVertexShader(CompileShader(vs_4_0, VS())); SetGeometryShader(NULL);"
    " SetPixelShader(CompileShader(ps_4_0, PS())); }";

struct GoodCase {
    const char* name;
    std::string source;
    const char* techniques;
    const char* samplers;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class FxParserReads : public ::testing::TestWithParam<GoodCase> {};

TEST_P(FxParserReads, TechniquesPassesAndSamplers) {
    const GoodCase& c = GetParam();
    const FxParseResult r = d3dx10::ParseFx(c.source);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].text);
    EXPECT_EQ(Techniques(r), c.techniques);
    EXPECT_EQ(Samplers(r), c.samplers);

    // What glslang gets keeps every line break and column, and no fx syntax.
    ASSERT_EQ(r.shaderSource.size(), c.source.size());
    // The equal sizes checked above keep both indexes in range. A newline may neither vanish nor
    // appear, so each byte keeps its line and column, and a place glslang reports fits the
    // original file.
    for (size_t i = 0; i < c.source.size(); ++i)
        ASSERT_EQ(r.shaderSource[i] == '\n', c.source[i] == '\n') << "at byte " << i;
    // The word technique is not in this list: one source uses it as a struct member and a macro
    // name, where it is plain HLSL.
    for (const char* fxOnly : {"SetVertexShader", "pass P", "MIN_MAG", "Address", "SrcBlend"})
        EXPECT_EQ(r.shaderSource.find(fxOnly), std::string::npos) << fxOnly;
    // Taking out the fx parts must not take the shaders along. Because of this check every
    // GoodCase source has to include kShaders.
    EXPECT_NE(r.shaderSource.find("float4 PS()"), std::string::npos);
    // A sampler's state block goes but its declaration stays, because shader code still refers to
    // the sampler by name.
    for (const auto& sampler : r.samplers)
        EXPECT_NE(r.shaderSource.find("SamplerState " + sampler.name), std::string::npos) << sampler.name;
}

const char* kShaders = "float4 VS() : SV_Position { return 0; }\nfloat4 PS() : SV_Target { return 1; }\n";

// `prefix`, then `open` repeated to `depth` brackets, a 1 and their closing partners.
const char* Nested(const char* prefix, const std::string& open, int depth) {
    // BadCase stores only a pointer, so the deque owns the strings for the rest of the run.
    // push_back on a deque leaves existing elements where they are; a vector could move them and
    // leave earlier c_str() pointers dangling.
    static std::deque<std::string> kept;
    std::string opening, closing;
    // The characters of open are used in turn until there are depth brackets: "([{" with depth 4
    // gives "([{(". For a depth above 0, open must not be empty, or the modulo is by zero.
    for (int i = 0; static_cast<int>(opening.size()) < depth; ++i) opening += open[i % open.size()];
    // Walking backwards closes the innermost bracket first: "([{(" gives ")}])", so the prefix "x
    // = " leads to "x = ([{(1)}]);" and a newline.
    for (auto it = opening.rbegin(); it != opening.rend(); ++it) closing += *it == '(' ? ')' : *it == '[' ? ']' : '}';
    kept.push_back(prefix + opening + "1" + closing + ";\n");
    return kept.back().c_str();
}

// Floor reads as WWW though its modes are written both Wrap and WRAP, so case does not matter.
// Plain has no block and shows the defaults, linear filters and Clamp: LLL:CCC. S sets only its
// filter and AddressV, so U and W stay at Clamp and the result is LPL:COC. NestedToTheLimit is
// exactly 512 deep, the deepest that may pass.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FxParserReads,
    ::testing::Values(
        GoodCase{"Technique10", std::string(kShaders) + "technique10 Tech\n{\n    pass P0\n    " + kPass + "\n}\n",
                 "Tech{P0:vs_4_0 VS/ps_4_0 PS}", ""},
        GoodCase{"PlainTechniqueTwoPassesAnnotated",
                 std::string(kShaders) + "float4 PS2() : SV_Target { return 0.5; }\n" +
                     "technique T < string ui = \"x\"; > { pass A " + kPass +
                     " pass B { SetPixelShader(CompileShader(ps_4_0, PS2())); SetVertexShader(CompileShader(vs_4_0, "
                     "VS())); } };\n",
                 "T{A:vs_4_0 VS/ps_4_0 PS,B:vs_4_0 VS/ps_4_0 PS2}", ""},
        GoodCase{"TwoTechniquesUnnamedPass",
                 std::string(kShaders) + "technique10 One { pass " + kPass + " }\ntechnique10 Two { pass Q " + kPass +
                     " }\n",
                 "One{:vs_4_0 VS/ps_4_0 PS} Two{Q:vs_4_0 VS/ps_4_0 PS}", ""},
        GoodCase{"SamplerBlocks",
                 std::string("Texture2D Map;\nSamplerState Floor\n{\n    Filter = MIN_MAG_MIP_LINEAR;\n"
                             "    AddressU = Wrap;\n    AddressV = WRAP;\n    AddressW = Wrap;\n};\n"
                             "SamplerState Edges { Filter = MIN_MAG_MIP_POINT; AddressU = Clamp; AddressV = Mirror;"
                             " AddressW = Border; BorderColor = float4(1, 0, 0, 1); MaxLOD = 3.0f; };\n"
                             "SamplerState Plain;\n") +
                     kShaders + "technique10 T { pass P " + kPass + " }\n",
                 "T{P:vs_4_0 VS/ps_4_0 PS}", "Floor:LLL:WWW Edges:PPP:CMB Plain:LLL:CCC"},
        GoodCase{"MixedFiltersAndOtherStateBlocks",
                 std::string("SamplerState S { Filter = MIN_LINEAR_MAG_POINT_MIP_LINEAR; AddressV = mirror_once; };\n"
                             "BlendState Add { BlendEnable[0] = TRUE; SrcBlend = ONE; };\n") +
                     kShaders + "technique10 T { pass P " + kPass + " }\n",
                 "T{P:vs_4_0 VS/ps_4_0 PS}", "S:LPL:COC"},
        GoodCase{"NestedToTheLimit",
                 std::string(kShaders) + Nested("static float x = ", "([{", 512) + "technique10 T { pass P " + kPass +
                     " }\n",
                 "T{P:vs_4_0 VS/ps_4_0 PS}", ""},
        GoodCase{"CommentsAndPreprocessorAreNotFx",
                 std::string("// technique10 Fake { pass Q {} }\n/* SamplerState X { Filter = BAD; }; */\n"
                             "#define technique10 nothing\n") +
                     kShaders + "struct S { float4 technique; };\ntechnique10 Real { pass P " + kPass + " }\n",
                 "Real{P:vs_4_0 VS/ps_4_0 PS}", ""}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* source;
    // Line and column count from 1 and mark the token that is blamed. For a wrong sampler value
    // that is the field name: BILINEAR is reported at column 18, where Filter starts.
    int line;
    int column;
    const char* text;  // part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class FxParserRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(FxParserRejects, AtTheRightPlace) {
    const BadCase& c = GetParam();
    const FxParseResult r = d3dx10::ParseFx(c.source);
    ASSERT_FALSE(r.ok);
    // One error per file is the rule the parser has to keep; the check also makes errors[0] valid.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, c.line);
    EXPECT_EQ(r.errors[0].column, c.column);
    EXPECT_NE(r.errors[0].text.find(c.text), std::string::npos) << r.errors[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FxParserRejects,
    ::testing::Values(
        BadCase{"NoBraceAfterName", "technique10 T\npass P0 {}\n", 2, 1, "expected '{'"},
        BadCase{"NoTechniqueName", "technique10 {\n}\n", 1, 13, "technique name"},
        BadCase{"GeometryShader",
                "technique10 T {\n  pass P {\n    SetGeometryShader(CompileShader(gs_4_0, GS()));\n  }\n}\n", 3, 23,
                "geometry shaders are not supported"},
        BadCase{"PixelProfileForVertexShader",
                "technique10 T { pass P {\n  SetVertexShader(CompileShader(ps_4_0, VS()));\n} }\n", 2, 33,
                "profile 'ps_4_0'"},
        BadCase{"Shader5Profile", "technique10 T { pass P { SetPixelShader(CompileShader(ps_5_0, PS())); } }\n", 1, 55,
                "profile 'ps_5_0'"},
        BadCase{"EntryPointArguments",
                "technique10 T { pass P { SetVertexShader(CompileShader(vs_4_0, VS(true))); } }\n", 1, 67,
                "arguments are not supported"},
        BadCase{"PassWithoutPixelShader",
                "technique10 T {\n    pass P { SetVertexShader(CompileShader(vs_4_0, VS())); }\n}\n", 2, 5,
                "needs a vertex shader and a pixel shader"},
        BadCase{"UnsupportedPassState",
                "technique10 T { pass P {\n   SetBlendState(B, float4(0,0,0,0), 0xffffffff);\n} }\n", 2, 4,
                "unsupported pass state 'SetBlendState'"},
        BadCase{"UnknownSamplerField", "SamplerState S\n{\n    Filtr = MIN_MAG_MIP_LINEAR;\n};\n", 3, 5,
                "unknown sampler state 'Filtr'"},
        BadCase{"UnknownFilter", "SamplerState S { Filter = BILINEAR; };\n", 1, 18, "invalid value 'BILINEAR'"},
        BadCase{"UnknownAddressMode", "SamplerState S {\n AddressU = Repeat; };\n", 2, 2, "invalid value 'Repeat'"},
        BadCase{"MissingSemicolonInSampler", "SamplerState S { AddressU = Wrap }\n", 1, 34, "expected ';'"},
        BadCase{"UnterminatedTechnique", "technique10 T { pass P {\n", 2, 1, "end of file"},
        // glslang's recursive descent would run out of stack on these.
        BadCase{"ParenthesesTooDeep", Nested("float x = ", "(", 5000), 1, 11 + 512,
                "brackets nested more than 512 deep"},
        BadCase{"MixedBracketsTooDeep", Nested("float x = ", "[{(", 513), 1, 11 + 512,
                "brackets nested more than 512 deep"},
        BadCase{"ClosersDoNotMakeRoom", Nested(")))]]]}}}float x = ", "(", 513), 1, 20 + 512,
                "brackets nested more than 512 deep"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
