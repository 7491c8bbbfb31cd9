/*
 * Window, menu and resource texts pass between the programs' GBK strings and the UTF-16 calls of
 * user32 here: a GBK text is widened with Widen before it reaches the system, and a text read back
 * is narrowed with Narrow, or with NarrowUtf8 when every character must survive.
 */
#include "text.h"

namespace win32 {

void SetText(HWND hWnd, std::string_view gbk)
{
    SetText(hWnd, std::wstring_view(Widen(gbk)));
}

void SetText(HWND hWnd, std::wstring_view text)
{
    // SetWindowTextW needs a terminated string and a wstring_view need not end in one, so the text
    // is copied first.
    const std::wstring terminated(text);
    ::SetWindowTextW(hWnd, terminated.c_str());
}

namespace {

std::wstring GetWideText(HWND hWnd)
{
    const int length = ::GetWindowTextLengthW(hWnd);
    // One more than the length, for the terminator; the length reported may be larger than the
    // text, so the result is cut to what was copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hWnd, text.data(), length + 1);
    // On failure copied is 0 and the text comes back empty.
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace

std::string GetText(HWND hWnd)
{
    return Narrow(GetWideText(hWnd));
}

std::string GetTextUtf8(HWND hWnd)
{
    return NarrowUtf8(GetWideText(hWnd));
}

std::string LoadText(HINSTANCE hInst, UINT nID)
{
    // With a zero buffer size the system hands out a pointer into the resource.
    const wchar_t* text = nullptr;
    // A zero buffer size makes LoadStringW store a read-only pointer into the resource in text and
    // return its length; that text is not terminated, so the length bounds it.
    const int length = ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return {};
    return Narrow(std::wstring_view(text, static_cast<size_t>(length)));
}

BOOL AppendMenuItem(HMENU hMenu, UINT nFlags, UINT_PTR nID, const char* gbk)
{
    if (!gbk)
        return ::AppendMenuW(hMenu, nFlags, nID, nullptr);
    const std::wstring text = Widen(gbk);
    return ::AppendMenuW(hMenu, nFlags, nID, text.c_str());
}

void CopyText(wchar_t* pDest, size_t nCount, std::string_view gbk)
{
    // Without room even for the terminator nothing is written.
    if (nCount == 0)
        return;
    const std::wstring text = Widen(gbk);
    // At most nCount - 1 characters are copied, and the terminator goes right after them: with
    // nCount 4 and a six-character text, three are copied and pDest[3] becomes L'\0'.
    pDest[text.copy(pDest, nCount - 1)] = L'\0';
}

} // namespace win32
