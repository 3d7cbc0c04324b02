// The tutorial's steps file: what the shipped file says, what a damaged one is refused for,
// and the swaps a guided step lets through.
#include "board/tutorial_steps.h"
#include "board/level_loader.h"

#include <gtest/gtest.h>

namespace board {
namespace {

// Reads the real asset file from the source tree, so an edit to the tutorial's data can fail this
// test with no code changed. Load takes no path, which is why the asset folder is set first.
TEST(TutorialSteps, TheShippedFileHoldsEveryStepOfTheEarlyLevels) {
    LevelLoader::SetAssetFolder(PEMMORA_SOURCE_ASSETS);
    const auto steps = TutorialSteps::Load();
    ASSERT_TRUE(steps) << steps.error();
    // All counts the map's steps along with the board's, so adding or dropping a step of either
    // kind in the shipped file means changing this number.
    EXPECT_EQ(steps->All().size(), 37u);
    // Level 1: step 2 comes by the next button and demonstrates one swap; 1 and 3 none.
    const std::vector<TutorialStep> first = steps->OfLevel(1);
    // An assertion rather than an expectation, because the lines below index entries 0 to 2 and
    // must not run on a shorter list.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].next, "Next");
    EXPECT_EQ(first[1].shownBy, TutorialTrigger::NEXT_BUTTON);
    // Counted row by row on a board nine columns wide, cell 5 is row 0, column 5, and cell 14 is
    // row 1, column 5, right below it. Cells 13 and 15 flank 14, so the highlight checked below
    // covers the swap and the two neighbours in line with its lower cell.
    EXPECT_EQ(first[1].swap, (TutorialSwap{5, 14}));
    EXPECT_EQ(first[1].makes, TutorialResult::MATCH);
    EXPECT_EQ(first[1].highlight, (std::vector<int>{5, 13, 14, 15}));
    EXPECT_EQ(first[1].pointer, TutorialPointer::ARROW);
    EXPECT_FALSE(first[0].swap);
    EXPECT_FALSE(first[2].skip.empty());
    // The map's begin-booster steps are no play steps of their level.
    EXPECT_TRUE(steps->OfLevel(10).empty());
    // The same level number gives an empty list from OfLevel and a step from FindOnMap: the two
    // lookups split the steps by whether the map shows them. The null check has to stop the test,
    // since the next line reads through the pointer.
    ASSERT_NE(steps->FindOnMap(10), nullptr);
    EXPECT_EQ(steps->FindOnMap(10)->element, "BeginBooster1");
    // A booster's introduction points at its button, then comes back by it.
    const std::vector<TutorialStep> seventh = steps->OfLevel(7);
    ASSERT_EQ(seventh.size(), 2u);
    EXPECT_EQ(seventh[0].element, "SingleBooster");
    EXPECT_EQ(seventh[1].shownBy, TutorialTrigger::BOOSTER_BUTTON);
    EXPECT_EQ(seventh[1].element, TutorialStep::kBoard);
    EXPECT_EQ(steps->Find(25, 2)->pointer, TutorialPointer::TWO_ARROWS);
    EXPECT_EQ(steps->Find(9, 1)->shows, TutorialPieces::WAFFLE);
    // Every overlay says what it teaches.
    for (const TutorialStep& step : steps->All())
        EXPECT_FALSE(step.text.empty()) << "level " << step.level << " step " << step.step;
}

// AllowsSwap refuses only when the level and step name a board step that has a swap and the two
// cells are not that pair. Whatever it finds no guided swap for is let through, so a level without
// a tutorial stays playable.
TEST(TutorialSteps, AGuidedStepTakesItsSwapFromEitherCellAndNoOther) {
    // The pair is written with the larger cell first, and step 2 belongs to the map, so the table
    // below can ask for both directions and for a step number that only the map has.
    const auto steps = TutorialSteps::Parse(
        R"({"steps": [{"level": 2, "step": 1, "swap": [17, 10]}, {"level": 2, "step": 3, "skip": "OK"},
                      {"level": 2, "step": 2, "shownBy": "map", "element": "Play"}]})",
        "steps.json");
    ASSERT_TRUE(steps) << steps.error();
    // Each row is one question to AllowsSwap with the answer expected. A target of -1 stands for
    // no cell, and a guided step has to refuse it like a wrong neighbour.
    const struct {
        int level, step, from, to;
        bool allowed;
    } cases[] = {
        // clang-format off
        {2, 1, 10, 17, true},
        {2, 1, 17, 10, true},
        {2, 1, 10, 11, false},
        {2, 1, 17, -1, false},  // towards the edge
        {2, 3, 10, 11, true},   // a step that guides no swap
        {2, 2, 10, 11, true},   // a map step is not a step of the board
        {2, 4, 10, 11, true},   // no such step
        {3, 1, 10, 11, true},   // a level without a tutorial
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(steps->AllowsSwap(c.level, c.step, c.from, c.to), c.allowed)
            << "level " << c.level << " step " << c.step << ": " << c.from << " -> " << c.to;
}

