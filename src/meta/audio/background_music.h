#pragma once
// The scene's background music, on the music channel. The channel ignores the listener
// volume, so muting the effects never mutes the music; its own volume follows "music_on".
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/singleton.h"

namespace meta {

class BackgroundMusic : public engine::Component {
  public:
    enum class Fade { In = 0, Out = 1 };
    static constexpr const char* kObjectName = "BackgroundMusic";

    static inline engine::Singleton<BackgroundMusic> Instance;

    std::string clip = "Sounds/Music/background";
    engine::AudioBackend* m_audioSource = nullptr;

    void Awake() override;
    void OnDestroy() override;

    float Volume() const { return volume; }
    void SetVolume(float value);

    // Fade the music in or out, over one second unless told; only while music is switched on.
    void FadeIn(float time = 1.0f);
    void FadeOut(float time = 1.0f);
    // The music switch: full volume or silence at once, ending a fade under way.
    void Switch(bool on);
    engine::Routine FadeAudio(float time, Fade fadeType);

    // A "BackgroundMusic" object with this component, playing at once.
    static BackgroundMusic* Create(engine::GameObject* parent = nullptr);
    // Every scene gets its music, fading in, unless its builder made one itself.
    static void AddToEveryScene(engine::Engine& engine);

  private:
    void StartFade(float time, Fade fadeType);
    float volume = 0;
    engine::RoutineHandle fade;
};

}  // namespace meta
