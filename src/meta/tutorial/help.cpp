#include "meta/tutorial/help.h"

#include <algorithm>
#include <iterator>

#include "board/board.h"
#include "board/board_view.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "meta/tutorial/help_popup.h"

namespace meta {

using namespace engine;
using board::TutorialStep;
using board::TutorialTrigger;

namespace {

// How each tutorial level's steps go away and its tutorial ends.
constexpr int kHiddenByHide[] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 18, 25};  // Hide takes the overlay away
constexpr int kEndAtFirstHide[] = {6, 9, 16, 31, 61, 76};
constexpr int kEndAtSecondStepHide[] = {7, 12, 15, 18, 25};  // the in-game boosters' introductions
constexpr int kEndOnSwapBack[] = {2, 3};

template <std::size_t N>
bool In(const int (&levels)[N], int level) {
    return std::find(std::begin(levels), std::end(levels), level) != std::end(levels);
}

// Whether the board, as it is now, still makes what the step's swap promises. Earlier moves
// let random pieces fall in, which can break a demonstration the level lays out.
bool StillDemonstrated(const TutorialStep& step) {
    const board::Board* board = board::Board::Find();
    if (!step.swap || !board) return true;
    const board::BoardView view(*board);
    const board::ViewSwap swap{step.swap->firstCell, step.swap->secondCell};
    if (!view.Takes(swap)) return false;
    const board::SwapOutcome made = view.Outcome(swap);
    switch (step.makes) {
        case board::TutorialResult::STRIPED:
        case board::TutorialResult::BOMB:
        case board::TutorialResult::X_BREAKER:
            return made.specialsMade > 0;
        case board::TutorialResult::RAINBOW:
            return made.rainbowsMade > 0;
        case board::TutorialResult::COMBINATION:
            return made.specialsSetOff >= 2;
        case board::TutorialResult::MATCH:
        case board::TutorialResult::NONE:
            return true;
    }
    return true;
}

}  // namespace

int Help::Level() {
    return board::LevelLoader::instance ? board::LevelLoader::instance->level : 0;
}

std::string Help::OverlayPath(int level, int step) {
    return "Prefabs/PlayScene/Help/Level" + std::to_string(level) + "Step" + std::to_string(step);
}
std::string Help::MapOverlayPath(int level) {
    return "Prefabs/PlayScene/Help/Level" + std::to_string(level) + "BeginStep1";
}
std::string Help::OverlayName(int level, int step) {
    return "Level " + std::to_string(level) + " Step " + std::to_string(step);
}
std::string Help::MapOverlayName(int level) {
    return "Level " + std::to_string(level) + " Begin Step 1";
}

void Help::Awake() {
    if (instance && instance != this) {
        engine().Destroy(gameObject);
        return;
    }
    instance = this;
    board::Tutorial::instance = this;
    if (auto loaded = board::TutorialSteps::Load())
        steps = std::move(*loaded);
    else
        Log("Help: no tutorial, its steps do not load: {}", loaded.error());
}

Help::~Help() {
    if (instance != this) return;
    instance = nullptr;
    board::Tutorial::instance = nullptr;
}

bool Help::FirstPlay() const {
    const board::GameData* progress = board::GameData::instance.get();
    return progress && progress->openedLevel <= Level();
}

void Help::Start() {
    if (onMap) return;
    // A level played again after it was won shows nothing, and its hints start at once.
    if (!steps.OfLevel(Level()).empty() && FirstPlay())
        help = true;
    else
        SelfDisactive();
}

void Help::ShowOverlay(const std::string& path, const std::string& name, int number) {
    step = number;
    GameObject* overlay = engine().Instantiate(path, gameObject);
    if (!overlay) return;
    overlay->name = name;
    overlay->localScale = Vec3::One();
    current = overlay;
}

void Help::Show() {
    if (onMap || !FirstPlay()) return;
    const TutorialStep* next = steps.Find(Level(), step + 1);
    if (!next || next->shownBy != TutorialTrigger::SHOW) return;
    // Asking for a swap that no longer does what the step says would teach the wrong thing,
    // or hold the player (the board takes no other): the tutorial ends instead.
    if (!StillDemonstrated(*next)) {
        step = 0;
        SelfDisactive();
        return;
    }
    ShowOverlay(OverlayPath(Level(), next->step), OverlayName(Level(), next->step), next->step);
}

void Help::ShowOnMap() {
    if (!FirstPlay() || step != 0 || !steps.FindOnMap(Level())) return;
    ShowOverlay(MapOverlayPath(Level()), MapOverlayName(Level()), 1);
}

void Help::ShowNextStep(GameObject& pressed) {
    const TutorialStep* next = steps.Find(Level(), step + 1);
    if (onMap || !next || next->shownBy != TutorialTrigger::NEXT_BUTTON) return;
    GameObject* overlay = engine().Instantiate(OverlayPath(Level(), next->step), pressed.parent());
    step = next->step;
    if (overlay) {
        overlay->name = OverlayName(Level(), next->step);
        overlay->localScale = Vec3::One();
        current = overlay;
    }
    pressed.SetActive(false);
}

void Help::BoosterNotTaken() {
    if (onMap || step != 2) return;
    step = 0;
    SelfDisactive();
}

void Help::Hide() {
    const int level = Level();
    if (In(kHiddenByHide, level))
        if (GameObject* shown = current.get()) shown->SetActive(false);
    if (In(kEndAtFirstHide, level) || (In(kEndAtSecondStepHide, level) && step == 2)) {
        step = 0;
        SelfDisactive();
    }
}

// A swap taken back ends the tutorial of levels 2 and 3. It ends any other level's too when
// the step guided that very swap: the layout no longer makes it, and the board would take no
// other swap, so the player would be held for good.
void Help::HideOnSwapBack() {
    const TutorialStep* shown = steps.Find(Level(), step);
    if (In(kEndOnSwapBack, Level()) || (shown && shown->swap)) {
        step = 0;
        SelfDisactive();
    }
}

void Help::SelfDisactive() {
    if (board::Board* board = board::Board::Find()) board->Hint();
    help = false;
    gameObject->SetActive(false);
}

const TutorialStep* Help::Shown() const {
    const GameObject* shown = current.get();
    if (!shown || !shown->activeInHierarchy()) return nullptr;
    const HelpPopup* popup = shown->GetComponent<HelpPopup>();
    return popup ? &popup->step : nullptr;
}

Help* AddHelp(Engine& engine, bool onMap) {
    GameObject* object = engine.CreateObject("Help");
    object->AddComponent<Canvas>()->sortingOrder = Help::kCanvasOrder;
    auto* help = object->AddComponent<Help>();
    help->onMap = onMap;
    return help;
}

void RegisterTutorial(Engine& engine) {
    const auto steps = board::TutorialSteps::Load();
    if (!steps) {
        Log("no tutorial overlays: {}", steps.error());
        return;
    }
    for (const TutorialStep& step : steps->All()) {
        const bool map = step.shownBy == TutorialTrigger::MAP;
        HelpPopup::RegisterTemplate(
            engine.resources,
            map ? Help::MapOverlayPath(step.level) : Help::OverlayPath(step.level, step.step), step);
    }
}

}  // namespace meta
