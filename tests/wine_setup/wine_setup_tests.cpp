// Proves the Windows test environment: the ANSI code page is the run's own
// (GBK unless ZEL_EXPECT_ACP names another) and a GBK literal survives a
// trip through a real window's text where the code page is GBK; and the
// prefix has no audio driver, whose PulseAudio probe can abort a program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(WineSetup, AnsiCodePageIsTheRunsOwn)
{
    char expected[16] = {};
    const DWORD n = GetEnvironmentVariableA("ZEL_EXPECT_ACP", expected, sizeof expected);
    const UINT acp = n > 0 && n < sizeof expected ? std::strtoul(expected, nullptr, 10) : 936u;
    EXPECT_EQ(GetACP(), acp);
}

TEST(WineSetup, GbkTextRoundTripsThroughAWindow)
{
    if (GetACP() != 936)
        GTEST_SKIP() << "the A functions read GBK only under code page 936";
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

TEST(WineSetup, PrefixHasNoAudioDriver)
{
    wchar_t drivers[64] = L"(none)";
    DWORD size = sizeof drivers;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\Drivers", L"Audio",
                           RRF_RT_REG_SZ, nullptr, drivers, &size),
              ERROR_SUCCESS)
        << "the test prefix names no audio drivers, so Wine tries PulseAudio";
    EXPECT_STREQ(drivers, L"");
}
