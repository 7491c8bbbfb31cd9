// Nothing beside the program changes what it runs or loads. The shipped exes
// import only DLLs that Windows never looks for in the program's folder, and
// under Wine with Windows' search order a planted winmm.dll, wtsapi32.dll and
// rundll32.exe beside copies of keytalk.exe and zel.exe are neither loaded nor
// started.
#include "system.h"
#include "text.h"

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The build gives Unix paths; Wine maps the Unix root as Z:.
std::wstring WinePath(const char* unixPath)
{
    std::wstring path = L"Z:" + win32::Widen(unixPath);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::string Lower(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::wstring LowerW(std::wstring s)
{
    CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// The DLL names of a PE file's import and delay-load tables, lower case;
// false when the file is no PE image.
bool ReadImportedDlls(const std::wstring& path, std::set<std::string>& dlls)
{
    std::ifstream in(win32::Narrow(path), std::ios::binary); // a path of the build tree: ASCII
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) -> uint32_t {
        return at + 2 <= file.size() ? file[at] | file[at + 1] << 8 : 0;
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return at + 4 <= file.size() ? u16(at) | u16(at + 2) << 16 : 0;
    };
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z')
        return false;
    const size_t pe = u32(0x3C);
    if (u32(pe) != 0x00004550) // "PE\0\0"
        return false;
    const size_t sections = u16(pe + 6);
    const size_t optional = pe + 24;
    const uint32_t magic = u16(optional);
    if (magic != 0x10B && magic != 0x20B) // PE32, PE32+
        return false;
    const size_t directories = optional + (magic == 0x10B ? 96 : 112);
    const size_t sectionTable = optional + u16(pe + 20);
    // A relative address becomes a file offset through the section that holds it.
    auto offset = [&](uint32_t rva) -> size_t {
        for (size_t i = 0; i < sections; ++i) {
            const size_t s = sectionTable + 40 * i;
            const uint32_t va = u32(s + 12), size = std::max(u32(s + 8), u32(s + 16));
            if (rva >= va && rva < va + size)
                return u32(s + 20) + (rva - va);
        }
        return file.size();
    };
    auto name = [&](uint32_t rva) {
        std::string text;
        for (size_t at = offset(rva); at < file.size() && file[at]; ++at)
            text += static_cast<char>(file[at]);
        return Lower(text);
    };
    // Directory 1: the imports (20-byte entries, name at 12); directory 13:
    // the delay-loaded imports (32-byte entries, name at 4).
    struct Table {
        int directory;
        size_t entrySize, nameAt;
    };
    for (const Table t : {Table{1, 20, 12}, Table{13, 32, 4}}) {
        const uint32_t rva = u32(directories + 8 * t.directory);
        if (rva == 0)
            continue;
        for (size_t at = offset(rva); at + t.entrySize <= file.size(); at += t.entrySize) {
            const uint32_t nameRva = u32(at + t.nameAt);
            if (nameRva == 0)
                break;
            dlls.insert(name(nameRva));
        }
    }
    return true;
}

} // namespace

// Windows loads a known DLL only from the system folder, whatever lies beside
// the program. The list is that of the KnownDLLs key common to Windows 7, 8,
// 10 and 11 (the systems the programs start on, see the dpi functions), plus
// ntdll, which every process has before any search. comctl32 comes through
// the manifest's side-by-side assembly, which is never looked for in the
// program's folder either.
TEST(ShippedExes, ImportOnlyDllsThatAreNeverTakenFromTheProgramsFolder)
{
    const std::set<std::string> known = {
        "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll",  "gdi32.dll",
        "imagehlp.dll", "imm32.dll",   "kernel32.dll", "msctf.dll",    "msvcrt.dll",
        "normaliz.dll", "nsi.dll",     "ntdll.dll",    "ole32.dll",    "oleaut32.dll",
        "psapi.dll",    "rpcrt4.dll",  "sechost.dll",  "setupapi.dll", "shell32.dll",
        "shlwapi.dll",  "user32.dll",  "wldap32.dll",  "ws2_32.dll",   "comctl32.dll",
    };
    for (const char* exe : {KEYTALK_EXE, ZEL_EXE}) {
        SCOPED_TRACE(exe);
        std::set<std::string> dlls;
        ASSERT_TRUE(ReadImportedDlls(WinePath(exe), dlls));
        EXPECT_TRUE(dlls.count("kernel32.dll")); // the reader found the table
        for (const std::string& dll : dlls)
            EXPECT_TRUE(known.count(dll)) << dll << " is looked for in the program's folder first";
    }
}

namespace {

// When a process was made; 0 when it cannot be read.
ULONGLONG CreationTime(HANDLE process)
{
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// The image paths of the running processes that this one started. A process
// id is used again once its process is gone, so a process that names the
// parent's id but is older than the parent had another parent (services.exe,
// started by an earlier Wine program that had this id).
std::vector<std::wstring> ChildImages(DWORD parent)
{
    std::vector<std::wstring> images;
    HANDLE parentProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent);
    const ULONGLONG parentCreated = parentProcess ? CreationTime(parentProcess) : 0;
    if (parentProcess)
        CloseHandle(parentProcess);
    if (parentCreated == 0)
        return images;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return images;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        wchar_t path[MAX_PATH * 2] = {};
        DWORD size = MAX_PATH * 2;
        if (CreationTime(process) >= parentCreated &&
            QueryFullProcessImageNameW(process, 0, path, &size))
            images.emplace_back(path, size);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return images;
}

// A folder of its own under the temporary folder, removed with what it holds.
class CPlantedFolder {
public:
    explicit CPlantedFolder(const wchar_t* pszName)
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + pszName;
        Clear();
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~CPlantedFolder() { Clear(); }
    CPlantedFolder(const CPlantedFolder&) = delete;
    CPlantedFolder& operator=(const CPlantedFolder&) = delete;

    std::wstring operator/(const wchar_t* pszFile) const { return m_path + L"\\" + pszFile; }
    const std::wstring& Path() const { return m_path; }
    bool Put(const char* unixPath, const wchar_t* pszAs) const
    {
        return CopyFileW(WinePath(unixPath).c_str(), (*this / pszAs).c_str(), FALSE) != FALSE;
    }
    bool Has(const wchar_t* pszFile) const
    {
        return GetFileAttributesW((*this / pszFile).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    void Clear()
    {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((m_path + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((*this / fd.cFileName).c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(m_path.c_str());
    }

    std::wstring m_path;
};

// Wine prefers its own winmm and wtsapi32 to ones found on the search path;
// told to take a found one first for these programs, it searches as Windows does for any
// DLL that is not a known one. (WINEDLLOVERRIDES would say the same, but the
// loader reads it from the Unix environment, which a Windows program cannot
// hand to the programs it starts.)
class CWindowsSearchOrder {
public:
    explicit CWindowsSearchOrder(std::vector<std::wstring> programs)
        : m_programs(std::move(programs))
    {
        m_set = true;
        for (const std::wstring& exe : m_programs) {
            const std::wstring key = kAppDefaults + exe + L"\\DllOverrides";
            for (const wchar_t* dll : {L"winmm", L"wtsapi32"})
                m_set =
                    win32::WriteRegString(HKEY_CURRENT_USER, key.c_str(), dll, L"native,builtin") &&
                    m_set;
        }
    }
    ~CWindowsSearchOrder()
    {
        for (const std::wstring& exe : m_programs) {
            RegDeleteKeyW(HKEY_CURRENT_USER, (kAppDefaults + exe + L"\\DllOverrides").c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, (kAppDefaults + exe).c_str());
        }
    }
    CWindowsSearchOrder(const CWindowsSearchOrder&) = delete;
    CWindowsSearchOrder& operator=(const CWindowsSearchOrder&) = delete;

    bool Set() const { return m_set; }

private:
    static constexpr const wchar_t* kAppDefaults = L"Software\\Wine\\AppDefaults\\";
    std::vector<std::wstring> m_programs;
    bool m_set = false;
};

// A process started from a planted folder, with that folder as its current
// one; ended when the object goes.
class CPlantedRun {
public:
    CPlantedRun(const CPlantedFolder& folder, const wchar_t* pszExe)
    {
        const std::wstring exe = folder / pszExe;
        std::wstring cmd = L"\"" + exe + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        m_started = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.Path().c_str(), &si, &m_pi) != FALSE;
    }
    ~CPlantedRun()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) {
            for (HWND hwnd : Windows())
                PostMessageW(hwnd, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(m_pi.hProcess, 15000) != WAIT_OBJECT_0)
                TerminateProcess(m_pi.hProcess, 1);
            WaitForSingleObject(m_pi.hProcess, 5000);
        }
        CloseHandle(m_pi.hThread);
        CloseHandle(m_pi.hProcess);
    }
    CPlantedRun(const CPlantedRun&) = delete;
    CPlantedRun& operator=(const CPlantedRun&) = delete;

    bool Started() const { return m_started; }
    DWORD Pid() const { return m_pi.dwProcessId; }
    bool Ended(DWORD ms) const { return WaitForSingleObject(m_pi.hProcess, ms) == WAIT_OBJECT_0; }
    // The process's top-level windows.
    std::vector<HWND> Windows() const
    {
        Search search = {m_pi.dwProcessId, {}};
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // Its top-level window of that class once the program waits for input.
    HWND WaitWindow(const char* pszClass) const
    {
        HWND found = nullptr;
        WaitFor([&] {
            for (HWND hwnd : Windows()) {
                char cls[64] = {};
                GetClassNameA(hwnd, cls, sizeof cls);
                if (std::strcmp(cls, pszClass) == 0)
                    found = hwnd;
            }
            return found != nullptr || Ended(0);
        });
        if (found)
            WaitForInputIdle(m_pi.hProcess, 15000);
        return found;
    }

    static bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 30000)
    {
        const DWORD start = GetTickCount();
        while (!condition()) {
            if (GetTickCount() - start >= timeoutMs)
                return false;
            Sleep(20);
        }
        return true;
    }

private:
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    };
    static BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp)
    {
        auto* search = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == search->pid)
            search->found.push_back(hwnd);
        return TRUE;
    }

    PROCESS_INFORMATION m_pi = {};
    bool m_started = false;
};

// Shows that the set-up gives Windows' search order: a program that imports
// winmm and wtsapi32 by name and starts rundll32 by a bare name, run from the
// folder, takes the planted files.
void ExpectTheFaultsShowIn(const CPlantedFolder& folder,
                           std::initializer_list<const wchar_t*> marks)
{
    ASSERT_TRUE(folder.Put(BARE_NAMES_EXE, L"bare_names.exe"));
    {
        CPlantedRun control(folder, L"bare_names.exe");
        ASSERT_TRUE(control.Started());
        EXPECT_TRUE(control.Ended(60000));
    }
    for (const wchar_t* mark : marks) {
        EXPECT_TRUE(CPlantedRun::WaitFor([&] { return folder.Has(mark); }))
            << win32::Narrow(mark)
            << ": the planted file was not taken even by a program that asks for it by name";
        DeleteFileW((folder / mark).c_str());
    }
}

void ClearKeytalkSettings()
{
    for (const char* marker : {"c:\\windows\\ktlk1.sd", "c:\\windows\\ktlk2.sd",
                               "c:\\windows\\ktlk3.sd", "c:\\windows\\ktlk4.sd"}) {
        SetFileAttributesA(marker, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(marker);
        RemoveDirectoryA(marker);
    }
}

void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in[0], sizeof in[0]);
    Sleep(50); // held as a finger holds it; the test waits on the result, not on this
    SendInput(1, &in[1], sizeof in[1]);
}

} // namespace

