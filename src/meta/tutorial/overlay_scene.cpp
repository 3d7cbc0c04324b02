/*
 * Gathers what a tutorial step shows from the live scene into the planner's input.
 * ReadOverlayScene fills in the screen measures and texts, then a SceneReader adds the lit
 * rectangles and the pointer's targets to the same OverlayInput. The measures have to come first,
 * because cell sizes and paddings are worked out from them, and pointing has to come last, because
 * it may take the lit rectangles as its targets. Cells, pieces and elements that are not found are
 * simply left out.
 */
#include "meta/tutorial/overlay_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/board.h"
#include "board/item.h"
#include "board/layers/cage.h"
#include "board/layers/waffle.h"
#include "board/level_loader.h"
#include "board/node.h"
#include "engine/engine.h"

namespace meta {

using board::TutorialPieces;
using board::TutorialPointer;
using engine::RectF;

namespace {

constexpr float kElementPadding = 10;   // reference units lit round an interface element
constexpr float kBoardPadding = 0.12f;  // world units lit round the board's cells

// Writes straight into the OverlayInput it was given, so that input must outlive it and have
// `unit` and `worldUnit` set before a method measures with them. The board is looked up once and
// may be null; the methods that start from the board check for that.
class SceneReader {
  public:
    SceneReader(engine::Engine& engine, OverlayInput& input)
        : engine(engine), input(input), board(board::Board::Find()) {}

    // A cell's pieces sit at its place on the board, in the board's space.
    RectF Cell(const board::Node& node) const {
        // Needs a board: callers pass only nodes they took from it, so the pointer is set by the
        // time this runs.
        const engine::Vec3 place = board->gameObject->position() + board->NodeLocalPosition(node.i, node.j);
        const engine::Vec2 centre = engine.WorldToScreen(place);
        const float half = board::Board::kNodeSize / 2 * input.worldUnit;
        return {centre.x - half, centre.y - half, 2 * half, 2 * half};
    }

    // Null for an index outside the board, an empty slot or a node that cannot be gone through, so
    // callers neither light nor point at such a cell.
    const board::Node* NodeAt(int cell) const {
        if (!board || cell < 0 || static_cast<std::size_t>(cell) >= board->nodes.size()) return nullptr;
        const board::Node* node = board->nodes[static_cast<std::size_t>(cell)];
        return node && node->CanGoThrough() ? node : nullptr;
    }

    void LightCells(const std::vector<int>& cells) {
        for (const int cell : cells)
            if (const board::Node* node = NodeAt(cell)) input.lit.push_back(Cell(*node));
    }

    // Where the pieces are now; for collectibles, also where they are collected.
    void LightPieces(TutorialPieces kind) {
        if (!board) return;
        for (const board::Node* node : board->nodes) {
            if (!node) continue;
            const board::Item* piece = node->item.get();
            const board::Waffle* waffle = node->waffle.get();
            // A missing item or waffle is passed on as "none", so a cell without a piece can still
            // match by its waffle or cage.
            if (board::CellShows(kind, piece ? piece->type : board::ITEM_TYPE::NONE,
                                 waffle && waffle->type != board::WAFFLE_TYPE::NONE, node->HasCage()))
                input.lit.push_back(Cell(*node));
        }
        const board::LevelLoader* level = board::LevelLoader::instance.get();
        if (kind != TutorialPieces::COLLECTIBLE || !level) return;
        // A copy, since the column markers are appended to it and the level's own list must not
        // grow. A column marker means the bottom cell of that column: with 9 rows of 7, column 2
        // becomes 8 * 7 + 2 = 58.
        std::vector<int> boxes = level->collectibleCollectNodeMarkers;
        for (const int column : level->collectibleCollectColumnMarkers)
            boxes.push_back((level->row - 1) * level->column + column);
        LightCells(boxes);
    }

    RectF BoardArea() const {
        RectF area{};
        for (const board::Node* node : board ? board->nodes : std::vector<board::Node*>{})
            if (node && node->CanGoThrough()) area = Union(area, Cell(*node));
        const float pad = kBoardPadding * input.worldUnit;
        // Emptiness is tested before padding; otherwise a board with no usable cell would give a
        // small lit square at the screen's origin.
        return area.w > 0 ? RectF{area.x - pad, area.y - pad, area.w + 2 * pad, area.h + 2 * pad} : RectF{};
    }

