#include "meta/play/play_popups.h"

#include <string>

#include "board/level_loader.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"

namespace meta {

using namespace engine;

namespace {

constexpr std::size_t kTargetLineWidth = 24;  // characters of the target text per line

// A short message in a small frame, shown a moment and closed by the board.
void RegisterAnnouncement(Resources& resources, const std::string& path, const std::string& title,
                          const std::string& message) {
    RegisterPopupTemplate(resources, path, PopupStyle::SmallBlue(title), [message](PopupBuilder& popup) {
        OnFrame(popup.AddText("Message", message, {0, -20}, 52, {540, 120}));
    });
}

// An encouragement after a long cascade: one big word, no dimming behind it.
void RegisterEncouragement(Resources& resources, const std::string& path, const std::string& word) {
    PopupStyle style{.frame = "", .size = {600, 200}, .backgroundColor = {0, 0, 0, 0}};
    RegisterPopupTemplate(resources, path, style, [word](PopupBuilder& popup) {
        auto* frame = popup.root.GetComponent<Image>();
        frame->color.a = 0;
        frame->raycastTarget = false;
        Text* text = popup.AddText("Word", word, {0, 0}, 96, {600, 200});
        text->bold = true;
        text->color = {1, 0.85f, 0.2f, 1};
        text->outline = {0.45f, 0.15f, 0.05f, 1};
    });
}

}  // namespace

void RegisterAnnouncementPopups(Resources& resources) {
    // The target popup reads the level as it opens.
    RegisterPopupTemplate(resources, kTargetPopup, PopupStyle::SmallBlue("Targets"), [](PopupBuilder& popup) {
        const board::LevelLoader* level = board::LevelLoader::instance;
        const int number = level ? level->level : 0;
        popup.title->text = "Level " + std::to_string(number);
        OnFrame(popup.AddText("TargetText", WrapWords(level ? level->targetText : "", kTargetLineWidth), {0, -20},
                              40, {540, 260}));
    });
    RegisterAnnouncement(resources, kCompletedPopup, "Well done", "Targets completed!");
    RegisterAnnouncement(resources, kPlus5MovesPopup, "Booster", "+5 Moves");
    RegisterAnnouncement(resources, kNoMatchesPopup, "No moves", "Shuffling the board");
    RegisterEncouragement(resources, kAmazingPopup, "Amazing!");
    RegisterEncouragement(resources, kExcellentPopup, "Excellent!");
    RegisterEncouragement(resources, kGreatPopup, "Great!");
}

}  // namespace meta
