/*
 * Checks sound effects and background music against a recording audio backend, whose log lists
 * each call with its kind, path and value. Effect tests run two tables of clips through
 * AudioManager: those that drop quick repeats and those that play on each request. Music tests
 * follow the volume of BackgroundMusic through fades, switches and scene loads. Settings go
 * through the engine's store, and time moves when a test calls Run or Frame, so fades and repeat
 * windows advance under the test's control.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../meta_fixture.h"
#include "meta/audio/audio_manager.h"
#include "meta/audio/background_music.h"
#include "meta/audio/sound_settings.h"

namespace meta {
namespace {

using namespace engine;

// One row pairs the clip expected in the log with the call that should play it.
struct ClipCase {
    const char* clip;  // resource path the effect plays
    // Holds a pointer to a member function, which std::function lets the tests call with the
    // manager as its argument.
    std::function<void(AudioManager&)> play;
};

// Effects that drop a repeat within 0.3 seconds. An effect that gains or loses this limit must
// move between the two tables.
const std::vector<ClipCase> kRateLimited = {
    {"Sounds/cookieCrush", &AudioManager::CookieCrushAudio},
    {"Sounds/bomb", &AudioManager::BombBreakerAudio},
    {"Sounds/bombExplode", &AudioManager::BombExplodeAudio},
    {"Sounds/colRowBreaker", &AudioManager::ColRowBreakerAudio},
    {"Sounds/colRowBreakerExplode", &AudioManager::ColRowBreakerExplodeAudio},
    {"Sounds/rainbow", &AudioManager::RainbowAudio},
    {"Sounds/rainbowExplode", &AudioManager::RainbowExplodeAudio},
    {"Sounds/drop", &AudioManager::DropAudio},
    {"Sounds/waffleExplode", &AudioManager::WaffleExplodeAudio},
    {"Sounds/cageExplode", &AudioManager::CageExplodeAudio},
    {"Sounds/marshmallowExplode", &AudioManager::MarshmallowExplodeAudio},
    {"Sounds/chocolateExplode", &AudioManager::ChocolateExplodeAudio},
    {"Sounds/rockCandyExplode", &AudioManager::RockCandyExplodeAudio},
};

// Effects with no limit on repeats. Clip names are compared as text with the logged path, so they
// must keep the exact spelling of the resource, such as "exellent".
const std::vector<ClipCase> kUnlimited = {
    {"Sounds/swap", &AudioManager::SwapAudio},
    {"Sounds/swapBack", &AudioManager::SwapBackAudio},
    {"Sounds/collectTarget", &AudioManager::CollectTargetAudio},
    {"Sounds/gingerbreadExplode", &AudioManager::GingerbreadExplodeAudio},
    {"Sounds/gingerbread", &AudioManager::GingerbreadAudio},
    {"Sounds/collectibleExplode", &AudioManager::CollectibleExplodeAudio},
    {"Sounds/buttonClick", &AudioManager::ButtonClickAudio},
    {"Sounds/UIPopupTarget", &AudioManager::PopupTargetAudio},
    {"Sounds/UIPopupCompleted", &AudioManager::PopupCompletedAudio},
    {"Sounds/UIPopupWin", &AudioManager::PopupWinAudio},
    {"Sounds/UIPopupLose", &AudioManager::PopupLoseAudio},
    {"Sounds/UIPopupNoMatches", &AudioManager::PopupNoMatchesAudio},
    {"Sounds/UIPopupLevelSkipped", &AudioManager::PopupLevelSkippedAudio},
    {"Sounds/coinPay", &AudioManager::CoinPayAudio},
    {"Sounds/coinAdd", &AudioManager::CoinAddAudio},
    {"Sounds/singleBooster", &AudioManager::SingleBoosterAudio},
    {"Sounds/rowBooster", &AudioManager::RowBoosterAudio},
    {"Sounds/columnBooster", &AudioManager::ColumnBoosterAudio},
    {"Sounds/rainbowBooster", &AudioManager::RainbowBoosterAudio},
    {"Sounds/ovenBooster", &AudioManager::OvenBoosterAudio},
    {"Sounds/amazing", &AudioManager::amazingAudio},
    {"Sounds/exellent", &AudioManager::exellentAudio},
    {"Sounds/great", &AudioManager::greatAudio},
    {"Sounds/star1", &AudioManager::Star1Audio},
    {"Sounds/star2", &AudioManager::Star2Audio},
    {"Sounds/star3", &AudioManager::Star3Audio},
};

class AudioManagerTest : public testing::MetaFixture {
  protected:
    // The effect tests that store nothing themselves rely on these defaults to have sound switched
    // on.
    AudioManagerTest() {
        WriteSoundDefaults();
        manager = AudioManager::CreateInstance(engine);
    }
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, RateLimitedEffectsPlayOncePerWindow) {
    for (const auto& c : kRateLimited) {
        SCOPED_TRACE(c.clip);
        // Starts the count for each row from zero.
        audio->log.clear();
        c.play(*manager);
        Run(0.2);
        c.play(*manager);
        EXPECT_EQ(CountEffects(c.clip), 1) << "a second request within 0.3 s is dropped";
        // The requests fall at 0, 0.2 and 0.31 seconds. The dropped one must not restart the
        // window: if it did, the third would come just 0.11 seconds into a new one and be dropped
        // too.
        Run(0.11);
        c.play(*manager);
        EXPECT_EQ(CountEffects(c.clip), 2) << "0.31 s after the first it plays again";
        // Lets the window opened by the second sound run out before the next row.
        Run(0.31);
    }
}

TEST_F(AudioManagerTest, TenCrushesInATenthOfASecondPlayOneSound) {
    for (int i = 0; i < 10; ++i) {
        manager->CookieCrushAudio();
        manager->BombExplodeAudio();  // guards are per effect
        // Ten steps of 0.01 make 0.1 seconds, well inside the 0.3 second window, so the first
        // request of each effect is the one that plays. A guard shared by both effects would
        // silence the second.
        Run(0.01);
    }
    EXPECT_EQ(CountEffects("Sounds/cookieCrush"), 1);
    EXPECT_EQ(CountEffects("Sounds/bombExplode"), 1);
}

TEST_F(AudioManagerTest, OtherEffectsPlayEveryTimeAtFullVolume) {
    for (const auto& c : kUnlimited) {
        SCOPED_TRACE(c.clip);
        audio->log.clear();
        c.play(*manager);
        c.play(*manager);
        EXPECT_EQ(CountEffects(c.clip), 2);
        // For an effect the logged value is its volume, and 1 is full.
        EXPECT_EQ(audio->log.back().value, 1);
    }
}

TEST_F(AudioManagerTest, EveryEffectIsSilentWhileSoundIsOff) {
    // The manager already exists at this point, so the change has to reach it without it being
    // created again.
    StoreSetting(kSoundOnKey, false);
    for (const auto& c : kRateLimited) c.play(*manager);
    for (const auto& c : kUnlimited) c.play(*manager);
    EXPECT_TRUE(audio->log.empty());
    manager->PlaySingleSound("");
    EXPECT_TRUE(audio->log.empty());
}

TEST_F(AudioManagerTest, NoStoreMeansSoundIsOff) {
    // The store is removed after the manager was created, so the effect call itself has to cope
    // with a null store.
    engine.store = nullptr;
    manager->ButtonClickAudio();
    EXPECT_TRUE(audio->log.empty());
}

TEST_F(AudioManagerTest, OneInstanceForTheRunSurvivesSceneLoads) {
    // The scene builds a second AudioManager, as a layout that contains one would.
    engine.RegisterScene("Map",
                         [](Engine& e) { e.CreateObject("AudioManager")->AddComponent<AudioManager>(); });
    engine.LoadScene("Map");
    // Frames have to pass for the load and the removal of the extra copy to be finished before the
    // objects are counted.
    Frame();
    Frame();
    EXPECT_EQ(AudioManager::instance.get(), manager);
    EXPECT_EQ(AudioManager::CreateInstance(engine), manager);
    int managers = 0;
    // The comparison adds 1 for a root that has the component and 0 otherwise.
    for (auto& root : engine.Roots()) managers += root->GetComponent<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1) << "the layout's copy removes itself";
}

// --- music ---------------------------------------------------------------------------

class BackgroundMusicTest : public testing::MetaFixture {
  protected:
    // Picks the volume changes out of the log in the order they were made, so a test can check the
    // course of a fade.
    std::vector<float> MusicVolumes() const {
        std::vector<float> v;
        for (auto& e : audio->log)
            if (e.kind == "music-volume") v.push_back(e.value);
        return v;
    }
};

TEST_F(BackgroundMusicTest, StartsLoopingAtTheStoredVolumeIgnoringTheListener) {
    StoreSetting(kMusicOnKey, true);
    BackgroundMusic* music = BackgroundMusic::Create();
    EXPECT_EQ(BackgroundMusic::Instance.get(), music);
    EXPECT_EQ(music->gameObject->name, "BackgroundMusic");
    ASSERT_GE(audio->log.size(), 3u);
    // The order of these entries matters: the listener setting and the volume are in place before
    // the music starts, so it does not begin at a wrong level.
    EXPECT_EQ(audio->log[0].kind, "music-ignores-listener");
    EXPECT_EQ(audio->log[0].value, 1);
    EXPECT_EQ(audio->log[1].kind, "music-volume");
    EXPECT_EQ(audio->log[1].value, 1);
    EXPECT_EQ(audio->log[2].kind, "music");
    EXPECT_EQ(audio->log[2].path, "Sounds/Music/background");
    EXPECT_EQ(audio->log[2].value, 1) << "looping";
}

TEST_F(BackgroundMusicTest, StartsSilentWhenMusicIsOffOrUnset) {
    EXPECT_EQ(BackgroundMusic::Create()->Volume(), 0) << "absent key";
    StoreSetting(kMusicOnKey, false);
    EXPECT_EQ(BackgroundMusic::Create()->Volume(), 0);
}

TEST_F(BackgroundMusicTest, FadesTakeAboutASecondAndEndExactly) {
    StoreSetting(kMusicOnKey, true);
    BackgroundMusic* music = BackgroundMusic::Create();
    Frame();
    // Drops the entries made at startup, so that the volumes collected below come from the fade
    // alone.
    audio->log.clear();
    music->FadeOut();
    Run(0.5);
    // Half of a one-second fade from 1 leaves about 0.5. The tolerance allows for volume changing
    // in steps, once a frame.
    EXPECT_NEAR(music->Volume(), 0.5f, 0.05f);
    // Brings the total to 1.1 seconds, just past the end. The exact comparison then requires the
    // last step to land on 0 and not near it.
    Run(0.6);
    EXPECT_EQ(music->Volume(), 0);
    auto out = MusicVolumes();
    // Reading backwards must give rising values, which means the volume fell or stayed level in
    // real order. For example 1, 0.6, 0.2 reads back as 0.2, 0.6, 1 and passes.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend())) << "never rises while fading out";

    music->FadeIn();
    Run(1.1);
    EXPECT_EQ(music->Volume(), 1);
}

TEST_F(BackgroundMusicTest, ANewFadeReplacesTheOneRunning) {
    StoreSetting(kMusicOnKey, true);
    BackgroundMusic* music = BackgroundMusic::Create();
    Frame();
    music->FadeOut();
    // Stops the fade-out part way, at about 0.7. Had it kept running beside the new fade, the two
    // would set the volume against each other.
    Run(0.3);
    music->FadeIn();
    Run(1.5);
    EXPECT_EQ(music->Volume(), 1);
}

TEST_F(BackgroundMusicTest, NoFadeWhileMusicIsOff) {
    StoreSetting(kMusicOnKey, false);
    BackgroundMusic* music = BackgroundMusic::Create();
    Frame();
    music->FadeIn();
    // Longer than a whole fade, so one that had started would have reached full volume by now.
    Run(1.2);
    EXPECT_EQ(music->Volume(), 0);
}

TEST_F(BackgroundMusicTest, SoundOffLeavesMusicPlaying) {
    StoreSetting(kMusicOnKey, true);
    // Effects and music have separate switches: with this one off the click is dropped, while the
    // music still starts at full volume.
    StoreSetting(kSoundOnKey, false);
    AudioManager::CreateInstance(engine)->ButtonClickAudio();
    BackgroundMusic* music = BackgroundMusic::Create();
    EXPECT_EQ(music->Volume(), 1);
    EXPECT_EQ(CountEffects("Sounds/buttonClick"), 0);
}

TEST_F(BackgroundMusicTest, StopsWithItsScene) {
    engine.RegisterScene("Map", [](Engine&) { BackgroundMusic::Create(); });
    // This scene creates no music, so the last audio call after the change has to be the stop from
    // the scene before.
    engine.RegisterScene("Play", [](Engine&) {});
    engine.LoadScene("Map");
    Frame();
    audio->log.clear();
    engine.LoadScene("Play");
    Frame();
    ASSERT_FALSE(audio->log.empty());
    EXPECT_EQ(audio->log.back().kind, "stop-music");
}

// Each scene has exactly one music object: the hook adds one where the builder made none.
TEST_F(BackgroundMusicTest, EverySceneGetsOneMusicThatFadesIn) {
    StoreSetting(kMusicOnKey, true);
    // The hook is added before the scenes load. "Map" builds no music and depends on it, while
    // "Own" builds one itself and must not get a second.
    BackgroundMusic::AddToEveryScene(engine);
    engine.RegisterScene("Map", [](Engine&) {});
    engine.RegisterScene("Own", [](Engine&) { BackgroundMusic::Create(); });
    // Going from "Map" to "Own" and back covers both ways of getting music, and also a scene
    // loaded for the second time.
    for (const char* scene : {"Map", "Own", "Map"}) {
        engine.LoadScene(scene);
        Frame();
        int musics = 0;
        for (const auto& root : engine.Roots()) musics += root->name == BackgroundMusic::kObjectName;
        EXPECT_EQ(musics, 1) << scene;
        ASSERT_TRUE(BackgroundMusic::Instance) << scene;
    }
    // Only one frame has passed since the last load, so the fade has barely begun.
    EXPECT_LT(BackgroundMusic::Instance->Volume(), 0.1f) << "fading in";
    Run(1.1);
    EXPECT_EQ(BackgroundMusic::Instance->Volume(), 1);
    std::vector<std::string> calls;
    for (const auto& e : audio->log)
        if (e.kind == "music" || e.kind == "stop-music") calls.push_back(e.kind);
    // Three loads give three starts with a stop between each pair. The old music stops before the
    // new one starts, and the last is left playing.
    EXPECT_EQ(calls, (std::vector<std::string>{"music", "stop-music", "music", "stop-music", "music"}));
}

TEST_F(BackgroundMusicTest, TheSwitchSilencesAtOnceEvenDuringAFade) {
    StoreSetting(kMusicOnKey, true);
    BackgroundMusic* music = BackgroundMusic::Create();
    Frame();
    music->FadeIn();
    Run(0.3);
    music->Switch(false);
    EXPECT_EQ(music->Volume(), 0);
    // About 0.7 seconds of the fade were left, so a fade that outlived the switch would have
    // raised the volume again within this second.
    Run(1);
    EXPECT_EQ(music->Volume(), 0) << "the fade ended with the switch";
    music->Switch(true);
    // No time passes after switching on, so the volume must jump straight to 1 without a fade.
    EXPECT_EQ(music->Volume(), 1);
}

}  // namespace
}  // namespace meta
