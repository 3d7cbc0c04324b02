/*
 * Frames the tiled area of the board by putting a border piece on each side of a tile that faces
 * no light or dark tile. Each side looks at its diagonal and side neighbours to pick a picture
 * that joins up with the borders around it, and PlaceBorder then creates it. A cell without a real
 * tile or without a node gets no border.
 */
#include "board/layers/tile.h"

#include "board/configure.h"
#include "board/node.h"
#include "engine/engine.h"

namespace board {

// Accepts null, so a neighbour that does not exist counts as a cell without a tile.
bool Tile::TileNode(const Node* check) {
    if (!check || !check->tile) return false;
    return check->tile->type == TILE_TYPE::LIGHT_TILE || check->tile->type == TILE_TYPE::DARD_TILE;
}

// In each pair the diagonal outranks the side, and the corner is left for when both are false. For
// the top side, a tile at top left and one at right only give "top_" + "left_bevel_" + "top". The
// first pair's parts end in an underscore and the second pair's do not, because the name ends
// there.
std::string Tile::BorderName(const std::string& first, bool diagonal1, bool side1, const std::string& bevel1,
                             const std::string& straight1, const std::string& corner1, bool diagonal2, bool side2,
                             const std::string& bevel2, const std::string& straight2,
                             const std::string& corner2) {
    std::string name = first;
    name += diagonal1 ? bevel1 : side1 ? straight1 : corner1;
    name += diagonal2 ? bevel2 : side2 ? straight2 : corner2;
    return name;
}

void Tile::SetBorder() {
    SetBorderTop();
    SetBorderBottom();
    SetBorderLeft();
    SetBorderRight();
}

void Tile::SetBorderTop() {
    if (NoTile() || !node || TileNode(node->TopNeighbor())) return;
    const auto name = BorderName("top_", TileNode(node->TopLeftNeighbor()), TileNode(node->LeftNeighbor()),
                                 "left_bevel_", "top_", "left_corner_", TileNode(node->TopRightNeighbor()),
                                 TileNode(node->RightNeighbor()), "right_bevel", "top", "right_corner");
    PlaceBorder(Configure::TileBorderTop(), name, {0, borderPosition, 0});
}

void Tile::SetBorderBottom() {
    if (NoTile() || !node || TileNode(node->BottomNeighbor())) return;
    const auto name = BorderName("bottom_", TileNode(node->BottomLeftNeighbor()), TileNode(node->LeftNeighbor()),
                                 "left_bevel_", "bottom_", "left_corner_", TileNode(node->BottomRightNeighbor()),
                                 TileNode(node->RightNeighbor()), "right_bevel", "bottom", "right_corner");
    PlaceBorder(Configure::TileBorderBottom(), name, {0, -borderPosition, 0});
}

void Tile::SetBorderLeft() {
    if (NoTile() || !node || TileNode(node->LeftNeighbor())) return;
    const auto name = BorderName("left_", TileNode(node->TopLeftNeighbor()), TileNode(node->TopNeighbor()),
                                 "top_bevel_", "left_", "top_corner_", TileNode(node->BottomLeftNeighbor()),
                                 TileNode(node->BottomNeighbor()), "bottom_bevel", "left", "bottom_corner");
    PlaceBorder(Configure::TileBorderLeft(), name, {-borderPosition, 0, 0});
}

void Tile::SetBorderRight() {
    if (NoTile() || !node || TileNode(node->RightNeighbor())) return;
    const auto name = BorderName("right_", TileNode(node->TopRightNeighbor()), TileNode(node->TopNeighbor()),
                                 "top_bevel_", "right_", "top_corner_", TileNode(node->BottomRightNeighbor()),
                                 TileNode(node->BottomNeighbor()), "bottom_bevel", "right", "bottom_corner");
    PlaceBorder(Configure::TileBorderRight(), name, {borderPosition, 0, 0});
}

// Folder and name are joined as they stand, so the folder must bring its own separator. When no
// object comes back for the name, that side stays bare and the other sides are unaffected.
void Tile::PlaceBorder(const std::string& folder, const std::string& name, engine::Vec3 offset) {
    auto* border = engine().Instantiate(folder + name);
    if (!border) return;
    border->name = name;
    border->SetPosition(gameObject->position() + offset);
    border->SetParent(gameObject, true);
}

}  // namespace board
