/*
 * Turns one setting of a sampler, its value already split into tokens, into fields of an
 * FxSamplerState. SetSamplerField matches the key without regard to case and hands the value to
 * the parser for its kind: filter name, address mode, number or colour. The parsers only return
 * false on failure; SetSamplerField words the error, and writes `error` only when it returns
 * false.
 */
#include "d3dx10/fx_sampler_state.h"

#include <cctype>
#include <cstdlib>

namespace d3dx10 {
namespace {

std::string Upper(const std::string& s) {
    std::string out = s;
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

std::string Joined(const std::vector<std::string>& tokens) {
    std::string out;
    for (const auto& t : tokens) out += t;
    return out;
}

bool ParseFloat(const std::vector<std::string>& value, float* out) {
    // Joining lets a sign that is a token of its own meet its number: "-" and "1.5f" become
    // "-1.5f". strtof does not take the HLSL suffix, so it is cut, leaving "-1.5".
    std::string text = Joined(value);
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) text.pop_back();
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The number must fill the whole text: "1.5x" stops at the x and fails, with `*out` left as it
    // was.
    if (end != text.c_str() + text.size()) return false;
    *out = v;
    return true;
}

bool ParseFilter(const std::string& value, FxSamplerState* state) {
    struct Filter {
        const char* name;
        bool min, mag, mip;
    };
    // The flags say whether minification, magnification and mip selection interpolate. ANISOTROPIC
    // sets all three and is told from MIN_MAG_MIP_LINEAR by the separate flag below.
    static const Filter filters[] = {
        {"MIN_MAG_MIP_POINT", false, false, false},
        {"MIN_MAG_POINT_MIP_LINEAR", false, false, true},
        {"MIN_POINT_MAG_LINEAR_MIP_POINT", false, true, false},
        {"MIN_POINT_MAG_MIP_LINEAR", false, true, true},
        {"MIN_LINEAR_MAG_MIP_POINT", true, false, false},
        {"MIN_LINEAR_MAG_POINT_MIP_LINEAR", true, false, true},
        {"MIN_MAG_LINEAR_MIP_POINT", true, true, false},
        {"MIN_MAG_MIP_LINEAR", true, true, true},
        {"ANISOTROPIC", true, true, true},
    };
    std::string name = Upper(value);
    const std::string comparison = "COMPARISON_";
    // Rewritten for each filter, so a later plain filter clears the flag. COMPARISON_ANISOTROPIC
    // sets it and is then looked up as ANISOTROPIC.
    state->comparison = name.compare(0, comparison.size(), comparison) == 0;
    if (state->comparison) name = name.substr(comparison.size());
    for (const auto& f : filters) {
        if (name != f.name) continue;
        state->minLinear = f.min;
        state->magLinear = f.mag;
        state->mipLinear = f.mip;
        state->anisotropic = name == "ANISOTROPIC";
        return true;
    }
    return false;
}

bool ParseAddress(const std::string& value, TextureAddress* out) {
    const std::string name = Upper(value);
    if (name == "WRAP")
        *out = TextureAddress::Wrap;
    else if (name == "MIRROR")
        *out = TextureAddress::Mirror;
    else if (name == "CLAMP")
        *out = TextureAddress::Clamp;
    else if (name == "BORDER")
        *out = TextureAddress::Border;
    else if (name == "MIRROR_ONCE")
        *out = TextureAddress::MirrorOnce;
    else
        return false;
    return true;
}

// float4(r, g, b, a)
bool ParseColor(const std::vector<std::string>& value, float out[4]) {
    // Components sit at tokens 2, 4, 6 and 8, commas at 3, 5 and 7. For i = 2 the loop checks the
    // comma at 5 and reads the number at 6.
    if (value.size() != 10 || value[0] != "float4" || value[1] != "(" || value[9] != ")") return false;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && value[2 + 2 * i - 1] != ",") return false;
        if (!ParseFloat({value[2 + 2 * i]}, &out[i])) return false;
    }
    return true;
}

}  // namespace

bool SetSamplerField(FxSamplerState* state, const std::string& key, const std::vector<std::string>& value,
                     std::string* error) {
    const std::string field = Upper(key);
    // The name parsers take one token; a longer value becomes an empty name, which matches nothing
    // and so ends in the invalid value error.
    const std::string single = value.size() == 1 ? value[0] : std::string();
    bool ok = false;
    if (field == "FILTER") {
        ok = ParseFilter(single, state);
    } else if (field == "ADDRESSU") {
        ok = ParseAddress(single, &state->addressU);
    } else if (field == "ADDRESSV") {
        ok = ParseAddress(single, &state->addressV);
    } else if (field == "ADDRESSW") {
        ok = ParseAddress(single, &state->addressW);
    } else if (field == "MIPLODBIAS") {
        ok = ParseFloat(value, &state->mipLodBias);
    } else if (field == "MINLOD") {
        ok = ParseFloat(value, &state->minLod);
    } else if (field == "MAXLOD") {
        ok = ParseFloat(value, &state->maxLod);
    } else if (field == "MAXANISOTROPY") {
        float v = 0;
        // The range test comes first, so the cast to int only sees 1 to 16. 2.5 casts to 2 and is
        // refused for not being whole.
        ok = ParseFloat(value, &v) && v >= 1 && v <= 16 && v == static_cast<float>(static_cast<int>(v));
        if (ok) state->maxAnisotropy = static_cast<uint32_t>(v);
    } else if (field == "BORDERCOLOR") {
        ok = ParseColor(value, state->borderColor);
    } else if (field == "COMPARISONFUNC") {
        static const char* funcs[] = {"NEVER",   "LESS",      "EQUAL",         "LESS_EQUAL",
                                      "GREATER", "NOT_EQUAL", "GREATER_EQUAL", "ALWAYS"};
        for (const char* f : funcs) ok = ok || Upper(single) == f;
        if (ok) state->comparisonFunc = Upper(single);
    } else {
        *error = "unknown sampler state '" + key + "'";
        return false;
    }
    if (!ok) *error = "invalid value '" + Joined(value) + "' for sampler state '" + key + "'";
    return ok;
}

}  // namespace d3dx10
