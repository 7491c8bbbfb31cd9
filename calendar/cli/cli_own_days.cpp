/*
 * Connects zelcal's own-day commands to the shared readers: LoadOwnDays returns the user's days
 * and reports file faults on standard error, and CheckOwnDaysFile prints one file's days, then its
 * faults or an ok count.
 */
#include "cli_own_days.h"

#include "arguments.h"
#include "cli_user_files.h"

COwnDays LoadOwnDays(const GbkToUtf8& toUtf8, CStandardStream& standardError)
{
    UserOwnDays loaded = LoadUserOwnDays(OwnDaysFilePaths(), GbkFromUtf8);
    ReportFileFaults(loaded.faults, toUtf8, standardError);
    return std::move(loaded.days);
}

int CheckOwnDaysFile(const std::string& path, COutput& out)
{
    const OwnDaysFile file = ReadOwnDaysFile(ReadCheckedFile(path), GbkFromUtf8);
    // As the calendar takes them: COwnDays keeps each day once.
    const COwnDays days(file.days);
    for (const OwnDay& day : days.Days()) {
        out.Put(OwnDayLine(day));
        out.NewLine();
    }
    PrintFileFaults(out, path, file.faults);
    if (!file.faults.empty())
        return kExitBadInput;
    out.Put("ok: " + std::to_string(days.Days().size()) + " 个纪念日");
    out.NewLine();
    return 0;
}
