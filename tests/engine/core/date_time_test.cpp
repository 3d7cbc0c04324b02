/*
 * Checks reading, writing and arithmetic of date-times, and the wall clock an engine carries. A
 * DateTime pairs ticks with an offset from UTC, and UtcTicks() gives the instant behind the two.
 * Text without an offset takes the one the TZ variable implies, so tests that depend on the local
 * zone hold a ScopedTz while they parse or format. The clock tests move time by hand and so do not
 * depend on the machine's own clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/date_time.h"
#include "engine/engine.h"

using namespace engine;

namespace {

constexpr std::int64_t kSecond = DateTime::kTicksPerSecond;

// Sets TZ for the scope (nullopt: unset) and puts the old value back.
class ScopedTz {
  public:
    // Needs a named variable: a temporary would put the old value back at the end of its own
    // statement. TZ belongs to the whole process, so scopes must nest.
    explicit ScopedTz(std::optional<std::string> tz) {
        // Copied into a string before Apply, since setenv and unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("TZ")) previous = old;
        Apply(tz);
    }
    ~ScopedTz() { Apply(previous); }

  private:
    static void Apply(const std::optional<std::string>& tz) {
        if (tz)
            setenv("TZ", tz->c_str(), 1);
        else
            unsetenv("TZ");
    }
    std::optional<std::string> previous;
};

TEST(DateTime, TextRoundTripsInTheOneForm) {
    ScopedTz utc(std::nullopt);
    struct Case {
        std::string text;
        std::int64_t utcTicks;
        std::int32_t offset;
    };
    // The seven decimals are single ticks, so one tick before 1 March 2024 reads as 29 February,
    // 23:59:59.9999999. An offset is taken off to reach UTC: 18:30 at +08:00 is 10:30, and 01:00
    // at -05:30 is 06:30.
    for (const auto& c : std::vector<Case>{
             {"0001-01-01T00:00:00.0000000+00:00", 0, 0},
             {"1970-01-01T00:00:00.0000000+00:00", DateTime::kUnixEpochTicks, 0},
             {"2024-02-29T23:59:59.9999999+00:00", TicksOf(2024, 3, 1) - 1, 0},
             {"2024-05-01T18:30:00.0000000+08:00", TicksOf(2024, 5, 1, 10, 30), 8 * 3600},
             {"2024-05-01T01:00:00.1234567-05:30", TicksOf(2024, 5, 1, 6, 30) + 1234567, -(5 * 3600 + 1800)},
             {"9999-12-31T23:59:59.9999999+00:00", DateTime::kMaxTicks, 0},
         }) {
        auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->UtcTicks(), c.utcTicks) << c.text;
        EXPECT_EQ(parsed->offsetSeconds, c.offset) << c.text;
        EXPECT_EQ(FormatDateTime(*parsed), c.text);
    }
}

TEST(DateTime, ReadsShorterFormsAndLocalTimeOfTz) {
    struct Case {
        std::optional<std::string> tz;
        std::string text;
        std::string formatted;
    };
    // TZ counts the other way round from ISO text: "CST-8" is eight hours ahead of UTC, written
    // +08:00. It applies only where the text names no offset; a "Z" or "+02:00" wins over it. The
    // date in the text picks winter or summer time, not the day of the run.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, "2024-05-01T08:00:00", "2024-05-01T08:00:00.0000000+00:00"},
             {"CST-8", "2024-05-01T08:00:00", "2024-05-01T08:00:00.0000000+08:00"},
             {"CST-8", "2024-05-01T08:00:00Z", "2024-05-01T08:00:00.0000000+00:00"},
             {"CST-8", "2024-05-01T08:00:00.5+02:00", "2024-05-01T08:00:00.5000000+02:00"},
             // Central Europe: winter and summer offsets.
             {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-01-15T12:00:00", "2024-01-15T12:00:00.0000000+01:00"},
             {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-07-15T12:00:00", "2024-07-15T12:00:00.0000000+02:00"},
         }) {
        ScopedTz tz(c.tz);
        auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(FormatDateTime(*parsed), c.formatted) << c.text;
    }
}

TEST(DateTime, RejectsWhatIsNoDateTime) {
    // Most of these are one slip away from a valid text: 29 February in a common year, hour 24, a
    // point with no digits after it, an eighth decimal, an offset without its colon, or a sign
    // used as one of the year's four characters.
    for (const char* text :
         {"", "tomorrow", "2024-05-01", "2024-05-01 08:00:00", "2024-13-01T00:00:00", "2023-02-29T00:00:00",
          "0000-01-01T00:00:00", "2024-05-01T24:00:00", "2024-05-01T08:60:00", "2024-05-01T08:00:00.",
          "2024-05-01T08:00:00.12345678", "2024-05-01T08:00:00+15:00", "2024-05-01T08:00:00+0800",
          "2024-05-01T08:00:00Zz", "2024-05-01T08:00:00 ", "+024-05-01T08:00:00"}) {
        auto parsed = ParseDateTime(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().find("is not a date-time"), std::string::npos) << parsed.error();
    }
}

TEST(DateTime, DifferencesAreBetweenInstants) {
    const auto shanghai = ParseDateTime("2024-05-01T18:00:00+08:00");
    const auto london = ParseDateTime("2024-05-01T12:00:00+01:00");
    ASSERT_TRUE(shanghai && london);
    // The first is 10:00 UTC and the second 11:00, so the result is second minus first: 3600,
    // though the first shows the later hour.
    EXPECT_DOUBLE_EQ(SecondsBetween(*shanghai, *london), 3600);
    const DateTime later = shanghai->AddSeconds(90.5);
    EXPECT_EQ(later.ticks - shanghai->ticks, 905 * kSecond / 10);
    EXPECT_EQ(later.offsetSeconds, shanghai->offsetSeconds);
    EXPECT_EQ(DateTime{}.AddSeconds(-5).ticks, 0);  // the calendar has no day before year 1
}

TEST(WallClock, MovesWithGameTimeNotItsScale) {
    ScopedTz tz("CST-8");
    Engine engine{{.clock = ClockMode::STEPPED, .wallClockStart = TicksOf(2024, 5, 1)}};
    EXPECT_EQ(FormatDateTime(engine.wallClock.Now()), "2024-05-01T08:00:00.0000000+08:00");
    engine.time.timeScale = 0.5f;
    engine.Advance(60);
    // Sixty seconds of advance move the wall clock a full minute, although game time is slowed to
    // half.
    EXPECT_EQ(engine.wallClock.UtcTicks(), TicksOf(2024, 5, 1, 0, 1));
    engine.wallClock.Advance(-3600);  // set back an hour
    EXPECT_EQ(engine.wallClock.UtcTicks(), TicksOf(2024, 4, 30, 23, 1));
}

TEST(WallClock, SixtyFramesASecondForADayStayOnTheSecond) {
    WallClock clock(TicksOf(2024, 5, 1));
    // A sixtieth of a second is 166,666.67 ticks. Dropping the fraction on each of the 5,184,000
    // frames would lose about 3.46 million ticks, a third of a second, so the clock has to carry
    // it along.
    for (int frame = 0; frame < 60 * 86'400; ++frame) clock.Advance(1.0 / 60);
    EXPECT_NEAR(static_cast<double>(clock.UtcTicks() - TicksOf(2024, 5, 2)), 0, 100);  // within 10 µs
}

}  // namespace
