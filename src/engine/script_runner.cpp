/*
 * Turns lines of text into commands run against a live engine. A line is split into words, the
 * first word picks a command from a table, surplus words are refused by its usage text, and the
 * handler gets the rest. Handlers act by queueing platform events or calling the engine, and many
 * then run frames, which moves the engine's clock on before the next line. Errors travel back as
 * results and gain context on the way up: the usage, then shortened words, then source and line
 * number. The runner holds a reference to the engine, so the engine must outlive it.
 */
#include "engine/script_runner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace engine {

namespace {

// The `wait` command's error spells this limit out as 86400 s, so change both together.
constexpr double kLongestWait = 24 * 3600;   // game seconds: a day
constexpr std::size_t kShownWordBytes = 40;  // longer words are cut in messages

// A word as a message shows it: cut at a character boundary when long, with its length.
std::string ShownWord(const std::string& word) {
    if (word.size() <= kShownWordBytes) return word;
    // The word is longer than the limit here, so `word[cut]` exists. If bytes 39 and 40 form one
    // two-byte character, byte 40 is a continuation byte, the cut steps back to 39, and the whole
    // character is left out.
    std::size_t cut = kShownWordBytes;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return word.substr(0, cut) + "… (" + std::to_string(word.size()) + " bytes)";
}

// The message with every long word of the line in it cut short.
std::string WithWordsCut(std::string message, const std::vector<std::string>& words) {
    for (const auto& word : words) {
        if (word.size() <= kShownWordBytes) continue;
        const std::string shown = ShownWord(word);
        // The search goes on behind the inserted text, so a shortened word is not scanned again
        // and the loop ends.
        for (auto at = message.find(word); at != std::string::npos;
             at = message.find(word, at + shown.size()))
            message.replace(at, word.size(), shown);
    }
    return message;
}

// The most words a command takes after its name, counted from its usage ("press X Y" takes
// two); none for a usage with optional parts ("bot [random]", "name ARG...").
std::optional<std::size_t> MostArguments(const std::string& usage) {
    if (usage.find('[') != std::string::npos || usage.find("...") != std::string::npos) return std::nullopt;
    std::istringstream words(usage);
    std::size_t count = 0;
    for (std::string word; words >> word;) ++count;
    // The command's own name is among the words counted, hence the minus one. Only spaces
    // separate: "clock +SECONDS|-SECONDS" counts two words and so allows one argument.
    return count > 0 ? count - 1 : 0;
}

// The whole word has to be a number, so "12x" fails on the end check. from_chars reads "inf" and
// "nan" as values, which isfinite then refuses, and it takes no leading '+', so "+5" is an error.
// The result does not depend on the locale.
Result<double> ParseNumber(const std::string& word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return Fail("'" + word + "' is not a number");
    return value;
}

// Reads words 1 and 2 without a size check, since word 0 is the command's name; the caller must
// have made sure that there are three.
Result<Vec2> ParsePoint(const ScriptRunner::Args& args) {
    auto x = ParseNumber(args[1]);
    if (!x) return Fail(x.error());
    auto y = ParseNumber(args[2]);
    if (!y) return Fail(y.error());
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Builds the JSON of an object and, by recursion, of its whole subtree. Inactive objects are
// included and marked by "active"; "children" appears only where there are some.
nlohmann::json DumpObject(const Engine& engine, const GameObject& o) {
    Vec3 p = o.position();
    nlohmann::json j = {{"name", o.name}, {"active", o.activeSelf()}, {"position", {p.x, p.y, p.z}}};
    if (auto* s = o.GetComponent<SpriteRenderer>()) j["sprite"] = s->sprite.str();
    // Runs after the SpriteRenderer's line, so with both components the Image's sprite wins,
    // unless it is empty.
    if (auto* i = o.GetComponent<Image>(); i && !i->sprite.empty()) j["sprite"] = i->sprite;
    if (auto* t = o.GetComponent<Text>()) j["text"] = t->text;
    (void)engine;
    if (!o.children().empty()) {
        auto& children = j["children"] = nlohmann::json::array();
        for (auto& child : o.children()) children.push_back(DumpObject(engine, *child));
    }
    return j;
}

}  // namespace

// One pass with two flags: `quoted` while inside quotes, `any` once a word has begun. Quotes need
// not surround a whole word, so ab"c d"e gives the single word abc de. There is no escape, so a
// word cannot contain a quote character. An unclosed quote is an error, not a word.
Result<std::vector<std::string>> SplitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
            continue;
        }
        // Tested only outside quotes, so "#1" in quotes keeps its '#'. Outside them it ends the
        // line even in the middle of a word: a#b gives a, which the push after the loop still
        // adds.
        if (c == '#') break;
        if (c == '"') {
            // Setting `any` at the opening quote is what makes "" an empty word rather than no
            // word; `type` relies on this to clear a field.
            quoted = any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // '\r' separates like a space because files are read in binary, and a CRLF line would
            // otherwise end in a word with '\r' in it. The clear gives the moved-from string a
            // known state before it is filled again.
            if (any) words.push_back(std::move(word)), word.clear(), any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (quoted) return Fail("unclosed quote");
    if (any) words.push_back(std::move(word));
    return words;
}

