// pemmora-levels: level tooling.
//   validate [FILES]     check level files (default: the whole pack); non-zero exit on problems
//   generate [ASSETS]    write the pack (Levels/*.json, *.tmx, Tileset/pemmora.tsx), except
//                        the hand-made levels of tools/levels/handmade.txt
//   dump FILE            print the description the game reads from FILE
#include "level_dump.h"
#include "level_pack.h"
#include "level_validator.h"

#include "board/atomic_file.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = PEMMORA_SOURCE_ASSETS;
const fs::path kHandmade = PEMMORA_HANDMADE_LIST;

// Returns 2 so that scripts can tell a wrong command line from the 1 used for failed work.
int Usage() {
    std::cerr << "usage: pemmora-levels validate [FILES...]\n"
                 "       pemmora-levels generate [ASSET_FOLDER]\n"
                 "       pemmora-levels dump FILE\n";
    return 2;
}

// Directory iteration has no guaranteed order, so the sort makes the report repeatable. Paths
// compare as text, so 10.json comes before 2.json.
std::vector<fs::path> PackFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kAssets / "Levels")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Takes the list by value because an empty one is replaced by the whole pack.
int Validate(std::vector<fs::path> files) {
    if (files.empty()) files = PackFiles();
    int failed = 0;
    for (const auto& file : files) {
        const auto problems = levels::ValidateFile(file);
        for (const auto& line : problems) std::cout << line << '\n';
        // Counts files, not problems: a file with three problems prints three lines but adds 1.
        failed += problems.empty() ? 0 : 1;
    }
    std::cout << files.size() << " level(s) checked, " << failed << " with problems\n";
    return failed == 0 ? 0 : 1;
}

bool Write(const fs::path& file, const std::string& text) {
    if (auto status = board::WriteFileAtomically(file, text); !status) {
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
    for (const auto& design : levels::DesignPack()) {
        // Skips both the .json and the .tmx, so a hand-made level is never overwritten here.
        if (handmade.contains(design.number)) continue;
        const auto stem = assets / "Levels" / std::to_string(design.number);
        // Write stands left of && so that it still runs once ok is false; one failed file doesn't
        // stop the rest, but the exit code stays 1.
        ok = Write(fs::path(stem.string() + ".json"), levels::ToGameJson(design)) && ok;
        ok = Write(fs::path(stem.string() + ".tmx"), levels::ToTmx(design)) && ok;
    }
    return ok ? 0 : 1;
}

int Dump(const fs::path& file) {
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

}  // namespace

int main(int argc, char** argv) {
    // Must come before argv[1] and argv + 2 are used: with argc 1 the range below would start past
    // its end. With argc 2 it is empty.
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::vector<fs::path> arguments(argv + 2, argv + argc);
    try {
        if (command == "validate") return Validate(arguments);
        // A wrong argument count matches no branch and falls through to the usage text, so
        // "generate a b" returns 2 and writes nothing.
        if (command == "generate" && arguments.size() <= 1)
            return Generate(arguments.empty() ? kAssets : arguments[0]);
        if (command == "dump" && arguments.size() == 1) return Dump(arguments[0]);
    } catch (const std::exception& error) {
        // Filesystem calls above throw on errors such as a missing Levels folder; they end here as
        // a message and exit code 1.
        std::cerr << "pemmora-levels: " << error.what() << '\n';
        return 1;
    }
    return Usage();
}
