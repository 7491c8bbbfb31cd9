/*
 * Turns each step of writing one of the user's files in the zel folder into a wide-text message
 * that is empty when the step worked: the folder made, a read fault explained, the file written
 * whole. SaveHolidayImport and SaveOwnDays call them in turn and stop at the first non-empty
 * result.
 */
#include "user_file_save.h"

#include "file_write.h"
#include "text.h"

#include <windows.h>

std::wstring MakeUserZelFolder(const std::string& target)
{
    // An empty target means the system gave no folder, so the not-found error is reported and
    // nothing is created.
    if (target.empty())
        return win32::WidenUtf8(win32::ErrorText(ERROR_ENVVAR_NOT_FOUND));
    // The user's own folder; by its UTF-16 name, which the code page may not hold.
    const std::wstring folder = win32::WidenUtf8(UserZelFolder());
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        // ERROR_ALREADY_EXISTS counts as success. Only the last folder level is made, so a missing
        // parent fails with the system's error.
        if (error != ERROR_ALREADY_EXISTS)
            return win32::WidenUtf8(win32::ErrorText(error));
    }
    return {};
}

std::wstring ReadFaultText(const UserFileRead& read)
{
    // The message states the limit itself, so this assert stops the build if kMaxUserFileBytes
    // moves off 1 << 20 (1048576 bytes).
    static_assert(kMaxUserFileBytes == 1 << 20, "the text names the limit");
    return read.result == FileRead::TooLarge ? L"文件超过 1 MiB" : win32::WidenUtf8(read.error);
}

std::wstring WriteUserFile(const std::string& target, std::string_view bytes)
{
    win32::KeptFiles kept;
    const DWORD error = win32::WriteWholeFile(target, bytes, &kept);
    if (error == 0)
        return {};
    std::wstring reason = win32::WidenUtf8(win32::ErrorText(error));
    // WriteWholeFile fills kept only with files a failed write left behind; each path it names is
    // appended on its own line.
    if (!kept.newBytes.empty())
        reason += win32::Widen("\n新的内容保存在 ") + win32::WidenUtf8(kept.newBytes);
    if (!kept.oldFile.empty())
        reason += win32::Widen("\n原来的文件现在名为 ") + win32::WidenUtf8(kept.oldFile);
    return reason;
}

std::string Utf8FromGbk(std::string_view gbk)
{
    return win32::NarrowUtf8(win32::Widen(gbk));
}
