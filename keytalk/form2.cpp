#include "form2.h"

#include "resources/resource.h"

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
    if (!m_fontLabel)
        m_fontLabel.emplace().CreatePointFont(48, "宋体", GB2312_CHARSET, FW_NORMAL);
    const forms::FormClass cls = {kClassName, nullptr, nullptr, IDC_SIZEALL};
    // WS_EX_TOOLWINDOW keeps it off the taskbar.
    if (!CreateForm(cls, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, "Form2", kLeft, kTop, kWidth,
                    kHeight))
        return;
    Label1.Create(hWnd(), IDC_LABEL1, RECT{20, 4, 20 + 31, 4 + 57}, *m_fontLabel);
    Form_Load();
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
    forms::CPen pen(PS_SOLID, 2, clrFrame);
    forms::CSelection select(hdc, pen);
    for (const FrameLine& line : g_FrameLines) {
        MoveToEx(hdc, line.from.x, line.from.y, nullptr);
        LineTo(hdc, line.to.x, line.to.y);
    }
}

void Form2::Form_MouseDown(int, int, int, int)
{
    // Let the system move the window as if its caption had been pressed.
    ReleaseCapture();
    SendMessageW(hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

HBRUSH Form2::OnCtlColorStatic(HDC hdc, HWND)
{
    // The label shows the form's own face behind its text.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    return GetSysColorBrush(COLOR_BTNFACE);
}