// The built-in handlers capture this runner's address, so it has to stay where it is for as long
// as they can be called.
ScriptRunner::ScriptRunner(Engine& e) : engine(e) { RegisterBuiltins(); }

// Registering a name again replaces the earlier command, built-in ones included.
void ScriptRunner::Register(std::string name, std::string usage, Handler handler) {
    commands[std::move(name)] = Command{std::move(usage), std::move(handler)};
}

void ScriptRunner::AddDumpSection(std::string key, std::function<nlohmann::json()> section) {
    dumpSections.emplace_back(std::move(key), std::move(section));
}

Status ScriptRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open script " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return RunText(text.str(), file.string());
}

Status ScriptRunner::RunText(const std::string& text, const std::string& sourceName) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // `quit` is tested before each line, the first one too, so once it is set further texts run
    // nothing and return Ok.
    while (!quit && std::getline(lines, line)) {
        // Counts blank and comment lines as well, so the number in an error matches the line in
        // the file.
        ++number;
        auto status = RunLine(line);
        if (!status) return Fail(sourceName + ":" + std::to_string(number) + ": " + status.error());
    }
    return Ok{};
}

Status ScriptRunner::RunLine(const std::string& line) {
    auto words = SplitScriptLine(line);
    if (!words) return Fail(words.error());
    // Blank and comment-only lines succeed here; RunWords reads `words[0]` and needs at least one
    // word.
    if (words->empty()) return Ok{};
    auto status = RunWords(*words);
    // Cutting comes last, on the finished message, so handlers may quote their arguments in full.
    if (!status) return Fail(WithWordsCut(status.error(), *words));
    return Ok{};
}

Status ScriptRunner::RunWords(const Args& words) {
    auto it = commands.find(words[0]);
    if (it == commands.end()) return Fail("unknown command '" + words[0] + "'");
    const Command& command = it->second;
    // Checks only for too many words. Too few is left to the handler, which is why handlers test
    // `a.size()` before they index.
    if (auto most = MostArguments(command.usage); most && words.size() - 1 > *most) {
        // For "press 1 2 3" there are three arguments and two allowed, so `extra` is 1 and
        // `words[3]`, the "3", is named as the first surplus word.
        const std::size_t extra = words.size() - 1 - *most;
        return Fail((extra == 1 ? std::string("one word") : std::to_string(extra) + " words") +
                    " too many, from '" + words[*most + 1] + "' (usage: " + command.usage + ")");
    }
    auto status = command.handler(words);
    if (!status) return Fail(status.error() + " (usage: " + command.usage + ")");
    return Ok{};
}

