/*
 * Checks which class records RegisterClassExW accepts, how names are matched and freed, and when a
 * class may be unregistered. Registered names outlast a test, so each test removes what it
 * registered.
 */
#include <gtest/gtest.h>

#include "win32/windows.h"
#include "win32_test_support.h"

namespace {

LRESULT CALLBACK NullProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The smallest record that registers. It keeps the pointer to `name`, so the text must outlive the
// record.
WNDCLASSEXW ValidClass(LPCWSTR name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = NullProc;
    wc.lpszClassName = name;
    return wc;
}

struct BadClassCase {
    const char* label;
    // Breaks one field of a valid record, so a refusal can be traced to that field.
    void (*spoil)(WNDCLASSEXW&);
};

TEST(RegisterClassExW, RefusesIncompleteRecords) {
    const BadClassCase cases[] = {
        {"32-bit record size", [](WNDCLASSEXW& wc) { wc.cbSize = 48; }},
        {"zero size", [](WNDCLASSEXW& wc) { wc.cbSize = 0; }},
        {"no procedure", [](WNDCLASSEXW& wc) { wc.lpfnWndProc = nullptr; }},
        {"no class name", [](WNDCLASSEXW& wc) { wc.lpszClassName = nullptr; }},
        {"empty class name", [](WNDCLASSEXW& wc) { wc.lpszClassName = L""; }},
    };
    // Each row starts from a fresh record, so spoiled fields do not add up.
    for (const auto& c : cases) {
        WNDCLASSEXW wc = ValidClass(L"refused");
        c.spoil(wc);
        EXPECT_EQ(RegisterClassExW(&wc), 0) << c.label;
    }
    EXPECT_EQ(RegisterClassExW(nullptr), 0);
    // None of the refused records left a class behind.
    WNDCLASSEXW wc = ValidClass(L"refused");
    EXPECT_NE(RegisterClassExW(&wc), 0);
    EXPECT_TRUE(UnregisterClassW(L"refused", nullptr));
}

TEST(RegisterClassExW, SecondRegistrationOfANameFails) {
    WNDCLASSEXW wc = ValidClass(L"twice");
    const WORD atom = RegisterClassExW(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    // Differs from the registered name in case alone, which still counts as a duplicate.
    WNDCLASSEXW otherCase = ValidClass(L"TWICE");
    EXPECT_EQ(RegisterClassExW(&otherCase), 0) << "class names ignore case";
    EXPECT_TRUE(UnregisterClassW(L"twice", nullptr));
    // The second removal fails because the first one already took the class away.
    EXPECT_FALSE(UnregisterClassW(L"twice", nullptr));
    EXPECT_NE(RegisterClassExW(&wc), 0) << "the name is free again";
    EXPECT_TRUE(UnregisterClassW(L"twice", nullptr));
}

TEST(RegisterClassExW, ClassWithALiveWindowStaysRegistered) {
    const std::wstring name = win32test::RegisterLoggingClass();
    HWND window = CreateWindowExW(0, name.c_str(), L"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // A refused removal must leave the class in place; the same call succeeds below once the
    // window is gone.
    EXPECT_FALSE(UnregisterClassW(name.c_str(), nullptr));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(name.c_str(), nullptr));
    win32test::DrainQueue();
}

TEST(StockResources, IconAndCursorAreHandles) {
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
}

}  // namespace
