/*
 * Checks the life of a popup from opener to removal. An opener clones a registered template under
 * the canvas together with a dimming layer, the popup grows while the layer fades in, and Close
 * runs both backwards before the two objects go. The tests step engine time between these stages
 * and read scale, alpha and the canvas's children; weak Refs tell whether an object still exists
 * after its removal time.
 */
#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/popup_opener.h"
#include "meta/ui/widgets.h"

namespace meta {
namespace {

using namespace engine;

// The last part of the path names the clone, here "LifePopup(Clone)".
constexpr const char* kTemplate = "Prefabs/MapScene/LifePopup";

class PopupTest : public testing::MetaFixture {
  protected:
    // The template has to be registered before an opener asks for it. Its background alpha of 0.8
    // is the full strength that the fade test expects.
    PopupTest() {
        RegisterPopupTemplate(engine.resources, kTemplate,
                              {.title = "Lives", .backgroundColor = {0, 0, 0, 0.8f}},
                              [](PopupBuilder& popup) {
                                  const Widget widgets[] = {
                                      {.kind = Kind::Label, .name = "Message", .content = "Full of lives"},
                                      {.kind = Kind::CloseButton,
                                       .name = "CloseButton",
                                       .anchor = Anchor::TopRight,
                                       .margin = 6},
                                  };
                                  popup.Add(widgets);
                              });
        opener = engine.CreateObject("MapScene")->AddComponent<PopupOpener>(kTemplate);
        Frame();  // the opener finds the canvas when it starts
    }

    GameObject* OpenOne() {
        opener->OpenPopup();
        return Find("LifePopup(Clone)");
    }
    static float Alpha(GameObject* layer) { return layer->GetComponent<Image>()->color.a; }
    // Names in sibling order, so one comparison checks the number of copies, leftovers and what
    // lies behind what.
    std::vector<std::string> CanvasChildren() const {
        std::vector<std::string> names;
        for (auto& child : canvas->children()) names.push_back(child->name);
        return names;
    }

    PopupOpener* opener = nullptr;
};

TEST_F(PopupTest, OpensUnderTheCanvasGrowingFromNothing) {
    GameObject* popup = OpenOne();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), canvas);
    EXPECT_EQ(popup->localScale, Vec3::Zero());
    EXPECT_NE(popup->FindChild("Title"), nullptr);
    // Partway through the opening; the further kOpenTime below is enough to finish it from any
    // point.
    Run(0.15);
    EXPECT_GT(popup->localScale.x, 0.5f) << "the Open state grows it";
    Run(Popup::kOpenTime);
    EXPECT_FLOAT_EQ(popup->localScale.x, 1);
}

// With no Open state to grow it, the popup must not stay at the zero scale that an animated one
// starts from.
TEST_F(PopupTest, ATemplateWithoutOpenStateIsShownAtFullSize) {
    engine.resources.RegisterTemplate("Prefabs/Plain", [](GameObject& root) { root.AddComponent<Popup>(); });
    PopupOpener* plain = engine.CreateObject("Opener")->AddComponent<PopupOpener>("Prefabs/Plain");
    Frame();
    plain->OpenPopup();
    Frame();
    EXPECT_EQ(Find("Plain(Clone)")->localScale, Vec3::One());
}

TEST_F(PopupTest, IfClosedRefusesASecondCopyUntilTheFirstIsGone) {
    EXPECT_TRUE(opener->OpenPopupIfClosed());
    EXPECT_TRUE(IsPopupOpen("LifePopup"));
    EXPECT_FALSE(opener->OpenPopupIfClosed());
    Run(0.5);
    EXPECT_FALSE(opener->OpenPopupIfClosed());
    opener->FindOpenPopup()->GetComponent<Popup>()->Close();
    EXPECT_FALSE(opener->OpenPopupIfClosed()) << "a closing popup is still open";
    // Past the half second that closing takes, counted from Close; until then the name still
    // counts as open.
    Run(0.55);
    EXPECT_FALSE(IsPopupOpen(kTemplate));
    EXPECT_TRUE(opener->OpenPopupIfClosed());
    // A single pair shows that the refused calls added nothing and that the first popup took its
    // layer with it.
    EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"PopupBackground", "LifePopup(Clone)"}));
}

TEST_F(PopupTest, PlainOpenPopupStacksCopies) {
    OpenOne();
    OpenOne();
    EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"PopupBackground", "LifePopup(Clone)",
                                                          "PopupBackground", "LifePopup(Clone)"}));
}

