/*
 * Shows the player's lives on the map, sells a refill in a popup and keeps the lives stored across
 * pauses and restarts. The state lives in progression::Lives, which each method fetches through
 * Lives::ForRun and does without when there is none. Life and LifePopup copy it into their labels
 * every frame, while a purchase charges GameData first and then adds lives, through the map's
 * counter if one is present. LifeKeeper saves on pause and quit, and loads on start and resume.
 */
#include "meta/map/life.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "engine/engine.h"
#include "meta/audio/audio_manager.h"
#include "meta/map/map_scene.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;
using progression::Lives;

namespace {
// clang-format off
constexpr Widget kLifeLayout[] = {
    {.kind = Kind::Image, .name = "Heart", .content = "UI/Icons/heart", .at = {-175, 40}, .size = {130, 130}},
    {.kind = Kind::Label, .name = "LifeRemain", .at = {70, 70}, .size = {380, 60}, .fontSize = 44,
     .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "NextLife", .at = {70, 12}, .size = {380, 44}, .fontSize = 28,
     .skin = Skin::Frame},
    {.name = "Price", .at = {0, -48}, .size = {200, 50}},
    {.kind = Kind::Image, .name = "PriceCoin", .parent = "Price", .content = "UI/Icons/coin", .at = {-40, 0},
     .size = {46, 46}},
    {.kind = Kind::Label, .name = "RecoveryCost", .parent = "Price", .at = {30, 0}, .size = {110, 50},
     .fontSize = 36, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "RecoveryButton", .content = "Refill", .at = {0, -130}, .size = {300, 96},
     .skin = "green"},
    {.kind = Kind::Button, .name = "OkButton", .content = "OK", .at = {0, -130}, .size = {240, 96},
     .skin = "blue"},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on
}  // namespace

// Null when the current scene has no life counter; callers then work on Lives directly.
Life* Life::Find() {
    GameObject* object = engine::Find(kObjectName);
    return object ? object->GetComponent<Life>() : nullptr;
}

// Labels are written only when their text differs, since this runs every frame. AddLife and
// ReduceLife also call it, so a change is visible without waiting for the next frame.
void Life::Update() {
    auto lives = Lives::ForRun();
    if (!lives) return;
    const DateTime now = Lives::Now();
    const std::string count = std::to_string(lives->Count(now));
    if (auto* label = lifeText.get(); label && label->text != count) label->text = count;
    std::string countdown = lives->CountdownText(now);
    if (auto* label = timerText.get(); label && label->text != countdown) label->text = std::move(countdown);
}

void Life::AddLife(int count) {
    if (auto lives = Lives::ForRun()) lives->AddLife(count, Lives::Now());
    Update();
}

void Life::ReduceLife(int) {
    if (auto lives = Lives::ForRun()) lives->ReduceLife(Lives::Now());
    Update();
}

// The count is checked before anything is taken, so a refusal changes nothing. Either branch takes
// exactly one life; going through the counter also redraws it at once.
bool Life::Spend() {
    auto lives = Lives::ForRun();
    if (!lives || lives->Count(Lives::Now()) < 1) return false;
    if (Life* bar = Find())
        bar->ReduceLife(1);
    else
        lives->ReduceLife(Lives::Now());
    return true;
}

// Sets the price once, from the lives missing now. With a maximum of 5, 2 lives left and 100 coins
// per life, the cost is (5 - 2) * 100 = 300. Lives that return while the popup is open do not
// lower it.
void LifePopup::Start() {
    const Configure* settings = Configure::instance.get();
    auto lives = Lives::ForRun();
    if (!settings || !lives) return;
    const int life = lives->Count(Lives::Now());
    if (life >= settings->maxLife) {
        ShowFull();
        return;
    }
    if (auto* label = lifeRemain.get())
        label->text = "Life: " + std::to_string(life) + "/" + std::to_string(settings->maxLife);
    cost = (settings->maxLife - life) * settings->recoveryCostPerLife;
    if (auto* label = recoveryCost.get()) label->text = std::to_string(cost);
}

void LifePopup::Update() {
    auto lives = Lives::ForRun();
    if (!lives) return;
    const DateTime now = Lives::Now();
    // shownFull makes the switch happen once. Nothing here switches back, so the popup stays in
    // its full state until it closes.
    const bool full = LivesFull(*lives);
    // Lives that came back while it is open leave nothing to refill.
    if (full && !shownFull) ShowFull();
    Text* label = nextLife.get();
    if (!label) return;
    std::string text = full ? "Lives are full" : "Next life in " + lives->CountdownText(now);
    if (label->text != text) label->text = std::move(text);
}

// Without settings there is no maximum to compare with, and the answer is false.
bool LifePopup::LivesFull(Lives& lives) {
    return Configure::instance && lives.Count(Lives::Now()) >= Configure::instance->maxLife;
}

// Writes the maximum as the count without reading the lives, so call it once they are known to be
// full. The two buttons share one position, which is why one is hidden as the other appears.
void LifePopup::ShowFull() {
    shownFull = true;
    const int maxLife = Configure::instance ? Configure::instance->maxLife : 0;
    if (auto* label = lifeRemain.get())
        label->text = "Life: " + std::to_string(maxLife) + "/" + std::to_string(maxLife);
    if (auto* button = recoveryButton.get()) button->SetActive(false);
    if (auto* button = okButton.get()) button->SetActive(true);
    // The parent is the Price group, so the coin picture goes along with the number. Moving the
    // label elsewhere in the layout would hide a different object.
    if (auto* label = recoveryCost.get()) label->gameObject->parent()->SetActive(false);
}

// A press that arrives while the popup is already being destroyed does not close it a second time.
void LifePopup::OkButtonClick() {
    if (auto* window = gameObject->GetComponent<Popup>(); window && !gameObject->IsPendingDestroy())
        window->Close();
}

// One refill per popup: a second press finds the button gone and lives full.
void LifePopup::RecoveryButtonClick() {
    GameData* data = GameData::instance.get();
    auto lives = Lives::ForRun();
    if (refilled || !data || !Configure::instance || !lives) return;
    if (LivesFull(*lives)) {
        ShowFull();  // nothing to pay for
        return;
    }
    // A balance equal to the cost is enough and leaves 0. When it falls short, the press goes to
    // the map's coin button and refilled stays false, so the player can come back and try again.
    if (data->playerCoin < cost) {
        if (MapScene* map = MapScene::Find()) map->CoinButtonClick();
        return;
    }
    // Set before the charge, so no later press can pay twice.
    refilled = true;
    data->SavePlayerCoin(data->playerCoin - cost);
    if (auto* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    CoinCounter::Refresh();
    // The counter redraws itself after adding lives; without one, the lives are changed directly.
    if (Life* bar = Life::Find())
        bar->AddLife(Configure::instance->maxLife);
    else
        lives->AddLife(Configure::instance->maxLife, Lives::Now());
    ShowFull();
}

void LifePopup::ButtonClickAudio() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

// The popup opens with the refill button showing and OK hidden; LifePopup::Start swaps them when
// lives are already full. Parts are found by the names in kLifeLayout, so both must change
// together.
void LifePopup::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kLifePopup, PopupStyle::SmallBlue("Lives"), [](PopupBuilder& popup) {
        auto* controller = popup.root.AddComponent<LifePopup>();
        const Layout layout = popup.Add(kLifeLayout);
        controller->lifeRemain = layout.Get<Text>("LifeRemain");
        controller->nextLife = layout.Get<Text>("NextLife");
        controller->recoveryCost = layout.Get<Text>("RecoveryCost");
        controller->recoveryButton = layout.Find("RecoveryButton");
        controller->okButton = layout.Find("OkButton");
        controller->okButton->SetActive(false);
        layout.OnClick("OkButton", *controller, &LifePopup::OkButtonClick);
        layout.OnClick("RecoveryButton", *controller, &LifePopup::RecoveryButtonClick);
    });
}

void LifeKeeper::Awake() {
    if (auto lives = Lives::ForRun()) lives->Load();
}

// Saving stamps the lives with the current time, and resuming replaces the state in memory with
// the stored one.
void LifeKeeper::OnApplicationPause(bool paused) {
    auto lives = Lives::ForRun();
    if (!lives) return;
    if (paused)
        lives->SaveLifeInfo(Lives::Now());
    else
        lives->Load();  // what the store holds is what was saved on pause, counted on from there
}

void LifeKeeper::OnApplicationQuit() {
    if (auto lives = Lives::ForRun()) lives->SaveLifeInfo(Lives::Now());
}

}  // namespace meta
