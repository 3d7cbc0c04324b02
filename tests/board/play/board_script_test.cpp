// The QA script commands of the play scene, run through the script runner as a QA script
// would: open a level file, swap through the pointer, wait for the board, read the dump.
#include "board/board_script.h"
#include "../level_fixture.h"
#include "play_fixture.h"

#include <filesystem>
#include <fstream>

namespace board::testing {
namespace {

// Every test gets its own small level file on disk and its own runner, so a script is tried from
// its text down to the board and back through the dump. Nothing here calls the board's swap code
// directly.
class BoardScriptTest : public PlayFixture {
protected:
    engine::ScriptRunner runner{engine};
    // The process id and the test name together make the folder unique, so test processes running
    // side by side do not remove each other's level file.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("board_script_" + std::to_string(::getpid()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path levelFile = folder / "small.json";

    // The base fixture goes first. The folder must exist before the stream opens the level file,
    // since an output stream creates a file but no directories.
    void SetUp() override {
        PlayFixture::SetUp();
        RegisterBoardScriptCommands(runner);
        std::filesystem::create_directories(folder);
        // Swapping (0, 1) down lines up three blue on the top row and three green below.
        LevelSketch sketch{.width = 3, .height = 3};
        sketch.tiles.assign(9, "light_tile");
        sketch.items = {"blue", "green", "blue", "green", "blue", "green", "orange", "purple", "orange"};
        // The stream is a temporary: it closes at the end of this statement, so the whole level is
        // on disk before a script opens it.
        std::ofstream(levelFile) << BuildLevel(sketch, Form::Tiled18);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        PlayFixture::TearDown();
    }

