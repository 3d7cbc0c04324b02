#pragma once
// The cage over a cell: the piece under it cannot move, and the cage takes its destroys.
#include "board/piece_types.h"
#include "engine/object.h"

namespace board {

class Node;

class Cage : public engine::Component {
public:
    Cage() { wantsUpdate = false; }
    CAGE_TYPE type = CAGE_TYPE::NONE;
    engine::Ref<Node> node;
    // The hint search keeps the cells as it took them: a cage that goes tells its cell.
    void OnDestroy() override;
};

}  // namespace board
