#pragma once
// Calendar date-times and their one text form.
//
// A DateTime is a local date and time counted in ticks of 100 ns since 0001-01-01 00:00:00
// of the proleptic Gregorian calendar, with the offset of that local time from UTC. Local
// time is that of the TZ environment variable; with TZ unset it is UTC.
//
// Every date-time the game writes as text has one fixed form, ISO 8601 with seven fraction
// digits and the offset, e.g. "2024-05-01T18:30:00.0000000+08:00". Reading also takes
// fewer fraction digits (or none), "Z" for UTC, and no offset at all (then the text is a
// local time of TZ). Nothing depends on the process locale.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace engine {

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 9999-12-31 23:59:59.9999999, the last tick of the calendar.
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
    // 1970-01-01 00:00:00, the Unix epoch.
    static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

    std::int64_t ticks = 0;          // the local date and time; 0 is the minimum value
    std::int32_t offsetSeconds = 0;  // local time minus UTC

    bool IsMinValue() const { return ticks == 0; }
    std::int64_t UtcTicks() const { return ticks - std::int64_t{offsetSeconds} * kTicksPerSecond; }
    // The same offset, `seconds` later (earlier when negative), kept within the calendar.
    DateTime AddSeconds(double seconds) const;

    bool operator==(const DateTime&) const = default;
};

// Seconds from `from` to `to`, measured between the instants (offsets taken into account).
double SecondsBetween(DateTime from, DateTime to);

// The local date-time of TZ at the UTC instant `utcTicks`.
DateTime LocalFromUtc(std::int64_t utcTicks);
// The local date-time of TZ with these local ticks (the offset is the one in force then).
DateTime LocalFromLocalTicks(std::int64_t localTicks);

// Ticks of a calendar date and time; the fields must be in range.
std::int64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The one text form above.
std::string FormatDateTime(DateTime value);
// Reads any of the forms above, or says what is wrong with the text.
Result<DateTime> ParseDateTime(std::string_view text);

}  // namespace engine
