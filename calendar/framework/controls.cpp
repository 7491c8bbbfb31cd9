/*
 * Wraps the messages of the edit, combo box and list-view controls. Narrow strings are converted
 * to UTF-16 with win32::Widen for each call, and results come back through win32::Narrow. Each
 * wide buffer lives on the stack of the method that sends it, so the pointer in the message stays
 * valid for the synchronous SendMessage. The list-view structures are zeroed, and only the fields
 * that their mask or message reads are filled.
 */
#include "controls.h"

#include "text.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

POINT CEdit::PosFromChar(UINT nChar) const
{
    const auto packed = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, nChar));
    // The word halves are cast to short, so positions left of or above the client area come out
    // negative.
    return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

int CComboBox::AddString(const std::string& text)
{
    const std::wstring item = win32::Widen(text);
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str())));
}

int CComboBox::InsertString(int nIndex, const std::string& text)
{
    const std::wstring item = win32::Widen(text);
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(item.c_str())));
}

std::string CComboBox::GetLBText(int nIndex) const
{
    // The length counts UTF-16 units, as the window is a Unicode one.
    const auto length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, nIndex));
    // CB_ERR is negative, so an index outside the list returns an empty string here.
    if (length < 0)
        return {};
    // The buffer has one more unit than the length, for the terminating null that CB_GETLBTEXT
    // writes.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied =
        static_cast<int>(SendMessage(CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(text.data())));
    // The copied count excludes the null. On failure the count is CB_ERR, and the text becomes
    // empty.
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return win32::Narrow(text);
}

int CComboBox::FindStringExact(int nIndexStart, const std::string& text) const
{
    const std::wstring item = win32::Widen(text);
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(item.c_str())));
}

int CListCtrl::InsertColumn(int nCol, const std::string& heading, int nWidth)
{
    std::wstring text = win32::Widen(heading);
    LVCOLUMNW column = {};
    // LVCF_SUBITEM together with iSubItem = nCol ties the new column to the subitem of the same
    // index.
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = text.data();
    column.cx = nWidth;
    column.iSubItem = nCol;
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, nCol, reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(int nItem, const std::string& text, LPARAM data)
{
    std::wstring item = win32::Widen(text);
    LVITEMW lvi = {};
    lvi.mask = LVIF_TEXT | LVIF_PARAM;
    lvi.iItem = nItem;
    lvi.pszText = item.data();
    lvi.lParam = data;
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvi)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const std::string& text)
{
    std::wstring item = win32::Widen(text);
    LVITEMW lvi = {};
    lvi.iSubItem = nSubItem;
    lvi.pszText = item.data();
    // LVM_SETITEMTEXTW takes the row in wParam and reads only iSubItem and pszText.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&lvi)));
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    if (nItem < 0 || nItem >= GetItemCount())
        return {};
    // The control copies at most the buffer's size; grow it until the text fits.
    for (size_t size = 64;; size *= 4) {
        std::wstring text(size, L'\0');
        LVITEMW lvi = {};
        lvi.iSubItem = nSubItem;
        lvi.pszText = text.data();
        lvi.cchTextMax = static_cast<int>(size);
        const auto copied = static_cast<size_t>(
            SendMessage(LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&lvi)));
        // The returned count excludes the null, so a text that filled the buffer (copied = size -
        // 1) may have been cut. With 63 units at size 64 the loop retries at 256, where 64 < 256
        // ends it. Sizes go 64, 256, 1024, 4096, 16384, 65536, and at 65536 the text is kept even
        // if cut.
        if (copied + 1 < size || size >= 1 << 16) {
            text.resize(copied < size ? copied : size - 1);
            return win32::Narrow(text);
        }
    }
}

LPARAM CListCtrl::GetItemData(int nItem) const
{
    LVITEMW lvi = {};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = nItem;
    // LVM_GETITEMW returns FALSE for a row it cannot find, which gives 0.
    return SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvi)) ? lvi.lParam : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW lvi = {};
    lvi.state = nState;
    lvi.stateMask = nMask;
    // The row goes in wParam. For a list-view, -1 applies the state to every row.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&lvi)));
}
