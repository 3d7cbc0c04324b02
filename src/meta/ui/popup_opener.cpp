/*
 * Opens popups by template path and finds them again by instance name. Opening instantiates the
 * template, hangs it under the canvas and lets its Popup add the dimming layer. The name lookup is
 * what keeps OpenPopupIfClosed from opening a second instance.
 */
#include "meta/ui/popup_opener.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "meta/ui/popup.h"

namespace meta {

using namespace engine;

namespace {
Canvas* FindCanvas() {
    GameObject* object = Find("Canvas");
    return object ? object->GetComponent<Canvas>() : nullptr;
}
}  // namespace

std::string PopupInstanceName(const std::string& templatePath) {
    auto slash = templatePath.rfind('/');
    return (slash == std::string::npos ? templatePath : templatePath.substr(slash + 1)) + "(Clone)";
}

GameObject* FindOpenPopup(const std::string& templatePath) {
    GameObject* popup = Find(PopupInstanceName(templatePath));
    return popup && !popup->IsPendingDestroy() ? popup : nullptr;
}

void PopupOpener::Start() {
    m_canvas = FindCanvas();
}

std::string PopupOpener::InstanceName() const {
    return PopupInstanceName(popupPrefab);
}

GameObject* PopupOpener::FindOpenPopup() const {
    return meta::FindOpenPopup(popupPrefab);
}

void PopupOpener::OpenPopup() {
    GameObject* popup = engine().Instantiate(popupPrefab);
    if (!popup) return;  // Instantiate logged the missing template
    popup->SetActive(true);
    popup->localScale = Vec3::Zero();  // the "Open" state grows it
    if (!m_canvas) m_canvas = FindCanvas();
    if (auto* canvas = m_canvas.get())
        popup->SetParent(canvas->gameObject, false);
    else
        Log("popup {} opened without a \"Canvas\" in the scene", popup->name);
    // Comes after the parenting: the dimming layer takes the popup's sibling index only when the
    // popup is already a child of the canvas.
    if (auto* component = popup->GetComponent<Popup>()) component->Open();
}

bool PopupOpener::OpenPopupIfClosed() {
    if (FindOpenPopup()) return false;
    OpenPopup();
    // Looks again instead of assuming success, as OpenPopup returns nothing and a missing template
    // leaves no instance.
    return FindOpenPopup() != nullptr;
}

}  // namespace meta
