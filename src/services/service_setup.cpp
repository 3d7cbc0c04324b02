#include "services/service_setup.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/io/database_file.h"
#include "engine/io/file_util.h"
#include "engine/log.h"
#include "server/server.h"
#include "services/platform/platform_android.h"
#include "services/platform/platform_editor.h"
#include "services/player_info.h"
#include "services/service_config.h"
#include "services/splash_scene.h"
#include "services/tool/prefs_manager.h"
#include "services/web/ad_config.h"
#include "services/web/backend_address.h"

namespace pemmora {
namespace {

constexpr int kPluginAnswerFrames = 3;    // the plug-in answers on a later frame
constexpr double kAdsSettleSeconds = 60;  // game time for the ads of the start to end

// A handful of players at a time on one machine: a few workers are plenty.
server::ServerConfig EmbeddedServerDefaults() {
    server::ServerConfig config;
    config.threads = 4;
    config.dbConnections = 2;
    config.accessLog = false;
    return config;
}

// `adReceiptKey`: the ad networks' public key when they sign their rewards ("" when none does).
engine::Result<std::unique_ptr<server::Server>> StartEmbeddedBackend(const std::filesystem::path& dataDir,
                                                                     const ServiceConfig& settings,
                                                                     const std::string& adReceiptKey) {
    server::ServerConfig config = EmbeddedServerDefaults();
    if (settings.embeddedServerConfig) {
        auto text = engine::ReadFile(*settings.embeddedServerConfig);
        if (!text) return engine::Fail(text.error());
        auto parsed = server::ParseServerConfig(*text);
        if (!parsed) return engine::Fail(settings.embeddedServerConfig->string() + ": " + parsed.error());
        config = *parsed;
    }
    if (!adReceiptKey.empty()) {
        config.adReceipt.required = true;
        config.adReceipt.publicKey = adReceiptKey;
    }
    const auto database = dataDir / "backend.db";
    if (auto damage = engine::DatabaseDamage(database)) {
        std::filesystem::path kept;
        if (auto moved = engine::MoveDatabaseAside(database, kept))
            return engine::Fail(*damage + "; cannot move it aside: " + moved.message());
        engine::Log("embedded backend: {}; kept it as {} and started a new one", *damage, kept.string());
    }
    return server::Server::Start(
        {.host = "127.0.0.1", .port = 0, .database = "sqlite:" + database.string(), .config = config});
}

// Accepts 1 to 64 letters, digits or hyphens. The cast matters because std::isalnum is undefined
// for negative char values.
bool ValidDeviceId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

}  // namespace

// Returns the same identifier on every start by keeping it in a file. A missing, unreadable or
// malformed file leads to a new one.
engine::Result<std::string> InstallationDeviceId(const std::filesystem::path& dataDir) {
    auto file = dataDir / "device-id";
    if (auto text = engine::ReadFile(file)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (ValidDeviceId(id)) return id;
        engine::Log("{}: not a device identifier, making a new one", file.string());
    }
    std::random_device entropy;
    std::string id;
    // 32 hexadecimal digits of 4 bits each, which ValidDeviceId accepts on the next start.
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[entropy() % 16];
    // The identifier is returned only once it is on disk; otherwise the next start would make a
    // different one.
    if (auto written = engine::WriteFileAtomically(file, id + "\n"); !written)
        return engine::Fail(written.error());
    return id;
}

engine::Result<std::unique_ptr<Services>> StartServices(engine::Engine& engine, ServiceOptions options) {
    auto settings = LoadServiceConfig(options.configFile.value_or(options.dataDir / "pemmora.json"));
    if (!settings) return engine::Fail(settings.error());
    const char* environment =
        options.environment ? options.environment("PEMMORA_BACKEND") : std::getenv("PEMMORA_BACKEND");
    auto chosen = ChooseBackendUrl(options.backendUrl, environment, *settings);

    std::unique_ptr<Services> services(new Services());
    services->settings = *settings;
    if (options.store) {
        services->store = options.store;
    } else {
        auto store = engine::KeyValueStore::Open(options.dataDir / "prefs.db");
        if (!store) return engine::Fail(store.error());
        services->ownStore = std::move(*store);
        services->store = services->ownStore.get();
    }

    std::string adReceiptKey;
    if (settings->adReceipts && options.adReceiptKey) {
        auto key = options.adReceiptKey(options.dataDir);
        if (!key) return engine::Fail("ad receipts: " + key.error());
        adReceiptKey = *key;
    }
    if (!chosen) {
        auto server = StartEmbeddedBackend(options.dataDir, *settings, adReceiptKey);
        if (!server) return engine::Fail("embedded backend: " + server.error());
        services->server = std::move(*server);
        chosen = "http://127.0.0.1:" + std::to_string(services->server->Port());
    }
    auto address = ParseBackendAddress(*chosen);
    if (!address) return engine::Fail(address.error());
    ProbeTarget probeTarget = address->host;
    if (settings->networkProbe) {
        auto target = ParseProbeTarget(*settings->networkProbe);
        if (!target) return engine::Fail(target.error());
        probeTarget = *target;
    }
    auto deviceId = InstallationDeviceId(options.dataDir);
    if (!deviceId) return engine::Fail("device identifier: " + deviceId.error());

    services->backendUrl = address->baseUrl;
    AdConfig::IP_ADDRESS = address->baseUrl;
    PrefsManager::UseStore(services->store);
    PlayerInfo::ResetRunState();

    auto* platformObject = engine.CreateObject("PlatformControl");
    engine.DontDestroyOnLoad(platformObject);
    std::function<std::string()> engineDeviceId = [id = *deviceId] { return id; };
    if (!options.androidPlugin) {
        services->platform = platformObject->AddComponent<PlatformControl>(
            PlatformType::EDITOR,
            [probeTarget, id = *deviceId](PlatformControl& control) {
                return std::make_unique<PlatformEditor>(control, probeTarget, id);
            },
            engineDeviceId);
    } else {
        auto plugin = options.androidPlugin({engine, options.dataDir, *deviceId, *settings});
        if (!plugin) return engine::Fail(plugin.error());
        engine::JavaBridge* bridge = plugin->bridge.get();
        bridge->SetMessageSink(
            [&engine](const std::string& object, const std::string& method, const std::string& text) {
                engine.SendMessage(object, method, text);
            });
        // std::function must be copyable; the bridge moves into the platform on its one call.
        auto handOver = std::make_shared<std::unique_ptr<engine::JavaBridge>>(std::move(plugin->bridge));
        services->platform = platformObject->AddComponent<PlatformControl>(
            PlatformType::ANDROID,
            [handOver](PlatformControl& control) {
                return std::make_unique<PlatformAndroid>(control, std::move(*handOver));
            },
            engineDeviceId);
        services->platform->CurrentPlatform();
        services->bridge = bridge;
        engine::Ref<PlatformControl> owner = services->platform;
        engine.AddFrameHook([owner, bridge, everyFrame = std::move(plugin->everyFrame)] {
            if (!owner) return;
            if (everyFrame) everyFrame();
            bridge->DeliverPending();
        });
    }

    auto* webObject = engine.CreateObject("WebControl");
    services->web = webObject->AddComponent<WebControl>();
    services->web->adReceipts = settings->adReceipts;
    if (options.addAdControllers) options.addAdControllers(engine, *services);
    services->debug = DebugControl::Create(engine);
    engine::Log("services: backend {}{}, platform {}", services->backendUrl,
                services->server ? " (embedded)" : "", options.androidPlugin ? "android" : "desktop");
    return services;
}

Services::~Services() {
    // Closes the keep-alive connections first, so the embedded backend stops at once.
    if (web) web->Disconnect();
    // The controllers go with their services: hidden now (so Find no longer sees them),
    // destroyed at the end of the frame.
    for (engine::GameObject* object : {platform ? platform->gameObject : nullptr,
                                       web ? web->gameObject : nullptr, debug ? debug->gameObject : nullptr})
        if (object) {
            object->SetActive(false);
            // Destruction waits for the end of the frame, so PlatformControl::OnDestroy runs after
            // this destructor and must not rely on Services.
            object->engine().Destroy(object);
        }
    // Detached before the members are released, since PrefsManager would otherwise keep pointing
    // at a store that ownStore is about to free.
    PrefsManager::UseStore(nullptr);
    if (server) server->Stop();
}

namespace {

// Frames until `done`, for `limit` of wall-clock time at most: the backend's answers take real
// time, however fast the frames run.
bool FramesUntil(engine::Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string InSeconds(std::chrono::milliseconds limit) {
    return fmt::format("{:g} s", std::chrono::duration<double>(limit).count());
}

SplashScene* ShownSplashScene(engine::Engine& engine) {
    auto* object = engine.Find("SplashScene");
    return object ? object->GetComponent<SplashScene>() : nullptr;
}

// Until the boot scene's switch request has been answered, or has failed: from then on the
// start control does what a player who waited would see.
engine::Status WaitForSwitches(engine::Engine& engine, std::chrono::milliseconds limit) {
    if (!ShownSplashScene(engine)) return engine::Fail("the boot scene is not shown");
    auto answered = [&engine] {
        auto* scene = ShownSplashScene(engine);
        auto* web = WebControl::Instance.get();
        return !scene || scene->isGetSwitchAd || (web && web->getExchangesEnded > 0);
    };
    if (!FramesUntil(engine, answered, limit))
        return engine::Fail("the switch request had no answer in " + InSeconds(limit) +
                            " (is the network up and the backend running?)");
    return engine::Ok{};
}

}  // namespace

void RegisterServiceScriptCommands(engine::ScriptRunner& runner, ServiceScriptOptions options) {
    engine::Engine& engine = runner.engine;
    runner.Register(
        "wait-switches", "wait-switches",
        [&engine, limit = options.answerLimit](const engine::ScriptRunner::Args& a) -> engine::Status {
            if (a.size() != 1) return engine::Fail("takes no arguments");
            return WaitForSwitches(engine, limit);
        });
    runner.Register(
        "start", "start", [&runner, &engine, options](const engine::ScriptRunner::Args& a) -> engine::Status {
            if (a.size() != 1) return engine::Fail("takes no arguments");
            if (!engine.Find("StartButton"))
                return engine::Fail("no start control: the boot scene is not shown");
            if (auto answered = WaitForSwitches(engine, options.answerLimit); !answered) return answered;
            // The splash ad covers the start control until it ends by itself.
            if (options.adsBusy)
                if (auto ended = runner.RunFramesUntil(
                        [&busy = options.adsBusy] { return !busy(); }, kAdsSettleSeconds,
                        "the ads shown at the start to end ('ad skip' ends one)");
                    !ended)
                    return ended;
            if (auto tapped = runner.RunLine("click StartButton"); !tapped) return tapped;
            // Settled: the boot scene is leaving, or nothing was in flight for a few frames.
            int idleFrames = 0;
            auto settled = [&engine, &idleFrames] {
                auto* scene = ShownSplashScene(engine);
                auto* web = WebControl::Instance.get();
                bool idle =
                    !web || (web->webPosState == WebState::InIdle && web->webGetState == WebState::InIdle);
                idleFrames = idle ? idleFrames + 1 : 0;
                return !scene || scene->Leaving() || idleFrames > kPluginAnswerFrames;
            };
            if (!FramesUntil(engine, settled, options.answerLimit))
                return engine::Fail("the login did not end in " + InSeconds(options.answerLimit));
            return engine::Ok{};
        });
    runner.AddDumpSection("playerInfo", [] {
        return nlohmann::json{{"Points", PlayerInfo::Points},
                              {"Money", PlayerInfo::Money},
                              {"aliPayAccount", PlayerInfo::aliPayAccount},
                              {"aliPayName", PlayerInfo::aliPayName},
                              {"IsOpenAd", PlayerInfo::IsOpenAd},
                              {"IsOpenLog", PlayerInfo::IsOpenLog}};
    });
    runner.AddDumpSection("web", [] {
        auto state = [](WebState s) { return s == WebState::InIdle ? "idle" : "busy"; };
        auto* web = WebControl::Instance.get();
        if (!web) return nlohmann::json(nullptr);
        return nlohmann::json{{"post", state(web->webPosState)}, {"get", state(web->webGetState)}};
    });
    runner.AddDumpSection("debugLog", [] {
        auto* log = DebugControl::Instance.get();
        return log ? nlohmann::json(log->Lines()) : nlohmann::json::array();
    });
}

}  // namespace pemmora
