#pragma once
// A level as its author sees it: words per cell in the four layers and the properties as
// text, written out as the game's JSON file and as the Tiled map it comes from.
#include <string>
#include <utility>
#include <vector>

namespace levels {

struct LevelDesign {
    int number = 0;
    int columns = 0;
    int rows = 0;
    // One tile word per cell (cell number i × columns + j); "" leaves the cell empty.
    std::vector<std::string> tiles;
    std::vector<std::string> waffles;
    std::vector<std::string> items;
    std::vector<std::string> cages;
    std::vector<std::pair<std::string, std::string>> properties;  // in file order

    LevelDesign(int levelNumber, int columnCount, int rowCount);

    int Cell(int i, int j) const { return i * columns + j; }
    void Set(const std::string& key, const std::string& value);
};

// The game's level file: Tiled's early JSON form with the tileset embedded.
std::string ToGameJson(const LevelDesign& design);
// The Tiled source of the level, using the shared tileset ../Tileset/pemmora.tsx.
std::string ToTmx(const LevelDesign& design);
// The tileset: one picture per tile word, images/<word>.png.
std::string TilesetTsx();

// Properties Tiled stores as numbers; all others are texts.
bool IsIntProperty(const std::string& key);

}  // namespace levels
