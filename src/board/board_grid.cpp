// The grid of the board: geometry, cells and the layers built from the level description.
#include "board/board.h"
#include "board/configure.h"
#include "board/item.h"
#include "board/layers/cage.h"
#include "board/layers/tile.h"
#include "board/layers/waffle.h"
#include "board/level_loader.h"
#include "engine/engine.h"

#include <algorithm>

namespace board {

using engine::Vec3;

const Configure& Board::configure() const { return *Configure::instance; }

// Looks the board up by its object's name, so renaming the object makes this return null.
Board* Board::Find() {
    engine::GameObject* object = engine::Find("Board");
    return object ? object->GetComponent<Board>() : nullptr;
}

// Row by row from the top-left: with 9 columns, row 2 and column 3 give 2 * 9 + 3 = 21. The layer
// data and the node markers use the same order.
int Board::NodeOrder(int i, int j) const { return i * level().column + j; }

// Centres the grid on the board's origin, then lowers it by 1. With 9 columns and 9 rows the first
// cell lies 4 cell sizes to the left and 4 up, less that 1.
Vec3 Board::CalculateFirstNodePosition() const {
    const LevelLoader& description = level();
    return {-(description.column - 1) * kNodeSize / 2, (description.row - 1) * kNodeSize / 2 - 1.0f, 0};
}

// Gives the position where the first piece at or below the cell is now, which during a fall
// differs from its cell's position. Move queues new pieces above it. Zero means that no piece was
// found, and GenerateNewItems takes a zero position as the sign to start from the top of the
// column.
Vec3 Board::ColumnFirstItemPosition(int i, int j) {
    for (Node* cell = GetNode(i, j); cell; cell = cell->BottomNeighbor())
        if (Item* piece = cell->item.get()) return piece->gameObject->localPosition;
    return Vec3::Zero();
}

// Keeps one entry per cell, null for an empty one, so an index in the list is also the cell's
// NodeOrder.
std::vector<Item*> Board::GetListItems() const {
    std::vector<Item*> items;
    items.reserve(nodes.size());
    for (Node* cell : nodes) items.push_back(cell->item.get());
    return items;
}

// Makes all cells first and then the layers on top of them. Borders wait until every tile has been
// made, and items come after tiles.
void Board::GenerateBoard() {
    const LevelLoader& description = level();
    nodes.clear();
    gridColumns = description.column;
    // New cells, though the old ones and their pieces may live on: what the scans and the hint
    // search took does not hold.
    PieceChanged();
    // The loops must run row by row, because a cell's index in nodes has to equal its NodeOrder.
    for (int i = 0; i < description.row; ++i) {
        for (int j = 0; j < description.column; ++j) {
            engine::GameObject* object = engine().Instantiate(Configure::NodePrefab(), gameObject);
            // Without a prefab a bare object with a Node still gives a working cell, so nodes
            // keeps its full length and the later indexes stay right.
            if (!object) object = engine().CreateObject("Node", gameObject);
            object->name = "Node " + std::to_string(NodeOrder(i, j));
            Node* cell = object->GetComponent<Node>();
            if (!cell) cell = object->AddComponent<Node>();
            cell->board = this;
            cell->i = i;
            cell->j = j;
            nodes.push_back(cell);
        }
    }
    GenerateTileLayer();
    GenerateTileBorder();
    GenerateWaffleLayer();
    GenerateItemLayer();
    GenerateCageLayer();
    GenerateCollectibleBoxByColumn();
    GenerateCollectibleBoxByNode();
}

namespace {

// The layer's code of a cell, or 0 when the layer is shorter than the grid.
template <typename Enum>
Enum LayerAt(const std::vector<Enum>& layer, int order) {
    return order >= 0 && static_cast<std::size_t>(order) < layer.size() ? layer[static_cast<std::size_t>(order)]
                                                                         : Enum{};
}

}  // namespace

void Board::GenerateTileLayer() {
    for (Node* cell : nodes) {
        const TILE_TYPE type = LayerAt(level().tileLayerData, cell->OrderOnBoard());
        std::string path;
        switch (type) {
            case TILE_TYPE::NONE:
            case TILE_TYPE::PASS_THROUGH: path = Configure::NoneTile(); break;
            case TILE_TYPE::LIGHT_TILE: path = Configure::LightTile(); break;
            case TILE_TYPE::DARD_TILE: path = Configure::DarkTile(); break;
            // An unlisted code leaves the cell without a tile, which is why other code checks tile
            // for null.
            default: continue;
        }
        engine::GameObject* object = engine().Instantiate(path, cell->gameObject, NodeLocalPosition(cell->i, cell->j));
        if (!object) continue;
        object->name = "Tile";
        Tile* tile = object->GetComponent<Tile>();
        if (!tile) tile = object->AddComponent<Tile>();
        // NONE and PASS_THROUGH share one prefab, so only this field tells them apart.
        // GenerateNewItems reads it to count the pass-through cells at the top of a column.
        tile->type = type;
        tile->node = cell;
        cell->tile = tile;
    }
}

void Board::GenerateTileBorder() {
    for (Node* cell : nodes)
        if (Tile* tile = cell->tile.get()) tile->SetBorder();
}

void Board::GenerateWaffleLayer() {
    for (Node* cell : nodes) {
        const WAFFLE_TYPE type = LayerAt(level().waffleLayerData, cell->OrderOnBoard());
        if (type == WAFFLE_TYPE::NONE) continue;
        // The enum's number is part of the prefab's name: value 2 loads waffle_2. Renumbering
        // WAFFLE_TYPE would load other prefabs.
        const std::string path = "Prefabs/Items/waffle_" + std::to_string(static_cast<int>(type));
        engine::GameObject* object = engine().Instantiate(path, cell->gameObject, NodeLocalPosition(cell->i, cell->j));
        if (!object) continue;
        object->name = "Waffle";
        Waffle* waffle = object->GetComponent<Waffle>();
        if (!waffle) waffle = object->AddComponent<Waffle>();
        waffle->type = type;
        waffle->node = cell;
        cell->waffle = waffle;
    }
}

// Cells that cannot store a piece get neither piece nor mask. The mask does not depend on whether
// GenerateItem made a piece.
void Board::GenerateItemLayer() {
    for (Node* cell : nodes) {
        if (!cell->CanStoreItem()) continue;
        cell->GenerateItem(LayerAt(level().itemLayerData, cell->OrderOnBoard()));
        if (auto* mask = engine().Instantiate(Configure::Mask(), cell->gameObject, NodeLocalPosition(cell->i, cell->j)))
            mask->name = "Mask";
    }
}

void Board::GenerateCageLayer() {
    for (Node* cell : nodes) {
        if (LayerAt(level().cageLayerData, cell->OrderOnBoard()) != CAGE_TYPE::CAGE_1) continue;
        engine::GameObject* object =
            engine().Instantiate(Configure::Cage1(), cell->gameObject, NodeLocalPosition(cell->i, cell->j));
        if (!object) continue;
        object->name = "Cage";
        Cage* cage = object->GetComponent<Cage>();
        if (!cage) cage = object->AddComponent<Cage>();
        cage->type = CAGE_TYPE::CAGE_1;
        cage->node = cell;
        cell->cage = cage;
        // A cage makes the piece in its cell immovable, so whatever scans and the hint search
        // remembered about the board no longer holds.
        PieceChanged();
    }
}

namespace {

// Boxes are placed only if at least one of the four targets asks for collectibles; otherwise the
// level's markers are ignored.
bool HasCollectibleTarget(const LevelLoader& description) {
    for (TARGET_TYPE type : {description.target1Type, description.target2Type, description.target3Type,
                             description.target4Type})
        if (type == TARGET_TYPE::COLLECTIBLE) return true;
    return false;
}

// The box hangs 0.76 below the cell's centre and is a child of the cell.
void PlaceBox(Board& board, Node& cell) {
    const Vec3 at = board.NodeLocalPosition(cell.i, cell.j) - Vec3(0, 0.76f, 0);
    if (auto* box = board.engine().Instantiate(Configure::CollectibleBox(), cell.gameObject, at)) box->name = "Box";
}

}  // namespace

// A column marker stands for the bottom cell of that column, row 8 on a board of 9 rows. It is
// skipped when that cell does not exist or cannot store a piece.
void Board::GenerateCollectibleBoxByColumn() {
    if (!HasCollectibleTarget(level())) return;
    for (int column : level().collectibleCollectColumnMarkers) {
        Node* cell = GetNode(level().row - 1, column);
        if (cell && cell->CanStoreItem()) PlaceBox(*this, *cell);
    }
}

// Markers here are cell orders, so a box can stand in any row: with 9 columns, 21 means row 2,
// column 3. Walking the cells instead of the markers means that an order outside the grid matches
// nothing.
void Board::GenerateCollectibleBoxByNode() {
    if (!HasCollectibleTarget(level())) return;
    const auto& markers = level().collectibleCollectNodeMarkers;
    for (Node* cell : nodes)
        if (std::find(markers.begin(), markers.end(), cell->OrderOnBoard()) != markers.end()) PlaceBox(*this, *cell);
}

}  // namespace board
