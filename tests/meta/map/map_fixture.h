#pragma once
// The game's scenes as the app wires them, on the logic-only engine: the settings of the
// game, the real level files, an in-memory progress store, a key-value store in a temp
// folder and the wall clock at a set time. Stepped by hand in 1/60 s frames.
#include <gtest/gtest.h>

#include <string>

#include "../play/hud_fixture.h"
#include "engine/date_time.h"
#include "meta/map/life.h"
#include "meta/map/map_interface.h"
#include "meta/map/map_scene.h"
#include "progression/lives.h"

namespace meta::testing {

// The play scene's fixture with the map wired in as the app wires it, and the wall clock at
// 2024-05-01 08:00:00 UTC.
class MapFixture : public HudFixture {
  protected:
    using HudFixture::HudFixture;

    void SetUp() override {
        HudFixture::SetUp();
        engine.wallClock.Set(engine::TicksOf(2024, 5, 1, 8));
        RegisterMapInterface(engine);
    }

    // Loads the map; its objects start on the second frame.
    MapScene* OpenMap() {
        engine.LoadScene(kMapScene);
        Frame();
        Frame();
        return MapScene::Find();
    }

    // A tap on the named object, and the frames until a button acts on it.
    void Tap(const std::string& name) {
        engine::GameObject* object = engine.Find(name);
        ASSERT_NE(object, nullptr) << name;
        PressAt(*object);
        Run(0.2);
    }

    template <typename T>
    T* OpenPopup(const std::string& templatePath) const {
        engine::GameObject* popup = FindOpenPopup(templatePath);
        return popup ? popup->GetComponent<T>() : nullptr;
    }
    int OpenCount(const std::string& templatePath) const {
        int n = 0;
        for (const auto& child : engine.Find("Canvas")->children())
            n += child->name == PopupInstanceName(templatePath) && !child->IsPendingDestroy();
        return n;
    }

    progression::Lives Lives() { return progression::Lives(settings, *store); }
    engine::DateTime Now() const { return engine.wallClock.Now(); }
};

}  // namespace meta::testing
