// A compiled effect handed back from the compile child: it arrives as it
// left, and a cut or damaged answer is refused, never half read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "d3d10/d3d10.h"
#include "d3dx10/effect_source_wire.h"

namespace {

using d3dx10::EffectSource;
using d3dx10::FxMessage;

// Every kind of thing the wire carries: blocks with matrices, textures,
// sampler blocks with fields, two techniques and vertex inputs.
const char* kRichEffect =
    "cbuffer Frame { row_major float4x4 View; float3 Light; float Time; };\n"
    "matrix WVP;\nfloat4 Tint[3];\nTexture2D DiffuseMap;\nTexture2D Detail;\n"
    "SamplerState Wrap { Filter = MIN_MAG_MIP_POINT; AddressU = Wrap; AddressV = Mirror; MaxLOD = 3.5f;"
    " BorderColor = float4(1, 0.5, 0.25, 1); };\n"
    "struct VSIn { float3 p : POSITION; float2 uv : TEXCOORD0; float3 n : NORMAL; };\n"
    "struct PSIn { float4 p : SV_Position; float2 uv : TEXCOORD0; };\n"
    "PSIn VS(VSIn i) { PSIn o; o.p = mul(mul(float4(i.p + i.n * Time, 1), View), WVP); o.uv = i.uv; return o; }\n"
    "float4 PS(PSIn i) : SV_Target { return DiffuseMap.Sample(Wrap, i.uv) * Tint[1] + float4(Light, 0); }\n"
    "float4 PS2(PSIn i) : SV_Target { return Detail.Sample(Wrap, i.uv); }\n"
    "technique10 One { pass A { SetVertexShader(CompileShader(vs_4_0, VS()));"
    " SetPixelShader(CompileShader(ps_4_0, PS())); } }\n"
    "technique10 Two { pass B { SetVertexShader(CompileShader(vs_4_0, VS()));"
    " SetPixelShader(CompileShader(ps_4_0, PS2())); } }\n";

// Compiles kRichEffect and encodes the outcome, with one message of its own added so the wire
// carries a message even when the compile reports none. The pointer is optional: a test that only
// needs the bytes calls this with no argument and does not learn whether the compile worked.
std::string Encoded(bool* ok = nullptr) {
    EffectSource source;
    std::vector<FxMessage> errors;
    const bool compiled = d3dx10::CompileEffectSource(kRichEffect, D3D10_SHADER_ENABLE_STRICTNESS, &source, &errors);
    if (ok) *ok = compiled;
    errors.push_back({3, 7, "a message with a place"});
    return d3dx10::EncodeCompiledEffect(compiled, source, errors);
}

TEST(EffectSourceWire, ArrivesAsItLeft) {
    bool compiled = false;
    const std::string bytes = Encoded(&compiled);
    ASSERT_TRUE(compiled);

    bool ok = false;
    EffectSource source;
    std::vector<FxMessage> messages;
    ASSERT_TRUE(d3dx10::DecodeCompiledEffect(bytes, &ok, &source, &messages));
    EXPECT_TRUE(ok);
    // The one message is the one Encoded appended, so this also requires that the compile itself
    // reported nothing, warnings included.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line, 3);
    EXPECT_EQ(messages[0].column, 7);
    EXPECT_EQ(messages[0].text, "a message with a place");
    // Everything read is written back the same, byte for byte.
    EXPECT_TRUE(d3dx10::EncodeCompiledEffect(ok, source, messages) == bytes);

    ASSERT_EQ(source.techniques.size(), 2u);
    EXPECT_EQ(source.techniques[1].name, "Two");
    EXPECT_NE(source.techniques[0].passes[0].pixel.glsl.find("void main()"), std::string::npos);
    // One input for each field of VSIn: position, texture coordinate and normal, all of which VS
    // reads.
    EXPECT_EQ(source.techniques[0].passes[0].vertex.inputs.size(), 3u);
    ASSERT_EQ(source.samplers.size(), 1u);
    // The sampler block asks for MIN_MAG_MIP_POINT, so the minifying filter must not come back as
    // linear.
    EXPECT_FALSE(source.samplers[0].minLinear);
    EXPECT_EQ(source.samplers[0].addressV, d3dx10::TextureAddress::Mirror);
    EXPECT_FLOAT_EQ(source.samplers[0].maxLod, 3.5f);
    EXPECT_FLOAT_EQ(source.samplers[0].borderColor[2], 0.25f);
    EXPECT_EQ(source.textures.size(), 2u);
    // Collects the two chosen variables in stored order as name, byte offset and an "m" for a
    // matrix. View is four rows of 16 bytes, so it fills bytes 0 to 63 and Light starts at 64.
    std::string layout;
    for (const auto& v : source.variables)
        if (v.name == "View" || v.name == "Light")
            layout += v.name + ":" + std::to_string(v.member.offset) + (v.member.isMatrix ? "m" : "") + " ";
    EXPECT_EQ(layout, "View:0m Light:64 ");
}

TEST(EffectSourceWire, CutOrDamagedAnswersAreRefused) {
    const std::string bytes = Encoded();
    bool ok = true;
    EffectSource source;
    std::vector<FxMessage> messages;
    // The step grows with the length: cuts 0 to 64 are each tried, then 66, 68 and so on with
    // widening gaps. That covers the start densely and keeps a long encoding quick. The full
    // length is excluded because it must decode.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 64) {
        ASSERT_FALSE(d3dx10::DecodeCompiledEffect(bytes.substr(0, cut), &ok, &source, &messages)) << cut;
        // The outputs are reused from one cut to the next, so techniques or messages left behind
        // by a refused answer would show up here.
        EXPECT_TRUE(source.techniques.empty() && messages.empty());
    }
    // The whole answer must be used up: one byte left over after a complete effect is refused too.
    EXPECT_FALSE(d3dx10::DecodeCompiledEffect(bytes + "x", &ok, &source, &messages));
    std::string wrongMagic = bytes;
    wrongMagic[0] ^= 1;
    EXPECT_FALSE(d3dx10::DecodeCompiledEffect(wrongMagic, &ok, &source, &messages));
    // A count far beyond what follows (the message count, after magic and flag).
    std::string hugeCount = bytes;
    // The count starts at byte 8, and in little-endian order its fourth byte is the highest. With
    // the single message from Encoded it turns from 1 into 0x7f000001, over two thousand million
    // messages that the remaining bytes cannot hold.
    hugeCount[8 + 3] = '\x7f';
    EXPECT_FALSE(d3dx10::DecodeCompiledEffect(hugeCount, &ok, &source, &messages));
}

}  // namespace
