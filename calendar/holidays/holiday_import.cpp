/*
 * Merges a pasted holiday schedule into the user's holiday file and previews what saving would
 * change. ImportIntoHolidayFile removes the file's lines that the import replaces or extends. It
 * merges the kept lines with the earlier files into a schedule without the import, and merges
 * again into one with it. It then writes the days that differ as a dated block in place of the
 * first removed line. PreviewImport describes the pasted holidays and their faults, runs that
 * import, and compares the schedules built from the old and the new bytes with the same earlier
 * and later files around them.
 */
#include "holiday_import.h"

#include "file_lines.h"
#include "format.h"
#include "holiday_scope.h"
#include "text_bytes.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

std::string DateText(int date)
{
    // For example, 20270101 gives 2027-01-01.
    return Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

// A line of the file that names one day, read as the file reader reads it;
// nothing for comments, notices' lines and faulty lines, which stay.
bool ReadDayLine(const TextLine& line, const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8,
                 HolidayDay& day)
{
    const std::string_view text = TrimStart(line.text);
    // Only a line without a read fault that starts with a digit after leading blanks can name a
    // day.
    if (line.fault != LineFault::None || text.empty() || !IsDigitChar(text[0]))
        return false;
    // As UTF-8 with its mark, so that no guess of the encoding reads one line apart.
    const HolidayFile read = ReadHolidayFile(std::string(kUtf8Bom) + toUtf8(line.text), toGbk);
    // A line counts only when it reads as exactly one day with no fault and no notice. Anything
    // else stays in the file untouched.
    if (read.days.size() != 1 || !read.faults.empty() || !read.notices.empty())
        return false;
    day = read.days.front();
    return true;
}

std::string LineOf(const HolidayDay& day)
{
    // Date, kind text, name and holiday date, joined by tabs.
    return DateText(day.nDate) + "\t" + HolidayKindText(day.kind) + "\t" + day.name + "\t" +
           DateText(day.nHolidayDate);
}

// The days to write: each day of the schedule with the import that the
// import names, and each other day where that schedule and the one without
// the import differ (a dropped day as a 无 line), so that the lines over the
// schedule without the import give the schedule with it.
std::vector<HolidayDay> DaysToWrite(const CHolidaySchedule& without, const CHolidaySchedule& with,
                                    const CHolidayScope& scope)
{
    std::vector<HolidayDay> days;
    for (int year : scope.Years()) {
        for (int month = 1; month <= 12; ++month) {
            for (int d = 1; d <= SolarMonthDays(year, month); ++d) {
                const HolidayDay* before = without.Find(year, month, d);
                const HolidayDay* after = with.Find(year, month, d);
                // A day of the new schedule is written when the import covers it, when it is new,
                // or when it changed. A covered day is written even when unchanged.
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

constexpr std::string_view kImportMark = " 导入：";
constexpr std::string_view kLinesTitle = "日期行";

std::string NoticeTitle(const HolidayNotice& notice)
{
    // A notice without a title is named by its year: nYear 2027 gives 2027年部分节假日安排.
    return notice.title.empty() ? Format("%d年部分节假日安排", notice.nYear) : notice.title;
}

// The titles the comments before the new lines name.
std::vector<std::string> ImportTitles(const HolidayFile& pasted)
{
    std::vector<std::string> titles;
    for (const HolidayNotice& notice : pasted.notices)
        titles.push_back(NoticeTitle(notice));
    if (!pasted.days.empty())
        titles.push_back(std::string(kLinesTitle));
    return titles;
}

// "# 2026-12-14 导入：TITLE" of an earlier import of one of the notices
// now imported; the comment of pasted lines says nothing that another
// import makes untrue, so it stays.
bool IsEarlierImportComment(const TextLine& line, const std::vector<std::string>& titles)
{
    const std::string& text = line.text;
    constexpr std::size_t kDateEnd = 12; // "# yyyy-mm-dd"
    if (line.fault != LineFault::None || text.size() <= kDateEnd + kImportMark.size() ||
        text.compare(0, 2, "# ") != 0 ||
        text.compare(kDateEnd, kImportMark.size(), kImportMark) != 0)
        return false;
    // Bytes 2 to 11 must be a date: digits, with '-' at positions 6 and 9.
    for (std::size_t i = 2; i < kDateEnd; ++i)
        if (!IsDigitChar(text[i]) && !((i == 6 || i == 9) && text[i] == '-'))
            return false;
    // Trailing blanks and a CR are trimmed before the title is compared, so a comment in a CRLF
    // file still matches.
    const std::string_view title =
        TrimEnd(std::string_view(text).substr(kDateEnd + kImportMark.size()), " \t\r");
    return title != kLinesTitle && std::find(titles.begin(), titles.end(), title) != titles.end();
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
    // Kinds other than Off and Work count as removed days.
    std::vector<int> off, work, removed;
    for (const HolidayDay& day : days)
        (day.kind == HolidayKind::Off    ? off
         : day.kind == HolidayKind::Work ? work
                                         : removed)
            .push_back(day.nDate);
    std::vector<std::string> parts;
    if (!off.empty()) {
        std::sort(off.begin(), off.end());
        // Off days show as first to last date with their count, e.g. eight days from 2027-02-06
        // give 2027-02-06 至 2027-02-13 共 8 天. Dates between them are not checked.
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
    // A holiday with no days and no extension reads as 不放假.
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
    // A notice with no holidays adds nothing to save.
    return !pasted.days.empty() ||
           std::any_of(pasted.notices.begin(), pasted.notices.end(),
                       [](const HolidayNotice& notice) { return !notice.holidays.empty(); });
}

bool ReadsWithoutFault(const HolidayFile& pasted)
{
    // A faulty notice blocks saving just as a line fault does.
    return pasted.faults.empty() &&
           std::none_of(pasted.notices.begin(), pasted.notices.end(),
                        [](const HolidayNotice& notice) { return notice.bFaulty; });
}

std::vector<std::string> DescribePastedHolidays(const HolidayFile& pasted)
{
    std::vector<std::string> lines;
    // What to mend comes first: nothing is saved until it is.
    if (!ReadsWithoutFault(pasted)) {
        lines.push_back("有错误，改正后才能保存：");
        for (const HolidayFault& fault : pasted.faults)
            lines.push_back(Format("  第 %d 行：", fault.nLine) + fault.reason);
        for (const HolidayNotice& notice : pasted.notices)
            if (notice.bFaulty && pasted.faults.empty())
                lines.push_back(Format("  第 %d 行起的通知没有读全", notice.nFirstLine));
        if (!HasHolidaysToSave(pasted))
            lines.push_back("没有读到可以保存的节假日安排");
        lines.push_back("");
    }
    for (const HolidayNotice& notice : pasted.notices) {
        lines.push_back(NoticeTitle(notice));
        for (const NoticeHoliday& holiday : notice.holidays)
            lines.push_back("  " + DescribeHoliday(holiday.name, holiday.days, holiday.nExtendTo));
    }
    if (!pasted.days.empty()) {
        lines.push_back(std::string(kLinesTitle));
        // The lines by holiday, in the order the text first names each.
        std::vector<std::pair<std::string, std::vector<HolidayDay>>> holidays;
        std::map<std::pair<int, std::string>, std::size_t> index;
        for (const HolidayDay& day : pasted.days) {
            // Days are grouped by holiday date and name. Two holidays with one name but different
            // holiday dates therefore stay apart.
            const auto [it, added] =
                index.emplace(std::make_pair(day.nHolidayDate, day.name), holidays.size());
            if (added)
                holidays.push_back({day.name, {}});
            holidays[it->second].second.push_back(day);
        }
        for (const auto& [name, days] : holidays)
            lines.push_back("  " + DescribeHoliday(name, days, 0));
    }
    // Drops the blank separator when nothing follows the fault list.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

HolidayFileUpdate ImportIntoHolidayFile(std::string_view oldBytes, const HolidayFile& pasted,
                                        const std::vector<HolidayFile>& earlier, int today,
                                        const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8)
{
    HolidayFileUpdate update;
    // An empty old file counts as new and is written with a UTF-8 mark.
    const bool isNew = oldBytes.empty();
    const FileLines file = ReadFileLines(oldBytes, toGbk);
    // If the file reports it cannot be written, the update returns with only the refusal set.
    if (!file.unwritable.empty()) {
        update.refused = file.unwritable;
        return update;
    }
    const CHolidayScope scope(pasted);
    const std::vector<std::string> titles = ImportTitles(pasted);

    // The file's lines of what the text gives anew go; the rest stays.
    std::vector<HolidayDay> lineDays(file.raw.size());
    std::vector<bool> isDay(file.raw.size(), false);
    std::vector<bool> removed(file.raw.size(), false);
    // The lines of a holiday that an extension grows are its days to grow:
    // as lines they would hide the extension, so they go to the schedules as
    // an amendment before it.
    HolidayNotice carried;
    carried.bAmendment = true;
    for (const NamedHoliday& holiday : scope.Extended())
        carried.holidays.push_back({holiday.name, holiday.nHolidayDate, {}, 0, 0});
    for (std::size_t i = 0; i < file.raw.size(); ++i) {
        isDay[i] = ReadDayLine(file.text[i], toGbk, toUtf8, lineDays[i]);
        if (!isDay[i]) {
            // One comment per notice, however often it is imported.
            removed[i] = IsEarlierImportComment(file.text[i], titles);
            continue;
        }
        // Replacement is tested first, so a replaced line is never also carried as an extension.
        const bool replaced = scope.Replaces(lineDays[i]);
        const NamedHoliday* extended = replaced ? nullptr : scope.Extends(lineDays[i]);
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

    // The files merge in this order: the earlier files, the kept lines, the carried amendment,
    // and, for the second schedule only, the paste.
    std::vector<HolidayFile> files = earlier;
    files.push_back(ReadHolidayFile(keptBytes(), toGbk));
    // An extended holiday with no lines in the file carries nothing and is dropped.
    std::erase_if(carried.holidays, [](const NoticeHoliday& h) { return h.days.empty(); });
    if (!carried.holidays.empty())
        files.push_back({{}, {carried}, {}});
    CHolidaySchedule without;
    without.Merge(files);
    files.push_back(pasted);
    CHolidaySchedule with;
    with.Merge(files);

    update.written = DaysToWrite(without, with, scope);
    // A kept line of a date written now would clash with it.
    std::map<int, const HolidayDay*> writtenDates;
    // emplace keeps the first written day of each date.
    for (const HolidayDay& day : update.written)
        writtenDates.emplace(day.nDate, &day);
    // A day line also goes when a written day has its date. It is reported as deleted when nothing
    // is written on its date, and as rewritten when the written day differs from it.
    for (std::size_t i = 0; i < file.raw.size(); ++i) {
        if (!isDay[i])
            continue;
        const auto written = writtenDates.find(lineDays[i].nDate);
        removed[i] = removed[i] || written != writtenDates.end();
        if (!removed[i])
            continue;
        // A line written back as it stood is no change to tell.
        if (written == writtenDates.end())
            update.replaced.push_back({file.text[i], std::nullopt});
        else if (!(*written->second == lineDays[i]))
            update.replaced.push_back({file.text[i], *written->second});
    }

    std::string block;
    // Each imported title gets one comment, such as "# 2026-12-14 导入：" and the title. The written
    // days follow, and every line ends with the file's own line ending.
    const std::string prefix = "# " + DateText(today) + std::string(kImportMark);
    for (const std::string& title : titles)
        block += prefix + title + file.eol;
    for (const HolidayDay& day : update.written)
        block += LineOf(day) + file.eol;

    const FileEncoding encoding = file.encoding;
    std::string& out = update.bytes;
    // An existing file keeps its own byte-order mark, if any.
    out = isNew ? std::string(kUtf8Bom) : std::string(file.bom);
    // In place of the first line replaced, else after the last line.
    const auto first = std::find(removed.begin(), removed.end(), true);
    const std::size_t at = static_cast<std::size_t>(first - removed.begin());
    for (std::size_t i = 0; i < at; ++i)
        out += file.raw[i];
    // With no line removed, the block goes at the end. A missing final line ending is added first,
    // then a blank line unless the last line is already blank.
    if (first == removed.end() && !file.raw.empty()) {
        if (!EndsWithLf(file.raw.back(), encoding))
            out += EncodeLine(file.eol, encoding, toUtf8);
        const std::string& last = file.text.back().text;
        if (!TrimStart(last).empty())
            out += EncodeLine(file.eol, encoding, toUtf8); // a blank line before the block
    }
    // The block is built as GBK and encoded into the file's encoding.
    out += EncodeLine(block, encoding, toUtf8);
    // The lines after the insertion point follow, without those removed.
    for (std::size_t i = at; i < file.raw.size(); ++i)
        if (!removed[i])
            out += file.raw[i];
    return update;
}

std::vector<std::string> DescribeScheduleChanges(const CHolidaySchedule& now,
                                                 const CHolidaySchedule& saved)
{
    // By date: a day's schedule year may differ from its own.
    std::map<int, const HolidayDay*> days;
    // The year lists are stored here so that the pointers in days stay valid. emplace keeps the
    // first day seen for each date.
    std::vector<std::vector<HolidayDay>> years;
    for (int year : now.Years())
        years.push_back(now.YearDays(year));
    for (const std::vector<HolidayDay>& year : years)
        for (const HolidayDay& day : year)
            days.emplace(day.nDate, &day);
    std::vector<std::string> lines;
    for (const auto& [date, before] : days) {
        // Only dates in the current schedule are checked. A date missing from the saved schedule
        // is reported as deleted, and a different kind or text as changed. Dates found only in the
        // saved schedule are not listed.
        const HolidayDay* after = saved.Find(date / 10000, date / 100 % 100, date % 100);
        if (!after)
            lines.push_back("将删除：" + DateText(date) + " " + HolidayDayText(before));
        else if (after->kind != before->kind || HolidayDayText(after) != HolidayDayText(before))
            lines.push_back("将改为：" + DateText(date) + " " + HolidayDayText(after) + "（现为 " +
                            HolidayDayText(before) + "）");
    }
    return lines;
}

ImportPreview PreviewImport(const HolidayFile& pasted, std::string_view oldBytes,
                            const std::vector<HolidayFile>& earlier,
                            const std::vector<HolidayFile>& later, int today,
                            const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8)
{
    ImportPreview preview;
    preview.lines = DescribePastedHolidays(pasted);
    // Without holidays to save, or with a fault, only the description is returned and bSavable
    // stays false.
    if (!HasHolidaysToSave(pasted) || !ReadsWithoutFault(pasted))
        return preview;
    preview.bSavable = true;
    preview.update = ImportIntoHolidayFile(oldBytes, pasted, earlier, today, toGbk, toUtf8);
    std::vector<std::string>& lines = preview.lines;
    lines.push_back("");
    // A refused file is reported, and no changes are computed.
    if (!preview.update.refused.empty()) {
        lines.push_back("节假日文件不能改写：" + preview.update.refused);
        return preview;
    }

    // Tabs show as spaces in the preview.
    auto shown = [](const std::string& text) {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\t', ' ');
        return line;
    };
    for (const HolidayFileUpdate::Replaced& line : preview.update.replaced)
        lines.push_back(line.now ? Format("将改写文件第 %d 行：", line.old.nLine) +
                                       shown(line.old.text) + " → " + shown(LineOf(*line.now))
                                 : Format("将删去文件第 %d 行：", line.old.nLine) +
                                       shown(line.old.text));

    // Builds a schedule from the earlier files, the given holiday file bytes and the later files.
    // Old and new bytes are thus compared with the same surroundings.
    auto schedule = [&](std::string_view bytes) {
        std::vector<HolidayFile> files = earlier;
        files.push_back(ReadHolidayFile(bytes, toGbk));
        files.insert(files.end(), later.begin(), later.end());
        CHolidaySchedule merged;
        merged.Merge(files);
        return merged;
    };
    const std::vector<std::string> changes =
        DescribeScheduleChanges(schedule(oldBytes), schedule(preview.update.bytes));
    // An empty change list means no day already in the calendar is deleted or altered.
    if (changes.empty())
        lines.push_back("保存后，日历上已有的节假日不删除也不改动。");
    else
        lines.push_back("保存后，日历上的这些日子：");
    for (const std::string& change : changes)
        lines.push_back("  " + change);
    return preview;
}
