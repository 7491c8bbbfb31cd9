// For test programs only: a white picture of a page (a sheet at a printer's
// resolution, or a window's client area) that drawing code draws into, or
// a printed page rendered back to a picture, its pixels counted by box.
// Reads the bits directly: a sheet at 300 dpi has millions of them.
#pragma once

#include "year_view.h"
#include "zel_colors.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class CPagePicture {
public:
    CPagePicture(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height; // top-down
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hdc = CreateCompatibleDC(nullptr);
        m_hBitmap = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS,
                                     reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = SelectObject(m_hdc, m_hBitmap);
        if (m_pBits)
            std::fill(m_pBits, m_pBits + static_cast<size_t>(width) * height, 0x00FFFFFFu);
    }
    ~CPagePicture()
    {
        SelectObject(m_hdc, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hdc);
    }
    CPagePicture(const CPagePicture&) = delete;
    CPagePicture& operator=(const CPagePicture&) = delete;

    HDC dc() const { return m_hdc; }
    bool Valid() const { return m_pBits != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A picture read from a binary PPM file (P6, 255 levels), as a renderer
    // writes a page; nullptr where the file is not one.
    static std::unique_ptr<CPagePicture> ReadPpm(const std::wstring& path)
    {
        std::vector<unsigned char> bytes;
        HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return nullptr;
        LARGE_INTEGER size = {};
        if (GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart < (1 << 30)) {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD read = 0;
            if (!ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
                read = 0;
            bytes.resize(read);
        }
        CloseHandle(hFile);
        // "P6", width, height and 255, each after white space or a comment
        // line, then one white space character before the pixels.
        size_t at = 2;
        auto number = [&]() -> long long {
            for (;;) {
                while (at < bytes.size() && std::isspace(bytes[at]))
                    ++at;
                if (at < bytes.size() && bytes[at] == '#') {
                    while (at < bytes.size() && bytes[at] != '\n')
                        ++at;
                    continue;
                }
                break;
            }
            long long value = -1;
            for (; at < bytes.size() && std::isdigit(bytes[at]) && value < (1 << 20); ++at)
                value = (value < 0 ? 0 : value * 10) + (bytes[at] - '0');
            return value;
        };
        if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
            return nullptr;
        const long long width = number(), height = number(), levels = number();
        if (width <= 0 || height <= 0 || width >= (1 << 16) || height >= (1 << 16) ||
            levels != 255 || at >= bytes.size())
            return nullptr;
        ++at;
        if (bytes.size() - at < static_cast<size_t>(width * height * 3))
            return nullptr;
        auto picture =
            std::make_unique<CPagePicture>(static_cast<int>(width), static_cast<int>(height));
        if (!picture->m_pBits)
            return nullptr;
        const unsigned char* rgb = bytes.data() + at;
        for (size_t i = 0; i < static_cast<size_t>(width * height); ++i, rgb += 3)
            picture->m_pBits[i] = (DWORD(rgb[0]) << 16) | (DWORD(rgb[1]) << 8) | rgb[2];
        return picture;
    }

    // Pixels of [left, right) x [top, bottom) inside the picture for which
    // test(COLORREF) holds.
    template <class Test> int CountIf(const PageBox& box, Test test) const
    {
        GdiFlush();
        if (!m_pBits)
            return 0;
        int n = 0;
        for (int y = std::max(0, box.top); y < std::min(m_height, box.bottom); ++y) {
            const DWORD* row = m_pBits + static_cast<size_t>(y) * m_width;
            for (int x = std::max(0, box.left); x < std::min(m_width, box.right); ++x) {
                const DWORD bgra = row[x];
                n += test(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
            }
        }
        return n;
    }

    int Count(COLORREF color, const PageBox& box) const
    {
        return CountIf(box, [color](COLORREF c) { return c == color; });
    }
    // Within 60 of color in every channel: the core of anti-aliased strokes.
    int CountNear(COLORREF color, const PageBox& box) const
    {
        return CountIf(box, [color](COLORREF c) {
            return std::abs(GetRValue(c) - GetRValue(color)) <= 60 &&
                   std::abs(GetGValue(c) - GetGValue(color)) <= 60 &&
                   std::abs(GetBValue(c) - GetBValue(color)) <= 60;
        });
    }
    // A channel below 200: ink of any of the texts' colours, not white, the
    // selection mark or the window's face.
    int CountDark(const PageBox& box) const
    {
        return CountIf(box, [](COLORREF c) {
            return GetRValue(c) < 200 || GetGValue(c) < 200 || GetBValue(c) < 200;
        });
    }

    // Pixels that differ from those of under (a picture of the same size)
    // and have a channel below 160: what was drawn over it in a text's colour.
    int CountInkOver(const CPagePicture& under, const PageBox& box) const
    {
        GdiFlush();
        if (!m_pBits || !under.m_pBits || under.m_width != m_width || under.m_height != m_height)
            return 0;
        int n = 0;
        for (int y = std::max(0, box.top); y < std::min(m_height, box.bottom); ++y) {
            for (int x = std::max(0, box.left); x < std::min(m_width, box.right); ++x) {
                const size_t at = static_cast<size_t>(y) * m_width + x;
                const DWORD bgra = m_pBits[at];
                n += bgra != under.m_pBits[at] &&
                     ((bgra & 0xFF) < 160 || ((bgra >> 8) & 0xFF) < 160 ||
                      ((bgra >> 16) & 0xFF) < 160);
            }
        }
        return n;
    }

private:
    int m_width;
    int m_height;
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};
