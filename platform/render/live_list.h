#pragma once
// The enabled components of one kind (cameras, renderers, lights), kept up to date by their
// OnEnable/OnDisable so the renderer never walks the whole scene to find what to draw.
#include <cstddef>
#include <vector>

namespace oto {

template <class T>
class LiveList {
  public:
    // `slot` is the component's own index member (SIZE_MAX while it is not listed).
    void add(T* item, size_t& slot) {
        if (slot != SIZE_MAX)
            return;
        slot = m_items.size();
        m_items.push_back(item);
        m_slots.push_back(&slot);
    }
    void remove(size_t& slot) {
        if (slot == SIZE_MAX || slot >= m_items.size())
            return;
        size_t last = m_items.size() - 1;
        m_items[slot] = m_items[last];
        m_slots[slot] = m_slots[last];
        *m_slots[slot] = slot;
        m_items.pop_back();
        m_slots.pop_back();
        slot = SIZE_MAX;
    }
    const std::vector<T*>& items() const { return m_items; }
    size_t size() const { return m_items.size(); }

  private:
    std::vector<T*> m_items;
    std::vector<size_t*> m_slots;
};

}  // namespace oto
