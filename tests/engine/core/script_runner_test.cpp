/*
 * Runs small text scripts through a ScriptRunner against a real Engine and checks either their
 * effect or the message they fail with. RunText takes a whole script and prefixes errors with the
 * given name and line number; RunLine takes one line and adds no prefix. Effects are read back
 * from the engine's clocks, from listeners on buttons and components, from the runner's quit flag
 * and from the JSON of Dump. Pointer coordinates are in a 720 by 1280 reference canvas, not in
 * screen pixels.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/script_runner.h"

using namespace engine;

namespace {

struct ScriptTest : ::testing::Test {
    ScriptTest() {
        // Registered out of alphabetical order, so the error that lists 'Map, Play' shows the
        // names sorted and not in order of registration.
        engine.RegisterScene("Play", [](Engine&) {});
        engine.RegisterScene("Map", [](Engine&) {});
    }
    // Declared before the runner, which is built with a reference to it and is destroyed first. At
    // 540 by 960 the screen has the canvas's own 9:16 shape, so it shows exactly 720 by 1280 units
    // at 0.75 pixels to a unit.
    Engine engine{{.width = 540, .height = 960, .clock = ClockMode::FAST}};
    ScriptRunner runner{engine};
};

TEST_F(ScriptTest, ErrorsNameTheLine) {
    struct Case {
        std::string script, error;
    };
    for (auto& c : std::vector<Case>{
             {"wait 1\nfly 3\n", "s.txt:2: unknown command 'fly'"},
             {"\n# comment\nwait\n", "s.txt:3: expects a number of seconds (usage: wait SECONDS)"},
             {"press 10 ten\n", "s.txt:1: 'ten' is not a number (usage: press X Y)"},
             {"click \"Play Button\n", "s.txt:1: unclosed quote"},
             {"click Nothing\n", "s.txt:1: no active object named 'Nothing' (usage: click NAME)"},
             {"wait -1\n", "s.txt:1: cannot wait a negative time (usage: wait SECONDS)"},
             {"clock 60\n", "s.txt:1: expects a signed number of seconds (usage: clock +SECONDS|-SECONDS)"},
             {"clock +-60\n",
              "s.txt:1: '+-60' is not a signed number of seconds (usage: clock +SECONDS|-SECONDS)"},
             {"pause now\n", "s.txt:1: one word too many, from 'now' (usage: pause)"},
             {"wait 86400.5\n",
              "s.txt:1: cannot wait longer than a day of game time (86400 s) (usage: wait SECONDS)"},
             {"wait 1e300\n",
              "s.txt:1: cannot wait longer than a day of game time (86400 s) (usage: wait SECONDS)"},
             {"wait 1 extra\n", "s.txt:1: one word too many, from 'extra' (usage: wait SECONDS)"},
             {"quit now please\n", "s.txt:1: 2 words too many, from 'now' (usage: quit)"},
             {"press 99999 5\n",
              "s.txt:1: (99999, 5) is off the screen, which shows x 0 to 720 and y 0 to 1280 (usage: press X "
              "Y)"},
             {"release 360 -1\n",
              "s.txt:1: (360, -1) is off the screen, which shows x 0 to 720 and y 0 to 1280 (usage: release "
              "X Y)"},
             {"scene Nowhere\n",
              "s.txt:1: no scene named 'Nowhere'; the scenes are Map, Play (usage: scene NAME)"},
         }) {
        auto status = runner.RunText(c.script, "s.txt");
        ASSERT_FALSE(status) << c.script;
        EXPECT_EQ(status.error(), c.error);
    }
}

TEST_F(ScriptTest, LongWordsAreCutInMessages) {
    const std::string huge(1 << 20, 'x');
    auto unknown = runner.RunLine(huge);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "unknown command '" + std::string(40, 'x') + "… (1048576 bytes)'");
    // A long word is cut where a character begins, never inside one.
    std::string accented;
    // This é is two bytes in UTF-8, so 30 of them make 60 bytes and the 40 that are kept hold 20
    // whole characters.
    for (int i = 0; i < 30; ++i) accented += "é";
    auto named = runner.RunLine("click " + accented);
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error(),
              "no active object named '" + accented.substr(0, 40) + "… (60 bytes)' (usage: click NAME)");
}

TEST_F(ScriptTest, PointsAreCheckedAgainstWhatATallScreenShows) {
    // 540 x 1170 shows more of the canvas than 720 x 1280 above and below, less at the sides.
    Engine tall{{.width = 540, .height = 1170, .clock = ClockMode::FAST}};
    ScriptRunner script{tall};
    EXPECT_TRUE(script.RunLine("press 360 -60"));
    EXPECT_TRUE(script.RunLine("release 360 -60"));
    // The width ratio 540/720 = 0.75 and the height ratio 1170/1280 = 0.914 have a geometric mean
    // of 0.828, which fits the bounds in the message: about 652 units across and 1413 down,
    // centred on (360, 640). So x = 20 is cut off here while y = -60 is visible.
    auto off = script.RunLine("press 20 640");
    ASSERT_FALSE(off);
    EXPECT_EQ(off.error(),
              "(20, 640) is off the screen, which shows x 34 to 686 and y -67 to 1347 (usage: press X Y)");
}

TEST_F(ScriptTest, WaitAdvancesGameTimeAndQuitStops) {
    // Running on past quit would leave the time at 10.5; stopping early still counts as success.
    ASSERT_TRUE(runner.RunText("wait 0.5\nquit\nwait 10\n", "s"));
    EXPECT_NEAR(engine.time.time, 0.5, 1e-6);
    EXPECT_TRUE(runner.quit);
}

TEST_F(ScriptTest, ClickTapsTheNamedButtonThroughThePointer) {
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* play = canvas->AddChild("Play Button");
    play->size = {300, 100};
    play->AddComponent<Image>();
    int clicks = 0;
    play->AddComponent<Button>()->AddListener([&] { ++clicks; });
    ASSERT_TRUE(runner.RunText("click \"Play Button\"\n", "s"));
    EXPECT_EQ(clicks, 1);
    // Pointer commands in reference coordinates reach the same button at the centre.
    ASSERT_TRUE(runner.RunText("press 360 640\nrelease 360 640\n", "s"));
    EXPECT_EQ(clicks, 2);
}

// Two popups each with a close button, the second drawn over the first, and a third
// button of that name under a panel that covers it.
TEST_F(ScriptTest, ClickTapsTheTopmostObjectOfThatName) {
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    std::vector<std::string> pressed;
    // The listener copies tag, because the parameter is gone once its caller's statement ends, but
    // refers to pressed, which outlives the clicks.
    const auto addButton = [&](GameObject& parent, const std::string& tag, Vec3 at) {
        auto* button = parent.AddChild("CloseButton");
        button->localPosition = at;
        button->size = {100, 100};
        button->AddComponent<Image>();
        button->AddComponent<Button>()->AddListener([&pressed, tag] { pressed.push_back(tag); });
    };
    auto* covered = canvas->AddChild("Covered");
    addButton(*covered, "covered", {0, 500});
    auto* cover = canvas->AddChild("Cover");
    // Shares its centre with the covered button and is larger, 400 by 200 over 100 by 100; as a
    // later sibling it is drawn on top.
    cover->localPosition = {0, 500};
    cover->size = {400, 200};
    cover->AddComponent<Image>();
    auto* first = canvas->AddChild("First");
    addButton(*first, "first", {0, 0});
    auto* second = canvas->AddChild("Second");
    addButton(*second, "second", {0, 0});
    ASSERT_TRUE(runner.RunText("click CloseButton\n", "s"));
    second->SetActive(false);
    ASSERT_TRUE(runner.RunText("click CloseButton\n", "s"));
    first->SetActive(false);
    // Only the covered one is left: the tap goes where a finger would, onto the cover.
    ASSERT_TRUE(runner.RunText("click CloseButton\n", "s"));
    // Three clicks succeeded but two listeners ran: the last tap landed on the cover, which has no
    // Button.
    EXPECT_EQ(pressed, (std::vector<std::string>{"second", "first"}));
    // 2000 units from the centre is far past the 640 that the screen shows above and below it.
    covered->AddChild("Far")->localPosition = {0, 2000};
    covered->FindChild("Far")->size = {10, 10};
    const auto status = runner.RunText("click Far\n", "s");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "s:1: 'Far' is off the screen (usage: click NAME)");
}

TEST_F(ScriptTest, ClockMovesTheWallClockAndPauseReachesBehaviours) {
    struct Listener : Component {
        std::vector<bool> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    };
    auto* listener = engine.CreateObject("Listener")->AddComponent<Listener>();
    const std::int64_t start = engine.wallClock.UtcTicks();
    ASSERT_TRUE(runner.RunText("clock +3600\nclock -60.5\npause\nresume\n", "s"));
    // The two clock commands add 3600 - 60.5 = 3539.5 seconds. The tight tolerance works because
    // the wall clock here moves with frames of 1/60 s and not with real time.
    const double moved = static_cast<double>(engine.wallClock.UtcTicks() - start) / DateTime::kTicksPerSecond;
    EXPECT_NEAR(moved, 3539.5 + 2.0 / 60, 1e-6);  // the two frames of pause and resume count too
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(runner.Dump()["clock"], FormatDateTime(engine.wallClock.Now()));
}

TEST_F(ScriptTest, DumpListsObjectsAndSections) {
    auto* o = engine.CreateObject("Board");
    o->AddComponent<SpriteRenderer>("Prefabs/Cookies/blue");
    // The callback's JSON appears under the section's name at the top level of the dump, beside
    // objects and clock.
    runner.AddDumpSection("board", [] { return nlohmann::json{{"moveLeft", 20}}; });
    auto j = runner.Dump();
    EXPECT_EQ(j["objects"][0]["name"], "Board");
    EXPECT_EQ(j["objects"][0]["sprite"], "Prefabs/Cookies/blue");
    EXPECT_EQ(j["board"]["moveLeft"], 20);
}

}  // namespace