// keytalk loads winmm at its first clip and wtsapi32 at start.
TEST(PlantedFiles, KeytalkTakesNeitherPlantedDll)
{
    CPlantedFolder folder(L"keytalk planted");
    ASSERT_TRUE(folder.Put(PLANTED_WINMM, L"winmm.dll"));
    ASSERT_TRUE(folder.Put(PLANTED_WTSAPI32, L"wtsapi32.dll"));
    CWindowsSearchOrder searchOrder({L"bare_names.exe", L"keytalk.exe"});
    ASSERT_TRUE(searchOrder.Set());
    ExpectTheFaultsShowIn(folder, {L"planted-winmm.mark", L"planted-wtsapi32.mark"});

    ASSERT_TRUE(folder.Put(KEYTALK_EXE, L"keytalk.exe"));
    ClearKeytalkSettings(); // announcing on
    {
        CPlantedRun keytalk(folder, L"keytalk.exe");
        ASSERT_TRUE(keytalk.Started());
        ASSERT_NE(keytalk.WaitWindow("KeytalkMain"), nullptr);
        // The first announced key makes the overlay (hidden); its label
        // shows the key whose clip was just started.
        EXPECT_TRUE(CPlantedRun::WaitFor([&] {
            PressKey(VK_NUMPAD5);
            HWND overlay = FindWindowA("KeytalkOverlay", nullptr);
            HWND label = overlay ? FindWindowExW(overlay, nullptr, L"STATIC", nullptr) : nullptr;
            return label && win32::GetText(label) == "5";
        }));
    }
    EXPECT_FALSE(folder.Has(L"planted-winmm.mark"));
    EXPECT_FALSE(folder.Has(L"planted-wtsapi32.mark"));
    ClearKeytalkSettings();
}

