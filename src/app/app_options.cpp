/*
 * Turns the command line into AppOptions and looks into a script to help choose the start scene.
 * ParseAppOptions walks the arguments once, hands numbers, sizes and frame steps to the helpers in
 * the unnamed namespace, and checks combinations and fills in the data folder only after the whole
 * line is read. The first failure ends the parse with an error text, so the caller gets complete
 * options or none. ScriptNamesAPlace stands apart: main calls it later, when --script was given.
 */
#include "app/app_options.h"

#include <charconv>
#include <limits>
#include <set>
#include <sstream>

#include "engine/io/file_util.h"
#include "engine/script_runner.h"

namespace app {

namespace {

// The whole text must be the number: from_chars takes no leading space or plus sign, "12x" leaves
// end short of the text's end, and a value too large for long long sets ec. Both bounds are
// allowed, so a width of 64 or 8192 passes.
engine::Result<long long> ParseInteger(const std::string& option, const std::string& text, long long min,
                                       long long max) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return engine::Fail(option + " expects a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", not '" + text + "'");
    return value;
}

// Cuts at the first x, so "540x960" gives 540 and 960, while "100x200x300" leaves "200x300" as the
// height, which ParseInteger refuses. Both sides are checked before either is stored, so a failure
// leaves the size in options as it was.
engine::Status ParseSize(const std::string& text, AppOptions& options) {
    auto x = text.find('x');
    if (x == std::string::npos) return engine::Fail("--size expects WIDTHxHEIGHT, not '" + text + "'");
    auto w = ParseInteger("--size", text.substr(0, x), 64, 8192);
    if (!w) return engine::Fail(w.error());
    auto h = ParseInteger("--size", text.substr(x + 1), 64, 8192);
    if (!h) return engine::Fail(h.error());
    options.width = static_cast<int>(*w);
    options.height = static_cast<int>(*h);
    return engine::Ok{};
}

// "0.02" or "1/144": game seconds, above 0 and at most 0.1.
engine::Result<float> ParseFrameStep(const std::string& text) {
    const auto fail = [&] {
        return engine::Fail("--frame-step expects seconds above 0 and at most 0.1 (0.02 or 1/144), not '" +
                            text + "'");
    };
    // Each part must be used up entirely: in "1/2/3" the second part is "2/3", whose reading stops
    // at the slash, so the text is refused.
    const auto number = [](std::string_view part, double& value) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size();
    };
    double seconds = 0;
    if (const auto slash = text.find('/'); slash != std::string::npos) {
        double over = 0, under = 0;
        const std::string_view all(text);
        // The divisor is checked before the division. Negative divisors are refused as well, so
        // "-1/-60" fails although its quotient would be in range.
        if (!number(all.substr(0, slash), over) || !number(all.substr(slash + 1), under) || under <= 0)
            return fail();
        seconds = over / under;
    } else if (!number(text, seconds)) {
        return fail();
    }
    // Stated as a negation so that NaN, which from_chars accepts as "nan" and which fails both
    // comparisons, is refused too. "1/144" gives about 0.0069 and passes; "1/5" gives 0.2 and
    // fails.
    if (!(seconds > 0 && seconds <= 0.1)) return fail();
    return static_cast<float>(seconds);
}

}  // namespace

// main prints this after a parse error and for --help. The defaults it quotes are set elsewhere,
// such as the size in AppOptions and the data folder in ParseAppOptions, so a change there needs
// one here.
const char* AppUsage() {
    return "usage: pemmora [options]\n"
           "  --data-dir DIR   player data folder (default $XDG_DATA_HOME/pemmora)\n"
           "  --seed N         seed of the game's random generator\n"
           "  --headless       no window and no audio device; offscreen software rendering,\n"
           "                   1/60 s of game time per frame as fast as possible\n"
           "  --fast           the same stepped clock in the window, without vsync\n"
           "  --frame-step S   game seconds per frame of that clock (0.02 or 1/144; default 1/60)\n"
           "  --size WxH       window or offscreen size (default 540x960)\n"
           "  --script FILE    run an automation script\n"
           "  --level N        start on level N instead of the start scene\n"
           "  --level-file F   start on the level file F, played as the test level\n"
           "  --assets DIR     an extra asset folder, searched before the built-in ones\n"
           "  --backend URL    reward backend (default: PEMMORA_BACKEND, the settings file,\n"
           "                   or a backend started inside the game on 127.0.0.1)\n"
           "  --platform NAME  desktop (default) or android-sim (the simulated Android plug-in)\n"
           "  --now TIME       start the game's calendar clock at TIME (ISO 8601, e.g.\n"
           "                   2024-05-01T08:00:00, local time of TZ, or with Z or +08:00);\n"
           "                   it then moves on with game time\n"
           "  --help           this text\n";
}

