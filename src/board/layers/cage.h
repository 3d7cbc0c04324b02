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
};

}  // namespace board
