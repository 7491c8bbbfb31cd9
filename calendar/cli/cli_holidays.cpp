#include "cli_holidays.h"

#include "arguments.h"
#include "shown_argument.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

const char kStandardInputName[] = "<stdin>";

// "PATH:LINE: reason", or "PATH: reason" for a text refused as a whole.
std::string FaultPlace(const std::string& path, int line)
{
    return line > 0 ? path + ":" + std::to_string(line) + ": " : path + ": ";
}

// Why a file was not read, after "cannot read PATH: ".
std::string ReadFailure(FileRead read, const std::string& error)
{
    static_assert(kMaxUserFileBytes == 1 << 20, "the text names the limit");
    return read == FileRead::Missing    ? "no such file"
           : read == FileRead::TooLarge ? "larger than 1 MiB"
                                        : error;
}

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
        if (!notice.bAmendment) {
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
    for (const UserFileFault& fault : loaded.faults) {
        if (fault.read != FileRead::Read) {
            standardError.Write("zelcal: cannot read " + fault.path + ": " +
                                ReadFailure(fault.read, fault.error) + "\n");
        } else {
            standardError.Write("zelcal: " + FaultPlace(fault.path, fault.nLine) +
                                toUtf8(fault.reason) + "\n");
        }
    }
    return std::move(loaded.schedule);
}

int CheckHolidayFile(const std::string& path, COutput& out)
{
    const bool standardInput = path == "-";
    UserFileRead read = standardInput ? ReadStandardInput() : ReadUserFile(path);
    if (read.result != FileRead::Read) {
        throw BadInput{"cannot read " +
                       (standardInput ? std::string("standard input") : ShowArgument(path)) + ": " +
                       ReadFailure(read.result, read.error)};
    }
    const HolidayFile file =
        ReadHolidaySource(standardInput ? std::string_view() : path, read.bytes, GbkFromUtf8);
    CHolidaySchedule merged;
    merged.Merge(std::vector<HolidayFile>{file});
    const std::vector<HolidayDay> days = DaysOfFile(file, merged);
    for (const HolidayDay& day : days) {
        out.Put(FormatYmd(day.nDate) + "\t" + KindText(day.kind) + "\t" + day.name + "\t" +
                FormatYmd(day.nHolidayDate));
        out.NewLine();
    }
    const std::string shownPath = standardInput ? kStandardInputName : path;
    for (const HolidayFault& fault : file.faults) {
        out.PutUtf8(FaultPlace(shownPath, fault.nLine), ColorRole::Black, false);
        out.Put(fault.reason);
        out.NewLine();
    }
    if (!file.faults.empty())
        return kExitBadInput;
    out.Put("ok: " + std::to_string(days.size()) + " 天");
    out.NewLine();
    return 0;
}
