#pragma once
// Shared by the ad and boot tests: the services with the ad layer on the simulated networks
// and the embedded backend on loopback, the boot scene, and a bounded frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_csj_control.h"
#include "ads/ad_setup.h"
#include "ads/ad_tencent_control.h"
#include "app/simulated_device.h"
#include "services/splash_scene.h"
#include "sim/simulated_ad_screen.h"
#include "sim/simulated_mediation_sdk.h"
#include "support/service_test_support.h"

namespace pemmora::testing {

class AdFixture : public ::testing::Test {
  protected:
    // Services on `platform` against the backend at `backendUrl` (the embedded one when empty).
    void Start(const std::string& platform = "android-sim", const std::string& backendUrl = "",
               const std::string& settings = "") {
        if (!settings.empty()) {
            std::ofstream file(dir.Path() / "pemmora.json");
            file << settings;
        }
        ServiceOptions options{.dataDir = dir.Path()};
        if (!backendUrl.empty()) options.backendUrl = backendUrl;
        if (platform == "android-sim") {
            device.Configure(options);
            device.AddAdLayer(options);
        } else {
            options.addAdControllers = [](engine::Engine& e, Services&) { AddAdControllers(e, nullptr); };
        }
        auto started = StartServices(engine, std::move(options));
        ASSERT_TRUE(started.ok()) << started.error();
        services = std::move(*started);
        plugin = app::SimulatedDevice::Plugin(*services);
        web = services->Web();
        simulator = dynamic_cast<sim::SimulatedMediationSdk*>(AdCsjControl::Instance->Sdk());
    }

    // The boot scene, leading to "Game" through a fade that the test records.
    void Boot() {
        RegisterSplashScene(engine, {.version = "1.2.3",
                                     .leave = {.scene = "Game",
                                               .transition = [this](const std::string& scene, float,
                                                                    engine::Color) { fadedTo = scene; }}});
        engine.RegisterScene("Game", [](engine::Engine& e) { e.CreateObject("Game"); });
        engine.LoadScene(kSplashScene);
        engine.Frame();
    }

    SplashScene* Splash() {
        auto* object = engine.Find("SplashScene");
        return object ? object->GetComponent<SplashScene>() : nullptr;
    }

    bool Until(const std::function<bool()>& done, double seconds = 15) {
        return StepUntil(engine, done, seconds);
    }
    // Frames for `seconds` of game time (answers that take a few frames arrive).
    void Run(double seconds) { engine.Advance(seconds); }

    void TearDown() override {
        services.reset();
        EventManager::Clear();
        PlayerInfo::ResetRunState();
    }

    std::vector<std::string> Toasts() const { return Texts("showToastOnKiln", 0); }
    std::vector<std::string> Alerts() const { return Texts("showAlertDialogOnKiln", 1); }
    std::vector<std::string> Texts(const std::string& method, std::size_t arg) const {
        std::vector<std::string> texts;
        for (auto& call : plugin->CallsTo(method)) texts.push_back(TextArg(call, arg));
        return texts;
    }
    std::vector<std::string> LogLines() const {
        auto* log = DebugControl::Instance.get();
        return log ? log->Lines() : std::vector<std::string>{};
    }

    TempDir dir;
    engine::Engine engine{{.clock = engine::ClockMode::FAST}};
    app::SimulatedDevice device;
    std::unique_ptr<Services> services;
    sim::SimulatedKilnPlugin* plugin = nullptr;
    sim::SimulatedMediationSdk* simulator = nullptr;
    WebControl* web = nullptr;
    std::string fadedTo;
};

}  // namespace pemmora::testing
