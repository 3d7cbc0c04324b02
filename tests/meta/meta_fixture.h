#pragma once
// An engine on the logic-only backends with a recording audio backend, a key-value store
// in a temp folder and a scene "Canvas", stepped by hand in 1/60 s frames.
#include <gtest/gtest.h>

#include <memory>

#include "../engine/io/temp_dir.h"
#include "engine/engine.h"
#include "engine/io/key_value_store.h"

namespace meta::testing {

class MetaFixture : public ::testing::Test {
  protected:
    static engine::Backends MakeBackends(engine::RecordingAudioBackend*& audio) {
        engine::Backends backends;
        auto recording = std::make_unique<engine::RecordingAudioBackend>();
        audio = recording.get();
        backends.audio = std::move(recording);
        return backends;
    }

    MetaFixture() : engine({.width = 720, .height = 1280}, MakeBackends(audio)) {
        OpenStore();
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    void OpenStore() {
        engine.store = nullptr;
        store.reset();
        auto opened = engine::KeyValueStore::Open(dir.Path() / "prefs.db", [](const std::string&) {});
        EXPECT_TRUE(opened) << opened.error();
        store = std::move(*opened);
        engine.store = store.get();
    }

    // Frames of 1/60 s until `seconds` of game time have passed.
    void Run(double seconds) { engine.Advance(seconds); }
    void Frame() { engine.Step(1.0f / 60); }

    void PressAt(engine::GameObject& object) {
        engine::RectF r = engine.ScreenRect(object);
        engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        engine.PushEvent({engine::PlatformEvent::Kind::POINTER_DOWN, centre, {}});
        engine.PushEvent({engine::PlatformEvent::Kind::POINTER_UP, centre, {}});
    }

    int CountEffects(const std::string& path) const {
        int n = 0;
        for (auto& e : audio->log) n += e.kind == "effect" && e.path == path;
        return n;
    }

    engine::testing::TempDir dir;
    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<engine::KeyValueStore> store;  // outlives the engine that points at it
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
};

}  // namespace meta::testing
