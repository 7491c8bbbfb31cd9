/*
 * Reads the user's own-days file for the dialog and writes an edited list back only if the file on
 * disk still matches what was read. ReadOwnDaysForEdit keeps the bytes it read. SaveOwnDays reads
 * the file again, compares it with that snapshot, and edits from the kept bytes so that lines the
 * edit leaves alone stay.
 */
#include "user_own_days.h"

#include "holiday_files.h"
#include "own_days_edit.h"
#include "text.h"
#include "user_file_save.h"

#include <windows.h>

OwnDaysForEdit ReadOwnDaysForEdit()
{
    OwnDaysForEdit file;
    file.path = UserOwnDaysFilePath();
    // With no path the result stays Missing with no bytes; a later save then stops at
    // MakeUserZelFolder's message if the path is still empty.
    if (file.path.empty())
        return file;
    UserFileRead read = ReadUserFile(file.path);
    file.result = read.result;
    // A read fault keeps its message and no days; SaveOwnDays returns that same message.
    if (read.result == FileRead::TooLarge || read.result == FileRead::Failed) {
        file.reason = ReadFaultText(read);
        return file;
    }
    file.bytes = std::move(read.bytes);
    file.days = ReadOwnDaysFile(file.bytes, win32::GbkFromUtf8).days;
    return file;
}

std::wstring SaveOwnDays(const OwnDaysForEdit& read, const std::vector<OwnDay>& days)
{
    const std::string target = UserOwnDaysFilePath();
    if (read.result != FileRead::Read && read.result != FileRead::Missing)
        return read.reason;
    if (std::wstring reason = MakeUserZelFolder(target); !reason.empty())
        return reason;
    // Read again once the folder exists, so a file made or changed since the dialog opened is
    // seen.
    const UserFileRead current = ReadUserFile(target);
    if (current.result != FileRead::Read && current.result != FileRead::Missing)
        return ReadFaultText(current);
    // Another path, a file now present or gone, or other bytes all refuse the save rather than
    // overwrite what was written meanwhile.
    if (target != read.path || current.result != read.result || current.bytes != read.bytes)
        return L"文件在打开“我的纪念日”之后被改动过，请关闭后重新打开再改";

    std::string bytes;
    // The edit starts from the bytes read; past the check above they equal the file on disk.
    if (const std::string refused =
            EditOwnDaysFile(read.bytes, days, win32::GbkFromUtf8, Utf8FromGbk, bytes);
        !refused.empty())
        return win32::Widen(refused);
    return WriteUserFile(target, bytes);
}

COwnDays ReloadOwnDays()
{
    return LoadOwnDays().days;
}
