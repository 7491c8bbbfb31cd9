// The calendar engine: Gregorian arithmetic, the Chinese lunisolar calendar
// (lunar dates, solar terms, stem-branch cycle), festivals and era names.
// Free functions over constant tables; texts are GBK bytes in std::string.
// Every operation accepts any integer input: outside its range it returns a
// plain fallback ("" or zero fields) and never reads outside a table.
#pragma once

#include "lunar_year_table.h"
#include "platform_time.h"

#include <cstdint>
#include <string>

// ---- Records ---------------------------------------------------------------

// A Gregorian date; starts at today's local date.
class CSolarDate {
public:
    CSolarDate();
    void GetDate(int& year, int& month, int& day) const;
    void SetDate(int year, int month, int day);

private:
    int m_nYear;
    int m_nMonth;
    int m_nDay;
};

// Filled in place by SolarToLunar: on entry nYear/nMonth/nDay hold a
// Gregorian date, on return the lunar date and the running cycle indexes.
struct LunarDate {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    bool bLeap = false;
    int nYearCyl = 0;
    int nMonthCyl = 0;
    int nDayCyl = 0;
};

// ---- Tables ----------------------------------------------------------------

// g_LunarYearInfo and the range it covers, kFirstLunarYear..kLastLunarYear:
// lunar_year_table.h.
extern const std::string g_Stems[10];
extern const std::string g_Branches[12];
extern const std::string g_Animals[12];
extern const std::string g_TermNames[24];
extern const std::string g_LunarMonthNames[13]; // index 1..12
extern const std::string g_DayTens[3];
extern const std::string g_DayDigits[10]; // index 1..9
extern const std::string g_WeekdayNames[7];
extern const std::string g_ConstellationNames[12];

// Entries "KKKK text", each table ending with an empty entry. They hold the
// names of every year: what a day shows comes from Get*Festival, which keeps
// only the names of the day's year.
extern const std::string g_SolarFestivals[];
extern const std::string g_LunarFestivals[];
extern const std::string g_WeekFestivals[];

// ---- Gregorian arithmetic (proleptic Gregorian, any year) -------------------

bool IsLeapYear(int year);
int SolarMonthDays(int year, int month);                         // 0 for a month outside 1..12
int DayOfWeek(int year, int month, int day);                     // 0 = Sunday .. 6
int DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2); // first - second
bool IsValidDate(int year, int month, int day);                  // month 1..12, day 1..month length
// The date days after (or before) a valid date, in place; an invalid date,
// or a result whose year an int cannot hold, becomes 0-0-0.
void AddDays(int& year, int& month, int& day, int days);

// ---- Lunar table queries (kFirstLunarYear..kLastLunarYear, else 0) ----------

int LeapMonth(int lunarYear);
int LunarMonthDays(int lunarYear, int month);
int LeapMonthDays(int lunarYear);
int LunarYearDays(int lunarYear);

// The other first day, as likely as the table's, of a month whose first day
// moves when its new moon moves by minutes (far ahead, where the new moon is
// that close to midnight), as yyyymmdd; 0 for any other month.
int GetFragileMonthOtherStart(int lunarYear, int month, bool leap);

// ---- Conversion (domain: the table's days, 1645-01-28 .. 2301-02-09) --------

// Outside the domain, or for a date that does not exist (2009-02-29), nYear,
// nMonth, nDay, bLeap, nYearCyl and nMonthCyl are 0; nDayCyl still counts
// days from 1900-01-31 (+40), a month outside 1..12 carrying into the year.
void SolarToLunar(LunarDate& date);

// ---- Solar terms, cycle and names -------------------------------------------

