#pragma once
// Position, rotation and scale of an object and its place in the hierarchy. Local values are stored;
// world values are worked out through the parents when asked, with the same arithmetic every time
// (so a pose read twice is the same to the bit).
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

enum class Space { World, Self };

class Transform : public Component {
  public:
    bool isTransform() const override { return true; }

    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    Vector3 localEulerAngles() const { return Quat::EulerAngles(m_localRotation); }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Quat::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setEulerAngles(const Vector3& degrees) { setRotation(Quat::Euler(degrees)); }
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward(); }
    Vector3 right() const { return rotation() * Vec3::right(); }
    Vector3 up() const { return rotation() * Vec3::up(); }
    void setForward(const Vector3& f) { setRotation(Quat::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& v, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up());

    Transform* parent() const { return m_parent; }
    Transform* root();
    // Keeps the world pose by default, as moving an object under another in the editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // Child by name or by a path of names ("Panel/Button"); inactive children count.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // True when the local rotation is exactly the identity (an object sitting unturned in its parent).
    bool hasIdentityRotation() const { return m_identityRotation; }

    // Rises whenever this transform's local values change (physics compares it to see game moves).
    uint64_t changeCount() const { return m_changeCount; }
    // Physics marks the transforms its static colliders sit on, and their parents. Any change to a
    // marked transform (moved, scaled, reparented) moves watchedChanges(), so a physics step in which
    // it stood still checks none of the thousands of statics of a level. A mark stays for the
    // transform's life (a stale one only costs a check).
    void markWatched() { m_watched = true; }
    static uint64_t watchedChanges() { return s_watchedChanges; }

    // A transform that lays itself out in a parent rectangle (the UI's); the UI's per-frame walk
    // asks this instead of a dynamic_cast per element.
    virtual bool isLayoutRect() const { return false; }

    // What the UI's next layout pass has to bring up to date here: this element (kLayoutSelf), it
    // and everything below it (kLayoutTree), or something further down (kLayoutBelow). Marking
    // raises kLayoutBelow on every parent up to one that has it already, so the pass walks down
    // marked branches only; a branch moved under a new parent takes its marks along.
    static constexpr uint8_t kLayoutSelf = 1, kLayoutTree = 2, kLayoutBelow = 4;
    uint8_t layoutMarks() const { return m_layoutMarks; }
    void markLayout(uint8_t marks);
    void setLayoutMarks(uint8_t marks) { m_layoutMarks = marks; }

  protected:
    virtual void onTransformChanged() {}

  private:
    friend class GameObject;
    friend class Engine;
    void touch();
    void assignRotation(const Quaternion& normalized);
    void assignScale(const Vector3& s);
    // Finite and not zero: adding a signed zero to it, or multiplying it by one, gives it back.
    static bool solid(float a) { return (std::bit_cast<uint32_t>(a) & 0x7fffffffu) - 1u < 0x7f7fffffu; }
    static bool solid(const Vector3& v) { return solid(v.x) & solid(v.y) & solid(v.z); }
    static bool solid(const Quaternion& q) { return solid(q.w) & solid(q.x) & solid(q.y) & solid(q.z); }
    Vector3 scaleLocal(const Vector3& v) const { return m_unitScale ? v : m_localScale * v; }
    // An identity rotation turns v into v plus products that are all signed zeros; for a solid v
    // that sum is v itself (an infinity times zero would not be a number, a zero could change sign).
    Vector3 rotateLocal(const Vector3& v) const {
        return m_identityRotation && solid(v) ? v : m_localRotation * v;
    }
    Vector3 unrotateLocal(const Vector3& v) const {
        if (m_identityRotation && solid(v))
            return v;
        if (!m_inverseKnown) {
            m_inverseLocalRotation = Quat::Inverse(m_localRotation);
            m_inverseKnown = true;
        }
        return m_inverseLocalRotation * v;
    }
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    // Worked out on the first way back through this transform after the rotation changed (the
    // wheels, turned every frame, are seldom asked).
    mutable Quaternion m_inverseLocalRotation{1, 0, 0, 0};
    mutable bool m_inverseKnown = false;
    Vector3 m_localScale{1, 1, 1};
    // Most objects sit in their parent unturned and unscaled: the products with an identity rotation
    // or a unit scale are left out where they could not change a bit of the result.
    bool m_identityRotation = true;
    bool m_unitScale = true;
    Transform* m_parent = nullptr;  // the hierarchy keeps these consistent; destroy unlinks
    std::vector<Transform*> m_children;
    uint64_t m_changeCount = 0;
    bool m_watched = false;
    uint8_t m_layoutMarks = 0;
    static inline uint64_t s_watchedChanges = 0;
};

}  // namespace oto
