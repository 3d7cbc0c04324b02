// pemmora: the game. Builds the engine with the window or offscreen backends, registers
// the scenes and runs the frame loop or an automation script.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/ad_setup.h"
#include "app/app_options.h"
#include "app/game_session.h"
#include "app/simulated_device.h"
#include "board/board_script.h"
#include "engine/engine.h"
#include "engine/io/file_util.h"
#include "engine/io/process_memory.h"
#include "engine/log.h"
#include "engine/script_runner.h"
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/sdl/sdl_render_backend.h"
#include "meta/map/map_interface.h"
#include "meta/map/ui_shop_popup_map.h"
#include "meta/play/meta_script.h"
#include "meta/play/play_popups.h"
#include "meta/tutorial/tutorial_script.h"
#include "meta/ui/transition.h"
#include "services/service_setup.h"
#include "services/splash_scene.h"

namespace {

using namespace engine;

AssetLocator Assets(const app::AppOptions& options) {
    AssetLocator assets;
    // The order of the AddRoot calls matters: the folders from the command line have to come first
    // to be searched first.
    for (auto& dir : options.assetDirs) assets.AddRoot(dir);
    // A variable that is set but empty counts as unset, so no empty path becomes a root.
    if (const char* env = std::getenv("PEMMORA_ASSETS"); env && *env) assets.AddRoot(env);
    assets.AddRoot(PEMMORA_GENERATED_ASSETS);
    assets.AddRoot(PEMMORA_SOURCE_ASSETS);
    return assets;
}

Result<Backends> MakeBackends(const app::AppOptions& options, const AssetLocator& assets) {
    Backends backends;
    if (options.headless) {
        auto render = SdlRenderBackend::CreateOffscreen(assets, options.width, options.height);
        if (!render) return Fail(render.error());
        backends.render = std::move(*render);
        backends.platform = std::make_unique<ScriptedPlatform>();
        backends.audio = std::make_unique<RecordingAudioBackend>();
        return backends;
    }
    auto render = SdlRenderBackend::CreateWindowed(
        assets, WindowOptions{.width = options.width, .height = options.height, .vsync = !options.fast});
    if (!render) return Fail(render.error() + "; without a display, play with --headless --script FILE");
    auto& display = **render;
    backends.platform = std::make_unique<SdlPlatform>(display);
    backends.render = std::move(*render);
    backends.audio = std::make_unique<SdlAudioBackend>(assets);
    return backends;
}

// The system's calendar time, read once: the wall clock moves on from there by itself.
std::int64_t SystemUtcTicks() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime::kUnixEpochTicks + sinceEpoch * (DateTime::kTicksPerSecond / 1'000'000);
}

int Run(const app::AppOptions& options) {
    // The player's data (progress, settings, the embedded backend's accounts) is theirs alone.
    if (auto made = engine::MakePrivateFolder(options.dataDir); !made) {
        Log("cannot create the data folder: {}", made.error());
        return 1;
    }
    for (const auto& dir : options.assetDirs) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            Log("cannot start: --assets {} is not a folder", dir.string());
            return 1;
        }
    }
    auto assets = Assets(options);
    auto backends = MakeBackends(options, assets);
    if (!backends) {
        Log("cannot start: {}", backends.error());
        return 1;
    }
    EngineConfig config{.width = options.width,
                        .height = options.height,
                        .clock = options.headless || options.fast ? ClockMode::FAST : ClockMode::REAL_TIME,
                        .frameStep = options.frameStep.value_or(engine::Time::kFastFrame),
                        .seed = options.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))),
                        .assets = assets,
                        .presentFrames = !options.headless,
                        .wallClockStart = options.now ? options.now->UtcTicks() : SystemUtcTicks()};
    Engine engine(config, std::move(*backends));
    auto session = app::GameSession::Start(engine, options.dataDir);
    if (!session) {
        Log("cannot start: {}", session.error());
        return 1;
    }
    pemmora::ServiceOptions serviceOptions{
        .dataDir = options.dataDir,
        .backendUrl = options.backend,
        .store = (*session)->store.get(),
        .addAdControllers = [](Engine& e, pemmora::Services&) { pemmora::AddAdControllers(e, nullptr); }};
    app::SimulatedDevice device;  // an android-sim run's plug-in and ad SDK, made as the services start
    if (options.platform == "android-sim") {
        device.Configure(serviceOptions);
        device.AddAdLayer(serviceOptions);
    }
    auto services = pemmora::StartServices(engine, std::move(serviceOptions));
    if (!services) {
        Log("cannot start the services: {}", services.error());
        return 1;
    }
    // Once more for the databases the session and the services have just created.
    if (auto made = engine::MakePrivateFolder(options.dataDir); !made) Log("{}", made.error());
    meta::RegisterShopPopupMap(engine.resources, (*services)->Settings().exchangeChoices);
    // The boot scene logs in and fades to the game; a run that names a place goes there.
    const std::string game = meta::kMapScene;
    pemmora::RegisterSplashScene(
        engine, {.version = PEMMORA_VERSION,
                 .leave = {.scene = game, .duration = 1.0f, .color = Color::Black(), .transition = meta::Transition::LoadLevel}});
    bool namesAPlace = options.level || options.levelFile;
    if (options.script) {
        auto script = app::ScriptNamesAPlace(*options.script);
        if (!script) {
            Log("script failed: {}", script.error());
            return 2;
        }
        namesAPlace = namesAPlace || *script;
    }
    engine.LoadScene(namesAPlace ? game : pemmora::kSplashScene);
    engine.Frame();

    ScriptRunner runner(engine);
    board::RegisterBoardScriptCommands(runner);
    meta::RegisterMetaScriptCommands(runner);
    meta::RegisterTutorialScriptCommands(runner);
    pemmora::RegisterServiceScriptCommands(runner, {.adsBusy = app::SimulatedDevice::AdsBusy(**services)});
    app::SimulatedDevice::RegisterScriptCommands(runner, **services);
    meta::RegisterPointsScriptCommands(runner);
    meta::RegisterMapScriptCommands(runner);
    // For soak runs: what the process holds, measured apart from any dump it writes.
    runner.Register("memory", "memory PATH", [](const ScriptRunner::Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a file path");
        const auto kilobytes = [](std::optional<std::int64_t> value) {
            return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
        };
        const nlohmann::json memory{{"heapKb", kilobytes(HeapInUseKb())},
                                    {"residentKb", kilobytes(ResidentMemoryKb())}};
        std::ofstream(a[1]) << memory.dump() << '\n';
        return Ok{};
    });
    if (options.level || options.levelFile) {
        auto opened = options.level ? board::OpenLevel(runner, *options.level)
                                    : board::OpenLevelFile(runner, *options.levelFile);
        if (!opened) {
            Log("cannot open the level: {}", opened.error());
            return 1;
        }
    }
    if (options.script) {
        auto status = runner.RunFile(*options.script);
        engine.NotifyQuit();  // the run ends as a closed window would
        if (!status) {
            Log("script failed: {}", status.error());
            return 2;
        }
        return 0;
    }
    if (options.headless) {
        Log("--headless without --script has nothing to do; pass --script FILE");
        return 2;
    }
    while (!engine.quitRequested) engine.Frame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Output piped to a reader that goes away (pemmora ... | head) or a peer that closed its
    // socket must not end the game: such a write fails with EPIPE instead, and the run goes on.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = app::ParseAppOptions(args, [](const char* name) { return std::getenv(name); });
    if (!options) {
        std::fprintf(stderr, "pemmora: %s\n%s", options.error().c_str(), app::AppUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::AppUsage(), stdout);
        return 0;
    }
    return Run(*options);
}
