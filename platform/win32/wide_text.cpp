/*
 * Converts wide and narrow strings to UTF-8 and compares wide strings without regard to ASCII
 * case. Both conversions share one encoder and give an empty string for null. Narrow text that is
 * valid UTF-8 throughout is returned unchanged; one malformed sequence makes every byte be encoded
 * anew.
 */
#include "win32/wide_text.h"

namespace platform {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values beyond Unicode have no UTF-8 form, so U+FFFD takes their place.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the UTF-8 sequence starting at s, or 0 when it is malformed.
size_t Utf8SequenceLength(const unsigned char* s) {
    unsigned char lead = s[0];
    size_t length;
    char32_t c;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;  // also stops at the terminator
        c = (c << 6) | (s[i] & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: C0 AF decodes to 0x2F, below the 0x80 that
    // two bytes must reach.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string WideToUtf8(LPCWSTR text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text) AppendUtf8(out, static_cast<char32_t>(*text));
    return out;
}

std::string AnsiToUtf8(LPCSTR text) {
    if (!text) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    bool valid = true;
    for (size_t i = 0; bytes[i];) {
        size_t n = Utf8SequenceLength(bytes + i);
        if (n == 0) {
            valid = false;
            break;
        }
        i += n;
    }
    if (valid) return text;
    std::string out;
    // Each byte counts as the code point of the same value, as in Latin-1: a lone E9 becomes C3
    // A9.
    for (; *bytes; ++bytes) AppendUtf8(out, *bytes);
    return out;
}

bool WideEqualsIgnoreCase(const std::wstring& a, LPCWSTR b) {
    if (!b) return false;
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'a' && x <= L'z') x -= L'a' - L'A';
        if (y >= L'a' && y <= L'z') y -= L'a' - L'A';
        if (x != y) return false;
    }
    // Both must end together, so a mere prefix is not equal.
    return i == a.size() && b[i] == 0;
}

}  // namespace platform
