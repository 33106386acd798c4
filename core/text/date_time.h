// Dates and clock times as fixed-width digit groups: from given numbers, from the current local time, or
// from a time value (seconds since 1970-01-01 00:00:00 UTC). Months are 1 to 12, years in full.
#pragma once

#include <cstdint>
#include <string>

namespace vuvo {

// value with up to three '0' put in front while it is short: one when value <= 999 and width >= 4, one
// when value <= 99 and width >= 3, one when value <= 9 and width >= 2 (so a negative value gets its zeros
// before the minus sign, and widths above 4 act as 4).
std::string FigureString(int value, int width);

std::string DayString(int year, int month, int day);                                  // 20240305
std::string DayStringSep(int year, int month, int day, const std::string& separator);  // 2024/03/05
std::string ClockString(int hour, int minute);                                         // 0905
std::string ClockStringSep(int hour, int minute);                                      // 09:05
std::string ClockString(int hour, int minute, int second);                             // 090500
std::string ClockStringSep(int hour, int minute, int second, const std::string& separator);

std::string LocalDayString();
std::string LocalDayStringSep(const std::string& separator);
std::string LocalClockString2();
std::string LocalClockString2Sep();
std::string LocalClockString3();
std::string LocalClockString3Sep(const std::string& separator);

// Local date and time of time as 2024-03-05T09:05:00, without a zone.
std::string DayClockString(int64_t time);
// The same followed by the local offset from UTC at that moment, "+09:00" or "-05:30".
std::string ISO8601();
std::string ISO8601(int64_t time);

}  // namespace vuvo
