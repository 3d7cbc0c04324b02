/*
 * Keeps one process-wide table from event key to an ordered list of listeners, and calls them
 * directly on the dispatching thread. Every registration gets its own id, which lets a dispatch
 * walk a copy of the list and still check each entry against the live table. The payload is a
 * shared map of named values that is emptied once the listeners have run.
 */
#include "services/event/event_manager.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace pemmora {
namespace {

struct Registration {
    uint64_t id;  // tells a listener still registered from one removed during a dispatch
    EventListener listener;
};

using Registry = std::map<EventKey, std::vector<Registration>>;

// A function-local static is built on first use, so listeners can be added even while other
// statics are being initialised.
Registry& Listeners() {
    static Registry registry;
    return registry;
}

// Looks the key up afresh each time, because a listener may have erased the whole entry since the
// last call.
bool IsRegistered(EventKey key, uint64_t id) {
    auto found = Listeners().find(key);
    if (found == Listeners().end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [id](const Registration& r) { return r.id == id; });
}

// any_cast matches the exact type only, with no conversion: an unsigned value, for example, falls
// through to the last branch and prints its type name.
void WriteValue(std::ostream& out, const std::any& value) {
    if (!value.has_value()) {
        out << "null";
    } else if (auto* text = std::any_cast<std::string>(&value)) {
        out << *text;
    } else if (auto* chars = std::any_cast<const char*>(&value)) {
        out << *chars;
    } else if (auto* integer = std::any_cast<int>(&value)) {
        out << *integer;
    } else if (auto* wide = std::any_cast<int64_t>(&value)) {
        out << *wide;
    } else if (auto* single = std::any_cast<float>(&value)) {
        out << *single;
    } else if (auto* real = std::any_cast<double>(&value)) {
        out << *real;
    } else if (auto* flag = std::any_cast<bool>(&value)) {
        out << (*flag ? "True" : "False");
    } else if (std::any_cast<std::nullptr_t>(&value)) {
        out << "null";
    } else {
        out << value.type().name();
    }
}

}  // namespace

// The value form of DispatchEvent uses this name as the payload key, so changing a string here
// also changes what listeners must ask for.
std::string_view EventKeyName(EventKey key) {
    switch (key) {
        case EventKey::NONE:
            return "NONE";
        case EventKey::UPDATE_PTS_BLAS:
            return "UPDATE_PTS_BLAS";
        case EventKey::UPDATE_ALIPAY:
            return "UPDATE_ALIPAY";
        case EventKey::LOGIN_SUCCESS:
            return "LOGIN_SUCCESS";
        case EventKey::SWITCH_AD_LOG_SUCCESS:
            return "SWITCH_AD_LOG_SUCCESS";
    }
    return "UNKNOWN";
}

// The pointer leads into the shared map and dies with the entry, at the latest when the dispatch
// disposes the payload. A listener that needs the value later must copy it.
const std::any* EventMessageArgs::Get(const std::string& key) const {
    auto found = messages->find(key);
    return found == messages->end() ? nullptr : &found->second;
}

// With a = 1 and b = true this gives "[a, 1],[b, True]"; an empty payload gives an empty string.
std::string EventMessageArgs::ToString() const {
    std::ostringstream out;
    bool first = true;
    for (const auto& [key, value] : *messages) {
        if (!first) out << ',';
        first = false;
        out << '[' << key << ", ";
        WriteValue(out, value);
        out << ']';
    }
    return out.str();
}

// Returned by reference so that assigning to it replaces the log. An empty function must not be
// assigned, as calling it throws.
std::function<void(const std::string&)>& EventMessageArgs::ErrorLog() {
    static std::function<void(const std::string&)> log = [](const std::string& line) {
        std::cerr << line << '\n';
    };
    return log;
}

void EventManager::AddEventListener(EventKey key, EventListener listener) {
    static uint64_t nextId = 1;
    auto& list = Listeners()[key];
    const bool present =
        std::any_of(list.begin(), list.end(), [&](const Registration& r) { return r.listener == listener; });
    // Ids are not reused: a listener removed and added again during a dispatch has a new id, so
    // the running dispatch skips it.
    if (!present) list.push_back({nextId++, std::move(listener)});
}

void EventManager::RemoveEventListener(EventKey key, const EventListener& listener) {
    auto found = Listeners().find(key);
    if (found == Listeners().end()) return;
    auto& list = found->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Registration& r) { return r.listener == listener; }),
               list.end());
    // HasListeners only looks for the key, so an empty list must not stay behind.
    if (list.empty()) Listeners().erase(found);
}

void EventManager::DispatchEvent(EventKey key, EventMessageArgs* args) {
    auto found = Listeners().find(key);
    if (found != Listeners().end()) {
        // The list may change while it is walked: walk a copy and skip what was removed.
        const std::vector<Registration> snapshot = found->second;
        for (const Registration& registration : snapshot) {
            // With ids 1 and 2 in the copy, if listener 1 removes listener 2, the lookup for 2
            // fails and it is not called.
            if (IsRegistered(key, registration.id)) registration.listener(args);
        }
    }
    // Runs even when the key has no listeners.
    if (args != nullptr) args->Dispose();
}

bool EventManager::HasListeners(EventKey key) {
    return Listeners().count(key) != 0;
}

void EventManager::Clear() {
    Listeners().clear();
}

}  // namespace pemmora
