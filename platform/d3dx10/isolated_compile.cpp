#include "d3dx10/isolated_compile.h"

#include "d3dx10/effect_source_wire.h"

namespace d3dx10 {
namespace {

std::string Duration(unsigned milliseconds) {
    if (milliseconds % 1000 == 0) return std::to_string(milliseconds / 1000) + " s";
    return std::to_string(milliseconds) + " ms";
}

}  // namespace

std::string DescribeChildFailure(const ChildOutcome& outcome, const ChildLimits& limits) {
    const std::string compiler = "the HLSL compiler ";
    switch (outcome.kind) {
        case ChildOutcome::Answered: return compiler + "gave a damaged answer";
        case ChildOutcome::Crashed: return compiler + "crashed (signal " + std::to_string(outcome.signal) + ")";
        case ChildOutcome::Exited: return compiler + "failed (exit code " + std::to_string(outcome.exitCode) + ")";
        case ChildOutcome::TimedOut: return compiler + "took longer than " + Duration(limits.wallMilliseconds);
        case ChildOutcome::OutOfCpu:
            return compiler + "used more than " + std::to_string(limits.cpuSeconds) + " s of processor time";
        case ChildOutcome::NotStarted: break;
    }
    return "cannot start the HLSL compiler: " + outcome.error;
}

bool CompileEffectSourceIsolated(const std::string& text, unsigned hlslFlags, EffectSource* out,
                                 std::vector<FxMessage>* errors, const ChildLimits& limits) {
    *out = EffectSource{};
    errors->clear();
    try {
        const ChildOutcome outcome = RunInChild(limits, [&] {
            EffectSource source;
            std::vector<FxMessage> messages;
            const bool ok = CompileEffectSource(text, hlslFlags, &source, &messages);
            return EncodeCompiledEffect(ok, source, messages);
        });
        bool ok = false;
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
