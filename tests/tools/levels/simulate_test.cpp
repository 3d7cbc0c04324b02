// pemmora-levels simulate: the command line, the plays spread over workers, the summary of
// each level, the declared curve and the report files; and tune, which fits a level to it.
#include "curve.h"
#include "level_play.h"
#include "sim_options.h"
#include "sim_report.h"
#include "simulation.h"
#include "tuner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace levels {
namespace {

namespace fs = std::filesystem;
// Three tests read configure.json, the level descriptions and the curve of the real pack from
// here, so their results depend on the shipped levels as well as on the code.
const fs::path kPackAssets = PEMMORA_SOURCE_ASSETS;

TEST(SimulateOptions, LevelListsAndOptions) {
    // The closing 3 already lies inside 1-4, so it must not come out a second time.
    EXPECT_EQ(*ParseLevelList("1-4,25,3"), (std::vector<int>{1, 2, 3, 4, 25}));
    EXPECT_EQ(*ParseLevelList("7"), (std::vector<int>{7}));
    // A list is refused whole as soon as one item is bad: "1,,2" does not yield 1 and 2. Level 0,
    // falling ranges and ranges open at either end are refused as well.
    for (const char* bad : {"", "0", "5-3", "a", "1,,2", "2-", "-4", "1-x"})
        EXPECT_FALSE(ParseLevelList(bad)) << bad;

    const auto defaults = ParseSimulateOptions({});
    ASSERT_TRUE(defaults);
    // An empty list is how the options say that no levels were named; it is not an error at this
    // stage.
    EXPECT_TRUE(defaults->levels.empty());
    EXPECT_EQ(defaults->bot, board::BotKind::GOAL);
    EXPECT_EQ(defaults->clock, engine::ClockMode::FAST);

    // The level list stands between options on purpose: it is recognised by having no leading
    // dashes, wherever it comes. --check takes no value, so the --first-seed after it must still
    // be read as an option.
    const auto set = ParseSimulateOptions({"--seeds", "30", "1-3", "--jobs", "2", "--bot", "random", "--csv",
                                           "a.csv", "--plot", "b.png", "--check", "--first-seed", "1000"});
    ASSERT_TRUE(set) << set.error();
    EXPECT_EQ(set->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set->seeds, 30);
    EXPECT_EQ(set->firstSeed, 1000);
    EXPECT_EQ(set->jobs, 2);
    EXPECT_EQ(set->bot, board::BotKind::RANDOM);
    EXPECT_EQ(set->csv, fs::path("a.csv"));
    EXPECT_EQ(set->plot, fs::path("b.png"));
    EXPECT_TRUE(set->check);

    struct Refused {
        std::vector<std::string> arguments;
        const char* error;
    };
    // A lone "--fast" is told it needs a value although no such option exists: the missing value
    // is noticed before the name is looked up. "--colour x" has its value and so gets as far as
    // "unknown option".
    const Refused refused[] = {
        {{"--bot", "smart"}, "no bot named 'smart'"},
        {{"--seeds", "0"}, "positive number"},
        {{"--jobs"}, "needs a value"},
        {{"--clock", "slow"}, "fast or stepped"},
        {{"1-3", "5"}, "one list of levels"},
        {{"--fast"}, "needs a value"},
        {{"--colour", "x"}, "unknown option"},
    };
    for (const Refused& r : refused) {
        const auto parsed = ParseSimulateOptions(r.arguments);
        ASSERT_FALSE(parsed) << r.error;
        // Matching a fragment leaves the rest of the message free to change.
        EXPECT_NE(parsed.error().find(r.error), std::string::npos) << parsed.error();
    }
}

TEST(SimulateSummary, WinIntervalsAndPercentiles) {
    struct Case {
        int wins, plays;
        double low, high;
    };
    // The bounds are those of the 95 % Wilson score interval, which keeps some width even when no
    // play or every play is won. For 0 of 20 the high end is z²/(n + z²) = 3.84/23.84 ≈ 0.161,
    // where a plain normal interval would shrink to nothing.
    for (const Case& c : {Case{0, 20, 0.0, 0.161}, Case{10, 20, 0.299, 0.701}, Case{20, 20, 0.839, 1.0},
                          Case{150, 200, 0.686, 0.805}}) {
        const Interval interval = WinInterval(c.wins, c.plays);
        EXPECT_NEAR(interval.low, c.low, 0.001) << c.wins << "/" << c.plays;
        EXPECT_NEAR(interval.high, c.high, 0.001) << c.wins << "/" << c.plays;
    }
    const std::vector<int> scores = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    // A percentile is one of the scores, not a value between two: the middle of ten is 500, not
    // 550. For 0.85 the rank 8.5 goes up to the ninth score, 900. Share 0 gives the first score
    // and an empty list gives 0.
    EXPECT_EQ(Percentile(scores, 0.5), 500);
    EXPECT_EQ(Percentile(scores, 0.85), 900);
    EXPECT_EQ(Percentile(scores, 0), 100);
    EXPECT_EQ(Percentile(scores, 1), 1000);
    EXPECT_EQ(Percentile({}, 0.5), 0);
}

TEST(SimulateSummary, CountsWinsStarsMovesAndTheTargetsLossesLeftOpen) {
    const auto play = [](int level, bool won, int stars, int score, int movesLeft, std::array<int, 4> left) {
        PlayResult result{.level = level,
                          .ended = true,
                          .won = won,
                          .stars = stars,
                          .score = score,
                          .movesLeft = movesLeft,
                          .targetsLeft = left,
                          .milliseconds = 2};
        return result;
    };
    // Level 4 comes before level 2 and its higher winning score before the lower one, so the
    // checks below can tell kept order from sorted order.
    std::vector<PlayResult> plays = {play(4, true, 3, 900, 5, {}), play(4, true, 1, 300, 1, {}),
                                     play(4, false, 0, 100, 0, {3, 0}), play(4, false, 0, 50, 0, {2, 4}),
                                     play(2, true, 2, 700, 2, {})};
    plays.back().ended = true;
    // A play that did not end is counted as hung, yet it stays among the plays and the losses: the
    // rates below still divide by four plays and two losses.
    plays[2].ended = false;
    const auto summaries = Summarise(plays);
    ASSERT_EQ(summaries.size(), 2u);
    const LevelSummary& four = summaries[0];
    EXPECT_EQ(four.level, 4);
    EXPECT_EQ(four.plays, 4);
    EXPECT_EQ(four.wins, 2);
    EXPECT_EQ(four.hung, 1);
    EXPECT_DOUBLE_EQ(four.winRate, 0.5);
    // Star rates are shares of all plays with exactly that many stars: one play of four has one
    // star, hence 0.25, and the three-star play does not add to it.
    EXPECT_DOUBLE_EQ(four.starRate[1], 0.25);
    EXPECT_DOUBLE_EQ(four.starRate[2], 0);
    EXPECT_DOUBLE_EQ(four.starRate[3], 0.25);
    // Only won plays count: (5 + 1) / 2 = 3. Over all four plays the mean would be 1.5.
    EXPECT_DOUBLE_EQ(four.movesLeftMean, 3);
    // Winning scores come out ascending although 900 was played first, the order in which the
    // percentile test above passes its scores.
    EXPECT_EQ(four.winningScores, (std::vector<int>{300, 900}));
    // The share of losses in which a target was still open, however much of it was left. The
    // losses left {3, 0} and {2, 4}: the first target was open in both, 2/2 = 1, the second in
    // one, 1/2 = 0.5.
    EXPECT_DOUBLE_EQ(four.openOnLoss[0], 1);
    EXPECT_DOUBLE_EQ(four.openOnLoss[1], 0.5);
    EXPECT_DOUBLE_EQ(four.msPerPlay, 2);
    // Summaries keep the order in which levels first appear in the plays, so level 2 comes second
    // here.
    EXPECT_EQ(summaries[1].level, 2);
}

// Each play depends on its level and seed alone: the plays spread over three worker
// processes are those played one after another in this one.
TEST(Simulate, SameSeedsGiveTheSameResultsWhateverTheWorkers) {
    auto settings = board::Configure::LoadFile((kPackAssets / "configure.json").string());
    ASSERT_TRUE(settings) << settings.error();
    std::map<int, board::LevelLoader> descriptions;
    for (const int level : {9, 13, 31}) {
        auto description = LoadPackLevel(kPackAssets, level);
        ASSERT_TRUE(description) << description.error();
        descriptions.emplace(level, std::move(*description));
    }
    SimulationSetup setup{.levels = {9, 13, 31}, .seeds = 4, .firstSeed = 7, .bot = board::BotKind::GOAL};
    std::vector<std::vector<PlayResult>> runs;
    for (const int jobs : {1, 3}) {
        setup.jobs = jobs;
        // The progress callback must end on the full count whatever the number of jobs: 3 levels ×
        // 4 seeds = 12.
        std::size_t reported = 0;
        auto plays =
            Simulate(setup, descriptions, *settings, [&](std::size_t done, std::size_t) { reported = done; });
        ASSERT_TRUE(plays) << plays.error();
        EXPECT_EQ(reported, 12u);
        runs.push_back(std::move(*plays));
    }
    ASSERT_EQ(runs[0].size(), 12u);
    bool scoresDiffer = false;
    for (std::size_t k = 0; k < runs[0].size(); ++k) {
        const PlayResult &a = runs[0][k], &b = runs[1][k];
        // Plays come back grouped by level in the order asked for, seeds rising within each, no
        // matter which worker finished first. For k = 5 that is levels[1] = 13 with seed 7 + 1 =
        // 8.
        EXPECT_EQ(a.level, setup.levels[k / 4]);
        EXPECT_EQ(a.seedIndex, 7 + static_cast<int>(k % 4));
        EXPECT_TRUE(a.ended);
        // Everything a play decided is compared, down to the final board. The milliseconds are
        // left out because they vary from run to run.
        EXPECT_EQ(std::tie(a.level, a.seedIndex, a.won, a.stars, a.score, a.movesUsed, a.movesLeft,
                           a.targetsLeft, a.finalBoard),
                  std::tie(b.level, b.seedIndex, b.won, b.stars, b.score, b.movesUsed, b.movesLeft,
                           b.targetsLeft, b.finalBoard))
            << "level " << a.level << " seed " << a.seedIndex;
        scoresDiffer |= k > 0 && a.score != runs[0][k - 1].score;
    }
    EXPECT_TRUE(scoresDiffer) << "the seeds make different games";
    EXPECT_EQ(PlaysHash(runs[0]), PlaysHash(runs[1]));
    std::vector<PlayResult> changed = runs[0];
    // One flipped bit in the last play must change the hash, which shows that it reaches the end
    // of the list and takes in the final board.
    changed.back().finalBoard ^= 1;
    EXPECT_NE(PlaysHash(changed), PlaysHash(runs[0]));
    changed = runs[0];
    changed.front().milliseconds += 5;  // how long a play took is not what it decided
    EXPECT_EQ(PlaysHash(changed), PlaysHash(runs[0]));
}

// simulate jumps over idle frames; a player's game steps every frame. Both give the same
// win rates: on ten levels the two 95 % intervals overlap. (200 seeds a level are in the
// designer's notes; this holds them to it on fewer.)
TEST(Simulate, TheFastClockMeasuresTheGameOfTheSteppedOne) {
#if defined(__SANITIZE_ADDRESS__)
    // Ten levels × 40 seeds × two clocks make 800 plays, too slow under AddressSanitizer.
    GTEST_SKIP() << "hundreds of whole plays: checked in the plain build";
#endif
    auto settings = board::Configure::LoadFile((kPackAssets / "configure.json").string());
    ASSERT_TRUE(settings) << settings.error();
    const std::vector<int> levels = {3, 5, 9, 15, 24, 27, 33, 55, 70, 90};
    std::map<int, board::LevelLoader> descriptions;
    for (const int level : levels) {
        auto description = LoadPackLevel(kPackAssets, level);
        ASSERT_TRUE(description) << description.error();
        descriptions.emplace(level, std::move(*description));
    }
    std::vector<std::vector<LevelSummary>> byClock;
    for (const auto clock : {engine::ClockMode::FAST, engine::ClockMode::STEPPED}) {
        // Only the clock differs between the two setups; first seed and bot keep the same defaults
        // in both.
        const SimulationSetup setup{.levels = levels, .seeds = 40, .jobs = 2, .clock = clock};
        const auto plays = Simulate(setup, descriptions, *settings);
        ASSERT_TRUE(plays) << plays.error();
        byClock.push_back(Summarise(*plays));
    }
    // The same k can index both summaries and the level list because plays, and so summaries, keep
    // the order of the levels asked for.
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const Interval fast = byClock[0][k].interval, stepped = byClock[1][k].interval;
        // Two intervals overlap when each begins no later than the other ends.
        EXPECT_TRUE(fast.low <= stepped.high && stepped.low <= fast.high)
            << "level " << levels[k] << ": fast " << byClock[0][k].winRate << ", stepped "
            << byClock[1][k].winRate;
    }
}

