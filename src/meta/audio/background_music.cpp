#include "meta/audio/background_music.h"

#include "engine/engine.h"
#include "meta/audio/sound_settings.h"

namespace meta {

using namespace engine;

BackgroundMusic* BackgroundMusic::Create(GameObject* parent) {
    return Engine::Get().CreateObject(kObjectName, parent)->AddComponent<BackgroundMusic>();
}

void BackgroundMusic::AddToEveryScene(Engine& engine) {
    engine.AddSceneHook([](Engine& scene) {
        if (!scene.Find(kObjectName)) Create()->FadeIn();
    });
}

void BackgroundMusic::Awake() {
    Instance = this;
    m_audioSource = &engine().audio();
    m_audioSource->SetMusicIgnoresListenerVolume(true);
    // A fade started before the object woke (a scene's music, made while the scene is built)
    // keeps its volume.
    SetVolume(fade ? volume : (IsSettingOn(kMusicOnKey) ? 1.f : 0.f));
    if (!clip.empty()) m_audioSource->PlayMusic(clip, true);
}

// The music belongs to its scene and stops with it.
void BackgroundMusic::OnDestroy() {
    if (Instance.get() == this && m_audioSource) m_audioSource->StopMusic();
}

void BackgroundMusic::SetVolume(float value) {
    volume = Clamp01(value);
    if (m_audioSource) m_audioSource->SetMusicVolume(volume);
}

void BackgroundMusic::FadeIn(float time) {
    StartFade(time, Fade::In);
}
void BackgroundMusic::FadeOut(float time) {
    StartFade(time, Fade::Out);
}

void BackgroundMusic::Switch(bool on) {
    StopRoutine(fade);
    SetVolume(on ? 1.f : 0.f);
}

// A new fade replaces one still running, so two fades never fight over the volume.
void BackgroundMusic::StartFade(float time, Fade fadeType) {
    if (!IsSettingOn(kMusicOnKey)) return;
    StopRoutine(fade);
    fade = StartRoutine(FadeAudio(time, fadeType));
}

Routine BackgroundMusic::FadeAudio(float time, Fade fadeType) {
    const float start = fadeType == Fade::In ? 0.f : 1.f;
    const float end = 1 - start;
    if (time <= 0) {
        SetVolume(end);
        co_return;
    }
    const float step = 1 / time;
    float i = 0;
    while (true) {
        float frameStep = step * engine().time.deltaTime;
        i += frameStep;
        SetVolume(start + Clamp01(i) * (end - start));
        if (i > 1) break;
        co_await WaitForSeconds(frameStep);
    }
}

}  // namespace meta
