// What the tutorial shows when, how its steps end, what it does to the board's touches and
// hints, and what the scripts read of it, on the shipped levels and steps file.
#include <nlohmann/json.hpp>

#include "board/board_view.h"
#include "board/item_rules.h"
#include "meta/play/ui_booster_popup.h"
#include "meta/tutorial/tutorial_script.h"
#include "tutorial_fixture.h"

namespace meta::testing {
namespace {

using engine::GameObject;

class HelpTest : public TutorialFixture {
  protected:
    // A swap of two neighbouring plain cookies that the board takes back: it makes nothing.
    std::pair<int, int> SwapThatMakesNothing() const {
        const board::BoardView view(*board);
        for (const board::Node* node : board->nodes) {
            if (!node || node->j + 1 >= levelData.column) continue;
            const board::Node* right = board->GetNode(node->i, node->j + 1);
            const auto cookie = [](const board::Node* n) {
                return n && n->item && n->item->IsCookie() && n->item->Movable();
            };
            const int cell = node->OrderOnBoard();
            if (cookie(node) && cookie(right) && !view.Takes({cell, cell + 1})) return {cell, cell + 1};
        }
        ADD_FAILURE() << "every swap makes something";
        return {0, 1};
    }

    bool HintShows() {
        Run(settings.hintDelay + 1.5);
        return !board->hintItems.empty();
    }

