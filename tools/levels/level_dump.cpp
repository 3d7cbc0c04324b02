/*
 * Writes a loaded level as indented JSON, one key per loader field apart from the targets, which
 * are grouped, and with enumerators spelled by name. The ordered JSON type keeps the keys in the
 * order of the assignments, so two dumps line up for comparison, and moving an assignment changes
 * the output for every level. The loader is only read.
 */
#include "level_dump.h"

#include <nlohmann/json.hpp>

namespace levels {
namespace {

// Works for whichever enum board::ToString accepts. Order and duplicates are kept, so positions in
// the list still match the source vector, and an empty vector gives an empty array, not null.
template <typename Enum>
nlohmann::ordered_json Names(const std::vector<Enum>& values) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Enum value : values) list.push_back(std::string(board::ToString(value)));
    return list;
}

}  // namespace

std::string DumpLevel(const board::LevelLoader& l) {
    nlohmann::ordered_json out;
    out["column"] = l.column;
    out["row"] = l.row;
    out["moves"] = l.moves;
    out["tileLayerData"] = Names(l.tileLayerData);
    out["waffleLayerData"] = Names(l.waffleLayerData);
    out["itemLayerData"] = Names(l.itemLayerData);
    out["cageLayerData"] = Names(l.cageLayerData);
    out["usingCookies"] = Names(l.usingCookies);
    out["usingColors"] = l.usingColors;
    out["cookieWeight"] = l.cookieWeight;
    out["usingGingerbreads"] = Names(l.usingGingerbreads);
    out["gingerbreadWeight"] = l.gingerbreadWeight;
    out["gingerbreadMarkers"] = l.gingerbreadMarkers;
    out["maxGingerbread"] = l.maxGingerbread;
    // Gathers the twelve separate target fields so that one loop can write them; entry 0 becomes
    // "target1".
    const struct {
        board::TARGET_TYPE type;
        int amount, color;
    } targets[] = {{l.target1Type, l.target1Amount, l.target1Color},
                   {l.target2Type, l.target2Amount, l.target2Color},
                   {l.target3Type, l.target3Amount, l.target3Color},
                   {l.target4Type, l.target4Amount, l.target4Color}};
    for (int n = 0; n < 4; ++n) {
        out["target" + std::to_string(n + 1)] = {{"type", std::string(board::ToString(targets[n].type))},
                                                 {"amount", targets[n].amount},
                                                 {"color", targets[n].color}};
    }
    out["score1Star"] = l.score1Star;
    out["score2Star"] = l.score2Star;
    out["score3Star"] = l.score3Star;
    out["targetText"] = l.targetText;
    out["collectibleCollectColumnMarkers"] = l.collectibleCollectColumnMarkers;
    out["collectibleCollectNodeMarkers"] = l.collectibleCollectNodeMarkers;
    out["collectibleGenerateMarkers"] = l.collectibleGenerateMarkers;
    out["collectibleMaxOnBoard"] = l.collectibleMaxOnBoard;
    out["marshmallowMoreThanTarget"] = l.marshmallowMoreThanTarget;
    out["cake"] = l.cake;
    return out.dump(1) + "\n";
}

}  // namespace levels
