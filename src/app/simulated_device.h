#pragma once
// What an android-sim run has instead of a phone: the simulated Java plug-in behind the Android
// platform and the simulated mediation SDK behind the primary ad network, both signing rewards
// with one receipt key pair when the settings ask for receipts, and the script commands that
// drive them. The app hands them to the services and the ad layer; a real Android build would
// hand in its own plug-in and SDK and link none of this.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/script_runner.h"
#include "services/service_setup.h"
#include "sim/reward_signing.h"

namespace sim {
class SimulatedKilnPlugin;
class SimulatedMediationSdk;
}  // namespace sim

namespace app {

class SimulatedDevice {
  public:
    // Where the simulated networks keep their reward-receipt key pair, in the files
    // `pemmora-server keygen` writes (made on the first start with receipts on).
    static std::filesystem::path ReceiptKeyFolder(const std::filesystem::path& dataDir);

    // Makes `options` start the services' platform on this device's plug-in, with the
    // networks' receipt key handed to the backend, and (AddAdLayer) the ad layer on its
    // mediation SDK. The device must live until the services have started.
    void Configure(pemmora::ServiceOptions& options);
    void AddAdLayer(pemmora::ServiceOptions& options);

    // The plug-in the services run on (null before they start or once their platform is gone).
    static sim::SimulatedKilnPlugin* Plugin(const pemmora::Services& services);
    // The SDK the primary ad network runs on (null without the ad layer).
    static sim::SimulatedMediationSdk* Simulator();

    // Whether either simulated network has an ad on its way or on the screen (false without them).
    static std::function<bool()> AdsBusy(const pemmora::Services& services);

    // ad ready|watch|skip|close|again|fail STEP and plugin CODE, for the services started here;
    // the dump's "ads" gains both simulators' states.
    static void RegisterScriptCommands(engine::ScriptRunner& runner, pemmora::Services& services);

  private:
    engine::Result<std::string> LoadReceiptKeys(const std::filesystem::path& dataDir);
    engine::Result<pemmora::AndroidPlugin> MakePlugin(const pemmora::PluginContext& context);

    sim::SignReward signReward;  // with receipts on, once the key pair is loaded
};

}  // namespace app
