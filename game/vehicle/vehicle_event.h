#pragma once
// An event without arguments that other components subscribe to at run time (the car's onImpact).
// Listeners may add or remove listeners, themselves included, while it is being raised: a listener
// removed during the call is not called any more, one added during the call is first called the
// next time. Calls wired in the scene file (persistentCalls) run after the code listeners.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/method_call.h"

namespace oto {

class VehicleEvent {
  public:
    using Listener = std::function<void()>;

    // Returns an id for RemoveListener; ids are never reused by one event.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const;  // code listeners still subscribed, plus the wired calls
    bool hasListeners() const { return listenerCount() > 0; }
    void Invoke();

    std::vector<MethodCall> persistentCalls;

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;  // shared: a listener may be removed (and the list grow) mid-call
        bool removed = false;
    };
    void compact();
    std::vector<Entry> m_entries;
    int m_nextId = 1;
    int m_invoking = 0;
};

// Scene-file form: an array of wired calls (MethodCall records), or null for none.
template <>
struct FieldCodec<VehicleEvent> {
    static void read(const Json& j, VehicleEvent& out, LoadContext& ctx);
    static Json write(const VehicleEvent& v, SaveContext& ctx);
};

}  // namespace oto