// Runs whole frames until the unscaled clock reaches the target, so it can overshoot by part of a
// frame, and zero seconds runs none. The small tolerance absorbs rounding: ten steps of 0.1 from
// zero add up to slightly less than 1, and would otherwise cost an eleventh frame.
void ScriptRunner::Wait(double seconds) {
    double target = engine.time.unscaledTime + seconds;
    while (engine.time.unscaledTime < target - 1e-9 && !engine.quitRequested) {
        // Taken before the frame so that its computing time counts towards the sleep: a frame that
        // moves the clock by 20 ms and took 5 ms to run sleeps about 15 ms, and one that took
        // longer does not sleep.
        const auto started = std::chrono::steady_clock::now();
        const double before = engine.time.unscaledTime;
        engine.Frame();
        // What waits on the world outside gets the frame's time in real time too.
        if (engine.WaitingOnWorld())
            std::this_thread::sleep_until(started + std::chrono::duration<double>(engine.time.unscaledTime - before));
    }
}

void ScriptRunner::RunFrames(int count) {
    for (int i = 0; i < count && !engine.quitRequested; ++i) engine.Frame();
}

Status ScriptRunner::RunFramesUntil(const std::function<bool()>& done, double timeoutSeconds,
                                    const std::string& what) {
    double deadline = engine.time.unscaledTime + timeoutSeconds;
    // The condition is tested ahead of the deadline, so one that already holds runs no frame, and
    // one met by the last frame in time still succeeds.
    while (!done()) {
        if (engine.time.unscaledTime >= deadline) return Fail("timed out after " + std::to_string(int(timeoutSeconds)) + " s waiting for " + what);
        if (engine.quitRequested) return Fail("the game quit while waiting for " + what);
        engine.Frame();
    }
    return Ok{};
}

// Measures from the centre of both spaces. On a 1600 x 2560 screen at scale 2, canvas x 0 lands at
// 800 + (0 - 360) * 2 = 80. The canvas then leaves 80 pixels on either side, which slightly
// negative canvas coordinates reach.
Vec2 ScriptRunner::CanvasToScreen(Vec2 p) const {
    // The reference canvas is scaled uniformly and centred on the screen.
    float s = engine.CanvasScale();
    Vec2 screen = engine.ScreenSize();
    return {screen.x / 2 + (p.x - Canvas::kReferenceWidth / 2) * s, screen.y / 2 + (p.y - Canvas::kReferenceHeight / 2) * s};
}

Result<Vec2> ScriptRunner::TapPoint(const std::string& name) const {
    std::vector<GameObject*> named;  // in drawing order, the last drawn on top
    const std::function<void(GameObject&)> collect = [&](GameObject& o) {
        // An inactive object hides its whole subtree from the search, whatever its children's own
        // state.
        if (!o.activeSelf()) return;
        if (o.name == name) named.push_back(&o);
        for (auto& child : o.children()) collect(*child);
    };
    for (auto& root : engine.Roots()) collect(*root);
    if (named.empty()) return Fail("no active object named '" + name + "'");
    const auto centreOf = [this](const GameObject& o) {
        const RectF r = engine.ScreenRect(o);
        return Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    // The one a finger at its centre would press, or the one drawn last, covered or not.
    const auto related = [](const GameObject* a, const GameObject* b) {
        // Starts at `a` itself, so an object counts as related to itself. The test below asks both
        // ways round, because the hit may be on a child of the named object or on a parent that
        // contains it.
        for (const GameObject* o = a; o; o = o->parent())
            if (o == b) return true;
        return false;
    };
    GameObject* chosen = named.back();
    // Walks from the top down and takes the first object that its own centre would hit. If the
    // last of two "OK" buttons lies under an unrelated panel, the earlier one is chosen; if
    // neither can be hit, `chosen` stays the last drawn.
    for (auto it = named.rbegin(); it != named.rend(); ++it) {
        const Component* hit = engine.HitTest(centreOf(**it));
        if (hit && (related(hit->gameObject, *it) || related(*it, hit->gameObject))) {
            chosen = *it;
            break;
        }
    }
    const Vec2 centre = centreOf(*chosen);
    const Vec2 screen = engine.ScreenSize();
    // Pixels run from 0 to size - 1, so a centre exactly on the right or bottom edge is off.
    // OnScreen is more lenient and accepts those edges.
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y)
        return Fail("'" + name + "' is off the screen");
    return centre;
}

