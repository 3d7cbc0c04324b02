#include "progression/lives.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace progression {
namespace {

using engine::DateTime;
using testing::At;
using testing::kT0;

class LivesTest : public testing::StoreFixture {
  public:
    LivesTest() { Tune(0, 20, 0); }
    void Tune(int hours, int minutes, int seconds) {
        settings.maxLife = 5;
        settings.lifeRecoveryHour = hours;
        settings.lifeRecoveryMinute = minutes;
        settings.lifeRecoverySecond = seconds;
    }
    Lives Make() { return Lives(settings, *store); }  // a view of the settings and the store
    // The stored state of `life` lives with `timer` seconds to go at `stamp`, read back.
    Lives Stored(int life, float timer, DateTime stamp) {
        store->SetInt("string_life", life);
        store->SetFloat("string_timer", timer);
        store->SetString("string_exit_date_time", engine::FormatDateTime(stamp));
        Lives lives = Make();
        lives.Load();
        return lives;
    }
    // As the map counts: one call a frame of 1/60 s from `from` for `seconds`.
    static void Frames(Lives& lives, double from, double seconds) {
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame)
            lives.Count(At(from + frame / 60.0));
    }
    board::Configure settings;
};

TEST_F(LivesTest, FirstRunIsFullAndStored) {
    Lives lives = Make();
    lives.Load();
    EXPECT_EQ(lives.Count(kT0), 5);
    EXPECT_EQ(lives.CountdownText(kT0), "5/5");
    EXPECT_EQ(lives.UntilNext(kT0), 0);
    EXPECT_EQ(store->GetInt("string_life", -1), 5);
}

// 3 lives with 600 s to go when paused; 2500 s later, with a 30-minute period: one life
// more, and the next one a full period away.
TEST_F(LivesTest, CatchUpAfterAPauseFollowsTheWorkedExample) {
    Tune(0, 30, 0);
    Lives lives = Stored(3, 600, kT0);
    EXPECT_EQ(lives.Count(At(2500)), 4);
    EXPECT_DOUBLE_EQ(lives.UntilNext(At(2500)), 1800);
    EXPECT_EQ(lives.Count(At(2500 + 1799)), 4);
    EXPECT_EQ(lives.Count(At(2500 + 1801)), 5);
}

// A spent life comes back one period (20 minutes) after it was spent, however the
// player passes the time: on the map, in a level, or with the game closed.
TEST_F(LivesTest, ASpentLifeReturnsOnePeriodLater) {
    struct Case {
        const char* how;
        std::function<void(LivesTest&)> passTime;  // until 1.5 s before the period ends
    };
    for (const auto& c : std::vector<Case>{
             {"on the map",
              [](LivesTest& t) {
                  Lives lives = t.Make();
                  Frames(lives, 0, 1198.5);
              }},
             {"in a level", [](LivesTest&) {}},
             {"closed",
              [](LivesTest& t) {
                  t.Make().SaveLifeInfo(At(60));
                  t.Reopen();
                  t.Make().Load();
              }},
         }) {
        SCOPED_TRACE(c.how);
        store->DeleteAll();
        Make().Load();
        ASSERT_TRUE(Make().ReduceLife(kT0));
        EXPECT_EQ(Make().CountdownText(kT0), "20:00");
        c.passTime(*this);
        EXPECT_EQ(Make().Count(At(1198.5)), 4);
        EXPECT_EQ(Make().CountdownText(At(1198.5)), "00:01");
        EXPECT_EQ(Make().Count(At(1200.01)), 5);
        EXPECT_EQ(Make().CountdownText(At(1200.01)), "5/5");
    }
}

TEST_F(LivesTest, CountdownTextShowsHoursOnlyWhenThePeriodHasThem) {
    struct Case {
        int hours, minutes;
        const char* afterOneSecond;
    };
    for (const auto& c : std::vector<Case>{{0, 20, "19:59"}, {1, 0, "00:59:59"}, {2, 30, "02:29:59"}}) {
        store->DeleteAll();
        Tune(c.hours, c.minutes, 0);
        Lives lives = Make();
        lives.Load();
        lives.ReduceLife(kT0);
        Frames(lives, 0, 1);  // sub-second frames
        EXPECT_EQ(lives.CountdownText(At(1)), c.afterOneSecond);
    }
}

