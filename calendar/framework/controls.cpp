#include "controls.h"

#include "text.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

POINT CEdit::PosFromChar(UINT nChar) const
{
    const auto packed = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, nChar));
    return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

int CComboBox::AddString(const std::string& text)
{
    const std::wstring item = win32::Widen(text);
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str())));
}

int CComboBox::InsertString(int nIndex, const std::string& text)
{
    const std::wstring item = win32::Widen(text);
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(item.c_str())));
}

std::string CComboBox::GetLBText(int nIndex) const
{
    // The length counts UTF-16 units, as the window is a Unicode one.
    const auto length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, nIndex));
    if (length < 0)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied =
        static_cast<int>(SendMessage(CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return win32::Narrow(text);
}

int CComboBox::FindStringExact(int nIndexStart, const std::string& text) const
{
    const std::wstring item = win32::Widen(text);
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(item.c_str())));
}
