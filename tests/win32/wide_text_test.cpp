/*
 * Checks the text helpers against tables of inputs and the exact UTF-8 bytes they must give, and
 * the class name comparison against near misses. Malformed input never fails: it is replaced or
 * read another way, and a null pointer converts to an empty string.
 */
#include <gtest/gtest.h>

#include "win32/wide_text.h"

namespace {

// The pairs sit on both sides of each change in length: 0x7F takes one byte and 0x80 two, 0xFFFF
// three and 0x10000 four. The values above 0xFFFF need a wchar_t of 32 bits.
TEST(WideText, WideToUtf8EncodesEveryPlaneAndReplacesInvalidPoints) {
    struct Case {
        std::wstring in;
        std::string out;
    };
    const Case cases[] = {
        {L"", ""},
        {L"Window Title", "Window Title"},
        {std::wstring(1, wchar_t(0x7F)) + wchar_t(0x80), "\x7f\xc2\x80"},
        {std::wstring(1, wchar_t(0x7FF)) + wchar_t(0x800), "\xdf\xbf\xe0\xa0\x80"},
        {std::wstring(1, wchar_t(0xFFFF)) + wchar_t(0x10000), "\xef\xbf\xbf\xf0\x90\x80\x80"},
        {std::wstring(1, wchar_t(0x10FFFF)), "\xf4\x8f\xbf\xbf"},
        {std::wstring(1, wchar_t(0xD800)), "\xef\xbf\xbd"},    // lone surrogate
        {std::wstring(1, wchar_t(0x110000)), "\xef\xbf\xbd"},  // beyond Unicode
    };
    for (const auto& c : cases) EXPECT_EQ(platform::WideToUtf8(c.in.c_str()), c.out);
    EXPECT_EQ(platform::WideToUtf8(nullptr), "");
}

// Invalid text is read byte by byte, so the three bytes of the encoded surrogate become three
// characters of two bytes each.
TEST(WideText, AnsiKeepsValidUtf8AndReadsAnythingElseAsLatin1) {
    struct Case {
        const char* in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9"},
        {"\xc3", "\xc3\x83"},                          // truncated sequence
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // overlong encoding
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(platform::AnsiToUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(platform::AnsiToUtf8(nullptr), "");
}

TEST(WideText, ClassNamesCompareWithoutAsciiCase) {
    EXPECT_TRUE(platform::WideEqualsIgnoreCase(L"firstwindow", L"FirstWindow"));
    EXPECT_FALSE(platform::WideEqualsIgnoreCase(L"firstwindow", L"firstwindow2"));
    EXPECT_FALSE(platform::WideEqualsIgnoreCase(L"firstwindow", L"firstwindo"));
    EXPECT_FALSE(platform::WideEqualsIgnoreCase(L"firstwindow", nullptr));
}

}  // namespace
