// Drawing the year's page and the lines under a page: the year window paints
// with it, and the printer gets the very same calls at its own pixels. What
// is drawn, in which colour and where, comes from year_view.h; these only
// draw, with fonts made at the layout's sizes.
#pragma once

#include "gdi.h"
#include "year_view.h"

#include <vector>

// The window's marks on the page; a printed page has none.
struct YearPageMarks {
    bool bDaysFocus = false;  // the focus rectangle on the selected day
    int nLine = -1;           // the holiday line the list's cursor is on
    bool bLinesFocus = false; // the focus rectangle on that line
};

// The title, the twelve months and the holiday lines of view in layout.
void DrawYearPage(CDC& dc, const YearView& view, const YearLayout& layout,
                  const YearPageMarks& marks = {});

// Lines of runs, each from the left of its box, em high, cut at its right.
void DrawPageLines(CDC& dc, const std::vector<PageLine>& lines, const std::vector<PageBox>& boxes,
                   int em);

// A text centred in box in a face of em height (GBK face name).
void DrawCentredText(CDC& dc, const std::string& text, const PageBox& box, int em, const char* face,
                     ZelColor color, bool bold = false);
