/*
 * Sells boosters for coins, with one popup template per row of the kOffers table. The builder in
 * RegisterOffer puts a UIBoosterPopup on the popup's root, tells it which booster it sells and
 * binds the two package buttons to BuyButtonClick. A purchase looks the offer up again by type,
 * takes the coins, stores the amount, then updates either the map's level popup or the in-game
 * booster bar. The prices and amounts come from Configure and the coins from GameData, so both
 * singletons must exist for a sale to go through.
 */
#include "meta/play/ui_booster_popup.h"

#include <string>

#include "board/board.h"
#include "board/booster.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "engine/components.h"
#include "engine/routine.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::BOOSTER_TYPE;
using board::Configure;
using board::GameData;

namespace {

// What each buy popup sells: its prices, the owned count it sets, its template and look.
struct Offer {
    BOOSTER_TYPE type;
    // Prices are held as pointers to Configure members, not as numbers, so the table can be
    // constexpr and still give the values Configure holds when Price is called.
    int Configure::*price1;
    int Configure::*price2;
    // Called with the package's amount as it is; nothing is added to it here.
    void (GameData::*save)(int);
    const char* path;  // the template
    const char* icon;
    const char* title;
    const char* does;  // what it does, in a line or two
};

// Rows are found by type, so their order is free, but a type must appear once: OfferOf stops at
// the first match. The begin boosters take their paths from kBeginBoosterPopups, whose order of
// five moves, rainbow, bomb must match the rows here.
constexpr Offer kOffers[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, &Configure::singleBreakerCost1, &Configure::singleBreakerCost2,
     &GameData::SaveSingleBreaker, "Prefabs/PlayScene/SingleBoosterPopup", "UI/Boosters/single_breaker",
     "Lollipop", "Breaks any one piece you tap."},
    {BOOSTER_TYPE::COLUMN_BREAKER, &Configure::columnBreakerCost1, &Configure::columnBreakerCost2,
     &GameData::SaveColumnBreaker, "Prefabs/PlayScene/ColumnBoosterPopup", "UI/Boosters/column_breaker",
     "Column breaker", "Clears the whole column of the piece you tap."},
    {BOOSTER_TYPE::ROW_BREAKER, &Configure::rowBreakerCost1, &Configure::rowBreakerCost2,
     &GameData::SaveRowBreaker, "Prefabs/PlayScene/RowBoosterPopup", "UI/Boosters/row_breaker", "Row breaker",
     "Clears the whole row of the piece you tap."},
    {BOOSTER_TYPE::RAINBOW_BREAKER, &Configure::rainbowBreakerCost1, &Configure::rainbowBreakerCost2,
     &GameData::SaveRainbowBreaker, "Prefabs/PlayScene/RainbowBoosterPopup", "UI/Boosters/rainbow_breaker",
     "Rainbow", "Turns the piece you tap into a rainbow cookie."},
    {BOOSTER_TYPE::OVEN_BREAKER, &Configure::ovenBreakerCost1, &Configure::ovenBreakerCost2,
     &GameData::SaveOvenBreaker, "Prefabs/PlayScene/OvenBoosterPopup", "UI/Boosters/oven_breaker", "Oven",
     "Shuffles every piece on the board."},
    {BOOSTER_TYPE::BEGIN_FIVE_MOVES, &Configure::beginFiveMovesCost1, &Configure::beginFiveMovesCost2,
     &GameData::SaveBeginFiveMoves, kBeginBoosterPopups[0], "UI/Boosters/begin_five_moves", "+5 Moves",
     "Start the level with five more moves."},
    {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, &Configure::beginRainbowCost1, &Configure::beginRainbowCost2,
     &GameData::SaveBeginRainbow, kBeginBoosterPopups[1], "UI/Boosters/begin_rainbow", "Rainbow start",
     "Start the level with a rainbow cookie on the board."},
    {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, &Configure::beginBombBreakerCost1, &Configure::beginBombBreakerCost2,
     &GameData::SaveBeginBombBreaker, kBeginBoosterPopups[2], "UI/Boosters/begin_bomb_breaker", "Bomb start",
     "Start the level with a bomb on the board."},
};

// Gives null for a type without a row, such as NONE; callers check for it.
const Offer* OfferOf(BOOSTER_TYPE type) {
    for (const Offer& offer : kOffers)
        if (offer.type == type) return &offer;
    return nullptr;
}

