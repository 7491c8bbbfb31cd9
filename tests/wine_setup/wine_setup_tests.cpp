// Proves the Windows test environment: the ANSI code page is GBK and a GBK
// literal survives a trip through a real window's text.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(WineSetup, AnsiCodePageIsGbk)
{
    EXPECT_EQ(GetACP(), 936u);
}

TEST(WineSetup, GbkTextRoundTripsThroughAWindow)
{
    const std::string text = "农历 腊八节";
    ASSERT_EQ(static_cast<unsigned char>(text[0]), 0xC5); // 农 in GBK
    HWND hwnd = CreateWindowExA(0, "STATIC", text.c_str(), WS_POPUP, 0, 0, 100, 40, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    char buf[64] = {};
    GetWindowTextA(hwnd, buf, sizeof buf);
    EXPECT_EQ(std::string(buf), text);

    // The same text read as UTF-16 proves Wine decoded it as GBK, not Latin-1.
    wchar_t wide[16] = {};
    GetWindowTextW(hwnd, wide, 16);
    EXPECT_EQ(wide[0], L'\u519C');
    EXPECT_EQ(wide[1], L'\u5386');
    DestroyWindow(hwnd);
}
