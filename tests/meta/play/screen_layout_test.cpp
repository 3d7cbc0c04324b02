// Every screen laid out at the shapes phones come in, from 3:4 to 9:21: whatever a finger
// can press lies inside the screen, a safe margin from its edges, and no two overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_fixture.h"
#include "meta/play/ui_booster_popup.h"

namespace meta {
namespace {

using namespace engine;

struct Shape {
    const char* name;
    int width, height;
};

constexpr float kSafeMargin = 4;  // reference units

struct Pressable {
    std::string name;
    const GameObject* object;
    RectF rect;
};

class ScreenLayoutTest : public testing::HudFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    ScreenLayoutTest() : HudFixture({.width = GetParam().width, .height = GetParam().height, .seed = 11}) {}

    // Every active object under `root` that takes a press, with its screen rectangle.
    std::vector<Pressable> PressablesUnder(const GameObject& root) const {
        std::vector<Pressable> found;
        std::vector<const GameObject*> open{&root};
        while (!open.empty()) {
            const GameObject* o = open.back();
            open.pop_back();
            if (!o->activeInHierarchy() || o->IsPendingDestroy()) continue;
            for (const auto& c : o->components())
                if (c->enabled && c->HandlesPointer()) {
                    found.push_back({o->name, o, engine.ScreenRect(*o)});
                    break;
                }
            for (const auto& child : o->children()) open.push_back(child.get());
        }
        return found;
    }

    static bool Contains(const GameObject* outer, const GameObject* inner) {
        for (const GameObject* o = inner; o; o = o->parent())
            if (o == outer) return true;
        return false;
    }

    // Failures: pressables off the screen's safe area, and pairs that overlap.
    void ExpectLaidOut(const std::vector<Pressable>& pressables, const std::string& screen) const {
        const Vec2 size = engine.ScreenSize();
        const float margin = kSafeMargin * engine.CanvasScale();
        for (const Pressable& p : pressables) {
            const RectF& r = p.rect;
            EXPECT_TRUE(r.x >= margin - 0.5f && r.y >= margin - 0.5f && r.x + r.w <= size.x - margin + 0.5f &&
                        r.y + r.h <= size.y - margin + 0.5f)
                << screen << " at " << GetParam().name << ": " << p.name << " (" << r.x << ", " << r.y << ", "
                << r.w << " × " << r.h << ") is not inside the screen";
        }
        for (std::size_t a = 0; a < pressables.size(); ++a)
            for (std::size_t b = a + 1; b < pressables.size(); ++b) {
                const Pressable &p = pressables[a], &q = pressables[b];
                if (Contains(p.object, q.object) || Contains(q.object, p.object)) continue;
                const float w =
                    std::min(p.rect.x + p.rect.w, q.rect.x + q.rect.w) - std::max(p.rect.x, q.rect.x);
                const float h =
                    std::min(p.rect.y + p.rect.h, q.rect.y + q.rect.h) - std::max(p.rect.y, q.rect.y);
                EXPECT_FALSE(w > 0.5f && h > 0.5f) << screen << " at " << GetParam().name << ": " << p.name
                                                   << " and " << q.name << " overlap";
            }
    }

    // The play scene on a level with every booster of the bar unlocked.
    void OpenPlayScene() {
        AnyLevel(25);
        OpenAndWait();
        Run(0.5);
    }
};

TEST_P(ScreenLayoutTest, ThePlayScreenFitsAndNothingOverlaps) {
    OpenPlayScene();
    const auto pressables = PressablesUnder(*engine.Find("Canvas"));
    EXPECT_GE(pressables.size(), 6u) << "five boosters and the settings button";
    ExpectLaidOut(pressables, "play screen");
    // The board lies inside the screen, between the strips and the bar.
    const Vec2 topLeft = engine.WorldToScreen(board->NodeLocalPosition(0, 0));
    const Vec2 bottomRight =
        engine.WorldToScreen(board->NodeLocalPosition(levelData.row - 1, levelData.column - 1));
    const RectF strip = engine.ScreenRect(*engine.Find("UITarget"));
    const RectF bar = engine.ScreenRect(*engine.Find("BoosterBar"));
    EXPECT_GT(topLeft.x, 0);
    EXPECT_LT(bottomRight.x, engine.ScreenSize().x);
    EXPECT_GT(topLeft.y, strip.y + strip.h);
    EXPECT_LT(bottomRight.y, bar.y);
}

TEST_P(ScreenLayoutTest, EveryPopupFitsAndNothingInItOverlaps) {
    OpenPlayScene();
    std::vector<std::string> popups = {kWinPopup, kLosePopup, kSettingsPopup, kShopPopup};
    for (auto type : {board::BOOSTER_TYPE::SINGLE_BREAKER, board::BOOSTER_TYPE::ROW_BREAKER,
                      board::BOOSTER_TYPE::BEGIN_FIVE_MOVES})
        popups.push_back(UIBoosterPopup::TemplateOf(type));
    for (const std::string& path : popups) {
        GameObject* opened = engine.Instantiate(path, engine.Find("Canvas"));
        ASSERT_NE(opened, nullptr) << path;
        Run(3);  // opened, and whatever it reveals after a while
        ExpectLaidOut(PressablesUnder(*opened), path);
        engine.Destroy(opened);
        Frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayoutTest,
                         ::testing::Values(Shape{"3:4", 768, 1024}, Shape{"9:16", 720, 1280},
                                           Shape{"9:21", 1080, 2340}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

}  // namespace
}  // namespace meta
