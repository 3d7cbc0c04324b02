#pragma once
// Warnings about a resource (a missing picture, a broken sound) are logged once per
// resource, not once per frame.
#include <SDL_log.h>

#include <string>
#include <unordered_set>

namespace engine {

class OnceLog {
public:
    // Logs `message` the first time `key` is seen.
    void Warn(const std::string& key, const std::string& message) {
        if (seen.insert(key).second) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", message.c_str());
    }

private:
    std::unordered_set<std::string> seen;
};

}  // namespace engine
