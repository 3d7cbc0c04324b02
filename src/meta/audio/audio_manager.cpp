/*
 * Keeps one sound manager alive across scenes and sends its clips to the engine's audio as
 * one-shots, checking the sound switch on each request.
 */
#include "meta/audio/audio_manager.h"

#include "engine/engine.h"
#include "meta/audio/sound_settings.h"

namespace meta {

using namespace engine;

AudioManager* AudioManager::CreateInstance(Engine& engine) {
    if (auto* existing = instance.get()) return existing;
    return engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
}

void AudioManager::Awake() {
    // A second manager destroys its own object and leaves the first one in place.
    if (instance && instance.get() != this) {
        engine().Destroy(gameObject);
        return;
    }
    instance = this;
    efxSource = &engine().audio();
    engine().DontDestroyOnLoad(gameObject);
}

void AudioManager::PlaySingleSound(const std::string& clip) {
    if (clip.empty() || !efxSource || !IsSettingOn(kSoundOnKey)) return;
    efxSource->PlayEffect(clip, 1);
}

void AudioManager::PlayLimited(const std::string& clip, bool& guard) {
    if (guard) return;
    guard = true;
    PlaySingleSound(clip);
    // The routine holds the guard by reference, so the guard must outlive the wait; the ones
    // passed in are fields of this component.
    StartRoutine(ResetGuard(guard));
}

Routine AudioManager::ResetGuard(bool& guard) {
    co_await WaitForSeconds(delay);
    guard = false;
}

void PlayButtonClick() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

}  // namespace meta
