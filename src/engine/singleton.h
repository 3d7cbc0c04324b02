#pragma once
// The one form of a shared object that code reaches by its class (`Configure::instance`,
// `WebControl::Instance`):
//
//   class Configure { public: static inline engine::Singleton<Configure> instance; … };
//
//   Configure::instance->swapTime;           // the bound object (asserts that there is one)
//   if (auto* c = Configure::instance.get())  // or null
//   Configure::instance = this;              // its owner binds it (null unbinds)
//   auto bound = Configure::instance.Bind(settings);  // bound for a block, the old one back after
//
// The binding belongs to the thread that made it: each thread runs at most one engine, so
// several engines can play side by side (the level simulator runs one per thread) and each
// reaches its own settings, level and board. An engine object (a component, a game object)
// is held by a weak handle and reads as unbound once it is destroyed.
//
// A Scope puts back what was bound before when it ends, also when a test's assertion leaves
// the block early, so no binding outlives the object it points at.
#include <cassert>
#include <type_traits>

#include "engine/object.h"

namespace engine {

// `Key` tells apart two shared objects of the same type (Transition's canvas is a GameObject).
template <typename T, typename Key = T>
class Singleton {
  private:
    // Engine objects are held weakly; anything else is owned elsewhere and bound by its owner.
    // Worked out here rather than in the class, where T may still be incomplete.
    static auto& Bound() {
        if constexpr (std::is_base_of_v<Object, T>) {
            static constinit thread_local Ref<T> bound;
            return bound;
        } else {
            static constinit thread_local T* bound = nullptr;
            return bound;
        }
    }
    template <typename Held>
    static T* Read(const Held& held) {
        if constexpr (std::is_pointer_v<Held>)
            return held;
        else
            return held.get();
    }

  public:
    T* get() const { return Read(Bound()); }
    T* operator->() const {
        T* object = get();
        assert(object && "nothing is bound to this shared object");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* object) const { return get() == object; }

    // Binds `object` on this thread until something else is bound; null unbinds.
    Singleton& operator=(T* object) {
        Bound() = object;
        return *this;
    }

    class [[nodiscard]] Scope {
      public:
        explicit Scope(T* object) : previous(Bound()) { Bound() = object; }
        ~Scope() { Bound() = previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        // An engine object bound before and destroyed meanwhile comes back unbound.
        std::remove_reference_t<decltype(Bound())> previous;
    };
    // Binds `object`, or nothing, until the returned scope ends.
    Scope Bind(T& object) const { return Scope(&object); }
    Scope Unbind() const { return Scope(nullptr); }
};

}  // namespace engine
