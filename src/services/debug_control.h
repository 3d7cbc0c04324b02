#pragma once
// The on-screen log: a canvas with a text panel listing numbered entries. It shows only
// while the backend switched the log on; entries written before that are dropped.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/event/event_manager.h"

namespace pemmora {

class DebugControl : public engine::Component {
  public:
    DebugControl(engine::GameObject* logoCanvas, engine::GameObject* panel, engine::Text* info)
        : objLogoCanvas(logoCanvas), objPanel(panel), information(info) {}

    static inline engine::Ref<DebugControl> Instance;

    engine::Ref<engine::GameObject> objLogoCanvas;  // shown or hidden as a whole
    engine::Ref<engine::GameObject> objPanel;       // the log panel inside it
    engine::Ref<engine::Text> information;          // shows the log
    int strBudIndex = 0;                            // entries written so far
    std::string stringBuilder;

    // A new object holding the log canvas: an open button, the panel with close and clear.
    static DebugControl* Create(engine::Engine& engine, const std::string& objectName = "DebugControl");

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowLogoInfo(const std::string& msg);
    void OnSwitchAdLogSucs(EventMessageArgs* args);
    void OnClickOpen();
    void OnClickClose();
    void OnClickClaer();

    // The entries in order, without their "[n]:" heads.
    std::vector<std::string> Lines() const;

  private:
    void ApplyVisibility();
    std::vector<std::size_t> entryStarts;  // offset of each entry's text in stringBuilder
};

// Writes to the on-screen log when it exists.
void ShowLogoInfo(const std::string& msg);

}  // namespace pemmora
