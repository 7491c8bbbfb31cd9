// The framework's WinMain run as a real process: both ways an InitInstance
// can end the program give exit code 0, and neither leaves it hanging.
#include "app.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts the probe with ZEL_PROBE_INIT=mode; returns its exit code, or -2 if
// it has not ended within the bound.
int RunProbe(const char* mode)
{
    SetEnvironmentVariableA("ZEL_PROBE_INIT", mode);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path);
    exe = exe.substr(0, exe.find_last_of("\\/") + 1) + ZEL_APP_PROBE;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -3;
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code == STILL_ACTIVE ? -2 : static_cast<int>(code);
}

} // namespace

TEST(WinMain, InitInstanceFalseEndsWithExitInstanceCode)
{
    EXPECT_EQ(RunProbe("false"), 0);
}

TEST(WinMain, NonZeroInitInstanceWithoutMainWindowQuitsAtOnce)
{
    EXPECT_EQ(RunProbe("minus1"), 0);
}

TEST(WinApp, ObjectIsTheApplicationForItsLifetime)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleA(nullptr));
        app.SetRegistryKey("应用程序向导生成的本地应用程序");
        EXPECT_EQ(app.GetRegistryKey(), "应用程序向导生成的本地应用程序");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}
