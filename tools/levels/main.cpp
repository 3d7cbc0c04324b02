// pemmora-levels: level tooling.
//   validate [FILES]     check level files (default: the whole pack); non-zero exit on problems
//   generate [ASSETS]    write the pack (Levels/*.json, *.tmx, Tileset/pemmora.tsx), except
//                        the hand-made levels of tools/levels/handmade.txt
//   dump FILE            print the description the game reads from FILE
//   simulate [LEVELS] --seeds N --jobs K --bot NAME [--csv FILE] [--plot FILE.png]
//                        bot plays of each level: win rates against the declared curve
//   tune [LEVELS] --seeds N --jobs K [--stars-only]
//                        fit levels to the curve by their overrides, then regenerate the pack
#include "curve.h"
#include "level_dump.h"
#include "level_pack.h"
#include "level_play.h"
#include "level_validator.h"
#include "sim_options.h"
#include "sim_report.h"
#include "simulation.h"
#include "tuner.h"

#include "engine/io/file_util.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Turns the first command-line word into one of five level tasks and its result into an exit code:
// 0 for success, 1 for a failure or failed check, 2 for wrong usage. The paths below are fixed at
// compile time, so the tasks work on the same asset tree wherever the program is started. The
// tasks meet through files in that tree: generating writes the level files that validating and
// simulating read, and tuning writes the overrides that generating then reads back. Loaders return
// a result that is tested before use, while exceptions are left to main.
const fs::path kAssets = PEMMORA_SOURCE_ASSETS;
const fs::path kHandmade = PEMMORA_HANDMADE_LIST;
const fs::path kOverrides = PEMMORA_LEVEL_OVERRIDES;

int Usage() {
    std::cerr << "usage: pemmora-levels validate [FILES...]\n"
                 "       pemmora-levels generate [ASSET_FOLDER]\n"
                 "       pemmora-levels dump FILE\n"
                 "       pemmora-levels simulate [LEVELS] [--seeds N] [--first-seed S] [--jobs K]\n"
                 "                               [--bot hint|random|goal]\n"
                 "                               [--csv FILE] [--plot FILE.png] [--clock fast|stepped]\n"
                 "                               [--curve FILE] [--check] [--hash]\n"
                 "       pemmora-levels tune [LEVELS] [--seeds N] [--jobs K] [--stars-only]\n";
    return 2;
}

