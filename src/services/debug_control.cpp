/*
 * Builds and runs an on-screen log whose text grows in one string, with a list of offsets marking
 * where each message begins. The free ShowLogoInfo passes a message to the current instance, which
 * appends it and copies the whole string to the label. The canvas follows PlayerInfo::IsOpenLog,
 * read on waking and again at each switch event, while the open and close buttons affect only the
 * panel inside it.
 */
#include "services/debug_control.h"

#include <fmt/format.h>

#include "services/player_info.h"

namespace pemmora {
namespace {

using engine::Color;
using engine::GameObject;

// The button hangs from the parent's {1, 1} corner, so callers pass negative offsets to move it
// inwards. At 110 wide, buttons placed at -60 and -180 keep a gap of 10.
GameObject* AddButton(GameObject* parent, const std::string& name, const std::string& caption,
                      engine::Vec3 at, std::function<void()> onClick) {
    auto* button = parent->AddChild(name);
    button->anchor = {1, 1};
    button->localPosition = at;
    button->size = {110, 56};
    button->AddComponent<engine::Image>()->color = {0.25f, 0.25f, 0.3f, 0.85f};
    button->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    auto* label = button->AddChild("Text");
    label->size = button->size;
    label->AddComponent<engine::Text>(caption, 24);
    return button;
}

}  // namespace

DebugControl* DebugControl::Create(engine::Engine& engine, const std::string& objectName) {
    auto* root = engine.CreateObject(objectName);
    auto* canvas = root->AddChild("LogoCanvas");
    // The canvas is a child, not the root: hiding it leaves the root and its DebugControl active
    // to hear the next switch event.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 900;
    auto* panel = canvas->AddChild("Panel");
    panel->size = {700, 900};
    panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    auto* text = panel->AddChild("Information");
    text->size = {680, 880};
    auto* info = text->AddComponent<engine::Text>("", 20);
    info->align = engine::TextAlign::LEFT;
    info->valign = engine::TextVAlign::TOP;
    info->color = Color{0.6f, 1, 0.6f, 1};
    panel->SetActive(false);

    // The objects go in through the constructor so that Awake already finds them set. The button
    // callbacks keep a plain pointer to the control, which relies on the buttons living under the
    // same root.
    auto* control = root->AddComponent<DebugControl>(canvas, panel, info);
    AddButton(canvas, "OpenButton", "Log", {-60, -40, 0}, [control] { control->OnClickOpen(); });
    AddButton(panel, "CloseButton", "Close", {-60, -40, 0}, [control] { control->OnClickClose(); });
    AddButton(panel, "ClearButton", "Clear", {-180, -40, 0}, [control] { control->OnClickClaer(); });
    return control;
}

void DebugControl::Awake() {
    Instance = this;
    if (information) {
        strBudIndex = 0;
        stringBuilder.clear();
        entryStarts.clear();
    }
    // The switch may have been set before this object listens, so the current value is applied at
    // once.
    ApplyVisibility();
    engine().DontDestroyOnLoad(gameObject);
}

void DebugControl::Start() {
    EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, {this, &DebugControl::OnSwitchAdLogSucs});
}

void DebugControl::OnDestroy() {
    // A freshly built listener matches the one added in Start because equality rests on owner and
    // method.
    EventManager::RemoveEventListener(EventKey::SWITCH_AD_LOG_SUCCESS,
                                      {this, &DebugControl::OnSwitchAdLogSucs});
    // A newer control may have taken over Instance, and an older one must not clear it.
    if (Instance == this) Instance.Reset();
}

void DebugControl::OnSwitchAdLogSucs(EventMessageArgs*) {
    ApplyVisibility();
}

void DebugControl::ApplyVisibility() {
    if (objLogoCanvas) objLogoCanvas->SetActive(PlayerInfo::IsOpenLog);
}

void DebugControl::ShowLogoInfo(const std::string& msg) {
    if (!PlayerInfo::IsOpenLog || !information) return;
    ++strBudIndex;
    stringBuilder += fmt::format("\n[{0}]:", strBudIndex);
    // The offset is taken after the head and before the message: a first entry "hi" gives
    // "\n[1]:hi" and offset 5.
    entryStarts.push_back(stringBuilder.size());
    stringBuilder += msg;
    information->text = stringBuilder;
}

void DebugControl::OnClickOpen() {
    if (objPanel) objPanel->SetActive(true);
}

void DebugControl::OnClickClose() {
    if (objPanel) objPanel->SetActive(false);
}

// Text and offsets must be emptied together, since Lines cuts the one by the other. Numbering
// restarts at 1.
void DebugControl::OnClickClaer() {
    strBudIndex = 0;
    stringBuilder.clear();
    entryStarts.clear();
    if (information) information->text.clear();
}

std::vector<std::string> DebugControl::Lines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entryStarts.size(); ++i) {
        // An entry ends where the next head begins. In "\n[1]:hi\n[2]:yo" the offsets are 5 and
        // 12; searching back from 12 finds the head at 7, so the first entry is characters 5 and
        // 6.
        std::size_t end = i + 1 < entryStarts.size() ? stringBuilder.rfind("\n[", entryStarts[i + 1])
                                                     : stringBuilder.size();
        lines.push_back(stringBuilder.substr(entryStarts[i], end - entryStarts[i]));
    }
    return lines;
}

void ShowLogoInfo(const std::string& msg) {
    if (auto* log = DebugControl::Instance.get()) log->ShowLogoInfo(msg);
}

}  // namespace pemmora
