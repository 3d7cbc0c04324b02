#pragma once
// Sound output: one-shot effects on one channel, a music channel with its own volume,
// and a listener volume over both. Sounds are addressed by resource path ("Sounds/swap").
#include "engine/bounded_log.h"

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayEffect(const std::string& path, float volume) = 0;
    virtual void PlayMusic(const std::string& path, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;    // 0..1
    virtual void SetListenerVolume(float volume) = 0; // 0..1, scales effects and music
    // A music channel that ignores the listener volume keeps playing when effects are muted.
    virtual void SetMusicIgnoresListenerVolume(bool ignore) = 0;
};

// Plays nothing and records the calls, for tests, bots and the headless app: the latest
// kKeptEntries of them, so a long headless run does not grow.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Entry {
        std::string kind;  // "effect", "music", "stop-music", "music-volume", "listener-volume",
                           // "music-ignores-listener"
        std::string path;
        float value = 0;   // volume, or loop flag for music
    };
    void PlayEffect(const std::string& path, float volume) override { log.push_back({"effect", path, volume}); }
    void PlayMusic(const std::string& path, bool loop) override { log.push_back({"music", path, loop ? 1.f : 0.f}); }
    void StopMusic() override { log.push_back({"stop-music", "", 0}); }
    void SetMusicVolume(float v) override { log.push_back({"music-volume", "", v}); }
    void SetListenerVolume(float v) override { log.push_back({"listener-volume", "", v}); }
    void SetMusicIgnoresListenerVolume(bool ignore) override {
        log.push_back({"music-ignores-listener", "", ignore ? 1.f : 0.f});
    }
    static constexpr std::size_t kKeptEntries = 4096;
    BoundedLog<Entry> log{kKeptEntries};
};

}  // namespace engine
