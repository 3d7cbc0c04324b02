/*
 * Builds levels with a known mistake and checks that the validator reports it at the right cell,
 * and that near misses pass. A design is taken from Base or from the pack, changed, written as
 * game JSON, parsed by the game's loader and handed to ValidateLevel with the tutorial's steps.
 * The problems that come back carry a message and a cell, which is -1 where no single cell is to
 * blame. The last tests work with files on disk, where problems come back as lines of text, among
 * them those of levels the loader refuses.
 */
#include "level_validator.h"
#include "level_design.h"
#include "level_pack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace levels {
namespace {

// A plain 6 × 6 board of random cookies, four colours, one cookie target.
LevelDesign Base() {
    // The number 50 ties this board to the steps for level 50 in
    // TutorialStepsLightWhatTheLevelHolds, so the two have to change together.
    LevelDesign design(50, 6, 6);
    // Cells are counted row by row from 0, so cell c is in row c / 6 and column c % 6: cell 8 is
    // row 1, column 2.
    for (int c = 0; c < 36; ++c) {
        design.tiles[static_cast<std::size_t>(c)] = c % 2 ? "dark_tile" : "light_tile";
        design.items[static_cast<std::size_t>(c)] = "random_item";
    }
    // The six places in cookies stand for the six colours, and the first four are in play. A
    // target reads type, amount and colour: 2,20,1 asks for 20 cookies of colour 1, which is blue
    // by the text. A lone 0 means no target.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"cookies", "1,1,1,1,0,0"},
                                                          {"cookies_weight", "10,10,10,10,0,0"},
                                                          {"moves", "20"},
                                                          {"target_1", "2,20,1"},
                                                          {"target_2", "0"},
                                                          {"target_3", "0"},
                                                          {"target_4", "0"},
                                                          {"score_1_star", "1000"},
                                                          {"score_2_star", "2000"},
                                                          {"score_3_star", "3000"},
                                                          {"cake", "4"},
                                                          {"target_text", "Collect 20 blue cookies."}}) {
        design.Set(key, value);
    }
    return design;
}

// The tutorial's steps as the pack ships them.
const board::TutorialSteps& ShippedSteps() {
    // Read once and kept for the whole run. If the file cannot be read, the test that asks first
    // fails, and later ones get an empty set of steps.
    static const board::TutorialSteps steps = [] {
        auto read =
            ReadTutorialSteps(std::filesystem::path(PEMMORA_SOURCE_ASSETS) / "Tutorial" / "steps.json");
        EXPECT_TRUE(read) << read.error();
        return read ? *read : board::TutorialSteps{};
    }();
    return steps;
}

std::vector<Problem> Validate(const LevelDesign& design, const board::TutorialSteps& steps = ShippedSteps()) {
    // Going through the JSON text checks the level in the form the game loads. Where the loader
    // refuses it, the EXPECT fails the test and no problems come back, so levels that are meant to
    // be refused have to go through ValidateFile instead.
    auto level = board::LevelLoader::ParseLevel(ToGameJson(design), "test.json");
    EXPECT_TRUE(level) << level.error();
    return level ? ValidateLevel(*level, design.number, steps) : std::vector<Problem>{};
}

// Whether one of the problems is at `cell` and says `message`.
bool Reports(const std::vector<Problem>& problems, const std::string& message, int cell) {
    // A part of the message is enough, and other problems may stand beside it, which suits changes
    // that upset more than one rule.
    return std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
        return p.cell == cell && p.message.find(message) != std::string::npos;
    });
}

std::string Joined(const std::vector<Problem>& problems) {
    // No problems give an empty text, so comparing with "" prints the unexpected problems when it
    // fails.
    std::string text;
    for (const auto& p : problems) text += "[" + std::to_string(p.cell) + "] " + p.message + "\n";
    return text;
}

// The cases below change this board, so it has to pass for their problems to be of their own
// making.
TEST(LevelValidator, APlainLevelPasses) {
    EXPECT_EQ(Joined(Validate(Base())), "");
}

