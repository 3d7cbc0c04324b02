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
    if (object) timers.push_back({engine.time.time + seconds, object});
}

std::size_t EffectPool::PooledCount(const std::string& path) const {
    auto it = pools.find(path);
    if (it == pools.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const Ref<GameObject>& o) { return bool(o); }));
}

void EffectPool::Update(double now) {
    for (auto& t : timers)
        if (t.due <= now + 1e-9) {
            if (auto* o = t.object.get()) o->SetActive(false);
            t.object.Reset();
        }
    std::erase_if(timers, [](const Timer& t) { return !t.object; });
}

}  // namespace engine
