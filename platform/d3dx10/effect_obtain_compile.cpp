/*
 * Hands the text and flags to the isolated compile and returns its outcome unchanged, ignoring the
 * file name.
 */
#include "d3dx10/effect_obtain.h"
#include "d3dx10/isolated_compile.h"

namespace d3dx10 {

bool ObtainEffectSource(const std::string&, const std::string& text, unsigned hlslFlags, EffectSource* out,
                        std::vector<FxMessage>* errors) {
    return CompileEffectSourceIsolated(text, hlslFlags, out, errors);
}

}  // namespace d3dx10
