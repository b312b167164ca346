#pragma once
// Listener lists of the UI controls, as game code uses them:
//   int id = button.onClick.AddListener([this] { LevelSelect(3); });
//   button.onClick.RemoveListener(id);
// A listener may add or remove listeners (its own list included) while the list is being invoked:
// listeners added during an invocation first run on the next one, and a listener removed during it
// does not run any more, even later in the same invocation.
//
// Calls wired in scene files are MethodCall records (platform/core/method_call.h); a control runs
// its wired calls first, then the listeners added at run time.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/method_call.h"

namespace oto {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    // Returns an id for RemoveListener (ids are never reused by the same list).
    int AddListener(Listener fn) {
        m_entries.push_back(std::make_unique<Entry>(Entry{m_nextId, std::move(fn), false}));
        return m_nextId++;
    }
    // False when no live listener has that id.
    bool RemoveListener(int id) {
        for (auto& e : m_entries)
            if (e->id == id && !e->removed) {
                e->removed = true;
                compact();
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : m_entries)
            e->removed = true;
        compact();
    }
    int listenerCount() const {
        return int(
            std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->removed; }));
    }

    void Invoke(Args... args) {
        ++m_depth;
        // Entries are heap cells, so a listener that adds to the list does not move the one running.
        const size_t n = m_entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry* e = m_entries[i].get();
            if (!e->removed && e->fn)
                e->fn(args...);
        }
        --m_depth;
        compact();
    }

  private:
    struct Entry {
        int id;
        Listener fn;
        bool removed;
    };
    void compact() {
        if (m_depth == 0)
            std::erase_if(m_entries, [](const auto& e) { return e->removed; });
    }
    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_nextId = 1;
    int m_depth = 0;
};

// Runs scene-wired calls in order. A call without its own "arg" whose method takes one argument
// gets `value` (the slider's value, the toggle's state, the field's text), as a value-changed event
// hands its new value to the method it is wired to.
void invokeCalls(const std::vector<MethodCall>& calls, const Json& value = nullptr);

}  // namespace oto
