/*
 * Checks when a button's bound actions run after a press. The tests press through pointer events
 * or by calling Press, step engine time with Frame and Run, then compare how many actions ran, and
 * at what time, with the button's delay.
 */
#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "meta/ui/animated_button.h"

namespace meta {
namespace {

using namespace engine;

class AnimatedButtonTest : public testing::MetaFixture {
  protected:
    AnimatedButtonTest() {
        button = AnimatedButton::Create(*canvas, "PlayButton", "UI/Buttons/button_green", {0, 0}, {300, 100});
        button->onClick.push_back([this] { fired.push_back(engine.time.time); });
        Frame();
    }
    AnimatedButton* button = nullptr;
    // Engine time of each call, so the size counts the actions and the values give their delay.
    std::vector<double> fired;
};

TEST_F(AnimatedButtonTest, ActsOnceATenthOfASecondAfterTheFingerGoesDown) {
    double down = engine.time.time + 1.0 / 60;  // the press is handled in the next frame
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {360, 640}, {}});
    Frame();
    EXPECT_TRUE(button->gameObject->GetComponent<Animator>()->IsPlaying("Pressed"));
    Run(0.08);
    EXPECT_TRUE(fired.empty()) << "the finger is still down; nothing yet";
    Run(0.05);
    ASSERT_EQ(fired.size(), 1u);
    // Actions run on frames, so the measured delay may be off by one step of 1/60 s.
    EXPECT_NEAR(fired[0] - down, AnimatedButton::kActionDelay, 1.0 / 60 + 1e-6);
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {360, 640}, {}});
    Run(0.5);
    EXPECT_EQ(fired.size(), 1u) << "lifting the finger does not act again";
    EXPECT_FLOAT_EQ(button->gameObject->localScale.x, 1) << "the squash springs back";
}

TEST_F(AnimatedButtonTest, IgnoresPressesWhenNotInteractableOrInactive) {
    button->interactable = false;
    PressAt(*button->gameObject);
    Run(0.3);
    EXPECT_TRUE(fired.empty());

    // Interactable again, so only the disabled component can refuse; Press is called directly to
    // leave the pointer out of it.
    button->interactable = true;
    button->enabled = false;
    button->Press();
    Run(0.3);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimatedButtonTest, DestroyedBeforeTheDelayNeverActs) {
    PressAt(*button->gameObject);
    Run(0.05);
    Destroy(button->gameObject);
    Run(0.3);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimatedButtonTest, EachPressActsOnceEvenWhenTheActionRemovesTheButton) {
    int calls = 0;
    // The first action destroys the button while the list is being run; the second must still be
    // called, hence 2.
    button->onClick = {[&] {
                           ++calls;
                           Destroy(button->gameObject);
                       },
                       [&] { ++calls; }};
    PressAt(*button->gameObject);
    Run(0.3);
    EXPECT_EQ(calls, 2) << "every bound action runs, in order, once";
}

}  // namespace
}  // namespace meta