TEST_F(LivesTest, LongAbsencesCatchUpByTheSameArithmetic) {
    Tune(0, 30, 0);
    struct Case {
        int life;
        float timer;
        double away;
        int lives;
        double untilNext;
    };
    for (const auto& c : std::vector<Case>{
             {4, 600, 30, 4, 570},     // a short gap: the countdown goes on
             {4, 600, 700, 5, 0},      // past the one missing life: full
             {3, 600, 700, 4, 1700},   // the overshoot carries into the next period
             {1, 600, 5000, 3, 1800},  // several periods: 5000 div 1800 lives
             {1, 1000, 3700, 3, 900},  // 1000 − 3700 mod 1800
             {0, 600, 9001, 5, 0},     // longer than all five periods: full
             {2, 1800, 5400, 5, 0},    // exactly three periods come in whole
         }) {
        Lives lives = Stored(c.life, c.timer, kT0);
        EXPECT_EQ(lives.Count(At(c.away)), c.lives) << c.life << " lives, " << c.away << " s away";
        EXPECT_DOUBLE_EQ(lives.UntilNext(At(c.away)), c.untilNext)
            << c.life << " lives, " << c.away << " s away";
    }
}

TEST_F(LivesTest, EveryChangeIsStoredAtOnce) {
    Make().Load();
    Make().ReduceLife(kT0);
    Make().ReduceLife(At(100));
    const auto reloaded = [&](double at) {
        Reopen();
        Make().Load();
        return std::pair{Make().Count(At(at)), Make().UntilNext(At(at))};
    };
    EXPECT_EQ(reloaded(100), (std::pair{3, 1100.0}));
    Make().Count(At(1200));  // the countdown brings a life
    EXPECT_EQ(reloaded(1200).first, 4);
    Make().AddLife(5, At(1300));  // the refill
    EXPECT_EQ(reloaded(1300), (std::pair{5, 0.0}));
}

TEST_F(LivesTest, SpendingStopsAtNone) {
    Lives lives = Stored(1, 300, kT0);
    EXPECT_TRUE(lives.ReduceLife(kT0));
    EXPECT_FALSE(lives.ReduceLife(At(1)));
    EXPECT_EQ(lives.Count(At(1)), 0);
    EXPECT_DOUBLE_EQ(lives.UntilNext(At(1)), 299);  // the running countdown goes on
}

TEST_F(LivesTest, WhatTheStoreHoldsIsKeptInBounds) {
    struct Case {
        const char* what;
        int life;
        float timer;
        const char* stamp;
        int lives;
        double untilNext;
    };
    for (const auto& c : std::vector<Case>{
             {"unreadable date: never set", 2, 100, "yesterday", 2, 100},
             {"a date in the future: the clock was set back", 2, 100, "2024-05-02T08:00:00+00:00", 2, 100},
             {"too many lives", 99, 0, "2024-05-01T08:00:00+00:00", 5, 0},
             {"fewer than none", -3, 100, "2024-05-01T08:00:00+00:00", 0, 100},
             {"a countdown longer than a period", 2, 99999, "2024-05-01T08:00:00+00:00", 2, 1200},
             {"lives missing and no countdown", 2, 0, "2024-05-01T08:00:00+00:00", 2, 1200},
         }) {
        store->SetInt("string_life", c.life);
        store->SetFloat("string_timer", c.timer);
        store->SetString("string_exit_date_time", c.stamp);
        Lives lives = Make();
        lives.Load();
        EXPECT_EQ(lives.Count(kT0), c.lives) << c.what;
        EXPECT_DOUBLE_EQ(lives.UntilNext(kT0), c.untilNext) << c.what;
        // From there the countdown runs as usual.
        if (c.lives < 5) {
            EXPECT_DOUBLE_EQ(lives.UntilNext(At(10)), c.untilNext - 10) << c.what;
        }
    }
}

TEST_F(LivesTest, ClockSetBackCountsNoTimeAndNeverLengthensTheCountdown) {
    Lives lives = Make();
    lives.Load();
    lives.ReduceLife(kT0);
    EXPECT_DOUBLE_EQ(lives.UntilNext(At(-3600)), 1200);
    EXPECT_DOUBLE_EQ(lives.UntilNext(At(-3600 + 200)), 1000);
}

}  // namespace
}  // namespace progression