TEST_F(PopupTest, DimmingLayerSitsDirectlyBehindThePopupAndFadesIn) {
    // Two siblings already on the canvas show that the layer goes in just before the popup, not at
    // the bottom of the canvas.
    canvas->AddChild("Map")->AddComponent<Image>();
    canvas->AddChild("Hud")->AddComponent<Image>();
    GameObject* popup = OpenOne();
    EXPECT_EQ(CanvasChildren(),
              (std::vector<std::string>{"Map", "Hud", "PopupBackground", "LifePopup(Clone)"}));
    GameObject* layer = popup->GetComponent<Popup>()->m_background.get();
    ASSERT_NE(layer, nullptr);
    const RectF covered = engine.ScreenRect(*layer);
    EXPECT_EQ(covered, (RectF{0, 0, engine.ScreenSize().x, engine.ScreenSize().y})) << "the layer covers the screen";
    EXPECT_EQ(Alpha(layer), 0);
    Run(0.2);
    // Half of 0.8 after 0.2 s; by 0.45 s the fade has ended.
    EXPECT_NEAR(Alpha(layer), 0.4f, 0.03f);
    Run(0.25);
    EXPECT_FLOAT_EQ(Alpha(layer), 0.8f) << "full strength is the template's colour";
}

TEST_F(PopupTest, DimmingLayerSwallowsTapsMeantForWhatIsBehind) {
    int clicks = 0;
    AnimatedButton* behind = AnimatedButton::Create(*canvas, "Play", "", {0, -500}, {300, 100});
    behind->onClick.push_back([&] { ++clicks; });
    Frame();
    OpenOne();
    Run(0.5);
    PressAt(*behind->gameObject);
    // Longer than a button's action delay, so a tap that got through would have been counted by
    // now.
    Run(0.3);
    EXPECT_EQ(clicks, 0);
}

// The waits add up from Close: the layer is clear just after kBackgroundFadeOut, the popup has
// shrunk to nothing 0.1 s later, both objects still exist at 0.44 s and both are gone at 0.52 s.
TEST_F(PopupTest, CloseAnimatesFadesTheLayerAndRemovesBothAfterHalfASecond) {
    GameObject* popup = OpenOne();
    Run(0.5);
    Ref<GameObject> popupRef = popup, layer = popup->GetComponent<Popup>()->m_background;
    popup->GetComponent<Popup>()->Close();
    EXPECT_TRUE(popup->GetComponent<Animator>()->IsPlaying("Close"));
    Run(Popup::kBackgroundFadeOut + 0.02);
    EXPECT_EQ(Alpha(layer.get()), 0);
    Run(0.1);
    EXPECT_NEAR(popup->localScale.x, 0, 0.01f) << "closed to nothing before it goes";
    Run(0.12);
    EXPECT_TRUE(popupRef && layer) << "still there at 0.44 s";
    Run(0.08);
    EXPECT_FALSE(popupRef);
    EXPECT_FALSE(layer);
    EXPECT_TRUE(canvas->children().empty());
}

// No frame passes between opening and closing, so the popup is still at zero scale and has nothing
// to shrink. Removal keeps the same half second: present at 0.2 s, gone at 0.52 s.
TEST_F(PopupTest, ClosedInTheFrameItOpenedIsRemovedWithoutTheCloseAnimation) {
    GameObject* popup = OpenOne();
    Ref<GameObject> popupRef = popup;
    popup->GetComponent<Popup>()->Close();
    EXPECT_FALSE(popup->GetComponent<Animator>()->IsPlaying("Close"));
    Run(0.2);
    ASSERT_TRUE(popupRef);
    EXPECT_NE(popup->GetComponent<Animator>()->currentState, "Open") << "a closing popup does not open";
    Run(0.32);
    EXPECT_FALSE(popupRef);
    EXPECT_TRUE(canvas->children().empty());
}

TEST_F(PopupTest, CloseButtonClosesItsPopup) {
    GameObject* popup = OpenOne();
    Ref<GameObject> popupRef = popup;
    Run(0.5);
    PressAt(*popup->FindChild("CloseButton"));
    // More than the half second of closing, as the press has to reach the popup first.
    Run(0.65);
    EXPECT_FALSE(popupRef);
}

// Without Close there is no fade to wait for: the layer must be gone after a single frame.
TEST_F(PopupTest, DestroyingThePopupDirectlyTakesItsLayerAlong) {
    GameObject* popup = OpenOne();
    Ref<GameObject> layer = popup->GetComponent<Popup>()->m_background;
    Destroy(popup);
    Frame();
    EXPECT_FALSE(layer);
}

TEST_F(PopupTest, MissingTemplateOrCanvasDoesNoHarm) {
    PopupOpener* nowhere = engine.CreateObject("Other")->AddComponent<PopupOpener>("Prefabs/Nope");
    Frame();
    nowhere->OpenPopup();
    EXPECT_FALSE(nowhere->OpenPopupIfClosed());
    EXPECT_TRUE(canvas->children().empty());

    // The canvas has to be gone before the next opener starts, since an opener looks for it then.
    // That popup becomes a root object with no parent, and Close must still remove it in the usual
    // time.
    Destroy(canvas);
    Frame();
    PopupOpener* lonely = engine.CreateObject("Lonely")->AddComponent<PopupOpener>(kTemplate);
    Frame();
    lonely->OpenPopup();
    GameObject* popup = Find("LifePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), nullptr);
    Ref<GameObject> ref = popup;
    popup->GetComponent<Popup>()->Close();
    Run(0.6);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace meta
