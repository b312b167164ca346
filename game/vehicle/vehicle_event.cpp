/*
 * Subscribing appends an entry, and unsubscribing only flags one, so the indices of a running
 * Invoke stay valid. Flagged entries are erased once m_invoking, the depth of nested raises, is
 * back at zero. Loading and saving touch the wired calls alone.
 */
#include "game/vehicle/vehicle_event.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace oto {

int VehicleEvent::AddListener(Listener listener) {
    const int id = m_nextId++;
    m_entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

// An unknown or already removed id changes nothing.
void VehicleEvent::RemoveListener(int id) {
    for (Entry& e : m_entries)
        if (e.id == id)
            e.removed = true;
    if (m_invoking == 0)
        compact();
}

void VehicleEvent::RemoveAllListeners() {
    for (Entry& e : m_entries)
        e.removed = true;
    if (m_invoking == 0)
        compact();
}

int VehicleEvent::listenerCount() const {
    int n = int(persistentCalls.size());
    for (const Entry& e : m_entries)
        if (!e.removed)
            ++n;
    return n;
}

void VehicleEvent::Invoke() {
    ++m_invoking;
    const size_t count = m_entries.size();  // listeners added from here on wait for the next call
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed)
            continue;
        // The function lives on the heap, so it stays put when a listener adds another and
        // m_entries reallocates.
        std::shared_ptr<Listener> fn = m_entries[i].fn;
        // Calling an empty std::function would throw.
        if (*fn)
            (*fn)();
    }
    for (size_t i = 0; i < persistentCalls.size(); ++i)
        persistentCalls[i].invoke();
    // A raise inside a raise goes from 2 to 1 and erases nothing; the outer loop is still
    // indexing.
    if (--m_invoking == 0)
        compact();
}

void VehicleEvent::compact() {
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
        m_entries.end());
}

void FieldCodec<VehicleEvent>::read(const Json& j, VehicleEvent& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.persistentCalls.clear();
        return;
    }
    FieldCodec<std::vector<MethodCall>>::read(j, out.persistentCalls, ctx);
}

Json FieldCodec<VehicleEvent>::write(const VehicleEvent& v, SaveContext& ctx) {
    return FieldCodec<std::vector<MethodCall>>::write(v.persistentCalls, ctx);
}

}  // namespace oto
