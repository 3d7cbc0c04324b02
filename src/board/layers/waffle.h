#pragma once
// The waffle underlay of a cell; its type is the number of layers left.
#include "board/piece_types.h"
#include "engine/object.h"

namespace board {

class Node;

class Waffle : public engine::Component {
public:
    Waffle() { wantsUpdate = false; }
    WAFFLE_TYPE type = WAFFLE_TYPE::NONE;
    engine::Ref<Node> node;
};

}  // namespace board
