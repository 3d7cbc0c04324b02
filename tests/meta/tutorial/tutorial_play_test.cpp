// Every level's tutorial played through as its steps ask, on the shipped levels and steps
// file, on phone screens from 540 x 960 to 1080 x 2340: each overlay comes up in turn, fits the
// screen, keeps its panel and buttons off what it lights and lets a finger through to it, each
// demonstrated swap makes what its step says, and the tutorial ends; on the map, the
// begin-booster steps of levels 10, 20 and 23 end when the booster is tapped.
#include <algorithm>
#include <array>
#include <set>

#include "../map/map_fixture.h"
#include "board/item_rules.h"
#include "meta/tutorial/overlay_plan.h"
#include "meta/tutorial/overlay_scene.h"
#include "tutorial_fixture.h"

namespace meta::testing {
namespace {

using board::ItemRules;
using board::TutorialResult;
using board::TutorialStep;
using engine::RectF;

struct Screen {
    const char* name;
    engine::Vec2 size;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

bool Inside(const engine::Engine& engine, const RectF& r) {
    const engine::Vec2 screen = engine.ScreenSize();
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f;
}

// The overlay on the screen: its panel and buttons inside it and off everything lit, and a
// finger on anything lit reaches it rather than the mask when the step wants a touch.
void CheckLayout(engine::Engine& engine, const TutorialStep& step, engine::GameObject& overlay) {
    const OverlayInput scene = ReadOverlayScene(engine, step);
    EXPECT_FALSE(scene.lit.empty()) << "the step lights nothing";
    for (const char* part : {"Content/Panel", "Content/Panel/NextButton", "Content/Panel/SkipButton",
                             "Content/Panel/HelpText", "Content/Arrow", "Content/Arrow2"}) {
        const engine::GameObject* object = overlay.FindChild(part);
        if (!object) continue;
        const RectF r = engine.ScreenRect(*object);
        EXPECT_TRUE(Inside(engine, r)) << part << " leaves the screen";
        if (std::string(part).find("Arrow") != std::string::npos) continue;
        for (const RectF& lit : scene.lit)
            EXPECT_FALSE(Overlap(r, lit)) << part << " covers what the step lights";
    }
    if (!step.TakesAction()) return;
    for (const RectF& lit : scene.lit) {
        const engine::Component* hit = engine.HitTest({lit.x + lit.w / 2, lit.y + lit.h / 2});
        const bool onOverlay = hit && hit->gameObject->GetComponentInParent<HelpPopup>();
        EXPECT_FALSE(onOverlay) << "the mask takes a touch on what the step lights";
    }
}

class TutorialPlay : public TutorialFixture, public ::testing::WithParamInterface<Screen> {
  protected:
    TutorialPlay() : TutorialFixture(GetParam().size) {}

    void CheckMade(TutorialResult makes, int movesBefore, const std::array<int, 5>& before) {
        const std::array<int, 5> after = Specials();
        switch (makes) {
            case TutorialResult::MATCH:
                EXPECT_EQ(board->moveLeft, movesBefore - 1);
                break;
            case TutorialResult::STRIPED:
                EXPECT_GT(after[0], before[0]);
                break;
            case TutorialResult::BOMB:
                EXPECT_GT(after[1], before[1]);
                break;
            case TutorialResult::X_BREAKER:
                EXPECT_GT(after[2], before[2]);
                break;
            case TutorialResult::RAINBOW:
                EXPECT_GT(after[3], before[3]);
                break;
            case TutorialResult::COMBINATION:
                EXPECT_LE(after[4], before[4] - 2);
                break;
            case TutorialResult::NONE:
                break;
        }
    }

    // Striped, bomb, X and rainbow cookies on the board, and all special pieces.
    std::array<int, 5> Specials() const {
        return {Count([](board::ITEM_TYPE t) {
                    return ItemRules::IsColumnBreaker(t) || ItemRules::IsRowBreaker(t);
                }),
                Count(ItemRules::IsBombBreaker), Count(ItemRules::IsXBreaker),
                Count([](board::ITEM_TYPE t) { return t == board::ITEM_TYPE::COOKIE_RAINBOW; }),
                Count([](board::ITEM_TYPE t) {
                    return ItemRules::IsBreaker(t) || t == board::ITEM_TYPE::COOKIE_RAINBOW;
                })};
    }

    // Plain cookies to tap with a booster: near the middle, the second not beside the first.
    std::vector<const board::Node*> Cookies() const {
        std::vector<const board::Node*> found;
        for (const board::Node* node : board->nodes) {
            const board::Item* piece = node ? node->item.get() : nullptr;
            if (!piece || !piece->IsCookie() || !piece->Movable()) continue;
            if (!found.empty() && std::abs(node->i - found[0]->i) <= 1 &&
                std::abs(node->j - found[0]->j) <= 1)
                continue;
            if (found.size() < 2) found.push_back(node);
        }
        return found;
    }