TEST(LevelValidator, ReportsWhatMakesALevelBrokenOrUnwinnable) {
    // The lambdas capture nothing, which lets them be stored as plain function pointers. The
    // message is only a piece of the full text.
    const struct {
        const char* what;
        void (*mutate)(LevelDesign&);
        const char* message;  // nullptr: no problem expected
        int cell;
    } cases[] = {
        {"fixed row run", [](LevelDesign& d) { d.items[7] = d.items[8] = d.items[9] = "red"; },
         "run of three", 7},
        {"fixed column run of breakers",
         [](LevelDesign& d) {
             // Cells 2, 8 and 14 are six apart, one below the other in column 2. Breakers count by
             // their colour, and the run is reported at its first cell.
             d.items[2] = "blue";
             d.items[8] = "blue_row_breaker";
             d.items[14] = "blue_x_breaker";
         },
         "run of three", 2},
        {"random gingerbread completes a run",
         [](LevelDesign& d) {
             // A generic piece may take any colour, so it counts as the green that would complete
             // the run 20, 21, 22. The gingerbread at 22 counts by its colour.
             d.items[20] = "green";
             d.items[21] = "generic_gingerbread";
             d.items[22] = "green_gingerbread";
         },
         "run of three", 20},
        {"two colours are no run",
         [](LevelDesign& d) {
             // Three fixed pieces stand side by side, but only two share a colour.
             d.items[7] = d.items[8] = "red";
             d.items[9] = "blue";
         },
         nullptr, -1},
        {"a random cookie breaks the line",
         [](LevelDesign& d) { d.items[7] = d.items[9] = d.items[10] = "red"; }, nullptr, -1},
        {"rock candy never matches",
         [](LevelDesign& d) { d.items[7] = d.items[8] = d.items[9] = "red_rock_candy"; }, nullptr, -1},
        {"pieces on holes do not exist",
         [](LevelDesign& d) {
             // The word at 8 stays, but its tile is a hole, so the reds at 7 and 9 stand apart and
             // no run is left.
             d.items[7] = d.items[8] = d.items[9] = "red";
             d.tiles[8] = "none_tile";
         },
         nullptr, -1},
        {"cookie colour out of play", [](LevelDesign& d) { d.Set("target_1", "2,20,6"); }, "not in play", -1},
        {"cookie target without colour", [](LevelDesign& d) { d.Set("target_1", "2,20"); }, "not in play",
         -1},
        {"no target", [](LevelDesign& d) { d.Set("target_1", "0"); }, "no target", -1},
        {"zero amount", [](LevelDesign& d) { d.Set("target_2", "7,0"); }, "no amount", -1},
        {"waffles short",
         [](LevelDesign& d) {
             // waffle_3 counts as three layers, one short of the four that the target of type 4
             // asks for.
             d.waffles[3] = "waffle_3";
             d.Set("target_2", "4,4");
         },
         "4 waffle layers", -1},
        {"waffles exact",
         [](LevelDesign& d) {
             // 3 + 1 layers meet the target of 4, so an equal count is enough.
             d.waffles[3] = "waffle_3";
             d.waffles[4] = "waffle_1";
             d.Set("target_2", "4,4");
         },
         nullptr, -1},
        {"waffle under a hole does not count",
         [](LevelDesign& d) {
             // The target asks for just the three layers of this waffle, but on a pass-through
             // cell they count as none.
             d.waffles[3] = "waffle_3";
             d.tiles[3] = "pass_through_tile";
             d.Set("target_2", "4,3");
         },
         "3 waffle layers", -1},
        {"cages short",
         [](LevelDesign& d) {
             // One cage stands against a target of two.
             d.cages[10] = "cage_1";
             d.Set("target_2", "9,2");
         },
         "2 cages", -1},
        {"chocolate of five layers is one hit",
         [](LevelDesign& d) {
             // chocolate_5 counts as 1 hit and chocolate_4 as 4, so the board holds 5 for a target
             // of 6. Counted by its layers the first would give 5, and the total of 9 would hide
             // the problem.
             d.items[30] = "chocolate_5";
             d.items[31] = "chocolate_4";
             d.Set("target_2", "12,6");
         },
         "6 chocolate hits, the board holds 5", -1},
        {"rock candy short",
         [](LevelDesign& d) {
             // A rock candy without a fixed colour still counts as one, which leaves the target of
             // two one short.
             d.items[30] = "generic_rock_candy";
             d.Set("target_2", "13,2");
         },
         "2 rock candies", -1},
        {"marshmallows never generated",
         [](LevelDesign& d) {
             // One marshmallow lies on the board and nothing brings more, so two are out of reach.
             // The next case has none on the board but sets the property that lets them be
             // generated, and its target of 8 passes.
             d.items[12] = "marshmallow";
             d.Set("target_2", "3,2");
         },
         "marshmallows", -1},
        {"marshmallows generated",
         [](LevelDesign& d) {
             d.Set("marshmallow_more_than_target", "2");
             d.Set("target_2", "3,8");
         },
         nullptr, -1},
        {"gingerbread without markers",
         [](LevelDesign& d) {
             // A colour, a weight and a limit are not enough: without a marker no gingerbread
             // comes in. The next case adds only gingerbread_generate_marker and passes.
             d.Set("gingerbread", "1,0,0,0,0,0");
             d.Set("gingerbread_weight", "5,0,0,0,0,0");
             d.Set("gingerbread_max_on_board", "2");
             d.Set("target_2", "11,3");
         },
         "gingerbread target needs", -1},
        {"gingerbread complete",
         [](LevelDesign& d) {
             d.Set("gingerbread", "1,0,0,0,0,0");
             d.Set("gingerbread_weight", "5,0,0,0,0,0");
             d.Set("gingerbread_max_on_board", "2");
             d.Set("gingerbread_generate_marker", "1,3");
             d.Set("target_2", "11,3");
         },
         nullptr, -1},
        {"collectibles with nowhere to go",
         [](LevelDesign& d) {
             // The target 5,2,4 wants two of collectible 4. The limit allows one on the board, but
             // no marker says where it is collected.
             d.Set("collectible_max_on_board", "1");
             d.Set("target_2", "5,2,4");
         },
         "no cell collects", -1},
        {"collectibles never generated",
         [](LevelDesign& d) {
             // Here column 2 collects, but no collectible lies on the board and none is generated.
             d.Set("collectible_collect_marker", "2");
             d.Set("target_2", "5,2,4");
         },
         "can ever be on the board", -1},
        {"collectibles on the board suffice",
         [](LevelDesign& d) {
             // The node marker names a cell, not a column: 33 is row 5, column 3, in the bottom
             // row. The two collectibles already on the board meet the target, so nothing has to
             // be generated.
             d.Set("collectible_collect_node_marker", "33");
             d.items[0] = d.items[5] = "collectible_4";
             d.Set("target_2", "5,2,4");
         },
         nullptr, -1},
        {"collectible generated where no tile enters",
         [](LevelDesign& d) {
             // Collecting and generating are both set, but the top cell of column 1 is a hole, so
             // nothing comes in at the marker.
             d.Set("collectible_collect_marker", "2");
             d.Set("collectible_generate_marker", "1");
             d.Set("collectible_max_on_board", "1");
             d.tiles[1] = "none_tile";
             d.Set("target_2", "5,2,4");
         },
         "can ever be on the board", -1},
        {"collectible number out of range", [](LevelDesign& d) { d.Set("target_2", "5,2,21"); },
         "not one of 1", -1},
        {"marker off the board", [](LevelDesign& d) { d.Set("collectible_collect_marker", "6"); },
         "column 6, off the board", -1},
        {"stars falling", [](LevelDesign& d) { d.Set("score_2_star", "900"); }, "rising", -1},
        {"cake beyond the pictures", [](LevelDesign& d) { d.Set("cake", "11"); }, "cake", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board for each case keeps one change out of the next.
        LevelDesign design = Base();
        c.mutate(design);
        const auto problems = Validate(design);
        if (!c.message) {
            EXPECT_EQ(Joined(problems), "");
            continue;
        }
        // The rule in question must report once and no other rule with it. The ASSERT also keeps
        // problems[0] from being read on an empty list.
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
        EXPECT_EQ(problems[0].cell, c.cell);
    }
}

TEST(LevelValidator, TutorialSwapsMakeWhatTheStepsSay) {
    // These cases begin with the pack's own levels and the shipped steps. The first six are left
    // unchanged and must pass; the others spoil the swap, the pieces around it or the special
    // piece it promises.
    const struct {
        const char* what;
        int level;
        void (*mutate)(LevelDesign&);
        const char* message;  // nullptr: no problem expected
        int cell;
    } cases[] = {
        {"the pack's level 1", 1, [](LevelDesign&) {}, nullptr, -1},
        {"the pack's level 2", 2, [](LevelDesign&) {}, nullptr, -1},
        {"the pack's level 3", 3, [](LevelDesign&) {}, nullptr, -1},
        {"the pack's level 4", 4, [](LevelDesign&) {}, nullptr, -1},
        {"the pack's level 5", 5, [](LevelDesign&) {}, nullptr, -1},
        {"two special pieces swapped together", 6, [](LevelDesign&) {}, nullptr, -1},
        {"a wrong colour at the swap", 1, [](LevelDesign& d) { d.items[5] = "green"; }, "makes no match", 5},
        {"a random piece at the swap", 1, [](LevelDesign& d) { d.items[14] = "random_item"; },
         "fixed, movable", 5},
        {"a caged piece at the swap", 1, [](LevelDesign& d) { d.cages[14] = "cage_1"; }, "fixed, movable", 5},
        {"the swap cells are not neighbours", 2,
         [](LevelDesign& d) {
             // The steps keep their cell numbers while the board becomes 8 wide. There cell 10 has
             // 2, 9, 11 and 18 as neighbours, and the other cell of the swap is none of them. The
             // number 2 is kept so that the steps of level 2 still apply.
             LevelDesign wider(2, 8, d.rows);
             wider.tiles.assign(wider.tiles.size(), "light_tile");
             wider.items.assign(wider.items.size(), "random_item");
             wider.properties = d.properties;
             d = wider;
         },
         "not neighbours on a board of 8 columns", 10},
        // Level 3, steps 3 and 4 share column 2: if step 3 clears cell 26, step 4 has nothing to show.
        {"a step whose cells an earlier step cleared", 3,
         [](LevelDesign& d) {
             // The new colours beside cell 26 let the match of step 3 take that cell too, and the
             // problem is reported there, although the level starts with a piece on it.
             d.items[16] = d.items[17] = "blue";
             d.items[24] = d.items[25] = "purple";
         },
         "fixed, movable", 26},
        {"a random piece at the end of the run", 1, [](LevelDesign& d) { d.items[16] = "random_item"; },
         "cell 16 beside the demonstrated swap may take any colour", 16},
        {"a random piece beside a cell the run clears", 1, [](LevelDesign& d) { d.items[22] = "random_item"; },
         "cell 22 beside the demonstrated swap may take any colour", 22},
        {"a fourth green turns the bomb into a stripe", 3, [](LevelDesign& d) { d.items[47] = "green"; },
         "the swap makes a striped cookie, the step promises a bomb cookie", 38},
        {"a run the step leaves dark", 3, [](LevelDesign& d) { d.items[47] = "green"; },
         "the match clears cell 47, which the step leaves dark", 47},
        {"the T becomes an L: a bomb, not an X", 5,
         [](LevelDesign& d) {
             // In steps of nine, 24, 33 and 42 form a line that ends at the reported cell, and the
             // purple at 60 closes the same line on the other side. The greens next to 60 keep the
             // purple from lining up with others.
             d.items[24] = d.items[33] = "blue";
             d.items[60] = "purple";
             d.items[69] = d.items[59] = d.items[61] = "green";
         },
         "the swap makes a bomb cookie, the step promises an X cookie", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDesign design = DesignLevel(c.level);
        c.mutate(design);
        const auto problems = Validate(design);
        // A change may cause several problems here, so the expected one is looked for among them.
        // The green at 47 in level 3 is reported twice: at cell 38 for the wrong special piece and
        // at 47 for the cell left dark.
        if (!c.message)
            EXPECT_EQ(Joined(problems), "");
        else
            EXPECT_TRUE(Reports(problems, c.message, c.cell)) << Joined(problems);
    }
}

// What a step lights must be there: cells on the board that hold pieces, pieces of a kind
// the level has, the swapped cells among those lit.
TEST(LevelValidator, TutorialStepsLightWhatTheLevelHolds) {
    // Each step has one mistake. The board has cells 0 to 35, so 40 lies beyond it; cell 8 is made
    // a hole below; the level has neither waffles nor a rainbow to show; and of the swapped cells
    // 12 and 18 only 12 is lit.
    const auto steps = board::TutorialSteps::Parse(
        R"({"steps": [{"level": 50, "step": 1, "highlight": [3, 40], "skip": "OK"},
                      {"level": 50, "step": 2, "highlight": [8], "skip": "OK"},
                      {"level": 50, "step": 3, "shows": "waffle", "skip": "OK"},
                      {"level": 50, "step": 4, "shows": "rainbow", "skip": "OK"},
                      {"level": 50, "step": 5, "swap": [12, 18], "highlight": [12, 13, 14], "makes": "match"}]})",
        "steps.json");
    ASSERT_TRUE(steps) << steps.error();
    LevelDesign design = Base();
    design.tiles[8] = "none_tile";
    design.items[8] = "";
    // A row of three reds when 18 goes up, closed by fixed pieces all round.
    const std::pair<int, const char*> fixed[] = {{12, "blue"}, {13, "red"}, {14, "red"}, {15, "green"},
                                                 {18, "red"},  {6, "green"}, {7, "blue"}, {9, "blue"},
                                                 {19, "green"}, {20, "blue"}, {24, "green"}, {2, "green"}};
    // Cell 18 lies right below 12, so the swap brings its red up beside 13 and 14 and sends the
    // blue down. The fixed pieces at 6, 7, 15, 19, 20 and 24 and the hole at 8 border these cells.
    // No random piece can lengthen the run, which leaves the unlit cell as the only problem of
    // step 5.
    for (const auto& [cell, word] : fixed) design.items[static_cast<std::size_t>(cell)] = word;
    const auto problems = Validate(design, *steps);
    EXPECT_TRUE(Reports(problems, "tutorial step 1: highlights cell 40, beyond the board", 40)) << Joined(problems);
    EXPECT_TRUE(Reports(problems, "tutorial step 2: highlights cell 8, which holds no piece", 8));
    EXPECT_TRUE(Reports(problems, "tutorial step 3: shows pieces that are neither on the board", -1));
    EXPECT_TRUE(Reports(problems, "tutorial step 4: shows pieces that are neither on the board", -1));
    EXPECT_TRUE(Reports(problems, "tutorial step 5: the swapped cells 12 and 18 must be lit", 12));
    // One problem for each of the five steps: the lit cell 3 in step 1 and the match in step 5 add
    // none.
    EXPECT_EQ(problems.size(), 5u) << Joined(problems);

    design.waffles[30] = "waffle_1";  // now there are waffles to show
    // The mistakes in the other steps are still there, so only step 3 is looked for. One waffle
    // anywhere on the board is enough for it.
    EXPECT_FALSE(Reports(Validate(design, *steps), "tutorial step 3", -1));
}

