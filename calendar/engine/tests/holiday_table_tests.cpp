// The built-in holiday table against its data file, line by line, and its
// lookup over every day around it and for any integer input.
#include "calendar_engine.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <climits>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string GbkFromUtf8(const std::string& utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::vector<char> in(utf8.begin(), utf8.end());
    std::string out(utf8.size() + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<size_t>(-1)) << "not UTF-8: " << utf8;
    out.resize(out.size() - outLeft);
    return out;
}

int Ymd(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    char dash1 = 0, dash2 = 0;
    std::istringstream in(text);
    in >> y >> dash1 >> m >> dash2 >> d;
    EXPECT_TRUE(in && dash1 == '-' && dash2 == '-' && IsValidDate(y, m, d)) << text;
    return y * 10000 + m * 100 + d;
}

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
        HolidayKind kind = fields[1] == "\xE4\xBC\x91"   ? HolidayKind::Off
                           : fields[1] == "\xE7\x8F\xAD" ? HolidayKind::Work
                                                         : HolidayKind::None;
        lines.push_back({number, Ymd(fields[0]), kind, GbkFromUtf8(fields[2]), Ymd(fields[3])});
    }
    return lines;
}

} // namespace

TEST(HolidayTable, EqualsTheDataFileLineByLine)
{
    const std::vector<FileLine> lines = ReadDataFile();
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
        firstYear = std::min(firstYear, line.holidayDate / 10000);
        lastYear = std::max(lastYear, line.holidayDate / 10000);
    }
    EXPECT_EQ(FirstBuiltInHolidayYear(), firstYear);
    EXPECT_EQ(LastBuiltInHolidayYear(), lastYear);
}

TEST(HolidayTable, LookupFindsEachDayOfTheFileAndNoOther)
{
    std::map<int, FileLine> byDate;
    for (const FileLine& line : ReadDataFile())
        byDate.emplace(line.date, line);
    for (int y = FirstBuiltInHolidayYear() - 2; y <= LastBuiltInHolidayYear() + 2; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= SolarMonthDays(y, m); ++d) {
                const HolidayEntry* entry = FindBuiltInHoliday(y, m, d);
                auto it = byDate.find(y * 10000 + m * 100 + d);
                ASSERT_EQ(entry != nullptr, it != byDate.end()) << y << "-" << m << "-" << d;
                if (entry) {
                    EXPECT_EQ(entry->kind, it->second.kind) << y << "-" << m << "-" << d;
                }
            }
        }
    }
}

TEST(HolidayTable, AnyIntegerInputGivesNothingOutsideTheTable)
{
    const int values[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 13, 29, 30, 31, 32, INT_MAX};
    for (int y : {INT_MIN, -1, 0, 2001, 2012, 2026, 2027, 214748, INT_MAX}) {
        for (int m : values) {
            for (int d : values) {
                const HolidayEntry* entry = FindBuiltInHoliday(y, m, d);
                EXPECT_EQ(entry != nullptr && !IsValidDate(y, m, d), false)
                    << y << "-" << m << "-" << d;
            }
        }
    }
    EXPECT_EQ(FindBuiltInHoliday(2026, 2, 29), nullptr);
    ASSERT_NE(FindBuiltInHoliday(2026, 2, 17), nullptr);
    EXPECT_EQ(FindBuiltInHoliday(2026, 2, 17)->kind, HolidayKind::Off);
}
