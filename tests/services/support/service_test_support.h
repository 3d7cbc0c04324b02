#pragma once
// Shared by the service tests: a temporary data folder, a fast-clock engine, the services
// started on the simulated Android plug-in (which records every toast and dialog), and a
// bounded frame loop that waits for HTTP completions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "../../engine/io/temp_dir.h"
#include "app/simulated_device.h"
#include "engine/engine.h"
#include "services/event/event_manager.h"
#include "services/player_info.h"
#include "services/service_setup.h"
#include "sim/simulated_kiln_plugin.h"

namespace pemmora::testing {

using engine::testing::TempDir;

// Runs frames until `done` holds or `seconds` of wall-clock time passed.
inline bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, double seconds = 15) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::string TextArg(const sim::SimulatedKilnPlugin::Call& call, std::size_t index) {
    return index < call.args.size() && std::holds_alternative<std::string>(call.args[index])
               ? std::get<std::string>(call.args[index])
               : "";
}

// Services on the simulated plug-in against the backend at `backendUrl`.
class ServiceFixture : public ::testing::Test {
  protected:
    void StartWithBackend(const std::string& backendUrl) {
        ServiceOptions options{.dataDir = dir.Path(), .backendUrl = backendUrl};
        device.Configure(options);
        auto started = StartServices(engine, std::move(options));
        ASSERT_TRUE(started.ok()) << started.error();
        services = std::move(*started);
        plugin = app::SimulatedDevice::Plugin(*services);
        web = services->Web();
        bool up = false;
        services->Platform()->RegisterNetworkChange([&up](bool connected) { up = connected; });
        ASSERT_TRUE(StepUntil(engine, [&] { return up; }));
    }

    void TearDown() override {
        services.reset();
        EventManager::Clear();
    }

    // Frames until both channels are idle again (a chain of requests has ended).
    void SettleChannels(double seconds = 15) {
        engine.Frame();
        ASSERT_TRUE(StepUntil(
            engine,
            [&] { return web->webPosState == WebState::InIdle && web->webGetState == WebState::InIdle; },
            seconds));
    }

    std::vector<std::string> Toasts() const { return Texts("showToastOnKiln", 0); }
    std::vector<std::string> Alerts() const { return Texts("showAlertDialogOnKiln", 1); }
    std::vector<std::string> Texts(const std::string& method, std::size_t arg) const {
        std::vector<std::string> texts;
        for (auto& call : plugin->CallsTo(method)) texts.push_back(TextArg(call, arg));
        return texts;
    }
    void ForgetNotices() { plugin->calls.clear(); }

    TempDir dir;
    engine::Engine engine{{.clock = engine::ClockMode::FAST}};
    app::SimulatedDevice device;
    std::unique_ptr<Services> services;
    sim::SimulatedKilnPlugin* plugin = nullptr;
    WebControl* web = nullptr;
};

}  // namespace pemmora::testing
