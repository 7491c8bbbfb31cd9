/*
 * Fills the almanac window's rows for a Gregorian date: the date and weekday, the lunar and
 * stem-branch rows copied from the day panel, then the labelled almanac rows. A real day outside
 * the almanac's years keeps its first three rows and gets the no-almanac text in the 宜 row.
 */
#include "almanac_view.h"

#include "almanac.h"
#include "calendar_engine.h"
#include "day_texts.h"
#include "format.h"

namespace {

// The panel's lines that the window repeats (BuildDayPanel).
constexpr int kPanelLunarLine = 5;
constexpr int kPanelGanZhiLine = 6;

} // namespace

std::string GetNoAlmanacText()
{
    return Format("黄历只载%d年至%d年", kFirstLunarYear, kLastLunarYear);
}

AlmanacView BuildAlmanacView(int year, int month, int day)
{
    AlmanacView view;
    // Returning here leaves every row empty and keeps BuildDayPanel from being asked for a date
    // that does not exist.
    if (!IsValidDate(year, month, day))
        return view;
    // The panel's wording of the lunar date and the stem-branch names.
    const DayPanel panel = BuildDayPanel(year, month, day);
    view[kAlmanacDateRow] =
        Format("%d年%d月%d日 ", year, month, day) + GetWeekdayName(year, month, day);
    view[kAlmanacLunarRow] = panel.lines[kPanelLunarLine].text;
    view[kAlmanacGanZhiRow] = panel.lines[kPanelGanZhiLine].text;
    const DayAlmanac almanac = GetDayAlmanac(year, month, day);
    // GetDayAlmanac empties every field when it has no almanac, so an empty 建除 alone tells that
    // case apart.
    if (almanac.jianchu.empty()) {
        view[kAlmanacYiRow] = GetNoAlmanacText();
        return view;
    }
    view[kAlmanacYiRow] = kAlmanacYiLabel + almanac.yi;
    view[kAlmanacJiRow] = kAlmanacJiLabel + almanac.ji;
    view[kAlmanacJianchuRow] = kAlmanacJianchuLabel + almanac.jianchu + "日";
    view[kAlmanacChongshaRow] = kAlmanacChongshaLabel + almanac.chongsha;
    view[kAlmanacPengzuRow] = kAlmanacPengzuLabel + almanac.pengzu;
    return view;
}
