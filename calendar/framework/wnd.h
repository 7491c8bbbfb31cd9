// CWnd: a window object attached to an existing window by subclassing, and
// the message map that routes that window's messages to member functions.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Run-time class information: a class name and its base, nothing more.
struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
};

#define RUNTIME_CLASS(theClass) (&theClass::classInfo)

#define DECLARE_DYNAMIC(theClass)                                                                  \
public:                                                                                            \
    static const CRuntimeClass classInfo;                                                          \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                     \
    const CRuntimeClass theClass::classInfo = {#theClass, RUNTIME_CLASS(baseClass)};               \
    const CRuntimeClass* theClass::GetRuntimeClass() const                                         \
    {                                                                                              \
        return RUNTIME_CLASS(theClass);                                                            \
    }

// The map is one member function that tries its entries in order and then
// falls back to the base class's map; see msg_map.h for the entry macros.
#define DECLARE_MSG_MAP()                                                                          \
protected:                                                                                         \
    bool ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;

#define BEGIN_MSG_MAP(theClass, baseClass)                                                         \
    bool theClass::ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) \
    {                                                                                              \
        using MapBaseClass = baseClass;                                                            \
        (void)wParam;                                                                              \
        (void)lParam;

#define END_MSG_MAP()                                                                              \
    return MapBaseClass::ProcessWindowMessage(uMsg, wParam, lParam, lResult);                      \
    }

// A control's WM_COMMAND notification as the control itself receives it when
// its parent reflects it (ON_CONTROL_REFLECT). Never posted to a window.
const UINT WM_REFLECT_COMMAND = WM_APP + WM_COMMAND;

class CWnd {
public:
    static const CRuntimeClass classInfo;

    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Gives a still attached control window back to its previous procedure.
    virtual ~CWnd();

    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* pClass) const;

    // The object attached to a window, or nullptr.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Attaches this object to an existing window: PreSubclassWindow runs with
    // m_hWnd set, then the window's procedure becomes ours. The previous
    // procedure gets every message the map does not take (Default). Detaching
    // gives it back; when another procedure was subclassed after ours, ours
    // stays in the chain and passes every message on to the previous one.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Registers a window class whose procedure is CWnd's own, for CreateEx.
    // A class this process registered so before is kept as it is (and
    // *pbRegistered, if given, says false: hbrBackground is then the caller's).
    // FALSE when there is no such class afterwards.
    static BOOL RegisterWndClass(const char* lpszClassName, UINT nClassStyle, HCURSOR hCursor,
                                 HBRUSH hbrBackground, bool* pbRegistered = nullptr);
    // Makes a window of such a class; this object receives its messages from
    // the very first one on, and Default() is the system's default handling.
    // nID: a child window's id.
    BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, DWORD dwStyle, const RECT& rect,
                  HWND hWndParent, UINT nID = 0);

    operator HWND() const { return m_hWnd; }

    // The message being handled, passed to the previous window procedure
    // (for a dialog that is the system's dialog handling).
    LRESULT Default();

    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Texts are GBK; a text the system gave us in UTF-16 is set as it is.
    void SetWindowText(const std::string& text);
    void SetWindowText(std::wstring_view text);
    std::string GetWindowText() const;
    HWND SetFocus();
    int GetDlgCtrlID() const;
    HWND GetParent() const;
    HWND GetDlgItem(int nID) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* pTranslated = nullptr, BOOL bSigned = TRUE) const;
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck);
    UINT IsDlgButtonChecked(int nID) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    void Invalidate(BOOL bErase = TRUE);
    void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE);
    void GetClientRect(RECT* pRect) const;
    void GetWindowRect(RECT* pRect) const;
    void ClientToScreen(POINT* pPoint) const;
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HMENU GetSystemMenu(BOOL bRevert) const;

    HWND m_hWnd = nullptr;

protected:
    virtual void PreSubclassWindow() {}
    // Returns true when the map took the message; lResult is then its result.
    virtual bool ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    // Puts this object into the window and the window into this object.
    void AttachHandle(HWND hWnd);
    void DetachHandle();

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Window properties: the attached object, and the procedure before ours
    // of a subclassed window. The user-data slot stays the window's owner's.
    static constexpr const wchar_t* kObjectProp = L"ZelCWnd";
    static constexpr const wchar_t* kSuperProp = L"ZelCWndSuper";
    // Reflection, then the map, then Default(); detaches at WM_NCDESTROY.
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    WNDPROC m_pfnSuper = nullptr;

private:
    bool ReflectCommand(WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    struct CurrentMessage {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    CurrentMessage m_msgCur = {};
};
