#pragma once
// Brings the service layer up for the app: the settings store, the backend address (or the
// embedded backend on loopback), and the long-lived controllers PlatformControl, WebControl
// and DebugControl as objects that survive scene loads. The Android platform's Java plug-in
// is handed in by the app (the simulated one on desktop), so the services link none.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/fwd.h"
#include "engine/io/java_bridge.h"
#include "engine/io/key_value_store.h"
#include "engine/object.h"
#include "engine/script_runner.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/service_config.h"
#include "services/web/web_control.h"

namespace pemmora::server {
class Server;
}

namespace pemmora {

class Services;

// The Java plug-in of an Android run, and what it does once a frame before its messages are
// delivered (none for a plug-in that only answers when called).
struct AndroidPlugin {
    std::unique_ptr<engine::JavaBridge> bridge;
    std::function<void()> everyFrame;
};

// What the plug-in is made from, once the settings are read and the device is known.
struct PluginContext {
    engine::Engine& engine;
    const std::filesystem::path& dataDir;
    const std::string& deviceId;
    const ServiceConfig& settings;
};

struct ServiceOptions {
    std::filesystem::path dataDir;                    // prefs.db, device-id, the embedded backend's database
    std::optional<std::string> backendUrl;            // --backend URL; wins over everything else
    std::optional<std::filesystem::path> configFile;  // settings file; <dataDir>/pemmora.json when absent
    // Makes the Android platform's plug-in; none: the desktop platform.
    std::function<engine::Result<AndroidPlugin>(const PluginContext&)> androidPlugin;
    // Reads PEMMORA_BACKEND; the process environment when empty.
    std::function<const char*(const char*)> environment;
    // The game's key-value store when the app already opened one (it must outlive the
    // services); otherwise the services open <dataDir>/prefs.db themselves.
    engine::KeyValueStore* store = nullptr;
    // Creates the ad controllers, after WebControl and before DebugControl (the ad layer
    // sits above the services, so the app hands it in).
    std::function<void(engine::Engine&, Services&)> addAdControllers;
    // With the setting `adReceipts` on, asked once before the backend starts: the public key
    // (Base64) the ad networks sign their rewards with. The embedded backend then credits
    // only rewards with a receipt that verifies with it. None: no network signs.
    std::function<engine::Result<std::string>(const std::filesystem::path& dataDir)> adReceiptKey;
};

class Services {
  public:
    ~Services();  // uninstalls the store and stops the embedded backend
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const std::string& BackendUrl() const { return backendUrl; }
    bool EmbeddedBackend() const { return server != nullptr; }
    engine::KeyValueStore& Store() { return *store; }
    PlatformControl* Platform() const { return platform.get(); }
    WebControl* Web() const { return web.get(); }
    DebugControl* Log() const { return debug.get(); }
    // The Android run's plug-in (null on desktop or once the platform is gone).
    engine::JavaBridge* Bridge() const { return platform ? bridge : nullptr; }
    const ServiceConfig& Settings() const { return settings; }

  private:
    friend engine::Result<std::unique_ptr<Services>> StartServices(engine::Engine&, ServiceOptions);
    Services() = default;

    std::unique_ptr<engine::KeyValueStore> ownStore;  // when no store was handed in
    engine::KeyValueStore* store = nullptr;
    std::unique_ptr<server::Server> server;
    std::string backendUrl;
    ServiceConfig settings;
    engine::Ref<PlatformControl> platform;
    engine::Ref<WebControl> web;
    engine::Ref<DebugControl> debug;
    engine::JavaBridge* bridge = nullptr;  // owned by the platform
};

engine::Result<std::unique_ptr<Services>> StartServices(engine::Engine& engine, ServiceOptions options);

struct ServiceScriptOptions {
    // Whether an ad is on its way to the screen or on it (an android-sim run's simulated
    // networks): `start` lets it end first, so the tap reaches the start control. None: no ads.
    std::function<bool()> adsBusy;
    // How long `wait-switches` and `start` wait, by the wall clock, for the backend's answers.
    std::chrono::milliseconds answerLimit{30'000};
};

// `wait-switches` (until the boot scene's switch request has been answered) and `start` (that
// wait, then the ads shown at the start, then the start control, then until the login chain
// has settled); adds to `dump`: the PlayerInfo fields, both channels' states and the on-screen
// log lines.
void RegisterServiceScriptCommands(engine::ScriptRunner& runner, ServiceScriptOptions options = {});

// This installation's device identifier, kept in <dataDir>/device-id (created on first use).
engine::Result<std::string> InstallationDeviceId(const std::filesystem::path& dataDir);

}  // namespace pemmora
