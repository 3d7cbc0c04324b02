#pragma once
// Brings the service layer up for the app: the settings store, the backend address (or the
// embedded backend on loopback), and the long-lived controllers PlatformControl, WebControl
// and DebugControl as objects that survive scene loads.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/io/key_value_store.h"
#include "engine/script_runner.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/service_config.h"
#include "services/web/web_control.h"
#include "sim/reward_receipt_signer.h"

namespace pemmora::server {
class Server;
}
namespace sim {
class SimulatedKilnPlugin;
}

namespace pemmora {

class Services;

struct ServiceOptions {
    std::filesystem::path dataDir;                    // prefs.db, device-id, the embedded backend's database
    std::optional<std::string> backendUrl;            // --backend URL; wins over everything else
    std::optional<std::filesystem::path> configFile;  // settings file; <dataDir>/pemmora.json when absent
    std::string platform = "desktop";                 // "desktop" or "android-sim"
    // Reads PEMMORA_BACKEND; the process environment when empty.
    std::function<const char*(const char*)> environment;
    // The game's key-value store when the app already opened one (it must outlive the
    // services); otherwise the services open <dataDir>/prefs.db themselves.
    engine::KeyValueStore* store = nullptr;
    // Creates the ad controllers, after WebControl and before DebugControl (the ad layer
    // sits above the services, so the app hands it in).
    std::function<void(engine::Engine&, Services&)> addAdControllers;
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
    // The simulated plug-in of an android-sim run (null on desktop or once the platform is gone).
    sim::SimulatedKilnPlugin* Plugin() const { return platform ? plugin : nullptr; }
    const ServiceConfig& Settings() const { return settings; }
    // The simulated networks' reward-receipt key when the settings turn receipts on.
    const std::optional<sim::RewardReceiptSigner>& ReceiptSigner() const { return signer; }

  private:
    friend engine::Result<std::unique_ptr<Services>> StartServices(engine::Engine&, ServiceOptions);
    Services() = default;

    std::unique_ptr<engine::KeyValueStore> ownStore;  // when no store was handed in
    engine::KeyValueStore* store = nullptr;
    std::unique_ptr<server::Server> server;
    std::string backendUrl;
    ServiceConfig settings;
    std::optional<sim::RewardReceiptSigner> signer;
    engine::Ref<PlatformControl> platform;
    engine::Ref<WebControl> web;
    engine::Ref<DebugControl> debug;
    sim::SimulatedKilnPlugin* plugin = nullptr;  // owned by the platform
};

engine::Result<std::unique_ptr<Services>> StartServices(engine::Engine& engine, ServiceOptions options);

// `start` (the boot scene's start control, then until the login chain has settled); adds to
// `dump`: the PlayerInfo fields, both channels' states and the on-screen log lines.
void RegisterServiceScriptCommands(engine::ScriptRunner& runner);

// Where the simulated ad networks keep their reward-receipt key (the public key beside it).
std::filesystem::path AdReceiptKeyFile(const std::filesystem::path& dataDir);

// This installation's device identifier, kept in <dataDir>/device-id (created on first use).
engine::Result<std::string> InstallationDeviceId(const std::filesystem::path& dataDir);

}  // namespace pemmora
