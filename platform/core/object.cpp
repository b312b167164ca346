#include "platform/core/object.h"

#include <cassert>

namespace oto {
namespace {

using Slot = object_detail::HandleSlot;

// Process-wide: objects that survive scene loads keep their handles.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    uint64_t nextInstanceId = 1;
};

// Never freed: objects that outlive main's statics (held by other statics) still find their slot.
HandleTable& table() {
    static HandleTable* t = new HandleTable;
    return *t;
}

}  // namespace

Object::Object() {
    HandleTable& t = table();
    if (!t.freeList.empty()) {
        m_index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        m_index = uint32_t(t.slots.size());
        t.slots.emplace_back();
        object_detail::g_slots = t.slots.data();
        object_detail::g_slotCount = uint32_t(t.slots.size());
    }
    Slot& s = t.slots[m_index];
    s.object = this;
    m_generation = s.generation;
    m_instanceId = t.nextInstanceId++;
}

Object::~Object() {
    HandleTable& t = table();
    Slot& s = t.slots[m_index];
    assert(s.object == this);
    s.object = nullptr;
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    t.freeList.push_back(m_index);
}

}  // namespace oto