// The inverse of CanvasToScreen; the two must change together. On a 1600-pixel-wide screen at
// scale 2, x 0 gives 360 + (0 - 800) / 2 = -40.
Vec2 ScriptRunner::ScreenToCanvas(Vec2 p) const {
    float s = engine.CanvasScale();
    Vec2 screen = engine.ScreenSize();
    return {Canvas::kReferenceWidth / 2 + (p.x - screen.x / 2) / s,
            Canvas::kReferenceHeight / 2 + (p.y - screen.y / 2) / s};
}

std::string ScriptRunner::Help() const {
    std::string text = "script commands:\n";
    // The table is a std::map, so commands come out sorted by name, with those registered by other
    // layers among them.
    for (const auto& [name, command] : commands) text += "  " + command.usage + "\n";
    std::string scenes;
    for (const auto& name : engine.SceneNames()) scenes += (scenes.empty() ? "" : ", ") + name;
    return text + "scenes: " + scenes + "\n";
}

Status ScriptRunner::OnScreen(Vec2 canvasPoint) const {
    const Vec2 screen = engine.ScreenSize();
    const Vec2 at = CanvasToScreen(canvasPoint);
    // The far edges count as on the screen, so the canvas corner 720, 1280 can be pressed where it
    // maps exactly onto the screen's corner. The comparison uses exact values; only the message
    // rounds.
    if (at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y) return Ok{};
    const Vec2 topLeft = ScreenToCanvas({0, 0}), bottomRight = ScreenToCanvas(screen);
    auto shown = [](float value) { return std::to_string(static_cast<int>(std::lround(value))); };
    return Fail("(" + shown(canvasPoint.x) + ", " + shown(canvasPoint.y) +
                ") is off the screen, which shows x " + shown(topLeft.x) + " to " + shown(bottomRight.x) +
                " and y " + shown(topLeft.y) + " to " + shown(bottomRight.y));
}

nlohmann::json ScriptRunner::Dump() const {
    nlohmann::json j;
    j["scene"] = engine.ActiveScene();
    j["time"] = engine.time.time;
    j["clock"] = FormatDateTime(engine.wallClock.Now());
    auto& objects = j["objects"] = nlohmann::json::array();
    for (auto& root : engine.Roots()) objects.push_back(DumpObject(engine, *root));
    // Sections run last and in the order they were added, so one that uses an earlier key, such as
    // "time", replaces that value.
    for (auto& [key, section] : dumpSections) j[key] = section();
    return j;
}

