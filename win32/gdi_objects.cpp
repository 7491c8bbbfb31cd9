/*
 * Owner classes for GDI handles and device contexts. CGdiObject holds one handle, and each derived
 * Create or Load call passes the new handle to Own, which frees the previous one first; moving
 * hands the handle over and leaves the source empty. The device-context classes get their DC in
 * the constructor and give it back in the destructor. Text is widened before every W call. CIcon
 * owns an HICON the same way but frees it with DestroyIcon.
 */
#include "gdi_objects.h"

#include "text.h"

#include <utility>

namespace win32 {

CGdiObject::CGdiObject(CGdiObject&& other) noexcept : m_hObject(other.m_hObject)
{
    // Emptying the source keeps its destructor from freeing the handle that now belongs to this
    // object.
    other.m_hObject = nullptr;
}

CGdiObject& CGdiObject::operator=(CGdiObject&& other) noexcept
{
    // Without the self check, DeleteObject would free the handle that is about to be taken back.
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
        // Reset so that a second call, or the destructor after an explicit DeleteObject, frees
        // nothing twice.
        m_hObject = nullptr;
    }
}

BOOL CGdiObject::Own(HGDIOBJ hObject)
{
    DeleteObject();
    m_hObject = hObject;
    // A null handle is still stored, so a failed create leaves the object empty, not holding the
    // old object.
    return hObject != nullptr;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       const char* lpszFacename)
{
    // Zeroed first, so the face name copied below always ends in a terminator and fields not set
    // here are 0.
    LOGFONTW lf = {};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    if (lpszFacename) {
        // A face name longer than the record holds is cut, as the system cuts it.
        const std::wstring face = Widen(lpszFacename);
        // At most LF_FACESIZE - 1 characters are copied, which keeps the final zeroed character as
        // the terminator.
        face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    }
    return Own(::CreateFontIndirectW(&lf));
}

BOOL CFont::CreatePointFont(int nPointSize, const char* lpszFacename, BYTE nCharSet, int nWeight,
                            UINT dpi)
{
    // Tenths of a point times dpi over 720 (72 points per inch, ten tenths per point): 90 at 96
    // dpi gives MulDiv(90, 96, 720) = 12. The minus sign asks GDI for a character height rather
    // than a cell height.
    const int height = -::MulDiv(nPointSize, static_cast<int>(dpi), 720);
    return CreateFont(height, 0, 0, 0, nWeight, FALSE, FALSE, FALSE, nCharSet, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                      lpszFacename);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Own(::CreateSolidBrush(color));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF color)
{
    return Own(::CreatePen(nPenStyle, nWidth, color));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource, HINSTANCE hInst)
{
    return Own(::LoadBitmapW(hInst, MAKEINTRESOURCEW(nIDResource)));
}

BOOL CBitmap::CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight)
{
    return Own(::CreateCompatibleBitmap(hdc, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitmap) const
{
    // GetObjectW returns the bytes it wrote, so 0 means either no bitmap or a failed query.
    return m_hObject ? ::GetObjectW(m_hObject, sizeof(BITMAP), pBitmap) : 0;
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Own(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

int CDC::DrawText(const std::string& text, RECT* pRect, UINT nFormat)
{
    std::wstring wide = Widen(text);
    // DT_MODIFYSTRING may write into the buffer; it is ours.
    return ::DrawTextW(m_hDC, wide.data(), static_cast<int>(wide.size()), pRect, nFormat);
}

SIZE CDC::GetTextExtent(const std::string& text) const
{
    const std::wstring wide = Widen(text);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(m_hDC, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size;
}

CPaintDC::CPaintDC(HWND hWnd) : m_ps(), m_hWnd(hWnd)
{
    // BeginPaint must be paired with EndPaint for the same window, which is why the window handle
    // is kept.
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
    // A failed GetDC leaves m_hDC null, and nothing is released.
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

CIcon::CIcon(HINSTANCE hInst, int nId, int cx, int cy)
{
    // cx and cy of 0 let LoadImageW use the icon's own size. A failed load leaves m_hIcon null.
    m_hIcon = static_cast<HICON>(LoadImageW(hInst, MAKEINTRESOURCEW(nId), IMAGE_ICON, cx, cy, 0));
}

CIcon::~CIcon()
{
    if (m_hIcon)
        DestroyIcon(m_hIcon);
}

CIcon::CIcon(CIcon&& other) noexcept : m_hIcon(std::exchange(other.m_hIcon, nullptr)) {}

CIcon& CIcon::operator=(CIcon&& other) noexcept
{
    if (this != &other) {
        // The icon held now is destroyed before another is taken, so it is not leaked.
        if (m_hIcon)
            DestroyIcon(m_hIcon);
        m_hIcon = std::exchange(other.m_hIcon, nullptr);
    }
    return *this;
}

} // namespace win32
