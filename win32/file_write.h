#pragma once
// Files named by UTF-8 paths, reached only through UTF-16: the narrow C
// library and the A functions would read the path in the ANSI code page, so
// a Chinese name would not open on an English system (nor anything outside
// the code page on any system). Every open, create, move and delete of such a
// path happens here.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The system's ReplaceFileW; a test passes its own to stand in for the
// system's rare failures halfway.
using ReplaceFileCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup,
                                      DWORD flags, LPVOID exclude, LPVOID reserved);

// What a failed write left that exists nowhere else, as UTF-8 paths (empty
// when nothing): the new bytes in the temporary file, and the old file
// under the backup name where it could not be given its own back.
struct KeptFiles {
    std::string newBytes;
    std::string oldFile;
};

// Writes bytes to the file at utf8Path as a whole. A regular file, or one
// that does not exist, is replaced only once a complete copy is on disk: a
// temporary file of a short unique name, created new (CREATE_NEW) in the
// target's folder, is moved over it. On a failure that left the original in
// place the temporary file is deleted, so nothing is left under any name;
// where the system's replace stopped halfway (the original moved away, the
// new file not moved in) the new file is moved into place, and what cannot
// be put back is kept and named in kept, never deleted. A symbolic link is
// written through to its target; anything that is not a file on disk (NUL,
// a console, a pipe) is written in place. Returns 0, or the Win32 error of
// the step that failed.
DWORD WriteWholeFile(std::string_view utf8Path, std::string_view bytes, KeptFiles* kept = nullptr,
                     ReplaceFileCall replace = ::ReplaceFileW);

// The whole file at utf8Path into bytes (at most maxBytes, else
// ERROR_FILE_TOO_LARGE and no bytes). The file is shared with every other
// kind of access, so that one an editor holds open still reads. Returns 0,
// or the Win32 error: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when there
// is no such file.
DWORD ReadWholeFile(std::string_view utf8Path, std::string& bytes, std::size_t maxBytes);

// The names in the folder at utf8Folder (files and folders, without "." and
// ".."), as UTF-8; none when it cannot be listed.
std::vector<std::string> FileNamesIn(std::string_view utf8Folder);

// UTF-8 text to a console's screen as characters (WriteConsoleW), so that it
// reads right under any code page. Returns 0 or the Win32 error.
DWORD WriteConsoleUtf8(HANDLE hConsole, std::string_view utf8);

// The same to this process's console, as "CON" and "CONOUT$" name it.
DWORD WriteConsoleUtf8(std::string_view utf8);

// The system's text of a Win32 error, as one line of UTF-8 without the final
// full stop; "error N" when the system has none.
std::string ErrorText(DWORD error);

} // namespace win32
