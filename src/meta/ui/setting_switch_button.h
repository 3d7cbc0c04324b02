#pragma once
// The music and sound switches. Each knows its setting (`m_on`) from the key-value store,
// shows it with its sprite toggle (the image's own picture is the "on" look; the toggle's
// enabled sprite is the "off" look) and applies and stores a change.
#include <string>

#include "engine/object.h"
#include "meta/ui/sprite_swapper.h"

namespace meta {

class AnimatedButton;

class SettingSwitchButton : public engine::Component {
  public:
    engine::Ref<SpriteSwapper> m_spriteSwapper;
    bool m_on = false;

    void Start() override;
    // Flips the setting, applies it and stores it (1/0).
    void Toggle();
    // Flips the setting as the button knows it and swaps the picture; nothing is applied.
    void ToggleSprite();
    // What a press does: the setting and the picture change together, once.
    void ToggleAndShow();

    const std::string& Key() const { return key; }

  protected:
    explicit SettingSwitchButton(std::string key) : key(std::move(key)) { wantsUpdate = false; }
    virtual void Apply(bool on) = 0;

    // Makes `object` a switch button: its picture (80 × 80), sprite toggle and press action.
    template <typename Switch>
    static Switch* AddSwitch(engine::GameObject& object, const std::string& onSprite,
                             const std::string& offSprite);

  private:
    static void AddLook(engine::GameObject& object, const std::string& onSprite,
                        const std::string& offSprite);
    static void BindPress(engine::GameObject& object, SettingSwitchButton& button);
    std::string key;
};

template <typename Switch>
Switch* SettingSwitchButton::AddSwitch(engine::GameObject& object, const std::string& onSprite,
                                       const std::string& offSprite) {
    AddLook(object, onSprite, offSprite);
    auto* button = object.AddComponent<Switch>();
    BindPress(object, *button);
    return button;
}

// Music on/off: the volume of the "BackgroundMusic" channel, under "music_on".
class MusicButton : public SettingSwitchButton {
  public:
    static constexpr const char* kOnSprite = "UI/Buttons/music_on";
    static constexpr const char* kOffSprite = "UI/Buttons/music_off";
    MusicButton();
    static MusicButton* AddTo(engine::GameObject& object);

  protected:
    void Apply(bool on) override;
};

// Sound effects on/off: the listener volume, under "sound_on".
class SoundButton : public SettingSwitchButton {
  public:
    static constexpr const char* kOnSprite = "UI/Buttons/sound_on";
    static constexpr const char* kOffSprite = "UI/Buttons/sound_off";
    SoundButton();
    static SoundButton* AddTo(engine::GameObject& object);

  protected:
    void Apply(bool on) override;
};

}  // namespace meta
