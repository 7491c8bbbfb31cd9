// CTipWindow: the floating panel with four lines, an optional notes band and
// the day's almanac lines under it that the main window shows under the
// cursor over a day of the grid. CLinesTip: a panel in the same colours and
// font for a few free lines (the year window's holiday lines).
#pragma once

#include "dpi.h"
#include "gdi.h"
#include "wnd.h"

#include <windows.h>

#include <string>
#include <vector>

class CTipWindow : public CWnd {
public:
    CTipWindow();
    // The window belongs to its owner and is not destroyed here; it only
    // forgets this object so that it never calls a dead one.
    ~CTipWindow() override = default;

    // Registers "ZEL_TIP_CLASS" and makes the hidden window owned by pOwner.
    // TRUE at once if the window exists; FALSE if the class cannot be
    // registered (it exists already, say); TRUE also when the window itself
    // could not be made.
    BOOL Create(CWnd* pOwner);
    // Sizes the tip from the reference sample (or a longer line), the details
    // and the almanac lines (each one line of at most GetLineWidth(), drawn
    // after the details); repaints only when line 1 differs from the line 1
    // of the last repaint in this program.
    void SetTexts(std::string line1, std::string line2, std::string line3, std::string line4,
                  std::string details, std::vector<std::string> almanac = {});
    // The width that every line has, whatever it holds (the reference
    // sample's), and a text's width, in pixels of the tip's font at its dpi.
    int GetLineWidth() const;
    int GetTextWidth(const std::string& text) const;
    // x, y: the cursor in screen coordinates; nCmdShow SW_SHOWNA or SW_HIDE.
    // Shown, it appears at its place in one step, inside the work area of
    // the monitor under the cursor, and never takes activation.
    void ShowAt(int x, int y, int nCmdShow);
    // Hides the window where it is (the mouse left, the owner went away).
    void Hide();
    // The owner's dpi: font, margins, gap and size limit follow it. Takes
    // effect at the next SetTexts.
    void SetDpi(UINT dpi);

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The texts as last set: line 0..3 and the details.
    const std::string& GetLine(int nLine) const { return m_strLine[nLine]; }
    const std::string& GetDetails() const { return m_strDetails; }
    const std::vector<std::string>& GetAlmanacLines() const { return m_almanacLines; }

    DECLARE_MSG_MAP()

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnMouseMove(UINT nFlags, POINT point);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
    // The four lines and the notes band with their margins; the almanac's
    // lines with their gaps below that (0 without almanac lines).
    int UpperHeight() const;
    int AlmanacBlockHeight() const;

    std::string m_strLine[4];
    std::string m_strDetails;
    std::vector<std::string> m_almanacLines;
    CFont m_font;
    win32::CScale m_scale;
    int m_nLineWidth = 0;     // width of the reference sample, pixels
    int m_nLinesHeight = 0;   // four sample heights
    int m_nDetailsWidth = 0;  // m_nLineWidth when there are details, else 0
    int m_nDetailsHeight = 0; // whole lines reserved for the details, 0 without
    int m_nAlmanacHeight = 0; // the almanac's lines, 0 without
    bool m_bTrackingLeave = false;
};

// A heading line and the lines under it, in the tip's colours and font, as
// wide as the longest line. It never takes activation and lets the mouse
// through to the window beneath, so hovering under it goes on as before.
class CLinesTip : public CWnd {
public:
    CLinesTip();
    ~CLinesTip() override = default;

    // Registers "ZEL_LINES_TIP_CLASS" and makes the hidden window owned by
    // pOwner. TRUE if the window exists.
    BOOL Create(CWnd* pOwner);
    // The owner's dpi: font and margins follow it from the next show.
    void SetDpi(UINT dpi);
    // Shows lines (GBK) next to anchor (screen pixels): under it, or above
    // it where the work area of its monitor has no room under it, and moved
    // sideways into that work area. No lines: hidden.
    void ShowBeside(const RECT& anchor, std::vector<std::string> lines);
    void Hide();
    bool IsShown() const;

    HWND GetSafeHwnd() const { return m_hWnd; }
    const std::vector<std::string>& GetLines() const { return m_lines; }

    DECLARE_MSG_MAP()

private:
    void OnPaint();
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_lines;
    CFont m_font;
    win32::CScale m_scale;
    int m_nLineHeight = 0; // pixels of the font at m_scale, set by ShowBeside
};
