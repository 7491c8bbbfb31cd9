#include "form2.h"

#include "resources/resource.h"
#include "screen.h"

#include <utility>

namespace {

const COLORREF clrFrame = RGB(0, 0, 128);

struct FrameLine {
    POINT from;
    POINT to;
};

// Back to front; their ends run past the window's edges, which clip them.
const FrameLine g_FrameLines[] = {
    {{0, 74}, {89, 75}},  // bottom
    {{-4, 0}, {85, 1}},   // top
    {{0, 0}, {1, 79}},    // left
    {{74, -2}, {75, 77}}, // right
};

} // namespace

Form2::Form2(std::function<void()> onCloseRequest) : m_onCloseRequest(std::move(onCloseRequest)) {}

Form2::~Form2()
{
    Destroy();
}

void Form2::EnsureLoaded()
{
    if (Exists())
        return;
    // Made on the primary monitor, whose dpi is the system's.
    MakeLabelFont(win32::GetSystemDpi());
    const forms::FormClass cls = {kClassName, nullptr, nullptr, IDC_SIZEALL};
    // WS_EX_TOOLWINDOW keeps it off the taskbar; WS_EX_NOACTIVATE keeps the
    // keyboard with the program the user types in, whatever is done to it.
    const RECT scaled = m_scale(RECT{kLeft, kTop, kLeft + kWidth, kTop + kHeight});
    const POINT place = FirstPlace(m_scale.Dpi(), win32::WorkAreaOf(scaled));
    if (!CreateForm(cls, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "Form2",
                    place.x, place.y, m_scale(kWidth), m_scale(kHeight)))
        return;
    Label1.Create(hWnd(), IDC_LABEL1, "", m_scale(kLabelRect), *m_fontLabel);
    Form_Load();
}

POINT Form2::FirstPlace(UINT dpi, const RECT& work)
{
    const win32::CScale px(dpi);
    const RECT place = {px(kLeft), px(kTop), px(kLeft) + px(kWidth), px(kTop) + px(kHeight)};
    const RECT inside = win32::KeepInside(place, work);
    return {inside.left, inside.top};
}

void Form2::MakeLabelFont(UINT dpi)
{
    if (m_fontLabel && dpi == m_scale.Dpi())
        return;
    m_scale = win32::CScale(dpi);
    m_fontLabel.emplace().CreatePointFont(kLabelTenths, "宋体", GB2312_CHARSET, FW_NORMAL, dpi);
}

void Form2::Form_DpiChanged(UINT dpi, const RECT& suggested)
{
    // The label holds the old font until PlaceChild gives it the new one.
    std::optional<forms::CFont> oldFont;
    oldFont.swap(m_fontLabel);
    MakeLabelFont(dpi);
    SetWindowPos(hWnd(), nullptr, suggested.left, suggested.top, m_scale(kWidth), m_scale(kHeight),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    forms::PlaceChild(Label1.hWnd(), m_scale(kLabelRect), *m_fontLabel);
    InvalidateRect(hWnd(), nullptr, TRUE);
}

void Form2::Form_Load()
{
    // SWP_NOACTIVATE: without it the hidden window would take the keyboard
    // focus from whatever the user is typing into.
    SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form2::ShowOverlay()
{
    EnsureLoaded();
    Show(false);
}

LRESULT Form2::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: break;
    }
    if (m_drag.OnMessage(hWnd(), msg))
        return 0;
    // Closed from outside, the window would vanish while the show-digits
    // setting stays on; the owner switches the setting off instead, and that
    // closes the window the program's own way.
    if (msg == WM_CLOSE && m_onCloseRequest) {
        m_onCloseRequest();
        return 0;
    }
    return CForm::WindowProc(msg, wParam, lParam);
}

void Form2::Form_Paint(HDC hdc)
{
    forms::CPen pen(PS_SOLID, m_scale(kFrameWidth), clrFrame);
    forms::CSelection select(hdc, pen);
    for (const FrameLine& line : g_FrameLines) {
        MoveToEx(hdc, m_scale(line.from.x), m_scale(line.from.y), nullptr);
        LineTo(hdc, m_scale(line.to.x), m_scale(line.to.y));
    }
}

// The window follows the mouse until the button comes up. The system's own
// caption drag would make the overlay the active window, and the digits typed
// next would go to it instead of the user's program.
void Form2::Form_MouseDown(int, int, int, int)
{
    m_drag.Begin(hWnd());
}

HBRUSH Form2::OnCtlColorStatic(HDC hdc, HWND)
{
    // The label shows the form's own face behind its text.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    return GetSysColorBrush(COLOR_BTNFACE);
}
