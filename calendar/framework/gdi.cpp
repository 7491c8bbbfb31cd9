/*
 * Wraps GDI handles and device contexts in objects that release them. CGdiObject owns one handle
 * and deletes it when it is replaced, moved over or destroyed. Each Create or Load method hands
 * its new handle to Own, which deletes the old handle first and reports success as a non-null
 * handle. Each DC class takes its context in the constructor and gives it back in the destructor:
 * BeginPaint and EndPaint, GetDC and ReleaseDC, CreateCompatibleDC and DeleteDC.
 */
#include "gdi.h"

#include "app.h"

CGdiObject::CGdiObject(CGdiObject&& other) noexcept : m_hObject(other.m_hObject)
{
    // Emptying the source means only one object ever deletes the handle.
    other.m_hObject = nullptr;
}

CGdiObject& CGdiObject::operator=(CGdiObject&& other) noexcept
{
    // Without this guard, a self-move would delete the handle and then keep it.
    if (this != &other) {
        DeleteObject();
        m_hObject = other.m_hObject;
        other.m_hObject = nullptr;
    }
    return *this;
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

void CGdiObject::DeleteObject()
{
    if (m_hObject) {
        ::DeleteObject(m_hObject);
        m_hObject = nullptr;
    }
}

// A null handle still deletes the old one, so a failed creation leaves the object empty and
// returns FALSE.
BOOL CGdiObject::Own(HGDIOBJ hObject)
{
    DeleteObject();
    m_hObject = hObject;
    return hObject != nullptr;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       const char* lpszFacename)
{
    return Own(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                             bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                             nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Own(::CreateSolidBrush(color));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return Own(::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CBitmap::CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight)
{
    return Own(::CreateCompatibleBitmap(hdc, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitmap) const
{
    // An empty object answers 0, the same as a failed GetObject.
    return m_hObject ? ::GetObjectA(m_hObject, sizeof(BITMAP), pBitmap) : 0;
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Own(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

int CDC::DrawText(const std::string& text, RECT* pRect, UINT nFormat)
{
    // The byte length of the string is passed, so the text goes through the ANSI function
    // unchanged.
    return ::DrawTextA(m_hDC, text.c_str(), static_cast<int>(text.size()), pRect, nFormat);
}

SIZE CDC::GetTextExtent(const std::string& text) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

CPaintDC::CPaintDC(HWND hWnd) : m_ps(), m_hWnd(hWnd)
{
    m_hDC = ::BeginPaint(hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(HWND hWnd) : m_hWnd(hWnd)
{
    m_hDC = ::GetDC(hWnd);
}

CClientDC::~CClientDC()
{
    // ReleaseDC runs only if GetDC gave a context.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
}

CMemDC::CMemDC(HDC hdcRef)
{
    m_hDC = ::CreateCompatibleDC(hdcRef);
}

CMemDC::~CMemDC()
{
    if (m_hDC)
        ::DeleteDC(m_hDC);
}
