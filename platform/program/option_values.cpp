/*
 * Reads numbers, sizes and time lists from text a user typed, and makes such text fit for a
 * one-line message. The number and size parsers take the whole text or nothing: they work on
 * locals and write the caller's variables only on success, so a refused value leaves the earlier
 * one standing. ParseWxH builds on ParseWhole, and ParseTimeList leaves the meaning of an item to
 * its caller. Quoted and Readable work byte by byte through Utf8Length, so text in any encoding
 * can be echoed.
 */
#include "program/option_values.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "d3d10/render_size.h"

namespace platform {

bool ParseWhole(const std::string& text, int low, int high, int* value) {
    // The sign is refused by itself because "-0" would otherwise parse to 0 and pass the range
    // check.
    if (text.empty() || (text[0] == '-' && low >= 0)) return false;
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // `end` must reach the end of the text, or "12px" would pass as 12. A number too large for int
    // sets `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

namespace {

// The whole of `text` as a double, in from_chars' format: no space, no '+', no hex.
bool ReadDouble(const std::string& text, double* value) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
#else
    // The browser's C++ library has no floating-point from_chars: strtod,
    // held to the same format (its C locale is the only one there).
    const size_t digits = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits. The caller has already refused empty text, so text[0] above is a
    // real character.
    if (digits >= text.size()) return false;
    const char first = text[digits];
    // strtod would skip a leading space and accept a '+', which from_chars does not.
    if (first == '+' || first == '-' || std::isspace(static_cast<unsigned char>(first))) return false;
    // strtod would read "0x10" as 16.
    if (first == '0' && digits + 1 < text.size() && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) return false;
    // strtod sets errno on a range error but does not clear it, so an old error would otherwise
    // count against this number.
    errno = 0;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
#endif
}

}  // namespace

bool ParseNumber(const std::string& text, double low, double high, double* value) {
    if (text.empty() || (text[0] == '-' && low >= 0)) return false;
    double parsed = 0;
    // from_chars and strtod both read "inf" and "nan". A NaN compares false with both limits, so
    // the range check alone would let it through.
    if (!ReadDouble(text, &parsed) || !std::isfinite(parsed) || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

std::string ParseTimeList(const std::string& text, const std::function<bool(const std::string&, double*)>& isTime,
                          const std::string& notATime, std::vector<double>* times) {
    // After a refusal the list holds the items read before the bad one, in the order typed.
    times->clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // "5," yields "5" and then an empty item, and empty text yields one empty item; `isTime`
        // decides on those too.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double t = 0;
        if (!isTime(item, &t)) return "holds " + Quoted(item) + ", not " + notATime;
        times->push_back(t);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(times->begin(), times->end());
    // unique drops only neighbours that are equal, hence the sort first: "10,5,10" becomes 5, 10,
    // 10 and then 5, 10.
    times->erase(std::unique(times->begin(), times->end()), times->end());
    return "";
}

bool ParseWxH(const std::string& text, int* width, int* height) {
    // The split is at the first 'x', so "800x600x2" leaves "600x2" for the height, which
    // ParseWhole refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseWhole(text.substr(0, x), 1, d3d10gl::kLargestRenderSide, &w) ||
        !ParseWhole(text.substr(x + 1), 1, d3d10gl::kLargestRenderSide, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}

namespace {

// The length of the UTF-8 sequence at `at`, or 0 where the bytes are not one
// (overlong forms, surrogates and code points above U+10FFFF included).
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned min = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, min = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, min = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    // Keeps the payload bits of the lead byte: five, four or three for a length of 2, 3 or 4. For
    // C3 A9 that is 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
    unsigned code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3f);
    }
    // The smallest code for each length rules out overlong forms: E0 80 80 decodes to 0, below
    // 0x800.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string Readable(const std::string& text) {
    std::string shown;
    int characters = 0;
    for (size_t at = 0; at < text.size();) {
        // Tested before a further character is added, so a text of exactly 60 gets no "...". An
        // escaped byte counts as one character.
        if (characters == kEchoedCharacters) return shown + "...";
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8Length(text, at);
        if (length == 0 || c < 0x20 || c == 0x7f) {
            // Backslash, 'x', two hex digits and the terminating zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
            // Only one byte is passed over, so a valid character right after a bad byte is still
            // shown as itself.
            at += 1;
        } else {
            shown.append(text, at, length);
            at += length;
        }
        ++characters;
    }
    return shown;
}

std::string Quoted(const std::string& text) { return "'" + Readable(text) + "'"; }

}  // namespace platform
