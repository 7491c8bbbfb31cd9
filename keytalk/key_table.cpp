#include "key_table.h"

const std::array<KeyRow, 16> g_KeyTable = {{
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
    {VK_MULTIPLY, "c", "×"},
    {VK_ADD, "j", "+"},
    {VK_SEPARATOR, nullptr, "＝"},
    {VK_SUBTRACT, "jj", "－"},
    {VK_DECIMAL, "d", "."},
    {VK_DIVIDE, "cc", "÷"},
}};

std::string GetKey(const KeyStateFn& keyState, const ClipPlayerFn& playClip)
{
    for (const KeyRow& row : g_KeyTable) {
        // Each query also clears the key's pressed-since flag, so keys after
        // the winner keep theirs for the next scan.
        if (keyState(row.nVirtKey) != kNewlyPressed)
            continue;
        if (row.pszClip)
            playClip(row.pszClip);
        return row.pszText;
    }
    return std::string();
}
