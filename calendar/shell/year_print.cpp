/*
 * Shows the system print dialog and prints one page with what the user chose there.
 * SystemPrintDialog resolves PrintDlgW once for the whole run. ChoosePrinter hands the dialog the
 * device-mode and device-names blocks kept in g_last, and stores back whatever blocks it returns,
 * so the next dialog opens on the same choice. PrintOnePage wraps the caller's drawing in a
 * document of one page, passing it PageContent's box and the device's vertical dpi.
 */
#include "year_print.h"

#include "system.h"
#include "text.h"

#include <commdlg.h>

namespace year_print {

namespace {

using PrintDlgProc = BOOL(WINAPI*)(LPPRINTDLGW);

// comdlg32 is one of the system's known DLLs, but it is loaded only when the
// user prints, from the system folder as every DLL zel loads.
PrintDlgProc SystemPrintDialog()
{
    // A function-local static is initialised once, so the DLL is loaded and PrintDlgW looked up on
    // the first print only; a failed load stays nullptr for the rest of the run.
    static const PrintDlgProc proc = [] {
        HMODULE hComdlg = win32::LoadSystemDll(L"comdlg32.dll");
        return hComdlg ? reinterpret_cast<PrintDlgProc>(
                             reinterpret_cast<void*>(::GetProcAddress(hComdlg, "PrintDlgW")))
                       : nullptr;
    }();
    return proc;
}

// The printer, paper and orientation chosen last, offered again next time.
struct LastChoice {
    HGLOBAL hDevMode = nullptr;
    HGLOBAL hDevNames = nullptr;
    ~LastChoice()
    {
        if (hDevMode)
            ::GlobalFree(hDevMode);
        if (hDevNames)
            ::GlobalFree(hDevNames);
    }
};
LastChoice g_last;

} // namespace

HDC ChoosePrinter(HWND hOwner)
{
    const PrintDlgProc printDlg = SystemPrintDialog();
    if (!printDlg)
        return nullptr;
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = hOwner;
    pd.hDevMode = g_last.hDevMode;
    pd.hDevNames = g_last.hDevNames;
    // PD_RETURNDC makes the dialog create the device context returned below; page numbers and
    // selection are turned off because there is only ever one page.
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.nCopies = 1;
    const BOOL chosen = printDlg(&pd);
    // The dialog may have replaced the blocks it was given.
    g_last.hDevMode = pd.hDevMode;
    g_last.hDevNames = pd.hDevNames;
    // The caller gets nullptr here, so any device context the dialog made anyway is deleted at
    // this point.
    if (!chosen) {
        if (pd.hDC)
            ::DeleteDC(pd.hDC);
        return nullptr;
    }
    return pd.hDC;
}

PageBox PageContent(HDC hdc)
{
    SheetMetrics sheet;
    sheet.nPrintWidth = ::GetDeviceCaps(hdc, HORZRES);
    sheet.nPrintHeight = ::GetDeviceCaps(hdc, VERTRES);
    sheet.nSheetWidth = ::GetDeviceCaps(hdc, PHYSICALWIDTH);
    sheet.nSheetHeight = ::GetDeviceCaps(hdc, PHYSICALHEIGHT);
    sheet.nOffsetX = ::GetDeviceCaps(hdc, PHYSICALOFFSETX);
    sheet.nOffsetY = ::GetDeviceCaps(hdc, PHYSICALOFFSETY);
    // A device with no physical sheet size (such as a picture) takes its printable area as the
    // sheet, with no offset.
    if (sheet.nSheetWidth <= 0 || sheet.nSheetHeight <= 0) {
        sheet.nSheetWidth = sheet.nPrintWidth;
        sheet.nSheetHeight = sheet.nPrintHeight;
        sheet.nOffsetX = sheet.nOffsetY = 0;
    }
    // Tenths of a millimetre to pixels, at 254 tenths per inch: at 600 dpi, MulDiv(600, 100, 254)
    // = 236 pixels.
    const int marginX = ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSX), kMarginTenthsMm, 254);
    const int marginY = ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), kMarginTenthsMm, 254);
    return SheetContentBox(sheet, marginX, marginY);
}

bool PrintOnePage(HDC hdc, const std::string& docName, const PageDrawer& draw)
{
    if (!hdc)
        return false;
    const std::wstring name = win32::Widen(docName);
    DOCINFOW doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = name.c_str();
    if (::StartDocW(hdc, &doc) <= 0)
        return false;
    // Once StartDocW has succeeded, every later failure abandons the document with AbortDoc before
    // returning false.
    if (::StartPage(hdc) <= 0) {
        ::AbortDoc(hdc);
        return false;
    }
    {
        // Whatever the drawer selects into the context (fonts, pens, colours) is undone before
        // EndPage.
        const int saved = ::SaveDC(hdc);
        CDC dc(hdc);
        draw(dc, PageContent(hdc), ::GetDeviceCaps(hdc, LOGPIXELSY));
        ::RestoreDC(hdc, saved);
    }
    if (::EndPage(hdc) <= 0) {
        ::AbortDoc(hdc);
        return false;
    }
    return ::EndDoc(hdc) > 0;
}

} // namespace year_print
