#include "zel_date.h"

#include "format.h"
#include "msg_map.h"
#include "text.h"

IMPLEMENT_DYNAMIC(CTimeZone, CWnd)
IMPLEMENT_DYNAMIC(CZelDate, CWnd)

BEGIN_MSG_MAP(CTimeZone, CWnd)
ON_WM_TIMER(OnTimer)
END_MSG_MAP()

BEGIN_MSG_MAP(CZelDate, CWnd)
ON_WM_TIMER(OnTimer)
END_MSG_MAP()

void CTimeZone::PreSubclassWindow()
{
    UpdateZoneText();
    SetTimer(kLabelTimerId, kZoneRefreshMs);
    CWnd::PreSubclassWindow();
}

void CTimeZone::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kLabelTimerId)
        UpdateZoneText();
    Default();
}

// Always the standard-time name, also while daylight saving time is in effect.
void CTimeZone::UpdateZoneText()
{
    // The zone's name stays UTF-16 all the way: it may hold any character.
    std::wstring text = win32::Widen("当前：");
    TIME_ZONE_INFORMATION tzi = {};
    // Without readable zone information the name would come from unset data.
    if (::GetTimeZoneInformation(&tzi) != TIME_ZONE_ID_INVALID) {
        size_t length = 0; // the name ends within its 32 characters
        while (length < 32 && tzi.StandardName[length] != L'\0')
            ++length;
        text.append(tzi.StandardName, length);
    }
    SetWindowText(std::wstring_view(text));
}

void CZelDate::PreSubclassWindow()
{
    SetTimer(kLabelTimerId, kClockRefreshMs);
    CWnd::PreSubclassWindow();
}

void CZelDate::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != 0) {
        SYSTEMTIME now = {};
        ::GetLocalTime(&now);
        SetWindowText(Format("%d:%.2d:%.2d", now.wHour, now.wMinute, now.wSecond));
    }
    Default();
}