void ScriptRunner::RegisterBuiltins() {
    using K = PlatformEvent::Kind;
    // Makes the handler for one kind of pointer event. Each event gets a frame of its own, so a
    // `press` and a `release` on successive lines fall into different frames.
    auto pointer = [this](K kind) {
        return [this, kind](const Args& a) -> Status {
            if (a.size() != 3) return Fail("expects two coordinates");
            auto p = ParsePoint(a);
            if (!p) return Fail(p.error());
            if (auto on = OnScreen(*p); !on) return Fail(on.error());
            engine.PushEvent({kind, CanvasToScreen(*p), {}});
            RunFrames(1);
            return Ok{};
        };
    };
    Register("press", "press X Y", pointer(K::POINTER_DOWN));
    Register("move", "move X Y", pointer(K::POINTER_MOVE));
    Register("release", "release X Y", pointer(K::POINTER_UP));
    Register("wait", "wait SECONDS", [this](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a number of seconds");
        auto s = ParseNumber(a[1]);
        if (!s) return Fail(s.error());
        if (*s < 0) return Fail("cannot wait a negative time");
        // Checked before Wait, which would otherwise run frames for however long the script asked.
        if (*s > kLongestWait) return Fail("cannot wait longer than a day of game time (86400 s)");
        Wait(*s);
        return Ok{};
    });
    Register("click", "click NAME", [this](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects an object name");
        auto centre = TapPoint(a[1]);
        if (!centre) return Fail(centre.error());
        // A real tap, so whatever covers the object gets the tap instead.
        engine.PushEvent({K::POINTER_DOWN, *centre, {}});
        RunFrames(1);
        engine.PushEvent({K::POINTER_UP, *centre, {}});
        RunFrames(1);
        return Ok{};
    });
    // Types into an input field as a keyboard would: a tap to focus it, its old text erased,
    // the new text committed, Enter.
    Register("type", "type NAME TEXT", [this](const Args& a) -> Status {
        if (a.size() != 3) return Fail("expects an input name and a text");
        GameObject* o = engine.Find(a[1]);
        auto* field = o ? o->GetComponent<InputField>() : nullptr;
        if (!field) return Fail("no active input field named '" + a[1] + "'");
        RectF r = engine.ScreenRect(*o);
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        engine.PushEvent({K::POINTER_DOWN, centre, {}});
        RunFrames(1);
        engine.PushEvent({K::POINTER_UP, centre, {}});
        RunFrames(1);
        // The tap goes to whatever lies at the field's centre, so this stops the command before it
        // erases or types when something else took it.
        if (engine.Focused() != field) return Fail("'" + a[1] + "' does not take the focus");
        for (char c : field->text)  // one backspace per code point
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) engine.PushEvent({.kind = K::BACKSPACE});
        // With an empty text no input event is sent, so the field is just erased and submitted.
        if (!a[2].empty()) engine.PushEvent({.kind = K::TEXT_INPUT, .text = a[2]});
        engine.PushEvent({.kind = K::SUBMIT});
        RunFrames(1);
        return Ok{};
    });
    Register("screenshot", "screenshot PATH", [this](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a file path");
        // Draws the present state afresh without running a frame, so taking a picture does not
        // move game time.
        engine.render().Present(engine.BuildRenderList());
        return engine.render().Screenshot(a[1]);
    });
    Register("dump", "dump PATH", [this](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a file path");
        std::ofstream out(a[1], std::ios::binary);
        out << Dump().dump(2) << '\n';
        // One check after writing also covers a failed open, since the stream stays in its failed
        // state.
        if (!out) return Fail("cannot write " + a[1]);
        return Ok{};
    });
    Register("scene", "scene NAME", [this](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a scene name");
        if (!engine.HasScene(a[1])) {
            std::string names;
            for (const auto& name : engine.SceneNames()) names += (names.empty() ? "" : ", ") + name;
            return Fail("no scene named '" + a[1] + "'; the scenes are " + names);
        }
        engine.LoadScene(a[1]);
        RunFrames(1);
        return Ok{};
    });
    Register("clock", "clock +SECONDS|-SECONDS", [this](const Args& a) -> Status {
        if (a.size() != 2 || a[1].empty() || (a[1][0] != '+' && a[1][0] != '-'))
            return Fail("expects a signed number of seconds");
        // The sign is taken off because ParseNumber refuses a '+'. What is left may not start with
        // '-', or "+-5" would pass as a number. "-90" becomes 90 and advances the wall clock by
        // -90; no frame runs.
        const std::string magnitude = a[1].substr(1);
        auto s = ParseNumber(magnitude);
        if (!s || magnitude[0] == '-') return Fail("'" + a[1] + "' is not a signed number of seconds");
        engine.wallClock.Advance(a[1][0] == '-' ? -*s : *s);
        return Ok{};
    });
    // As the window reports focus lost and regained.
    const auto lifeEvent = [this](K kind) {
        return [this, kind](const Args& a) -> Status {
            if (a.size() != 1) return Fail("takes no arguments");
            engine.PushEvent({kind, {}, {}});
            RunFrames(1);
            return Ok{};
        };
    };
    Register("pause", "pause", lifeEvent(K::PAUSE));
    Register("resume", "resume", lifeEvent(K::RESUME));
    Register("help", "help", [this](const Args&) -> Status {
        std::fputs(Help().c_str(), stdout);
        return Ok{};
    });
    Register("quit", "quit", [this](const Args& a) -> Status {
        if (a.size() != 1) return Fail("takes no arguments");
        // Stops RunText before its next line; the engine's own `quitRequested` is not touched.
        quit = true;
        return Ok{};
    });
}

}  // namespace engine
