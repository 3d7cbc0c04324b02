/*
 * Converts between tick counts, calendar fields and ISO 8601 text, in whole-number arithmetic
 * throughout except for spans of seconds and the rounding of an offset to minutes. Two inverse
 * helpers turn a date into a day number counted from 1970 and back; TicksOf and FormatDateTime
 * shift that number to the tick count's own start in year 1. Parsing moves one cursor through the
 * text, checks the fields, and only then computes ticks. Where a text names no offset, it is
 * looked up from TZ, as it is for a UTC instant made local.
 */
#include "engine/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {

// Inclusive and applied to either sign: "+14:00" is accepted, "+14:01" refused.
constexpr int kMaxOffsetMinutes = 14 * 60;  // the widest offset in use

// Days since 1970-01-01 of a proleptic Gregorian date (after H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no later month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives the days before each month: 0 for March, 31
    // for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, always 146,097 days; the last term moves day 0 from 0000-03-01 to
    // 1970-01-01. For that date the era is 4 and the day of era 135,080, so 584,388 + 135,080 -
    // 719,468 = 0.
    return era * 146'097 + dayOfEra - 719'468;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    // Takes out the leap days before dividing by 365. Day 1460, the leap day ending the fourth
    // year, becomes 1459 and gives year 3; undivided by this correction it would give 4.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: day 30 gives month 0 (31 March), day 31 gives month 1 (1 April).
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Rounds toward negative infinity where plain division rounds toward zero, so one tick before 1970
// falls in second -1, not second 0. The divisor must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The offset of TZ's local time at a UTC instant; 0 with TZ unset.
std::int32_t OffsetAtUtc(std::int64_t utcTicks) {
    // Without TZ the C library would fall back on the system's own zone, so 0 is returned before
    // it is asked.
    if (!std::getenv("TZ")) return 0;
    tzset();  // TZ may have changed since the last call
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

// Reads exactly `count` digits at `at`.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

DateTime DateTime::AddSeconds(double seconds) const {
    // Clamped while still a double, since llround has no defined result for a value beyond its
    // range.
    const double by = std::clamp(seconds * static_cast<double>(kTicksPerSecond), -static_cast<double>(ticks),
                                 static_cast<double>(kMaxTicks - ticks));
    // Clamped again as integers: a double cannot hold every tick count this large, so the bound
    // above may have been rounded past the calendar's end.
    return {std::clamp<std::int64_t>(ticks + std::llround(by), 0, kMaxTicks), offsetSeconds};
}

double SecondsBetween(DateTime from, DateTime to) {
    // Subtracts as integers first; converting each side to double beforehand would lose single
    // ticks.
    return static_cast<double>(to.UtcTicks() - from.UtcTicks()) /
           static_cast<double>(DateTime::kTicksPerSecond);
}

DateTime LocalFromUtc(std::int64_t utcTicks) {
    const std::int32_t offset = OffsetAtUtc(utcTicks);
    const std::int64_t local = utcTicks + std::int64_t{offset} * DateTime::kTicksPerSecond;
    // At the calendar's edges the ticks are cut but the offset is kept, so UtcTicks() of the
    // result then differs from `utcTicks`.
    return {std::clamp<std::int64_t>(local, 0, DateTime::kMaxTicks), offset};
}

// The offset in force at a local time: the offset at the instant that local time would be
// under the offset guessed from it (right except within the hour a clock change repeats or skips).
DateTime LocalFromLocalTicks(std::int64_t localTicks) {
    const std::int32_t guess = OffsetAtUtc(localTicks);
    const std::int32_t offset = OffsetAtUtc(localTicks - std::int64_t{guess} * DateTime::kTicksPerSecond);
    return {localTicks, offset};
}

std::int64_t TicksOf(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days =
        DaysFromCivil(year, month, day) + DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
    return ((days * 24 + hour) * 60 + minute) * 60 * DateTime::kTicksPerSecond +
           second * DateTime::kTicksPerSecond;
}

std::string FormatDateTime(DateTime value) {
    const std::int64_t ticks = std::clamp<std::int64_t>(value.ticks, 0, DateTime::kMaxTicks);
    const std::int64_t days = ticks / DateTime::kTicksPerDay;
    const std::int64_t inDay = ticks % DateTime::kTicksPerDay;
    const Civil date = CivilFromDays(days - DateTime::kUnixEpochTicks / DateTime::kTicksPerDay);
    const std::int64_t second = inDay / DateTime::kTicksPerSecond;
    const int offsetMinutes = static_cast<int>(std::lround(value.offsetSeconds / 60.0));
    // The sign is printed apart from the digits, or an offset of -1800 seconds would lose it: -30
    // minutes has 0 whole hours, yet must read "-00:30".
    const int absOffset = std::abs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d",
                  static_cast<int>(date.year), date.month, date.day, static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60), static_cast<int>(second % 60),
                  static_cast<long long>(inDay % DateTime::kTicksPerSecond), offsetMinutes < 0 ? '-' : '+',
                  absOffset / 60, absOffset % 60);
    return text;
}

Result<DateTime> ParseDateTime(std::string_view text) {
    const auto bad = [&](const char* what) {
        return Fail("'" + std::string(text) + "' is not a date-time (" + what +
                    "; expected e.g. 2024-05-01T18:30:00+08:00)");
    };
    std::size_t at = 0;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, month) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, day))
        return bad("no date YYYY-MM-DD");
    if (!Expect(text, at, 'T') || !ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') ||
        !ReadDigits(text, at, 2, minute) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, second))
        return bad("no time THH:MM:SS");
    // The month is checked before DaysInMonth uses it as an array index, so the order of these
    // tests matters.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return bad("no such day");
    if (hour > 23 || minute > 59 || second > 59) return bad("no such time of day");
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::size_t digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            if (digits == 7) return bad("more than seven fraction digits");
            fraction = fraction * 10 + (text[at] - '0');
        }
        if (digits == 0) return bad("no digits after the point");
        // Pads to seven digits so the number counts ticks: ".5" becomes 5,000,000, half a second.
        for (; digits < 7; ++digits) fraction *= 10;
    }
    const std::int64_t local = TicksOf(year, month, day, hour, minute, second) + fraction;
    if (at == text.size()) return LocalFromLocalTicks(local);
    if (text[at] == 'Z' && at + 1 == text.size()) return DateTime{local, 0};
    // Text is certain to remain here, as its end was handled above. A 'Z' with more after it also
    // arrives here and is refused as no sign.
    const char sign = text[at++];
    int offsetHours, offsetMinutes;
    if ((sign != '+' && sign != '-') || !ReadDigits(text, at, 2, offsetHours) || !Expect(text, at, ':') ||
        !ReadDigits(text, at, 2, offsetMinutes) || at != text.size())
        return bad("the end is no offset Z or +HH:MM");
    const int minutes = offsetHours * 60 + offsetMinutes;
    if (offsetMinutes > 59 || minutes > kMaxOffsetMinutes) return bad("no such offset");
    // The sign covers hours and minutes together: "-05:30" is 330 minutes, stored as -19,800
    // seconds.
    return DateTime{local, (sign == '-' ? -minutes : minutes) * 60};
}

}  // namespace engine
