#include "board/play_seams.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"

namespace board {

thread_local std::vector<PopupWindow*> PopupWindow::existing;

PopupWindow::PopupWindow() { existing.push_back(this); }

PopupWindow::~PopupWindow() {
    auto self = std::find(existing.begin(), existing.end(), this);
    assert(self != existing.end());
    *self = existing.back();
    existing.pop_back();
}

namespace {
// Whether a search by name could reach this object: it and every parent are active.
bool ActiveUpToTheRoot(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}
}  // namespace

void PopupWindow::CloseNamed(std::string_view name) {
    const bool candidate = std::any_of(existing.begin(), existing.end(), [name](const PopupWindow* window) {
        return window->gameObject && window->gameObject->name == name &&
               ActiveUpToTheRoot(*window->gameObject);
    });
    if (!candidate) return;
    // Another object of the name may come first in the tree: the search decides.
    engine::GameObject* object = engine::Find(std::string(name));
    if (auto* window = object ? object->GetComponent<PopupWindow>() : nullptr) window->Close();
}

}  // namespace board
