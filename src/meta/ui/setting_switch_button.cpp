/*
 * Runs the on/off switches: each reads its stored setting at start, and a press flips it, applies
 * it through the subclass's Apply, stores it and swaps the picture. The picture is toggled rather
 * than set from m_on, so the two stay in step only while every flip comes with exactly one swap.
 */
#include "meta/ui/setting_switch_button.h"

#include "engine/engine.h"
#include "meta/audio/audio_manager.h"
#include "meta/audio/background_music.h"
#include "meta/audio/sound_settings.h"
#include "meta/ui/animated_button.h"

namespace meta {

using namespace engine;

namespace {
constexpr Vec2 kSize{80, 80};  // the toggle pictures are 160 × 160 px, baked at twice the size
}  // namespace

void SettingSwitchButton::Start() {
    m_spriteSwapper = gameObject->GetComponent<SpriteSwapper>();
    m_on = IsSettingOn(key);
    // The image begins with the "on" picture, so only a stored "off" needs a swap.
    if (!m_on)
        if (auto* swapper = m_spriteSwapper.get()) swapper->SwapSprite();
}

void SettingSwitchButton::Toggle() {
    m_on = !m_on;
    Apply(m_on);
    StoreSetting(key, m_on);
}

void SettingSwitchButton::ToggleSprite() {
    m_on = !m_on;
    if (auto* swapper = m_spriteSwapper.get()) swapper->SwapSprite();
}

void SettingSwitchButton::ToggleAndShow() {
    Toggle();
    if (auto* swapper = m_spriteSwapper.get()) swapper->SwapSprite();
}

void SettingSwitchButton::AddLook(GameObject& object, const std::string& onSprite,
                                  const std::string& offSprite) {
    if (object.size == Vec2{0, 0}) object.size = kSize;
    AnimatedButton::AddTo(object, onSprite);
    // The "off" picture goes in as enabledSprite because the first swap shows that one.
    object.AddComponent<SpriteSwapper>(offSprite, onSprite);
}

// Relies on the AnimatedButton that AddLook puts on the object, so AddLook must have run before.
void SettingSwitchButton::BindPress(GameObject& object, SettingSwitchButton& button) {
    // Held as a Ref, so a press after the component is gone does nothing.
    Ref<SettingSwitchButton> target = &button;
    auto* press = object.GetComponent<AnimatedButton>();
    press->onClick.push_back(PlayButtonClick);
    press->onClick.push_back([target] {
        if (auto* b = target.get()) b->ToggleAndShow();
    });
}

MusicButton::MusicButton() : SettingSwitchButton(kMusicOnKey) {}

MusicButton* MusicButton::AddTo(GameObject& object) {
    return AddSwitch<MusicButton>(object, kOnSprite, kOffSprite);
}

void MusicButton::Apply(bool on) {
    // Without the music object nothing changes at once, but Toggle still stores the choice.
    GameObject* music = Find(BackgroundMusic::kObjectName);
    if (auto* channel = music ? music->GetComponent<BackgroundMusic>() : nullptr) channel->Switch(on);
}

SoundButton::SoundButton() : SettingSwitchButton(kSoundOnKey) {}

SoundButton* SoundButton::AddTo(GameObject& object) {
    return AddSwitch<SoundButton>(object, kOnSprite, kOffSprite);
}

void SoundButton::Apply(bool on) {
    engine().audio().SetListenerVolume(on ? 1.f : 0.f);
}

}  // namespace meta