    void LightElement(const std::string& name) {
        if (name == board::TutorialStep::kBoard) {
            if (const RectF area = BoardArea(); area.w > 0) input.lit.push_back(area);
            return;
        }
        // "MovesCaption+MovesText": several objects lit as one.
        RectF area{};
        // Takes the names between the plus signs in turn. For the example, the plus is at 12, so
        // the next name starts at 13; no further plus is found, `min` turns that into the length,
        // 22, and `from` becomes 23, which ends the loop. Without `min`, adding 1 to npos would
        // wrap to 0 and start over for ever.
        for (std::size_t from = 0; from <= name.size();) {
            const std::size_t plus = std::min(name.find('+', from), name.size());
            if (const engine::GameObject* element = engine.Find(name.substr(from, plus - from)))
                area = Union(area, engine.ScreenRect(*element));
            from = plus + 1;
        }
        // No object found, or none with a size: nothing is lit, not even the padding.
        if (area.w <= 0 || area.h <= 0) return;
        const float pad = kElementPadding * input.unit;
        input.lit.push_back({area.x - pad, area.y - pad, area.w + 2 * pad, area.h + 2 * pad});
    }

    // Plain cookies that can be moved, the one nearest the board's middle first, then the
    // one nearest a spot two columns right and a row down from it, not its neighbour: the
    // pieces a booster step's arrows point at.
    std::vector<RectF> CookiesToPointAt(std::size_t count) const {
        std::vector<RectF> found;
        const board::LevelLoader* level = board::LevelLoader::instance.get();
        if (!board || !level) return found;
        const auto nearest = [&](float i, float j, const board::Node* besides) -> const board::Node* {
            const board::Node* best = nullptr;
            float bestDistance = std::numeric_limits<float>::max();
            for (const board::Node* node : board->nodes) {
                const board::Item* piece = node ? node->item.get() : nullptr;
                if (!piece || !piece->IsCookie() || !piece->Movable()) continue;
                // Both differences within 1 covers the eight cells around `besides` and that cell
                // itself, so the same cookie is not chosen twice.
                if (besides && std::abs(node->i - besides->i) <= 1 && std::abs(node->j - besides->j) <= 1)
                    continue;
                const float distance =
                    std::hypot(static_cast<float>(node->i) - i, static_cast<float>(node->j) - j);
                // Strictly nearer, so among equals the first in the board's order wins and the
                // choice stays the same for the same board.
                if (distance < bestDistance) best = node, bestDistance = distance;
            }
            return best;
        };
        // Rows and columns count from 0, so 9 rows have their middle at 4 and 8 rows at 3.5,
        // halfway between two.
        const board::Node* first = nearest(static_cast<float>(level->row - 1) / 2,
                                           static_cast<float>(level->column - 1) / 2, nullptr);
        if (!first) return found;
        found.push_back(Cell(*first));
        if (count < 2) return found;
        if (const board::Node* second =
                nearest(static_cast<float>(first->i + 1), static_cast<float>(first->j + 2), first))
            found.push_back(Cell(*second));
        return found;
    }

    void Point(const board::TutorialStep& step) {
        // Set even when no target is found below: the planner then draws no arrow or hand, but
        // still chooses the panel's side by the pointer.
        input.pointer = step.pointer;
        if (step.pointer == TutorialPointer::NONE) return;
        // A swap takes precedence over an element. Arrows get only its first cell; the hand needs
        // both, and the planner leaves it out when there are fewer than two targets.
        if (step.swap) {
            const board::Node* from = NodeAt(step.swap->firstCell);
            const board::Node* to = NodeAt(step.swap->secondCell);
            if (from) input.targets.push_back(Cell(*from));
            if (to && step.pointer == TutorialPointer::HAND) input.targets.push_back(Cell(*to));
            return;
        }
        if (step.element == board::TutorialStep::kBoard) {
            input.targets = CookiesToPointAt(step.pointer == TutorialPointer::TWO_ARROWS ? 2 : 1);
            return;
        }
        input.targets = input.lit;
    }

  private:
    engine::Engine& engine;
    OverlayInput& input;
    board::Board* board;
};

}  // namespace

OverlayInput ReadOverlayScene(engine::Engine& engine, const board::TutorialStep& step) {
    OverlayInput input;
    input.screen = engine.ScreenSize();
    input.unit = engine.CanvasScale();
    input.worldUnit = engine.camera.PixelsPerUnit(input.screen.y);
    input.text = step.text;
    input.next = step.next;
    input.skip = step.skip;
    SceneReader scene(engine, input);
    // The order of these calls is the order of the lit rectangles, and so decides which of them
    // get the arrows when Point uses them as targets.
    scene.LightCells(step.highlight);
    if (step.shows != TutorialPieces::NONE) scene.LightPieces(step.shows);
    if (!step.element.empty()) scene.LightElement(step.element);
    scene.Point(step);
    return input;
}

}  // namespace meta
