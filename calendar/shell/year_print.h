// One page to the printer: the system's print dialog, loaded from the system
// folder, and a document of one page drawn by the caller into the page's
// content (the printable area less 10 mm margins), in the printer's pixels.
// The same drawing code paints the screen; a test draws it into a picture
// of a page's size.
#pragma once

#include "gdi.h"
#include "year_view.h"

#include <functional>
#include <string>

namespace year_print {

// Margins kept from each edge of the sheet.
constexpr int kMarginTenthsMm = 100;

// Draws the page into content (device pixels of dc) for a device of dpi.
using PageDrawer = std::function<void(CDC& dc, const PageBox& content, int dpi)>;

// The system's print dialog (PrintDlgW of comdlg32, from the system folder)
// for a page of the whole document; the printer, paper and orientation
// chosen last are offered again. A device context for the chosen printer,
// which the caller deletes; nullptr when the user cancelled or no printer
// could be had (the dialog itself says why).
HDC ChoosePrinter(HWND hOwner);

// The content of a device's page: a printer's sheet less the margins, or a
// device that is no printer (a picture) taken as the sheet itself.
PageBox PageContent(HDC hdc);

// A document named docName of one page drawn by draw. False when the system
// refused a step (the document is then abandoned).
bool PrintOnePage(HDC hdc, const std::string& docName, const PageDrawer& draw);

} // namespace year_print
