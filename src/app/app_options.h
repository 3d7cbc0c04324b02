#pragma once
// The game's command line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/result.h"

namespace app {

struct AppOptions {
    std::filesystem::path dataDir;      // player data folder
    std::optional<std::uint64_t> seed;  // random seed; from the clock when absent
    bool headless = false;              // offscreen, no window, no audio device
    bool fast = false;                  // stepped clock in the window, no vsync
    std::optional<float> frameStep;     // game seconds per frame of the stepped clock; 1/60 when absent
    int width = 540, height = 960;      // window or offscreen size
    std::optional<std::filesystem::path> script;
    std::optional<int> level;                        // open the play scene on this level at start
    std::optional<std::filesystem::path> levelFile;  // or on this level file, as the test level
    std::vector<std::filesystem::path> assetDirs;    // extra asset folders, searched first
    std::optional<std::string> backend;              // reward backend base address; embedded when absent
    std::string platform = "desktop";                // desktop, or android-sim (the simulated plug-in)
    std::optional<engine::DateTime> now;  // where the wall clock starts; the system's time when absent
    bool help = false;
};

// Parses argv (without the program name). `environment` supplies XDG_DATA_HOME / HOME.
engine::Result<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                           const std::function<const char*(const char*)>& environment);

const char* AppUsage();

// Whether the script's first command goes to a place of its own (map, level, level-file,
// bot, simulate): such a run skips the boot scene and the login.
engine::Result<bool> ScriptNamesAPlace(const std::filesystem::path& script);

}  // namespace app
