// The two live labels of the main window: the clock (CZelDate) and the
// system's time zone (CTimeZone), each a static control of the template that
// keeps its own text up to date from a window timer once attached.
#pragma once

#include "wnd.h"

const UINT_PTR kLabelTimerId = 1;
const UINT kZoneRefreshMs = 60000;
const UINT kClockRefreshMs = 1000;

// "当前：" followed by the standard-time name of the system time zone.
class CTimeZone : public CWnd {
    DECLARE_DYNAMIC(CTimeZone)

public:
    void UpdateZoneText();

protected:
    void PreSubclassWindow() override;
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MSG_MAP()
};

// The local time of day, "%d:%.2d:%.2d"; blank until the first tick.
class CZelDate : public CWnd {
    DECLARE_DYNAMIC(CZelDate)

protected:
    void PreSubclassWindow() override;
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MSG_MAP()
};
