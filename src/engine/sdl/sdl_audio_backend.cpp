/*
 * Drives SDL_mixer behind one flag: `open` turns true only when the constructor has a working
 * device, and until then playing and stopping return at once while volume setters only store their
 * value. An effect goes from its path to a cached chunk, then to a channel whose loudness is its
 * own volume times the listener volume. Music is a single stream, loaded again on each request.
 * Unscaled volumes are kept, so a listener change can recompute everything already playing.
 */
#include "engine/sdl/sdl_audio_backend.h"

#include <dlfcn.h>

#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kSoundExtensions[] = {".wav", ".ogg"};

// Clamping comes first because SDL_mixer takes a negative volume as a query and changes nothing.
// With a maximum of 128, 0.5 becomes 64 and 1.7 becomes 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL probes the sound devices through libasound when its audio subsystem starts, and on a
// machine without a sound card libasound writes a handful of "ALSA lib ..." lines to stderr of
// its own; the backend says "no audio device" itself. So libasound's message handler is set to
// drop them first (the library stays loaded, and SDL's own load of it finds the same handler).
Uint32 WithAlsaMessagesMuted(Uint32 flags) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (void* setHandler = dlsym(alsa, "snd_lib_error_set_handler"))
            reinterpret_cast<int (*)(Handler)>(setHandler)(IgnoreAlsaMessage);
    }
    // The flags pass through unchanged so this call can sit in the initializer of `audio`, which
    // makes it run before SDL starts the subsystem.
    return flags;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(AssetLocator assets, AudioOptions options)
    : audio(WithAlsaMessagesMuted(SDL_INIT_AUDIO)), assets(std::move(assets)) {
    if (!audio.ok()) {
        Log("no audio ({}); the game runs silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.bufferSamples) != 0) {
        Log("no audio device ({}); the game runs silent", Mix_GetError());
        Mix_Quit();
        return;
    }
    open = true;
    // Sized by the count the mixer really allocated, so a channel number it hands out is a valid
    // index here.
    channelVolume.assign(static_cast<std::size_t>(Mix_AllocateChannels(options.effectChannels)), 1.f);
    ApplyMusicVolume();
}

// Playback stops first, then music and chunks are freed while the mixer is still open. The `audio`
// member drops its subsystem reference after this body.
SdlAudioBackend::~SdlAudioBackend() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music.reset();
    effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
}

void SdlAudioBackend::PlayEffect(const std::string& path, float volume) {
    if (!open) return;
    Mix_Chunk* chunk = Effect(path);
    if (!chunk) return;
    const int channel = FreeChannel();
    // Negative when the pool has no channels at all; the effect is then dropped.
    if (channel < 0) return;
    // Set before playback starts, so the sound does not begin at the loudness left by the
    // channel's previous effect.
    channelVolume[static_cast<std::size_t>(channel)] = Clamp01(volume);
    ApplyChannelVolume(channel);
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        log.Warn("play:" + path, "sound " + path + " cannot be played: " + Mix_GetError());
}

Mix_Chunk* SdlAudioBackend::Effect(const std::string& path) {
    // A stored null is a hit too: a sound that failed once is not searched for or decoded again.
    if (auto it = effects.find(path); it != effects.end()) return it->second.get();
    ChunkPtr chunk;
    bool found = false;
    for (const char* extension : kSoundExtensions) {
        auto file = assets.Find(path, extension);
        if (!file) continue;
        found = true;
        chunk.reset(Mix_LoadWAV(file->c_str()));
        // An unreadable .wav does not end the search; the .ogg is still tried.
        if (chunk) break;
        log.Warn(path, "sound " + file->string() + " cannot be read: " + Mix_GetError());
    }
    if (!found) log.Warn(path, "sound not found: " + path + " (.wav or .ogg)");
    return effects.emplace(path, std::move(chunk)).first->second.get();
}

// A channel that is not playing, else the one playing the longest (cut for the new sound).
int SdlAudioBackend::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    return channel;
}

void SdlAudioBackend::ApplyChannelVolume(int channel) {
    // An effect at 0.5 under a listener volume of 0.5 plays at 0.25, which is mixer volume 32.
    Mix_Volume(channel, MixerVolume(channelVolume[static_cast<std::size_t>(channel)] * listenerVolume));
}

void SdlAudioBackend::ApplyMusicVolume() {
    Mix_VolumeMusic(MixerVolume(musicVolume * (musicIgnoresListener ? 1.f : listenerVolume)));
}

void SdlAudioBackend::PlayMusic(const std::string& path, bool loop) {
    if (!open) return;
    // The old track ends even when the new one turns out to be missing or unreadable.
    StopMusic();
    for (const char* extension : kSoundExtensions) {
        auto file = assets.Find(path, extension);
        if (!file) continue;
        music.reset(Mix_LoadMUS(file->c_str()));
        if (!music) {
            log.Warn("music:" + path, "music " + file->string() + " cannot be read: " + Mix_GetError());
            continue;
        }
        // -1 repeats until stopped, 0 plays the track once.
        if (Mix_PlayMusic(music.get(), loop ? -1 : 0) != 0)
            log.Warn("music:" + path, "music " + path + " cannot be played: " + Mix_GetError());
        ApplyMusicVolume();
        return;
    }
    log.Warn("music:" + path, "music not found or unreadable: " + path + " (.wav or .ogg)");
}

void SdlAudioBackend::StopMusic() {
    if (!open) return;
    Mix_HaltMusic();
    music.reset();
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    musicVolume = Clamp01(volume);
    if (open) ApplyMusicVolume();
}

void SdlAudioBackend::SetListenerVolume(float volume) {
    listenerVolume = Clamp01(volume);
    if (!open) return;
    // Idle channels are updated as well, which does no harm: PlayEffect sets a channel's volume
    // again before using it.
    for (int channel = 0; channel < static_cast<int>(channelVolume.size()); ++channel)
        ApplyChannelVolume(channel);
    ApplyMusicVolume();
}

void SdlAudioBackend::SetMusicIgnoresListenerVolume(bool ignore) {
    musicIgnoresListener = ignore;
    if (open) ApplyMusicVolume();
}

}  // namespace engine