// The controller's amount label of an in-game booster.
Ref<Text>* AmountLabel(board::Booster& bar, BOOSTER_TYPE type) {
    // Covers the five in-game kinds. BuyButtonClick dereferences the result without a check, so a
    // kind that InGame accepts needs a case here as well.
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return &bar.singleAmount;
        case BOOSTER_TYPE::COLUMN_BREAKER: return &bar.columnAmount;
        case BOOSTER_TYPE::ROW_BREAKER: return &bar.rowAmount;
        case BOOSTER_TYPE::RAINBOW_BREAKER: return &bar.rainbowAmount;
        case BOOSTER_TYPE::OVEN_BREAKER: return &bar.ovenAmount;
        default: return nullptr;
    }
}

// Relies on the enum giving the in-game boosters the values 1 to kInGameBoosters without gaps; the
// begin boosters must lie outside that range.
bool InGame(BOOSTER_TYPE type) {
    const int value = static_cast<int>(type);
    return value >= 1 && value <= board::Booster::kInGameBoosters;
}

// Lets the board take swaps again. Where no board is found, as when the popup was opened from the
// map, nothing happens.
void BackToPlay() {
    if (board::Board* board = board::Board::Find()) board->state = board::GAME_STATE::WAITING_USER_SWAP;
}

void RegisterOffer(Resources& resources, const Offer& offer) {
    // Copied out of the offer for the builder to capture. The description is wrapped to 22
    // characters a line once, at registration, while the amounts below are read each time the
    // builder runs.
    const BOOSTER_TYPE type = offer.type;
    RegisterPopupTemplate(
        resources, offer.path, PopupStyle::SmallBlue(offer.title),
        [type, icon = offer.icon, does = WrapWords(offer.does, 22)](PopupBuilder& popup) {
            auto* buy = popup.root.AddComponent<UIBoosterPopup>();
            buy->booster = type;
            buy->shopPopup = popup.root.AddComponent<PopupOpener>(kShopPopup);
            // With no Configure both buttons read "x0", and BuyButtonClick refuses the sale.
            const Configure* settings = Configure::instance.get();
            const std::string amount1 = "x" + std::to_string(settings ? settings->package1Amount : 0);
            const std::string amount2 = "x" + std::to_string(settings ? settings->package2Amount : 0);
            // The booster and what it does, the player's coins, and two buttons each with its
            // amount and its price.
            // clang-format off
        const Widget widgets[] = {
            {.kind = Kind::Image, .name = "Icon", .content = icon, .at = {-190, 70}, .size = {130, 130}},
            {.kind = Kind::Label, .name = "Does", .content = does, .at = {70, 70}, .size = {360, 120}, .fontSize = 30,
             .skin = Skin::Frame},
            {.kind = Kind::Image, .name = "BalanceCoin", .content = "UI/Icons/coin", .at = {-50, -30}, .size = {44, 44}},
            {.kind = Kind::Label, .name = "Balance", .content = "0", .at = {30, -30}, .size = {140, 50}, .fontSize = 34,
             .skin = Skin::Frame},
            {.kind = Kind::Button, .name = "BuyButton1", .at = {-135, -125}, .size = {250, 100}, .skin = "green"},
            {.kind = Kind::Label, .name = "Amount1", .parent = "BuyButton1", .content = amount1, .at = {-62, 6},
             .size = {90, 60}, .fontSize = 38},
            {.kind = Kind::Image, .name = "Coin1", .parent = "BuyButton1", .content = "UI/Icons/coin", .at = {10, 6},
             .size = {40, 40}},
            {.kind = Kind::Label, .name = "Cost1", .parent = "BuyButton1", .at = {66, 6}, .size = {80, 50}, .fontSize = 34},
            {.kind = Kind::Button, .name = "BuyButton2", .at = {135, -125}, .size = {250, 100}, .skin = "green"},
            {.kind = Kind::Label, .name = "Amount2", .parent = "BuyButton2", .content = amount2, .at = {-62, 6},
             .size = {90, 60}, .fontSize = 38},
            {.kind = Kind::Image, .name = "Coin2", .parent = "BuyButton2", .content = "UI/Icons/coin", .at = {10, 6},
             .size = {40, 40}},
            {.kind = Kind::Label, .name = "Cost2", .parent = "BuyButton2", .at = {66, 6}, .size = {80, 50}, .fontSize = 34},
            {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
        };
            // clang-format on
            const Layout layout = popup.Add(widgets);
            // The names must match the layout above. The cost labels start without text and are
            // filled by Start; the balance starts at "0" and is kept current by LateUpdate.
            buy->cost1 = layout.Get<Text>("Cost1");
            buy->cost2 = layout.Get<Text>("Cost2");
            buy->balance = layout.Get<Text>("Balance");
            // The last argument is the package number, 1 or 2, that Price and BuyButtonClick
            // choose by.
            layout.OnClick("BuyButton1", *buy, &UIBoosterPopup::BuyButtonClick, 1);
            layout.OnClick("BuyButton2", *buy, &UIBoosterPopup::BuyButtonClick, 2);
            layout.OnClick("CloseButton", *buy, &UIBoosterPopup::CloseButtonClick);
        });
}

}  // namespace

