#include "meta/play/ui_booster_popup.h"

#include <string>

#include "board/board.h"
#include "board/booster.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"

namespace meta {

using namespace engine;
using board::BOOSTER_TYPE;
using board::Configure;
using board::GameData;

namespace {

// What each buy popup sells: its prices, the owned count it sets, its template and look.
struct Offer {
    BOOSTER_TYPE type;
    int Configure::*price1;
    int Configure::*price2;
    void (GameData::*save)(int);
    const char* name;
    const char* icon;
    const char* title;
};

constexpr Offer kOffers[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, &Configure::singleBreakerCost1, &Configure::singleBreakerCost2,
     &GameData::SaveSingleBreaker, "SingleBoosterPopup", "UI/Boosters/single_breaker", "Lollipop"},
    {BOOSTER_TYPE::COLUMN_BREAKER, &Configure::columnBreakerCost1, &Configure::columnBreakerCost2,
     &GameData::SaveColumnBreaker, "ColumnBoosterPopup", "UI/Boosters/column_breaker", "Column breaker"},
    {BOOSTER_TYPE::ROW_BREAKER, &Configure::rowBreakerCost1, &Configure::rowBreakerCost2, &GameData::SaveRowBreaker,
     "RowBoosterPopup", "UI/Boosters/row_breaker", "Row breaker"},
    {BOOSTER_TYPE::RAINBOW_BREAKER, &Configure::rainbowBreakerCost1, &Configure::rainbowBreakerCost2,
     &GameData::SaveRainbowBreaker, "RainbowBoosterPopup", "UI/Boosters/rainbow_breaker", "Rainbow"},
    {BOOSTER_TYPE::OVEN_BREAKER, &Configure::ovenBreakerCost1, &Configure::ovenBreakerCost2,
     &GameData::SaveOvenBreaker, "OvenBoosterPopup", "UI/Boosters/oven_breaker", "Oven"},
    {BOOSTER_TYPE::BEGIN_FIVE_MOVES, &Configure::beginFiveMovesCost1, &Configure::beginFiveMovesCost2,
     &GameData::SaveBeginFiveMoves, "BeginBooster1Popup", "UI/Boosters/begin_five_moves", "+5 Moves"},
    {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, &Configure::beginRainbowCost1, &Configure::beginRainbowCost2,
     &GameData::SaveBeginRainbow, "BeginBooster2Popup", "UI/Boosters/begin_rainbow", "Rainbow start"},
    {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, &Configure::beginBombBreakerCost1, &Configure::beginBombBreakerCost2,
     &GameData::SaveBeginBombBreaker, "BeginBooster3Popup", "UI/Boosters/begin_bomb_breaker", "Bomb start"},
};

const Offer* OfferOf(BOOSTER_TYPE type) {
    for (const Offer& offer : kOffers)
        if (offer.type == type) return &offer;
    return nullptr;
}

std::string PathOf(const Offer& offer) { return std::string("Prefabs/PlayScene/") + offer.name; }

// The controller's amount label of an in-game booster.
Ref<Text>* AmountLabel(board::Booster& bar, BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return &bar.singleAmount;
        case BOOSTER_TYPE::COLUMN_BREAKER: return &bar.columnAmount;
        case BOOSTER_TYPE::ROW_BREAKER: return &bar.rowAmount;
        case BOOSTER_TYPE::RAINBOW_BREAKER: return &bar.rainbowAmount;
        case BOOSTER_TYPE::OVEN_BREAKER: return &bar.ovenAmount;
        default: return nullptr;
    }
}

bool InGame(BOOSTER_TYPE type) {
    const int value = static_cast<int>(type);
    return value >= 1 && value <= board::Booster::kInGameBoosters;
}

void BackToPlay() {
    if (board::Board* board = board::Board::Find()) board->state = board::GAME_STATE::WAITING_USER_SWAP;
}

