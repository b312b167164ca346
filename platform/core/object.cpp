#include "platform/core/object.h"

#include <cassert>

namespace oto {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Process-wide: objects that survive scene loads keep their handles.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    uint64_t nextInstanceId = 1;
};

HandleTable& table() {
    static HandleTable t;
    return t;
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

Object* Object::fromHandle(uint32_t index, uint32_t generation) {
    HandleTable& t = table();
    if (index >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace oto
