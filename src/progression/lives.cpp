/*
 * Keeps the number of lives and the countdown to the next one, in the run's settings and in the
 * store. Queries and changes go through BringUpTo first, which has CheckRecoveryTime measure the
 * time since the stamp and, unless that fills every life, pass it to CalculateTimer. The stamp
 * moves to the present each time, so no second counts twice. Load has to come before the queries,
 * since they work on the settings and do not read the store.
 */
#include "progression/lives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"

namespace progression {

using board::Configure;
using engine::DateTime;

namespace {
const std::string kLifeKey(Configure::stringLife);
const std::string kTimerKey(Configure::stringTimer);
const std::string kExitDateTimeKey(Configure::exit_date_time);
}  // namespace

std::optional<Lives> Lives::ForRun() {
    if (!Configure::instance || !engine::Engine::Exists() || !engine::Engine::Get().store)
        return std::nullopt;
    return Lives(*Configure::instance, *engine::Engine::Get().store);
}

DateTime Lives::Now() {
    return engine::Engine::Get().wallClock.Now();
}

double Lives::RecoveryPeriod() const {
    return settings.lifeRecoveryHour * 3600.0 + settings.lifeRecoveryMinute * 60.0 +
           settings.lifeRecoverySecond;
}

// The time away is not counted here: only the old stamp is restored, and the first query catches
// up from it.
void Lives::Load() {
    if (!store.HasKey(kLifeKey)) {
        settings.life = settings.maxLife;
        settings.timer = 0;
        settings.exitDateTime = {};
        store.SetInt(kLifeKey, settings.life);
        return;
    }
    settings.life = std::clamp(store.GetInt(kLifeKey, settings.maxLife), 0, settings.maxLife);
    const double timer = store.GetFloat(kTimerKey, 0);
    // A NaN or infinite countdown would spread through all later arithmetic, so it becomes 0,
    // which the last line turns into a full period if lives are missing.
    settings.timer = std::isfinite(timer) ? std::min(timer, RecoveryPeriod()) : 0;
    auto stamp = engine::ParseDateTime(store.GetString(kExitDateTimeKey));
    settings.exitDateTime = stamp ? *stamp : DateTime{};
    if (settings.life < settings.maxLife && settings.timer <= 0) settings.timer = RecoveryPeriod();
}

void Lives::SaveLifeInfo(DateTime now) {
    BringUpTo(now);
    // BringUpTo stores only when a life came, so the countdown and stamp have to be written here
    // as well.
    Store();
    (void)store.Save();  // a failure is logged by the store and retried with the next change
}

int Lives::Count(DateTime now) {
    BringUpTo(now);
    return settings.life;
}

double Lives::UntilNext(DateTime now) {
    BringUpTo(now);
    return settings.life < settings.maxLife ? settings.timer : 0;
}

std::string Lives::CountdownText(DateTime now) {
    BringUpTo(now);
    if (settings.life >= settings.maxLife)
        return std::to_string(settings.life) + "/" + std::to_string(settings.life);
    // Rounding noise far below a second must not show a second less.
    const double timer = std::max(settings.timer, 0.0) + 1e-6;
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds.
    const int h = static_cast<int>(std::floor(timer / 3600));
    const int m = static_cast<int>(std::floor((timer - h * 3600) / 60));
    const int s = static_cast<int>(std::floor(timer - h * 3600 - m * 60));
    char text[32];
    if (settings.lifeRecoveryHour >= 1)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

bool Lives::ReduceLife(DateTime now) {
    // Catching up first lets a life that has just come due be spent.
    BringUpTo(now);
    if (settings.life < 1) return false;
    settings.life -= 1;
    // Full lives keep the countdown at 0, so the first life spent starts it; one already running
    // goes on, and spending another life does not delay the next.
    if (settings.timer <= 0) settings.timer = RecoveryPeriod();
    Store();
    return true;
}

void Lives::AddLife(int count, DateTime now) {
    BringUpTo(now);
    // A negative count adds nothing, so this cannot take lives away.
    settings.life = std::clamp(settings.life + std::max(count, 0), 0, settings.maxLife);
    if (settings.life >= settings.maxLife) settings.timer = 0;
    Store();
}

bool Lives::CheckRecoveryTime(DateTime now) {
    if (settings.exitDateTime.IsMinValue()) settings.exitDateTime = now;
    const double elapsed = std::max(engine::SecondsBetween(settings.exitDateTime, now), 0.0);
    settings.exitDateTime = now;
    // One full period for each missing life, whatever the countdown shows: 3 of 5 lives with 1800
    // s give 3600 s.
    const double full = RecoveryPeriod() * (settings.maxLife - settings.life);
    if (elapsed > full) {
        settings.life = settings.maxLife;
        settings.timer = 0;
        return false;
    }
    CalculateTimer(elapsed);
    return true;
}

void Lives::CalculateTimer(double d) {
    const double period = RecoveryPeriod();
    const auto addLife = [this](int count) {
        settings.life = std::min(settings.life + count, settings.maxLife);
    };
    if (d < 1 && settings.timer <= 0) settings.timer = period;
    if (settings.timer > d) {
        settings.timer -= d;
    } else if (d < 1) {
        addLife(1);
        settings.timer = period;
    } else if (d < period) {
        addLife(1);
        // With 300 s to go, 900 s passed and a period of 1800 s, the overshoot is 600 s and 1200 s
        // remain.
        settings.timer = period - (d - settings.timer);
    } else {
        // The division needs a period of at least one second. With 1000 s to go, 4000 s passed and
        // a period of 1800 s, 2 lives come and the remainder of 400 s leaves 600 s.
        const auto whole = static_cast<long long>(d), wholePeriod = static_cast<long long>(period);
        addLife(static_cast<int>(std::min<long long>(whole / wholePeriod, settings.maxLife)));
        settings.timer -= static_cast<double>(whole % wholePeriod);
    }
    if (settings.life >= settings.maxLife)
        settings.timer = 0;
    else if (settings.timer <= 0)
        settings.timer = period;
}

// Full lives keep no countdown; otherwise the time since the stamp is counted, and a life
// it brings is stored at once.
void Lives::BringUpTo(DateTime now) {
    // Moving the stamp while lives are full keeps that time from counting towards a life spent
    // later.
    if (settings.life >= settings.maxLife) {
        settings.life = settings.maxLife;
        settings.timer = 0;
        settings.exitDateTime = now;
        return;
    }
    const int before = settings.life;
    CheckRecoveryTime(now);
    // Between lives the countdown changes only in the settings, so a query asked every frame does
    // not write to the store every frame.
    if (settings.life != before) Store();
}

// The three values belong together: a countdown means nothing without the moment it was right.
// SaveLifeInfo is the one method here that also asks the store to save.
void Lives::Store() {
    store.SetInt(kLifeKey, settings.life);
    store.SetFloat(kTimerKey, static_cast<float>(settings.timer));
    store.SetString(kExitDateTimeKey, engine::FormatDateTime(settings.exitDateTime));
}

}  // namespace progression
