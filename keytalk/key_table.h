// The keypad keys that keytalk announces, and how a press of one is found.
#pragma once

#include <windows.h>

#include <array>
#include <bitset>
#include <functional>
#include <string>

struct KeyRow {
    int nVirtKey;
    const char* pszClip; // null: the key shows its text but plays nothing
    const char* pszText; // GBK display text
};

// Examined in this order; the first newly pressed key wins a poll.
extern const std::array<KeyRow, 16> g_KeyTable;

// The table's row of a virtual key, or null for any other key (main-row
// digits, the keypad's Enter, the navigation keys of Num Lock off).
const KeyRow* FindKeyRow(int nVirtKey);

// The asynchronous key-state query (GetAsyncKeyState by default).
using KeyStateFn = std::function<SHORT(int)>;
// Starts a clip by name.
using ClipPlayerFn = std::function<void(const char*)>;

// A key of the keyboard as the record tells keys apart. Windows translates
// each event on its own: with Shift or Num Lock changed while a keypad key is
// held, its press and release carry different virtual keys (VK_NUMPAD1 down,
// VK_END up). The scan code with its E0 prefix names the physical key.
// Input injected without a scan code names none; its virtual key stands in.
struct PhysicalKey {
    USHORT scanCode; // 0: not known
    bool bE0;
    int nVirtKey;
};

// Which keys keytalk saw go down with one of the sixteen virtual keys and not
// yet come up. Its own record, so that no other program's query of the keys
// can take a press away from it.
class CKeypadRecord {
public:
    // A key went down: the row to announce, or null when the virtual key is
    // not in the table or the physical key was down already (auto-repeat).
    const KeyRow* KeyDown(const PhysicalKey& key);
    // A key went up, whatever virtual key it carries now.
    void KeyUp(const PhysicalKey& key);
    // The poll knows only virtual keys.
    const KeyRow* KeyDown(int nVirtKey) { return KeyDown(PhysicalKey{0, false, nVirtKey}); }
    void KeyUp(int nVirtKey) { KeyUp(PhysicalKey{0, false, nVirtKey}); }
    // Forgets every key: presses and releases made while nobody listened
    // (announcing off, the session locked or switched) must not count as
    // downs afterwards.
    void Clear() { m_down.reset(); }
    bool Empty() const { return m_down.none(); }

private:
    // Scan codes 1..0xFF, with E0 0x101..0x1FF; then 0x200 + the virtual key.
    static constexpr size_t kIndexes = 0x300;
    static size_t Index(const PhysicalKey& key);

    std::bitset<kIndexes> m_down;
};

// Starts the row's clip, if it has one, and returns its display text.
std::string Announce(const KeyRow& row, const ClipPlayerFn& playClip);

// One poll, where key events cannot be had. Reads only whether each key is
// down now (the high bit): a key down now and up at the previous poll is
// newly pressed. The first such key in table order is announced; one newly
// pressed after it stays new for the next poll. Returns "" when no key
// qualified.
std::string GetKey(const KeyStateFn& keyState, const ClipPlayerFn& playClip, CKeypadRecord& record);
