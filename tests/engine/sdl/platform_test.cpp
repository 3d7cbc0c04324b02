/*
 * Sends hand-built SDL events through SDL's own queue and checks the platform events that
 * SdlPlatform makes of them. The builder functions return zeroed events with the needed fields
 * filled in; Feed pushes a batch, polls once and returns the result, whose kinds, positions and
 * text the tests compare. The queue belongs to the whole process, so SetUp drains it before a test
 * begins. The last tests cover the clock, the frame cap and the switching of text input.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sdl/sdl_platform.h"

namespace engine {
namespace {

using Kind = PlatformEvent::Kind;

// `which` names the mouse the event came from. SDL marks the mouse events that it makes up from
// touches with SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `repeat` marks the further key-down events that a held key produces.
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Finished text and text still being composed live in different members of the event union, so the
// type picks where to write. The copy stops one byte short of the array and the event starts
// zeroed, so the text stays NUL-terminated; longer text is cut.
SDL_Event Text(Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT)
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    else
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto created = SdlRenderBackend::CreateOffscreen(AssetLocator{}, 200, 400);
        ASSERT_TRUE(created.ok()) << created.error();
        display = std::move(created.value());
        platform = std::make_unique<SdlPlatform>(*display);
        std::vector<PlatformEvent> startUp;
        platform->PollEvents(startUp);  // drops anything left from SDL start-up
    }

    // Pushes the events through SDL's queue and polls them back as platform events.
    std::vector<PlatformEvent> Feed(std::vector<SDL_Event> events) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. SDL copies the event, so the local vector may go away
        // afterwards.
        for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::vector<PlatformEvent> polled;
        platform->PollEvents(polled);
        return polled;
    }

    // Keeps the order but drops positions and text, so a whole batch can be compared with a plain
    // list of kinds.
    static std::vector<Kind> Kinds(const std::vector<PlatformEvent>& events) {
        std::vector<Kind> kinds;
        for (const auto& e : events) kinds.push_back(e.kind);
        return kinds;
    }

    // Members are destroyed in reverse order, so `platform` goes before the display that it was
    // built on.
    std::unique_ptr<SdlRenderBackend> display;
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, EventsMapToPlatformEvents) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> in;
        std::vector<Kind> out;
    };
    // The cases run in turn on one platform, so its state carries over: a case that pauses must
    // also resume, or a later case would start paused.
    const std::vector<Case> cases = {
        {"left button",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 3, 4), Motion(5, 6), MouseButton(SDL_MOUSEBUTTONUP, 7, 8)},
         {Kind::POINTER_DOWN, Kind::POINTER_MOVE, Kind::POINTER_UP}},
        {"right button ignored", {MouseButton(SDL_MOUSEBUTTONDOWN, 3, 4, SDL_BUTTON_RIGHT)}, {}},
        {"mouse copies of touches ignored",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 3, 4, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Motion(1, 1, SDL_TOUCH_MOUSEID)},
         {}},
        {"back keys",
         {Key(SDLK_ESCAPE), Key(SDLK_AC_BACK), Key(SDLK_ESCAPE, true)},
         {Kind::BACK, Kind::BACK}},
        {"editing keys",
         {Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE, true), Key(SDLK_RETURN), Key(SDLK_KP_ENTER)},
         {Kind::BACKSPACE, Kind::BACKSPACE, Kind::SUBMIT, Kind::SUBMIT}},
        {"other keys ignored", {Key(SDLK_a), Key(SDLK_SPACE)}, {}},
        {"text",
         {Text(SDL_TEXTEDITING, "cai"), Text(SDL_TEXTINPUT, "彩")},
         {Kind::TEXT_EDITING, Kind::TEXT_INPUT}},
        {"minimise then restore: one pause, one resume",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED),
          Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Kind::PAUSE, Kind::RESUME}},
        {"focus gained while running is no resume", {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"app backgrounded",
         {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)},
         {Kind::PAUSE, Kind::RESUME}},
        {"quit", {Plain(SDL_QUIT)}, {Kind::QUIT}},
    };
    // Key repeat is treated by key: a held Escape adds no further BACK, while a held Backspace
    // gives one BACKSPACE per repeat. In the minimise case, losing focus has already paused, so
    // minimising adds nothing, and likewise restoring resumes before the focus returns.
    for (const Case& c : cases) EXPECT_EQ(Kinds(Feed(c.in)), c.out) << c.name;
}

TEST_F(SdlPlatformTest, PointerAndTextCarryTheirData) {
    auto events = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 30, 40), Text(SDL_TEXTINPUT, "你好")});
    ASSERT_EQ(events.size(), 2u);
    // The offscreen display has one pixel per window unit.
    EXPECT_EQ(events[0].position, Vec2(30, 40));
    EXPECT_EQ(events[1].text, "你好");
}

TEST_F(SdlPlatformTest, FirstFingerIsThePointerInPixels) {
    // Finger 7 lands first and leads, so the down, motion and up of finger 8 are dropped. Once 7
    // is lifted, the next touch by finger 8 becomes the pointer, so seven events give four.
    auto events = Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                        Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
                        Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), Finger(SDL_FINGERUP, 7, 1, 1),
                        Finger(SDL_FINGERDOWN, 8, 0, 0)});
    ASSERT_EQ(Kinds(events),
              (std::vector{Kind::POINTER_DOWN, Kind::POINTER_MOVE, Kind::POINTER_UP, Kind::POINTER_DOWN}));
    // 0.5 × 200 and 0.25 × 400 both give 100.
    EXPECT_EQ(events[0].position, Vec2(100, 100));  // display is 200 × 400
    EXPECT_EQ(events[1].position, Vec2(50, 200));
    EXPECT_EQ(events[2].position, Vec2(200, 400));
    EXPECT_EQ(events[3].position, Vec2(0, 0)) << "a new finger leads once the first is lifted";
}

TEST_F(SdlPlatformTest, ClockIsMonotonicAndFrameCapWaits) {
    // A second platform on the same display, this one with a frame interval of 0.01 seconds.
    SdlPlatform capped(*display, 0.01);
    const double start = capped.Now();
    // The first wait has no earlier frame to keep its distance from and may return at once, so
    // three waits guarantee just two intervals: 2 × 0.01 = 0.02 seconds.
    for (int i = 0; i < 3; ++i) capped.WaitForNextFrame();
    const double end = capped.Now();
    EXPECT_GE(start, 0);
    EXPECT_GE(end - start, 0.02) << "three capped frames take at least two frame intervals";
}

TEST_F(SdlPlatformTest, TextInputIsOnOnlyForAnInputField) {
    // SDL 2 can turn text input on by itself when video starts, so being off is worth checking
    // before the first StartTextInput.
    EXPECT_FALSE(SDL_IsTextInputActive());
    platform->StartTextInput({10, 10, 100, 30});
    EXPECT_TRUE(SDL_IsTextInputActive());
    platform->StopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace engine
