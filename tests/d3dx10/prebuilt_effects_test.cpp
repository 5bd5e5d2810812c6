// Effects compiled at build time: the show's Effects.fx in GLSL ES 3.00, and
// the prebuilt file that holds it, found only by the exact bytes it was made from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "d3d10/d3d10.h"
#include "d3dx10/effect_source.h"
#include "d3dx10/effect_source_wire.h"
#include "d3dx10/prebuilt_effects.h"

namespace {

using d3dx10::EffectSource;
using d3dx10::FxMessage;
using d3dx10::GlslTarget;
using d3dx10::PrebuiltEffect;
using d3dx10::PrebuiltLookup;

// Reads the whole file into one string. A file that cannot be opened gives an empty string here,
// not an error, so the failure shows up later in the test.
std::string ShowEffectText() {
    std::ifstream file(std::string(SHOW_TEST_DATA) + "/../assets/Effects.fx");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compiles with the same flags the round-trip test later looks the effect up by. A failed compile
// is reported with EXPECT, because ASSERT cannot be used in a function that returns a value; the
// caller still gets a source back, so tests check that there is a technique before they index into
// it.
EffectSource CompileShowEffect(GlslTarget target) {
    EffectSource source;
    std::vector<FxMessage> errors;
    EXPECT_TRUE(d3dx10::CompileEffectSource(ShowEffectText(), D3D10_SHADER_ENABLE_STRICTNESS, &source, &errors, target))
        << (errors.empty() ? "" : errors[0].text);
    return source;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts matches that do not overlap: the search goes on behind the last match, so "aa" is found
// twice in "aaaa". The part must not be empty, since it would then match at the same place
// forever.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(EffectGlslTarget, EsStagesAreGlslEs300WithHighpAndTheirOwnClipSpace) {
    const EffectSource source = CompileShowEffect(GlslTarget::Es300);
    ASSERT_FALSE(source.techniques.empty());
    ASSERT_FALSE(source.techniques[0].passes.empty());
    const auto& pass = source.techniques[0].passes[0];
    for (const std::string* glsl : {&pass.vertex.glsl, &pass.pixel.glsl}) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // starts-with test. GLSL ES 3.00 needs its version directive on the first line.
        EXPECT_EQ(glsl->rfind("#version 300 es\n", 0), 0u) << *glsl;
        // SPIRV-Cross writes a mediump helper for row-major matrices; nothing may call it.
        EXPECT_EQ(Count(*glsl, "mediump"), 2 * Count(*glsl, "spvWorkaroundRowMajorMP(")) << *glsl;
        // The one occurrence allowed is the helper's own definition; a call would be a second one.
        // Together with the check above, a stage has either no helper and no mediump, or one
        // helper and exactly two.
        EXPECT_LE(Count(*glsl, "spvWorkaroundRowMajorMP("), 1u) << *glsl;
    }
    // Vertex stages are highp unless told otherwise; pixel stages must be told,
    // or a uniform block read by both would differ in precision.
    EXPECT_FALSE(Has(pass.vertex.glsl, "precision mediump")) << pass.vertex.glsl;
    EXPECT_TRUE(Has(pass.pixel.glsl, "precision highp float;")) << pass.pixel.glsl;
    // Depth 0..1 to -1..1 and y negated, since ES has no clip control.
    EXPECT_TRUE(Has(pass.vertex.glsl, "gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;")) << pass.vertex.glsl;
    // As an example for the depth line above, with w = 5 a z of 0 becomes -5 and a z of 5 stays 5,
    // which is -1 and 1 after the division by w.
    EXPECT_TRUE(Has(pass.vertex.glsl, "gl_Position.y = -gl_Position.y;")) << pass.vertex.glsl;
}

// The counterpart of the ES test: the same effect for desktop GL must leave y alone and carry no
// precision statement in its vertex stage.
TEST(EffectGlslTarget, CoreStagesKeepGlsl330AndD3DClipSpace) {
    const EffectSource source = CompileShowEffect(GlslTarget::Core330);
    ASSERT_FALSE(source.techniques.empty());
    const auto& pass = source.techniques[0].passes[0];
    EXPECT_EQ(pass.vertex.glsl.rfind("#version 330\n", 0), 0u) << pass.vertex.glsl;
    EXPECT_FALSE(Has(pass.vertex.glsl, "gl_Position.y = -gl_Position.y;"));
    EXPECT_FALSE(Has(pass.vertex.glsl, "precision"));
}

// Two entries that differ in flags, text and result. The second result has a zero byte in the
// middle, so its length of 12 (8 + 1 + 3) is given; without it the string would end after
// "compiled".
std::string TwoEffectFile() {
    return d3dx10::EncodePrebuiltEffects({{D3D10_SHADER_ENABLE_STRICTNESS, "first effect", "compiled one"},
                                          {0, "second effect", std::string("compiled\0two", 12)}});
}

TEST(PrebuiltEffects, EachFileFindsItsOwnCompiledForm) {
    const std::string file = TwoEffectFile();
    std::string compiled;
    EXPECT_EQ(d3dx10::FindPrebuiltEffect(file, "first effect", D3D10_SHADER_ENABLE_STRICTNESS, &compiled),
              PrebuiltLookup::Found);
    EXPECT_EQ(compiled, "compiled one");
    // The second entry is reached only by stepping over the first, and its result must replace
    // what the first lookup left in the string.
    EXPECT_EQ(d3dx10::FindPrebuiltEffect(file, "second effect", 0, &compiled), PrebuiltLookup::Found);
    EXPECT_EQ(compiled, std::string("compiled\0two", 12));
}

TEST(PrebuiltEffects, AnyOtherBytesOrFlagsFindNothing) {
    const std::string file = TwoEffectFile();
    struct Case {
        const char* what;
        std::string text;
        unsigned flags;
    };
    // Each case departs from the first entry in one respect only. The flags 0 of the last case do
    // occur in the file, but with the other text, so text and flags have to match in the same
    // entry.
    const Case cases[] = {
        {"one byte changed", "first effecT", D3D10_SHADER_ENABLE_STRICTNESS},
        {"cut short", "first effec", D3D10_SHADER_ENABLE_STRICTNESS},
        {"one byte more", "first effect ", D3D10_SHADER_ENABLE_STRICTNESS},
        {"empty", "", D3D10_SHADER_ENABLE_STRICTNESS},
        {"other flags", "first effect", 0},
    };
    for (const Case& c : cases) {
        // Starts out filled, so that an empty string afterwards proves that a miss clears the
        // output.
        std::string compiled = "stale";
        EXPECT_EQ(d3dx10::FindPrebuiltEffect(file, c.text, c.flags, &compiled), PrebuiltLookup::NotListed) << c.what;
        EXPECT_TRUE(compiled.empty()) << c.what;
    }
}

// Damage must be told apart from an effect that is not listed, whether the file is cut, foreign or
// lies about its own sizes. The cuts look for the second effect, which lies behind the whole first
// entry.
TEST(PrebuiltEffects, DamagedFilesAreToldApartAndNeverOverread) {
    const std::string file = TwoEffectFile();
    std::string compiled;
    // Every cut inside the entries, and a file that is something else.
    for (size_t size = 0; size < file.size(); ++size)
        EXPECT_EQ(d3dx10::FindPrebuiltEffect(file.substr(0, size), "second effect", 0, &compiled),
                  PrebuiltLookup::Damaged)
            << size << " bytes";
    EXPECT_EQ(d3dx10::FindPrebuiltEffect("Texture2D DiffuseMap;", "x", 0, &compiled), PrebuiltLookup::Damaged);
    // A count or a length far beyond the bytes.
    std::string huge = d3dx10::EncodePrebuiltEffects({});
    // With no entries the file ends in its four-byte count, which now claims 4294967295 entries
    // with no bytes behind it.
    huge.replace(huge.size() - 4, 4, "\xff\xff\xff\xff");
    EXPECT_EQ(d3dx10::FindPrebuiltEffect(huge, "x", 0, &compiled), PrebuiltLookup::Damaged);
    std::string longText = file;
    // Offset 24, where the length of the first entry's text is stored. Four bytes are replaced by
    // four, so everything behind them keeps its place and only the length is wrong.
    const size_t textLength = 16 + 4 + 4;  // magic, count, flags
    longText.replace(textLength, 4, "\xff\xff\xff\x7f");
    EXPECT_EQ(d3dx10::FindPrebuiltEffect(longText, "first effect", D3D10_SHADER_ENABLE_STRICTNESS, &compiled),
              PrebuiltLookup::Damaged);
}

// What show-effects writes, read back as the browser's layer reads it.
TEST(PrebuiltEffects, TheShowEffectSurvivesTheTrip) {
    const EffectSource source = CompileShowEffect(GlslTarget::Es300);
    const std::string text = ShowEffectText();
    const std::string file = d3dx10::EncodePrebuiltEffects(
        {{D3D10_SHADER_ENABLE_STRICTNESS, text, d3dx10::EncodeCompiledEffect(true, source, {})}});
    std::string compiled;
    // The lookup uses the same text and flags the entry was encoded with; any difference in either
    // would give NotListed.
    ASSERT_EQ(d3dx10::FindPrebuiltEffect(file, text, D3D10_SHADER_ENABLE_STRICTNESS, &compiled), PrebuiltLookup::Found);
    bool ok = false;
    EffectSource decoded;
    std::vector<FxMessage> messages;
    ASSERT_TRUE(d3dx10::DecodeCompiledEffect(compiled, &ok, &decoded, &messages));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(messages.empty());
    // Has to hold before the first technique is indexed below.
    ASSERT_EQ(decoded.techniques.size(), source.techniques.size());
    EXPECT_EQ(decoded.techniques[0].passes[0].vertex.glsl, source.techniques[0].passes[0].vertex.glsl);
    EXPECT_EQ(decoded.techniques[0].passes[0].pixel.glsl, source.techniques[0].passes[0].pixel.glsl);
    EXPECT_EQ(decoded.variables.size(), source.variables.size());
}

}  // namespace
