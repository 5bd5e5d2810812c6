// The whole effect compile (fx parser, glslang, SPIRV-Cross, reflection) run
// in a child process with limits: glslang is not hardened against hostile
// input, and a crash, a hang or a runaway allocation in it must end as an
// error message, never take the show down.
#pragma once

#include <string>
#include <vector>

#include "d3dx10/child_run.h"
#include "d3dx10/effect_source.h"

namespace d3dx10 {

// CompileEffectSource in a child. When the child dies, `errors` holds one
// message naming the cause ("the HLSL compiler crashed (signal 11)").
// Never throws.
bool CompileEffectSourceIsolated(const std::string& text, unsigned hlslFlags, EffectSource* out,
                                 std::vector<FxMessage>* errors, const ChildLimits& limits = ChildLimits{},
                                 GlslTarget target = LayerGlslTarget());

// The message for a child that did not answer.
std::string DescribeChildFailure(const ChildOutcome& outcome, const ChildLimits& limits);

}  // namespace d3dx10
