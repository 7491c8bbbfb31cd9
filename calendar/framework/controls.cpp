#include "controls.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

POINT CEdit::PosFromChar(UINT nChar) const
{
    const auto packed = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, nChar));
    return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

int CComboBox::AddString(const std::string& text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int CComboBox::InsertString(int nIndex, const std::string& text)
{
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(text.c_str())));
}

std::string CComboBox::GetLBText(int nIndex) const
{
    const auto length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, nIndex));
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const auto copied =
        static_cast<int>(SendMessage(CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

int CComboBox::FindStringExact(int nIndexStart, const std::string& text) const
{
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(text.c_str())));
}