TEST(LevelValidator, EveryTutorialLevelHasAFile) {
    const auto levels = std::filesystem::path(PEMMORA_SOURCE_ASSETS) / "Levels";
    // The result lists levels that have steps but no file, so an empty one means that none is
    // missing. The made-up level 9999 then shows that a gap is found.
    EXPECT_TRUE(TutorialLevelsMissing(ShippedSteps(), levels).empty());
    const auto steps =
        board::TutorialSteps::Parse(R"({"steps": [{"level": 9999, "step": 1, "skip": "OK"}]})", "steps.json");
    ASSERT_TRUE(steps) << steps.error();
    const auto lines = TutorialLevelsMissing(*steps, levels);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the tutorial has steps on level 9999, which has no file"), std::string::npos);
}

TEST(LevelValidator, FileProblemsNameTheFile) {
    // A file that is not there comes back as a line with its name, in the same form as the
    // problems of a level.
    const auto lines = ValidateFile(std::filesystem::path(PEMMORA_SOURCE_ASSETS) / "Levels" / "missing.json",
                                    ShippedSteps());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing.json: cannot be read"), std::string::npos);
}

TEST(LevelValidator, WhatTheGameRefusesToLoadIsAProblemOfTheFile) {
    // The loader refuses these values, so Validate, which expects a level to load, cannot be used.
    // The target 2,-10,1 has the form of the one in Base, with -10 as its amount.
    const struct {
        const char* what;
        const char* key;
        const char* value;
        const char* message;
    } cases[] = {
        {"no moves", "moves", "0", "\"moves\" must be at least 1"},
        {"moves owed", "moves", "-3", "\"moves\" must be at least 1"},
        {"a negative target", "target_1", "2,-10,1", "\"target_1\" asks for a negative amount"},
    };
    // The process number in the name keeps test runs that share the temporary directory from
    // writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("pemmora-validate-" + std::to_string(::getpid()) + ".json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDesign design = Base();
        design.Set(c.key, c.value);
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before ValidateFile opens the file. Opening it again for the next case
        // empties it first.
        std::ofstream(file) << ToGameJson(design);
        const auto lines = ValidateFile(file, ShippedSteps());
        // A refused level gives a single line, which has to carry both the path of the file and
        // the reason from the loader.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace levels
