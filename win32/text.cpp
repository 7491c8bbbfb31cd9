#include "text.h"

namespace win32 {

namespace {
constexpr UINT kGbk = 936;
}

std::wstring Widen(std::string_view gbk)
{
    if (gbk.empty())
        return {};
    const int n =
        MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), out.data(), n);
    return out;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(kGbk, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                      0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kGbk, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::wstring WidenUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
    return out;
}

std::string NarrowUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

bool GbkFromUtf8(std::string_view utf8, std::string& gbk)
{
    gbk.clear();
    if (utf8.empty())
        return true;
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                          0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault)
        return false;
    gbk.assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), length, gbk.data(), bytes, nullptr,
                        &usedDefault);
    return !usedDefault;
}

void SetText(HWND hWnd, std::string_view gbk)
{
    SetText(hWnd, std::wstring_view(Widen(gbk)));
}

void SetText(HWND hWnd, std::wstring_view text)
{
    const std::wstring terminated(text);
    ::SetWindowTextW(hWnd, terminated.c_str());
}

std::string GetText(HWND hWnd)
{
    const int length = ::GetWindowTextLengthW(hWnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return Narrow(text);
}

std::string LoadText(HINSTANCE hInst, UINT nID)
{
    // With a zero buffer size the system hands out a pointer into the resource.
    const wchar_t* text = nullptr;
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
    if (nCount == 0)
        return;
    const std::wstring text = Widen(gbk);
    pDest[text.copy(pDest, nCount - 1)] = L'\0';
}

} // namespace win32
