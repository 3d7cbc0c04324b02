/*
 * Takes an in-game booster from a press on the bar to the spent stock. Press opens a popup when
 * none is owned, disarms a booster that is already armed, or arms the pressed one by writing it to
 * the board's `booster` field. That field is shared with the code that applies the booster to a
 * piece, and BoosterComplete then clears it and takes one from the stock. Per-type data sits in
 * two tables, so most methods look a type up instead of branching on it.
 */
#include "board/booster.h"

#include "board/board.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "engine/engine.h"

#include <string>

namespace board {

using engine::GameObject;

namespace {

// Each booster's stock in the progress store, its save operation and the level from which
// its button shows (0: a begin booster, not on the bar).
struct Stock {
    BOOSTER_TYPE type;
    // Pointers to members rather than to values: a row holds no data itself and needs a live
    // GameData to be read or saved through.
    int GameData::*count;
    void (GameData::*save)(int);
    int unlockLevel;
};

constexpr Stock kStocks[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, &GameData::singleBreaker, &GameData::SaveSingleBreaker, 7},
    {BOOSTER_TYPE::COLUMN_BREAKER, &GameData::columnBreaker, &GameData::SaveColumnBreaker, 15},
    {BOOSTER_TYPE::ROW_BREAKER, &GameData::rowBreaker, &GameData::SaveRowBreaker, 12},
    {BOOSTER_TYPE::RAINBOW_BREAKER, &GameData::rainbowBreaker, &GameData::SaveRainbowBreaker, 18},
    {BOOSTER_TYPE::OVEN_BREAKER, &GameData::ovenBreaker, &GameData::SaveOvenBreaker, 25},
    {BOOSTER_TYPE::BEGIN_FIVE_MOVES, &GameData::beginFiveMoves, &GameData::SaveBeginFiveMoves, 0},
    {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, &GameData::beginRainbow, &GameData::SaveBeginRainbow, 0},
    {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, &GameData::beginBombBreaker, &GameData::SaveBeginBombBreaker, 0},
};

// Null for a type without a row, such as NONE, so callers check the result before using it.
const Stock* StockOf(BOOSTER_TYPE type) {
    for (const Stock& stock : kStocks)
        if (stock.type == type) return &stock;
    return nullptr;
}

// Relies on the in-game boosters holding the enum values 1 to 5 without a gap; NONE and the begin
// boosters must stay outside that range.
bool InGame(BOOSTER_TYPE type) {
    const int value = static_cast<int>(type);
    return value >= 1 && value <= Booster::kInGameBoosters;
}

// Value 1 maps to slot 0 and value 5 to slot 4. Check InGame first, because a value of 0 would
// wrap round to a huge index.
std::size_t IndexOf(BOOSTER_TYPE type) {
    return static_cast<std::size_t>(static_cast<int>(type) - 1);
}

// The tutorial's second step of a booster's introduction level: its overlay and name.
struct BoosterIntroduction {
    BOOSTER_TYPE type;
    int level;
    std::string (*overlay)();
};

// The row order matters: Start uses a row's position as the tutorial's sibling index.
constexpr BoosterIntroduction kBoosterIntroductions[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, 7, &Configure::Level7Step2},
    {BOOSTER_TYPE::ROW_BREAKER, 12, &Configure::Level12Step2},
    {BOOSTER_TYPE::COLUMN_BREAKER, 15, &Configure::Level15Step2},
    {BOOSTER_TYPE::RAINBOW_BREAKER, 18, &Configure::Level18Step2},
    {BOOSTER_TYPE::OVEN_BREAKER, 25, &Configure::Level25Step2},
};

}  // namespace

// The first instance wins. A later one destroys its own object and returns before it can replace
// either registered pointer.
void Booster::Awake() {
    if (instance && instance != this) {
        engine().Destroy(gameObject);
        return;
    }
    instance = this;
    BoosterControl::instance = this;
}

Booster::~Booster() {
    // A duplicate that Awake turned away also ends here, and must not clear the pointers of the
    // instance still in use.
    if (instance != this) return;
    instance = nullptr;
    BoosterControl::instance = nullptr;
}

