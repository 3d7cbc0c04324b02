#pragma once
// The play scene with its interface and the tutorial, on the shipped levels and steps file,
// played through the pointer as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "../play/hud_fixture.h"
#include "board/item.h"
#include "board/node.h"
#include "meta/tutorial/help.h"
#include "meta/tutorial/help_popup.h"

namespace meta::testing {

class TutorialFixture : public HudFixture {
  protected:
    static constexpr const char* kNowhere = "Nowhere";  // a scene with nothing in it

    explicit TutorialFixture(engine::Vec2 screen = {720, 1280})
        : HudFixture(
              {.width = static_cast<int>(screen.x), .height = static_cast<int>(screen.y), .seed = 11}) {
        decorate = [](engine::Engine& scene) {
            DecoratePlayScene(scene);
            AddHelp(scene, false);
        };
    }

    void SetUp() override {
        HudFixture::SetUp();
        board::LevelLoader::SetAssetFolder(PEMMORA_SOURCE_ASSETS);
        RegisterTutorial(engine);
        engine.RegisterScene(kNowhere, [](engine::Engine&) {});
    }

    // The shipped level, as the newest one the player has opened: its tutorial shows. The
    // scene of the level before is left first, so its board never reads the new level.
    void ShippedLevel(int number) {
        engine.LoadScene(kNowhere);
        Frame();
        levelData = board::LevelLoader();
        levelData.level = number;
        ASSERT_TRUE(levelData.LoadLevel(false)) << "level " << number;
        progress.openedLevel = number;
    }

    Help* TheHelp() const { return Help::instance.get(); }

    // The overlay showing now, by its name; null when another or none shows.
    engine::GameObject* Showing(const std::string& name) const {
        const Help* help = TheHelp();
        engine::GameObject* shown = help ? help->current.get() : nullptr;
        return shown && shown->activeInHierarchy() && shown->name == name ? shown : nullptr;
    }
    // Until the overlay shows, out from under any popup.
    void WaitForOverlay(const std::string& name) {
        RunUntil(
            [&] {
                const engine::GameObject* content =
                    Showing(name) ? Showing(name)->FindChild("Content") : nullptr;
                return content && content->activeSelf() && content->FindChild("HelpMask");
            },
            30);
    }

    // A finger on the named object of the overlay and off again.
    void Click(const std::string& name) {
        engine::GameObject* object = engine.Find(name);
        ASSERT_NE(object, nullptr) << name;
        PressAt(*object);
        Run(0.3);
    }

    // A finger on a cell and off again (a booster's tap).
    void TapCell(int i, int j) {
        const engine::Vec3 at = board->gameObject->position() + board->NodeLocalPosition(i, j);
        const engine::Vec2 screen = engine.WorldToScreen(at);
        engine.PushEvent({engine::PlatformEvent::Kind::POINTER_DOWN, screen, {}});
        engine.PushEvent({engine::PlatformEvent::Kind::POINTER_UP, screen, {}});
        Run(0.1);
    }

    // Drags the piece of one cell onto the other and lets the board settle.
    void SwapCells(int from, int to) {
        const int columns = levelData.column;
        Swap(from / columns, from % columns, to / columns, to % columns);
    }

    bool TutorialEnded() const {
        const Help* help = TheHelp();
        return help && !help->help && help->step == 0 && !help->gameObject->activeSelf();
    }

    int Count(bool (*kind)(board::ITEM_TYPE)) const {
        int count = 0;
        for (const board::Node* node : board->nodes)
            if (node && node->item && kind(node->item->type)) ++count;
        return count;
    }
};

}  // namespace meta::testing
