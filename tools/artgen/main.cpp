// artgen: draws every picture and synthesises every sound of the game.
//   artgen --out DIR            all pictures and sounds under DIR
//   artgen --tileset DIR        the level editor's tile pictures
//   artgen --contact-sheet PNG  one sheet showing every picture with its name
//   artgen --list               the table of every picture, for docs/art.md
//   artgen --screen-sheet DIR --sheet-out PNG  the game's screenshots in DIR on one sheet
//   artgen --help               the options
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "bake.h"
#include "draw.h"

namespace {

constexpr const char* kUsage =
    "usage: artgen [--out DIR] [--tileset DIR] [--contact-sheet FILE] [--list] [--jobs N]\n"
    "              [--screen-sheet DIR --sheet-out PNG]\n"
    "  --out DIR            all pictures and sounds of the game under DIR\n"
    "  --tileset DIR        the level editor's tile pictures (one per tile name)\n"
    "  --contact-sheet PNG  one sheet showing every picture with its name\n"
    "  --list               the table of every picture\n"
    "  --screen-sheet DIR --sheet-out PNG\n"
    "                       the game's screenshots in DIR on one sheet\n"
    "  --jobs N             worker threads (default: all cores)\n"
    "  --help               this text\n";

struct Options {
    std::optional<std::filesystem::path> out, tileset, contactSheet, screens, sheetOut;
    bool list = false, help = false;
    // hardware_concurrency() may return 0 when the count is unknown; the max keeps at least one
    // worker.
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
};

// Walks the arguments once. Flags without a value are handled first; whatever is left takes the
// next argument as its value, even one that starts with dashes, so "--out --list" names a folder
// "--list". When a flag is repeated, the last value wins.
engine::Result<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--list") {
            options.list = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            // Returns at once, so help works without any work to do and skips the checks after the
            // loop. An error in an earlier argument still comes first.
            return options;
        }
        // Runs before the flag's name is checked, so an unknown flag in last place is reported as
        // missing its value.
        if (i + 1 >= argc) return engine::Fail("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--out")
            options.out = value;
        else if (flag == "--tileset")
            options.tileset = value;
        else if (flag == "--contact-sheet")
            options.contactSheet = value;
        else if (flag == "--screen-sheet")
            options.screens = value;
        else if (flag == "--sheet-out")
            options.sheetOut = value;
        else if (flag == "--jobs") {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.threads);
            // from_chars stops at the first character it can't use, so the end must be compared
            // too: "4x" parses as 4 but is refused. An empty or too large value sets the error,
            // and "0" or "-2" fails the last test.
            if (error != std::errc() || end != value.data() + value.size() || options.threads < 1) {
                return engine::Fail("--jobs wants a positive number, not '" + value + "'");
            }
        } else {
            return engine::Fail("unknown option " + flag);
        }
    }
    // Both or neither: main checks only screens before it dereferences sheetOut as well.
    if (options.screens.has_value() != options.sheetOut.has_value())
        return engine::Fail("--screen-sheet DIR and --sheet-out PNG go together");
    // --jobs alone counts as nothing to do. sheetOut needs no test here, as the pair check above
    // ties it to screens.
    if (!options.out && !options.tileset && !options.contactSheet && !options.list && !options.screens) {
        return engine::Fail(
            "nothing to do: give --out DIR, --tileset DIR, --contact-sheet FILE, --screen-sheet DIR or "
            "--list");
    }
    return options;
}

}  // namespace

// Exit codes: 0 for success or help, 2 for bad arguments with the usage on stderr, 1 when a job
// failed.
int main(int argc, char** argv) {
    engine::Result<Options> options = ParseArguments(argc, argv);
    if (!options) {
        std::fprintf(stderr, "artgen: %s\n%s", options.error().c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const artgen::Catalogue catalogue = artgen::FullCatalogue();
    // Printed straight away, before any job runs. With --list alone the job list stays empty.
    if (options->list) std::fputs(artgen::CatalogueTable(catalogue).c_str(), stdout);
    std::vector<std::function<std::string()>> jobs;
    if (options->out) {
        jobs = artgen::PictureJobs(catalogue, *options->out);
        auto sounds = artgen::SoundJobs(*options->out);
        // Sounds first: the music loop is the longest single job.
        jobs.insert(jobs.begin(), sounds.begin(), sounds.end());
    }
    if (options->tileset) {
        auto tiles = artgen::TilesetJobs(*options->tileset);
        jobs.insert(jobs.end(), tiles.begin(), tiles.end());
    }
    if (options->contactSheet) {
        // Goes to the very front, ahead of the sounds. The lambda holds references to catalogue
        // and options, which live in main until after the jobs have run.
        jobs.insert(jobs.begin(), [&] {
            engine::Status s = artgen::WriteContactSheet(catalogue, *options->contactSheet);
            // Turns a Status into the job convention: an empty string means success, anything else
            // is the error text.
            return s ? std::string() : s.error();
        });
    }
    if (options->screens) {
        jobs.push_back([&] {
            engine::Status s = artgen::WriteScreenSheet(*options->screens, *options->sheetOut);
            return s ? std::string() : s.error();
        });
    }
    engine::Status status = artgen::RunParallel(jobs, options->threads);
    // Must follow RunParallel, as no drawing may be going on, and stands before the status check
    // so that a failed run frees the caches too.
    artgen::ReleaseFontCaches();
    if (!status) {
        std::fprintf(stderr, "artgen: %s\n", status.error().c_str());
        return 1;
    }
    return 0;
}