    // The second argument is the name that errors carry, as in "qa:1: ...". The number after it is
    // the line within this one text, so it starts again at 1 with each call.
    engine::Status Run(const std::string& script) { return runner.RunText(script, "qa"); }
};

TEST_F(BoardScriptTest, ASwapThroughTheScriptResolvesAndShowsInTheDump) {
    ASSERT_TRUE(Run("level-file " + levelFile.string() + "\nwait-still\n"));
    nlohmann::json before = runner.Dump()["board"];
    EXPECT_EQ(before["level"], 999);
    EXPECT_EQ(before["state"], "WAITING_USER_SWAP");
    EXPECT_EQ(before["moveLeft"], 20);
    // Cells are listed row by row, so index 1 is (0, 1), the green piece the swap will move.
    EXPECT_EQ(before["cells"][1]["item"], "COOKIE_2");

    // The swap exchanges (0, 1) with (1, 1). The wait in the same script matters: the counters
    // checked below reach zero only once the cascade is over.
    auto status = Run("swap 0 1 down\nwait-still\n");
    ASSERT_TRUE(status) << status.error();
    const nlohmann::json after = runner.Dump()["board"];
    EXPECT_EQ(after["state"], "WAITING_USER_SWAP");
    EXPECT_EQ(after["moveLeft"], 19);
    // Six pieces at the first cascade level, and what their refill brought down.
    EXPECT_GE(after["score"], 6 * settings.scoreItem);
    EXPECT_EQ(after["score"], Board::Find()->score);
    EXPECT_EQ(after["lockSwap"], false);
    for (const char* counter : {"destroyingItems", "droppingItems", "flyingItems", "matching"})
        EXPECT_EQ(after[counter], 0) << counter;
    ASSERT_EQ(after["targets"].size(), 4u);
    EXPECT_EQ(after["targets"][0]["type"], ToString(levelData.target1Type));
    EXPECT_EQ(after["targets"][0]["left"], Board::Find()->target1Left);
    // Every cell as the board holds it, in cell order.
    ASSERT_EQ(after["cells"].size(), 9u);
    for (int order = 0; order < 9; ++order) {
        const Node* cell = Board::Find()->GetNode(order / 3, order % 3);
        ASSERT_TRUE(cell->item);
        // Whole objects are compared, so a key added to or dropped from a dumped cell fails here
        // too. Order 5, for example, must be i 1, j 2.
        EXPECT_EQ(after["cells"][order],
                  (nlohmann::json{{"i", order / 3}, {"j", order % 3}, {"tile", "LIGHT_TILE"},
                                  {"item", ToString(cell->item->type)}, {"next", "NONE"}, {"waffle", "NONE"},
                                  {"cage", "NONE"}}))
            << "cell " << order;
    }
}

TEST_F(BoardScriptTest, BadCommandsFailWithAClearLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    const std::string open = "level-file " + levelFile.string() + "\nwait-still\n";
    const std::vector<Case> cases = {
        {"swap 0 0 right\n", "qa:1: no level is open or opening (use level N or level-file PATH first)"},
        {"wait-still\n", "qa:1: no level is open"},
        {"level 0\n", "qa:1: no level 0"},
        {"level 123456\n", "qa:1: no level 123456: the pack has levels 1 to 100"},
        {"level 101\n", "qa:1: no level 101: the pack has levels 1 to 100"},
        {"level three\n", "qa:1: 'three' is not a whole number"},
        {"level-file " + (folder / "missing.json").string() + "\n", "qa:1: cannot open level file"},
        {open + "swap 0 0 sideways\n", "qa:3: 'sideways' is not a direction (up, down, left or right)"},
        {open + "swap 3 0 up\n", "qa:3: cell (3, 0) is outside the 3 x 3 board"},
        {open + "swap 0 0 up\n", "qa:3: cell (-1, 0) is outside the board"},
        {open + "swap 0 0\n", "qa:3: expects a row, a column and a direction"},
        {open + "tap 1 -1\n", "qa:3: cell (1, -1) is outside the 3 x 3 board"},
    };
    for (const Case& c : cases) {
        engine::ScriptRunner fresh{engine};
        RegisterBoardScriptCommands(fresh);
        // The comma puts both calls under the condition. A case that opened a level leaves its
        // board behind; it is destroyed and one frame is run so that the next case does not start
        // on it.
        if (Board* previous = Board::Find()) engine.Destroy(previous->gameObject), engine.Step(1.0f / 60);
        auto status = fresh.RunText(c.script, "qa");
        ASSERT_FALSE(status) << c.script;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: an expected text may stop before the end of the message.
        EXPECT_EQ(status.error().rfind(c.error, 0), 0u) << status.error();
    }
}

TEST_F(BoardScriptTest, ASwapWhileTheBoardIsBusyIsRefused) {
    ASSERT_TRUE(Run("level-file " + levelFile.string() + "\n"));  // the target popup still shows
    auto status = Run("swap 0 1 down\n");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().rfind("qa:1: the board takes no swap now (state OPENING_POPUP)", 0), 0u) << status.error();
}

TEST_F(BoardScriptTest, ALevelByNumberLoadsItsFileAndOpensThePlayScene) {
    auto status = Run("level 1\n");
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(engine.ActiveScene(), kPlayScene);
    ASSERT_NE(Board::Find(), nullptr);
    EXPECT_EQ(levelData.level, 1);
    EXPECT_EQ(runner.Dump()["board"]["cells"].size(), static_cast<std::size_t>(levelData.row * levelData.column));
}

TEST_F(BoardScriptTest, ALevelOpenedOverAnotherReturnsWithItsOwnBoard) {
    ASSERT_TRUE(Run("level 1\nwait-still\n"));
    // A Ref turns false once its object is destroyed, so it can still be tested after the second
    // level has replaced this board; a raw pointer could not.
    const engine::Ref<Board> first = Board::Find();
    auto status = Run("level 2\n");
    ASSERT_TRUE(status) << status.error();
    EXPECT_FALSE(first) << "level 2 returned while the level-1 board was still there";
    ASSERT_NE(Board::Find(), nullptr);
    EXPECT_NE(Board::Find()->state, GAME_STATE::PREPARING_LEVEL);
    EXPECT_EQ(runner.Dump()["board"]["level"], 2);
}

// Opens the play scene a second after it starts, as a play button and its fade do.
class OpensThePlaySceneLater : public engine::Component {
  public:
    void Start() override { StartRoutine(Open()); }

  private:
    engine::Routine Open() {
        co_await engine::WaitForSeconds(1);
        engine().LoadScene(kPlayScene);
    }
};

// No board exists when the command starts, yet it must not fail as it does when no level is open
// or opening. It has to last through the one-second delay, the scene load and the opening of the
// level.
TEST_F(BoardScriptTest, WaitStillWaitsForTheLevelThatIsOpening) {
    levelData.level = 1;
    ASSERT_TRUE(levelData.LoadLevel(false));
    engine.CreateObject("PlayButton")->AddComponent<OpensThePlaySceneLater>();
    auto status = Run("wait-still\n");
    ASSERT_TRUE(status) << status.error();
    ASSERT_NE(Board::Find(), nullptr);
    EXPECT_EQ(Board::Find()->state, GAME_STATE::WAITING_USER_SWAP);
}

}  // namespace
}  // namespace board::testing