// A plain level far too easy at every budget (level 7 of the formulas: four colours, a cookie
// target) is made harder by more colours before its counts grow far, and gets its stars.
TEST(Tune, ALevelTooEasyAtEveryBudgetTakesAColourBeforeLargerCounts) {
    auto settings = board::Configure::LoadFile((kPackAssets / "configure.json").string());
    ASSERT_TRUE(settings) << settings.error();
    const auto curve = LoadCurve(kPackAssets / "Levels" / "curve.json");
    ASSERT_TRUE(curve) << curve.error();
    PackOverrides overrides;
    std::ostringstream log;
    int saves = 0;
    const auto tuned = Tune({.levels = {7}, .seeds = 20, .jobs = 2}, *curve, *settings, overrides, log,
                            [&](const PackOverrides&) { ++saves; });
    ASSERT_TRUE(tuned) << tuned.error();
    // One level tuned means one call of the save callback.
    EXPECT_EQ(saves, 1);
    const LevelOverrides& level = overrides[7];
    // An unset colour count stands for the formula's four, so the check fails if the tuner left
    // the colours alone.
    EXPECT_GE(level.colors.value_or(4), 5) << log.str();
    ASSERT_TRUE(level.moves) << log.str();
    EXPECT_GE(*level.moves, kFewestMoves);
    // An unset amount is read as 100 and passes; a set one may at most double that.
    EXPECT_LE(level.amount.value_or(100), 200) << log.str();
    ASSERT_TRUE(level.stars);
    EXPECT_LT((*level.stars)[0], (*level.stars)[1]);
    EXPECT_LT((*level.stars)[1], (*level.stars)[2]);
    // The log has to show the level won in every play at some point, the premise of this test.
    EXPECT_NE(log.str().find("level 7: 100.0 %"), std::string::npos) << log.str();
}

