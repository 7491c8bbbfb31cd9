// The key table, the poll with injected key states, the record of key
// events, and the clip call.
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
    // States by virtual-key code; a code missing from the map reads as 0, so it counts as up and
    // not pressed since the last read.
    std::map<int, SHORT> states;
    // Each queried code is appended in call order, so the test can check that a poll reads exactly
    // 0x60 through 0x6F in ascending order and nothing else.
    std::vector<int> queried;

    KeyStateFn Fn()
    {
        // The lambda captures this, so the FakeKeyboard must outlive every call through the
        // returned function; RunScan only uses it while the keyboard is alive.
        return [this](int vk) {
            queried.push_back(vk);
            auto it = states.find(vk);
            return it == states.end() ? SHORT(0) : it->second;
        };
    }
};

// The result of one poll: the text GetKey returned, plus every string handed to the clip callback
// in that poll.
struct Scan {
    std::string text;
    std::vector<std::string> clips;
};

// Runs one GetKey poll. The record is passed in because it carries which keys were already
// announced from one poll to the next, while the keyboard is built fresh for each poll.
Scan RunScan(FakeKeyboard& keys, CKeypadRecord& record)
{
    Scan scan;
    scan.text = GetKey(
        keys.Fn(), [&](const char* clip) { scan.clips.emplace_back(clip); }, record);
    return scan;
}

// A linear search by display text. An empty text matches no row of the table, so a poll that
// announces nothing finds no row and expects no clip.
const KeyRow* FindKeyRowByText(const std::string& text)
{
    for (const KeyRow& row : g_KeyTable)
        if (text == row.pszText)
            return &row;
    return nullptr;
}

} // namespace