// The sort gives a repeatable order, since directory iteration promises none. It compares paths as
// text, so 10.json comes before 2.json.
std::vector<fs::path> PackFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kAssets / "Levels")) {
        const std::string stem = entry.path().stem().string();
        // Only all-digit names count as levels, which keeps curve.json, read from the same folder
        // by default, out of the list. The empty test is needed because all_of is true for an
        // empty range.
        const bool numbered = !stem.empty() && std::all_of(stem.begin(), stem.end(),
                                                           [](char c) { return c >= '0' && c <= '9'; });
        if (entry.path().extension() == ".json" && numbered) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// An empty list means the whole pack, and only then are levels that the tutorial needs but the
// folder lacks looked for.
int Validate(std::vector<fs::path> files) {
    const bool wholePack = files.empty();
    if (wholePack) files = PackFiles();
    const auto steps = levels::ReadTutorialSteps(kAssets / "Tutorial" / "steps.json");
    if (!steps) {
        std::cout << steps.error() << '\n';
        return 1;
    }
    int failed = 0;
    if (wholePack) {
        const auto missing = levels::TutorialLevelsMissing(*steps, kAssets / "Levels");
        for (const auto& line : missing) std::cout << line << '\n';
        // Missing levels add one to the count however many there are: three missing levels and two
        // bad files give 3.
        failed += missing.empty() ? 0 : 1;
    }
    for (const auto& file : files) {
        const auto problems = levels::ValidateFile(file, *steps);
        for (const auto& line : problems) std::cout << line << '\n';
        failed += problems.empty() ? 0 : 1;
    }
    std::cout << files.size() << " level(s) checked, " << failed << " with problems\n";
    return failed == 0 ? 0 : 1;
}

// Reports a failure on stderr and returns false instead of stopping, so a caller can go on with
// its other files.
bool Write(const fs::path& file, const std::string& text) {
    if (auto status = engine::WriteFileAtomically(file, text); !status) {
        std::cerr << status.error() << '\n';
        return false;
    }
    return true;
}

int Generate(const fs::path& assets) {
    fs::create_directories(assets / "Levels");
    fs::create_directories(assets / "Tileset");
    bool ok = Write(assets / "Tileset" / "pemmora.tsx", levels::TilesetTsx());
    const auto handmade = levels::ReadHandmadeList(kHandmade);
    const auto overrides = levels::LoadOverrides(kOverrides);
    if (!overrides) {
        std::cerr << overrides.error() << '\n';
        return 1;
    }
    for (const auto& design : levels::DesignPack(*overrides)) {
        // Skipped before either write, so neither the .json nor the .tmx of a hand-made level is
        // overwritten.
        if (handmade.contains(design.number)) continue;
        // The extension is added to the string because the path operator / would put a separator
        // before it; level 12 becomes Levels/12 and then Levels/12.json.
        const auto stem = assets / "Levels" / std::to_string(design.number);
        // Write stands left of && so that it runs even after an earlier failure; the other way
        // round, the first failed file would stop the rest from being written.
        ok = Write(fs::path(stem.string() + ".json"), levels::ToGameJson(design)) && ok;
        ok = Write(fs::path(stem.string() + ".tmx"), levels::ToTmx(design)) && ok;
    }
    return ok ? 0 : 1;
}

int Dump(const fs::path& file) {
    // Binary mode hands the parser the bytes as stored, without newline translation.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto level = board::LevelLoader::ParseLevel(text.str(), file.string());
    if (!level) {
        std::cerr << level.error() << '\n';
        return 1;
    }
    std::cout << levels::DumpLevel(*level);
    return 0;
}

// The progress line on stderr: rewritten in place on a terminal, every tenth otherwise.
class ProgressLine {
  public:
    ProgressLine() : terminal(isatty(STDERR_FILENO) != 0), started(std::chrono::steady_clock::now()) {}

    // Keeps its state without a lock, so calls must not overlap.
    void operator()(std::size_t done, std::size_t total) {
        const double seconds = Seconds();
        const bool last = done == total;
        // On a terminal, updates closer than 0.2 s to the last one shown are dropped. Elsewhere a
        // line appears when the tenth changes: with 250 plays, 24 * 10 / 250 is 0 and is skipped,
        // while 25 gives 1 and is printed. The final call is shown in both cases.
        if (terminal ? (!last && seconds < shownAt + 0.2)
                     : (done * 10 / total == shown * 10 / total && !last))
            return;
        shown = done;
        shownAt = seconds;
        // The carriage return goes back to the start of the line to overwrite it; the newline is
        // held until the last update so that later output starts on its own line.
        std::fprintf(stderr, "%ssimulate: %zu/%zu plays, %.1f s%s", terminal ? "\r" : "", done, total,
                     seconds, terminal && !last ? "" : "\n");
        std::fflush(stderr);
    }
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

  private:
    bool terminal;
    std::chrono::steady_clock::time_point started;
    std::size_t shown = 0;
    // Below any real time, so the first update passes the 0.2 s test at once.
    double shownAt = -1;
};

// "pemmora-levels simulate ARGUMENTS", as typed.
std::string CommandLine(const std::vector<std::string>& arguments) {
    std::string line = "pemmora-levels simulate";
    for (const auto& argument : arguments) line += " " + argument;
    return line;
}

// Loads settings, levels and curve before any play runs, so a bad input ends the run early.
int Simulate(const std::vector<std::string>& arguments) {
    auto options = levels::ParseSimulateOptions(arguments);
    if (!options) {
        std::cerr << "pemmora-levels simulate: " << options.error() << '\n';
        return Usage();
    }
    auto settings = board::Configure::LoadFile((kAssets / "configure.json").string());
    if (!settings) {
        std::cerr << settings.error() << '\n';
        return 1;
    }
    levels::SimulationSetup setup{.levels = options->levels,
                                  .seeds = options->seeds,
                                  .firstSeed = options->firstSeed,
                                  .jobs = options->jobs,
                                  .bot = options->bot,
                                  .clock = options->clock};
    if (setup.levels.empty())
        for (int level = 1; level <= levels::kLastLevel; ++level) setup.levels.push_back(level);
    std::map<int, board::LevelLoader> descriptions;
    for (const int level : setup.levels) {
        auto description = levels::LoadPackLevel(kAssets, level);
        if (!description) {
            std::cerr << description.error() << '\n';
            return 1;
        }
        // A level listed twice is kept once here, as emplace leaves an existing entry alone.
        descriptions.emplace(level, std::move(*description));
    }
    const fs::path curveFile = options->curve.value_or(kAssets / "Levels" / "curve.json");
    std::optional<levels::Curve> curve;
    // The default curve may be absent, and the run then goes on without bands. A curve named in
    // the options must load, or the run ends.
    if (options->curve || fs::exists(curveFile)) {
        auto loaded = levels::LoadCurve(curveFile);
        if (!loaded) {
            std::cerr << loaded.error() << '\n';
            return 1;
        }
        curve = std::move(*loaded);
    }

    ProgressLine progress;
    // std::ref passes this object rather than a copy, so the throttling state stays in one place.
    const auto plays = levels::Simulate(setup, descriptions, *settings, std::ref(progress));
    if (!plays) {
        std::cerr << "pemmora-levels simulate: " << plays.error() << '\n';
        return 1;
    }
    // Read before the reports are made, so the time printed covers the plays only.
    const double seconds = progress.Seconds();
    const auto rows = levels::ReportRows(levels::Summarise(*plays), descriptions, curve ? &*curve : nullptr);
    levels::PrintTable(std::cout, rows);

    int inBand = 0, meeting = 0, banded = 0, hung = 0;
    for (const auto& row : rows) {
        // Counted before the band test, so plays that did not end are also seen on levels without
        // a band.
        hung += row.summary.hung;
        if (!row.band) continue;
        ++banded;
        inBand += row.band->Holds(row.summary.winRate) ? 1 : 0;
        // Looser than the line above: a rate of 0.58 lies outside a band of 0.60 to 0.70, but an
        // interval of 0.50 to 0.66 still meets it.
        meeting += row.band->Overlaps(row.summary.interval.low, row.summary.interval.high) ? 1 : 0;
    }
    // The table went to std::cout; mixing in printf keeps the order only while the two streams
    // stay synchronised, which is the default.
    std::printf("%zu level(s), %zu plays with the %s bot in %.1f s on %d worker(s)", rows.size(),
                plays->size(), std::string(board::NameOf(setup.bot)).c_str(), seconds, setup.jobs);
    if (banded)
        std::printf("; %d of %d in their band, %d with the interval meeting it", inBand, banded, meeting);
    std::printf("\n");
    if (hung) std::printf("%d play(s) did not end\n", hung);
    if (options->hash)
        std::printf("plays hash %016llx\n", static_cast<unsigned long long>(levels::PlaysHash(*plays)));

    const std::string title = "Win rate of the " + std::string(board::NameOf(setup.bot)) + " bot, " +
                              std::to_string(setup.seeds) + " seeds a level, with its 95 % interval";
    if (options->csv)
        if (auto written = levels::WriteCsv(*options->csv, rows); !written) {
            std::cerr << written.error() << '\n';
            return 1;
        }
    if (options->plot) {
        const auto written = levels::WritePlot(*options->plot, rows, title, CommandLine(arguments));
        // Called before the result is tested, so the fonts are released when the plot fails too.
        levels::ReleasePlotFonts();
        if (!written) {
            std::cerr << written.error() << '\n';
            return 1;
        }
    }
    // Tested only after the CSV and plot are written, so the reports exist even for a run that
    // fails.
    if (hung) return 1;
    // Rows without a band never add to meeting, so they fail the check: 40 rows with 38 banded and
    // 37 meeting report 3.
    if (options->check && (!curve || meeting < static_cast<int>(rows.size()))) {
        std::printf("check failed: %d level(s) with an interval that misses its band or has none\n",
                    static_cast<int>(rows.size()) - meeting);
        return 1;
    }
    return 0;
}

// Takes out its own flag and leaves the other arguments to the parser that simulate uses.
int Tune(const std::vector<std::string>& arguments) {
    std::vector<std::string> simulateArguments;
    bool starsOnly = false;
    for (const auto& argument : arguments) {
        if (argument == "--stars-only")
            starsOnly = true;
        else
            simulateArguments.push_back(argument);
    }
    auto options = levels::ParseSimulateOptions(simulateArguments);
    if (!options) {
        std::cerr << "pemmora-levels tune: " << options.error() << '\n';
        return Usage();
    }
    auto settings = board::Configure::LoadFile((kAssets / "configure.json").string());
    auto curve = levels::LoadCurve(options->curve.value_or(kAssets / "Levels" / "curve.json"));
    auto overrides = levels::LoadOverrides(kOverrides);
    // The error is read only from a result that failed; the others give null. If several failed,
    // the first in this order is reported.
    for (const std::string* error : {settings ? nullptr : &settings.error(), curve ? nullptr : &curve.error(),
                                     overrides ? nullptr : &overrides.error()})
        if (error) {
            std::cerr << *error << '\n';
            return 1;
        }
    levels::TuneSetup setup{.levels = options->levels,
                            .seeds = options->seeds,
                            .jobs = options->jobs,
                            .bot = options->bot,
                            .starsOnly = starsOnly};
    if (setup.levels.empty())
        for (int level = 1; level <= levels::kLastLevel; ++level) setup.levels.push_back(level);
    bool saved = true;
    const auto tuned = levels::Tune(setup, *curve, *settings, *overrides, std::cout, [&](const auto& pack) {
        // Once a write fails, saved stays false even if a later one succeeds, yet each new pack is
        // still written.
        saved = Write(kOverrides, levels::OverridesText(pack)) && saved;
    });
    if (!tuned) {
        std::cerr << "pemmora-levels tune: " << tuned.error() << '\n';
        return 1;
    }
    // Generate reads the overrides from disk again, so it runs only if they were saved; otherwise
    // the pack would be built from stale values.
    return saved ? Generate(kAssets) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come first: with no command, the ranges starting at argv + 2 would begin past their
    // end.
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<fs::path> arguments(argv + 2, argv + argc);
    try {
        if (command == "validate") return Validate(arguments);
        // A wrong number of arguments matches no branch and falls through to the usage text.
        if (command == "generate" && arguments.size() <= 1)
            return Generate(arguments.empty() ? kAssets : arguments[0]);
        if (command == "dump" && arguments.size() == 1) return Dump(arguments[0]);
        if (command == "simulate") return Simulate(std::vector<std::string>(argv + 2, argv + argc));
        if (command == "tune") return Tune(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "pemmora-levels: " << error.what() << '\n';
        return 1;
    }
    return Usage();
}
