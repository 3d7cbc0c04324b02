#include "engine/effect_pool.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

GameObject* EffectPool::GetNextObject(const std::string& path, bool activate) {
    auto& pool = pools[path];
    std::erase_if(pool, [](const Ref<GameObject>& o) { return !o || o->IsPendingDestroy(); });
    for (auto& ref : pool) {
        if (ref->activeSelf()) continue;
        if (activate) ref->SetActive(true);
        return ref.get();
    }
    GameObject* object = engine.Instantiate(path);
    if (!object) return nullptr;
    if (!activate) object->SetActive(false);
    pool.emplace_back(object);
    return object;
}

void EffectPool::Prewarm(const std::string& path, int count) {
    std::vector<GameObject*> made;
    for (int i = 0; i < count; ++i)
        if (auto* o = GetNextObject(path, true)) made.push_back(o);
    for (auto* o : made) o->SetActive(false);
}

void EffectPool::HideAfter(GameObject* object, float seconds) {
    if (!object) return;
    timers.push_back({engine.time.time + seconds, object});
    nextDue = std::min(nextDue, timers.back().due);
}

std::size_t EffectPool::PooledCount(const std::string& path) const {
    auto it = pools.find(path);
    if (it == pools.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const Ref<GameObject>& o) { return bool(o); }));
}

void EffectPool::Update(double now) {
    const double dueBy = now + 1e-9;
    if (nextDue > dueBy) return;
    nextDue = std::numeric_limits<double>::infinity();
    // Timers added while hiding (by an OnDisable) wait for the next update.
    const std::size_t count = timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (timers[i].due > dueBy) {
            nextDue = std::min(nextDue, timers[i].due);
            continue;
        }
        if (auto* o = timers[i].object.get()) o->SetActive(false);
        timers[i].object.Reset();
    }
    std::erase_if(timers, [](const Timer& t) { return !t.object; });
}

}  // namespace engine
