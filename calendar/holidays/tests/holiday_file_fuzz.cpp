// Random mutations of holiday files and yearly JSON files into the readers and
// the schedule, for a run under AddressSanitizer and UBSan:
// holiday_file_fuzz SECONDS [SEED]. Exits 1 at the first result that breaks
// the readers' promises.
#include "holidays.h"
#include "utf8_to_gbk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Prints the reason and then every input byte in hex, so a failing input can be rebuilt exactly;
// it returns 1, the process exit code for a broken result.
int Fail(const std::string& what, const std::string& input)
{
    std::fprintf(stderr, "%s; input (%zu bytes):", what.c_str(), input.size());
    for (unsigned char c : input)
        std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    return 1;
}

// Splits a yyyymmdd number into its parts, for example 20270101 into 2027, 1 and 1, and asks
// IsValidDate whether that day exists.
bool IsDate(int date)
{
    return IsValidDate(date / 10000, date / 100 % 100, date % 100);
}

// Each char is cast to unsigned, so bytes above 0x7F, such as GBK lead bytes, are not counted as
// control characters.
bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// What either reader promises of any input: faults within the file, days
// that exist, names fit to print; a day of a line is the schedule's.
const char* Broken(const HolidayFile& file, std::size_t lines, bool json)
{
    for (const HolidayFault& fault : file.faults) {
        if (fault.nLine < (json ? 0 : 1) || static_cast<std::size_t>(fault.nLine) > lines ||
            fault.reason.empty())
            return "fault outside the file";
    }
    for (const HolidayDay& day : file.days) {
        // A None day (a 无 line) may have no name, but a day of any other kind must have one.
        if (!IsDate(day.nDate) || !IsDate(day.nHolidayDate) || HasControl(day.name) ||
            (day.kind != HolidayKind::None && day.name.empty()))
            return "a day that breaks the format";
    }
    for (const HolidayNotice& notice : file.notices) {
        for (const NoticeHoliday& holiday : notice.holidays) {
            for (const HolidayDay& day : holiday.days) {
                // A JSON notice's days must fall within one year either side of the notice's year.
                if (!IsDate(day.nDate) || day.kind == HolidayKind::None || day.name.empty() ||
                    HasControl(day.name) || day.nHolidayDate != holiday.nHolidayDate ||
                    (json && (day.nDate / 10000 < notice.nYear - 1 ||
                              day.nDate / 10000 > notice.nYear + 1)))
                    return "a notice's day that breaks the format";
            }
        }
    }
    CHolidaySchedule schedule;
    // After merging, each day of the file must be found in the schedule with its own kind, and a
    // None day must leave nothing at its date.
    schedule.Merge({file});
    for (const HolidayDay& day : file.days) {
        const HolidayDay* found =
            schedule.Find(day.nDate / 10000, day.nDate / 100 % 100, day.nDate % 100);
        if (day.kind == HolidayKind::None ? found != nullptr : !found || found->kind != day.kind)
            return "a day of the file not in the schedule";
        // The summary's result is thrown away; it is called only so that it runs under the
        // sanitizers on every year the file reaches.
        SummarizeHolidayYear(schedule, day.nHolidayDate / 10000);
    }
    for (const HolidayNotice& notice : file.notices)
        SummarizeHolidayYear(schedule, notice.nYear);
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // With no arguments the run lasts 10 seconds with seed 1; a non-numeric SECONDS gives 0 from
    // atoi, so no input is tried.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    // The last seed holds zero bytes, so it is built with the s suffix to keep them in the string.
    const std::vector<std::string> texts = {
        U8(u8"# 2027\n2026-12-27\t班\t元旦节\t2027-01-01\n2027-01-01\t休\t元旦节\t2027-01-01\n"),
        U8(u8"\uFEFF2027-02-06\t休\t春节\t2027-02-06\r\n2027-02-06\t班\t春节\t2027-02-06\r\n"),
        "2027-10-01\t休\t国庆中秋\t2027-10-01\n2027-09-26 班 国庆中秋\n2026-10-08\t无\n",
        U8(u8"2027-02-29\t休\t春节\n2027-1-1\t假\t\n\t\t\n2027-02-07\t休\t\t2027-02-06\n"),
        "\xFF\xFE"
        "2\0000\0002\0007\0-\0000\0001\0-\0000\0001\0\t\0\xD1\x4F\t\0\x03\x5E\n\0"s,
    };
    const std::vector<std::string> jsons = {
        U8(u8"{\"year\":2027,\"papers\":[],\"days\":[{\"name\":\"元旦\",\"date\":\"2027-01-01\","
           u8"\"isOffDay\":true},\n{\"name\":\"春节\",\"date\":\"2027-02-14\",\"isOffDay\":false},"
           u8"\n{\"name\":\"中秋节、国庆节\",\"date\":\"2026-12-31\",\"isOffDay\":true}]}"),
        U8(u8"{\"year\":2026,\"days\":[{\"name\":\"“五一”\",\"date\":\"2026-05-01\","
           u8"\"isOffDay\":true},{\"name\":\"x\\u001b\",\"date\":\"2026-05-02\",\"isOffDay\":1}]}"),
    };
    std::mt19937 random(seed);
    // Returns a value from 0 to n inclusive, which is why indexes are picked with size() - 1.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    // <chrono> does not compile with the GBK execution character set.
    const std::time_t stop = std::time(nullptr) + seconds;
    long runs = 0;
    while (std::time(nullptr) < stop) {
        // Runs alternate between the text reader and the JSON reader.
        const bool json = runs % 2 == 1;
        const std::vector<std::string>& seeds = json ? jsons : texts;
        std::string input = seeds[pick(seeds.size() - 1)];
        for (std::size_t n = 1 + pick(8); n > 0; --n) {
            // at is always a valid index, or 0 on an empty input, where erase, insert and substr
            // at 0 are still allowed.
            const std::size_t at = input.empty() ? 0 : pick(input.size() - 1);
            // pick(4) can return 4, so the default branch is the fifth mutation.
            switch (pick(4)) {
            case 0: // a random byte in place
                if (!input.empty())
                    input[at] = static_cast<char>(pick(255));
                break;
            case 1: // a byte that matters here
                // The literal has 24 bytes, and pick(24) can also reach index 24, its terminating
                // zero, so a NUL byte can be inserted too.
                input.insert(at, 1, "\t\n\r -#0129\xEF\xBB\xBF\xE4\xD0\xDD\"{}[],:\\"[pick(24)]);
                break;
            case 2: // cut a run
                // erase clamps the count to what is left after at, so cutting near the end cannot
                // overrun.
                input.erase(at, pick(6));
                break;
            case 3: // repeat a run
                // substr clamps in the same way, so the repeated run may be shorter than the count
                // picked.
                input.insert(at, input.substr(at, pick(12)));
                break;
            default: // splice in another seed
                input.insert(at, seeds[pick(seeds.size() - 1)]);
                break;
            }
        }
        ++runs;
        const HolidayFile file =
            json ? ReadHolidayJson(input, IconvToGbk) : ReadHolidayFile(input, IconvToGbk);
        const std::size_t lines = std::count(input.begin(), input.end(), '\n') + 1;
        if (const char* what = Broken(file, lines, json))
            return Fail(what, input);
    }
    // This line is reached only when time runs out with every result keeping the promises.
    std::printf("%ld inputs in %d s, seed %u: no fault\n", runs, seconds, seed);
    return 0;
}