    GameObject* ContentOf(GameObject* overlay) const {
        return overlay ? overlay->FindChild("Content") : nullptr;
    }
};

// Level 1, first play: step 1 after the target popup, the next button puts step 2 in its
// place, the demonstrated swap brings step 3, and the skip button ends the tutorial and
// starts the hints.
TEST_F(HelpTest, LevelOneGoesFromTheNextButtonToTheSwapToTheSkipButton) {
    ShippedLevel(1);
    OpenAndWait();
    WaitForOverlay("Level 1 Step 1");
    GameObject* first = Showing("Level 1 Step 1");
    EXPECT_EQ(TheHelp()->step, 1);
    EXPECT_TRUE(TheHelp()->help);
    Click("NextButton");
    WaitForOverlay("Level 1 Step 2");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(TheHelp()->step, 2);
    EXPECT_EQ(board->moveLeft, levelData.moves) << "the button's touch reached the board";
    SwapCells(5, 14);
    WaitForOverlay("Level 1 Step 3");
    EXPECT_EQ(board->moveLeft, levelData.moves - 1);
    Click("SkipButton");
    EXPECT_TRUE(TutorialEnded());
    EXPECT_FALSE(settings.touchIsSwallowed);
    EXPECT_TRUE(HintShows());
}

// Levels 2 and 3: once their guided swaps are done the board is open, and a swap that
// makes nothing, taken back, ends the tutorial.
TEST_F(HelpTest, LevelsTwoAndThreeEndOnASwapTakenBack) {
    const struct {
        int level;
        std::vector<std::pair<int, int>> guided;
        const char* open;
    } cases[] = {{2, {{10, 17}, {19, 26}}, "Level 2 Step 3"},
                 {3, {{14, 22}, {38, 46}, {18, 26}, {26, 34}}, "Level 3 Step 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ShippedLevel(c.level);
        OpenAndWait();
        for (const auto& [from, to] : c.guided) SwapCells(from, to);
        WaitForOverlay(c.open);
        const int moves = board->moveLeft;
        const auto [from, to] = SwapThatMakesNothing();
        SwapCells(from, to);
        EXPECT_EQ(board->moveLeft, moves) << "the swap was not taken back";
        EXPECT_TRUE(TutorialEnded());
        EXPECT_TRUE(HintShows());
    }
}

// Level 7: step 1 points at the hammer; pressing it brings step 2 (and, with none owned, the
// shop, over which the step steps aside); using the hammer ends the tutorial, and so does the
// shop closed without buying (step 2 would ask for a tap that does nothing).
TEST_F(HelpTest, LevelSevenEndsWhenTheHammerIsUsed) {
    ShippedLevel(7);
    OpenAndWait();
    WaitForOverlay("Level 7 Step 1");
    Click("SingleBooster");
    RunUntil([&] { return Showing("Level 7 Step 2"); });
    Click("CloseButton");
    EXPECT_TRUE(TutorialEnded());
    EXPECT_TRUE(HintShows());

    ShippedLevel(7);
    OpenAndWait();
    WaitForOverlay("Level 7 Step 1");
    Click("SingleBooster");
    RunUntil([&] { return Showing("Level 7 Step 2"); });
    EXPECT_TRUE(IsOpen(UIBoosterPopup::TemplateOf(board::BOOSTER_TYPE::SINGLE_BREAKER)));
    Frame();
    EXPECT_FALSE(ContentOf(Showing("Level 7 Step 2"))->activeSelf()) << "the step hides the shop";
    progress.playerCoin = 10'000;
    Click("BuyButton1");  // bought, and armed by the shop
    RunUntil([&] { return board->state == board::GAME_STATE::WAITING_USER_SWAP; });
    Frame();
    EXPECT_TRUE(ContentOf(Showing("Level 7 Step 2"))->activeSelf());
    ASSERT_EQ(board->booster, board::BOOSTER_TYPE::SINGLE_BREAKER);
    const int owned = progress.singleBreaker;
    TapCell(3, 3);
    EXPECT_TRUE(TutorialEnded());
    EXPECT_EQ(progress.singleBreaker, owned - 1);
}

// A level played again after it was won shows nothing, and one without a tutorial neither:
// the tutorial object is gone at once and the hints start without waiting for it.
TEST_F(HelpTest, AReplayedLevelAndALevelWithoutATutorialShowNothingAndHint) {
    const struct { int level, opened; } cases[] = {{3, 4}, {8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ShippedLevel(c.level);
        progress.openedLevel = c.opened;
        Open();
        EXPECT_FALSE(TheHelp()->gameObject->activeSelf());
        EXPECT_FALSE(TheHelp()->help);
        RunUntil([&] { return board->state == board::GAME_STATE::WAITING_USER_SWAP; });
        EXPECT_EQ(TheHelp()->current.get(), nullptr);
        EXPECT_TRUE(HintShows());
    }
}

// What falls in after earlier moves, or a layout that changed, can undo a demonstration. A
// guided step whose swap no longer makes what it says is not shown; one shown by the next
// button ends the tutorial when its swap is taken back. The player is never held to a swap
// the board will not take.
TEST_F(HelpTest, ADemonstrationTheBoardNoLongerHoldsEndsTheTutorial) {
    ShippedLevel(4);
    levelData.itemLayerData[28] = levelData.itemLayerData[46] = board::ITEM_TYPE::COOKIE_5;  // no five blues
    OpenAndWait();
    Frame();
    EXPECT_TRUE(TutorialEnded());
    EXPECT_EQ(TheHelp()->current.get(), nullptr);

    ShippedLevel(1);
    levelData.itemLayerData[5] = board::ITEM_TYPE::COOKIE_2;  // the blue to swap down is green
    OpenAndWait();
    WaitForOverlay("Level 1 Step 1");
    Click("NextButton");
    WaitForOverlay("Level 1 Step 2");
    SwapCells(5, 14);
    EXPECT_EQ(board->moveLeft, levelData.moves);
    EXPECT_TRUE(TutorialEnded());
    const board::ViewSwap other =
        board::BoardView(*board).LegalSwaps().front();  // the board takes any swap again
    SwapCells(other.from, other.to);
    EXPECT_EQ(board->moveLeft, levelData.moves - 1);
}

// The mask keeps the finger from the board: a drag that starts on it moves nothing, and the
// settings say so only while the finger is down. A drag on the lit cells is the board's.
TEST_F(HelpTest, TheMaskTakesTouchesOffTheBoardButNotOffTheLitCells) {
    ShippedLevel(1);
    OpenAndWait();
    WaitForOverlay("Level 1 Step 1");
    Click("NextButton");
    WaitForOverlay("Level 1 Step 2");
    const engine::Vec2 masked =
        engine.WorldToScreen(board->gameObject->position() + board->NodeLocalPosition(5, 0));
    engine.PushEvent({engine::PlatformEvent::Kind::POINTER_DOWN, masked, {}});
    Frame();
    EXPECT_TRUE(settings.touchIsSwallowed);
    engine.PushEvent({engine::PlatformEvent::Kind::POINTER_MOVE, masked + engine::Vec2{60, 0}, {}});
    engine.PushEvent({engine::PlatformEvent::Kind::POINTER_UP, masked + engine::Vec2{60, 0}, {}});
    Run(1);
    EXPECT_FALSE(settings.touchIsSwallowed);
    EXPECT_EQ(board->moveLeft, levelData.moves);
    SwapCells(14, 5);  // from the lower of the two lit cells
    EXPECT_EQ(board->moveLeft, levelData.moves - 1);
}

// The arrows bob one world unit down over 1.5 s and start again from the top; level 25's
// second step has two, both bobbing.
TEST_F(HelpTest, ArrowsBobTowardsWhatTheyPointAt) {
    ShippedLevel(1);
    OpenAndWait();
    WaitForOverlay("Level 1 Step 1");
    Click("NextButton");
    WaitForOverlay("Level 1 Step 2");
    Frame();
    HelpPopup* popup = Showing("Level 1 Step 2")->GetComponent<HelpPopup>();
    GameObject* arrow = popup->arrow.get();
    ASSERT_NE(arrow, nullptr);
    const float top = arrow->localPosition.y;
    const float unit = engine.camera.PixelsPerUnit(engine.ScreenSize().y) / engine.CanvasScale();
    Run(0.75);
    EXPECT_NEAR(arrow->localPosition.y, top - unit / 2, unit * 0.06f);
    Run(0.76);
    EXPECT_NEAR(arrow->localPosition.y, top, unit * 0.06f);

    ShippedLevel(25);
    progress.ovenBreaker = 1;
    OpenAndWait();
    WaitForOverlay("Level 25 Step 1");
    Click("OvenBooster");
    WaitForOverlay("Level 25 Step 2");
    Frame();
    GameObject* overlay = Showing("Level 25 Step 2");
    GameObject* second = overlay->FindChild("Content/Arrow2");
    ASSERT_NE(second, nullptr);
    const float start = second->localPosition.y;
    Run(0.75);
    EXPECT_LT(second->localPosition.y, start - unit / 3);
}

// Only the first tutorial object of a scene stays.
TEST_F(HelpTest, ASecondTutorialObjectDestroysItself) {
    ShippedLevel(8);
    Open();
    Help* first = TheHelp();
    const Help* second = AddHelp(engine, false);
    EXPECT_TRUE(second->gameObject->IsPendingDestroy());
    Frame();
    EXPECT_EQ(TheHelp(), first);
    EXPECT_EQ(board::Tutorial::instance.get(), first);
}

// What a script reads: the step, its overlay and the one swap the board takes.
TEST_F(HelpTest, TheDumpTellsTheStepItsOverlayAndTheSwapTheBoardTakes) {
    engine::ScriptRunner runner(engine);
    RegisterTutorialScriptCommands(runner);
    ShippedLevel(1);
    OpenAndWait();
    WaitForOverlay("Level 1 Step 1");
    Click("NextButton");
    WaitForOverlay("Level 1 Step 2");
    const nlohmann::json shown = runner.Dump()["tutorial"];
    EXPECT_EQ(shown["step"], 2);
    EXPECT_EQ(shown["overlay"], "Level 1 Step 2");
    EXPECT_EQ(shown["allowedSwap"], nlohmann::json::array({5, 14}));
    EXPECT_EQ(shown["help"], true);
    SwapCells(5, 14);
    WaitForOverlay("Level 1 Step 3");
    Click("SkipButton");
    const nlohmann::json ended = runner.Dump()["tutorial"];
    EXPECT_EQ(ended["step"], 0);
    EXPECT_TRUE(ended["overlay"].is_null());
    EXPECT_TRUE(ended["allowedSwap"].is_null());
}

}  // namespace
}  // namespace meta::testing
