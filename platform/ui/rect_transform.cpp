#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace oto {
namespace {

Vector2 xy(const Vector3& v) {
    return {v.x, v.y};
}

bool hasCanvasAbove(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>())
            return true;
    return false;
}

Vector3 rootCanvasPosition() {
    return {float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 0};
}

// Element space → screen for any transform in a UI hierarchy, from the current layout (not from the
// stored local positions, which the layout refreshes only once a frame).
Matrix4x4 uiMatrix(const Transform& t) {
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    if (rt && rt->isRootCanvas()) {
        // A screen canvas ignores whatever lies above it: its space is the screen.
        float s = rt->gameObject()->GetComponent<Canvas>()->scaleFactor();
        return TRS(rootCanvasPosition(), Quat::identity(), Vector3(s));
    }
    Matrix4x4 base = t.parent() ? uiMatrix(*t.parent()) : Matrix4x4(1.0f);
    Vector3 lp = t.localPosition();
    if (rt) {
        Vector2 p = rt->localPointIn(parentRectOf(t));
        lp.x = p.x;
        lp.y = p.y;
    }
    return base * TRS(lp, t.localRotation(), t.localScale());
}

}  // namespace

// Children of an element whose rectangle is `rect`, shown or hidden; a plain Transform in between
// gives the elements under it an empty rectangle at its origin, as parentRectOf does.
void syncTreeBelow(Transform& t, const Rect& rect) {
    t.setLayoutMarks(0);
    for (Transform* c : t.children()) {
        if (c->isLayoutRect())
            static_cast<RectTransform*>(c)->syncTree(rect, false);  // never a root below
        else
            syncTreeBelow(*c, Rect{});
    }
}

bool syncMarked(Transform& t, const Rect& parentRect, bool root, bool force) {
    const uint8_t marks = t.layoutMarks();
    if (!force && marks == 0)
        return false;
    const bool whole = force || (marks & Transform::kLayoutTree);
    const bool below = whole || (marks & Transform::kLayoutBelow);
    Rect rect{};
    if (t.isLayoutRect()) {
        auto& rt = static_cast<RectTransform&>(t);
        if (!rt.gameObject())
            return false;
        if (whole || (marks & Transform::kLayoutSelf))
            rt.syncSelfIn(parentRect, root);
        if (below)
            rect = root ? rootCanvasRect(*rt.gameObject()->GetComponent<Canvas>()) : rt.rectIn(parentRect);
    }
    bool waiting = false;
    if (below)
        for (Transform* c : t.children()) {
            if (!c->gameObject()->activeSelf()) {
                // Hidden: left as it is until it is shown (then all of it, when this pass was for
                // all of it).
                if (whole)
                    c->setLayoutMarks(c->layoutMarks() | Transform::kLayoutTree);
                waiting = waiting || c->layoutMarks() != 0;
                continue;
            }
            waiting = syncMarked(*c, rect, false, whole) || waiting;
        }
    t.setLayoutMarks(waiting ? Transform::kLayoutBelow : 0);
    return waiting;
}

Rect rootCanvasRect(const Canvas& canvas) {
    const float s = canvas.scaleFactor();
    const float w = float(Screen::width()) / s, h = float(Screen::height()) / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

Rect parentRectOf(const Transform& t) {
    if (auto* p = dynamic_cast<const RectTransform*>(t.parent()))
        return p->rect();
    return {};
}

bool RectTransform::isRootCanvas() const {
    return gameObject() && gameObject()->GetComponent<Canvas>() && !hasCanvasAbove(*this);
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            found = c;
    return found;
}

Rect RectTransform::rectIn(const Rect& pr) const {
    const Vector2 size = pr.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::localPointIn(const Rect& pr) const {
    return pr.min() + pr.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot) + m_anchoredPosition;
}

Rect RectTransform::rect() const {
    if (isRootCanvas())
        return rootCanvasRect(*gameObject()->GetComponent<Canvas>());
    return rectIn(parentRectOf(*this));
}

void RectTransform::setAnchorMin(const Vector2& v) {
    if (v == m_anchorMin)
        return;
    m_anchorMin = v;
    syncLayout();
}

void RectTransform::setAnchorMax(const Vector2& v) {
    if (v == m_anchorMax)
        return;
    m_anchorMax = v;
    syncLayout();
}

void RectTransform::setPivot(const Vector2& v) {
    if (v == m_pivot)
        return;
    m_pivot = v;
    syncLayout();
}

void RectTransform::setAnchoredPosition(const Vector2& v) {
    m_anchoredPosition = v;
    syncSelf();
}

void RectTransform::setSizeDelta(const Vector2& v) {
    if (v == m_sizeDelta)
        return;
    m_sizeDelta = v;
    syncLayout();
}

void RectTransform::setOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += offset * (Vector2(1) - m_pivot);
    syncLayout();
}

