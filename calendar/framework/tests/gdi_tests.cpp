// GDI owners and scoped selection, and the resources every test program links.
#include "framework.h"
#include "resource.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

TEST(Gdi, OwnersDeleteTheirObjectOnceAndMovesTransferIt)
{
    // Kept outside the inner scope so the test can check, after every owner is gone, that the
    // brush no longer exists.
    HGDIOBJ handle = nullptr;
    {
        CBrush first(RGB(50, 50, 132));
        handle = first.m_hObject;
        ASSERT_NE(handle, nullptr);
        // A move must leave the source empty; otherwise first's destructor would delete the handle
        // a second time.
        CBrush second = std::move(first);
        EXPECT_EQ(first.m_hObject, nullptr);
        EXPECT_EQ(second.m_hObject, handle);
        {
            CBrush third;
            // Move assignment into an owner created empty; third becomes the only holder of the
            // handle.
            third = std::move(second);
        } // third deletes it here
        // GetObjectType returns 0 for a handle that no longer names a GDI object, so this fails if
        // no owner deleted the brush.
        EXPECT_EQ(GetObjectType(handle), 0u);
    }
    CFont font;
    // The face name goes in as a narrow string; a non-zero result is expected from creating it.
    EXPECT_TRUE(font.CreateFont(13, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, "宋体"));
    EXPECT_EQ(GetObjectType(font.m_hObject), static_cast<DWORD>(OBJ_FONT));
}

TEST(Gdi, SelectionIsUndoneAtScopeEnd)
{
    CClientDC screen(nullptr);
    CMemDC dc(screen);
    ASSERT_NE(dc.m_hDC, nullptr);
    // The DC's font before any selection, to compare against once both selections are undone.
    const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
    CFont font;
    ASSERT_TRUE(font.CreateFont(72, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                                "Arial"));
    {
        CSelection selected(dc, font);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.m_hObject);
        // With a 72-unit font, two digits measure taller than 50, which shows the selected font is
        // the one used to measure text.
        EXPECT_GT(dc.GetTextExtent("12").cy, 50);
        CSelection nothing(dc, nullptr); // a font that could not be made changes nothing
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.m_hObject);
    }
    // Destruction runs in reverse order: nothing is undone first and changes nothing, then
    // selected puts back the font the DC had.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
}

TEST(Gdi, MemoryDrawingReachesThePaintTarget)
{
    CClientDC screen(nullptr);
    CMemDC mem(screen);
    CBitmap bitmap;
    // Made compatible with the screen because a fresh memory DC holds only a 1x1 monochrome
    // bitmap, where these colours could not be read back.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen, 20, 10));
    CSelection selected(mem, bitmap);
    // The temporary brush lives until the end of the full expression, so it still exists while
    // FillRect uses it.
    mem.FillRect(RECT{0, 0, 20, 10}, CBrush(RGB(211, 227, 240)));
    CRgn rgn;
    // The 10x10 corner ellipse makes a circle, so (5,5) is inside it, the corner pixel (0,0) is
    // outside it, and (15,5) lies beyond its right edge at x 10.
    ASSERT_TRUE(rgn.CreateRoundRectRgn(0, 0, 10, 10, 10, 10));
    mem.FillRgn(rgn, CBrush(RGB(233, 2, 6)));
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(233, 2, 6));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(211, 227, 240)); // outside the rounded corner
    EXPECT_EQ(GetPixel(mem, 15, 5), RGB(211, 227, 240));
}

TEST(Resources, AreLinkedIntoTheExecutable)
{
    // The executable's own module, so the check fails if the resources were linked into any other
    // module.
    HINSTANCE hInst = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(hInst, MAKEINTRESOURCEA(IDD_ABOUTBOX), RT_DIALOG), nullptr);
    EXPECT_NE(FindResourceA(hInst, MAKEINTRESOURCEA(IDD_ZEL_DIALOG), RT_DIALOG), nullptr);
    // The manifest and the version block are looked up by id 1.
    EXPECT_NE(FindResourceA(hInst, MAKEINTRESOURCEA(1), RT_MANIFEST), nullptr);
    EXPECT_NE(FindResourceA(hInst, MAKEINTRESOURCEA(1), RT_VERSION), nullptr);

    char text[64] = {};
    // LoadStringA returns the number of characters copied and 0 when the string is missing.
    ASSERT_GT(LoadStringA(hInst, IDS_ABOUTBOX, text, sizeof text), 0);
    EXPECT_EQ(std::string(text), "关于 zel(&A)...");

    for (int size : {16, 32, 48}) {
        // Adds the size to any failure report from this iteration.
        SCOPED_TRACE(size);
        HICON icon = static_cast<HICON>(
            LoadImageA(hInst, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm = {};
        // Only the colour bitmap's width is checked against the requested size.
        GetObjectA(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, size);
        // GetIconInfo hands back new bitmaps that the caller must delete, as well as the icon
        // itself.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }

    CBitmap background;
    ASSERT_TRUE(background.LoadBitmap(IDB_BACKGROUND));
    BITMAP bm = {};
    ASSERT_NE(background.GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, 680);
    EXPECT_EQ(bm.bmHeight, 505);
}

TEST(Resources, ManifestBringsTheSideBySideCommonControls)
{
    // Loads comctl32, so GetModuleHandleA can find the copy that the manifest chose.
    InitCommonControls();
    HMODULE comctl = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(comctl, path, MAX_PATH);
    // Lower-cased so the search does not depend on how the path is capitalised.
    std::string lower(path);
    for (char& ch : lower)
        ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    // Version 6 lives only in the side-by-side store; the plain system copy is version 5.
    EXPECT_NE(lower.find("microsoft.windows.common-controls"), std::string::npos) << path;
}

// Sizes in tenths of a point, as everywhere in Windows: 90 is 9 points.
TEST(Gdi, PointFontsAreInTenthsOfAPoint)
{
    // One case: a size in tenths of a point, the dpi passed to CreatePointFont, and the lfHeight
    // expected back.
    struct Case {
        int tenths;
        UINT dpi;
        LONG height;
    };
    // Height is tenths / 10 * dpi / 72, negative because it is a character height: 9 pt at 96 dpi
    // is 12, at 144 dpi 18; 10.5 pt at 96 is 14; 48 pt at 96 is 64.
    const Case cases[] = {{90, 96, -12}, {90, 144, -18}, {105, 96, -14}, {480, 96, -64}};
    for (const Case& c : cases) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "宋体", GB2312_CHARSET, FW_NORMAL, c.dpi));
        LOGFONTW lf = {};
        // GetObjectW returns the number of bytes written, so a full LOGFONTW is required before
        // its height is read.
        ASSERT_EQ(GetObjectW(font.m_hObject, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfHeight, c.height) << c.tenths << " tenths at " << c.dpi << " dpi";
    }
}
