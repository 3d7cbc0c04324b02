#pragma once
// The services' settings file, "<data dir>/pemmora.json" unless the app names another:
//   {"backend": "https://host:port",          reward backend; embedded one when absent
//    "networkProbe": "host:port",             desktop network check; the backend's host
//    "embeddedServerConfig": "server.json",   pemmora-server configuration for the embedded
//                                             backend (relative to the settings file)
//    "simulatedEcpm": "12.5",                 the eCPM text the simulated ad networks report
//    "exchangeChoices": [10, 100, 500],       points of the points screen's exchange choices
//    "adReceipts": false}                     simulated networks sign rewards; the game sends
//                                             the receipt with the eCPM report
// Every member is optional; an unknown member or a wrong type is an error, so a typo never
// falls back to a default silently. A missing file means all defaults.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace pemmora {

struct ServiceConfig {
    std::optional<std::string> backend;
    std::optional<std::string> networkProbe;
    std::optional<std::filesystem::path> embeddedServerConfig;
    std::string simulatedEcpm = "12.5";
    std::vector<int> exchangeChoices{10, 100, 500};
    bool adReceipts = false;
};

engine::Result<ServiceConfig> ParseServiceConfig(std::string_view text, const std::filesystem::path& folder);
engine::Result<ServiceConfig> LoadServiceConfig(const std::filesystem::path& file);

// The backend address in force: the app's --backend, else PEMMORA_BACKEND (when not
// empty), else the settings file's; nullopt means "start the embedded backend".
std::optional<std::string> ChooseBackendUrl(const std::optional<std::string>& commandLine,
                                            const char* environment, const ServiceConfig& config);

}  // namespace pemmora
