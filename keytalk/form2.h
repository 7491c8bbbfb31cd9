// The digit overlay: a small borderless topmost window that shows the key
// announced last and can be dragged by its margins.
#pragma once

#include "dpi.h"
#include "drag.h"
#include "forms/forms.h"

#include <functional>
#include <optional>

class Form2 : public forms::CForm {
public:
    static constexpr const char* kClassName = "KeytalkOverlay";
    // At 96 dpi; scaled by the window's dpi.
    static constexpr int kLeft = 867;
    static constexpr int kTop = 504;
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 75;
    static constexpr RECT kLabelRect = {20, 4, 20 + 31, 4 + 57};
    static constexpr int kLabelTenths = 480; // 48 points
    static constexpr int kFrameWidth = 2;

    // onCloseRequest takes over every close the system asks for (WM_CLOSE,
    // Alt+F4); the program's own Unload does not raise it.
    explicit Form2(std::function<void()> onCloseRequest = {});
    ~Form2() override;

    // The window's first place at dpi: (kLeft, kTop) scaled, moved into the
    // work area where the taskbar or the screen's edge would cut it.
    static POINT FirstPlace(UINT dpi, const RECT& work);

    // Creates the window, hidden, when it does not exist.
    void EnsureLoaded();
    // Makes the window visible (creating it first), without taking the focus.
    void ShowOverlay();

    forms::CLabel Label1;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Form_Paint(HDC hdc) override;
    void Form_MouseDown(int button, int shift, int x, int y) override;
    HBRUSH OnCtlColorStatic(HDC hdc, HWND hwndCtl) override;
    void Form_DpiChanged(UINT dpi, const RECT& suggested) override;

private:
    void Form_Load();
    // The label's font at dpi, made again only when the dpi changes.
    void MakeLabelFont(UINT dpi);

    std::function<void()> m_onCloseRequest;
    win32::CCaptureDrag m_drag;
    std::optional<forms::CFont> m_fontLabel;
    win32::CScale m_scale;
};
