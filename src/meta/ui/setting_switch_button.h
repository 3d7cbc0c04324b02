#pragma once
// The music and sound switches. Each knows its setting (`m_on`) from the key-value store,
// shows it with its sprite toggle (the image's own picture is the "on" look; the toggle's
// enabled sprite is the "off" look) and applies and stores a change.
#include <string>

#include "engine/engine.h"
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

    // A switch button object under `parent` with its picture, sprite toggle and press action.
    template <typename Switch>
    static Switch* CreateSwitch(engine::GameObject& parent, const std::string& name,
                                const std::string& onSprite, const std::string& offSprite,
                                engine::Vec3 position);

  private:
    static engine::GameObject& BuildObject(engine::GameObject& parent, const std::string& name,
                                           const std::string& onSprite, const std::string& offSprite,
                                           engine::Vec3 position);
    static void BindPress(engine::GameObject& object, SettingSwitchButton& button);
    std::string key;
};

template <typename Switch>
Switch* SettingSwitchButton::CreateSwitch(engine::GameObject& parent, const std::string& name,
                                          const std::string& onSprite, const std::string& offSprite,
                                          engine::Vec3 position) {
    engine::GameObject& object = BuildObject(parent, name, onSprite, offSprite, position);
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
    static MusicButton* Create(engine::GameObject& parent, engine::Vec3 position);

  protected:
    void Apply(bool on) override;
};

// Sound effects on/off: the listener volume, under "sound_on".
class SoundButton : public SettingSwitchButton {
  public:
    static constexpr const char* kOnSprite = "UI/Buttons/sound_on";
    static constexpr const char* kOffSprite = "UI/Buttons/sound_off";
    SoundButton();
    static SoundButton* Create(engine::GameObject& parent, engine::Vec3 position);

  protected:
    void Apply(bool on) override;
};

}  // namespace meta
