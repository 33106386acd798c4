/*
 * Turns numbers into zero-padded digit groups and joins them into dates, clock times and ISO 8601
 * stamps. All padding ends in FigureString. The functions for the current time read the clock once
 * through Now and take every field from that one result, so a string cannot mix two moments. A
 * given time value goes through Local and DateAndClock, and ISO8601 appends Offset from the same
 * fields. The C fields count years from 1900 and months from 0, so each use adds 1900 and 1.
 */
#include "core/text/date_time.h"

#include <ctime>

#include "core/text/string_helpers.h"

namespace vuvo {
namespace {

// Local fields of time; all zero when the system cannot convert it.
std::tm Local(int64_t time) {
    std::tm fields{};
    auto t = static_cast<std::time_t>(time);
    // Clearing again drops anything a failed call left behind. A failed conversion then prints as
    // 1900-01-00T00:00:00, with the offset +00:00.
    if (!::localtime_r(&t, &fields)) fields = std::tm{};
    return fields;
}

std::tm Now() { return Local(static_cast<int64_t>(std::time(nullptr))); }

std::string DateAndClock(const std::tm& t) {
    return DayStringSep(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, "-") + "T" +
           ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, ":");
}

std::string Offset(const std::tm& t) {
    long minutes = t.tm_gmtoff / 60;
    // The sign is taken before the value is made positive, so that neither digit group can carry a
    // minus: -19800 seconds give -330 minutes, then 5 and 30, hence "-05:30".
    char sign = minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    int hours = static_cast<int>(minutes / 60), rest = static_cast<int>(minutes % 60);
    return sign + FigureString(hours, 2) + ":" + FigureString(rest, 2);
}

}  // namespace

std::string FigureString(int value, int width) {
    std::string zeros;
    // The tests add up: 7 with width 4 passes all three and gives "0007", 42 passes two and gives
    // "0042", 12345 passes none.
    if (value <= 999 && width >= 4) zeros += '0';
    if (value <= 99 && width >= 3) zeros += '0';
    if (value <= 9 && width >= 2) zeros += '0';
    return zeros + IntToString(value);
}

std::string DayString(int year, int month, int day) { return DayStringSep(year, month, day, ""); }

std::string DayStringSep(int year, int month, int day, const std::string& separator) {
    return FigureString(year, 4) + separator + FigureString(month, 2) + separator + FigureString(day, 2);
}

std::string ClockString(int hour, int minute) { return FigureString(hour, 2) + FigureString(minute, 2); }

std::string ClockStringSep(int hour, int minute) { return FigureString(hour, 2) + ":" + FigureString(minute, 2); }

std::string ClockString(int hour, int minute, int second) { return ClockStringSep(hour, minute, second, ""); }

std::string ClockStringSep(int hour, int minute, int second, const std::string& separator) {
    return FigureString(hour, 2) + separator + FigureString(minute, 2) + separator + FigureString(second, 2);
}

std::string LocalDayString() {
    std::tm t = Now();
    return DayString(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string LocalDayStringSep(const std::string& separator) {
    std::tm t = Now();
    return DayStringSep(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, separator);
}

std::string LocalClockString2() {
    std::tm t = Now();
    return ClockString(t.tm_hour, t.tm_min);
}

std::string LocalClockString2Sep() {
    std::tm t = Now();
    return ClockStringSep(t.tm_hour, t.tm_min);
}

std::string LocalClockString3() {
    std::tm t = Now();
    return ClockString(t.tm_hour, t.tm_min, t.tm_sec);
}

std::string LocalClockString3Sep(const std::string& separator) {
    std::tm t = Now();
    return ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, separator);
}

std::string DayClockString(int64_t time) { return DateAndClock(Local(time)); }

std::string ISO8601() { return ISO8601(static_cast<int64_t>(std::time(nullptr))); }

std::string ISO8601(int64_t time) {
    std::tm t = Local(time);
    return DateAndClock(t) + Offset(t);
}

}  // namespace vuvo
