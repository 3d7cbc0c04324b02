/*
 * Checks that the music and sound switches keep three things in step: the stored setting, the
 * picture on the button and what is heard. The usual order is to prepare the store, create the
 * audio objects a test needs, place a switch on the canvas and let a frame pass before toggling
 * it. Results are read from the store, the button's Image, the music's volume and the audio log.
 * Reads of the store use -1 as the default, which tells a missing key from a stored 0.
 */
#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "meta/audio/audio_manager.h"
#include "meta/audio/background_music.h"
#include "meta/audio/sound_settings.h"
#include "meta/ui/interface_setup.h"
#include "meta/ui/setting_switch_button.h"
#include "meta/ui/widgets.h"

namespace meta {
namespace {

using namespace engine;

class SoundSwitchesTest : public testing::MetaFixture {
  protected:
    // Searches the log from its end, so the latest volume change is the one found. Returns -1 when
    // there is none, which matches neither the 0 nor the 1 that the tests expect.
    float LastListenerVolume() const {
        for (auto it = audio->log.rbegin(); it != audio->log.rend(); ++it)
            if (it->kind == "listener-volume") return it->value;
        return -1;
    }
    // A switch as a screen's table places it.
    template <typename Switch>
    Switch* AddSwitch(WidgetKind kind, Vec2 at) {
        // The table's entry and the lookup below must use the same name. Two switches in one test
        // can share it, since each lookup goes through the layout built by its own call.
        const Widget table[] = {{.kind = kind, .name = "Switch", .at = at}};
        return BuildLayout(*canvas, table).Get<Switch>("Switch");
    }
    // The button's object must carry an Image, since the result is dereferenced directly.
    static const std::string& Picture(SettingSwitchButton* button) {
        return button->gameObject->GetComponent<Image>()->sprite;
    }
};

TEST_F(SoundSwitchesTest, FirstRunWritesBothSwitchesOnAndButtonsShowOn) {
    EXPECT_FALSE(store->HasKey("music_on"));
    // Adding the component is enough to write the defaults: the store is read before a frame runs.
    engine.CreateObject("Boot")->AddComponent<StartupDefaults>();
    EXPECT_EQ(store->GetInt("music_on", -1), 1);
    EXPECT_EQ(store->GetInt("sound_on", -1), 1);

    BackgroundMusic* music = BackgroundMusic::Create();
    MusicButton* musicButton = AddSwitch<MusicButton>(Kind::MusicSwitch, {-100, 0});
    SoundButton* soundButton = AddSwitch<SoundButton>(Kind::SoundSwitch, {100, 0});
    Frame();
    EXPECT_EQ(music->Volume(), 1);
    EXPECT_TRUE(musicButton->m_on);
    EXPECT_TRUE(soundButton->m_on);
    EXPECT_EQ(Picture(musicButton), "UI/Buttons/music_on");
    EXPECT_EQ(Picture(soundButton), "UI/Buttons/sound_on");
}

TEST_F(SoundSwitchesTest, SetUpInterfaceGivesTheRunItsDefaultsManagerAndLoadingPicture) {
    SetUpInterface(engine);
    // The second call must not add another manager; the loop below counts those among the root
    // objects.
    SetUpInterface(engine);
    EXPECT_EQ(store->GetInt("sound_on", -1), 1);
    ASSERT_TRUE(AudioManager::instance);
    int managers = 0;
    for (auto& root : engine.Roots()) managers += root->GetComponent<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_NE(engine.resources.FindTemplate("Prefabs/MapScene/Loading Image"), nullptr);
    AudioManager::instance->ButtonClickAudio();
    EXPECT_EQ(CountEffects("Sounds/buttonClick"), 1);
}

// Defaults fill in missing keys alone: music_on stays at the stored 0 while the absent sound_on
// becomes 1.
TEST_F(SoundSwitchesTest, DefaultsKeepAChoiceAlreadyMade) {
    StoreSetting(kMusicOnKey, false);
    WriteSoundDefaults();
    EXPECT_EQ(store->GetInt("music_on", -1), 0);
    EXPECT_EQ(store->GetInt("sound_on", -1), 1);
}

// The test creates neither music nor an audio manager, so the look has to come from the stored
// settings.
TEST_F(SoundSwitchesTest, StoredOffShowsTheOffLook) {
    StoreSetting(kMusicOnKey, false);
    StoreSetting(kSoundOnKey, false);
    MusicButton* musicButton = AddSwitch<MusicButton>(Kind::MusicSwitch, {-100, 0});
    SoundButton* soundButton = AddSwitch<SoundButton>(Kind::SoundSwitch, {100, 0});
    Frame();
    EXPECT_FALSE(musicButton->m_on);
    EXPECT_EQ(Picture(musicButton), "UI/Buttons/music_off");
    EXPECT_EQ(Picture(soundButton), "UI/Buttons/sound_off");
}

TEST_F(SoundSwitchesTest, TurningMusicOffSilencesAtOnceAndPersistsAcrossAReopen) {
    WriteSoundDefaults();
    BackgroundMusic* music = BackgroundMusic::Create();
    MusicButton* button = AddSwitch<MusicButton>(Kind::MusicSwitch, {0, 0});
    Frame();
    // No frame runs between this call and the volume check, so a fade would still show a volume
    // above 0.
    button->Toggle();
    EXPECT_EQ(music->Volume(), 0) << "no fade";
    EXPECT_EQ(store->GetInt("music_on", -1), 0);

    OpenStore();
    EXPECT_EQ(store->GetInt("music_on", -1), 0);
    EXPECT_EQ(BackgroundMusic::Create()->Volume(), 0) << "the next scene's music starts silent";
    // The button was placed before the reopen, yet this toggle must reach the storage that the
    // next reopen reads.
    button->Toggle();
    OpenStore();
    EXPECT_EQ(store->GetInt("music_on", -1), 1);
}

TEST_F(SoundSwitchesTest, TurningSoundOffMutesTheListenerAndPersists) {
    WriteSoundDefaults();
    AudioManager* manager = AudioManager::CreateInstance(engine);
    SoundButton* button = AddSwitch<SoundButton>(Kind::SoundSwitch, {0, 0});
    Frame();
    button->Toggle();
    EXPECT_EQ(LastListenerVolume(), 0);
    OpenStore();
    EXPECT_EQ(store->GetInt("sound_on", -1), 0);
    manager->SwapAudio();
    EXPECT_EQ(CountEffects("Sounds/swap"), 0) << "still silent with the reopened store";
    button->Toggle();
    EXPECT_EQ(LastListenerVolume(), 1);
    manager->SwapAudio();
    // The count covers the whole log, so 1 means that only the second SwapAudio was heard.
    EXPECT_EQ(CountEffects("Sounds/swap"), 1);
}

// With no music object to silence, the toggle must skip that part and still write the setting.
TEST_F(SoundSwitchesTest, MusicToggleWithoutMusicInTheSceneStillStores) {
    WriteSoundDefaults();
    MusicButton* button = AddSwitch<MusicButton>(Kind::MusicSwitch, {0, 0});
    Frame();
    button->Toggle();
    EXPECT_EQ(store->GetInt("music_on", -1), 0);
}

TEST_F(SoundSwitchesTest, EachPressFlipsSettingAndPictureTogether) {
    WriteSoundDefaults();
    AudioManager::CreateInstance(engine);
    BackgroundMusic* music = BackgroundMusic::Create();
    MusicButton* button = AddSwitch<MusicButton>(Kind::MusicSwitch, {0, 0});
    Frame();
    // Going back to on in the middle shows that a press flips the current state and does not just
    // switch off.
    const struct {
        float volume;
        int stored;
        const char* picture;
    } afterPress[] = {
        {0, 0, "UI/Buttons/music_off"}, {1, 1, "UI/Buttons/music_on"}, {0, 0, "UI/Buttons/music_off"}};
    for (const auto& expected : afterPress) {
        // Presses at the button's place, unlike the direct Toggle calls in the other tests, so the
        // way from input to setting is covered too.
        PressAt(*button->gameObject);
        Run(0.3);
        EXPECT_EQ(music->Volume(), expected.volume);
        EXPECT_EQ(store->GetInt("music_on", -1), expected.stored);
        EXPECT_EQ(Picture(button), expected.picture);
    }
    // Three presses give three clicks, even with the music off in between: this switch does not
    // mute effects.
    EXPECT_EQ(CountEffects("Sounds/buttonClick"), 3);
}

TEST_F(SoundSwitchesTest, ToggleSpriteOnlyChangesTheLook) {
    WriteSoundDefaults();
    MusicButton* button = AddSwitch<MusicButton>(Kind::MusicSwitch, {0, 0});
    Frame();
    // Flips m_on and the picture but leaves the store alone, so the two disagree afterwards: the
    // button shows off while music_on is still 1.
    button->ToggleSprite();
    EXPECT_FALSE(button->m_on);
    EXPECT_EQ(Picture(button), "UI/Buttons/music_off");
    EXPECT_EQ(store->GetInt("music_on", -1), 1);
}

}  // namespace
}  // namespace meta
