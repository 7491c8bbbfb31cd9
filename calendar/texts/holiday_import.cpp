#include "holiday_import.h"

#include "file_lines.h"
#include "format.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

std::string DateText(int date)
{
    return Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

// A line of the file that names one day, read as the file reader reads it;
// nothing for comments, notices' lines and faulty lines, which stay.
bool ReadDayLine(const TextLine& line, const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8,
                 HolidayDay& day)
{
    const std::size_t first = line.text.find_first_not_of(" \t");
    if (line.fault != LineFault::None || first == std::string::npos || line.text[first] < '0' ||
        line.text[first] > '9')
        return false;
    // As UTF-8 with its mark, so that no guess of the encoding reads one line apart.
    const HolidayFile read = ReadHolidayFile(std::string(kUtf8Bom) + toUtf8(line.text), toGbk);
    if (read.days.size() != 1 || !read.faults.empty() || !read.notices.empty())
        return false;
    day = read.days.front();
    return true;
}

// ---- What the import replaces -----------------------------------------------

struct AmendedHoliday {
    int nYear = 0;
    int nHolidayDate = 0;
    std::string name;
};

// The years, holidays and dates the pasted text gives anew.
class CImportScope {
public:
    explicit CImportScope(const HolidayFile& pasted)
    {
        // The dates the text names: a line of the file on one of them,
        // whatever its holiday, would hide the imported day.
        for (const HolidayNotice& notice : pasted.notices) {
            if (!notice.bAmendment)
                m_years.insert(notice.nYear);
            for (const NoticeHoliday& holiday : notice.holidays) {
                // An extension grows the days there are: they stay until
                // the days written now take their dates.
                if (notice.bAmendment)
                    (holiday.days.empty() ? m_extended : m_amended)
                        .push_back({notice.nYear, holiday.nHolidayDate, holiday.name});
                for (const HolidayDay& day : holiday.days)
                    m_dates.insert(day.nDate);
            }
        }
        for (const HolidayDay& day : pasted.days)
            m_dates.insert(day.nDate);
    }

    // A day the text gives anew: its old line goes before the schedules
    // are made.
    bool Replaces(const HolidayDay& day) const
    {
        return m_years.count(day.nHolidayDate / 10000) || m_dates.count(day.nDate) ||
               Names(m_amended, day);
    }

    // A day of the years and holidays the text names, written out in full.
    bool Covers(const HolidayDay& day) const { return Replaces(day) || Extends(day) != nullptr; }

    // The holiday that an extension grows, if the day is one of it.
    const AmendedHoliday* Extends(const HolidayDay& day) const
    {
        const auto it = std::find_if(m_extended.begin(), m_extended.end(),
                                     [&](const AmendedHoliday& h) { return Names(h, day); });
        return it == m_extended.end() ? nullptr : &*it;
    }
    const std::vector<AmendedHoliday>& Extended() const { return m_extended; }

    // Every year whose days the import may change; a holiday's days lie
    // within a year of its own date.
    std::set<int> Years() const
    {
        std::set<int> years;
        auto add = [&](int year) {
            for (int y = year - 1; y <= year + 1; ++y)
                years.insert(y);
        };
        for (int year : m_years)
            add(year);
        for (const AmendedHoliday& holiday : m_amended)
            add(holiday.nYear);
        for (const AmendedHoliday& holiday : m_extended)
            add(holiday.nYear);
        for (int date : m_dates)
            add(date / 10000);
        return years;
    }

private:
    static bool Names(const AmendedHoliday& holiday, const HolidayDay& day)
    {
        return day.nHolidayDate == holiday.nHolidayDate ||
               (day.nHolidayDate / 10000 == holiday.nYear && day.name == holiday.name);
    }
    static bool Names(const std::vector<AmendedHoliday>& holidays, const HolidayDay& day)
    {
        return std::any_of(holidays.begin(), holidays.end(),
                           [&](const AmendedHoliday& h) { return Names(h, day); });
    }

    std::set<int> m_years;
    std::vector<AmendedHoliday> m_amended;
    std::vector<AmendedHoliday> m_extended;
    std::set<int> m_dates;
};

const char* KindText(HolidayKind kind)
{
    switch (kind) {
    case HolidayKind::Off: return "休";
    case HolidayKind::Work: return "班";
    case HolidayKind::None: break;
    }
    return "无";
}

std::string LineOf(const HolidayDay& day)
{
    return DateText(day.nDate) + "\t" + KindText(day.kind) + "\t" + day.name + "\t" +
           DateText(day.nHolidayDate);
}

// The days to write: each day of the schedule with the import that the
// import names, and each other day where that schedule and the one without
// the import differ (a dropped day as a 无 line), so that the lines over the
// schedule without the import give the schedule with it.
std::vector<HolidayDay> DaysToWrite(const CHolidaySchedule& without, const CHolidaySchedule& with,
                                    const CImportScope& scope)
{
    std::vector<HolidayDay> days;
    for (int year : scope.Years()) {
        for (int month = 1; month <= 12; ++month) {
            for (int d = 1; d <= SolarMonthDays(year, month); ++d) {
                const HolidayDay* before = without.Find(year, month, d);
                const HolidayDay* after = with.Find(year, month, d);
                if (after && (scope.Covers(*after) || !before || !(*after == *before))) {
                    days.push_back(*after);
                } else if (!after && before) {
                    HolidayDay removed = *before;
                    removed.kind = HolidayKind::None;
                    days.push_back(removed);
                }
            }
        }
    }
    return days;
}

std::vector<std::string> ImportComments(const HolidayFile& pasted, int today)
{
    std::vector<std::string> comments;
    const std::string prefix = "# " + DateText(today) + " 导入：";
    for (const HolidayNotice& notice : pasted.notices)
        comments.push_back(prefix + (notice.title.empty()
                                         ? Format("%d年部分节假日安排", notice.nYear)
                                         : notice.title));
    if (!pasted.days.empty())
        comments.push_back(prefix + "日期行");
    return comments;
}

// ---- The preview ------------------------------------------------------------

std::string JoinDates(const std::vector<int>& dates)
{
    std::string text;
    for (int date : dates)
        text += (text.empty() ? "" : "、") + DateText(date);
    return text;
}

// "春节：2027-02-06 至 2027-02-13 共 8 天，调休上班 2027-02-14、2027-02-20"
std::string DescribeHoliday(const std::string& name, const std::vector<HolidayDay>& days,
                            int extendTo)
{
    std::vector<int> off, work, removed;
    for (const HolidayDay& day : days)
        (day.kind == HolidayKind::Off    ? off
         : day.kind == HolidayKind::Work ? work
                                         : removed)
            .push_back(day.nDate);
    std::vector<std::string> parts;
    if (!off.empty()) {
        std::sort(off.begin(), off.end());
        const std::string span = off.size() == 1
                                     ? DateText(off.front())
                                     : DateText(off.front()) + " 至 " + DateText(off.back());
        parts.push_back(span + Format(" 共 %d 天", static_cast<int>(off.size())));
    }
    if (extendTo != 0)
        parts.push_back("假期延长至 " + DateText(extendTo));
    if (!work.empty())
        parts.push_back("调休上班 " + JoinDates(work));
    if (!removed.empty())
        parts.push_back("取消 " + JoinDates(removed));
    if (parts.empty())
        parts.push_back("不放假");
    // A 无 line needs no name.
    std::string text = name.empty() ? "" : name + "：";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : "，") + parts[i];
    return text;
}

} // namespace

