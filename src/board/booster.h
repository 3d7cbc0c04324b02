#pragma once
// The booster bar's controller: arming, disarming and spending the five in-game boosters,
// what each does to the tapped piece, and the begin boosters applied at level start. It
// holds no layout: the bar's widgets are wired into the fields below and read back
// through the queries (shown, armed, interactable, amount).
#include "board/piece_types.h"
#include "board/play_seams.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/singleton.h"

#include <array>
#include <optional>
#include <vector>

namespace board {

class Board;
class Node;

class Booster : public engine::Component, public BoosterControl {
  public:
    static inline engine::Singleton<Booster> instance;
    static constexpr int kInGameBoosters = 5;  // SINGLE_BREAKER … OVEN_BREAKER
    static constexpr double kLineStep = 0.1;   // seconds between the cells of a row or column

    Board* board = nullptr;  // found when first needed
    engine::Ref<engine::GameObject> singleBooster, rowBooster, columnBooster, rainbowBooster, ovenBooster;
    engine::Ref<engine::GameObject> singleActive, rowActive, columnActive, rainbowActive, ovenActive;
    engine::Ref<engine::Text> singleAmount, rowAmount, columnAmount, rainbowAmount, ovenAmount;
    engine::Ref<PopupOpener> singleBoosterPopup, rowBoosterPopup, columnBoosterPopup, rainbowBoosterPopup,
        ovenBoosterPopup;

    Booster() { wantsUpdate = false; }
    void Awake() override;
    void Start() override;
    // The static instance goes with its object, also when a whole engine shuts down.
    ~Booster() override;

    // --- the bar ---
    void SingleBoosterClick() { Press(BOOSTER_TYPE::SINGLE_BREAKER); }
    void RowBoosterClick() { Press(BOOSTER_TYPE::ROW_BREAKER); }
    void ColumnBoosterClick() { Press(BOOSTER_TYPE::COLUMN_BREAKER); }
    void RainbowBoosterClick() { Press(BOOSTER_TYPE::RAINBOW_BREAKER); }
    void OvenBoosterClick() { Press(BOOSTER_TYPE::OVEN_BREAKER); }
    void ShowPopup(BOOSTER_TYPE check);
    void ActiveBooster(BOOSTER_TYPE check);
    void CancelBooster(BOOSTER_TYPE check);
    void BoosterComplete();

    // --- what the bar's widgets show ---
    // The first level on which the booster's button shows; 0 for a begin booster.
    static int UnlockLevel(BOOSTER_TYPE check);
    bool Shown(BOOSTER_TYPE check) const;
    bool Armed(BOOSTER_TYPE check) const;
    bool Interactable(BOOSTER_TYPE check) const;
    // The owned count in the progress store (all eight kinds).
    static int Amount(BOOSTER_TYPE check);

    // --- using the armed booster ---
    void BeginBooster() override;
    void DestroyBoosterItems(Item& item) override;
    void DestroySingleBooster(Item& boosterItem);
    engine::Routine DestroyRowBooster(engine::Ref<Item> boosterItem);
    engine::Routine DestroyColumnBooster(engine::Ref<Item> boosterItem);
    engine::Routine DestroyRainbowBooster(engine::Ref<Item> boosterItem);
    engine::Routine DestroyOvenBooster(engine::Ref<Item> boosterItem);

    // The marker on a cell chosen for the oven booster.
    static void AddOvenBoosterActive(Node& node);
    static void RemoveOvenBoosterActive(Node& node);

  private:
    struct Widgets {
        engine::Ref<engine::GameObject>* button;
        engine::Ref<engine::GameObject>* active;
        engine::Ref<engine::Text>* amount;
        engine::Ref<PopupOpener>* popup;
    };
    // The widgets of an in-game booster; none for the others.
    std::optional<Widgets> WidgetsOf(BOOSTER_TYPE check);
    void Press(BOOSTER_TYPE check);
    void ShowTutorialStep2(BOOSTER_TYPE check);
    void SetOthersInteractable(BOOSTER_TYPE check, bool value);
    void ShowAmount(BOOSTER_TYPE check);
    engine::Routine DestroyLine(std::vector<engine::Ref<Item>> line, BoardSound sound);
    Board* TheBoard();
    int Level() const;

    std::array<bool, kInGameBoosters> interactable{true, true, true, true, true};
};

}  // namespace board
