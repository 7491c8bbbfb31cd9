// CScaledDialog: a dialog of zel's own, laid out in pixels at its window's
// dpi (the template's rectangles at 7/4 pixels a unit, see
// CDialog::LayOutScaled), placed over the middle of its owner inside the
// work area, and laid out again when a move to a monitor of another scale
// changes its dpi.
#pragma once

#include "dialog.h"
#include "dpi.h"

class CScaledDialog : public CDialog {
public:
    // The template's client area in 96-dpi pixels.
    CScaledDialog(UINT nIDTemplate, CWnd* pParent, int nClientWidth, int nClientHeight);

    BOOL OnInitDialog() override;

protected:
    // After the dialog was laid out at a new dpi: what the dialog measures
    // itself (a list's columns) follows.
    virtual void OnScaleChanged() {}
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MSG_MAP()

    win32::CScale m_scale;

private:
    int m_nClientWidth;
    int m_nClientHeight;
};
