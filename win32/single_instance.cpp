/*
 * Detects an earlier running copy through a named mutex.
 */
#include "single_instance.h"

namespace win32 {

CSingleInstance::CSingleInstance(const wchar_t* pszName)
{
    m_hMutex = ::CreateMutexW(nullptr, FALSE, pszName);
    // Read at once: ERROR_ALREADY_EXISTS is reported even though the call succeeds.
    const DWORD error = ::GetLastError();
    m_bPrev = m_hMutex ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
}

CSingleInstance::~CSingleInstance()
{
    if (m_hMutex)
        ::CloseHandle(m_hMutex);
}

} // namespace win32
