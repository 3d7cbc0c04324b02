/*
 * An on-screen log with a button to open it, on a canvas that stays across scene loads.
 * ShowLogoInfo appends each message to one growing text, AppendLines cuts the new part into lines
 * kept as positions in that text, and ShowVisible joins the few lines in view into the label.
 * Dragging the panel changes only scrolledBack, the number of newest lines left out below the
 * view. PlayerInfo::IsOpenLog governs both whether messages are taken and whether the canvas is
 * active.
 */
#include "services/debug_control.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "services/player_info.h"

namespace pemmora {
namespace {

using engine::Color;
using engine::GameObject;

// The caption is a child as large as the button, and the button's own image gives it its
// background.
GameObject* AddButton(GameObject* parent, const std::string& name, const std::string& caption,
                      engine::Vec2 anchor, engine::Vec3 at, std::function<void()> onClick) {
    auto* button = parent->AddChild(name);
    button->anchor = anchor;
    button->localPosition = at;
    button->size = {110, 56};
    button->AddComponent<engine::Image>()->color = {0.25f, 0.25f, 0.3f, 0.85f};
    button->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    auto* label = button->AddChild("Text");
    label->size = button->size;
    label->AddComponent<engine::Text>(caption, 24);
    return button;
}

// Dragging the panel scrolls the log, one line per line height moved.
class LogDrag : public engine::Component {
  public:
    // Works only on pointer events, so it asks for no update per frame.
    explicit LogDrag(DebugControl* control) : control(control) { wantsUpdate = false; }
    bool HandlesPointer() const override { return true; }
    void OnDrag(const engine::PointerEvent& e) override {
        // Dividing by the canvas scale turns the pointer's movement into reference units, so a
        // line's worth of drag is the same on any screen size.
        carried += e.delta.y / (kLineHeight * engine().CanvasScale());
        int whole = static_cast<int>(carried);
        // The fraction waits for the next event, or slow drags would never scroll. A drag worth
        // 2.5 lines scrolls 2 and carries 0.5; the cast cuts towards zero, so this holds in both
        // directions.
        carried -= static_cast<float>(whole);
        if (auto* log = control.get(); log && whole != 0) log->Scroll(whole);
    }

