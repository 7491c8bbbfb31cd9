#pragma once
// One running copy of a program: a named mutex held for the object's
// lifetime.
#include <windows.h>

namespace win32 {

class CSingleInstance {
public:
    explicit CSingleInstance(const wchar_t* pszName);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;
    // Another holder existed when this one was made, also one that denies
    // this user access (an elevated copy). A mutex that cannot be made for
    // any other reason does not count: the program runs.
    bool PrevInstance() const { return m_bPrev; }

private:
    HANDLE m_hMutex = nullptr;
    bool m_bPrev = false;
};

} // namespace win32