bool HasHolidaysToSave(const HolidayFile& pasted)
{
    return !pasted.days.empty() ||
           std::any_of(pasted.notices.begin(), pasted.notices.end(),
                       [](const HolidayNotice& notice) { return !notice.holidays.empty(); });
}

std::vector<std::string> DescribePastedHolidays(const HolidayFile& pasted)
{
    std::vector<std::string> lines;
    for (const HolidayNotice& notice : pasted.notices) {
        lines.push_back(notice.title.empty() ? Format("%d年部分节假日安排", notice.nYear)
                                             : notice.title);
        for (const NoticeHoliday& holiday : notice.holidays)
            lines.push_back("  " + DescribeHoliday(holiday.name, holiday.days, holiday.nExtendTo));
    }
    if (!pasted.days.empty()) {
        lines.push_back("日期行");
        // The lines by holiday, in the order the text first names each.
        std::vector<std::pair<std::string, std::vector<HolidayDay>>> holidays;
        std::map<std::pair<int, std::string>, std::size_t> index;
        for (const HolidayDay& day : pasted.days) {
            const auto [it, added] =
                index.emplace(std::make_pair(day.nHolidayDate, day.name), holidays.size());
            if (added)
                holidays.push_back({day.name, {}});
            holidays[it->second].second.push_back(day);
        }
        for (const auto& [name, days] : holidays)
            lines.push_back("  " + DescribeHoliday(name, days, 0));
    }
    if (!HasHolidaysToSave(pasted) && !pasted.faults.empty())
        lines.push_back("没有读到可以保存的节假日安排");
    if (!pasted.faults.empty()) {
        if (!lines.empty())
            lines.push_back("");
        lines.push_back("有错误的行：");
        for (const HolidayFault& fault : pasted.faults)
            lines.push_back(Format("  第 %d 行：", fault.nLine) + fault.reason);
    }
    return lines;
}

