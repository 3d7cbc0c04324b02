#include "tuner.h"

#include "level_pack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levels {
namespace {

constexpr int kFewestAmount = 30, kMostAmount = 400;  // per cent of the formula
constexpr int kFewestColors = 4, kMostColors = 6;
constexpr int kRounds = 6;  // changes of amount, colours or layers tried before giving up

struct Measure {
    double winRate = 0;
    std::vector<int> winningScores;
};

int Property(const LevelDesign& design, const std::string& key) {
    for (const auto& [name, value] : design.properties)
        if (name == key) return std::stoi(value);
    return 0;
}

// One knob of the overrides, with its range, and whether a larger value makes the level easier.
struct Knob {
    std::optional<int> LevelOverrides::*field;
    int low, high;
    bool easierUpwards;
};

constexpr Knob kMoves{&LevelOverrides::moves, kFewestMoves, kMostMoves, true};
constexpr Knob kAmount{&LevelOverrides::amount, kFewestAmount, kMostAmount, false};

class LevelTuner {
  public:
    LevelTuner(const TuneSetup& setup, const board::Configure& settings, int level, double goal)
        : setup(setup), settings(settings), level(level), goal(goal) {}

    engine::Result<Measure> Measured(const LevelOverrides& overrides) {
        auto description = board::LevelLoader::ParseLevel(ToGameJson(DesignLevel(level, overrides)),
                                                          "level " + std::to_string(level));
        if (!description) return engine::Fail(description.error());
        description->level = level;
        const SimulationSetup simulation{
            .levels = {level}, .seeds = setup.seeds, .jobs = setup.jobs, .bot = setup.bot};
        const auto plays = Simulate(simulation, {{level, std::move(*description)}}, settings);
        if (!plays) return engine::Fail(plays.error());
        const LevelSummary summary = Summarise(*plays).front();
        if (summary.hung) return engine::Fail("level " + std::to_string(level) + ": a play did not end");
        return Measure{summary.winRate, summary.winningScores};
    }

    // Sets `knob` of `overrides` to the value in its range whose win rate lies nearest the goal,
    // searching from `from`: steps out until the goal is bracketed, then halves the bracket.
    // The rate found.
    engine::Result<double> Search(LevelOverrides& overrides, const Knob& knob, int from) {
        std::map<int, double> rates;
        const auto rateAt = [&](int value) -> engine::Result<double> {
            if (const auto found = rates.find(value); found != rates.end()) return found->second;
            LevelOverrides trial = overrides;
            trial.*(knob.field) = value;
            auto measured = Measured(trial);
            if (!measured) return engine::Fail(measured.error());
            return rates[value] = measured->winRate;
        };
        // Along `easier`, the level gets easier; `hard` and `easy` bracket the goal.
        const auto easier = [&](int value, int by) { return value + (knob.easierUpwards ? by : -by); };
        const auto clamp = [&](int value) { return std::clamp(value, knob.low, knob.high); };
        from = clamp(from);
        auto first = rateAt(from);
        if (!first) return engine::Fail(first.error());
        const bool tooHard = *first < goal;
        int hard = from, easy = from;
        for (int step = std::max(2, (knob.high - knob.low) / 16);; step *= 2) {
            const int next = clamp(tooHard ? easier(from, step) : easier(from, -step));
            auto rate = rateAt(next);
            if (!rate) return engine::Fail(rate.error());
            (tooHard ? easy : hard) = next;
            if (tooHard == (*rate >= goal) || next == knob.low || next == knob.high) break;
            (tooHard ? hard : easy) = next;
        }
        while (std::abs(easy - hard) > 1) {
            const int middle = (easy + hard) / 2;
            auto rate = rateAt(middle);
            if (!rate) return engine::Fail(rate.error());
            (*rate < goal ? hard : easy) = middle;
        }
        int best = from;
        for (const auto& [value, rate] : rates)
            if (std::abs(rate - goal) < std::abs(rates[best] - goal)) best = value;
        overrides.*(knob.field) = best;
        return rates[best];
    }

  private:
    const TuneSetup& setup;
    const board::Configure& settings;
    int level;
    double goal;
};

std::string Percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", rate * 100);
    return text;
}

int ColorsInPlay(const LevelDesign& design) {
    int colors = 0;
    for (const auto& [name, value] : design.properties)
        if (name == "cookies") colors = static_cast<int>(std::count(value.begin(), value.end(), '1'));
    return colors;
}

// One colour more in play, where the level's colours are not fixed (the tutorial boards').
// False when there is none to add.
bool MoreColors(LevelOverrides& overrides, const LevelDesign& design, int level) {
    const int colors = ColorsInPlay(design);
    if (level <= 6 || colors >= kMostColors) return false;
    overrides.colors = colors + 1;
    return true;
}

