// Thin wrappers of the standard controls: one method per control message,
// no copy of the control's state.
#pragma once

#include "wnd.h"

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
