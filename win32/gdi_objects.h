#pragma once
// GDI owners shared by both window layers. Owners (CFont, CBrush, CPen,
// CBitmap, CRgn, and the device contexts below) are move-only or fixed and
// free their object; borrowed handles such as stock objects stay plain
// handles. Selections are undone by CSelection.
#include <windows.h>

#include <string>

namespace win32 {

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&& other) noexcept;
    CGdiObject& operator=(CGdiObject&& other) noexcept;
    ~CGdiObject();

    void DeleteObject();
    // Takes ownership of a handle made elsewhere; FALSE for null.
    BOOL Attach(HGDIOBJ hObject) { return Own(hObject); }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    HGDIOBJ m_hObject = nullptr;

protected:
    // Takes ownership of hObject (after freeing the current one); FALSE for null.
    BOOL Own(HGDIOBJ hObject);
};

// Fonts are made from a LOGFONTW, so a face is found by its real name
// (L"宋体") whatever the system's code page.
class CFont : public CGdiObject {
public:
    // lpszFacename is GBK.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    const char* lpszFacename);
    // A font nPointSize tenths of a point high at dpi (90: 9 points); GBK face name.
    BOOL CreatePointFont(int nPointSize, const char* lpszFacename, BYTE nCharSet, int nWeight,
                         UINT dpi);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF color) { CreatePen(nPenStyle, nWidth, color); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    // From the bitmap resources of hInst (by default the executable).
    BOOL LoadBitmap(UINT nIDResource, HINSTANCE hInst = ::GetModuleHandleW(nullptr));
    BOOL CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
    // Fills *pBitmap; 0 when there is no bitmap.
    int GetBitmap(BITMAP* pBitmap) const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

// The drawing calls the programs make, on a device context this object does
// not own. Texts are GBK; they are drawn and measured as UTF-16.
class CDC {
public:
    explicit CDC(HDC hdc = nullptr) : m_hDC(hdc) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }

    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    int DrawText(const std::string& text, RECT* pRect, UINT nFormat);
    // Width and height of one unwrapped line in the selected font.
    SIZE GetTextExtent(const std::string& text) const;
    void FillRect(const RECT& rect, HBRUSH hBrush) { ::FillRect(m_hDC, &rect, hBrush); }
    void FillRgn(HRGN hRgn, HBRUSH hBrush) { ::FillRgn(m_hDC, hRgn, hBrush); }
    void DrawFocusRect(const RECT& rect) { ::DrawFocusRect(m_hDC, &rect); }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
    }

    HDC m_hDC;
};

// BeginPaint .. EndPaint of one WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND hWnd);
    ~CPaintDC();
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// GetDC .. ReleaseDC of a window's client area.
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND hWnd);
    ~CClientDC();

private:
    HWND m_hWnd;
};

// A memory device context compatible with hdcRef, deleted with the object.
class CMemDC : public CDC {
public:
    explicit CMemDC(HDC hdcRef);
    ~CMemDC();
};

// Selects an object into a device context for the scope and then puts the
// previous one back. A failed selection (null object) changes nothing.
class CSelection {
public:
    CSelection(HDC hdcTarget, HGDIOBJ hSelect)
        : m_hDC(hdcTarget), m_hPrevious(hSelect ? ::SelectObject(hdcTarget, hSelect) : nullptr)
    {}
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;
    ~CSelection()
    {
        if (m_hPrevious && m_hPrevious != HGDI_ERROR)
            ::SelectObject(m_hDC, m_hPrevious);
    }

private:
    HDC m_hDC;
    HGDIOBJ m_hPrevious;
};

// Owns one icon loaded from the program's resources.
class CIcon {
public:
    CIcon() = default;
    CIcon(HINSTANCE hInst, int nId, int cx, int cy);
    ~CIcon();
    CIcon(CIcon&& other) noexcept;
    CIcon& operator=(CIcon&& other) noexcept;
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;
    HICON Handle() const { return m_hIcon; }

private:
    HICON m_hIcon = nullptr;
};

} // namespace win32
