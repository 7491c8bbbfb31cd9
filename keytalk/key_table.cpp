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

namespace {

// The table runs through the key codes 0x60..0x6F, one row each.
static_assert(VK_NUMPAD0 == 0x60 && VK_DIVIDE == 0x6F);

// 0..15, or -1 for a key outside the table.
int RowIndex(int nVirtKey)
{
    const int index = nVirtKey - VK_NUMPAD0;
    return index >= 0 && index < static_cast<int>(g_KeyTable.size()) ? index : -1;
}

} // namespace

const KeyRow* FindKeyRow(int nVirtKey)
{
    const int index = RowIndex(nVirtKey);
    return index < 0 ? nullptr : &g_KeyTable[static_cast<size_t>(index)];
}

size_t CKeypadRecord::Index(const PhysicalKey& key)
{
    if (key.scanCode != 0 && key.scanCode <= 0xFF)
        return (key.bE0 ? 0x100u : 0u) | key.scanCode;
    return 0x200u | (static_cast<unsigned>(key.nVirtKey) & 0xFFu);
}

const KeyRow* CKeypadRecord::KeyDown(const PhysicalKey& key)
{
    const KeyRow* row = FindKeyRow(key.nVirtKey);
    const size_t index = Index(key);
    if (!row || m_down.test(index))
        return nullptr;
    m_down.set(index);
    return row;
}

void CKeypadRecord::KeyUp(const PhysicalKey& key)
{
    m_down.reset(Index(key));
}

std::string Announce(const KeyRow& row, const ClipPlayerFn& playClip)
{
    if (row.pszClip)
        playClip(row.pszClip);
    return row.pszText;
}

std::string GetKey(const KeyStateFn& keyState, const ClipPlayerFn& playClip, CKeypadRecord& record)
{
    const KeyRow* pWinner = nullptr;
    for (const KeyRow& row : g_KeyTable) {
        // The low bit ("pressed since the last query") is shared by every
        // program that asks; only the high bit is ours to trust.
        if (keyState(row.nVirtKey) >= 0) {
            record.KeyUp(row.nVirtKey);
            continue;
        }
        if (pWinner)
            continue; // newly pressed or held: the record decides at the next poll
        pWinner = record.KeyDown(row.nVirtKey);
    }
    return pWinner ? Announce(*pWinner, playClip) : std::string();
}
