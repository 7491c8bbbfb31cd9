// For test programs only: a picture that the window's paint steps draw into,
// read back pixel by pixel.
#pragma once

#include <windows.h>

// A 32-bit top-down picture of the client area, drawn by the dialog's paint steps.
class CPicture {
public:
    CPicture(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hdc = CreateCompatibleDC(nullptr);
        m_hBitmap = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS,
                                     reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = SelectObject(m_hdc, m_hBitmap);
    }
    ~CPicture()
    {
        SelectObject(m_hdc, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hdc);
    }
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    HDC dc() const { return m_hdc; }

    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const DWORD bgra = m_pBits[y * m_width + x];
        return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
    // Pixels of exactly this colour in [left, right) x [top, bottom).
    int Count(COLORREF color, int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) == color;
        return n;
    }

    // Pixels with a channel below 200: the texts' colours (grey 175 too),
    // not white, the watermark or the selection mark.
    int CountDark(int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const COLORREF c = At(x, y);
                n += GetRValue(c) < 200 || GetGValue(c) < 200 || GetBValue(c) < 200;
            }
        }
        return n;
    }

    // The mean colour of [left, right) x [top, bottom), per channel.
    COLORREF Mean(const RECT& rc) const
    {
        long long sum[3] = {};
        long long n = 0;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                const COLORREF c = At(x, y);
                sum[0] += GetRValue(c);
                sum[1] += GetGValue(c);
                sum[2] += GetBValue(c);
                ++n;
            }
        }
        if (n == 0)
            return 0;
        return RGB(sum[0] / n, sum[1] / n, sum[2] / n);
    }

    // Pixels of text drawn in ink over paper, at least half covered: edges
    // of anti-aliased strokes count, pixels of other colours do not.
    int CountInk(COLORREF ink, COLORREF paper, int left, int top, int right, int bottom) const
    {
        const double d[3] = {double(GetRValue(ink)) - GetRValue(paper),
                             double(GetGValue(ink)) - GetGValue(paper),
                             double(GetBValue(ink)) - GetBValue(paper)};
        const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const COLORREF c = At(x, y);
                const double v[3] = {double(GetRValue(c)) - GetRValue(paper),
                                     double(GetGValue(c)) - GetGValue(paper),
                                     double(GetBValue(c)) - GetBValue(paper)};
                const double share = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length2;
                double off2 = 0; // squared distance from the paper-ink line
                for (int i = 0; i < 3; ++i)
                    off2 += (v[i] - share * d[i]) * (v[i] - share * d[i]);
                n += share >= 0.5 && off2 <= 24.0 * 24.0;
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
