/*
 * Checks the functions that turn option text into values, and those that echo text back in
 * messages. The parsers accept a whole string or nothing: leading or trailing blanks, a plus sign
 * or a value out of range refuse it, and the caller's variable then keeps its old value. Readable
 * shortens what it is given and escapes bytes that would break a one-line UTF-8 message; Quoted
 * puts the result between apostrophes. Most tests are tables of cases, and one feeds in random
 * bytes.
 */
#include "program/option_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <random>

namespace {

// The limit is 60 characters, not bytes, and the dots come on top of it. An invalid sequence is
// escaped byte by byte, so the overlong pair c0 af gives two escapes and not one.
TEST(OptionValuesTest, ReadableCutsLongTextAndEscapesWhatIsNotUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"1024x768", "1024x768"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "..."},
        {std::string(120 * 1024, 'a'), std::string(60, 'a') + "..."},
        // A character is one, whatever its bytes: 60 of them in 120 bytes is not cut.
        {[] {
             std::string s;
             // Two bytes and one character each time, so 60 rounds give 120 bytes that still fit
             // the limit.
             for (int i = 0; i < 60; ++i) s += "\xc3\xa9";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 60; ++i) s += "\xc3\xa9";
             return s;
         }()},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},      // the euro sign
        {"\xf0\x9f\x8e\xac", "\xf0\x9f\x8e\xac"},  // four bytes
        {"a\xff"
         "b",
         "a\\xFFb"},                                   // never a UTF-8 byte
        {"\xc3", "\\xC3"},                             // cut short at the end
        {"\xc3(", "\\xC3("},                           // a lead without its follower
        {"\xc0\xaf", "\\xC0\\xAF"},                    // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\x80", "\\x80"},                             // a lone follower
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},   // a message stays one line
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x7f", "\\x7F"},
        // An escaped byte counts as one character of the 60.
        {std::string(59, 'a') + "\xff\xff", std::string(59, 'a') + "\\xFF..."},
    };
    for (const Case& c : cases) {
        // The cut keeps the case of 120 * 1024 letters from flooding the output of a failure.
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 80)));
        EXPECT_EQ(platform::Readable(c.text), c.shown);
    }
    EXPECT_EQ(platform::Quoted("\xff"), "'\\xFF'");
}

