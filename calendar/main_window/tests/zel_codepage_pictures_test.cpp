// The main window, its tip, the almanac window and the about box must read
// the same on any system language. Each run of this program paints them
// under its own ANSI code page and keeps the pictures and the window texts
// beside the executable; a run under another code page than 936 compares its
// pictures pixel for pixel, and its texts, with those of the 936 run
// (scripts/test runs it under 936 first, then 1252 and 950).
//
// Everything zel paints itself (the main window's grid, header, panel and
// notes, and the whole tip) must look the same, and so must the almanac
// window, whose controls all have zel's own face. The main window's controls
// are drawn by the system in the system's dialog font ("MS Shell Dlg", which
// each system language maps to a face and size of its own, on Windows as
// under Wine): they, and the about box, whose size follows that font, are
// compared by their texts as the system holds them.
#include "about_dlg.h"
#include "resource.h"
#include "zel_dlg_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT kReferenceCodePage = 936;

// A window's whole picture (frame and caption included), as its window DC holds it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // top-down, 0x00RRGGBB
    std::vector<RECT> excluded; // left out of the comparison
};

Picture Capture(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    Picture picture;
    picture.width = rc.right - rc.left;
    picture.height = rc.bottom - rc.top;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = picture.width;
    bmi.bmiHeader.biHeight = -picture.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window = GetDC(hWnd);
    HDC mem = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(mem, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, picture.width, picture.height, window, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* src = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = src[i] & 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(hWnd, window);
    return picture;
}

// The folder of this executable, where the runs keep their pictures.
std::wstring PictureFile(const char* name, UINT codePage)
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path.resize(path.find_last_of(L'\\') + 1);
    return path + win32::Widen(Format("picture-%s-%u.raw", name, codePage));
}

bool Save(const Picture& picture, const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const int size[2] = {picture.width, picture.height};
    const int count = static_cast<int>(picture.excluded.size());
    const bool ok = fwrite(size, sizeof size, 1, file) == 1 &&
                    fwrite(picture.pixels.data(), sizeof(DWORD), picture.pixels.size(), file) ==
                        picture.pixels.size() &&
                    fwrite(&count, sizeof count, 1, file) == 1 &&
                    fwrite(picture.excluded.data(), sizeof(RECT), picture.excluded.size(), file) ==
                        picture.excluded.size();
    fclose(file);
    return ok;
}

bool Load(Picture& picture, const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    int size[2] = {};
    bool ok = fread(size, sizeof size, 1, file) == 1 && size[0] > 0 && size[1] > 0 &&
              size[0] <= 4096 && size[1] <= 4096;
    if (ok) {
        picture.width = size[0];
        picture.height = size[1];
        picture.pixels.assign(static_cast<size_t>(size[0]) * size[1], 0);
        int count = 0;
        ok = fread(picture.pixels.data(), sizeof(DWORD), picture.pixels.size(), file) ==
                 picture.pixels.size() &&
             fread(&count, sizeof count, 1, file) == 1 && count >= 0 && count <= 1000;
        if (ok) {
            picture.excluded.resize(static_cast<size_t>(count));
            ok = fread(picture.excluded.data(), sizeof(RECT), picture.excluded.size(), file) ==
                 picture.excluded.size();
        }
    }
    fclose(file);
    return ok;
}

// The window's caption and its controls' texts, as the system holds them
// (UTF-16), one per line; not the clock's time nor the zone's name, which
// each system language names in its own words.
std::wstring TextsOf(HWND hWnd)
{
    auto textOf = [](HWND h) {
        wchar_t text[256] = {};
        GetWindowTextW(h, text, 256);
        return std::wstring(text);
    };
    std::wstring texts = textOf(hWnd) + L"\n";
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
        if (GetDlgCtrlID(hChild) != IDC_CLOCK && GetDlgCtrlID(hChild) != IDC_TIMEZONE)
            texts += textOf(hChild) + L"\n";
    return texts;
}

bool SaveTexts(const std::wstring& texts, const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool ok = fwrite(texts.data(), sizeof(wchar_t), texts.size(), file) == texts.size();
    fclose(file);
    return ok;
}

bool LoadTexts(std::wstring& texts, const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    texts.clear();
    wchar_t buffer[256];
    size_t n = 0;
    while ((n = fread(buffer, sizeof(wchar_t), 256, file)) > 0)
        texts.append(buffer, n);
    fclose(file);
    return true;
}

// Keeps this run's texts; under another code page than the reference,
// compares them with the reference run's texts.
void KeepAndCompareTexts(const char* name, HWND hWnd)
{
    SCOPED_TRACE(name);
    const std::wstring texts = TextsOf(hWnd);
    ASSERT_GT(texts.size(), 2u);
    const UINT codePage = GetACP();
    ASSERT_TRUE(SaveTexts(texts, PictureFile(name, codePage)));
    if (codePage == kReferenceCodePage)
        return;
    std::wstring reference;
    ASSERT_TRUE(LoadTexts(reference, PictureFile(name, kReferenceCodePage)))
        << "no texts of the code page " << kReferenceCodePage << " run: run it first";
    EXPECT_EQ(texts, reference);
}

