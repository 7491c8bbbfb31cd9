// The conversions of text.h, apart from its window functions: they need only
// kernel32, so zelcal.exe takes them without linking user32.
#include "text.h"

namespace win32 {

namespace {
// Code page 936 by number, so the system's code page never takes part in a conversion.
constexpr UINT kGbk = 936;
}

std::wstring Widen(std::string_view gbk)
{
    if (gbk.empty())
        return {};
    // The first call, with no buffer, returns the number of UTF-16 units needed; the second fills
    // a string of exactly that size.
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
    // A failed conversion returns 0, which leaves an empty string rather than a bad size.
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
    // Cleared first, so gbk is empty whenever false is returned; empty input counts as valid UTF-8
    // and gives true.
    gbk.clear();
    if (utf8.empty())
        return true;
    const int size = static_cast<int>(utf8.size());
    // MB_ERR_INVALID_CHARS makes malformed UTF-8, such as a file saved in GBK, fail with 0 instead
    // of turning into U+FFFD.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS stops a character that GBK lacks from being written as a look-alike;
    // usedDefault then reports that one became the default character, and either case gives false.
    const int bytes = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                          0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault)
        return false;
    gbk.assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), length, gbk.data(), bytes, nullptr,
                        &usedDefault);
    // The filling call reports through usedDefault too, so its result is checked as well.
    return !usedDefault;
}

} // namespace win32