// The entries are given out of order, and two of them share level 4, step 1. That is no duplicate,
// because one is the map's and the other the board's. The unknown key "colour" must not make the
// parse fail.
TEST(TutorialSteps, StepsAreOrderedWithWhatTheirOverlaysShow) {
    const auto steps = TutorialSteps::Parse(
        R"({"steps": [{"level": 4, "step": 2, "swap": [2, 1], "makes": "rainbow", "pointer": "hand",
                       "text": "Five in a line!", "colour": "ignored"},
                      {"level": 4, "step": 1, "shownBy": "map", "element": "BeginBooster1", "pointer": "arrow up"},
                      {"level": 4, "step": 1, "shows": "rock candy", "skip": "Got it!"},
                      {"level": 1, "step": 1, "element": "Board", "pointer": "arrows"}]})",
        "steps.json");
    ASSERT_TRUE(steps) << steps.error();
    std::vector<std::pair<int, int>> order;
    for (const TutorialStep& step : steps->All()) order.emplace_back(step.level, step.step);
    // The file lists 4/2, 4/1 of the map, 4/1 of the board and 1/1. Sorting puts the board's steps
    // in order of level and step, and the map's step comes after 4/2 despite its lower step
    // number.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {4, 2}, {4, 1}}));
    // The pairs above cannot tell the two 4/1 entries apart; this shows that the last one is the
    // map's.
    EXPECT_EQ(steps->All().back().shownBy, TutorialTrigger::MAP);
    const TutorialStep* second = steps->Find(4, 2);
    ASSERT_NE(second, nullptr);
    // The file says [2, 1], yet the swap equals {1, 2}: the order in which the cells are written
    // carries no direction.
    EXPECT_EQ(second->swap, (TutorialSwap{1, 2}));
    EXPECT_EQ(second->makes, TutorialResult::RAINBOW);
    EXPECT_EQ(second->pointer, TutorialPointer::HAND);
    EXPECT_EQ(second->text, "Five in a line!");
    // Find has to pass over the map's 4/1, which stands earlier in the file, and return the
    // board's.
    EXPECT_EQ(steps->Find(4, 1)->shows, TutorialPieces::ROCK_CANDY);
    EXPECT_EQ(steps->Find(4, 1)->skip, "Got it!");
    EXPECT_EQ(steps->FindOnMap(4)->element, "BeginBooster1");
    EXPECT_EQ(steps->FindOnMap(4)->pointer, TutorialPointer::ARROW_UP);
    // This step has no swap and no button and is still accepted, because naming an element gives
    // the player something to press.
    EXPECT_EQ(steps->Find(1, 1)->pointer, TutorialPointer::TWO_ARROWS);
    EXPECT_EQ(steps->Find(1, 2), nullptr);
    // Level 1 does have a step 1, but on the board, so the map lookup gives null.
    EXPECT_EQ(steps->FindOnMap(1), nullptr);
}