// Another lever once the budget and the amount are at their limits: the colours in play, then
// the layers of waffles and chocolate. False when none is left in that direction.
bool NextLever(LevelOverrides& overrides, const LevelDesign& design, bool tooHard, int level) {
    const int colors = ColorsInPlay(design);
    if (level > 6 && tooHard && colors > kFewestColors) return overrides.colors = colors - 1, true;
    if (!tooHard) return MoreColors(overrides, design, level);
    const auto most = [&](const std::string& prefix) {
        int layers = 0;
        for (const auto* layer : {&design.waffles, &design.items})
            for (const auto& word : *layer)
                if (word.rfind(prefix, 0) == 0)
                    layers = std::max(layers, std::stoi(word.substr(prefix.size())));
        return layers;
    };
    if (const int waffles = most("waffle_"); waffles > 1) return overrides.waffleLayers = waffles - 1, true;
    if (const int chocolate = most("chocolate_"); chocolate > 1)
        return overrides.chocolateLayers = chocolate - 1, true;
    return false;
}

}  // namespace

std::array<int, 3> StarThresholds(const std::vector<int>& winningScores, const Curve& curve, int scoreItem,
                                  int largestTarget) {
    const auto hundreds = [](int score) { return score / 100 * 100; };
    const int one = std::max(100, hundreds(scoreItem * largestTarget));
    const int two = std::max(one + 100, hundreds(Percentile(winningScores, curve.twoStarPercentile / 100.0)));
    const int three =
        std::max(two + 100, hundreds(Percentile(winningScores, curve.threeStarPercentile / 100.0)));
    return {one, two, three};
}

engine::Status Tune(const TuneSetup& setup, const Curve& curve, const board::Configure& settings,
                    PackOverrides& overrides, std::ostream& log,
                    const std::function<void(const PackOverrides&)>& save) {
    for (const int level : setup.levels) {
        const Band* band = curve.BandOf(level);
        if (!band) {
            log << "level " << level << ": no band, left alone\n";
            continue;
        }
        const double goal = (band->low + band->high) / 2;
        LevelTuner tuner(setup, settings, level, goal);
        LevelOverrides tuned = overrides[level];
        const auto before = tuner.Measured(tuned);
        if (!before) return engine::Fail(before.error());
        const int movesBefore = Property(DesignLevel(level, tuned), "moves");
        // Near enough the middle stays as it is. Otherwise the budget; where that is not enough,
        // the amount, and after it the other levers, each followed by the budget again.
        const double nearEnough = (band->high - band->low) / 4;
        LevelOverrides best = tuned;
        double bestRate = before->winRate, rate = bestRate;
        const auto keep = [&] {
            if (std::abs(rate - goal) >= std::abs(bestRate - goal)) return;
            best = tuned;
            bestRate = rate;
        };
        for (int round = 0; !setup.starsOnly && std::abs(bestRate - goal) > nearEnough && round < kRounds;
             ++round) {
            auto moved = tuner.Search(tuned, kMoves, Property(DesignLevel(level, tuned), "moves"));
            if (!moved) return engine::Fail(moved.error());
            rate = *moved;
            keep();
            if (std::abs(rate - goal) <= nearEnough) break;
            const bool tooHard = rate < goal;
            // Too easy at every budget: one colour more than the formula's comes before larger
            // counts, so the targets stay ones a player reads as fair ("collect 20" rather than
            // "collect 55").
            if (!tooHard && !tuned.colors && MoreColors(tuned, DesignLevel(level, tuned), level)) continue;
            const int amount = tuned.amount.value_or(100);
            if (tooHard ? amount > kFewestAmount : amount < kMostAmount) {
                auto scaled = tuner.Search(tuned, kAmount, amount);
                if (!scaled) return engine::Fail(scaled.error());
                rate = *scaled;
                keep();
                if (tuned.amount != amount) continue;
            }
            if (!NextLever(tuned, DesignLevel(level, tuned), tooHard, level)) break;
        }
        tuned = best;
        const auto final = tuner.Measured(tuned);
        if (!final) return engine::Fail(final.error());
        const LevelDesign design = DesignLevel(level, tuned);
        const auto description =
            board::LevelLoader::ParseLevel(ToGameJson(design), "level " + std::to_string(level));
        if (!description) return engine::Fail(description.error());
        int largest = 0;  // a cage breaks without a piece destroyed: it scores nothing
        for (const auto& [type, amount] : {std::pair{description->target1Type, description->target1Amount},
                                           std::pair{description->target2Type, description->target2Amount},
                                           std::pair{description->target3Type, description->target3Amount},
                                           std::pair{description->target4Type, description->target4Amount}})
            if (type != board::TARGET_TYPE::CAGE) largest = std::max(largest, amount);
        tuned.stars = StarThresholds(final->winningScores, curve, settings.scoreItem, largest);
        overrides[level] = tuned;
        if (save) save(overrides);
        log << "level " << level << ": " << Percent(before->winRate) << " at " << movesBefore << " moves -> "
            << Percent(final->winRate) << " at " << Property(design, "moves") << " moves";
        if (tuned.amount) log << ", amount " << *tuned.amount << " %";
        if (tuned.colors) log << ", " << *tuned.colors << " colours";
        if (tuned.waffleLayers) log << ", waffles of " << *tuned.waffleLayers;
        if (tuned.chocolateLayers) log << ", chocolate of " << *tuned.chocolateLayers;
        log << " (band " << Percent(band->low) << " - " << Percent(band->high) << ")"
            << (band->Holds(final->winRate) ? "" : " MISSED") << "; stars " << (*tuned.stars)[0] << " "
            << (*tuned.stars)[1] << " " << (*tuned.stars)[2] << '\n';
    }
    return engine::Ok{};
}

}  // namespace levels
