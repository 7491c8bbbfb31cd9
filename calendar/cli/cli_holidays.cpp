#include "cli_holidays.h"

#include "arguments.h"
#include "cli_user_files.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// What a day is in a holiday file: 休, 班, or 无 for a day the file removes.
const char* KindText(HolidayKind kind)
{
    return kind == HolidayKind::Off ? "休" : kind == HolidayKind::Work ? "班" : "无";
}

// The days of merged that the file decides: every day of a year its notices
// replace, every day of a holiday its amendments change (an extension's
// whole grown block), and the days its lines name; a 无 line's day, gone from
// the schedule, as the line itself.
std::vector<HolidayDay> DaysOfFile(const HolidayFile& file, const CHolidaySchedule& merged)
{
    std::set<int> years;        // replaced whole
    std::set<int> holidayDates; // holidays amended, by their own date
    std::set<int> dates;        // days named one by one
    for (const HolidayNotice& notice : file.notices) {
        // A notice read with a fault decides only the holidays it read.
        if (!notice.bAmendment && !notice.bFaulty) {
            years.insert(notice.nYear);
            continue;
        }
        for (const NoticeHoliday& holiday : notice.holidays) {
            if (holiday.nHolidayDate != 0)
                holidayDates.insert(holiday.nHolidayDate);
            for (const HolidayDay& day : holiday.days)
                dates.insert(day.nDate);
        }
    }
    for (const HolidayDay& day : file.days)
        dates.insert(day.nDate);

    // A schedule's days lie within a year of their holiday's own date.
    std::set<int> scanYears;
    for (int year : years)
        scanYears.insert({year - 1, year, year + 1});
    for (int date : holidayDates)
        scanYears.insert({date / 10000 - 1, date / 10000, date / 10000 + 1});
    for (int date : dates)
        scanYears.insert(date / 10000);

    std::vector<HolidayDay> days;
    for (int year : scanYears) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= SolarMonthDays(year, month); ++day) {
                const HolidayDay* found = merged.Find(year, month, day);
                if (found && (years.count(found->nHolidayDate / 10000) ||
                              holidayDates.count(found->nHolidayDate) || dates.count(found->nDate)))
                    days.push_back(*found);
            }
        }
    }
    for (const HolidayDay& line : file.days) {
        if (line.kind == HolidayKind::None &&
            !merged.Find(line.nDate / 10000, line.nDate / 100 % 100, line.nDate % 100))
            days.push_back(line);
    }
    std::sort(days.begin(), days.end(),
              [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
    return days;
}

} // namespace

CHolidaySchedule LoadHolidays(const GbkToUtf8& toUtf8, CStandardStream& standardError)
{
    UserHolidays loaded = LoadUserHolidays(HolidayFilePaths(), GbkFromUtf8);
    ReportFileFaults(loaded.faults, toUtf8, standardError);
    return std::move(loaded.schedule);
}

int CheckHolidayFile(const std::string& path, COutput& out)
{
    const std::string bytes = ReadCheckedFile(path);
    const HolidayFile file =
        ReadHolidaySource(path == "-" ? std::string_view() : path, bytes, GbkFromUtf8);
    CHolidaySchedule merged;
    merged.Merge(std::vector<HolidayFile>{file});
    const std::vector<HolidayDay> days = DaysOfFile(file, merged);
    for (const HolidayDay& day : days) {
        out.Put(FormatYmd(day.nDate) + "\t" + KindText(day.kind) + "\t" + day.name + "\t" +
                FormatYmd(day.nHolidayDate));
        out.NewLine();
    }
    PrintFileFaults(out, path, file.faults);
    if (!file.faults.empty())
        return kExitBadInput;
    out.Put("ok: " + std::to_string(days.size()) + " 天");
    out.NewLine();
    return 0;
}
