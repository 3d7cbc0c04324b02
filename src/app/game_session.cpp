/*
 * Builds the state that lasts for the whole run and connects it to the engine. Start loads the
 * settings and opens the stores, then lends the engine the key-value store and registers the
 * interface and scenes; the destructor takes back the store and the level text reader. The engine
 * must therefore outlive the session.
 */
#include "app/game_session.h"

#include "board/play_scene.h"
#include "engine/engine.h"
#include "meta/map/map_interface.h"
#include "meta/play/play_interface.h"
#include "meta/tutorial/help.h"
#include "meta/ui/shared_screens.h"
#include "meta/ui/interface_setup.h"

namespace app {

// The steps whose failure is reported come first, so an early return leaves nothing registered
// with the engine.
engine::Result<std::unique_ptr<GameSession>> GameSession::Start(engine::Engine& engine,
                                                               const std::filesystem::path& dataDir) {
    auto settingsFile = engine.resources.assets().Find("configure", ".json");
    if (!settingsFile) return engine::Fail("configure.json is missing from the assets");
    auto settings = board::Configure::LoadFile(*settingsFile);
    if (!settings) return engine::Fail(settings.error());
    auto store = engine::KeyValueStore::Open(dataDir / "prefs.db");
    if (!store) return engine::Fail(store.error());

    // The constructor is private, which rules out make_unique. It has already passed settings and
    // progress to bound, so both are filled in place below.
    std::unique_ptr<GameSession> session(new GameSession());
    session->engine = &engine;
    session->settings = std::move(*settings);
    session->progress = board::GameData::Open(dataDir);
    session->store = std::move(*store);
    board::LevelLoader::SetTextReader([&engine](const std::string& path) { return engine.resources.LoadText(path); });
    engine.store = session->store.get();

    meta::SetUpInterface(engine);
    meta::RegisterPlayInterface(engine);
    meta::RegisterMapInterface(engine);
    board::RegisterPlayScene(engine, meta::DecoratePlayScene);
    // The tutorial: its object in the play scene and, for the begin-booster steps, the map's.
    meta::RegisterTutorial(engine);
    // Only the map and play scenes get the help object; the flag tells AddHelp which of them it
    // is.
    engine.AddSceneHook([](engine::Engine& scene) {
        const bool map = scene.ActiveScene() == meta::kMapScene;
        if (map || scene.ActiveScene() == board::kPlayScene) meta::AddHelp(scene, map);
    });
    return session;
}

// Runs before the members are destroyed, so the engine drops its plain pointer while the store
// still exists. The reader is cleared because it holds a reference to the engine.
GameSession::~GameSession() {
    if (engine) engine->store = nullptr;
    board::LevelLoader::SetTextReader(nullptr);
}

}  // namespace app