void RegisterOffer(Resources& resources, const Offer& offer) {
    const BOOSTER_TYPE type = offer.type;
    RegisterPopupTemplate(resources, PathOf(offer), PopupStyle::SmallBlue(offer.title), [type, icon = offer.icon](PopupBuilder& popup) {
        auto* buy = popup.root.AddComponent<UIBoosterPopup>();
        buy->booster = type;
        buy->shopPopup = popup.root.AddComponent<PopupOpener>(kShopPopup);
        popup.AddImage("Icon", icon, {0, 60}, {130, 130});
        Ref<UIBoosterPopup> self = buy;
        const int amounts[] = {Configure::instance ? Configure::instance->package1Amount : 0,
                               Configure::instance ? Configure::instance->package2Amount : 0};
        Ref<Text>* costs[] = {&buy->cost1, &buy->cost2};
        for (int package = 1; package <= 2; ++package) {
            const float x = package == 1 ? -135.f : 135.f;
            const std::string number = std::to_string(package);
            popup.AddButton("BuyButton" + number, "x" + std::to_string(amounts[package - 1]), "green", {x, -90},
                            [self, package] {
                                if (auto* b = self.get()) b->BuyButtonClick(package);
                            },
                            {230, 90});
            popup.AddImage("Coin" + number, "UI/Icons/coin", {x - 35, -160}, {44, 44});
            *costs[package - 1] = OnFrame(popup.AddText("Cost" + number, "", {x + 25, -160}, 36, {110, 50}));
        }
        popup.AddCloseButton()->onClick.push_back([self] {
            if (auto* b = self.get()) b->CloseButtonClick();
        });
    });
}

}  // namespace

std::string UIBoosterPopup::TemplateOf(BOOSTER_TYPE type) {
    const Offer* offer = OfferOf(type);
    return offer ? PathOf(*offer) : std::string();
}

void UIBoosterPopup::RegisterTemplates(Resources& resources) {
    for (const Offer& offer : kOffers) RegisterOffer(resources, offer);
}

int UIBoosterPopup::Price(int package) const {
    const Offer* offer = OfferOf(booster);
    if (!offer || !Configure::instance) return 0;
    return Configure::instance->*(package == 1 ? offer->price1 : offer->price2);
}

void UIBoosterPopup::Start() {
    if (auto* label = cost1.get()) label->text = std::to_string(Price(1));
    if (auto* label = cost2.get()) label->text = std::to_string(Price(2));
}

Routine UIBoosterPopup::ResetButtonClick() {
    co_await WaitForSeconds(kClickGuard);
    clicking = false;
}

void UIBoosterPopup::BuyButtonClick(int package) {
    if (clicking) return;
    clicking = true;
    StartRoutine(ResetButtonClick());
    const Offer* offer = OfferOf(booster);
    GameData* data = GameData::instance;
    if (!offer || !data || !Configure::instance || (package != 1 && package != 2)) return;
    const int amount = package == 1 ? Configure::instance->package1Amount : Configure::instance->package2Amount;
    const int price = Price(package);
    if (data->playerCoin < price) {
        if (auto* shop = shopPopup.get()) shop->OpenPopup();
        return;
    }
    data->SavePlayerCoin(data->playerCoin - price);
    if (auto* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    (data->*(offer->save))(amount);
    // The level popup that sells the begin boosters belongs to the map; here they are
    // only bought.
    if (board::Booster* bar = board::Booster::instance; bar && InGame(booster)) {
        if (Text* text = AmountLabel(*bar, booster)->get()) text->text = std::to_string(amount);
        bar->ActiveBooster(booster);
    }
    // The window is on this object; one already on its way out is left alone.
    if (auto* window = gameObject->GetComponent<Popup>(); window && !gameObject->IsPendingDestroy())
        window->Close();
    if (InGame(booster)) BackToPlay();
}

void UIBoosterPopup::CloseButtonClick() { BackToPlay(); }

}  // namespace meta
