// The main window's template with the shell controls attached as the main
// window attaches them, and a parent that records the date edits' notices.
#pragma once

#include "framework.h"
#include "resource.h"
#include "test_support.h"
#include "zel_date.h"
#include "zel_edit.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

class CShellTestDlg : public CDialog {
public:
    CShellTestDlg() : CDialog(IDD_ZEL_DIALOG) { InitCommonControls(); }

    CZelEdit m_editStart;
    CZelEdit m_editEnd;
    CTimeZone m_zone;
    CZelDate m_clock;

    std::vector<WPARAM> m_done; // wParam of each WM_DATEEDIT_DONE
    // Answer the notices as the main window does: start done -> end's year,
    // end done -> the calculate button.
    bool m_bMoveOn = false;

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_EDIT_START, m_editStart);
        DDX_Control(pDX, IDC_EDIT_END, m_editEnd);
        DDX_Control(pDX, IDC_TIMEZONE, m_zone);
        DDX_Control(pDX, IDC_CLOCK, m_clock);
    }

    // Sends a key through the dialog manager, as the message loop would.
    void PressKey(WPARAM vk)
    {
        MSG msg = {GetFocus(), WM_KEYDOWN, vk, 1, 0, {}};
        IsDialogMessageW(m_hWnd, &msg);
    }

protected:
    LRESULT OnDateEditDone(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(lParam, 0);
        m_done.push_back(wParam);
        if (m_bMoveOn && wParam == IDC_EDIT_START)
            m_editEnd.SelectPart(1);
        else if (m_bMoveOn && wParam == IDC_EDIT_END)
            ::SetFocus(GetDlgItem(IDC_CALCULATE));
        return 1;
    }
    DECLARE_MSG_MAP()
};

inline BEGIN_MSG_MAP(CShellTestDlg, CDialog) ON_MESSAGE(WM_DATEEDIT_DONE, OnDateEditDone)
    END_MSG_MAP()
