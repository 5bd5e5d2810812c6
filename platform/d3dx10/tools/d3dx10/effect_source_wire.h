// A compiled effect as bytes, so that a compile run in a child process can
// hand it back to the caller.
#pragma once

#include <string>
#include <vector>

#include "d3dx10/effect_source.h"

namespace d3dx10 {

std::string EncodeCompiledEffect(bool ok, const EffectSource& source, const std::vector<FxMessage>& messages);

// False when `bytes` is cut short or not what EncodeCompiledEffect wrote.
bool DecodeCompiledEffect(const std::string& bytes, bool* ok, EffectSource* source, std::vector<FxMessage>* messages);

}  // namespace d3dx10