    void Act(const TutorialStep& step) {
        if (step.swap) {
            const int moves = board->moveLeft;
            const auto specials = Specials();
            SwapCells(step.swap->firstCell, step.swap->secondCell);
            CheckMade(step.makes, moves, specials);
        } else if (step.element.find("Booster") != std::string::npos) {
            Click(step.element);
        } else if (step.shownBy == board::TutorialTrigger::BOOSTER_BUTTON) {
            const auto cookies = Cookies();
            ASSERT_EQ(cookies.size(), 2u);
            for (std::size_t k = 0; k < (board->booster == board::BOOSTER_TYPE::OVEN_BREAKER ? 2u : 1u); ++k)
                TapCell(cookies[k]->i, cookies[k]->j);
        } else if (!step.next.empty()) {
            Click("NextButton");
        } else {
            ASSERT_FALSE(step.skip.empty());
            Click("SkipButton");
        }
    }
};

TEST_P(TutorialPlay, EveryTutorialLevelPlaysThroughItsStepsToTheEnd) {
    const auto steps = board::TutorialSteps::Load();
    ASSERT_TRUE(steps) << steps.error();
    std::set<int> levels;
    for (const TutorialStep& step : steps->All())
        if (step.shownBy != board::TutorialTrigger::MAP) levels.insert(step.level);
    ASSERT_EQ(levels.size(), 17u);
    for (const int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        ShippedLevel(level);
        progress.singleBreaker = progress.rowBreaker = progress.columnBreaker = progress.rainbowBreaker =
            progress.ovenBreaker = 3;
        OpenAndWait();
        for (const TutorialStep& step : steps->OfLevel(level)) {
            SCOPED_TRACE("step " + std::to_string(step.step));
            const std::string name = Help::OverlayName(level, step.step);
            WaitForOverlay(name);
            engine::GameObject* overlay = Showing(name);
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(TheHelp()->step, step.step);
            CheckLayout(engine, step, *overlay);
            Act(step);
        }
        RunUntil([&] { return TutorialEnded(); }, 20);
        EXPECT_FALSE(settings.touchIsSwallowed);
    }
}

// "540_960": test names take no "x".
std::string NameOf(const ::testing::TestParamInfo<Screen>& shown) {
    std::string name = shown.param.name;
    std::replace(name.begin(), name.end(), 'x', '_');
    return name;
}

// The map, wired as the app wires it, with its tutorial object.
class MapTutorialPlay : public MapFixture, public ::testing::WithParamInterface<Screen> {
  protected:
    MapTutorialPlay()
        : MapFixture({.width = static_cast<int>(GetParam().size.x),
                      .height = static_cast<int>(GetParam().size.y)}) {}

    void SetUp() override {
        MapFixture::SetUp();
        board::LevelLoader::SetAssetFolder(PEMMORA_SOURCE_ASSETS);
        RegisterTutorial(engine);
        engine.AddSceneHook([](engine::Engine& scene) {
            if (scene.ActiveScene() == kMapScene) AddHelp(scene, true);
        });
    }
};

// On the first play of levels 10, 20 and 23 the level popup's new begin booster is lit and
// pointed at, half a second after the popup opens; tapping it ends the map's tutorial. On a
// replay, or on another level, nothing shows.
TEST_P(MapTutorialPlay, TheBeginBoosterStepShowsOnItsLevelsAndEndsWhenTheBoosterIsTapped) {
    const struct {
        int level, opened;
        const char* booster;  // nullptr: no step
    } cases[] = {{10, 10, "BeginBooster1"},
                 {20, 20, "BeginBooster2"},
                 {23, 23, "BeginBooster3"},
                 {11, 11, nullptr},
                 {10, 12, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", opened " + std::to_string(c.opened));
        progress.openedLevel = c.opened;
        MapScene* map = OpenMap();
        ASSERT_NE(map, nullptr);
        Help* help = Help::instance.get();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->onMap);
        map->FoundTargetButtonClick();  // the newest level into sight
        Run(1.2);
        Tap("Level " + std::to_string(c.level));
        Run(1);
        if (!c.booster) {
            EXPECT_EQ(help->current.get(), nullptr);
            continue;
        }
        const std::string name = Help::MapOverlayName(c.level);
        engine::GameObject* overlay = engine.Find(name);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(help->step, 1);
        const board::TutorialStep* step = help->Steps().FindOnMap(c.level);
        ASSERT_NE(step, nullptr);
        CheckLayout(engine, *step, *overlay);
        // The booster is lit, and a finger on it reaches it.
        const engine::RectF button = engine.ScreenRect(*engine.Find(c.booster));
        const engine::Vec2 centre{button.x + button.w / 2, button.y + button.h / 2};
        const engine::Component* hit = engine.HitTest(centre);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject->name, c.booster);
        progress.playerCoin = 0;
        Tap(c.booster);
        EXPECT_FALSE(help->gameObject->activeSelf());
        EXPECT_FALSE(help->help);
        EXPECT_FALSE(settings.touchIsSwallowed);
    }
}

const Screen kPhones[] = {Screen{"540x960", {540, 960}}, Screen{"720x1280", {720, 1280}},
                          Screen{"1080x1920", {1080, 1920}}, Screen{"1080x2340", {1080, 2340}}};
INSTANTIATE_TEST_SUITE_P(Phones, TutorialPlay, ::testing::ValuesIn(kPhones), NameOf);
INSTANTIATE_TEST_SUITE_P(Phones, MapTutorialPlay, ::testing::ValuesIn(kPhones), NameOf);

}  // namespace
}  // namespace meta::testing