TEST(TutorialSteps, ADamagedFileIsRefusedWithWhatIsWrongWhere) {
    // Several early rows also lack anything to swap or press, yet expect the message about their
    // bad field, so that fault must be the one reported. Entries count from 1, and the level and
    // step join the message once both are known. Rules between steps name the level and step
    // instead of the entry, and the next button is checked from both ends: it needs a following
    // step shown by "next", and such a step needs the button before it. The long skip text is 34
    // bytes against a limit of 30.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "steps.json: not valid JSON"},
        {"[]", "steps.json: expected an object with a list \"steps\""},
        {R"({"steps": {}})", "expected an object with a list \"steps\""},
        {R"({"steps": [3]})", "step entry 1 must be an object"},
        {R"({"steps": [{"step": 1}]})", "step entry 1: \"level\" must be a whole number"},
        {R"({"steps": [{"level": 1, "step": 0}]})", "\"step\" must lie within 1 … 100"},
        {R"({"steps": [{"level": 1.5, "step": 1}]})", "\"level\" must be a whole number"},
        {R"({"steps": [{"level": 1, "step": 1, "skip": "OK"}, {"level": 2, "step": 1, "shownBy": "later"}]})",
         "step entry 2 (level 2, step 1): \"shownBy\" must be \"show\", \"next\", \"booster\" or \"map\""},
        {R"({"steps": [{"level": 1, "step": 1, "swap": [4]}]})", "\"swap\" must name two different cells"},
        {R"({"steps": [{"level": 1, "step": 1, "swap": [4, 4]}]})", "\"swap\" must name two different cells"},
        {R"({"steps": [{"level": 1, "step": 1, "swap": [4, -5]}]})", "\"swap\" must hold cell numbers"},
        {R"({"steps": [{"level": 1, "step": 1, "swap": "4,5"}]})", "\"swap\" must be a list of cell numbers"},
        {R"({"steps": [{"level": 1, "step": 1, "highlight": [1, 99999]}]})",
         "\"highlight\" must hold cell numbers"},
        {R"({"steps": [{"level": 1, "step": 1, "highlight": [1], "element": "Play"}]})", "not more"},
        {R"({"steps": [{"level": 1, "step": 1, "shows": "cage", "highlight": [1]}]})", "not more"},
        {R"({"steps": [{"level": 1, "step": 1, "element": ""}]})", "\"element\" must be an object's name"},
        {R"({"steps": [{"level": 10, "step": 1, "shownBy": "map", "swap": [1, 2]}]})",
         "a map step has no board"},
        {R"({"steps": [{"level": 1, "step": 2, "skip": "OK"}, {"level": 1, "step": 2, "swap": [1, 2]}]})",
         "level 1 has step 2 twice"},
        // What the overlay shows and says.
        {R"({"steps": [{"level": 1, "step": 1, "swap": [1, 2], "makes": "stripes"}]})",
         "\"makes\" must be \"match\", \"striped\", \"bomb\", \"x\", \"rainbow\" or \"combination\""},
        {R"({"steps": [{"level": 1, "step": 1, "element": "Board", "makes": "match"}]})",
         "\"makes\" tells what the step's swap makes, and it has none"},
        {R"({"steps": [{"level": 1, "step": 1, "shows": "jelly", "skip": "OK"}]})", "\"shows\" must be"},
        {R"({"steps": [{"level": 1, "step": 1, "element": "Board", "pointer": 1}]})", "\"pointer\" must be"},
        {R"({"steps": [{"level": 1, "step": 1, "element": "Board", "pointer": "hand"}]})",
         "a hand shows a swap, and the step has none"},
        {R"({"steps": [{"level": 1, "step": 1, "element": "Board", "text": ""}]})",
         "\"text\" must be a text of 1 … 400 bytes"},
        {R"({"steps": [{"level": 1, "step": 1, "element": "Board", "text": ["Hi"]}]})", "\"text\" must be a text"},
        {R"({"steps": [{"level": 1, "step": 1, "skip": "Thank you very much, I read it all"}]})",
         "\"skip\" must be a text of 1 … 30 bytes"},
        {R"({"steps": [{"level": 1, "step": 1, "shows": "cage", "text": "Cages!"}]})",
         "step entry 1 (level 1, step 1): a step with nothing to swap or press needs a \"next\" or \"skip\" button"},
        {R"({"steps": [{"level": 1, "step": 1, "next": "Next"}, {"level": 1, "step": 2, "skip": "OK"}]})",
         "level 1, step 1: its next button leads nowhere (no step 2 shown by \"next\")"},
        {R"({"steps": [{"level": 1, "step": 1, "skip": "OK"}, {"level": 1, "step": 2, "shownBy": "next", "skip": "OK"}]})",
         "level 1, step 2: shown by \"next\", but step 1 has no next button"},
    };
    for (const auto& c : cases) {
        const auto steps = TutorialSteps::Parse(c.text, "steps.json");
        // Stops at the first text that parses, since there would be no error to read on the next
        // line.
        ASSERT_FALSE(steps) << c.text;
        // A substring is enough, so a row may give just the telling part of its message. The first
        // two rows include "steps.json:", which pins that the name handed to Parse appears in the
        // error.
        EXPECT_NE(steps.error().find(c.message), std::string::npos) << c.text << "\n" << steps.error();
    }
}

}  // namespace
}  // namespace board
