// Pasted holiday notices (or lines of the holiday file) saved into the
// user's holiday file as lines: what the import dialog shows of a pasted
// text and the file's new bytes. A pasted text is read as the file reader
// reads a file (ReadHolidayFile), so that what the dialog shows is what zel
// reads back once it is saved. Pure: the window reads the edit and writes
// the file. Texts are GBK.
#pragma once

#include "file_lines.h"
#include "holidays.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Something to save: a notice with a holiday in it, or a line.
bool HasHolidaysToSave(const HolidayFile& pasted);

// No line of the text has a fault and no notice was read with one: only
// such a text is saved, since a faulty reading would replace what stands.
bool ReadsWithoutFault(const HolidayFile& pasted);

// What the text was understood to say, one GBK line each: first the faults
// by line, which must be mended before anything is saved; then per notice
// its title, then per holiday its days off, their count and its working
// days; the pasted lines the same way. Empty for a text that holds nothing.
std::vector<std::string> DescribePastedHolidays(const HolidayFile& pasted);

struct HolidayFileUpdate {
    // Why the file must not be rewritten (GBK, FileLines::unwritable); the
    // rest is then empty.
    std::string refused;
    std::string bytes;               // the whole file
    std::vector<HolidayDay> written; // the lines added, in date order; kind None is a 无 line
    // The file's lines of days that go, with the line (if any) written on
    // their date instead; a line written back as it was is not among them.
    struct Replaced {
        TextLine old;                  // GBK, with its number in the file
        std::optional<HolidayDay> now; // the line written on its date, if any
    };
    std::vector<Replaced> replaced;
};

// The user's holiday file with the pasted holidays as its lines.
// Precondition: HasHolidaysToSave(pasted).
// oldBytes: the file as it is, empty for a new one. earlier: the files that
// apply before it, in order. today: yyyymmdd of the import, for its comment.
// Only what the text decides is replaced: the file's lines of the holidays
// a notice names (an earlier import of it) and the lines on the dates the
// text gives; every other line stays byte for byte, the user's own lines of
// the notice's year too, which beat the notice as they did before. The new
// lines, after a comment naming each notice's title and the day (an earlier
// comment naming the same title goes), give every day of those holidays;
// where the schedule below them (built-in data, earlier files, the lines
// kept) has a day they drop, a 无 line removes it. The file keeps its
// encoding (UTF-8 with or without a byte-order mark, GBK, UTF-16 with its
// byte-order mark) and line ends; a new file is UTF-8 with CRLF. A file
// that must not be rewritten (FileLines::unwritable) is refused.
HolidayFileUpdate ImportIntoHolidayFile(std::string_view oldBytes, const HolidayFile& pasted,
                                        const std::vector<HolidayFile>& earlier, int today,
                                        const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8);

// What a save takes from the calendar, one GBK line a day in date order:
// each day of now that saved lacks ("将删除：2026-10-08 国庆节假期") or shows
// otherwise ("将改为：2026-10-08 国庆节调休上班（现为 国庆节假期）"). Days
// saved adds are not listed: the text's own preview names them.
std::vector<std::string> DescribeScheduleChanges(const CHolidaySchedule& now,
                                                 const CHolidaySchedule& saved);

struct ImportPreview {
    bool bSavable = false;          // a text without fault, with something to save
    std::vector<std::string> lines; // GBK: what the dialog shows
    HolidayFileUpdate update;       // what 保存 writes, when savable
};

// What the import dialog shows and writes: the text's reading (faults
// first), then, for a text without fault, the file's lines the save
// replaces and every day of the calendar as it is now (built-in data, the
// earlier files, the file as oldBytes holds it, the later files) that the
// saved file removes or changes.
ImportPreview PreviewImport(const HolidayFile& pasted, std::string_view oldBytes,
                            const std::vector<HolidayFile>& earlier,
                            const std::vector<HolidayFile>& later, int today,
                            const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8);
