#pragma once
// A log for long runs: it keeps its latest entries, up to a capacity, and counts the older
// ones it let go, so recording what a session did never grows without end.
#include <cassert>
#include <cstddef>
#include <deque>
#include <utility>

namespace engine {

template <typename Entry>
class BoundedLog {
  public:
    explicit BoundedLog(std::size_t capacity) : capacity(capacity) { assert(capacity > 0); }

    void push_back(Entry entry) {
        if (entries.size() == capacity) {
            entries.pop_front();
            ++droppedCount;
        }
        entries.push_back(std::move(entry));
    }
    // Forgets every entry, the dropped ones included.
    void clear() {
        entries.clear();
        droppedCount = 0;
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    std::size_t dropped() const { return droppedCount; }  // entries let go to keep within capacity
    const Entry& operator[](std::size_t index) const { return entries[index]; }
    const Entry& back() const { return entries.back(); }
    // Oldest kept entry first.
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto rbegin() const { return entries.rbegin(); }
    auto rend() const { return entries.rend(); }

  private:
    std::size_t capacity;
    std::deque<Entry> entries;
    std::size_t droppedCount = 0;
};

}  // namespace engine
