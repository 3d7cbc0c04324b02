#pragma once
// An engine on the logic-only backends with a recording audio backend and a key-value store
// in a temp folder, stepped by hand in 1/60 s frames; MetaFixture adds a scene "Canvas".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine/io/temp_dir.h"
#include "engine/engine.h"
#include "engine/io/key_value_store.h"

namespace meta::testing {

// The engine every interface test runs on, with its store already open.
class EngineFixture : public ::testing::Test {
  protected:
    static engine::Backends MakeBackends(engine::RecordingAudioBackend*& audio) {
        engine::Backends backends;
        auto recording = std::make_unique<engine::RecordingAudioBackend>();
        audio = recording.get();
        backends.audio = std::move(recording);
        return backends;
    }

    explicit EngineFixture(engine::EngineConfig config) : engine(config, MakeBackends(audio)) { OpenStore(); }

    // (Re)opens the store file and points the engine at it.
    void OpenStore() {
        engine.store = nullptr;
        store.reset();
        auto opened = engine::KeyValueStore::Open(dir.Path() / "prefs.db", [](const std::string&) {});
        ASSERT_TRUE(opened) << opened.error();
        store = std::move(*opened);
        engine.store = store.get();
    }

    // Frames of 1/60 s until `seconds` of game time have passed.
    void Run(double seconds) { engine.Advance(seconds); }
    void Frame() { engine.Step(1.0f / 60); }

    // A real tap at the object's centre, as a finger would.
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
};

class MetaFixture : public EngineFixture {
  protected:
    MetaFixture() : EngineFixture({.width = 720, .height = 1280}) {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    engine::GameObject* canvas = nullptr;
};

}  // namespace meta::testing
