// Compiled effects shared by all instances of one file on one device: keyed
// by device, flags and the file's whole text. An entry lives as long as some
// instance uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3dx10/effect_program.h"

namespace d3dx10 {

// The shared effect for `text`, the bytes of the file `fileName`, obtained on
// first use (ObtainEffectSource: compiled in a child process, or compiled at
// build time), then linked here. Null with `errors` set when it does not
// compile, the compiler dies or there is no compiled form.
std::shared_ptr<SharedEffect> FindOrBuildSharedEffect(ID3D10Device* device, const std::string& fileName,
                                                      const std::string& text, unsigned hlslFlags, unsigned fxFlags,
                                                      std::vector<FxMessage>* errors);

// Compiled effects alive now (tests and benchmarks).
size_t LiveSharedEffectCount();

}  // namespace d3dx10
