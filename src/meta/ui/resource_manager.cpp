/*
 * Walks the replacement list as a routine, pointing each texture at its new picture and skipping
 * entries whose file is missing or has no readable PNG size.
 */
#include "meta/ui/resource_manager.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace meta {

using namespace engine;

Routine ResourceManager::ReplaceTextures() {
    const std::string prefix = engine().ScreenSize().y < kLowResolutionBelow ? kLowResolutionFolder : "";
    // A copy, so that a change to the member between two frames cannot invalidate the loop.
    const auto entries = ReplacementTextures;
    for (const MyTexture& entry : entries) {
        const std::string source = prefix + entry.TextAssetPath;
        auto file = engine().resources.assets().Find(source, ".png");
        if (!file || !ReadPngSize(*file)) {
            Log("texture replacement skipped: \"{}\" is not a picture", source);
        } else {
            engine().resources.ReplaceTexture(entry.TextureRef, source);
        }
        co_await NextFrame();
    }
}

}  // namespace meta