// Pixels that differ outside the rectangles either picture leaves out.
int CountDifferences(const Picture& a, const Picture& b, POINT* first)
{
    std::vector<RECT> excluded = a.excluded;
    excluded.insert(excluded.end(), b.excluded.begin(), b.excluded.end());
    int differences = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const POINT pt = {x, y};
            bool skip = false;
            for (const RECT& rc : excluded)
                skip = skip || PtInRect(&rc, pt);
            const size_t i = static_cast<size_t>(y) * a.width + x;
            if (!skip && a.pixels[i] != b.pixels[i] && differences++ == 0)
                *first = pt;
        }
    }
    return differences;
}

// Keeps this run's picture; under another code page than the reference,
// compares it with the reference run's picture.
void KeepAndCompare(const char* name, const Picture& picture)
{
    SCOPED_TRACE(name);
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    const UINT codePage = GetACP();
    ASSERT_TRUE(Save(picture, PictureFile(name, codePage)));
    if (codePage == kReferenceCodePage)
        return;
    Picture reference;
    ASSERT_TRUE(Load(reference, PictureFile(name, kReferenceCodePage)))
        << "no picture of the code page " << kReferenceCodePage << " run: run it first";
    ASSERT_EQ(picture.width, reference.width);
    ASSERT_EQ(picture.height, reference.height);
    POINT first = {};
    EXPECT_EQ(CountDifferences(picture, reference, &first), 0)
        << "code page " << codePage << " vs " << kReferenceCodePage << ", first at " << first.x
        << "," << first.y;
}

// A control's rectangle in its dialog's client picture.
RECT InWindowPicture(HWND hCtl)
{
    RECT rc = {};
    GetWindowRect(hCtl, &rc);
    MapWindowPoints(nullptr, GetParent(hCtl), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The rectangles of the dialog's visible controls, which the system draws.
std::vector<RECT> ControlsOf(HWND hDlg)
{
    std::vector<RECT> rects;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        // The grid's keyboard place draws nothing: the grid under it is ours.
        if (!IsWindowVisible(hChild) || GetDlgCtrlID(hChild) == IDC_MONTH_GRID)
            continue;
        RECT rc = InWindowPicture(hChild);
        // A closed combo's height follows its font: take its whole box.
        RECT dropped = {};
        if (SendMessageW(hChild, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped))) {
            MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&dropped), 2);
            UnionRect(&rc, &rc, &dropped);
        }
        rects.push_back(rc);
    }
    return rects;
}

// Every window of the thread has painted (no update region left).
bool Painted(HWND hWnd)
{
    if (GetUpdateRect(hWnd, nullptr, FALSE))
        return false;
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
        if (GetUpdateRect(hChild, nullptr, FALSE))
            return false;
    return true;
}

class CodePagePictures : public ZelDlgDriven {};

} // namespace

TEST_F(CodePagePictures, MainWindowAndTipReadTheSame)
{
    // June 2009 holds a leap month, notes and festivals; 23 June is row 3, column 2.
    m_dlg.Select(2009, 6, 23);
    SetWindowPos(Dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(PumpUntil([&] { return Painted(Dlg()); }));
    Picture main = Capture(Dlg());
    main.excluded = ControlsOf(Dlg());
    ASSERT_GT(main.excluded.size(), 20u);
    KeepAndCompare("main", main);
    KeepAndCompareTexts("main-texts", Dlg());

    HWND hTip = m_dlg.m_tip.GetSafeHwnd();
    SendMessageW(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(180, 230));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hTip) && Painted(hTip); }));
    ASSERT_FALSE(m_dlg.m_tip.GetDetails().empty());
    KeepAndCompare("tip", Capture(hTip));
}

// The almanac window draws every text in its own face: its picture and its
// texts are the same under every code page.
TEST_F(CodePagePictures, AlmanacWindowReadsTheSame)
{
    m_dlg.Select(2025, 1, 1);
    SendMessageW(Dlg(), WM_SYSCOMMAND, IDM_ALMANAC, 0);
    const HWND hAlmanac = FindWindowW(L"#32770", L"黄历");
    ASSERT_NE(hAlmanac, nullptr);
    SetWindowPos(hAlmanac, HWND_TOP, 720, 20, 0, 0, SWP_NOSIZE);
    ASSERT_TRUE(PumpUntil([&] { return Painted(hAlmanac); }));
    KeepAndCompare("almanac", Capture(hAlmanac));
    KeepAndCompareTexts("almanac-texts", hAlmanac);
}

TEST_F(CodePagePictures, AboutBoxSaysTheSame)
{
    CAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    KeepAndCompareTexts("about-texts", about.m_hWnd);
}
