/*
 * Checks the message box calls from three sides: what reaches the box, which buttons the flags
 * give, and what is answered when no box can be shown. The first test puts a recorder in the box's
 * place, then compares the recorded request and the stderr echo with the same expected UTF-8
 * strings. The second asks the button helpers directly, without showing anything. The last goes
 * through the real calls with the display variables cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "win32/message_box.h"
#include "win32/windows.h"
#include "win32_test_support.h"

namespace {

struct BoxCase {
    const char* label;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    int (*show)();
    const char* caption;  // as shown, UTF-8
    const char* text;
    UINT flags;
};

TEST(MessageBox, ShowsAndEchoesCaptionAndTextAsUtf8) {
    // The two 8-bit accent cases belong together: a lone 0xE9 is not valid UTF-8, so it is read as
    // Latin-1 and becomes C3 A9, while C3 A9 passes through unchanged. A null caption becomes
    // "Error", but an empty one is kept.
    const BoxCase cases[] = {
        {"wide", [] { return MessageBoxW(nullptr, L"Really go?", L"Really?", MB_YESNO | MB_ICONQUESTION); }, "Really?",
         "Really go?", MB_YESNO | MB_ICONQUESTION},
        {"wide without caption", [] { return MessageBoxW(nullptr, L"Scene - Failed", nullptr, MB_OK); }, "Error",
         "Scene - Failed", MB_OK},
        {"8-bit without caption", [] { return MessageBoxA(nullptr, "Effects.fx(3,1): error: x", nullptr, MB_OK); },
         "Error", "Effects.fx(3,1): error: x", MB_OK},
        {"wide beyond ASCII", [] { return MessageBoxW(nullptr, L"\u00e9t\u00e9 \u2192 \U0001F600", L"\u00c9", MB_OK); },
         "\xc3\x89", "\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80", MB_OK},
        {"8-bit Latin-1", [] { return MessageBoxA(nullptr, "caf\xe9", "x", MB_ICONERROR); }, "x", "caf\xc3\xa9",
         MB_ICONERROR},
        {"8-bit already UTF-8", [] { return MessageBoxA(nullptr, "caf\xc3\xa9", "x", MB_OK); }, "x", "caf\xc3\xa9",
         MB_OK},
        {"empty caption stays empty", [] { return MessageBoxW(nullptr, L"t", L"", MB_OK); }, "", "t", MB_OK},
    };
    for (const auto& c : cases) {
        // IDNO is not the default button of any case here, so getting it back proves the answer
        // came from the box. A fresh recorder per case keeps the request count at one.
        win32test::RecordedBoxes boxes(IDNO);
        ::testing::internal::CaptureStderr();
        const int answer = c.show();
        const std::string echoed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, IDNO) << c.label << ": the answer is the box's";
        // Must stop the test on failure, as requests[0] is read next.
        ASSERT_EQ(boxes.requests.size(), 1u) << c.label;
        EXPECT_EQ(boxes.requests[0].caption, c.caption) << c.label;
        EXPECT_EQ(boxes.requests[0].text, c.text) << c.label;
        EXPECT_EQ(boxes.requests[0].flags, c.flags) << c.label;
        EXPECT_EQ(echoed, std::string(c.caption) + ": " + c.text + "\n") << c.label;
    }
}

TEST(MessageBox, ButtonsFollowTheFlags) {
    struct Case {
        UINT flags;
        std::vector<int> buttons;
        int onReturn;
        int onEscape;
    };
    // With MB_YESNOCANCEL | MB_DEFBUTTON3, Return gives the third button, IDCANCEL. Escape does
    // not follow the default: plain MB_YESNO has IDYES on Return but IDNO on Escape.
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OK | MB_ICONERROR, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_OK | MB_DEFBUTTON2, {IDOK}, IDOK, IDOK},  // no second button: the first stays default
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::MessageBoxButtons(c.flags), c.buttons) << std::hex << c.flags;
        EXPECT_EQ(platform::MessageBoxDefaultButton(c.flags), c.onReturn) << std::hex << c.flags;
        EXPECT_EQ(platform::MessageBoxEscapeButton(c.flags), c.onEscape) << std::hex << c.flags;
    }
}

// Nobody can answer without a display: the call returns the default at once.
TEST(MessageBox, WithoutADisplayTheDefaultButtonAnswers) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, L"Are you sure you want to exit?", L"Really?", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The second button is the default here, so an implementation that simply returned the first
    // would fail.
    EXPECT_EQ(MessageBoxW(nullptr, L"q", L"c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "q", nullptr, MB_OK), IDOK);
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    // Searches instead of comparing, since the capture holds the echoes of all three calls.
    EXPECT_NE(echoed.find("Really?: Are you sure you want to exit?\n"), std::string::npos);
}

}  // namespace
