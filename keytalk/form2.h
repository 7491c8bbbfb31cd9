// The digit overlay: a small borderless topmost window that shows the key
// announced last and can be dragged by its margins.
#pragma once

#include "forms/forms.h"

#include <functional>
#include <optional>

class Form2 : public forms::CForm {
public:
    static constexpr const char* kClassName = "KeytalkOverlay";
    static constexpr int kLeft = 867;
    static constexpr int kTop = 504;
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 75;

    // onCloseRequest takes over every close the system asks for (WM_CLOSE,
    // Alt+F4); the program's own Unload does not raise it.
    explicit Form2(std::function<void()> onCloseRequest = {});
    ~Form2() override;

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

private:
    void Form_Load();

    std::function<void()> m_onCloseRequest;
    std::optional<forms::CFont> m_fontLabel;
};
