/*
 * Connects zelcal's holiday commands to the shared user-file readers. LoadHolidays takes the
 * schedule LoadUserHolidays builds and reports its file faults on standard error; CheckHolidayFile
 * reads one file, merges it into a schedule and prints the days it decides, then its faults or an
 * ok count.
 */
#include "cli_holidays.h"

#include "arguments.h"
#include "cli_user_files.h"
#include "holiday_scope.h"

#include <vector>

CHolidaySchedule LoadHolidays(const GbkToUtf8& toUtf8, CStandardStream& standardError)
{
    UserHolidays loaded = LoadUserHolidays(HolidayFilePaths(), GbkFromUtf8);
    ReportFileFaults(loaded.faults, toUtf8, standardError);
    return std::move(loaded.schedule);
}

int CheckHolidayFile(const std::string& path, COutput& out)
{
    const std::string bytes = ReadCheckedFile(path);
    // Standard input is read with an empty name.
    const HolidayFile file =
        ReadHolidaySource(path == "-" ? std::string_view() : path, bytes, GbkFromUtf8);
    CHolidaySchedule merged;
    merged.Merge(std::vector<HolidayFile>{file});
    const std::vector<HolidayDay> days = CHolidayScope(file).DaysIn(merged);
    for (const HolidayDay& day : days) {
        out.Put(FormatYmd(day.nDate) + "\t" + HolidayKindText(day.kind) + "\t" + day.name + "\t" +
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
