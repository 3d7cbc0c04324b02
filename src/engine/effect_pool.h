#pragma once
// Prepared effect objects by template path: a finished effect is hidden and handed out
// again instead of being built anew. Pooled objects belong to the current scene and go
// with it.
#include <limits>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"

namespace engine {

class Engine;

class EffectPool {
public:
    explicit EffectPool(Engine& engine) : engine(engine) {}

    // A hidden instance of the template from the pool, or a new one; activated when asked.
    // A path passed as the text of a SharedPath (its str()) is found without comparing text.
    GameObject* GetNextObject(const std::string& path, bool activate = true);
    // Builds hidden instances ahead of need, so the first effects cost no building.
    void Prewarm(const std::string& path, int count);
    // Hides the object after `seconds` of game time, which returns it to the pool.
    void HideAfter(GameObject* object, float seconds);
    std::size_t PooledCount(const std::string& path) const;

    // Called every frame; most frames have no timer due and return here.
    void Update(double now) {
        if (nextDue <= now + kDueSlack) HideDue(now + kDueSlack);
    }

private:
    static constexpr double kDueSlack = 1e-9;  // seconds: a timer due this frame despite rounding

    struct Pool {
        SharedPath path;
        std::vector<Ref<GameObject>> objects;  // in the order they were built
    };
    struct Timer {
        double due;
        Ref<GameObject> object;
    };

    // The pool of `path`, made on first use. A game uses a few dozen effect paths at most,
    // so a scan of the list costs less than hashing the path; the hot callers pass shared
    // texts, which the first scan finds by address.
    std::vector<Ref<GameObject>>& PoolOf(const std::string& path);
    // The slow part of PoolOf: the text compared, or a new pool.
    [[gnu::noinline]] std::vector<Ref<GameObject>>& PoolByText(const std::string& path);
    void HideDue(double dueBy);

    Engine& engine;
    std::vector<Pool> pools;
    std::vector<Timer> timers;
    // The earliest due of `timers`: Update has nothing to do before it.
    double nextDue = std::numeric_limits<double>::infinity();
};

}  // namespace engine
