#pragma once
// Owning handles for SDL objects, and a counted reference to an SDL subsystem.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine {

template <auto Destroy>
struct SdlDeleter {
    template <typename T>
    void operator()(T* p) const {
        Destroy(p);
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_FreeChunk>>;
using MusicPtr = std::unique_ptr<Mix_Music, SdlDeleter<Mix_FreeMusic>>;

// Holds one reference to SDL subsystems (SDL counts them); released on destruction.
class SdlSubsystem {
  public:
    explicit SdlSubsystem(Uint32 flags) : flags(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SdlSubsystem() {
        if (flags != 0) SDL_QuitSubSystem(flags);
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    bool ok() const { return flags != 0; }

  private:
    Uint32 flags;
};

}  // namespace engine
