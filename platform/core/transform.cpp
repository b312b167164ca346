/*
 * Stores a local position, rotation and scale, and works out world values by recursing through the
 * parents on each call. World setters bring their input into the parent's space, store it as local
 * values and end in touch(), which moves the change counters and calls the hook. Rotation and
 * scale are written through assignRotation and assignScale, which keep the shortcut flags and the
 * cached inverse in step with them. A new parent is set through Engine::reparent, while the order
 * of siblings under a parent is edited here.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace oto {

// Runs once per change, after the new values are stored, so the hook sees the final pose. Children
// are not touched, although their world pose moves too.
void Transform::touch() {
    ++m_changeCount;
    if (m_watched)
        ++s_watchedChanges;
    onTransformChanged();
}

// Calling this with 0 adds no mark, but on a transform already marked it raises kLayoutBelow on
// the parents again.
void Transform::markLayout(uint8_t marks) {
    m_layoutMarks |= marks;
    if (m_layoutMarks == 0)
        return;
    // Stopping at the first parent that has kLayoutBelow relies on everything above it having the
    // mark as well.
    for (Transform* p = m_parent; p && !(p->m_layoutMarks & kLayoutBelow); p = p->m_parent)
        p->m_layoutMarks |= kLayoutBelow;
}

namespace {

bool isIdentity(const Quaternion& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

}  // namespace

// Expects a unit quaternion. The cached inverse belongs to the old rotation, so it is dropped here
// and rebuilt by unrotateLocal when next needed.
void Transform::assignRotation(const Quaternion& normalized) {
    m_localRotation = normalized;
    m_inverseKnown = false;
    m_identityRotation = isIdentity(normalized);
}

void Transform::assignScale(const Vector3& s) {
    m_localScale = s;
    m_unitScale = s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

void Transform::setLocalPosition(const Vector3& p) {
    m_localPosition = p;
    touch();
}

void Transform::setLocalRotation(const Quaternion& q) {
    assignRotation(Quat::Normalize(q));
    touch();
}

void Transform::setLocalScale(const Vector3& s) {
    assignScale(s);
    touch();
}

Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

Quaternion Transform::rotation() const {
    if (!m_parent)
        return m_localRotation;
    const Quaternion p = m_parent->rotation();
    // p times the identity: p plus signed zeros in every component.
    if (m_identityRotation && solid(p))
        return p;
    return p * m_localRotation;
}

// A product per axis that ignores rotation: a parent scale of (2, 1, 1) and a local scale of (3,
// 1, 1) give (6, 1, 1) however the child is turned.
Vector3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& q) {
    setLocalRotation(m_parent ? Quat::Inverse(m_parent->rotation()) * q : q);
}

// Stores both values before the single touch(), so the hook never sees the new position with the
// old rotation.
void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (m_parent) {
        m_localPosition = m_parent->InverseTransformPoint(p);
        assignRotation(Quat::Normalize(Quat::Inverse(m_parent->rotation()) * q));
    } else {
        m_localPosition = p;
        assignRotation(Quat::Normalize(q));
    }
    touch();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// Scale, then rotation, then translation, one level at a time up to the root. Unturned at (1, 0,
// 0) with scale 2, the point (3, 0, 0) becomes (7, 0, 0) in the parent.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = m_localPosition + rotateLocal(scaleLocal(p));
    return m_parent ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order, from the root down: 7 - 1 = 6, and 6 / 2 = 3. An axis
// with scale 0 has no inverse and gives 0 instead of an infinity or NaN.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Vector3 v = unrotateLocal(inParent - m_localPosition);
    if (m_unitScale)
        return v;  // v / 1 is v
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, m_localScale.x), safeDiv(v.y, m_localScale.y), safeDiv(v.z, m_localScale.z)};
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quat::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = rotateLocal(scaleLocal(v));
    return m_parent ? m_parent->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformVector(v) : v;
    Vector3 r = unrotateLocal(inParent);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(r.x, m_localScale.x), safeDiv(r.y, m_localScale.y), safeDiv(r.z, m_localScale.z)};
}

void Transform::Translate(const Vector3& v, Space space) {
    setPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes; the world case multiplies the
    // world rotation on the left.
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    setPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
    // was.
    if (Vec3::SqrMagnitude(dir) < 1e-12f)
        return;
    setRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent)
        return;
    // A loop in the parent chain would make the recursive world getters and root() run forever.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::error("SetParent: " + gameObject()->name + " cannot become a child of itself or its children");
        return;
    }
    // The world pose has to be read before the reparent, because afterwards these getters go
    // through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Engine::get().reparent(*gameObject(), parent ? parent->gameObject() : nullptr);
    if (worldPositionStays) {
        m_localPosition = m_parent ? m_parent->InverseTransformPoint(worldPos) : worldPos;
        assignRotation(Quat::Normalize(m_parent ? Quat::Inverse(m_parent->rotation()) * worldRot : worldRot));
        // World scale 6 under a parent of scale 2 becomes local scale 3; a parent axis of 0 gives
        // 0.
        Vector3 ps = m_parent ? m_parent->lossyScale() : Vector3(1);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        assignScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // Needed even when the local values are kept, since the same values under another parent mean
    // another world pose.
    touch();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(m_children.size()))
        return nullptr;
    return m_children[size_t(index)];
}

// Takes one name per step, and the first child with that name wins: a second "Panel" is not tried
// when the first has no "Button". An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->gameObject()->name == head) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as a child of itself, which SetParent's check also covers.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (m_parent) {
        list = &m_parent->m_children;
    } else {
        return Engine::get().rootIndex(*gameObject());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) {
        Engine::get().setRootIndex(*gameObject(), index);
        return;
    }
    auto& list = m_parent->m_children;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the erase, so the size is that of the other siblings: with three children,
    // index 5 becomes 2, the last place.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // Ends only because each SetParent takes the child out of m_children. Taking from the back
    // detaches the children in reverse order.
    while (!m_children.empty())
        m_children.back()->SetParent(nullptr, true);
}

}  // namespace oto
