#pragma once
// Prepared effect objects by template path: a finished effect is hidden and handed out
// again instead of being built anew. Pooled objects belong to the current scene and go
// with it.
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace engine {

class Engine;

class EffectPool {
public:
    explicit EffectPool(Engine& engine) : engine(engine) {}

    // A hidden instance of the template from the pool, or a new one; activated when asked.
    GameObject* GetNextObject(const std::string& path, bool activate = true);
    // Builds hidden instances ahead of need, so the first effects cost no building.
    void Prewarm(const std::string& path, int count);
    // Hides the object after `seconds` of game time, which returns it to the pool.
    void HideAfter(GameObject* object, float seconds);
    std::size_t PooledCount(const std::string& path) const;

    void Update(double now);

private:
    Engine& engine;
    std::unordered_map<std::string, std::vector<Ref<GameObject>>> pools;
    struct Timer {
        double due;
        Ref<GameObject> object;
    };
    std::vector<Timer> timers;
    // The earliest due of `timers`: Update has nothing to do before it.
    double nextDue = std::numeric_limits<double>::infinity();
};

}  // namespace engine
