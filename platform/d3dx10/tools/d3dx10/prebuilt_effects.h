// Effects compiled at build time, for a program that cannot compile them
// itself: the browser has no fork to isolate the HLSL compiler in, and the
// compiler would add megabytes to the download and a second to the start.
//
// One file holds the compiled form (EncodeCompiledEffect) of each effect
// file it was made from, keyed by that file's whole bytes and the compile
// flags: an effect file whose bytes differ in any way finds nothing, and is
// refused rather than run. The file's bytes, all integers little-endian:
//   "SHOWFX-GLSLES 1\n", u32 entry count, then per entry:
//   u32 hlsl flags, u32 text length, text, u32 compiled length, compiled bytes.
#pragma once

#include <string>
#include <vector>

namespace d3dx10 {

// The compiled form of `fxName` lives in fxName + this, in the same folders.
inline constexpr const char* kPrebuiltEffectsSuffix = ".glsles";

struct PrebuiltEffect {
    unsigned hlslFlags = 0;
    std::string text;      // the effect file's bytes
    std::string compiled;  // EncodeCompiledEffect's answer
};

std::string EncodePrebuiltEffects(const std::vector<PrebuiltEffect>& entries);

enum class PrebuiltLookup { Found, NotListed, Damaged };

// The compiled form of `text` under `hlslFlags` in the bytes of a prebuilt
// file. Never throws on any bytes.
PrebuiltLookup FindPrebuiltEffect(const std::string& fileBytes, const std::string& text, unsigned hlslFlags,
                                  std::string* compiled);

}  // namespace d3dx10
