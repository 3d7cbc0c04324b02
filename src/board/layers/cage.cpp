/*
 * Reports the cell to its board when the cage over it goes.
 */
#include "board/layers/cage.h"

#include "board/board.h"
#include "board/node.h"

namespace board {

void Cage::OnDestroy() {
    if (Node* cell = node.get(); cell && cell->board) cell->board->PieceChanged(*cell);
}

}  // namespace board