// Whatever the bytes, what is echoed is short, one line, and valid UTF-8 by
// the C library's own decoder.
TEST(OptionValuesTest, ReadableTextOfRandomBytesIsShortValidUtf8) {
    // mbstowcs decodes by the current LC_CTYPE, so without a UTF-8 locale the check below would
    // prove nothing.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(29);
    for (int run = 0; run < 2000; ++run) {
        // Lengths run from 0 to 299, on both sides of the 60 character limit.
        std::string bytes(random() % 300, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        const std::string shown = platform::Readable(bytes);
        SCOPED_TRACE(shown);
        // A character takes at most 4 bytes, either as UTF-8 or as an escape such as \xFF, and the
        // dots add 3: 243 at most.
        EXPECT_LE(shown.size(), 60u * 4 + 3);
        // The loop variable is unsigned because a signed char would make bytes from 0x80 up
        // negative, and they would fail the comparison with 0x20.
        for (unsigned char c : shown) EXPECT_TRUE(c >= 0x20 && c != 0x7f);
        // With a null target mbstowcs just counts, and it returns -1 cast to size_t on an invalid
        // sequence.
        EXPECT_NE(std::mbstowcs(nullptr, shown.c_str(), 0), static_cast<size_t>(-1));
    }
    std::setlocale(LC_CTYPE, "C");
}

// Both ends of the range are included. A minus sign is accepted with a low of -10 but not with a
// low of 0, where even -0 is refused although its value would fit. Leading zeros do not mean
// octal: 007 is 7.
TEST(OptionValuesTest, WholeNumbersOnlyWithinTheirRange) {
    struct Case {
        const char* text;
        int low, high;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"1", 1, 64, true, 1},     {"64", 1, 64, true, 64},  {"0", 1, 64, false, 0},
        {"65", 1, 64, false, 0},   {"-1", 1, 64, false, 0},  {"-0", 0, 64, false, 0},
        {"+1", 1, 64, false, 0},   {" 1", 1, 64, false, 0},  {"1 ", 1, 64, false, 0},
        {"1.0", 1, 64, false, 0},  {"1e1", 1, 64, false, 0}, {"0x10", 0, 64, false, 0},
        {"", 0, 64, false, 0},     {"007", 1, 64, true, 7},  {"99999999999", 0, INT_MAX, false, 0},
        {"-5", -10, 10, true, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no case expects, so any write during a refusal shows.
        int value = -123;
        EXPECT_EQ(platform::ParseWhole(c.text, c.low, c.high, &value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -123);  // untouched when refused
    }
}

// Exponents and a bare leading point are fine, but hexadecimal, nan, inf and a decimal comma are
// not. 1e999 is refused because it is beyond what a double can hold.
TEST(OptionValuesTest, NumbersAreFiniteDecimalsWithinTheirRange) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // 0 to 1000
    const Case cases[] = {
        {"0", true, 0},     {"59.94", true, 59.94}, {"1000", true, 1000}, {"1e3", true, 1000},
        {".5", true, 0.5},  {"1000.01", false, 0},  {"-1", false, 0},     {"-0", false, 0},
        {"+1", false, 0},   {"nan", false, 0},      {"inf", false, 0},    {"1e999", false, 0},
        {"0x10", false, 0}, {"1,5", false, 0},      {"", false, 0},       {"5 ", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -123;
        EXPECT_EQ(platform::ParseNumber(c.text, 0, 1000, &value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -123);
    }
}

// Each side runs from 1 to 16384 and the separator is a small x. Neither output is written unless
// both sides are good: 640x leaves the width at -1 although 640 alone would do.
TEST(OptionValuesTest, SizesHaveBothSidesUpToTheDevicesLargest) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"640x480", true, 640, 480}, {"1x1", true, 1, 1},
        {"641x481", true, 641, 481}, {"16384x16384", true, 16384, 16384},
        {"16385x2", false, 0, 0},    {"0x480", false, 0, 0},
        {"640x", false, 0, 0},       {"x480", false, 0, 0},
        {"640x480x2", false, 0, 0},  {"-640x480", false, 0, 0},
        {"640X480", false, 0, 0},    {"640", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int width = -1, height = -1;
        EXPECT_EQ(platform::ParseWxH(c.text, &width, &height), c.ok);
        EXPECT_EQ(width, c.ok ? c.width : -1);
        EXPECT_EQ(height, c.ok ? c.height : -1);
    }
}

}  // namespace

// An empty item counts as a bad one, so a doubled or trailing comma and an empty text are all
// refused. For 12,x,y the message names x, the first item that fails. In the first case the second
// 12 is dropped and the rest sorted.
TEST(OptionValuesTest, TimeListsAreSortedWithoutRepeatsAndNameTheFirstBadItem) {
    struct Case {
        const char* text;
        std::vector<double> times;  // empty: refused
        const char* message;
    };
    const Case cases[] = {
        {"100,12,0,12.5,12", {0, 12, 12.5, 100}, ""}, {"7", {7}, ""},
        {"12,,60", {}, "holds '', not a time"},       {"12,x,y", {}, "holds 'x', not a time"},
        {"12,", {}, "holds '', not a time"},          {"", {}, "holds '', not a time"},
    };
    // The list parser leaves it to this function to judge a single item; here the range is 0 to
    // 1000.
    const auto isTime = [](const std::string& item, double* t) { return platform::ParseNumber(item, 0, 1000, t); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an entry that is no valid time, so a parser that appended to the list
        // instead of replacing it would fail.
        std::vector<double> times = {-1};
        EXPECT_EQ(platform::ParseTimeList(c.text, isTime, "a time", &times), c.message);
        // For a refused list just the message is checked, not what became of the vector.
        if (!c.times.empty()) {
            EXPECT_EQ(times, c.times);
        }
    }
}