  private:
    static constexpr float kLineHeight = 22;  // reference units, at the log's font size
    engine::Ref<DebugControl> control;
    float carried = 0;
};

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; every other byte begins a
// character.
bool StartsCodePoint(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

// Builds the canvas, panel and text first, because the control is given them when it is added; the
// drag handler and the buttons come after it, because they point back to it.
DebugControl* DebugControl::Create(engine::Engine& engine, const std::string& objectName) {
    auto* root = engine.CreateObject(objectName);
    // A canvas of its own at the root, as every canvas a finger can press on must be.
    auto* canvas = engine.CreateObject("LogoCanvas");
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
    // The panel starts closed; the open button sits on the canvas beside it, so it stays
    // reachable.
    panel->SetActive(false);

    auto* control = root->AddComponent<DebugControl>(canvas, panel, info);
    panel->AddComponent<LogDrag>(control);
    // At the top's middle, where no screen has a control of its own (the corners hold the
    // map's coin and life buttons).
    AddButton(canvas, "OpenButton", "Log", {0.5f, 1}, {0, -40, 0}, [control] { control->OnClickOpen(); });
    // These two are children of the panel and so appear and vanish with it.
    AddButton(panel, "CloseButton", "Close", {1, 1}, {-60, -40, 0}, [control] { control->OnClickClose(); });
    AddButton(panel, "ClearButton", "Clear", {1, 1}, {-180, -40, 0}, [control] { control->OnClickClaer(); });
    return control;
}

void DebugControl::Awake() {
    Instance = this;
    if (information) OnClickClaer();
    ApplyVisibility();
    // Control and canvas are separate root objects, so each has to be kept across scene loads on
    // its own.
    engine().DontDestroyOnLoad(gameObject);
    engine().DontDestroyOnLoad(objLogoCanvas.get());
}

void DebugControl::Start() {
    EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, {this, &DebugControl::OnSwitchAdLogSucs});
}

void DebugControl::OnDestroy() {
    // The same object and method as in Start, so that the listener removed is the one added.
    EventManager::RemoveEventListener(EventKey::SWITCH_AD_LOG_SUCCESS,
                                      {this, &DebugControl::OnSwitchAdLogSucs});
    // A later control may have taken the place in Awake, and its entry must stay.
    if (Instance == this) Instance = nullptr;
    // The canvas is not a child of this object, so it would stay behind.
    if (auto* canvas = objLogoCanvas.get()) engine().Destroy(canvas);
}

void DebugControl::OnSwitchAdLogSucs(EventMessageArgs*) {
    ApplyVisibility();
}

void DebugControl::ApplyVisibility() {
    // The whole canvas is switched, the open button included, so with the log off nothing of it
    // shows.
    if (objLogoCanvas) objLogoCanvas->SetActive(PlayerInfo::IsOpenLog);
}

void DebugControl::ShowLogoInfo(const std::string& msg) {
    // Messages that come while the log is off are dropped, not kept for later.
    if (!PlayerInfo::IsOpenLog || !information) return;
    ++strBudIndex;
    std::size_t from = stringBuilder.size();
    stringBuilder += fmt::format("\n[{0}]:", strBudIndex);
    // Noted after the head, so that Lines returns the bare message, while the lines on screen, cut
    // from `from`, include the number.
    entryStarts.push_back(stringBuilder.size());
    stringBuilder += msg;
    const int added = AppendLines(from);
    // Lines scrolled back to stay where they are while new ones arrive.
    if (scrolledBack > 0) scrolledBack += added;
    ShowVisible();
}

// Cuts stringBuilder from `from` on into shown lines: at each line break, and after
// kLineCharacters code points. The entry head's leading line break starts a new line.
int DebugControl::AppendLines(std::size_t from) {
    const std::size_t before = lines.size();
    std::size_t at = from;
    if (at < stringBuilder.size() && stringBuilder[at] == '\n') ++at;
    // Start and length count bytes, not characters. They stay right because the text only grows at
    // its end or is cleared together with the lines.
    Span line{at, 0};
    int characters = 0;
    for (; at < stringBuilder.size(); ++at) {
        char c = stringBuilder[at];
        if (c == '\n') {
            lines.push_back(line);
            line = {at + 1, 0};
            characters = 0;
            continue;
        }
        // Checked only where a character begins, so a cut never falls inside one. The character
        // that no longer fits opens the new line and is counted there.
        if (StartsCodePoint(c) && characters == kLineCharacters) {
            lines.push_back(line);
            line = {at, 0};
            characters = 0;
        }
        if (StartsCodePoint(c)) ++characters;
        ++line.length;
    }
    // The last line has no break after it to push it; a message ending in a line break therefore
    // adds an empty line.
    lines.push_back(line);
    return static_cast<int>(lines.size() - before);
}

void DebugControl::ShowVisible() {
    if (!information) return;
    const int total = static_cast<int>(lines.size());
    // With 100 lines and 10 scrolled back, the view ends with the line at index 89.
    const int last = total - scrolledBack;  // one past the last line shown
    const int first = std::max(0, last - kVisibleLines);
    std::string shown;
    for (int i = first; i < last; ++i) {
        if (i > first) shown += '\n';
        shown.append(stringBuilder, lines[static_cast<std::size_t>(i)].start,
                     lines[static_cast<std::size_t>(i)].length);
    }
    information->text = std::move(shown);
}

void DebugControl::Scroll(int by) {
    // Far enough to bring the oldest line to the top of the view; with fewer lines than fit, there
    // is no scrolling.
    const int furthest = std::max(0, static_cast<int>(lines.size()) - kVisibleLines);
    int next = std::clamp(scrolledBack + by, 0, furthest);
    if (next == scrolledBack) return;
    scrolledBack = next;
    ShowVisible();
}

void DebugControl::OnClickOpen() {
    if (objPanel) objPanel->SetActive(true);
}

void DebugControl::OnClickClose() {
    if (objPanel) objPanel->SetActive(false);
}

// Numbering starts again at 1 as well. The positions in entryStarts and lines point into the text,
// so they have to go with it.
void DebugControl::OnClickClaer() {
    strBudIndex = 0;
    stringBuilder.clear();
    entryStarts.clear();
    lines.clear();
    scrolledBack = 0;
    if (information) information->text.clear();
}

std::vector<std::string> DebugControl::Lines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entryStarts.size(); ++i) {
        // Searched backwards from the next message's start, so a line break and bracket within
        // this message do not cut it short.
        std::size_t end = i + 1 < entryStarts.size() ? stringBuilder.rfind("\n[", entryStarts[i + 1])
                                                     : stringBuilder.size();
        lines.push_back(stringBuilder.substr(entryStarts[i], end - entryStarts[i]));
    }
    return lines;
}

// Callers need not check for a control: without one the message is dropped.
void ShowLogoInfo(const std::string& msg) {
    if (auto* log = DebugControl::Instance.get()) log->ShowLogoInfo(msg);
}

}  // namespace pemmora