// An empty string means that the type has no popup.
std::string UIBoosterPopup::TemplateOf(BOOSTER_TYPE type) {
    const Offer* offer = OfferOf(type);
    return offer ? std::string(offer->path) : std::string();
}

void UIBoosterPopup::RegisterTemplates(Resources& resources) {
    for (const Offer& offer : kOffers) RegisterOffer(resources, offer);
}

// The 0 given without an offer or Configure is for the labels only: BuyButtonClick rules out both
// cases before it asks for a price, so nothing is sold for 0 that way. Any package other than 1
// reads as the second.
int UIBoosterPopup::Price(int package) const {
    const Offer* offer = OfferOf(booster);
    if (!offer || !Configure::instance) return 0;
    return Configure::instance.get()->*(package == 1 ? offer->price1 : offer->price2);
}

void UIBoosterPopup::LateUpdate() {
    if (auto* label = balance.get())
        label->text = std::to_string(GameData::instance ? GameData::instance->playerCoin : 0);
}

// Fills the balance at once instead of leaving the layout's "0" until the next LateUpdate. Prices
// are written only here, so a later change in Configure would not show in an open popup.
void UIBoosterPopup::Start() {
    LateUpdate();
    if (auto* label = cost1.get()) label->text = std::to_string(Price(1));
    if (auto* label = cost2.get()) label->text = std::to_string(Price(2));
}

// Ends the guard that BuyButtonClick set, one second after the press.
Routine UIBoosterPopup::ResetButtonClick() {
    co_await WaitForSeconds(kClickGuard);
    clicking = false;
}

// Runs in a fixed order: guard, checks, payment, saving the amount, updating whoever shows the
// booster, closing the window, and last releasing the board.
void UIBoosterPopup::BuyButtonClick(int package) {
    if (clicking) return;
    clicking = true;
    // Started before the checks below, since several of them return early with the popup still
    // open; without it one refused press would leave the buttons dead.
    StartRoutine(ResetButtonClick());
    const Offer* offer = OfferOf(booster);
    GameData* data = GameData::instance.get();
    if (!offer || !data || !Configure::instance || (package != 1 && package != 2)) return;
    const int amount = package == 1 ? Configure::instance->package1Amount : Configure::instance->package2Amount;
    const int price = Price(package);
    // Having exactly the price is enough: 100 coins buy a package of 100 and leave 0, while 99
    // open the shop. The popup stays open beneath the shop, so the player can press again after
    // getting coins.
    if (data->playerCoin < price) {
        if (auto* shop = shopPopup.get()) shop->OpenPopup();
        return;
    }
    data->SavePlayerCoin(data->playerCoin - price);
    if (auto* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    (data->*(offer->save))(amount);
    // Begin boosters have no place on the in-game bar, so they take the other branch.
    if (!InGame(booster)) {
        // Bought from the map's level popup: it shows the count and switches the booster on.
        const int n = static_cast<int>(booster) - static_cast<int>(BOOSTER_TYPE::BEGIN_FIVE_MOVES) + 1;
        // The number n counts from 1 at BEGIN_FIVE_MOVES, so that booster gives 1 and the kind
        // with the next enum value gives 2. This holds only while the begin boosters are
        // consecutive in the enum. Open may give null, in which case the purchase is still saved.
        if (BeginBoosterChoice* choice = BeginBoosterChoice::Open()) choice->BeginBoosterBought(n, amount);
        CoinCounter::Refresh();
    } else if (board::Booster* bar = board::Booster::instance.get()) {
        // Shows the same amount that was just saved, then arms the booster.
        if (Text* text = AmountLabel(*bar, booster)->get()) text->text = std::to_string(amount);
        bar->ActiveBooster(booster);
    }
    // The window is on this object; one already on its way out is left alone.
    if (auto* window = gameObject->GetComponent<Popup>(); window && !gameObject->IsPendingDestroy())
        window->Close();
    // Comes last, so the board waits for a tap only once the booster is armed and the window told
    // to close.
    if (InGame(booster)) BackToPlay();
}

// Only releases the board; it does not close the window itself.
void UIBoosterPopup::CloseButtonClick() { BackToPlay(); }

}  // namespace meta
