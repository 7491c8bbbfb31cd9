#include "file_write.h"

#include "text.h"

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
// Tries of temporary names before giving up: each clash is another program's
// temporary file of the same moment.
constexpr int kTemporaryNameTries = 100;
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

// A name no other run picks at the same moment: the process id and a clock,
// mixed (splitmix64), then stepped on each clash.
std::wstring TemporaryName(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::wstring name = L".zelcal-";
    for (int shift = 28; shift >= 0; shift -= 4)
        name += L"0123456789abcdef"[(z >> shift) & 0xF];
    return name;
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

// Writes a complete new file beside target, then moves it over target.
DWORD ReplaceWhole(const std::wstring& target, std::string_view bytes)
{
    std::wstring folder = FolderOf(target);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    std::uint64_t state = (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                          static_cast<std::uint64_t>(counter.QuadPart);
    std::wstring temporary;
    HANDLE hCreated = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kTemporaryNameTries && hCreated == INVALID_HANDLE_VALUE; ++i) {
        temporary = folder + TemporaryName(state);
        hCreated = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD error = hCreated == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (error != 0 && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    CFileHandle file(hCreated);
    if (!file.IsValid())
        return ERROR_FILE_EXISTS;
    DWORD error = WriteAll(file.Get(), bytes);
    if (error == 0 && !FlushFileBuffers(file.Get()))
        error = GetLastError();
    if (!file.Close() && error == 0)
        error = GetLastError();
    if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0)
        DeleteFileW(temporary.c_str());
    return error;
}

} // namespace

DWORD WriteWholeFile(std::string_view utf8Path, std::string_view bytes)
{
    std::wstring path = WidenUtf8(utf8Path);
    if (path.empty())
        return ERROR_INVALID_NAME;
    // What is there now: nothing, a file on disk (through any link), a
    // folder, or something else.
    CFileHandle existing(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!existing.IsValid()) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ReplaceWhole(path, bytes) : error;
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
    return ReplaceWhole(target, bytes);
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
