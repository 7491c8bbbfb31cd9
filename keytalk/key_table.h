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

// Which of the sixteen keys keytalk last saw down. Its own record, so that
// no other program's query of the keys can take a press away from it.
class CKeypadRecord {
public:
    // A key went down: the row to announce, or null when the key is not in
    // the table or was down already (the key's auto-repeat).
    const KeyRow* KeyDown(int nVirtKey);
    void KeyUp(int nVirtKey);
    // Forgets every key: presses and releases made while nobody listened
    // must not count as downs afterwards.
    void Clear() { m_down.reset(); }

private:
    std::bitset<g_KeyTable.size()> m_down;
};

// Starts the row's clip, if it has one, and returns its display text.
std::string Announce(const KeyRow& row, const ClipPlayerFn& playClip);

// One poll, where key events cannot be had. Reads only whether each key is
// down now (the high bit): a key down now and up at the previous poll is
// newly pressed. The first such key in table order is announced; one newly
// pressed after it stays new for the next poll. Returns "" when no key
// qualified.
std::string GetKey(const KeyStateFn& keyState, const ClipPlayerFn& playClip, CKeypadRecord& record);
