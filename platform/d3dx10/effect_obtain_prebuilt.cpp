/*
 * Loads an effect's compiled form from a companion file named after the effect file plus a suffix.
 * The lookup matches the effect's current text and flags against that companion, and only a match
 * is decoded. Every failure ends with an empty result and at least one message.
 */
#include "d3dx10/effect_obtain.h"
#include "d3dx10/effect_source_wire.h"
#include "d3dx10/prebuilt_effects.h"
#include "files/data_file.h"

namespace d3dx10 {

namespace {

// Far above what the show's effects compile to.
constexpr size_t kMaxPrebuiltBytes = 16u << 20;

}  // namespace

bool ObtainEffectSource(const std::string& fileName, const std::string& text, unsigned hlslFlags, EffectSource* out,
                        std::vector<FxMessage>* errors) {
    *out = EffectSource{};
    errors->clear();
    const std::string prebuiltName = fileName + kPrebuiltEffectsSuffix;
    try {
        platform::DataFile file = platform::DataFile::Open(prebuiltName, kMaxPrebuiltBytes);
        std::vector<uint8_t> bytes;
        if (!file.ok() || !file.ReadAll(&bytes)) {
            errors->push_back({0, 0, "no compiled form of the file: " + prebuiltName + ": " + file.why()});
            return false;
        }
        std::string compiled;
        const PrebuiltLookup found =
            FindPrebuiltEffect(std::string(bytes.begin(), bytes.end()), text, hlslFlags, &compiled);
        bool ok = false;
        if (found == PrebuiltLookup::NotListed) {
            // Only the file that was compiled at build time ever runs.
            errors->push_back({0, 0, "the file is not the one compiled into " + prebuiltName + ", so it is not run"});
        } else if (found == PrebuiltLookup::Damaged || !DecodeCompiledEffect(compiled, &ok, out, errors)) {
            *out = EffectSource{};
            // Replaces the list rather than adding to it, since a failed decode may have left
            // partial messages.
            errors->assign(1, FxMessage{0, 0, prebuiltName + " is damaged"});
        } else if (ok && errors->empty()) {
            return true;
        }
    } catch (...) {
        // Catching everything here keeps the promise not to throw, for instance when an allocation
        // fails.
        errors->assign(1, FxMessage{0, 0, "effect loading failure"});
    }
    *out = EffectSource{};
    if (errors->empty()) errors->push_back({0, 0, "compilation failed"});
    return false;
}

}  // namespace d3dx10
