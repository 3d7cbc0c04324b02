// Opens a window (or, with --offscreen, a software renderer on a surface), presents one
// cleared frame and exits. Options: --offscreen, --width N, --height N.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Options {
    bool offscreen = false;
    int width = 720;
    int height = 1280;
};

// Accepts a whole decimal number from 1 to 16384 and writes out only on success. Text without
// digits leaves end at text, and "720px" leaves it at "p", so both are refused. A number too big
// for long is clamped by strtol and fails the upper limit.
bool ParseSize(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 16384) return false;
    out = static_cast<int>(value);
    return true;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0) {
            options.offscreen = true;
        } else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
            // The increment consumes the value as well as the option. A last "--width" with no
            // value fails the i + 1 test and ends in the else branch as an error.
            if (!ParseSize(argv[++i], options.width)) return false;
        } else if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc) {
            if (!ParseSize(argv[++i], options.height)) return false;
        } else {
            return false;
        }
    }
    return true;
}

void DrawFrame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 26, 26, 38, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

// Draws into a surface in memory, so it needs neither SDL_Init nor a display.
int RunOffscreen(const Options& options) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface also gives a null renderer, so one check covers both failures;
    // SDL_FreeSurface accepts null.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl-baseline: offscreen renderer: %s\n", SDL_GetError());
        SDL_FreeSurface(surface);
        return 1;
    }
    DrawFrame(renderer);
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}

int RunWindowed(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl-baseline: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Pemmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = nullptr;
    if (window) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Falls back to software drawing where no accelerated renderer with vsync can be made.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    int status = 0;
    if (renderer) {
        DrawFrame(renderer);
        SDL_DestroyRenderer(renderer);
    } else {
        // Reached when either the window or both renderers failed; SDL_GetError tells which.
        std::fprintf(stderr, "sdl-baseline: window: %s\n", SDL_GetError());
        status = 1;
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: sdl-baseline [--offscreen] [--width N] [--height N]\n");
        // Exit status 2 means bad arguments, 1 an SDL failure and 0 a presented frame.
        return 2;
    }
    return options.offscreen ? RunOffscreen(options) : RunWindowed(options);
}
