/*
 * Registers the play scene's popup templates and builds the interface around the board.
 * RegisterPlayInterface must have run before a popup is opened, because the openers made here know
 * their template only by its path. DecoratePlayScene finds the canvas and the board by object
 * name, creates the strips, the booster bar and the settings button, tells the board view which
 * objects lie above and below it, and hands the board its popup openers.
 */
#include "meta/play/play_interface.h"

#include "board/board.h"
#include "board/booster.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "meta/audio/sound_manager_board_audio.h"
#include "meta/play/board_view.h"
#include "meta/play/booster_bar.h"
#include "meta/play/play_popups.h"
#include "meta/play/ui_booster_popup.h"
#include "meta/play/ui_lose_popup.h"
#include "meta/play/ui_settings.h"
#include "meta/play/ui_settings_popup.h"
#include "meta/play/ui_shop_popup_play.h"
#include "meta/play/ui_target.h"
#include "meta/play/ui_top.h"
#include "meta/play/ui_win_popup.h"
#include "meta/ui/popup_opener.h"

namespace meta {

using namespace engine;

void RegisterPlayInterface(Engine& engine) {
    RegisterAnnouncementPopups(engine.resources);
    UIWinPopup::RegisterTemplate(engine.resources);
    UILosePopup::RegisterTemplate(engine.resources);
    UIBoosterPopup::RegisterTemplates(engine.resources);
    UISettingsPopup::RegisterTemplate(engine.resources);
    UIShopPopupPlay::RegisterTemplate(engine.resources);
    SoundManagerBoardAudio::Install();
}

void DecoratePlayScene(Engine& engine) {
    GameObject* canvas = engine.Find("Canvas");
    GameObject* boardObject = engine.Find("Board");
    board::Board* board = boardObject ? boardObject->GetComponent<board::Board>() : nullptr;
    if (!canvas || !board) {
        // Checked before anything is created, so a scene lacking either object is left as it was.
        Log("the play scene has no \"Canvas\" or \"Board\"; no interface added");
        return;
    }
    UITop::Create(*canvas);
    UITarget* targets = UITarget::Create(*canvas);
    // Stays null when there is no "Booster" object or it lacks its component; the settings button
    // then stands in as the board view's lower neighbour.
    BoosterBar* bar = nullptr;
    if (GameObject* controller = engine.Find("Booster"))
        if (auto* booster = controller->GetComponent<board::Booster>())
            bar = BoosterBar::Create(*canvas, *booster);
    UISettings* settings = UISettings::Create(*canvas);
    // With no LevelLoader the view is created for level 1.
    BoardView* view =
        BoardView::Create(engine, board::LevelLoader::instance ? board::LevelLoader::instance->level : 1);
    view->top = targets->gameObject;
    view->bottom = bar ? bar->gameObject : settings->gameObject;
    if (bar) bar->beside = settings->gameObject;

    // The board's popups, opened from the canvas.
    GameObject* openers = canvas->AddChild("PopupOpeners");
    // Each call adds one more PopupOpener to the same object, which ends up with nine of them,
    // told apart by their paths.
    const auto opener = [openers](const char* path) { return openers->AddComponent<PopupOpener>(path); };
    board->targetPopup = opener(kTargetPopup);
    board->completedPopup = opener(kCompletedPopup);
    board->winPopup = opener(kWinPopup);
    board->losePopup = opener(kLosePopup);
    board->noMatchesPopup = opener(kNoMatchesPopup);
    board->plus5MovesPopup = opener(kPlus5MovesPopup);
    board->amazingPopup = opener(kAmazingPopup);
    board->excellentPopup = opener(kExcellentPopup);
    board->greatPopup = opener(kGreatPopup);
}

}  // namespace meta
