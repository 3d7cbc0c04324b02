#pragma once
// The background tile of a cell and its border decorations.
#include "board/piece_types.h"
#include "engine/object.h"

#include <string>

namespace board {

class Node;

class Tile : public engine::Component {
public:
    Tile() { wantsUpdate = false; }

    TILE_TYPE type = TILE_TYPE::NONE;
    engine::Ref<Node> node;

    // Top, bottom, left, right borders on the sides that face no real tile.
    void SetBorder();
    void SetBorderTop();
    void SetBorderBottom();
    void SetBorderLeft();
    void SetBorderRight();

    bool NoTile() const { return type == TILE_TYPE::NONE || type == TILE_TYPE::PASS_THROUGH; }
    // `check` exists and has a light or dark tile.
    static bool TileNode(const Node* check);

    // The border name of one side: its first part, then the part chosen by the first
    // diagonal/side pair, then by the second pair.
    static std::string BorderName(const std::string& first, bool diagonal1, bool side1,
                                  const std::string& bevel1, const std::string& straight1,
                                  const std::string& corner1, bool diagonal2, bool side2,
                                  const std::string& bevel2, const std::string& straight2,
                                  const std::string& corner2);

private:
    void PlaceBorder(const std::string& folder, const std::string& name, engine::Vec3 offset);
    float borderPosition = 0.55f;  // distance from the tile's centre to a border piece
};

}  // namespace board
