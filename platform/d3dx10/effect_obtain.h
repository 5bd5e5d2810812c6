// Where a compiled effect comes from, chosen by the build: compiled here in a
// child process (effect_obtain_compile.cpp), or compiled at build time and
// read from beside the effect file (effect_obtain_prebuilt.cpp, the browser).
#pragma once

#include <string>
#include <vector>

#include "d3dx10/effect_source.h"

namespace d3dx10 {

// The compiled form of the effect file `fileName`, whose bytes are `text`.
// False with `errors` set (places in that file) when there is none. Never throws.
bool ObtainEffectSource(const std::string& fileName, const std::string& text, unsigned hlslFlags, EffectSource* out,
                        std::vector<FxMessage>* errors);

}  // namespace d3dx10
