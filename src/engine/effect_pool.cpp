#include "engine/effect_pool.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

inline std::vector<Ref<GameObject>>& EffectPool::PoolOf(const std::string& path) {
    for (Pool& pool : pools)
        if (&pool.path.str() == &path) return pool.objects;
    return PoolByText(path);
}

std::vector<Ref<GameObject>>& EffectPool::PoolByText(const std::string& path) {
    for (Pool& pool : pools)
        if (pool.path.str() == path) return pool.objects;
    return pools.emplace_back(Pool{SharedPath(path), {}}).objects;
}

GameObject* EffectPool::GetNextObject(const std::string& path, bool activate) {
    auto& pool = PoolOf(path);  // valid until a pool is added
    // Objects destroyed with their scene (or about to be) are skipped, and dropped from the
    // pool when the scan meets them; the first hidden live one is handed out.
    GameObject* hidden = nullptr;
    bool stale = false;
    for (const auto& ref : pool) {
        GameObject* o = ref.get();
        if (!o || o->IsPendingDestroy()) {
            stale = true;
        } else if (!o->activeSelf()) {
            hidden = o;
            break;
        }
    }
    if (stale) std::erase_if(pool, [](const Ref<GameObject>& o) { return !o || o->IsPendingDestroy(); });
    if (hidden) {
        if (activate) hidden->SetActive(true);
        return hidden;
    }
    GameObject* object = engine.Instantiate(path);
    if (!object) return nullptr;
    if (!activate) object->SetActive(false);
    PoolOf(path).emplace_back(object);  // the build may have added a pool of its own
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
    const auto pool =
        std::find_if(pools.begin(), pools.end(), [&](const Pool& p) { return p.path.str() == path; });
    if (pool == pools.end()) return 0;
    return static_cast<std::size_t>(std::count_if(pool->objects.begin(), pool->objects.end(),
                                                  [](const Ref<GameObject>& o) { return bool(o); }));
}

void EffectPool::HideDue(double dueBy) {
    nextDue = std::numeric_limits<double>::infinity();
    // Timers added while hiding (by an OnDisable) wait for the next update. The timers left
    // waiting move down over the spent ones in the same pass.
    const std::size_t count = timers.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (timers[i].due > dueBy) {
            nextDue = std::min(nextDue, timers[i].due);
            if (kept != i) timers[kept] = timers[i];
            ++kept;
            continue;
        }
        if (auto* o = timers[i].object.get()) o->SetActive(false);
    }
    // Between the kept timers and those added while hiding lie the spent ones.
    const auto at = [this](std::size_t index) { return timers.begin() + static_cast<std::ptrdiff_t>(index); };
    timers.erase(at(kept), at(count));
}

}  // namespace engine
