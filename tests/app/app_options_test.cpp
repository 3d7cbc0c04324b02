/*
 * Checks ParseAppOptions by handing it an argument list and a lookup function in place of the real
 * environment, so no test depends on the machine it runs on. The result holds either the options
 * or an error text, and tests check which before reading it. Most calls supply HOME because
 * parsing fails when no data folder can be worked out. Options that were not given stay empty,
 * which lets a caller tell an absent level, time or frame step from a chosen one.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/app_options.h"

using app::ParseAppOptions;

namespace {

// The map moves into the returned function, and the pointers it gives out point into that map, so
// they last only as long as the function does. An unset name gives nullptr, as getenv does.
auto Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// The environment is empty on purpose: --data-dir alone must be enough to settle the data folder.
TEST(AppOptions, ParsesEveryOption) {
    auto o = ParseAppOptions({"--headless", "--seed", "42", "--size", "1080x1920", "--script", "s.txt",
                              "--data-dir", "/tmp/d", "--fast", "--backend", "https://reward.example:8443",
                              "--platform", "android-sim"},
                             Env({}));
    ASSERT_TRUE(o) << o.error();
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->fast);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
    EXPECT_EQ(o->script->string(), "s.txt");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->backend, "https://reward.example:8443");
    EXPECT_EQ(o->platform, "android-sim");
}

TEST(AppOptions, StartsOnALevelByNumberOrFile) {
    auto byNumber = ParseAppOptions({"--level", "12"}, Env({{"HOME", "/h"}}));
    ASSERT_TRUE(byNumber) << byNumber.error();
    EXPECT_EQ(byNumber->level, 12);
    EXPECT_FALSE(byNumber->levelFile);
    auto byFile = ParseAppOptions({"--level-file", "levels/test.json"}, Env({{"HOME", "/h"}}));
    ASSERT_TRUE(byFile) << byFile.error();
    EXPECT_EQ(byFile->levelFile->string(), "levels/test.json");
    EXPECT_FALSE(byFile->level);
    EXPECT_FALSE(ParseAppOptions({}, Env({{"HOME", "/h"}}))->level);
}

TEST(AppOptions, NowSetsTheWallClockStart) {
    auto o = ParseAppOptions({"--now", "2024-05-01T08:00:00+08:00"}, Env({{"HOME", "/h"}}));
    ASSERT_TRUE(o) << o.error();
    ASSERT_TRUE(o->now);
    // 08:00 at offset +08:00 is midnight UTC on the same day, so the offset must be subtracted,
    // not dropped.
    EXPECT_EQ(o->now->UtcTicks(), engine::TicksOf(2024, 5, 1, 0, 0, 0));
    EXPECT_FALSE(ParseAppOptions({}, Env({{"HOME", "/h"}}))->now);
}

TEST(AppOptions, FrameStepIsSecondsOrAFraction) {
    for (const auto& [text, seconds] : std::vector<std::pair<std::string, float>>{
             {"1/30", 1.0f / 30}, {"1/144", 1.0f / 144}, {"0.02", 0.02f}, {"0.1", 0.1f}}) {
        auto o = ParseAppOptions({"--headless", "--frame-step", text}, Env({{"HOME", "/h"}}));
        ASSERT_TRUE(o) << o.error();
        // The comparison is exact, so the fraction has to come out as the very float that 1.0f /
        // 30 gives.
        EXPECT_EQ(o->frameStep, seconds) << text;
    }
    EXPECT_FALSE(ParseAppOptions({"--headless"}, Env({{"HOME", "/h"}}))->frameStep);
}

// XDG_DATA_HOME wins over HOME and gets only the program's folder appended, while HOME gets
// .local/share in between. With neither, parsing fails.
TEST(AppOptions, DataFolderDefaults) {
    EXPECT_EQ(ParseAppOptions({}, Env({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}))->dataDir, "/x/pemmora");
    EXPECT_EQ(ParseAppOptions({}, Env({{"HOME", "/h"}}))->dataDir, "/h/.local/share/pemmora");
    EXPECT_FALSE(ParseAppOptions({}, Env({})));
}

// Messages are compared whole, so a change of wording must be made here too. A bad size names only
// the faulty half: 10x960 reports '10', which is below 64. The step 1/5 is a valid fraction but
// equals 0.2, above the limit of 0.1. Rows with a bad step value pass --headless, so that the
// missing stepped clock cannot be the error.
TEST(AppOptions, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (auto& c : std::vector<Case>{
             {{"--size", "540"}, "--size expects WIDTHxHEIGHT, not '540'"},
             {{"--size", "10x960"}, "--size expects a whole number from 64 to 8192, not '10'"},
             {{"--seed", "-1"}, "--seed expects a whole number from 0 to 4611686018427387904, not '-1'"},
             {{"--seed"}, "--seed expects a value"},
             {{"--windowed"}, "unknown option '--windowed' (see --help)"},
             {{"--level", "0"}, "--level expects a level number, not '0'"},
             {{"--level", "two"}, "--level expects a level number, not 'two'"},
             {{"--level-file"}, "--level-file expects a value"},
             {{"--level", "3", "--level-file", "a.json"}, "--level and --level-file exclude each other"},
             {{"--platform", "ios"}, "--platform expects desktop or android-sim, not 'ios'"},
             {{"--headless", "--frame-step", "0"},
              "--frame-step expects seconds above 0 and at most 0.1 (0.02 or 1/144), not '0'"},
             {{"--headless", "--frame-step", "1/5"},
              "--frame-step expects seconds above 0 and at most 0.1 (0.02 or 1/144), not '1/5'"},
             {{"--headless", "--frame-step", "1/0"},
              "--frame-step expects seconds above 0 and at most 0.1 (0.02 or 1/144), not '1/0'"},
             {{"--headless", "--frame-step", "fast"},
              "--frame-step expects seconds above 0 and at most 0.1 (0.02 or 1/144), not 'fast'"},
             {{"--frame-step", "1/30"}, "--frame-step needs the stepped clock of --headless or --fast"},
             {{"--now", "tomorrow"},
              "--now: 'tomorrow' is not a date-time (no date YYYY-MM-DD; expected e.g. "
              "2024-05-01T18:30:00+08:00)"},
         }) {
        auto o = ParseAppOptions(c.args, Env({{"HOME", "/h"}}));
        ASSERT_FALSE(o) << c.args[0];
        EXPECT_EQ(o.error(), c.error);
    }
}

}  // namespace
