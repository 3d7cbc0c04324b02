/*
 * Registers the templates of the short messages the board shows: the level's targets, three framed
 * announcements and three bare encouragement words. Registration only stores a style and a builder
 * function under a path; the widgets are made when the builder runs. The fixed messages are
 * therefore captured as strings, while the target popup looks up the current level inside its
 * builder.
 */
#include "meta/play/play_popups.h"

#include <string>

#include "board/level_loader.h"
#include "engine/components.h"
#include "meta/play/ui_target.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;

namespace {

constexpr std::size_t kTargetLineWidth = 24;  // characters of the target text per line

// A short message in a small frame, shown a moment and closed by the board.
void RegisterAnnouncement(Resources& resources, const std::string& path, const std::string& title,
                          const std::string& message) {
    // The message is captured by value: the strings passed in are temporaries that are gone by the
    // time the builder runs.
    RegisterPopupTemplate(resources, path, PopupStyle::SmallBlue(title), [message](PopupBuilder& popup) {
        const Widget widgets[] = {{.kind = Kind::Label, .name = "Message", .content = message, .at = {0, -20},
                                   .size = {540, 120}, .fontSize = 52, .skin = Skin::Frame}};
        popup.Add(widgets);
    });
}

// An encouragement after a long cascade: one big word, no dimming behind it.
void RegisterEncouragement(Resources& resources, const std::string& path, const std::string& word) {
    PopupStyle style{.frame = "", .size = {600, 200}, .backgroundColor = {0, 0, 0, 0}};
    RegisterPopupTemplate(resources, path, style, [word](PopupBuilder& popup) {
        // The root has an Image even though the style names no frame. It is made fully transparent
        // here and taken out of raycasts, so the unseen 600 by 200 area does not catch presses
        // meant for what lies behind the word.
        auto* frame = popup.root.GetComponent<Image>();
        frame->color.a = 0;
        frame->raycastTarget = false;
        const Widget widgets[] = {{.kind = Kind::Label, .name = "Word", .content = word, .size = {600, 200},
                                   .fontSize = 96, .skin = Skin::Word}};
        popup.Add(widgets);
    });
}

}  // namespace

void RegisterAnnouncementPopups(Resources& resources) {
    // The target popup reads the level as it opens.
    RegisterPopupTemplate(resources, kTargetPopup, PopupStyle::SmallBlue("Targets"), [](PopupBuilder& popup) {
        // Read inside the builder, not at registration, which happens once per run and would fix
        // the text to one level. With no loader the popup shows "Level 0" and no target text.
        const board::LevelLoader* level = board::LevelLoader::instance.get();
        const int number = level ? level->level : 0;
        // Replaces the "Targets" title given in the style.
        popup.title->text = "Level " + std::to_string(number);
        const std::string text = WrapWords(level ? level->targetText : "", kTargetLineWidth);
        const Widget widgets[] = {{.kind = Kind::Label,
                                   .name = "TargetText",
                                   .content = text,
                                   .at = {0, 45},
                                   .size = {540, 170},
                                   .fontSize = 38,
                                   .skin = Skin::Frame}};
        popup.Add(widgets);
        // The lose popup passes true as the last argument, for the row that shows how many are
        // still to go.
        UITarget::AddTargetRow(popup.root, {0, -110}, false);
    });
    RegisterAnnouncement(resources, kCompletedPopup, "Well done", "Targets completed!");
    RegisterAnnouncement(resources, kPlus5MovesPopup, "Booster", "+5 Moves");
    RegisterAnnouncement(resources, kNoMatchesPopup, "No moves", "Shuffling the board");
    RegisterEncouragement(resources, kAmazingPopup, "Amazing!");
    RegisterEncouragement(resources, kExcellentPopup, "Excellent!");
    RegisterEncouragement(resources, kGreatPopup, "Great!");
}

}  // namespace meta
