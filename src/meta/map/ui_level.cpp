/*
 * Dresses one map button from the saved progress and turns a tap on it into a loaded level and an
 * open popup. Start fixes the level number and status once; the look, the stars, the marker and
 * later the tap all follow from these two. LevelClick hands the number to the shared level loader,
 * and the popup opens only after that load succeeded.
 */
#include "meta/map/ui_level.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "board/play_seams.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "meta/audio/audio_manager.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

bool LoadChosenLevel(board::LevelLoader& loader) {
    if (auto loaded = loader.LoadLevel(false); !loaded) {
        Log("level {} does not load: {}", loader.level, loaded.error());
        return false;
    }
    return true;
}

void ShowTutorialOnMap() {
    if (board::Tutorial* tutorial = board::Tutorial::instance.get()) {
        tutorial->help = true;
        tutorial->ShowOnMap();
    }
}

void UILevel::Start() {
    level = gameObject->GetSiblingIndex();
    if (auto* label = number.get()) label->text = std::to_string(level);
    const GameData* data = GameData::instance.get();
    // Without saved data only level 1 counts as opened, and the star lookups below fall back to 0.
    const int opened = data ? data->openedLevel : 1;
    const int maxLevel = Configure::instance ? Configure::instance->maxLevel : 0;
    status = StatusOf(level, opened);
    const auto look = [this](const std::string& sprite) {
        if (auto* image = background.get()) image->sprite = sprite;
    };
    switch (status) {
        case MAP_LEVEL_STATUS::CURRENT:
            look(currentBackgroundSprite);
            // The last level stays current once won, and shows what it earned.
            if (level == maxLevel) ShowStars(data ? data->GetLevelStar(level) : 0);
            PlaceMarker();
            break;
        case MAP_LEVEL_STATUS::OPENED:
            look(openedBackgroundSprite);
            ShowStars(data ? data->GetLevelStar(level) : 0);
            break;
        case MAP_LEVEL_STATUS::LOCKED:
            look(lockedBackgroundSprite);
            // OnPointerDown tests this flag, so switching the animator off is what keeps a locked
            // button from reacting to a press.
            if (auto* animator = button.get()) animator->enabled = false;
            for (Image* star : {star1.get(), star2.get(), star3.get()})
                if (star) star->gameObject->SetActive(false);
            break;
    }
}

// 0 stars keep the layout's look.
void UILevel::ShowStars(int stars) {
    if (stars < 1) return;
    Image* images[] = {star1.get(), star2.get(), star3.get()};
    // With 2 stars, k = 0 and 1 turn gold and k = 2 turns grey.
    for (int k = 0; k < 3; ++k)
        if (images[k]) images[k]->sprite = k < stars ? starGoldSprite : starGreySprite;
}

void UILevel::PlaceMarker() {
    GameObject* marker = engine::Find(kMarker);
    if (!marker) return;
    GameObject* parent = gameObject->parent();
    // The marker must share the button's parent, because the position below is computed in that
    // parent's local space.
    if (marker->parent() != parent) marker->SetParent(parent, false);
    const Vec3 at = gameObject->localPosition + kMarkerOffset;
    marker->localPosition = at;
    // A button at y = 200 has its marker swinging between y = 295 and y = 313.
    Tweens().MoveTo(
        marker, at + Vec3{0, kMarkerBob, 0},
        {.time = kMarkerBobTime, .ease = Ease::LINEAR, .loop = LoopType::PING_PONG, .isLocal = true});
}

void UILevel::OnPointerDown(const PointerEvent&) {
    if (auto* animator = button.get(); animator && animator->enabled) animator->SetTrigger("Pressed");
}

void UILevel::LevelClick() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
    if (status == MAP_LEVEL_STATUS::LOCKED) return;
    board::LevelLoader* loader = board::LevelLoader::instance.get();
    if (!loader) return;
    loader->level = level;
    // The popup takes its level, cake and target text from the loader, so a failed load must end
    // the tap before the popup opens.
    if (!LoadChosenLevel(*loader)) return;
    if (auto* opener = levelPopup.get()) opener->OpenPopupIfClosed();
    ShowHelp();
}

void UILevel::ShowHelp() {
    StartRoutine(StartShowHelp());
}

Routine UILevel::StartShowHelp() {
    co_await WaitForSeconds(MapScene::kHelpDelay);
    ShowTutorialOnMap();
}

}  // namespace meta
