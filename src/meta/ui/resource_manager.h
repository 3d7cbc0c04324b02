#pragma once
// At start, swaps textures for the pictures listed in `ReplacementTextures`: from the
// "360p/" folder on screens under 700 pixels high, from the plain paths otherwise. One
// entry per frame, so start-up does not stall.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace meta {

struct MyTexture {
    std::string TextAssetPath;  // picture resource path, without the "360p/" prefix
    std::string TextureRef;     // the texture (sprite path) drawn from it from now on
};

class ResourceManager : public engine::Component {
  public:
    static constexpr float kLowResolutionBelow = 700;  // screen pixels high
    static constexpr const char* kLowResolutionFolder = "360p/";

    explicit ResourceManager(std::vector<MyTexture> textures = {})
        : ReplacementTextures(std::move(textures)) {}

    std::vector<MyTexture> ReplacementTextures;

    void Awake() override { StartRoutine(ReplaceTextures()); }
    engine::Routine ReplaceTextures();
};

}  // namespace meta
