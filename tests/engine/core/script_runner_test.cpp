/*
 * Runs short command scripts against an engine and checks the effect on the clock, on buttons and
 * on the error text. RunText gives back a status that tests as false on failure and then carries
 * the message. The runner works on the fixture's engine, so objects a test creates there can be
 * named in its script.
 */
#include <gtest/gtest.h>

#include "engine/script_runner.h"

using namespace engine;

namespace {

struct ScriptTest : ::testing::Test {
    // The centre of this window is 270, 480, which the pointer commands below write as 360 640:
    // reference coordinates are 4/3 of the window's here.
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
         }) {
        auto status = runner.RunText(c.script, "s.txt");
        ASSERT_FALSE(status) << c.script;
        EXPECT_EQ(status.error(), c.error);
    }
}

TEST_F(ScriptTest, WaitAdvancesGameTimeAndQuitStops) {
    // Had the last wait run after quit, the clock would show 10.5 s.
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

TEST_F(ScriptTest, DumpListsObjectsAndSections) {
    auto* o = engine.CreateObject("Board");
    o->AddComponent<SpriteRenderer>("Prefabs/Cookies/blue");
    // The section's name becomes a key beside "objects", holding what the callback returns.
    runner.AddDumpSection("board", [] { return nlohmann::json{{"moveLeft", 20}}; });
    auto j = runner.Dump();
    EXPECT_EQ(j["objects"][0]["name"], "Board");
    EXPECT_EQ(j["objects"][0]["sprite"], "Prefabs/Cookies/blue");
    EXPECT_EQ(j["board"]["moveLeft"], 20);
}

}  // namespace
