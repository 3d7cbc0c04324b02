#pragma once
// Automation scripts for QA, bots and bug reports: one command a line, run against a
// live engine. Game layers register their own commands and dump sections.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/result.h"

namespace engine {

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<Status(const Args& args)>;

    explicit ScriptRunner(Engine& engine);

    // `usage` is shown in errors, e.g. "press X Y"; a line with more words than it names is
    // refused before the handler runs (a usage with "[...]" or "..." takes any number).
    void Register(std::string name, std::string usage, Handler handler);
    void AddDumpSection(std::string key, std::function<nlohmann::json()> section);

    // Runs every line; stops at the first failing one with "FILE:LINE: message".
    Status RunFile(const std::filesystem::path& file);
    Status RunText(const std::string& text, const std::string& sourceName);
    Status RunLine(const std::string& line);

    // For handlers: advance frames of the engine's clock.
    void Wait(double seconds);
    void RunFrames(int count);
    Status RunFramesUntil(const std::function<bool()>& done, double timeoutSeconds, const std::string& what);
    // Canvas reference coordinates (720 x 1280, origin top-left) to screen pixels and back.
    Vec2 CanvasToScreen(Vec2 canvasTopLeft) const;
    // Where `click NAME` taps: the centre of the topmost active object of that name, the
    // one a finger there would press; an error when there is none or it is off the screen.
    Result<Vec2> TapPoint(const std::string& name) const;
    Vec2 ScreenToCanvas(Vec2 screenPixel) const;
    // Ok when the canvas point lies on the screen, else an error that says what it shows.
    Status OnScreen(Vec2 canvasPoint) const;
    // Every command's usage, one a line, and the scenes (the `help` command prints it).
    std::string Help() const;
    // The scene tree and every dump section as JSON.
    nlohmann::json Dump() const;

    bool quit = false;
    Engine& engine;

private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    void RegisterBuiltins();
    Status RunWords(const Args& words);
    std::map<std::string, Command> commands;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dumpSections;
};

// Splits a script line into words; `#` starts a comment; "quoted words" keep spaces.
Result<std::vector<std::string>> SplitScriptLine(const std::string& line);

}  // namespace engine
