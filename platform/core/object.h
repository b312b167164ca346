#pragma once
// Base of everything that lives in a scene (game objects and components) and the weak handles that
// point at them. A handle is a slot index plus a generation: when the object is destroyed its slot's
// generation moves on, so every Ref to it reads as none from then on, and no one keeps a dangling
// pointer across frames.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace oto {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleIndex() const { return m_index; }
    uint32_t handleGeneration() const { return m_generation; }
    // A stable number for this object for the whole run (never reused).
    uint64_t instanceId() const { return m_instanceId; }

    // Looks an object up by handle; nullptr when the handle is stale. Inline: every Ref read is one.
    static inline Object* fromHandle(uint32_t index, uint32_t generation);

  private:
    uint32_t m_index;
    uint32_t m_generation;
    uint64_t m_instanceId;
};

namespace object_detail {

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The handle table's slots, as object.cpp keeps them (updated whenever the table grows; the table
// itself lives for the whole process, so these never point at freed memory).
inline HandleSlot* g_slots = nullptr;
inline uint32_t g_slotCount = 0;

}  // namespace object_detail

inline Object* Object::fromHandle(uint32_t index, uint32_t generation) {
    if (index >= object_detail::g_slotCount)
        return nullptr;
    const object_detail::HandleSlot& s = object_detail::g_slots[index];
    return s.generation == generation ? s.object : nullptr;
}

// Weak, generation-checked reference. Reads as none (nullptr, false) once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, like assigning a reference in the editor
        if (object) {
            m_index = object->handleIndex();
            m_generation = object->handleGeneration();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (m_generation == 0)
            return nullptr;
        return static_cast<T*>(Object::fromHandle(m_index, m_generation));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    uint32_t index() const { return m_index; }
    uint32_t generation() const { return m_generation; }

  private:
    uint32_t m_index = 0;
    uint32_t m_generation = 0;  // 0 is never a live generation: a default Ref is none
};

}  // namespace oto
