#pragma once
// How obstacles and collectibles behave: waffles and cages losing layers, the damage a
// destroyed piece does to the obstacles next to it, gingerbread appearing in the bottom row
// and climbing one cell per move, and which collectibles and marshmallows the refill may
// bring in. Lives on the "Board" object.
#include "board/piece_types.h"
#include "board/play_seams.h"
#include "engine/object.h"

#include <array>
#include <optional>
#include <vector>

namespace board {

class Board;

class Obstacles : public engine::Component, public ObstacleRules {
  public:
    Obstacles() { wantsUpdate = false; }
    void Awake() override;
    // The static instance goes with its object, also when a whole engine shuts down.
    ~Obstacles() override;

    // --- cell layers ---
    void WaffleExplode(Node& node) override;
    void CageExplode(Node& node) override;

    // --- neighbour damage: marshmallows, chocolate, rock candy of the piece's colour ---
    void DestroyNeighborItems(Item& item) override;

    // --- gingerbread ---
    bool MoveGingerbread() override;
    bool GenerateGingerbread() override;
    // Turns the piece in place into the gingerbread `check`, unless it or the piece above it
    // already is one.
    void ChangeToGingerbread(Item& item, ITEM_TYPE check);
    bool IsGingerbreadTarget() const;
    std::vector<Item*> GingerbreadOnBoard() const;

    // --- refill ---
    std::optional<std::vector<ITEM_TYPE>> CheckGenerateCollectible() override;
    bool CheckGenerateMarshmallow() override;
    static ITEM_TYPE ColorToCollectible(int color);
    // Collectibles on the board: all with colour 0, else those of that number.
    int CollectibleOnBoard(int color) const;
    int MarshmallowOnBoard() const;

    // The remaining amount of a target type over the four slots.
    int TargetLeft(TARGET_TYPE type) const;

  private:
    bool HasTarget(TARGET_TYPE type) const;
    // The pieces of `around` that `wanted` accepts, destroyed in that order.
    template <typename Wanted>
    static void DestroyNeighbors(const std::array<Item*, 4>& around, Wanted wanted);

    Board* board = nullptr;
};

}  // namespace board
