#pragma once
// The on-screen log: a canvas with an open button and a panel listing numbered entries, kept
// across scene loads. It shows only while the backend switched the log on; entries written
// before that are dropped. The whole log is kept until cleared, but the panel lays out only
// the lines that fit it (the newest, or those a drag scrolled back to), so a long log costs
// a frame no more than a short one.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/fwd.h"
#include "engine/singleton.h"
#include "services/event/event_manager.h"

namespace pemmora {

class DebugControl : public engine::Component {
  public:
    static constexpr int kVisibleLines = 40;    // lines the panel shows at once
    static constexpr int kLineCharacters = 56;  // code points a shown line holds before it wraps

    DebugControl(engine::GameObject* logoCanvas, engine::GameObject* panel, engine::Text* info)
        : objLogoCanvas(logoCanvas), objPanel(panel), information(info) {
        wantsUpdate = false;
    }

    static inline engine::Singleton<DebugControl> Instance;

    engine::Ref<engine::GameObject> objLogoCanvas;  // shown or hidden as a whole
    engine::Ref<engine::GameObject> objPanel;       // the log panel inside it
    engine::Ref<engine::Text> information;          // shows the visible part of the log
    int strBudIndex = 0;                            // entries written so far
    std::string stringBuilder;                      // the whole log

    // A new object with its log canvas (a root object beside it, kept and destroyed with it):
    // an open button, the panel with close and clear.
    static DebugControl* Create(engine::Engine& engine, const std::string& objectName = "DebugControl");

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowLogoInfo(const std::string& msg);
    void OnSwitchAdLogSucs(EventMessageArgs* args);
    void OnClickOpen();
    void OnClickClose();
    void OnClickClaer();

    // Moves the shown lines `lines` further back into the log (negative: towards the newest).
    void Scroll(int lines);
    int ScrolledBack() const { return scrolledBack; }
    std::size_t LineCount() const { return lines.size(); }

    // The entries in order, without their "[n]:" heads.
    std::vector<std::string> Lines() const;

  private:
    struct Span {
        std::size_t start, length;  // bytes of stringBuilder
    };
    void ApplyVisibility();
    int AppendLines(std::size_t from);  // the number of lines added
    void ShowVisible();

    std::vector<std::size_t> entryStarts;  // offset of each entry's text in stringBuilder
    std::vector<Span> lines;               // the log cut into shown lines
    int scrolledBack = 0;                  // lines between the newest and the last one shown
};

// Writes to the on-screen log when it exists.
void ShowLogoInfo(const std::string& msg);

}  // namespace pemmora