TEST(SimulateCurve, ParsesBandsAndRefusesBadOnes) {
    const auto curve = ParseCurve(R"({"bot": "goal", "stars": {"two": 40, "three": 80},
        "levels": [{"level": 1, "low": 0.8, "high": 0.95, "role": "tutorial"}, {"level": 2, "low": 0.5, "high": 0.7}]})");
    ASSERT_TRUE(curve) << curve.error();
    EXPECT_EQ(curve->twoStarPercentile, 40);
    EXPECT_EQ(curve->threeStarPercentile, 80);
    ASSERT_NE(curve->BandOf(1), nullptr);
    EXPECT_EQ(curve->BandOf(1)->role, "tutorial");
    // The upper end belongs to the band: 0.7 is held, 0.71 is not.
    EXPECT_TRUE(curve->BandOf(2)->Holds(0.7));
    EXPECT_FALSE(curve->BandOf(2)->Holds(0.71));
    // 0.65 to 0.9 shares the stretch up to 0.7 with the band, while 0.75 begins above it.
    EXPECT_TRUE(curve->BandOf(2)->Overlaps(0.65, 0.9));
    EXPECT_FALSE(curve->BandOf(2)->Overlaps(0.75, 0.9));
    // A level without a band gives null, so callers must test the pointer before using it.
    EXPECT_EQ(curve->BandOf(3), nullptr);

    struct Refused {
        const char* text;
        const char* error;
    };
    // The bands 0 to 1 in the repeated-level case are valid in themselves, so only the repetition
    // can be refused there.
    const Refused refused[] = {
        {"[]", "not a JSON object"},
        {R"({"levels": [{"level": 1, "low": 0.9, "high": 0.8}]})", "low ≤ high"},
        {R"({"levels": [{"level": 1, "low": 0.1, "high": 1.2}]})", "0 … 1"},
        {R"({"levels": [{"level": 1, "low": 0, "high": 1}, {"level": 1, "low": 0, "high": 1}]})",
         "two bands"},
        {R"({"stars": {"two": 90, "three": 50}, "levels": []})", "must rise"},
        {R"({"levels": [{"level": "x", "low": 0, "high": 1}]})", "malformed"},
        {R"({"bands": []})", "malformed"},
    };
    for (const Refused& r : refused) {
        const auto parsed = ParseCurve(r.text);
        ASSERT_FALSE(parsed) << r.text;
        EXPECT_NE(parsed.error().find(r.error), std::string::npos) << parsed.error();
    }
}

