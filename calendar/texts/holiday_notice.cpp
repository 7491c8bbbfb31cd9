#include "holiday_notice.h"

// Placeholder so that the tree links while the reader is written: it finds
// no notice in any text.
NoticeReading ReadHolidayNotices(const std::vector<TextLine>&)
{
    return {};
}

bool LooksLikeNotice(const std::vector<TextLine>&)
{
    return false;
}
