#include "services/service_config.h"

#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/file_util.h"
#include "engine/json_text.h"

namespace pemmora {

namespace {
constexpr std::size_t kMaxExchangeChoices = 6;
constexpr long long kMaxExchangeAmount = 1'000'000'000;
}  // namespace

engine::Result<ServiceConfig> ParseServiceConfig(std::string_view text, const std::filesystem::path& folder) {
    auto parsed = engine::ParseJson(text);
    if (!parsed) return engine::Fail("settings: " + parsed.error());
    if (!parsed->is_object()) return engine::Fail("settings: not a JSON object");
    auto& root = *parsed;
    ServiceConfig config;
    for (auto& [key, value] : root.items()) {
        // clang before 16 cannot capture a structured binding.
        auto fail = [&name = std::as_const(key)](const char* what) {
            return engine::Fail("settings: \"" + name + "\" " + what);
        };
        if (key == "exchangeChoices") {
            if (!value.is_array() || value.empty() || value.size() > kMaxExchangeChoices)
                return fail("must be a list of 1 to 6 amounts");
            config.exchangeChoices.clear();
            for (auto& amount : value) {
                if (!amount.is_number_integer() || amount.get<long long>() <= 0 ||
                    amount.get<long long>() > kMaxExchangeAmount)
                    return fail("must hold whole amounts of points above 0");
                config.exchangeChoices.push_back(amount.get<int>());
            }
            continue;
        }
        if (key == "adReceipts") {
            if (!value.is_boolean()) return fail("must be true or false");
            config.adReceipts = value.get<bool>();
            continue;
        }
        if (!value.is_string()) return fail("must be text");
        std::string member = value.get<std::string>();
        if (key == "backend")
            config.backend = member;
        else if (key == "networkProbe")
            config.networkProbe = member;
        else if (key == "embeddedServerConfig")
            config.embeddedServerConfig = folder / member;
        else if (key == "simulatedEcpm")
            config.simulatedEcpm = member;
        else
            return engine::Fail("settings: unknown member \"" + key + "\"");
    }
    return config;
}

engine::Result<ServiceConfig> LoadServiceConfig(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return ServiceConfig{};
    auto text = engine::ReadFile(file);
    if (!text) return engine::Fail(text.error());
    auto config = ParseServiceConfig(*text, file.parent_path());
    if (!config) return engine::Fail(file.string() + ": " + config.error());
    return config;
}

std::optional<std::string> ChooseBackendUrl(const std::optional<std::string>& commandLine,
                                            const char* environment, const ServiceConfig& config) {
    if (commandLine) return commandLine;
    // A variable set to "" counts as unset and falls through to the settings file.
    if (environment && *environment) return std::string(environment);
    return config.backend;
}

}  // namespace pemmora
