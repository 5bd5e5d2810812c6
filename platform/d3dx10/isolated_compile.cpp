/*
 * Compiles effect text in a child process, so that a compiler which crashes, hangs or fails ends
 * as a message to the caller. The parent first warms the compiler up, then gives RunInChild a
 * function that compiles and packs the success flag, effect and messages into one string. The
 * parent unpacks that string into the caller's objects, or words the child's outcome as a single
 * error.
 */
#include "d3dx10/isolated_compile.h"

#include <mutex>
#include <utility>

#include "d3dx10/effect_source_wire.h"
#include "d3dx10/hlsl_compiler.h"
#include "d3dx10/spirv_to_glsl.h"

namespace d3dx10 {
namespace {

// glslang builds its tables of HLSL built-ins once per process and stage, and
// that is most of a small file's compile; SPIRV-Cross's first use binds its
// symbols. Done here once, on a fixed text, it is inherited by every child
// instead of being done again in each.
void WarmCompilerOnce() {
    static std::once_flag once;
    // If the lambda throws, call_once leaves the flag unset and passes the exception on, so a
    // later compile tries the warm-up again.
    std::call_once(once, [] {
        const std::string text =
            "Texture2D Map;\nSamplerState Linear;\n"
            "float4 VS(float4 p : POSITION) : SV_Position { return p; }\n"
            "float4 PS(float4 p : SV_Position) : SV_Target { return Map.Sample(Linear, p.xy); }\n";
        for (const auto& [stage, entry] : {std::pair{ShaderStage::Vertex, "VS"}, std::pair{ShaderStage::Pixel, "PS"}}) {
            const SpirvResult spirv = CompileHlslToSpirv(text, stage, entry, false);
            StageGlsl glsl;
            std::string error;
            if (spirv.ok) TranslateSpirvToGlsl(spirv.spirv, stage, &glsl, &error);
        }
    });
}

// Whole seconds read as seconds, the rest as milliseconds: 10000 gives 10 s, 1500 gives 1500 ms.
std::string Duration(unsigned milliseconds) {
    if (milliseconds % 1000 == 0) return std::to_string(milliseconds / 1000) + " s";
    return std::to_string(milliseconds) + " ms";
}

}  // namespace

std::string DescribeChildFailure(const ChildOutcome& outcome, const ChildLimits& limits) {
    const std::string compiler = "the HLSL compiler ";
    switch (outcome.kind) {
        // Reached for an answer that did not decode: the caller returns before this for one that
        // did.
        case ChildOutcome::Answered:
            return compiler + "gave a damaged answer";
        case ChildOutcome::Crashed:
            return compiler + "crashed (signal " + std::to_string(outcome.signal) + ")";
        case ChildOutcome::Exited:
            return compiler + "failed (exit code " + std::to_string(outcome.exitCode) + ")";
        case ChildOutcome::TimedOut:
            return compiler + "took longer than " + Duration(limits.wallMilliseconds);
        case ChildOutcome::OutOfCpu:
            return compiler + "used more than " + std::to_string(limits.cpuSeconds) + " s of processor time";
        case ChildOutcome::NotStarted:
            break;
    }
    return "cannot start the HLSL compiler: " + outcome.error;
}

bool CompileEffectSourceIsolated(const std::string& text, unsigned hlslFlags, EffectSource* out,
                                 std::vector<FxMessage>* errors, const ChildLimits& limits, GlslTarget target) {
    *out = EffectSource{};
    errors->clear();
    try {
        WarmCompilerOnce();
        // What the lambda builds lives in the child, so the encoded string is what carries it
        // back.
        const ChildOutcome outcome = RunInChild(limits, [&] {
            EffectSource source;
            std::vector<FxMessage> messages;
            const bool ok = CompileEffectSource(text, hlslFlags, &source, &messages, target);
            return EncodeCompiledEffect(ok, source, messages);
        });
        bool ok = false;
        // An answer that decodes settles the result, and one with messages counts as failure even
        // when its flag is true. Otherwise both outputs are reset, so that a half-decoded answer
        // cannot show.
        if (outcome.kind == ChildOutcome::Answered && DecodeCompiledEffect(outcome.output, &ok, out, errors))
            return ok && errors->empty();
        *out = EffectSource{};
        errors->assign(1, FxMessage{0, 0, DescribeChildFailure(outcome, limits)});
    } catch (...) {
        *out = EffectSource{};
        errors->assign(1, FxMessage{0, 0, "effect compiler failure"});
    }
    return false;
}

}  // namespace d3dx10
