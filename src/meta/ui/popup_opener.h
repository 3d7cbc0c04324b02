#pragma once
// Opens one kind of popup from its template under the scene's "Canvas". Screens keep one
// opener per popup kind; an open popup is found by "<template name>(Clone)". It is the
// opener the board's popup fields hold.
#include <string>

#include "board/play_seams.h"
#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

class PopupOpener : public board::PopupOpener {
  public:
    explicit PopupOpener(std::string popupPrefab = {}) : popupPrefab(std::move(popupPrefab)) {}

    std::string popupPrefab;  // template path, e.g. "Prefabs/MapScene/LevelPopup"
    engine::Ref<engine::Canvas> m_canvas;

    void Start() override;
    // Opens a new instance even when one is already open; see OpenPopupIfClosed.
    void OpenPopup() override;
    // Opens the popup unless an instance of it is open; true when it opened one.
    bool OpenPopupIfClosed();

    // "LevelPopup(Clone)" for "Prefabs/MapScene/LevelPopup".
    std::string InstanceName() const;
    engine::GameObject* FindOpenPopup() const;
};

// The instance name of a template path: its last part followed by "(Clone)".
std::string PopupInstanceName(const std::string& templatePath);
// The open instance of the template (given by path or bare name), or null. A popup that
// is closing counts as open until it is removed.
engine::GameObject* FindOpenPopup(const std::string& templatePath);
inline bool IsPopupOpen(const std::string& templatePath) {
    return FindOpenPopup(templatePath) != nullptr;
}

}  // namespace meta
