// The keypad keys that keytalk announces, and one scan over them.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>

struct KeyRow {
    int nVirtKey;
    const char* pszClip; // null: the key shows its text but plays nothing
    const char* pszText; // GBK display text
};

// Examined in this order; the first newly pressed key wins a scan.
extern const std::array<KeyRow, 16> g_KeyTable;

// The asynchronous key-state query (GetAsyncKeyState by default).
using KeyStateFn = std::function<SHORT(int)>;
// Starts a clip by name.
using ClipPlayerFn = std::function<void(const char*)>;

// State 0x8001: down now and pressed since the previous query of that key.
constexpr SHORT kNewlyPressed = static_cast<SHORT>(0x8001);

// One scan: queries the keys in table order up to the first one whose state
// is kNewlyPressed, starts its clip (if any) and returns its text; later keys
// are not queried. Returns "" when no key qualified.
std::string GetKey(const KeyStateFn& keyState, const ClipPlayerFn& playClip);
