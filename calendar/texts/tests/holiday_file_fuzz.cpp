// Random mutations of holiday files into the reader and the schedule, for a
// run under AddressSanitizer and UBSan: holiday_file_fuzz SECONDS [SEED].
// Exits 1 at the first result that breaks the reader's promises.
#include "holidays.h"
#include "utf8_to_gbk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes the failure's reason and every input byte in hex to stderr, so the mutated input can be
// rebuilt from the log, and returns 1 for main to return as the exit status.
int Fail(const std::string& what, const std::string& input)
{
    std::fprintf(stderr, "%s; input (%zu bytes):", what.c_str(), input.size());
    for (unsigned char c : input)
        std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A missing argument gives 10 seconds and seed 1; a non-numeric one reads as 0, and with 0
    // seconds the loop's condition is false at once, so no input runs.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    const std::vector<std::string> seeds = {
        U8(u8"# 2027\n2026-12-27\t班\t元旦节\t2027-01-01\n2027-01-01\t休\t元旦节\t2027-01-01\n"),
        U8(u8"\uFEFF2027-02-06\t休\t春节\t2027-02-06\r\n2027-02-06\t班\t春节\t2027-02-06\r\n"),
        "2027-10-01\t休\t国庆中秋\t2027-10-01\n2027-09-26 班 国庆中秋\n",
        U8(u8"2027-02-29\t休\t春节\n2027-1-1\t假\t\n\t\t\n"),
    };
    std::mt19937 random(seed);
    // pick(n) draws uniformly from 0 to n inclusive: pick(seeds.size() - 1) is a valid index, and
    // pick(4) gives five outcomes, so the default branch is taken about one time in five.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    // <chrono> does not compile with the GBK execution character set.
    const std::time_t stop = std::time(nullptr) + seconds;
    long runs = 0;
    while (std::time(nullptr) < stop) {
        // Each run starts from a whole seed file and applies 1 + pick(8), that is 1 to 9,
        // mutations to it.
        std::string input = seeds[pick(seeds.size() - 1)];
        for (std::size_t n = 1 + pick(8); n > 0; --n) {
            // at is always inside the string, or 0 when it is empty, so the erase, substr and
            // insert calls below never get a position past the end and never throw.
            const std::size_t at = input.empty() ? 0 : pick(input.size() - 1);
            switch (pick(4)) {
            case 0: // a random byte in place
                if (!input.empty())
                    input[at] = static_cast<char>(pick(255));
                break;
            case 1: // a byte that matters here
                // The literal holds 16 bytes, but pick(16) can return 16, which indexes the
                // literal's terminating NUL, so a NUL byte is among those inserted.
                input.insert(at, 1, "\t\n\r -#0129\xEF\xBB\xBF\xE4\xD0\xDD"[pick(16)]);
                break;
            case 2: // cut a run
                // erase clamps the count at the string's end, so a cut near the end removes fewer
                // than pick(6) bytes.
                input.erase(at, pick(6));
                break;
            case 3: // repeat a run
                // substr also clamps, so the copied run is up to 12 bytes and is inserted just
                // before itself.
                input.insert(at, input.substr(at, pick(12)));
                break;
            default: // splice in another seed
                input.insert(at, seeds[pick(seeds.size() - 1)]);
                break;
            }
        }
        ++runs;
        const HolidayFile file = ReadHolidayFile(input, IconvToGbk);
        // One more than the LF count, so a last line without a line end still counts as a line a
        // fault may name.
        const std::size_t lines = std::count(input.begin(), input.end(), '\n') + 1;
        for (const HolidayFault& fault : file.faults) {
            if (fault.nLine < 1 || static_cast<std::size_t>(fault.nLine) > lines ||
                fault.reason.empty())
                return Fail("fault outside the file", input);
        }
        // nDate packs year, month and day as yyyymmdd: 20270101 splits into 2027, 1 and 1.
        for (const HolidayDay& day : file.days) {
            if (!IsValidDate(day.nDate / 10000, day.nDate / 100 % 100, day.nDate % 100) ||
                day.kind == HolidayKind::None || day.name.empty())
                return Fail("a day that breaks the format", input);
        }
        // A fresh schedule starts from its built-in data; after the merge, each day the file gave
        // must be found again with the same kind.
        CHolidaySchedule schedule;
        schedule.Merge(file.days);
        for (const HolidayDay& day : file.days) {
            const HolidayDay* found =
                schedule.Find(day.nDate / 10000, day.nDate / 100 % 100, day.nDate % 100);
            if (!found || found->kind != day.kind)
                return Fail("a day of the file not in the schedule", input);
            // The result is discarded: the call runs the summary over mutated data so the
            // sanitizers can catch bad memory use or undefined behaviour in it.
            SummarizeHolidayYear(schedule, day.nHolidayDate / 10000);
        }
    }
    // Reached only when the time ran out with no check failing.
    std::printf("%ld inputs in %d s, seed %u: no fault\n", runs, seconds, seed);
    return 0;
}