void RectTransform::setOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += offset * m_pivot;
    syncLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect pr = parentRectOf(*this);
    Vector2 sd = m_sizeDelta;
    sd[i] = size - pr.size()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    setSizeDelta(sd);
}

void RectTransform::syncSelf() {
    if (!gameObject())
        return;
    const bool root = isRootCanvas();
    syncSelfIn(root ? Rect{} : parentRectOf(*this), root);
}

void RectTransform::syncSelfIn(const Rect& parentRect, bool root) {
    if (!gameObject())
        return;
    const Vector3 lp = localPosition();
    m_syncing = true;
    if (root) {
        const Vector3 want = rootCanvasPosition();
        const Vector3 scale(gameObject()->GetComponent<Canvas>()->scaleFactor());
        if (lp != want)
            setLocalPosition(want);
        if (localScale() != scale)
            setLocalScale(scale);
    } else {
        const Vector2 want = localPointIn(parentRect);
        if (xy(lp) != want)
            setLocalPosition({want.x, want.y, lp.z});
    }
    m_syncing = false;
    m_syncedLocal = xy(localPosition());
    m_syncedParent = parent();
    m_haveSync = true;
}

void RectTransform::syncTree(const Rect& parentRect, bool root) {
    if (!gameObject())
        return;
    syncSelfIn(parentRect, root);
    syncTreeBelow(*this, root ? rootCanvasRect(*gameObject()->GetComponent<Canvas>()) : rectIn(parentRect));
}

void RectTransform::syncLayout() {
    if (!gameObject())
        return;
    const bool root = isRootCanvas();
    syncTree(root ? Rect{} : parentRectOf(*this), root);
}

void RectTransform::onTransformChanged() {
    if (m_syncing || !gameObject())
        return;
    const bool newParent = !m_haveSync || m_syncedParent != parent();
    if (isRootCanvas()) {
        // The layout owns a root canvas's pose: the next pass puts it back.
        markLayout(newParent ? kLayoutSelf | kLayoutTree : kLayoutSelf);
        return;
    }
    const Vector2 local = xy(localPosition());
    // The next layout pass settles the element where anchoredPosition now says (and, under a new
    // parent, whose rectangle may differ, everything below it). A turn or a new scale moves nothing.
    if (newParent)
        markLayout(kLayoutSelf | kLayoutTree);
    else if (local != m_syncedLocal)
        markLayout(kLayoutSelf);
    if (newParent) {
        // New here (or a new parent): anchoredPosition is wherever the element now stands.
        m_anchoredPosition = local - (localPointIn(parentRectOf(*this)) - m_anchoredPosition);
    } else {
        // A move through localPosition (a tween, Translate): the same move in anchored terms, so a
        // parent resized since the last layout does not throw the element off.
        m_anchoredPosition += local - m_syncedLocal;
    }
    m_syncedLocal = local;
    m_syncedParent = parent();
    m_haveSync = true;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

Matrix4x4 RectTransform::localToScreenMatrix() const {
    return uiMatrix(*this);
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    const Rect r = rect();
    const Matrix4x4 m = localToScreenMatrix();
    auto at = [&](float x, float y) {
        Vector4 p = m * Vector4(x, y, 0, 1);
        return Vector2(p.x, p.y);
    };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::screenRect() const {
    const auto c = screenCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 RectTransform::screenCenter() const {
    const auto c = screenCorners();
    return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

std::optional<Vector2> inverseMap2D(const Matrix4x4& m, const Vector2& p) {
    // The 2D part of element → screen: [X Y] = A [x y] + b (glm is column-major: m[column][row]).
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f)
        return std::nullopt;
    const float px = p.x - m[3][0], py = p.y - m[3][1];
    return Vector2((d * px - b * py) / det, (-c * px + a * py) / det);
}

std::optional<Vector2> RectTransform::screenToLocal(const Vector2& p) const {
    return inverseMap2D(localToScreenMatrix(), p);
}

bool RectTransform::containsScreenPoint(const Vector2& p) const {
    std::optional<Vector2> local = screenToLocal(p);
    return local && rect().Contains(*local);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    std::optional<Vector2> local = rect.screenToLocal(screenPoint);
    if (!local)
        return false;
    localPoint = *local;
    return true;
}

void FieldCodec<RectTransformAnchoredSlot>::read(const Json& j, RectTransformAnchoredSlot& out,
                                                 LoadContext& ctx) {
    Vector2 v;
    FieldCodec<Vector2>::read(j, v, ctx);
    RectTransform* owner = out.owner;
    owner->setAnchoredPosition(v);
    // Again once the file is loaded, so it wins over a "position" read after it.
    ctx.defer([owner, v] { owner->setAnchoredPosition(v); });
}

Json FieldCodec<RectTransformAnchoredSlot>::write(const RectTransformAnchoredSlot& slot, SaveContext& ctx) {
    return FieldCodec<Vector2>::write(slot.owner->anchoredPosition(), ctx);
}

}  // namespace oto
