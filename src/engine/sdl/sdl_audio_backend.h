#pragma once
// Sound through SDL2_mixer: one-shot effects on a pool of mixer channels (so they overlap),
// streamed music with its own volume, and a listener volume over both. Without an audio
// device everything is silently ignored; the game never fails for want of sound.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/asset_locator.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/sdl/once_log.h"
#include "engine/sdl/sdl_handles.h"

namespace engine {

struct AudioOptions {
    int effectChannels = 16;  // one-shots playing at once; the oldest is cut for a new one
    int frequency = 44100;
    int bufferSamples = 1024;
};

class SdlAudioBackend final : public AudioBackend {
  public:
    explicit SdlAudioBackend(AssetLocator assets, AudioOptions options = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Sounds are looked up as resourcePath + ".wav", then + ".ogg".
    void PlayEffect(const std::string& path, float volume) override;
    void PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetListenerVolume(float volume) override;
    void SetMusicIgnoresListenerVolume(bool ignore) override;

    // True when no audio device could be opened.
    bool IsSilent() const { return !open; }

  private:
    Mix_Chunk* Effect(const std::string& path);
    int FreeChannel();
    void ApplyChannelVolume(int channel);
    void ApplyMusicVolume();

    SdlSubsystem audio;
    AssetLocator assets;
    bool open = false;
    std::unordered_map<std::string, ChunkPtr> effects;  // null for sounds that failed to load
    std::vector<float> channelVolume;                   // volume asked for each channel's effect
    MusicPtr music;
    float musicVolume = 1;
    float listenerVolume = 1;
    bool musicIgnoresListener = false;
    OnceLog log;
};

}  // namespace engine
