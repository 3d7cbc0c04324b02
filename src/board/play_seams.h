#pragma once
// What the board asks of the play scene around it: the interface strips, popups, the
// tutorial, sounds, effect pools, the special-piece effects, the obstacles and the boosters.
// Each is an interface that the module owning the feature implements; the board reaches it
// through the field or static instance named here and skips the call while it is absent.
#include "board/piece_types.h"
#include "engine/object.h"
#include "engine/singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

class Item;
class Node;

// The top strip of the play scene (moves, score, progress bar). Sets itself as `Board::UITop`.
class TopStrip : public engine::Component {
public:
    virtual void DecreaseMoves(bool effect) = 0;
    virtual void UpdateProgressBar(int score) = 0;
    virtual void UpdateScoreAmount(int score) = 0;
    // World position of the moves display (where the auto-play's gold stars start).
    virtual engine::Vec3 MovesWorldPosition() const = 0;
};

// The target strip. Sets itself as `Board::UITarget` and its icons as `Board::target1` … `target4`.
class TargetStrip : public engine::Component {
public:
    virtual void UpdateTargetAmount(int order) = 0;
};

// Opens one popup template under the scene's canvas (the board's `targetPopup` …).
class PopupOpener : public engine::Component {
public:
    virtual void OpenPopup() = 0;
};

// An open popup window, found by its "<template>(Clone)" name.
class PopupWindow : public engine::Component {
public:
    PopupWindow();
    ~PopupWindow() override;
    virtual void Close() = 0;

    // Closes the window of the object engine::Find(name) gives, if that object is a window.
    static void CloseNamed(std::string_view name);

private:
    // Every window of this thread's engines, in no order. While none of them sits on an
    // active object of the name, the search by name cannot end at a window and is not made.
    static thread_local std::vector<PopupWindow*> existing;
};

// The tutorial of the early levels (the object "Help" while a step shows).
class Tutorial : public engine::Component {
public:
    static inline engine::Singleton<Tutorial> instance;
    bool help = false;  // the level has a tutorial step to show
    int step = 0;
    engine::Ref<engine::GameObject> current;  // the overlay of the step shown last
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void HideOnSwapBack() = 0;
    // The map's side: the begin-booster step of the level whose popup just opened, and the
    // end of the tutorial for the level. A tutorial with no map steps leaves them be.
    virtual void ShowOnMap() {}
    virtual void SelfDisactive() {}
};

// The sounds the board and its pieces play.
enum class BoardSound {
    SWAP, SWAP_BACK, DROP, COOKIE_CRUSH, GINGERBREAD_EXPLODE, ROCK_CANDY_EXPLODE, MARSHMALLOW_EXPLODE,
    CHOCOLATE_EXPLODE, COLLECTIBLE_EXPLODE, BOMB_BREAKER, COLUMN_ROW_BREAKER, RAINBOW, COLLECT,
    POPUP_TARGET, POPUP_COMPLETED, POPUP_WIN, POPUP_LOSE, POPUP_NO_MATCHES, POPUP_AMAZING,
    POPUP_EXCELLENT, POPUP_GREAT, COLUMN_ROW_BREAKER_EXPLODE, BOMB_EXPLODE, RAINBOW_EXPLODE, WAFFLE_EXPLODE,
    CAGE_EXPLODE, GINGERBREAD, BUTTON_CLICK, SINGLE_BOOSTER, ROW_BOOSTER, COLUMN_BOOSTER, RAINBOW_BOOSTER,
    OVEN_BOOSTER,
};

class BoardAudio {
public:
    static inline engine::Singleton<BoardAudio> instance;
    virtual ~BoardAudio() = default;
    virtual void Play(BoardSound sound) = 0;
};

// Hands out prepared effect objects by resource path ("Effects/Rainbow").
class EffectPool {
public:
    static inline engine::Singleton<EffectPool> instance;
    virtual ~EffectPool() = default;
    virtual void Play(const std::string& resource, engine::Vec3 worldPosition) = 0;
};

// Special-piece effects and combinations.
class SpecialEffects {
public:
    static inline engine::Singleton<SpecialEffects> instance;
    virtual ~SpecialEffects() = default;
    // Runs the combination of two swapped special pieces (it starts the destroy cycle itself).
    virtual void Combine(Item& dragged, Item& partner) = 0;
    // The burst of a breaker or rainbow going off (by its `effect` and kind).
    virtual void Explode(Item& item) = 0;
    // The rainbow destroys every piece of `color` (end-of-level auto-play).
    virtual void DestroyItemsSameColor(int color, Item& rainbow) = 0;
};

// Obstacles and collectibles.
class ObstacleRules {
public:
    static inline engine::Singleton<ObstacleRules> instance;
    virtual ~ObstacleRules() = default;
    virtual void WaffleExplode(Node& node) = 0;
    // The cage of `node` absorbs a destroy of its piece.
    virtual void CageExplode(Node& node) = 0;
    virtual void DestroyNeighborItems(Item& item) = 0;
    virtual bool MoveGingerbread() = 0;
    virtual bool GenerateGingerbread() = 0;
    // Collectible types still needed on the board; none when the level collects nothing.
    virtual std::optional<std::vector<ITEM_TYPE>> CheckGenerateCollectible() = 0;
    virtual bool CheckGenerateMarshmallow() = 0;
};

// In-game and begin boosters.
class BoosterControl {
public:
    static inline engine::Singleton<BoosterControl> instance;
    virtual ~BoosterControl() = default;
    virtual void BeginBooster() = 0;
    virtual void DestroyBoosterItems(Item& item) = 0;
};

}  // namespace board
