#include "services/service_config.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/io/file_util.h"
#include "engine/json_text.h"

namespace pemmora {

engine::Result<ServiceConfig> ParseServiceConfig(std::string_view text, const std::filesystem::path& folder) {
    auto parsed = engine::ParseJson(text);
    if (!parsed || !parsed->is_object()) return engine::Fail("settings: not a JSON object");
    auto& root = *parsed;
    ServiceConfig config;
    for (auto& [key, value] : root.items()) {
        if (!value.is_string()) return engine::Fail("settings: \"" + key + "\" must be text");
        std::string member = value.get<std::string>();
        if (key == "backend")
            config.backend = member;
        else if (key == "networkProbe")
            config.networkProbe = member;
        else if (key == "embeddedServerConfig")
            config.embeddedServerConfig = folder / member;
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
    if (environment && *environment) return std::string(environment);
    return config.backend;
}

}  // namespace pemmora
