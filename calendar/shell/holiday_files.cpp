/*
 * Reads the user's holiday and own-days files through the shared loaders, passing
 * win32::GbkFromUtf8 for their text, and turns the faults of both into one start-up message. The
 * message sorts faults into whole refused files and single refused lines of each kind. It lists
 * them in that order, at most kMaxListedFaults entries across all groups, then counts the rest.
 */
#include "holiday_files.h"

#include "text.h"

namespace {

// Why a whole file was not used, in the words the message shows.
std::wstring FileReason(const UserFileFault& fault)
{
    switch (fault.read) {
    case FileRead::TooLarge:
        // The text below names the limit, so it must change together with kMaxUserFileBytes.
        static_assert(kMaxUserFileBytes == 1 << 20, "the text names the limit");
        return L"文件超过 1 MiB";
    // The system's error text is UTF-8, so it is widened as UTF-8.
    case FileRead::Failed: return win32::WidenUtf8(fault.error);
    case FileRead::Read:
    case FileRead::Missing: break;
    }
    return win32::Widen(fault.reason); // read, but its text refused as a whole
}

} // namespace

UserHolidays LoadHolidaySchedule(const std::vector<std::string>& paths)
{
    return LoadUserHolidays(paths, win32::GbkFromUtf8);
}

UserOwnDays LoadOwnDays(const std::vector<std::string>& paths)
{
    return LoadUserOwnDays(paths, win32::GbkFromUtf8);
}

std::wstring UserFileFaultMessage(const std::vector<UserFileFault>& holidayFaults,
                                  const std::vector<UserFileFault>& ownDayFaults)
{
    std::vector<const UserFileFault*> files;
    std::vector<const UserFileFault*> lines;
    std::vector<const UserFileFault*> ownLines;
    for (const UserFileFault& fault : holidayFaults)
        (fault.nLine > 0 ? lines : files).push_back(&fault);
    for (const UserFileFault& fault : ownDayFaults)
        (fault.nLine > 0 ? ownLines : files).push_back(&fault);
    const size_t faults = holidayFaults.size() + ownDayFaults.size();

    std::wstring text;
    size_t listed = 0;
    // The limit counts entries across all groups. With 12 holiday line faults and none else, lines
    // lists 10, ownLines is skipped, and the end says 2 more.
    auto list = [&](const std::vector<const UserFileFault*>& group, const wchar_t* heading) {
        if (group.empty() || listed == kMaxListedFaults)
            return;
        // With the heading's own blank line, each group after the first starts after an empty
        // line.
        if (!text.empty())
            text += L"\n";
        text += heading;
        for (size_t i = 0; i < group.size() && listed < kMaxListedFaults; ++i, ++listed) {
            const UserFileFault& fault = *group[i];
            text += win32::WidenUtf8(fault.path);
            if (fault.nLine > 0)
                text +=
                    L" 第 " + std::to_wstring(fault.nLine) + L" 行：" + win32::Widen(fault.reason);
            else
                text += L"：" + FileReason(fault);
            text += L"\n";
        }
    };
    list(files, L"以下文件未被采用：\n\n");
    list(lines, L"节假日文件中有以下错误，这些行未被采用，其余各行照常使用：\n\n");
    list(ownLines, L"纪念日文件中有以下错误，这些行未被采用，其余各行照常使用：\n\n");
    // faults counts every fault of both kinds, listed or not.
    if (faults > listed)
        text += L"……另有 " + std::to_wstring(faults - listed) + L" 处错误\n";
    return text;
}