TEST(SimulateReport, CsvHasTheColumnsToolsReadAndThePlotIsAPng) {
    LevelSummary summary{
        .level = 3, .plays = 20, .wins = 15, .winRate = 0.75, .interval = WinInterval(15, 20)};
    summary.starRate = {0, 0.25, 0.25, 0.25};
    // The row below keeps a pointer to this band, so the band must outlive the rows.
    const Band band{0.6, 0.8, "rise"};
    const std::vector<ReportRow> rows = {
        {.summary = summary, .obstacle = "waffle", .targets = {board::TARGET_TYPE::WAFFLE}, .band = &band}};
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("pemmora-simulate-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(WriteCsv(folder / "r.csv", rows));
    std::ifstream csv(folder / "r.csv");
    std::string header, line;
    std::getline(csv, header);
    std::getline(csv, line);
    // Commas are put around both the header and the name, so a name matches only a whole column,
    // including the first and the last.
    for (const char* column : {"level", "plays", "win_rate", "win_lo", "win_hi", "star1_rate", "star2_rate",
                               "star3_rate", "moves_left_mean", "ms_per_play"})
        EXPECT_NE(("," + header + ",").find(std::string(",") + column + ","), std::string::npos) << column;
    EXPECT_EQ(line.rfind("3,waffle,20,15,0.7500,", 0), 0u) << line;
    // The win rate 0.75 lies within the band 0.6 to 0.8, which the row reports as "in".
    EXPECT_NE(line.find(",in,"), std::string::npos) << line;

    ASSERT_TRUE(WritePlot(folder / "p.png", rows, "test"));
    ReleasePlotFonts();
    std::ifstream png(folder / "p.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // Asserted first, so that the signature below is cut from a file that has content.
    ASSERT_GT(bytes.size(), 1000u);
    // The eight bytes every PNG begins with; the file is opened as binary so that its line-end
    // bytes arrive unchanged.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace levels
