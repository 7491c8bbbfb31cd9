// CAlmanacDlg: the modeless almanac window (黄历), template IDD_ALMANAC. It
// shows one day's BuildAlmanacView as static texts in reading order, so that
// screen readers and tests read them as they are; its owner sets the day
// whenever its selection changes. Laid out like zel's other dialogs, in
// zel's own face at its dpi. 关闭, Enter, Escape and the close box destroy
// the window; the object stays and can make it again.
#pragma once

#include "day_texts.h"
#include "gdi.h"
#include "resource.h"
#include "scaled_dlg.h"

class CAlmanacDlg : public CScaledDialog {
    DECLARE_DYNAMIC(CAlmanacDlg)

public:
    CAlmanacDlg();
    ~CAlmanacDlg() override;

    enum { IDD = IDD_ALMANAC };

    // The template's client area, 200 x 192 dialog units, in 96-dpi pixels
    // at 7/4 each, as every zel dialog lays itself out.
    static constexpr int kClientWidth = 350;
    static constexpr int kClientHeight = 336;

    // Makes the window (once) owned by pOwner beside it, showing date, and
    // activates it with the focus on 关闭. FALSE if it could not be made.
    BOOL Open(CWnd* pOwner, const DayDate& date);
    // The day shown; the texts change at once. Does nothing without a window.
    void ShowDate(const DayDate& date);
    const DayDate& GetDate() const { return m_date; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnScaleChanged() override;
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    // The font of every control at the window's dpi.
    void ApplyFont();
    // To the right of the owner, inside the work area.
    void PlaceBesideOwner();

    // Its keys through every dialog loop (modeless_keys.h).
    template <class Dlg> friend LRESULT CALLBACK FilterModelessKeys(int, WPARAM, LPARAM);

    DECLARE_MSG_MAP()

    DayDate m_date;
    CFont m_font;
    HHOOK m_hFilter = nullptr;
    bool m_bFiltering = false; // inside our own IsDialogMessage, which calls the filter again
};
