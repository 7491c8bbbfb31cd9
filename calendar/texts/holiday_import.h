// Pasted holiday notices (or lines of the holiday file) saved into the
// user's holiday file as lines: what the import dialog shows of a pasted
// text and the file's new bytes. A pasted text is read as the file reader
// reads a file (ReadHolidayFile), so that what the dialog shows is what zel
// reads back once it is saved. Pure: the window reads the edit and writes
// the file. Texts are GBK.
#pragma once

#include "file_lines.h"
#include "holidays.h"

#include <string>
#include <string_view>
#include <vector>

// Something to save: a notice with a holiday in it, or a line.
bool HasHolidaysToSave(const HolidayFile& pasted);

// What the text was understood to say, one GBK line each: per notice its
// title, then per holiday its days off, their count and its working days;
// the pasted lines the same way; then the faults by line. Empty for a text
// that holds nothing at all.
std::vector<std::string> DescribePastedHolidays(const HolidayFile& pasted);

struct HolidayFileUpdate {
    std::string bytes;               // the whole file
    std::vector<HolidayDay> written; // the lines added, in date order; kind None is a 无 line
};

// The user's holiday file with the pasted holidays as its lines.
// Precondition: HasHolidaysToSave(pasted).
// oldBytes: the file as it is, empty for a new one. earlier: the files that
// apply before it, in order. today: yyyymmdd of the import, for its comment.
// The file's lines of the years the text gives a year's notice for, of the
// holidays an amendment names and of the dates of pasted lines are replaced;
// everything else stays byte for byte. The new lines, after a comment naming
// each notice's title and the day, give every day of those years and
// holidays; where the schedule below them (built-in data, earlier files,
// the lines kept) has a day they drop, a 无 line removes it. The file keeps
// its encoding (UTF-8 with or without a byte-order mark, GBK, UTF-16 with
// its byte-order mark) and line ends; a new file is UTF-8 with CRLF.
HolidayFileUpdate ImportIntoHolidayFile(std::string_view oldBytes, const HolidayFile& pasted,
                                        const std::vector<HolidayFile>& earlier, int today,
                                        const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8);