TEST(PlantedFiles, ZelStartsTheSystemsRundll32)
{
    CPlantedFolder folder(L"zel planted");
    ASSERT_TRUE(folder.Put(PLANTED_RUNDLL32, L"rundll32.exe"));
    ExpectTheFaultsShowIn(folder, {L"planted-rundll32.mark"});

    ASSERT_TRUE(folder.Put(ZEL_EXE, L"zel.exe"));
    std::vector<std::wstring> started;
    {
        CPlantedRun zel(folder, L"zel.exe");
        ASSERT_TRUE(zel.Started());
        HWND hwnd = zel.WaitWindow("#32770");
        ASSERT_NE(hwnd, nullptr);
        HWND button = GetDlgItem(hwnd, 1067); // 日期和时间设置
        ASSERT_NE(button, nullptr);
        PostMessageW(button, BM_CLICK, 0, 0);
        EXPECT_TRUE(CPlantedRun::WaitFor(
            [&] {
                started = ChildImages(zel.Pid());
                return !started.empty() || folder.Has(L"planted-rundll32.mark");
            },
            60000));
    }
    EXPECT_FALSE(folder.Has(L"planted-rundll32.mark"));
    // The program started lies in the system folder (for a 32-bit zel on a
    // 64-bit system, the folder that stands for it there).
    std::set<std::wstring> systemPrograms = {LowerW(win32::SystemFilePath(L"rundll32.exe"))};
    wchar_t wow64[MAX_PATH] = {};
    if (GetSystemWow64DirectoryW(wow64, MAX_PATH))
        systemPrograms.insert(LowerW(std::wstring(wow64) + L"\\rundll32.exe"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(systemPrograms.count(LowerW(started[0]))) << win32::Narrow(started[0]);
}
