/*
 * Draws the year page on any device context, screen or printer, from a YearView and the YearLayout
 * that places it: the title, twelve month grids of day cells, and the holiday lines. Every size
 * comes from the layout in device pixels, so the same code serves the window and the printout, and
 * line width grows with the page. DrawYearPage sets transparent text for the whole pass and
 * restores it afterwards. It makes each font once per call and draws in a fixed order: selection
 * fills first, then text, then focus rectangles on top.
 */
#include "year_page.h"

#include <algorithm>

namespace {

const char kTextFace[] = "宋体";
const char kNumberFace[] = "Arial";

RECT ToRect(const PageBox& box)
{
    return {box.left, box.top, box.right, box.bottom};
}

// A font whose characters are em high: a Chinese character is then em wide.
CFont MakeFont(int em, const char* face, bool bold)
{
    CFont font;
    // A negative height asks for character height, not cell height. em is clamped to 1 so that an
    // em of 0 from the layout still gives a font.
    font.CreateFont(-std::max(1, em), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                    face);
    return font;
}

void DrawInBox(CDC& dc, const std::string& text, const PageBox& box, UINT format, ZelColor color)
{
    RECT rect = ToRect(box);
    // The colour is set for this one text and restored, so callers need not track it.
    const COLORREF oldColor = dc.SetTextColor(color);
    dc.DrawText(text, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(oldColor);
}

void FillBox(CDC& dc, const PageBox& box, ZelColor color)
{
    CBrush brush(color);
    dc.FillRect(ToRect(box), brush);
}

void FrameBox(CDC& dc, const PageBox& box, ZelColor color, int width)
{
    // Four strips of the given width laid inside the box; they overlap at the corners.
    for (const PageBox& side : {PageBox{box.left, box.top, box.right, box.top + width},
                                PageBox{box.left, box.bottom - width, box.right, box.bottom},
                                PageBox{box.left, box.top, box.left + width, box.bottom},
                                PageBox{box.right - width, box.top, box.right, box.bottom}})
        FillBox(dc, side, color);
}

// One device pixel per 400th of the page's shorter side: a hairline on the
// screen, a quarter of a millimetre on paper.
int LineWidth(const PageBox& page)
{
    // A 940 x 620 page gives 620 / 400 = 1 pixel; a shorter side of 4800 device pixels gives 12.
    return std::max(1, std::min(page.Width(), page.Height()) / 400);
}

struct DayFonts {
    CFont number;
    CFont note;
    CFont mark;
};

void DrawDay(CDC& dc, const YearDay& day, const PageBox& cell, const YearLayout& layout,
             const DayFonts& fonts, int line)
{
    // The corner is half the number height, at least 2: an nNumberEm of 12 gives 6. The region
    // reaches one pixel past the cell's right and bottom.
    if (day.bSelected) {
        CRgn mark;
        CBrush brush(clrSelection);
        const int corner = std::max(2, layout.nNumberEm / 2);
        if (mark.CreateRoundRectRgn(cell.left, cell.top, cell.right + 1, cell.bottom + 1, corner,
                                    corner))
            dc.FillRgn(mark, brush);
    }
    // Drawn after the selection fill so today's frame stays visible on a selected day.
    if (day.bToday)
        FrameBox(dc, cell, clrBlue, line);
    const HolidayMark mark = GetHolidayMark(day.holiday);
    // The mark's box is nMarkEm wide in the top-right corner, inset by one line. The number stops
    // at it only when there is mark text; otherwise it centres on the whole cell.
    const int markLeft = cell.right - layout.nMarkEm - line;
    // With nNoteEm 0 the note band and its gap vanish, and noteTop is the cell bottom.
    const int noteTop = cell.bottom - layout.nNoteEm - (layout.nNoteEm ? line : 0);
    const PageBox numberBox = {cell.left, cell.top, mark.text.empty() ? cell.right : markLeft,
                               noteTop};
    {
        CSelection sel(dc, fonts.number);
        DrawInBox(dc, day.number, numberBox, DT_CENTER | DT_VCENTER, ColorOf(day.numberColor));
    }
    if (layout.nNoteEm > 0 && !day.note.empty()) {
        CSelection sel(dc, fonts.note);
        DrawInBox(dc, day.note, {cell.left, noteTop, cell.right, cell.bottom},
                  DT_CENTER | DT_TOP | DT_NOCLIP, ColorOf(day.noteColor));
    } else if (day.bMarked) {
        // No room for the note: a dot under the number in the festival's colour.
        const int size = std::max(2, layout.nNumberEm / 5);
        // An nNumberEm of 20 gives a 4-pixel dot. In a 24-pixel-high cell it ends 2 pixels above
        // the bottom, centred across the cell.
        const int middle = (cell.left + cell.right) / 2;
        const int bottom = cell.bottom - std::max(1, cell.Height() / 12);
        FillBox(dc, {middle - size / 2, bottom - size, middle - size / 2 + size, bottom},
                ColorOf(day.markColor));
    }
    if (!mark.text.empty()) {
        CSelection sel(dc, fonts.mark);
        DrawInBox(dc, mark.text,
                  {markLeft, cell.top + line, cell.right - line, cell.top + line + layout.nMarkEm},
                  DT_CENTER | DT_VCENTER | DT_NOCLIP, ColorOf(mark.color));
    }
}

} // namespace

void DrawCentredText(CDC& dc, const std::string& text, const PageBox& box, int em, const char* face,
                     ZelColor color, bool bold)
{
    const CFont font = MakeFont(em, face, bold);
    CSelection sel(dc, font);
    DrawInBox(dc, text, box, DT_CENTER | DT_VCENTER, color);
}

void DrawPageLines(CDC& dc, const std::vector<PageLine>& lines, const std::vector<PageBox>& boxes,
                   int em)
{
    const CFont font = MakeFont(em, kTextFace, false);
    CSelection sel(dc, font);
    // Lines and boxes are paired up to the shorter list; a line without a box is not drawn.
    const size_t count = std::min(lines.size(), boxes.size());
    for (size_t i = 0; i < count; ++i) {
        PageBox box = boxes[i];
        for (const TextRun& run : lines[i].runs) {
            // Each run starts where the last one's text ended. Without DT_NOCLIP, DrawText clips
            // to the box, and once the box is used up the rest of the line is dropped.
            if (box.left >= box.right)
                break;
            DrawInBox(dc, run.text, box, DT_LEFT | DT_VCENTER, ColorOf(run.color));
            box.left += dc.GetTextExtent(run.text).cx;
        }
    }
}

void DrawYearPage(CDC& dc, const YearView& view, const YearLayout& layout,
                  const YearPageMarks& marks)
{
    // Transparent text keeps selection fills and frames drawn under the text from being painted
    // over.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int line = LineWidth(layout.page);
    DrawCentredText(dc, view.title, layout.title, layout.nTitleEm, kTextFace, clrBlue, true);

    const DayFonts fonts = {MakeFont(layout.nNumberEm, kNumberFace, true),
                            MakeFont(layout.nNoteEm, kTextFace, false),
                            MakeFont(layout.nMarkEm, kTextFace, false)};
    const CFont monthFont = MakeFont(layout.nMonthTitleEm, kTextFace, true);
    const CFont weekdayFont = MakeFont(layout.nWeekdayEm, kTextFace, false);
    // Both view.months and layout.months are indexed 0..11 without a size check.
    for (int i = 0; i < 12; ++i) {
        const YearMonth& month = view.months[i];
        const YearMonthLayout& box = layout.months[i];
        {
            CSelection sel(dc, monthFont);
            DrawInBox(dc, month.title, box.title, DT_CENTER | DT_VCENTER, clrBlue);
        }
        {
            CSelection sel(dc, weekdayFont);
            for (int column = 0; column < kGridColumns; ++column)
                DrawInBox(dc, view.weekdays[column], box.weekdays[column], DT_CENTER | DT_VCENTER,
                          column == 0 || column == kGridColumns - 1 ? clrRed : clrDarkGrey);
        }
        const PageBox& weekdays = box.weekdays[0];
        // A rule as high as one line, along the bottom of the weekday row, from the first weekday
        // box to the right edge of the last.
        FillBox(dc,
                {weekdays.left, weekdays.bottom - line, box.weekdays[kGridColumns - 1].right,
                 weekdays.bottom},
                clrGrey);
        for (size_t d = 0; d < month.days.size(); ++d) {
            // A month starting in column 6 with 31 days ends in cell 6 + 30 = 36.
            const int cell = month.nFirstColumn + static_cast<int>(d); // 0..36
            DrawDay(dc, month.days[d], box.cells[cell], layout, fonts, line);
        }
    }

    // The selected line is filled before the line text, so the text lies on top.
    if (marks.nLine >= 0 && marks.nLine < static_cast<int>(layout.lines.size()) &&
        marks.bLinesFocus)
        FillBox(dc, layout.lines[marks.nLine], clrSelection);
    DrawPageLines(dc, view.holidays, layout.lines, layout.nLineEm);

    if (marks.bDaysFocus) {
        for (int i = 0; i < 12; ++i) {
            const YearMonth& month = view.months[i];
            for (size_t d = 0; d < month.days.size(); ++d) {
                if (!month.days[d].bSelected)
                    continue;
                // Inset by one pixel so the focus rectangle sits inside the cell's edge.
                RECT rect = ToRect(layout.months[i].cells[month.nFirstColumn + d]);
                ::InflateRect(&rect, -1, -1);
                // DrawFocusRect draws by XOR, so each selected day is drawn once; a second draw on
                // the same place would remove it.
                dc.DrawFocusRect(rect);
            }
        }
    }
    // The line's focus rectangle is drawn after its text, over the whole line box.
    if (marks.bLinesFocus && marks.nLine >= 0 &&
        marks.nLine < static_cast<int>(layout.lines.size()))
        dc.DrawFocusRect(ToRect(layout.lines[marks.nLine]));
    dc.SetBkMode(oldMode);
}
