#pragma once
// Texts are GBK (code page 936) inside both programs; Win32 gets UTF-16.
#include <string>
#include <string_view>

namespace win32 {

// GBK -> UTF-16 by code page 936 itself, never through the system code page.
std::wstring Widen(std::string_view gbk);

// UTF-16 -> GBK; characters without a GBK form become '?'.
std::string Narrow(std::wstring_view text);

} // namespace win32
