// The main window as a real modeless dialog under Wine, driven the way a user
// drives it: button clicks (BM_CLICK), combo choices (CB_SETCURSEL and the
// CBN_SELCHANGE the control would send), presses and moves of the mouse at
// client points, characters typed into the focused control.
#pragma once

#include "zel_dlg.h"

#include "test_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Opens the protected parts that the tests look at.
class CDrivenZelDlg : public CZelDlg {
public:
    using CZelDlg::CZelDlg;
    using CZelDlg::DrawWindow;
    using CZelDlg::m_cbMonth;
    using CZelDlg::m_cbQueryDay;
    using CZelDlg::m_cbQueryMonth;
    using CZelDlg::m_cbQueryYear;
    using CZelDlg::m_cbYear;
    using CZelDlg::m_editEnd;
    using CZelDlg::m_editStart;
    using CZelDlg::m_fontSmall;
    using CZelDlg::m_gridFocus;
    using CZelDlg::m_tip;

    // Stands in for the grid's UI state when set.
    std::optional<bool> m_focusCuesHidden;
    bool AreFocusCuesHidden() const override
    {
        return m_focusCuesHidden ? *m_focusCuesHidden : CZelDlg::AreFocusCuesHidden();
    }

    DayDate Selected() const
    {
        DayDate date;
        m_date.GetDate(date.nYear, date.nMonth, date.nDay);
        return date;
    }
    void Select(int year, int month, int day)
    {
        m_date.SetDate(year, month, day);
        ShowSelectedDate();
    }
};

// A control's rectangle in its parent's client coordinates.
inline RECT ClientRectOf(HWND hParent, HWND hCtl)
{
    RECT rc = {};
    GetWindowRect(hCtl, &rc);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

inline std::string ToString(const DayDate& date)
{
    return Format("%d-%d-%d", date.nYear, date.nMonth, date.nDay);
}

class ZelDlgDriven : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The system reports moves of the real cursor when windows change
        // under it; keep it off the window so that only the tests move the mouse.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(m_dlg.Create(CZelDlg::IDD));
        PumpPending();
    }

    HWND Dlg() const { return m_dlg.m_hWnd; }
    HWND Item(int id) const { return GetDlgItem(m_dlg.m_hWnd, id); }

    void Click(int id)
    {
        SendMessageA(Item(id), BM_CLICK, 0, 0);
        PumpPending();
    }

    // Chooses the item with this text, as a user picking it from the list.
    void Choose(int id, const std::string& text)
    {
        const std::wstring item = win32::Widen(text);
        const auto index = SendMessageW(Item(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(item.c_str()));
        ASSERT_NE(index, CB_ERR) << "no item " << text << " in combo " << id;
        SendMessageA(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(id)));
        PumpPending();
    }

    // A left press and release at a client point. Outside the grid the press
    // starts the system's move loop, which the queued release ends.
    void Press(int x, int y)
    {
        PostMessageA(Dlg(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        SendMessageA(Dlg(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PumpPending();
    }

    std::vector<std::string> Items(const CComboBox& combo) const
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo.GetCount(); ++i)
            items.push_back(combo.GetLBText(i));
        return items;
    }

    CDrivenZelDlg m_dlg;
};
