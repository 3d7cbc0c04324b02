#pragma once
// Lives: starting a level costs one; they come back one at a time after a recovery period,
// also while the game is closed, paused or showing another scene, up to `maxLife`.
//
// The state is the settings' `life`, `timer` (seconds until the next life) and
// `exitDateTime` (when `timer` was last right), run-wide, and it is stored under
// "string_life", "string_timer" and "string_exit_date_time" every time it changes: a spent,
// gained or refilled life and each life the countdown brings. Every query first brings the
// state up to the time it is asked for. Called often (every frame), it counts the countdown
// down; after a long absence the time since the stamp is caught up at once, by the same
// arithmetic (which is not a plain division: see CalculateTimer).
#include <optional>
#include <string>

#include "board/configure.h"
#include "engine/date_time.h"
#include "engine/io/key_value_store.h"

namespace progression {

class Lives {
  public:
    Lives(board::Configure& settings, engine::KeyValueStore& store) : settings(settings), store(store) {}
    // The lives of this run: over the run's settings and the engine's store; none while
    // either is missing (tests without them).
    static std::optional<Lives> ForRun();
    // The wall clock's time, which every caller passes to the queries below.
    static engine::DateTime Now();

    // Seconds of one life's recovery; the settings hold it at one second or more.
    double RecoveryPeriod() const;

    // Start of a run, and resume: reads the stored state. On the first run (no "string_life")
    // lives are full, and that is stored. What the store holds is kept within bounds: lives
    // within 0 … maxLife, a countdown within one period, an unreadable date as never set.
    void Load();
    // Pause and quit: brings the state up to `now` and stores it, stamped `now`.
    void SaveLifeInfo(engine::DateTime now);

    int Count(engine::DateTime now);
    // Seconds until the next life; 0 when lives are full.
    double UntilNext(engine::DateTime now);
    // The counter's second line: "mm:ss" of the countdown, "hh:mm:ss" when the recovery
    // period has hours; the full count "5/5" when lives are full.
    std::string CountdownText(engine::DateTime now);

    // Spends one life (a level starts). With none running, a countdown of one full period
    // starts now. False, and nothing changes, with no life left.
    bool ReduceLife(engine::DateTime now);
    // Adds lives up to `maxLife` (a won level gives one back; the refill adds them all).
    void AddLife(int count, engine::DateTime now);

    // The catch-up: counts the time since `exitDateTime` (never set: none; in the future,
    // the clock was set back: none), filling every life when it covers all that are
    // missing. False when lives ended full.
    bool CheckRecoveryTime(engine::DateTime now);
    // Advances the countdown by `d` seconds:
    // - below a second, a countdown not running starts a full period; one that runs out
    //   gives a life and starts again (the overshoot is dropped);
    // - from a second to one period, a countdown that runs out gives a life and carries the
    //   overshoot into the next period;
    // - from one period on, whole d div whole period lives come, and the countdown goes
    //   down by whole d mod whole period.
    // A countdown left at or below 0 with lives missing restarts a full period at once (so
    // 3 lives with 600 s to go, 2500 s later with an 1800 s period, are 4 lives and a fresh
    // 1800 s).
    void CalculateTimer(double d);

  private:
    void BringUpTo(engine::DateTime now);
    void Store();
    board::Configure& settings;
    engine::KeyValueStore& store;
};

}  // namespace progression