engine::Result<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                           const std::function<const char*(const char*)>& environment) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. The reference a
        // still names the option afterwards. The next argument is taken whatever it looks like:
        // "--script --fast" makes "--fast" the script's path.
        auto value = [&]() -> engine::Result<std::string> {
            if (i + 1 >= args.size()) return engine::Fail(a + " expects a value");
            return args[++i];
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--fast") {
            options.fast = true;
        } else if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--data-dir" || a == "--script" || a == "--assets" || a == "--seed" ||
                   a == "--size" || a == "--level" || a == "--level-file" || a == "--backend" ||
                   a == "--platform" || a == "--now" || a == "--frame-step") {
            auto v = value();
            if (!v) return engine::Fail(v.error());
            if (a == "--data-dir") options.dataDir = *v;
            if (a == "--script") options.script = std::filesystem::path(*v);
            // Repeated --assets options add up in the order given; for the other options that take
            // a value, the last one wins.
            if (a == "--assets") options.assetDirs.emplace_back(*v);
            if (a == "--backend") options.backend = *v;
            if (a == "--platform") {
                // Checked here because main only compares the name with android-sim, so a misspelt
                // one would otherwise run as desktop without a word.
                if (*v != "desktop" && *v != "android-sim")
                    return engine::Fail("--platform expects desktop or android-sim, not '" + *v + "'");
                options.platform = *v;
            }
            if (a == "--seed") {
                // The lower bound of 0 keeps a negative number from wrapping to a huge seed in the
                // unsigned cast.
                auto n = ParseInteger(a, *v, 0, (1LL << 62));
                if (!n) return engine::Fail(n.error());
                options.seed = static_cast<std::uint64_t>(*n);
            }
            if (a == "--level") {
                // The pack's range is known once its settings are read; the game checks it then.
                auto n = ParseInteger(a, *v, 1, std::numeric_limits<int>::max());
                // Replaces ParseInteger's message, whose upper bound would be the largest int and
                // not a real level count.
                if (!n) return engine::Fail("--level expects a level number, not '" + *v + "'");
                options.level = static_cast<int>(*n);
            }
            if (a == "--level-file") options.levelFile = std::filesystem::path(*v);
            if (a == "--frame-step") {
                auto step = ParseFrameStep(*v);
                if (!step) return engine::Fail(step.error());
                options.frameStep = *step;
            }
            if (a == "--now") {
                auto now = engine::ParseDateTime(*v);
                if (!now) return engine::Fail("--now: " + now.error());
                options.now = *now;
            }
            if (a == "--size") {
                auto s = ParseSize(*v, options);
                if (!s) return engine::Fail(s.error());
            }
        } else {
            return engine::Fail("unknown option '" + a + "' (see --help)");
        }
    }
    // These two checks wait for the end of the loop so that the order of the options does not
    // matter: --frame-step may come before --fast.
    if (options.level && options.levelFile) return engine::Fail("--level and --level-file exclude each other");
    if (options.frameStep && !options.headless && !options.fast)
        return engine::Fail("--frame-step needs the stepped clock of --headless or --fast");
    // An empty variable counts as unset. With XDG_DATA_HOME empty and HOME=/home/player the folder
    // is /home/player/.local/share/pemmora.
    if (options.dataDir.empty()) {
        const char* xdg = environment("XDG_DATA_HOME");
        const char* home = environment("HOME");
        if (xdg && *xdg)
            options.dataDir = std::filesystem::path(xdg) / "pemmora";
        else if (home && *home)
            options.dataDir = std::filesystem::path(home) / ".local/share/pemmora";
        else
            return engine::Fail("no data folder: set --data-dir, XDG_DATA_HOME or HOME");
    }
    return options;
}

}  // namespace app

namespace app {

// The first line that splits into at least one word decides, and later lines are not looked at: a
// level command in second place still gives false. An empty script gives false too, while an
// unreadable one is an error, on which main ends the run.
engine::Result<bool> ScriptNamesAPlace(const std::filesystem::path& script) {
    auto text = engine::ReadFile(script);
    if (!text) return engine::Fail(text.error());
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        auto words = engine::SplitScriptLine(line);
        if (!words || words->empty()) continue;  // a malformed line is reported when the script runs
        static const std::set<std::string> kPlaces{"map", "level", "level-file", "bot", "simulate"};
        return kPlaces.count(words->front()) > 0;
    }
    return false;
}

}  // namespace app
