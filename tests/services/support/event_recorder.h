/*
 * Subscribes to four backend events for as long as the object lives and appends each one to a
 * public list, so a test can check both their order and their number.
 */
#pragma once
// Records the backend events in the order they were dispatched.
#include <string>
#include <vector>

#include "services/event/event_manager.h"

namespace pemmora::testing {

class EventRecorder {
  public:
    // Registers the raw `this` pointer, so the recorder must stay at the same address until it is
    // destroyed.
    EventRecorder() {
        EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, {this, &EventRecorder::OnPoints});
        EventManager::AddEventListener(EventKey::UPDATE_ALIPAY, {this, &EventRecorder::OnAlipay});
        EventManager::AddEventListener(EventKey::LOGIN_SUCCESS, {this, &EventRecorder::OnLogin});
        EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, {this, &EventRecorder::OnSwitch});
    }
    // Removes the same object and method pairs that were added; a listener left behind would call
    // into a destroyed object.
    ~EventRecorder() {
        EventManager::RemoveEventListener(EventKey::UPDATE_PTS_BLAS, {this, &EventRecorder::OnPoints});
        EventManager::RemoveEventListener(EventKey::UPDATE_ALIPAY, {this, &EventRecorder::OnAlipay});
        EventManager::RemoveEventListener(EventKey::LOGIN_SUCCESS, {this, &EventRecorder::OnLogin});
        EventManager::RemoveEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, {this, &EventRecorder::OnSwitch});
    }
    // A copy would not be registered itself, yet its destructor would still try to remove
    // listeners.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<EventKey> seen;
    int Count(EventKey key) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto k : seen) n += k == key;
        return n;
    }

  private:
    void OnPoints(EventMessageArgs*) { seen.push_back(EventKey::UPDATE_PTS_BLAS); }
    void OnAlipay(EventMessageArgs*) { seen.push_back(EventKey::UPDATE_ALIPAY); }
    void OnLogin(EventMessageArgs*) { seen.push_back(EventKey::LOGIN_SUCCESS); }
    void OnSwitch(EventMessageArgs*) { seen.push_back(EventKey::SWITCH_AD_LOG_SUCCESS); }
};

}  // namespace pemmora::testing