// A failed search is not remembered, so the next call looks again; callers handle null.
Board* Booster::TheBoard() {
    if (!board) board = Board::Find();
    return board;
}

// Without a loader the level counts as 0, which is below every in-game unlock level and keeps the
// whole bar hidden.
int Booster::Level() const {
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

void Booster::Start() {
    TheBoard();
    for (const Stock& stock : kStocks) {
        const auto widgets = WidgetsOf(stock.type);
        // Begin boosters are in the stock table too but have no widgets on the bar.
        if (!widgets) continue;
        // On level 13, for example, the single (7) and row (12) buttons show, while column (15),
        // rainbow (18) and oven (25) stay hidden.
        if (GameObject* button = widgets->button->get()) button->SetActive(Shown(stock.type));
        if (Shown(stock.type)) ShowAmount(stock.type);
    }
    // On an introduction level the tutorial points at the new button.
    for (std::size_t k = 0; k < std::size(kBoosterIntroductions); ++k) {
        if (kBoosterIntroductions[k].level != Level() || !Tutorial::instance) continue;
        GameObject* help = Tutorial::instance->gameObject;
        help->SetParent(gameObject);
        // The index is the row in the introduction table: level 12 is the second row, so the
        // tutorial goes to sibling index 1.
        help->SetSiblingIndex(static_cast<int>(k));
    }
}

int Booster::UnlockLevel(BOOSTER_TYPE check) {
    const Stock* stock = StockOf(check);
    return stock ? stock->unlockLevel : 0;
}

bool Booster::Shown(BOOSTER_TYPE check) const {
    return InGame(check) && Level() >= UnlockLevel(check);
}

bool Booster::Armed(BOOSTER_TYPE check) const {
    // Reads the cached pointer because a const method cannot call TheBoard; until the board has
    // been found, nothing counts as armed.
    return board && check != BOOSTER_TYPE::NONE && board->booster == check;
}

bool Booster::Interactable(BOOSTER_TYPE check) const {
    return InGame(check) && interactable[IndexOf(check)];
}

// Gives 0 when the type has no row or the progress store does not exist, which Press treats as
// nothing owned.
int Booster::Amount(BOOSTER_TYPE check) {
    const Stock* stock = StockOf(check);
    return stock && GameData::instance ? GameData::instance.get()->*(stock->count) : 0;
}

// Hands out pointers to this component's own fields, so they are valid only as long as it lives.
// The references behind them may still be empty, hence the null checks after each get().
std::optional<Booster::Widgets> Booster::WidgetsOf(BOOSTER_TYPE check) {
    switch (check) {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return Widgets{&singleBooster, &singleActive, &singleAmount, &singleBoosterPopup};
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return Widgets{&columnBooster, &columnActive, &columnAmount, &columnBoosterPopup};
        case BOOSTER_TYPE::ROW_BREAKER:
            return Widgets{&rowBooster, &rowActive, &rowAmount, &rowBoosterPopup};
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return Widgets{&rainbowBooster, &rainbowActive, &rainbowAmount, &rainbowBoosterPopup};
        case BOOSTER_TYPE::OVEN_BREAKER:
            return Widgets{&ovenBooster, &ovenActive, &ovenAmount, &ovenBoosterPopup};
        default:
            return std::nullopt;
    }
}

void Booster::ShowAmount(BOOSTER_TYPE check) {
    const auto widgets = WidgetsOf(check);
    if (engine::Text* label = widgets ? widgets->amount->get() : nullptr)
        label->text = std::to_string(Amount(check));
}

// While a booster is armed the other buttons are not interactable, so a press that finds one armed
// comes from its own button and cancels it.
void Booster::Press(BOOSTER_TYPE check) {
    Board* b = TheBoard();
    // A greyed-out button does not react.
    if (!b || !Interactable(check) || b->state != GAME_STATE::WAITING_USER_SWAP || b->lockSwap) return;
    Board::PlaySound(BoardSound::BUTTON_CLICK);
    // The first wave after an oven exchange scores nothing.
    b->dropTime = check == BOOSTER_TYPE::OVEN_BREAKER ? 0 : 1;
    // Comes before the stock is checked, so the tutorial moves on even if the press ends in a
    // popup.
    ShowTutorialStep2(check);
    if (Amount(check) <= 0)
        ShowPopup(check);
    else if (b->booster != BOOSTER_TYPE::NONE)
        CancelBooster(check);
    else
        ActiveBooster(check);
}

void Booster::ShowTutorialStep2(BOOSTER_TYPE check) {
    Tutorial* help = Tutorial::instance.get();
    if (!help) return;
    for (const BoosterIntroduction& step : kBoosterIntroductions) {
        // Both must match: pressing the row breaker on level 12 continues the tutorial, pressing
        // the single breaker there does not.
        if (step.type != check || step.level != Level()) continue;
        help->Hide();
        // Only step 1 leads to step 2; a later press hides the tutorial but creates no second
        // overlay.
        if (help->step != 1) return;
        if (GameObject* overlay = engine().Instantiate(step.overlay(), help->gameObject)) {
            overlay->name = "Level " + std::to_string(step.level) + " Step 2";
            overlay->localScale = engine::Vec3::One();
            help->current = overlay;
        }
        help->step = 2;
        return;
    }
}

void Booster::ShowPopup(BOOSTER_TYPE check) {
    const auto widgets = WidgetsOf(check);
    Board* b = TheBoard();
    if (!widgets || !b) return;
    // Press accepts input only in WAITING_USER_SWAP, so this state also blocks further booster
    // presses.
    b->state = GAME_STATE::OPENING_POPUP;
    if (PopupOpener* popup = widgets->popup->get()) popup->OpenPopup();
}

// Updates the flag that Press checks together with the visible button, and keeps the flag right
// even where no button is wired.
void Booster::SetOthersInteractable(BOOSTER_TYPE check, bool value) {
    for (const Stock& stock : kStocks) {
        if (!InGame(stock.type) || stock.type == check) continue;
        interactable[IndexOf(stock.type)] = value;
        // Always has a value here, since the InGame test above has skipped the types without
        // widgets.
        const auto widgets = WidgetsOf(stock.type);
        GameObject* button = widgets->button->get();
        if (auto* pressable = button ? button->GetComponent<engine::Button>() : nullptr)
            pressable->interactable = value;
    }
}

void Booster::ActiveBooster(BOOSTER_TYPE check) {
    const auto widgets = WidgetsOf(check);
    Board* b = TheBoard();
    if (!widgets || !b) return;
    b->booster = check;
    if (GameObject* marker = widgets->active->get()) marker->SetActive(true);
    // The armed booster's own button stays enabled, so that a second press can cancel it.
    SetOthersInteractable(check, false);
}

void Booster::CancelBooster(BOOSTER_TYPE check) {
    if (Board* b = TheBoard()) b->booster = BOOSTER_TYPE::NONE;
    const auto widgets = WidgetsOf(check);
    if (!widgets) return;
    if (GameObject* marker = widgets->active->get()) marker->SetActive(false);
    // The cancelled booster's button was never disabled, so enabling the others restores the whole
    // bar.
    SetOthersInteractable(check, true);
}

void Booster::BoosterComplete() {
    Board* b = TheBoard();
    if (!b || b->booster == BOOSTER_TYPE::NONE) return;
    // Kept in a local because CancelBooster resets the board's field to NONE.
    const BOOSTER_TYPE used = b->booster;
    CancelBooster(used);
    const Stock* stock = StockOf(used);
    GameData* data = GameData::instance.get();
    // An empty stock is never saved as a negative count; the booster is disarmed all the same.
    if (!stock || !data || data->*(stock->count) < 1) return;
    (data->*(stock->save))(data->*(stock->count) - 1);
    // Follows the save because the label is read back from the store, not from the number just
    // computed.
    ShowAmount(used);
}

}  // namespace board
