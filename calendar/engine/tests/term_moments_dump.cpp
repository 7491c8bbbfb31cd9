// Prints every term moment of 1645..2300 that GetTermTime gives, one a line:
// year, term number, moment (China Standard Time), tab-separated.
#include "calendar_engine.h"

#include <cstdio>

int main()
{
    for (int year = 1645; year <= 2300; ++year) {
        for (int term = 0; term < 24; ++term) {
            SYSTEMTIME st = GetTermTime(year, term);
            std::printf("%d\t%d\t%04d-%02d-%02d %02d:%02d:%02d\n", year, term, st.wYear, st.wMonth,
                        st.wDay, st.wHour, st.wMinute, st.wSecond);
        }
    }
    return 0;
}