// Moment of term 0..23 of a year (0 小寒 at 285 degrees, 2 立春, 23 冬至): the
// instant the Sun's apparent longitude reaches the term's angle, in China
// Standard Time (UTC+8), to the second. All fields 0 for another term number
// or a moment FILETIME cannot hold (before 1601, after 30828). Every name,
// count and stem-branch change that depends on a term follows from this.
SYSTEMTIME GetTermTime(int year, int term);
// The number of the term whose moment falls on a day, -1 for none.
int GetTermOfDay(int year, int month, int day);
std::string GetTermName(int year, int month, int day);
std::string GetNearTerm(int year, int month, int day, int direction, int& days);
bool IsSectionalTerm(std::string name);
std::string GanZhiName(int index);
std::string GetGanZhi(LunarDate date, int which);
std::string GetAnimal(int year);
std::string GetLunarMonthName(int month);
std::string GetLunarDayName(int day);
std::string GetWeekdayName(int year, int month, int day);
std::string GetConstellation(int year, int month, int day);

// ---- Festivals --------------------------------------------------------------

// The festival names of a day that apply in its year (data/festivals/: from the
// year each began, until the year it ended), joined by single blanks; "" for none.
std::string GetSolarFestival(int year, int month, int day);
// The festival of a lunar date: only in an ordinary month, never in a leap
// month of the same number; 除夕 is the last day of the twelfth month. Its
// years are judged by the lunar year.
std::string GetLunarFestival(int lunarYear, int lunarMonth, int lunarDay, bool leap);
std::string GetWeekFestival(int year, int month, int day);

// ---- Eras (data/lunar/eras.tsv) ---------------------------------------------

// A reign era of the Qing: its name (GBK) and the lunar years it counts, its
// 元年 first. The last, 宣统, ends with lunar 1911 (on 1912-02-17).
struct ReignEra {
    const char* name;
    int nFirstYear;
    int nLastYear;
};
// The reign eras in order, 顺治 (1644) to 宣统.
const ReignEra* ReignEras();
int ReignEraCount();

// The header's era of a Gregorian year. Up to 1911 the reign era of the lunar
// year that bears the year's number, the one in force from that year's new
// year to the next ("同治13年" for 1874, "光绪元年" for 1875); from 1912 the
// Gregorian count, 民国 and from 1949 建国 (1950 is 建国1年). "" before 1644.
std::string GetEraName(int year);

// The reign year of a lunar year as documents write it: "光绪十年", "宣统元年",
// "康熙六十一年"; "" outside the reign eras (1644..1911).
std::string GetReignYearName(int lunarYear);

// What ReadEraYear found wrong. NotEraYear: the text starts with no Chinese
// (a number, a sign, nothing), so it is no era year at all; UnknownEra: it
// names no reign era; NoYear: no year of the era follows the name (0, or
// anything but digits, 元 or a Chinese numeral, then 年 or nothing);
// BeyondEra: a year past the era's last.
enum class EraYearFault { None, NotEraYear, UnknownEra, NoYear, BeyondEra };

struct EraYearReading {
    EraYearFault fault = EraYearFault::NotEraYear;
    int nLunarYear = 0;             // with no fault
    const ReignEra* pEra = nullptr; // the era named: with no fault, NoYear, BeyondEra
};

// An era year as typed (GBK): a reign era's name, then its year in digits
// (ASCII or full-width) or Chinese numerals, 年 after it or not: "光绪10",
// "光绪十年", "光绪10年" and "光绪元年" all read as lunar 1884 or 1875.
EraYearReading ReadEraYear(const std::string& text);

// ---- Holiday schedules (the State Council's, kFirstHolidayYear..kLast) ------

// A day of a holiday schedule: a day off (休) or a weekend day worked in
// another's place (班). A schedule's year is its holiday's year, so the
// working day 2001-12-29 belongs to the 2002 schedule.
enum class HolidayKind { None, Off, Work };

// Dates as yyyymmdd; name is GBK.
struct HolidayEntry {
    int nDate;
    HolidayKind kind;
    const char* name;
    int nHolidayDate;
};

int FirstBuiltInHolidayYear();
int LastBuiltInHolidayYear();
// The built-in table, in date order (one entry per line of the data file).
const HolidayEntry* BuiltInHolidays();
int BuiltInHolidayCount();
