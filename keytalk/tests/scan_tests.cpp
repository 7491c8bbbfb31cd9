// The key scan and the clip call, driven by injected key states.
#include "form1.h"
#include "key_table.h"
#include "mod_sound.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Key states by virtual-key code; every query is recorded in order.
struct FakeKeyboard {
    std::map<int, SHORT> states;
    std::vector<int> queried;

    KeyStateFn Fn()
    {
        return [this](int vk) {
            queried.push_back(vk);
            auto it = states.find(vk);
            return it == states.end() ? SHORT(0) : it->second;
        };
    }
};

struct Scan {
    std::string text;
    std::vector<std::string> clips;
};

Scan RunScan(FakeKeyboard& keys)
{
    Scan scan;
    scan.text = GetKey(keys.Fn(), [&](const char* clip) { scan.clips.emplace_back(clip); });
    return scan;
}

} // namespace

TEST(KeyScan, OnlyStateNewlyPressedAnnounces)
{
    struct Case {
        SHORT state;
        bool announces;
    };
    const Case cases[] = {
        {SHORT(0x8001), true},  // down, pressed since the last query
        {SHORT(0x8000), false}, // held, already reported
        {SHORT(0x0001), false}, // pressed and released again
        {SHORT(0x0000), false}, // idle
        {SHORT(0x8003), false}, // any other bit pattern is not the exact value
        {SHORT(0xFFFF), false},
    };
    for (const KeyRow& row : g_KeyTable) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << row.nVirtKey << " state 0x"
                                            << static_cast<unsigned short>(c.state));
            FakeKeyboard keys;
            keys.states[row.nVirtKey] = c.state;
            Scan scan = RunScan(keys);
            EXPECT_EQ(scan.text, c.announces ? std::string(row.pszText) : std::string());
            std::vector<std::string> wantClips;
            if (c.announces && row.pszClip)
                wantClips.emplace_back(row.pszClip);
            EXPECT_EQ(scan.clips, wantClips);
        }
    }
}

TEST(KeyScan, TableOrderTextsAndClips)
{
    // Display texts in GBK: × A1C1, ＝ A3BD, － A3AD, ÷ A1C2.
    struct Case {
        int vk;
        const char* clip;
        std::string text;
    };
    const Case cases[] = {
        {VK_NUMPAD0, "0", "0"},
        {VK_NUMPAD1, "1", "1"},
        {VK_NUMPAD2, "2", "2"},
        {VK_NUMPAD3, "3", "3"},
        {VK_NUMPAD4, "4", "4"},
        {VK_NUMPAD5, "5", "5"},
        {VK_NUMPAD6, "6", "6"},
        {VK_NUMPAD7, "7", "7"},
        {VK_NUMPAD8, "8", "8"},
        {VK_NUMPAD9, "9", "9"},
        {VK_MULTIPLY, "c", "\xA1\xC1"},
        {VK_ADD, "j", "+"},
        {VK_SEPARATOR, nullptr, "\xA3\xBD"},
        {VK_SUBTRACT, "jj", "\xA3\xAD"},
        {VK_DECIMAL, "d", "."},
        {VK_DIVIDE, "cc", "\xA1\xC2"},
    };
    static_assert(std::size(cases) == 16);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const KeyRow& row = g_KeyTable[i];
        EXPECT_EQ(row.nVirtKey, cases[i].vk);
        EXPECT_EQ(std::string(row.pszText), cases[i].text);
        if (cases[i].clip)
            EXPECT_STREQ(row.pszClip, cases[i].clip);
        else
            EXPECT_EQ(row.pszClip, nullptr);
    }
}

TEST(KeyScan, FirstQualifyingKeyWinsAndLaterKeysAreNotQueried)
{
    FakeKeyboard keys;
    keys.states[VK_NUMPAD3] = SHORT(0x8000); // held before: no announcement
    keys.states[VK_NUMPAD5] = SHORT(0x8001);
    keys.states[VK_ADD] = SHORT(0x8001);
    Scan scan = RunScan(keys);
    EXPECT_EQ(scan.text, "5");
    EXPECT_EQ(scan.clips, std::vector<std::string>{"5"});
    const std::vector<int> wantQueried = {VK_NUMPAD0, VK_NUMPAD1, VK_NUMPAD2,
                                          VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5};
    EXPECT_EQ(keys.queried, wantQueried);

    // The next scan reaches the later key, whose flag was left alone.
    keys.states[VK_NUMPAD5] = SHORT(0x8000);
    keys.queried.clear();
    scan = RunScan(keys);
    EXPECT_EQ(scan.text, "+");
    EXPECT_EQ(scan.clips, std::vector<std::string>{"j"});
}

TEST(KeyScan, NothingPressedQueriesAllSixteenKeysOnlyAndReturnsEmpty)
{
    FakeKeyboard keys;
    // Keys outside the keypad table never count, whatever their state.
    for (int vk : {int('0'), int('5'), VK_RETURN, VK_INSERT, VK_END, VK_NUMLOCK})
        keys.states[vk] = SHORT(0x8001);
    Scan scan = RunScan(keys);
    EXPECT_EQ(scan.text, "");
    EXPECT_TRUE(scan.clips.empty());
    ASSERT_EQ(keys.queried.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(keys.queried[i], 0x60 + static_cast<int>(i));
}

TEST(KeyScan, PlayKeySoundAsksForTheOwnModulesResourceAsynchronously)
{
    struct Call {
        std::string name;
        HMODULE hmod;
        DWORD flags;
    };
    std::vector<Call> calls;
    modSound::PlayKeySound("jj", [&](LPCSTR name, HMODULE hmod, DWORD flags) {
        calls.push_back({name, hmod, flags});
        return FALSE; // a failing call changes nothing
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "jj");
    EXPECT_EQ(calls[0].hmod, GetModuleHandleA(nullptr));
    EXPECT_EQ(calls[0].flags, 0x40007u);
}

TEST(ExePath, JoinsFolderAndNameWithSingleBackslashes)
{
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* want;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\keytalk", L"keytalk", L"C:\\Program Files\\keytalk\\keytalk.exe"},
        {L"C:\\", L"keytalk", L"C:\\keytalk.exe"}, // drive root keeps one backslash
        {L"D:\\tools\\", L"KT", L"D:\\tools\\KT.exe"},
        {L"\\\\server\\share\\kt", L"keytalk",
         L"\\\\server\\share\\kt\\keytalk.exe"}, // network path kept
        {L"\\\\server\\share\\", L"keytalk", L"\\\\server\\share\\keytalk.exe"},
        {L"C:\\工具", L"keytalk", L"C:\\工具\\keytalk.exe"}, // any folder name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(BuildExePath(c.folder, c.name), c.want);
    }
    EXPECT_EQ(AutorunCommand(L"C:\\Program Files\\k\\keytalk.exe"),
              L"\"C:\\Program Files\\k\\keytalk.exe\"");
}