HolidayFileUpdate ImportIntoHolidayFile(std::string_view oldBytes, const HolidayFile& pasted,
                                        const std::vector<HolidayFile>& earlier, int today,
                                        const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8)
{
    const bool isNew = oldBytes.empty();
    const FileLines file = ReadFileLines(oldBytes, toGbk);
    const CImportScope scope(pasted);

    // The file's lines of what the text gives anew go; the rest stays.
    std::vector<HolidayDay> lineDays(file.raw.size());
    std::vector<bool> isDay(file.raw.size(), false);
    std::vector<bool> removed(file.raw.size(), false);
    // The lines of a holiday that an extension grows are its days to grow:
    // as lines they would hide the extension, so they go to the schedules as
    // an amendment before it.
    HolidayNotice carried;
    carried.bAmendment = true;
    for (const AmendedHoliday& holiday : scope.Extended())
        carried.holidays.push_back({holiday.name, holiday.nHolidayDate, {}, 0, 0});
    for (std::size_t i = 0; i < file.raw.size(); ++i) {
        isDay[i] = ReadDayLine(file.text[i], toGbk, toUtf8, lineDays[i]);
        if (!isDay[i])
            continue;
        const bool replaced = scope.Replaces(lineDays[i]);
        const AmendedHoliday* extended = replaced ? nullptr : scope.Extends(lineDays[i]);
        removed[i] = replaced || extended;
        if (extended)
            carried.holidays[static_cast<std::size_t>(extended - scope.Extended().data())]
                .days.push_back(lineDays[i]);
    }
    auto keptBytes = [&] {
        std::string bytes(file.bom);
        for (std::size_t i = 0; i < file.raw.size(); ++i)
            if (!removed[i])
                bytes += file.raw[i];
        return bytes;
    };

    std::vector<HolidayFile> files = earlier;
    files.push_back(ReadHolidayFile(keptBytes(), toGbk));
    std::erase_if(carried.holidays, [](const NoticeHoliday& h) { return h.days.empty(); });
    if (!carried.holidays.empty())
        files.push_back({{}, {carried}, {}});
    CHolidaySchedule without;
    without.Merge(files);
    files.push_back(pasted);
    CHolidaySchedule with;
    with.Merge(files);

    HolidayFileUpdate update;
    update.written = DaysToWrite(without, with, scope);
    // A kept line of a date written now would clash with it.
    std::set<int> writtenDates;
    for (const HolidayDay& day : update.written)
        writtenDates.insert(day.nDate);
    for (std::size_t i = 0; i < file.raw.size(); ++i)
        removed[i] = removed[i] || (isDay[i] && writtenDates.count(lineDays[i].nDate));

    std::string block;
    for (const std::string& comment : ImportComments(pasted, today))
        block += comment + file.eol;
    for (const HolidayDay& day : update.written)
        block += LineOf(day) + file.eol;

    const FileEncoding encoding = file.encoding;
    std::string& out = update.bytes;
    out = isNew ? std::string(kUtf8Bom) : std::string(file.bom);
    // In place of the first line replaced, else after the last line.
    const auto first = std::find(removed.begin(), removed.end(), true);
    const std::size_t at = static_cast<std::size_t>(first - removed.begin());
    for (std::size_t i = 0; i < at; ++i)
        out += file.raw[i];
    if (first == removed.end() && !file.raw.empty()) {
        if (!EndsWithLf(file.raw.back(), encoding))
            out += EncodeLine(file.eol, encoding, toUtf8);
        const std::string& last = file.text.back().text;
        if (last.find_first_not_of(" \t") != std::string::npos)
            out += EncodeLine(file.eol, encoding, toUtf8); // a blank line before the block
    }
    out += EncodeLine(block, encoding, toUtf8);
    for (std::size_t i = at; i < file.raw.size(); ++i)
        if (!removed[i])
            out += file.raw[i];
    return update;
}
