// The built-in holiday table against its data file, line by line. Its lookup
// is the schedule's, tested with the day texts.
#include "calendar_engine.h"

#include "iconv_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The name as the table holds it: GBK.
std::string GbkFromUtf8(const std::string& utf8)
{
    std::string gbk;
    EXPECT_TRUE(IconvToGbk(utf8, gbk)) << "not UTF-8: " << utf8;
    return gbk;
}

// Parses YYYY-MM-DD into the packed number y*10000 + m*100 + d, so 2024-02-10 gives 20240210. A
// malformed or invalid text is reported as a failure but still packed from whatever was read.
int Ymd(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    char dash1 = 0, dash2 = 0;
    std::istringstream in(text);
    in >> y >> dash1 >> m >> dash2 >> d;
    EXPECT_TRUE(in && dash1 == '-' && dash2 == '-' && IsValidDate(y, m, d)) << text;
    return y * 10000 + m * 100 + d;
}

// One parsed data line. number is the 1-based line in the file and is kept only for failure
// messages.
struct FileLine {
    int number;
    int date;
    HolidayKind kind;
    std::string name; // GBK
    int holidayDate;
};

std::vector<FileLine> ReadDataFile()
{
    std::ifstream file(ZEL_HOLIDAY_DATA);
    EXPECT_TRUE(file) << ZEL_HOLIDAY_DATA;
    std::vector<FileLine> lines;
    std::string line;
    // number counts every line, including skipped blanks and # comments, so traces point at the
    // real file line.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        EXPECT_EQ(fields.size(), 4u) << "line " << number;
        if (fields.size() != 4)
            continue;
        // The second field picks the kind by exact comparison with two fixed UTF-8 byte strings;
        // any other text becomes None.
        HolidayKind kind = fields[1] == "\xE4\xBC\x91"   ? HolidayKind::Off
                           : fields[1] == "\xE7\x8F\xAD" ? HolidayKind::Work
                                                         : HolidayKind::None;
        // Fields 0 and 3 are dates packed by Ymd. Field 2 is converted to GBK so it compares byte
        // for byte with the table's names.
        lines.push_back({number, Ymd(fields[0]), kind, GbkFromUtf8(fields[2]), Ymd(fields[3])});
    }
    return lines;
}

} // namespace

TEST(HolidayTable, EqualsTheDataFileLineByLine)
{
    const std::vector<FileLine> lines = ReadDataFile();
    // ASSERT stops the test on a count mismatch, so the loop below never indexes past the end of
    // lines.
    ASSERT_EQ(BuiltInHolidayCount(), static_cast<int>(lines.size()));
    int firstYear = INT_MAX, lastYear = INT_MIN;
    for (int i = 0; i < BuiltInHolidayCount(); ++i) {
        const HolidayEntry& entry = BuiltInHolidays()[i];
        const FileLine& line = lines[i];
        SCOPED_TRACE(testing::Message() << "data line " << line.number);
        EXPECT_EQ(entry.nDate, line.date);
        EXPECT_EQ(entry.kind, line.kind);
        EXPECT_EQ(std::string(entry.name), line.name);
        EXPECT_EQ(entry.nHolidayDate, line.holidayDate);
        // The year range comes from the holiday dates, not from the line dates, and must match
        // FirstBuiltInHolidayYear and LastBuiltInHolidayYear.
        firstYear = std::min(firstYear, line.holidayDate / 10000);
        lastYear = std::max(lastYear, line.holidayDate / 10000);
    }
    EXPECT_EQ(FirstBuiltInHolidayYear(), firstYear);
    EXPECT_EQ(LastBuiltInHolidayYear(), lastYear);
}
