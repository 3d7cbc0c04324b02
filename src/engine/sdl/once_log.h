#pragma once
// Warnings about a resource (a missing picture, a broken sound) are logged once per
// resource, not once per frame.
#include <string>
#include <unordered_set>

#include "engine/log.h"

namespace engine {

class OnceLog {
  public:
    // Logs `message` the first time `key` is seen.
    void Warn(const std::string& key, const std::string& message) {
        if (seen.insert(key).second) LogLine(message);
    }

  private:
    std::unordered_set<std::string> seen;
};

}  // namespace engine
