// The calendar's date record.
#include "calendar_engine.h"

// Today is the local date, the same day the clock beside the calendar shows.
CSolarDate::CSolarDate()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    m_nYear = now.wYear;
    m_nMonth = now.wMonth;
    m_nDay = now.wDay;
}

void CSolarDate::GetDate(int& year, int& month, int& day) const
{
    year = m_nYear;
    month = m_nMonth;
    day = m_nDay;
}

void CSolarDate::SetDate(int year, int month, int day)
{
    m_nYear = year;
    m_nMonth = month;
    m_nDay = day;
}
