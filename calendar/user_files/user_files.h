// The user's own files, where zel and zelcal both look for them: beside the
// program, then in the user's zel folder (%APPDATA%\zel\; on Linux
// ${XDG_CONFIG_HOME:-~/.config}/zel/). And the holiday files read from there
// into one schedule, every fault tagged with its file: the files apply in
// that order, so of two sources of one kind the user's folder's wins (see
// CHolidaySchedule::Merge for the kinds).
// Paths are UTF-8; the system's side of it is in win32/user_files_win32.cpp or
// user_files_posix.cpp.
//
// This folder is the user's files as files: where they are and how they
// load (user_files.*), their bytes decided into GBK lines once, for readers
// and writers alike (text_lines.*), their lines kept byte for byte for a
// writer that changes some of them (file_lines.*), and a line's fields
// (fields.*).
#pragma once

#include "holidays.h"
#include "own_days.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A year's lines or notice take a few KB: anything this large is not one.
constexpr std::size_t kMaxUserFileBytes = 1 << 20;

// The user's holiday file: schedule lines and pasted notices (UTF-8 bytes).
inline constexpr char kHolidayFileName[] = "\xE8\x8A\x82\xE5\x81\x87\xE6\x97\xA5.txt";
// The user's own days: birthdays and memorial days (UTF-8 bytes).
inline constexpr char kOwnDaysFileName[] = "\xE7\xBA\xAA\xE5\xBF\xB5\xE6\x97\xA5.txt";

enum class FileRead {
    Read,
    Missing,  // no such file or folder: nothing to tell
    TooLarge, // over kMaxUserFileBytes
    Failed,   // the system refused; see the error
};

struct UserFileRead {
    FileRead result = FileRead::Missing;
    std::string bytes;
    std::string error; // Failed: the system's words, UTF-8
};

// ---- The system's side -------------------------------------------------------

// The program's folder and the user's zel folder, each ending in its
// separator; empty where the system cannot name it (no APPDATA, no HOME).
std::string ProgramFileFolder();
std::string UserZelFolder();

// The names of the files in a folder; none when it cannot be listed.
std::vector<std::string> FileNamesIn(const std::string& folder);

// The whole file, shared with any program that has it open.
UserFileRead ReadUserFile(const std::string& path);

// ---- Portable --------------------------------------------------------------

// The places in the order they apply, those the system could name.
std::vector<std::string> UserFileFolders();

// The community's yearly file: YYYY.json, four digits.
bool IsYearlyFileName(std::string_view name);

// The holiday files of every place in the order they apply: in each place
// its yearly files by year, then 节假日.txt (listed whether or not it exists).
std::vector<std::string> HolidayFilePaths();
// The same for the folders given (each ending in its separator), in order.
std::vector<std::string> HolidayFilePaths(const std::vector<std::string>& folders);

// The holiday file that zel's own dialogs write: 节假日.txt in the user's zel
// folder; empty when the system names no such folder.
std::string UserHolidayFilePath();

// A source's bytes by its kind: the community's JSON for a path that ends in
// .json, or for text without a path (standard input, "") that starts with
// '{'; else lines and pasted notices.
HolidayFile ReadHolidaySource(std::string_view path, std::string_view bytes,
                              const Utf8ToGbk& toGbk);

// A file that could not be read (nLine 0, read TooLarge or Failed), one whose
// text was refused as a whole (nLine 0, read Read), or one of its lines.
struct UserFileFault {
    std::string path;
    int nLine = 0;
    FileRead read = FileRead::Read;
    std::string reason; // GBK: why the line or text was refused
    std::string error;  // UTF-8: the system's words when read is Failed
};

struct UserHolidays {
    CHolidaySchedule schedule; // the built-in data with every file merged
    std::vector<UserFileFault> faults;
};

// The files of paths that exist, merged in order onto the built-in data; a
// missing file is no fault, and a file's good lines count despite its faults.
UserHolidays LoadUserHolidays(const std::vector<std::string>& paths, const Utf8ToGbk& toGbk);

// 纪念日.txt of every place, in the order they apply (listed whether or not
// it exists), and the one that zel's own dialog writes (in the user's zel
// folder; empty when the system names no such folder).
std::vector<std::string> OwnDaysFilePaths();
std::string UserOwnDaysFilePath();

struct UserOwnDays {
    COwnDays days; // the days of every file, in the order of the files
    std::vector<UserFileFault> faults;
};

// The own days of the files of paths that exist; a missing file is no fault,
// and a file's good lines count despite its faults.
UserOwnDays LoadUserOwnDays(const std::vector<std::string>& paths, const Utf8ToGbk& toGbk);
