#pragma once
// Process-wide synchronous publish/subscribe: the backend answer handlers announce what changed,
// the screens that show it listen. Main thread only; no queue, no replay.
#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pemmora {

enum class EventKey : int32_t {
    NONE = 0,
    UPDATE_PTS_BLAS = 1,
    UPDATE_ALIPAY = 2,
    LOGIN_SUCCESS = 3,
    SWITCH_AD_LOG_SUCCESS = 4,
};

std::string_view EventKeyName(EventKey key);

// Payload of a dispatch: named values of any type. Copies made by Clone() share one map, so
// disposing any of them empties all.
class EventMessageArgs {
  public:
    EventMessageArgs() : messages(std::make_shared<std::map<std::string, std::any>>()) {}

    void AddOrReplace(const std::string& key, std::any value) { (*messages)[key] = std::move(value); }
    // The stored value, or null when the key is absent.
    const std::any* Get(const std::string& key) const;
    // The value as T; an absent key or a value of another type gives T{} (the latter is logged).
    template <typename T>
    T Get(const std::string& key) const;
    bool Contains(const std::string& key) const { return messages->count(key) != 0; }
    void Remove(const std::string& key) { messages->erase(key); }
    EventMessageArgs Clone() const { return *this; }
    void Dispose() { messages->clear(); }
    // "[key, value],[key, value]" in key order.
    std::string ToString() const;

    std::any& operator[](const std::string& key) { return (*messages)[key]; }

    // Where failed conversions are reported; stderr unless the game installs its log.
    static std::function<void(const std::string&)>& ErrorLog();

  private:
    std::shared_ptr<std::map<std::string, std::any>> messages;
};

// A listener: one member function of one owner. Two listeners built from the same owner and
// member function are equal, which is how duplicates are found and listeners removed.
class EventListener {
  public:
    template <typename Owner>
    EventListener(Owner* owner, void (Owner::*method)(EventMessageArgs*))
        : owner(owner),
          identity(MethodIdentity(method)),
          call([owner, method](EventMessageArgs* args) { (owner->*method)(args); }) {}

    void operator()(EventMessageArgs* args) const { call(args); }
    bool operator==(const EventListener& other) const {
        return owner == other.owner && identity == other.identity;
    }

  private:
    template <typename Method>
    static std::string MethodIdentity(Method method) {
        std::string bytes(typeid(Method).name());
        bytes.append(reinterpret_cast<const char*>(&method), sizeof method);
        return bytes;
    }

    const void* owner;
    std::string identity;  // owner type and member-function pointer bytes
    std::function<void(EventMessageArgs*)> call;
};

class EventManager {
  public:
    // Appends the listener unless an equal one is registered for the key.
    static void AddEventListener(EventKey key, EventListener listener);
    // Removes the equal listener; a key left without listeners is erased.
    static void RemoveEventListener(EventKey key, const EventListener& listener);
    // Calls the key's listeners in registration order, then disposes `args`. Listeners added
    // during the dispatch are not called by it; listeners removed during it are skipped (their
    // owner may be gone). A listener that throws ends the dispatch and the payload stays.
    static void DispatchEvent(EventKey key, EventMessageArgs* args = nullptr);
    // Dispatches a new payload holding `value` under the key's name, e.g. "UPDATE_PTS_BLAS".
    template <typename T>
    requires(!std::is_pointer_v<std::decay_t<T>> &&
             !std::is_null_pointer_v<std::decay_t<T>>) static void DispatchEvent(EventKey key, T&& value) {
        EventMessageArgs args;
        args.AddOrReplace(std::string(EventKeyName(key)), std::any(std::forward<T>(value)));
        DispatchEvent(key, &args);
    }

    static bool HasListeners(EventKey key);
    // Forgets every listener (for tests and a clean shutdown).
    static void Clear();
};

template <typename T>
T EventMessageArgs::Get(const std::string& key) const {
    const std::any* value = Get(key);
    if (value == nullptr) return T{};
    if (const T* typed = std::any_cast<T>(value)) return *typed;
    if constexpr (std::is_pointer_v<T>) {
        if (std::any_cast<std::nullptr_t>(value) != nullptr) return nullptr;
    }
    ErrorLog()("EventMessageArgs::Get: \"" + key + "\" holds " + value->type().name() + ", not " +
               typeid(T).name());
    return T{};
}

}  // namespace pemmora
