// Thin wrappers of the standard controls: one method per control message,
// no copy of the control's state.
#pragma once

#include "wnd.h"

#include <commctrl.h>

#include <string>

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    void SetSel(int nStartChar, int nEndChar) { SendMessage(EM_SETSEL, nStartChar, nEndChar); }
    void ScrollCaret() { SendMessage(EM_SCROLLCARET); }
    // Client position of a character; both coordinates signed 16-bit.
    POINT PosFromChar(UINT nChar) const;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    int AddString(const std::string& text);
    int InsertString(int nIndex, const std::string& text);
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // CB_ERR for an index outside the list, which also clears the selection.
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, nSelect)); }
    // The item's text; empty for an index outside the list.
    std::string GetLBText(int nIndex) const;
    // Index of the item equal to text (case-insensitive, as the control compares), or CB_ERR.
    int FindStringExact(int nIndexStart, const std::string& text) const;
};

// A list-view control (in report mode: rows of columns, which a screen
// reader reads as a table). Texts as GBK, like the other wrappers.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    void SetExtendedStyle(DWORD dwExStyle)
    {
        SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, dwExStyle, dwExStyle);
    }
    // Returns the column's index, or -1.
    int InsertColumn(int nCol, const std::string& heading, int nWidth);
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)));
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // A row with its first column's text and its data; returns its index, or -1.
    int InsertItem(int nItem, const std::string& text, LPARAM data);
    BOOL SetItemText(int nItem, int nSubItem, const std::string& text);
    // Empty for a row or column outside the list.
    std::string GetItemText(int nItem, int nSubItem) const;
    // 0 for a row outside the list.
    LPARAM GetItemData(int nItem) const;
    // The next row after nItem (-1: from the start) with the flags (LVNI_*), or -1.
    int GetNextItem(int nItem, UINT nFlags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, nItem, nFlags));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL EnsureVisible(int nItem)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, nItem));
    }
};
