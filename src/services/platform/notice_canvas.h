#pragma once
// Toasts and alert dialogs drawn in the game window, on their own canvas above every scene
// and kept across scene loads. A toast fades out by itself; an alert stays until its one
// button ("确定") is pressed.
#include <functional>
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/object.h"

namespace pemmora {

class NoticeCanvas : public engine::Component {
  public:
    static constexpr int kSortingOrder = 1000;
    static constexpr float kShortSeconds = 2.0f, kLongSeconds = 3.5f, kFadeSeconds = 0.5f;

    // The canvas of this engine, created on first use.
    static NoticeCanvas& Get(engine::Engine& engine);

    // A new toast replaces the one on screen. Not centred: near the bottom edge.
    void ShowToast(const std::string& text, bool isLong, bool isCenter);
    void ShowAlert(const std::string& title, const std::string& message, std::function<void()> onConfirm);

    // What is on screen now: the toast's text ("" when none) and the open alerts' messages.
    std::string ToastText() const;
    std::vector<std::string> AlertMessages() const;
    // Presses the confirm button of the topmost alert; false when none is open.
    bool ConfirmTopAlert();

  private:
    engine::Ref<engine::GameObject> toast;
};

}  // namespace pemmora
