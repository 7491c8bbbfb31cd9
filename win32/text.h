#pragma once
// Texts are GBK (code page 936) inside both programs; Win32 gets UTF-16.
// Every window text, menu string and resource string crosses here, so the
// system's own code page never reads a GBK byte.
#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// GBK -> UTF-16 by code page 936 itself, never through the system code page.
std::wstring Widen(std::string_view gbk);

// UTF-16 -> GBK; characters without a GBK form become '?'.
std::string Narrow(std::wstring_view text);

// UTF-8 <-> UTF-16, for paths, command lines and the console; malformed
// UTF-8 becomes U+FFFD.
std::wstring WidenUtf8(std::string_view utf8);
std::string NarrowUtf8(std::wstring_view text);

// UTF-8 -> GBK, checked: false for text that is not UTF-8 or that GBK cannot
// hold (a user's file, which may have been saved in GBK instead).
bool GbkFromUtf8(std::string_view utf8, std::string& gbk);

// The window's text, set from GBK or (for texts the system hands us in
// UTF-16) as it is.
void SetText(HWND hWnd, std::string_view gbk);
void SetText(HWND hWnd, std::wstring_view text);
// The window's text as GBK.
std::string GetText(HWND hWnd);
// The window's text as UTF-8, every character kept: what a user pasted, which
// GBK may not hold all of.
std::string GetTextUtf8(HWND hWnd);

// A string-table entry as GBK; empty when there is none.
std::string LoadText(HINSTANCE hInst, UINT nID);

// A menu item with a GBK caption (a separator when gbk is null).
BOOL AppendMenuItem(HMENU hMenu, UINT nFlags, UINT_PTR nID, const char* gbk);

// Copies a GBK text into a fixed UTF-16 field of nCount characters, cut to
// fit and always terminated.
void CopyText(wchar_t* pDest, size_t nCount, std::string_view gbk);

} // namespace win32
