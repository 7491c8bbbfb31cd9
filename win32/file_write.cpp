#include "file_write.h"

#include "text.h"
#include "whole_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace win32 {
namespace {

// Owns a file handle.
class CFileHandle {
public:
    explicit CFileHandle(HANDLE hFile) : m_hFile(hFile) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    CFileHandle& operator=(CFileHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_hFile = std::exchange(other.m_hFile, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

    bool IsValid() const { return m_hFile != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_hFile; }
    // False (and GetLastError) when the close itself failed.
    bool Close()
    {
        HANDLE hFile = std::exchange(m_hFile, INVALID_HANDLE_VALUE);
        return hFile == INVALID_HANDLE_VALUE || CloseHandle(hFile);
    }

private:
    HANDLE m_hFile;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kWriteChunk = 1 << 20; // bytes per WriteFile

// All of bytes to hFile; 0 or the error.
DWORD WriteAll(HANDLE hFile, std::string_view bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kWriteChunk));
        DWORD written = 0;
        if (!WriteFile(hFile, bytes.data() + done, chunk, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

// The folder part of a path with its separator ("" for a bare name, "C:"
// for a drive-relative one).
std::wstring FolderOf(const std::wstring& path)
{
    size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// The file that path names once its links are followed; path itself when the
// system cannot say.
std::wstring FinalPath(HANDLE hFile, const std::wstring& path)
{
    DWORD length = GetFinalPathNameByHandleW(hFile, nullptr, 0, FILE_NAME_NORMALIZED);
    if (length == 0)
        return path;
    std::wstring final(length, L'\0');
    length = GetFinalPathNameByHandleW(hFile, final.data(), length, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= final.size())
        return path;
    final.resize(length);
    return final;
}

// Writes straight into what path names (a device or a pipe).
DWORD WriteInPlace(const std::wstring& path, std::string_view bytes)
{
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return GetLastError();
    if (DWORD error = WriteAll(file.Get(), bytes))
        return error;
    return file.Close() ? 0 : GetLastError();
}

enum class PathState { Present, Gone, Unknown };

PathState StateOf(const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return PathState::Present;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathState::Gone
                                                                          : PathState::Unknown;
}

// The system's calls of the whole-file write. A file that exists is
// replaced by ReplaceFileW, which keeps its attributes, security and streams;
// a new one is moved into place.
class CWholeFileOps {
public:
    using String = std::wstring;
    using Error = DWORD;
    struct File {
        CFileHandle handle{INVALID_HANDLE_VALUE};
    };

    CWholeFileOps(bool bReplacing, ReplaceFileCall replace)
        : m_bReplacing(bReplacing), m_replace(replace)
    {
    }

    static String FolderOf(const String& path) { return win32::FolderOf(path); }
    static Error CreateNew(const String& path, File& file)
    {
        file.handle = CFileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.handle.IsValid() ? 0 : GetLastError();
    }
    static bool IsClash(Error error)
    {
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    }
    static Error WriteAll(File& file, std::string_view bytes)
    {
        return win32::WriteAll(file.handle.Get(), bytes);
    }
    static Error Finish(File& file)
    {
        return FlushFileBuffers(file.handle.Get()) ? 0 : GetLastError();
    }
    static Error Close(File& file) { return file.handle.Close() ? 0 : GetLastError(); }
    Error Replace(const String& temporary, const String& target)
    {
        if (!m_bReplacing)
            return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)
                       ? 0
                       : GetLastError();
        // A backup name of our own: a replace that stops halfway leaves the
        // original there rather than under a name nobody knows.
        const String backup = temporary + L".old";
        if (m_replace(target.c_str(), temporary.c_str(), backup.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            DeleteFileW(backup.c_str());
            return 0;
        }
        const DWORD error = GetLastError();
        // Any other failure moved nothing: the original stands, and the
        // temporary file goes.
        if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
            error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            return error;
        // 1176: the new file was not moved in; with a backup name the
        // original keeps its name (without one it would be gone). 1177: the
        // original is under the backup name and its own name is free.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && StateOf(target) == PathState::Present)
            return error;
        if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            DeleteFileW(backup.c_str());
            return 0;
        }
        // The new bytes stay where they are; the original goes back to its
        // name if it can, else stays under the backup name. Both are named.
        m_kept.newBytes = temporary;
        if (StateOf(backup) != PathState::Gone &&
            !MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            m_kept.oldFile = backup;
        return error;
    }
    void Remove(const String& path) const
    {
        if (path != m_kept.newBytes)
            DeleteFileW(path.c_str());
    }
    static Error ClashError() { return ERROR_FILE_EXISTS; }

    struct Kept {
        String newBytes;
        String oldFile;
    };
    const Kept& KeptFiles() const { return m_kept; }

private:
    bool m_bReplacing;
    ReplaceFileCall m_replace;
    Kept m_kept;
};

// Writes a complete new file beside target, then puts it in target's place.
DWORD ReplaceWhole(const std::wstring& target, std::string_view bytes, bool bReplacing,
                   KeptFiles* kept, ReplaceFileCall replace)
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const std::uint64_t seed = (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                               static_cast<std::uint64_t>(counter.QuadPart);
    CWholeFileOps ops(bReplacing, replace);
    const DWORD error = whole_file::WriteViaTemporary(ops, target, bytes, seed);
    if (kept) {
        kept->newBytes = NarrowUtf8(ops.KeptFiles().newBytes);
        kept->oldFile = NarrowUtf8(ops.KeptFiles().oldFile);
    }
    return error;
}

} // namespace

DWORD WriteWholeFile(std::string_view utf8Path, std::string_view bytes, KeptFiles* kept,
                     ReplaceFileCall replace)
{
    if (kept)
        *kept = {};
    std::wstring path = WidenUtf8(utf8Path);
    if (path.empty())
        return ERROR_INVALID_NAME;
    // What is there now: nothing, a file on disk (through any link), a
    // folder, or something else.
    CFileHandle existing(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!existing.IsValid()) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ReplaceWhole(path, bytes, false, kept, replace) : error;
    }
    if (GetFileType(existing.Get()) != FILE_TYPE_DISK) {
        existing.Close();
        return WriteInPlace(path, bytes);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(existing.Get(), &info))
        return GetLastError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return ERROR_ACCESS_DENIED; // what opening a folder to write gives
    std::wstring target = FinalPath(existing.Get(), path);
    existing.Close();
    return ReplaceWhole(target, bytes, true, kept, replace);
}

DWORD WriteConsoleUtf8(HANDLE hConsole, std::string_view utf8)
{
    constexpr size_t kConsoleChunk = 4096; // characters: old consoles refuse long writes
    const std::wstring wide = WidenUtf8(utf8);
    for (size_t done = 0; done < wide.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min(wide.size() - done, kConsoleChunk));
        DWORD written = 0;
        if (!WriteConsoleW(hConsole, wide.data() + done, chunk, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

DWORD WriteConsoleUtf8(std::string_view utf8)
{
    CFileHandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    if (!console.IsValid())
        return GetLastError();
    if (DWORD error = WriteConsoleUtf8(console.Get(), utf8))
        return error;
    return console.Close() ? 0 : GetLastError();
}

std::string ErrorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    if (buffer)
        LocalFree(buffer);
    // One line: the system's texts end in a full stop and CRLF.
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.' || text.back() == 0x3002))
        text.pop_back();
    if (text.empty())
        return "error " + std::to_string(error);
    return NarrowUtf8(text);
}

DWORD ReadWholeFile(std::string_view utf8Path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    CFileHandle file(CreateFileW(WidenUtf8(utf8Path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return GetLastError();
    char buffer[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
            bytes.clear();
            return GetLastError();
        }
        if (read == 0)
            return 0;
        if (bytes.size() + read > maxBytes) {
            bytes.clear();
            return ERROR_FILE_TOO_LARGE;
        }
        bytes.append(buffer, read);
    }
}

std::vector<std::string> FileNamesIn(std::string_view utf8Folder)
{
    std::vector<std::string> names;
    std::wstring pattern = WidenUtf8(utf8Folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE hFind = FindFirstFileW(pattern.c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(NarrowUtf8(name));
    } while (FindNextFileW(hFind, &found));
    FindClose(hFind);
    return names;
}

} // namespace win32
