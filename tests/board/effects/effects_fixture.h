#pragma once
// The play fixture with the piece rules reachable and any piece, waffle or cage placed on
// a calm board: cookies without a run (colours B G O P stepping by 2 along a row, by 1 down
// a column) above one extra row of red and yellow that holds the board's only move, so the
// board is not reshuffled as dead. Only what a test sets off is destroyed.
#include "board/board_areas.h"
#include "board/booster.h"
#include "board/bot.h"
#include "board/layers/cage.h"
#include "board/layers/waffle.h"
#include "board/obstacles.h"
#include "board/special_piece_effects.h"
#include "play_fixture.h"

#include <string>
#include <vector>

namespace board::testing {

class EffectsFixture : public PlayFixture {
  protected:
    // A calm rows × columns board (columns ≥ 4) and the move row below it.
    void CalmLevel(int rows, int columns) {
        std::vector<std::string> picture;
        for (int i = 0; i < rows; ++i) {
            std::string row;
            for (int j = 0; j < columns; ++j) row += "BGOP"[(i + 2 * j) % 4];
            picture.push_back(row);
        }
        std::string moveRow = "RRYR";  // the yellow and the red on its right swap into a run
        while (static_cast<int>(moveRow.size()) < columns) moveRow += moveRow.size() % 2 ? 'R' : 'Y';
        picture.push_back(moveRow.substr(0, static_cast<std::size_t>(columns)));
        calmRows = rows;
        Level(picture, {1, 2, 3, 4, 5, 6});  // the hint search looks at the colours in play
    }
    int calmRows = 0;

    std::size_t Cell(int i, int j) const { return static_cast<std::size_t>(i * levelData.column + j); }
    void Put(int i, int j, ITEM_TYPE type) { levelData.itemLayerData[Cell(i, j)] = type; }
    void PutWaffle(int i, int j, WAFFLE_TYPE type) { levelData.waffleLayerData[Cell(i, j)] = type; }
    void PutCage(int i, int j) { levelData.cageLayerData[Cell(i, j)] = CAGE_TYPE::CAGE_1; }
    void Target(TARGET_TYPE type, int amount, int color = 0) {
        levelData.target1Type = type;
        levelData.target1Amount = amount;
        levelData.target1Color = color;
    }

    SpecialPieceEffects& Specials() { return *board->gameObject->GetComponent<SpecialPieceEffects>(); }
    Obstacles& Rules() { return *board->gameObject->GetComponent<Obstacles>(); }

    void Frames(int count) {
        for (int k = 0; k < count; ++k) engine.Step(1.0f / 60);
    }

    // Over the calm rows: 'x' where a piece is being destroyed (or already gone), '.' elsewhere.
    std::vector<std::string> Doomed() const {
        std::vector<std::string> rows;
        for (int i = 0; i < calmRows; ++i) {
            std::string row;
            for (int j = 0; j < levelData.column; ++j) {
                const Item* piece = At(i, j);
                row += !piece || piece->destroying ? 'x' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Sets the piece off and gives the chain a few frames, well inside one destroy time.
    std::vector<std::string> DoomedAfterDestroying(int i, int j, int frames = 3) {
        At(i, j)->Destroy(false);
        Frames(frames);
        return Doomed();
    }

    void Drag(int fromI, int fromJ, int toI, int toJ) { DragCell(engine, *board, fromI, fromJ, toI, toJ); }

    int CountOnBoard(bool (*kind)(ITEM_TYPE), int color) const {
        int count = 0;
        for (Item* piece : board->GetListItems())
            if (piece && kind(piece->type) && piece->color == color) ++count;
        return count;
    }
};

}  // namespace board::testing