// Polls in a row, each with the keys' states; what each poll announces.
TEST(KeyPoll, NewPressesComeFromTheOwnRecordNeverFromTheLowBit)
{
    struct Poll {
        std::map<int, SHORT> states; // keys not named are up (0)
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Poll> polls;
    };
    // down sets only the high bit (held now), flagOnly sets only the low bit (pressed since an
    // earlier read), and downFlag sets both. Only the high bit decides a press here.
    const SHORT down = SHORT(0x8000), downFlag = SHORT(0x8001), flagOnly = SHORT(0x0001);
    // Example: with ÷ and × both held in one poll, × (A1C1) comes first because VK_MULTIPLY is row
    // 10 and VK_DIVIDE row 15. The next poll gives ÷ (A1C2), and a third poll gives nothing while
    // both stay held.
    const Case cases[] = {
        // Another program's query took the "pressed since" bit: still a press.
        {"down, flag taken by another program", {{{{VK_NUMPAD4, down}}, "4"}}},
        {"down with the flag", {{{{VK_NUMPAD4, downFlag}}, "4"}}},
        {"held across polls: once",
         {{{{VK_ADD, down}}, "+"}, {{{VK_ADD, down}}, ""}, {{{VK_ADD, downFlag}}, ""}}},
        {"released and pressed again: twice",
         {{{{VK_NUMPAD9, down}}, "9"}, {{}, ""}, {{{VK_NUMPAD9, down}}, "9"}}},
        // A tap between two polls cannot be seen by a poll.
        {"flag alone", {{{{VK_NUMPAD2, flagOnly}}, ""}}},
        {"two new in one poll: table order, the other next if still held",
         {{{{VK_DIVIDE, down}, {VK_MULTIPLY, down}}, "\xA1\xC1"},
          {{{VK_DIVIDE, down}, {VK_MULTIPLY, down}}, "\xA1\xC2"},
          {{{VK_DIVIDE, down}, {VK_MULTIPLY, down}}, ""}}},
        {"two new in one poll, the later released before the next",
         {{{{VK_NUMPAD1, down}, {VK_NUMPAD3, down}}, "1"}, {{{VK_NUMPAD1, down}}, ""}}},
        {"a held key does not hide a new one after it",
         {{{{VK_NUMPAD0, down}}, "0"}, {{{VK_NUMPAD0, down}, {VK_NUMPAD7, down}}, "7"}}},
        {"separator shows its sign", {{{{VK_SEPARATOR, down}}, "\xA3\xBD"}}},
        {"keys outside the table",
         {{{{'0', down}, {'5', down}, {VK_RETURN, down}, {VK_INSERT, down}, {VK_NUMLOCK, down}},
           ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is one record per case, not per poll, so a key held over several polls stays known
        // as announced and gives nothing more.
        CKeypadRecord record;
        for (size_t i = 0; i < c.polls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "poll " << i);
            FakeKeyboard keys;
            keys.states = c.polls[i].states;
            Scan scan = RunScan(keys, record);
            EXPECT_EQ(scan.text, c.polls[i].text);
            // Every poll reads all sixteen keys and only them.
            ASSERT_EQ(keys.queried.size(), 16u);
            // 0x60 is VK_NUMPAD0 and 0x6F is VK_DIVIDE, so the sixteen reads run in virtual-key
            // order, which need not match table order.
            for (size_t k = 0; k < 16; ++k)
                EXPECT_EQ(keys.queried[k], 0x60 + static_cast<int>(k));
            std::vector<std::string> wantClips;
            // The expected clip comes from the announced row. The separator row has no clip, and
            // an empty text finds no row, so both cases expect no clip call.
            if (const KeyRow* row = FindKeyRowByText(scan.text); row && row->pszClip)
                wantClips.emplace_back(row->pszClip);
            EXPECT_EQ(scan.clips, wantClips);
        }
    }
}

// Key events: a key-down announces unless its physical key is down already
// (auto-repeat); only the sixteen keys count. The scan code with its E0 flag
// names the key; without one (injected input) the virtual key stands in.
TEST(KeyRecord, EachPressOnceRepeatsAndOtherKeysNever)
{
    // scan left at 0 is the injected-input case, where the virtual key identifies the key. A
    // nonzero scan together with e0 names the physical key, whatever virtual key it reports.
    struct Event {
        int vk;
        bool down;
        bool announces;
        USHORT scan = 0;
        bool e0 = false;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    // Example, "down as keypad 1, up as End": both events carry scan 0x4F. The up event releases
    // the key even though it reports VK_END, so the next keypad 1 press announces again.
    const Case cases[] = {
        {"auto-repeat",
         {{VK_NUMPAD5, true, true},
          {VK_NUMPAD5, true, false},
          {VK_NUMPAD5, true, false},
          {VK_NUMPAD5, false, false},
          {VK_NUMPAD5, true, true}}},
        {"rolled pair",
         {{VK_NUMPAD2, true, true},
          {VK_NUMPAD1, true, true},
          {VK_NUMPAD2, false, false},
          {VK_NUMPAD1, false, false},
          {VK_NUMPAD2, true, true}}},
        {"every key of the table", {}},
        {"other keys",
         {{'0', true, false},
          {'9', true, false},
          {VK_RETURN, true, false},
          {VK_INSERT, true, false},
          {VK_END, true, false},
          {VK_DELETE, true, false},
          {VK_CLEAR, true, false},
          {VK_NUMLOCK, true, false},
          {0x5F, true, false},
          {0x70, true, false},
          {0xFF, true, false}}},
        // Shift or Num Lock changed while the key was held.
        {"down as keypad 1, up as End",
         {{VK_NUMPAD1, true, true, 0x4F},
          {VK_END, false, false, 0x4F},
          {VK_NUMPAD1, true, true, 0x4F}}},
        {"down as Up, up as keypad 8",
         {{VK_UP, true, false, 0x48},
          {VK_NUMPAD8, false, false, 0x48},
          {VK_NUMPAD8, true, true, 0x48},
          {VK_NUMPAD8, true, false, 0x48}}},
        {"held as keypad 3, repeating as Page Down, then as keypad 3",
         {{VK_NUMPAD3, true, true, 0x51},
          {VK_NEXT, true, false, 0x51},
          {VK_NUMPAD3, true, false, 0x51}}},
        // Keypad ÷ is E0 35, the main row's "/" 35 alone.
        {"E0 tells two keys apart",
         {{VK_DIVIDE, true, true, 0x35, true},
          {VK_OEM_2, true, false, 0x35},
          {VK_OEM_2, false, false, 0x35},
          {VK_DIVIDE, true, false, 0x35, true},
          {VK_DIVIDE, false, false, 0x35, true},
          {VK_DIVIDE, true, true, 0x35, true}}},
        {"two keys with their scan codes rolled",
         {{VK_NUMPAD4, true, true, 0x4B},
          {VK_NUMPAD6, true, true, 0x4D},
          {VK_LEFT, false, false, 0x4B},
          {VK_NUMPAD6, true, false, 0x4D},
          {VK_NUMPAD4, true, true, 0x4B}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Event> events = c.events;
        // The empty case is filled with one first press of every table row. Each row is a
        // different key, so every one must announce.
        if (events.empty())
            for (const KeyRow& row : g_KeyTable)
                events.push_back({row.nVirtKey, true, true});
        CKeypadRecord record;
        for (const Event& e : events) {
            SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << e.vk << " scan 0x" << e.scan
                                            << (e.e0 ? " E0" : "") << " down " << e.down);
            // The aggregate order is scan code, E0 flag, virtual key.
            const PhysicalKey key = {e.scan, e.e0, e.vk};
            if (!e.down) {
                record.KeyUp(key);
                continue;
            }
            // KeyDown returns the announced row, or null for a repeat or a key outside the table.
            // KeyUp returns nothing, so up events are checked only through the presses that follow
            // them.
            const KeyRow* row = record.KeyDown(key);
            EXPECT_EQ(row != nullptr, e.announces);
            if (row) {
                // The announced row follows the virtual key of this event, so keypad 8 after Up on
                // scan 0x48 announces keypad 8.
                EXPECT_EQ(row->nVirtKey, e.vk);
            }
        }
    }

    // Listening stopped and started again, or the session was locked: a key
    // released meanwhile was not seen going up, and its next press must count.
    CKeypadRecord record;
    ASSERT_NE(record.KeyDown(PhysicalKey{0x48, false, VK_NUMPAD8}), nullptr);
    // This overload takes only a virtual key, the same form the injected-input events above use.
    ASSERT_NE(record.KeyDown(VK_NUMPAD2), nullptr);
    EXPECT_FALSE(record.Empty());
    // Neither key got a KeyUp, so without Clear both presses below would count as repeats and
    // return null.
    record.Clear();
    EXPECT_TRUE(record.Empty());
    EXPECT_NE(record.KeyDown(PhysicalKey{0x48, false, VK_NUMPAD8}), nullptr);
    EXPECT_NE(record.KeyDown(VK_NUMPAD2), nullptr);
}

// Windows' Startup apps record: the first byte odd means switched off.
TEST(StartupRecord, OddFirstByteMeansOff)
{
    struct Case {
        std::vector<BYTE> bytes;
        bool off;
    };
    // Only the parity of the first byte decides the result: 0x02 and 0x06 read as on, while 0x01,
    // 0x03 and 0x07 read as off. An empty record reads as on.
    const Case cases[] = {
        {{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}, // as Windows writes "on"
        {{0x03, 0, 0, 0, 0x80, 0x3B, 0x2C, 0x91, 0x1C, 0x6D, 0xDB, 0x01}, true}, // "off", dated
        {{0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {{0x01}, true},
        {{0x00}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "first byte " << (c.bytes.empty() ? -1 : int(c.bytes[0])));
        EXPECT_EQ(StartupRecordSaysOff(c.bytes), c.off);
    }
}

TEST(KeyTable, OrderTextsAndClips)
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
    // This ties the case list to the sixteen keys that each poll reads.
    static_assert(std::size(cases) == 16);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The table index must equal the case index, so this checks table order as well as
        // content.
        const KeyRow& row = g_KeyTable[i];
        EXPECT_EQ(row.nVirtKey, cases[i].vk);
        // FindKeyRow must return the address of the row inside g_KeyTable itself, not an equal
        // copy.
        EXPECT_EQ(FindKeyRow(cases[i].vk), &row);
        EXPECT_EQ(std::string(row.pszText), cases[i].text);
        if (cases[i].clip)
            EXPECT_STREQ(row.pszClip, cases[i].clip);
        else
            EXPECT_EQ(row.pszClip, nullptr);
    }
}

TEST(KeySound, PlayKeySoundAsksForTheOwnModulesResourceAsynchronously)
{
    struct Call {
        std::string name;
        HMODULE hmod;
        DWORD flags;
    };
    std::vector<Call> calls;
    // The play function is injected, so no sound is played. Its FALSE result must not cause a
    // second call.
    modSound::PlayKeySound("jj", [&](LPCSTR name, HMODULE hmod, DWORD flags) {
        calls.push_back({name, hmod, flags});
        return FALSE; // a failing call changes nothing
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "jj");
    // GetModuleHandleA(nullptr) is the handle of the running executable, so the resource is looked
    // up in the program's own module.
    EXPECT_EQ(calls[0].hmod, GetModuleHandleA(nullptr));
    // The flags are compared as one exact value, so any added or dropped flag fails here.
    EXPECT_EQ(calls[0].flags, 0x40007u);
}

TEST(ExePath, JoinsFolderAndNameWithSingleBackslashes)
{
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* want;
    };
    // The folder gets a backslash only when it lacks one, and ".exe" is appended to the name. The
    // UNC and non-ASCII folders are joined the same way.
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
    // The path is wrapped in double quotes, so a folder with spaces such as Program Files stays a
    // single command path.
    EXPECT_EQ(AutorunCommand(L"C:\\Program Files\\k\\keytalk.exe"),
              L"\"C:\\Program Files\\k\\keytalk.exe\"");
}
