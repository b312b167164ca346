/*
 * Flattens the canvas hierarchy into a back-to-front list of draw items. sortCanvases picks and
 * orders the root canvases, then collectDrawItems walks the tree under each one, handing matrix,
 * rectangle, group alpha and raycast blocking down by value, so siblings cannot affect each other.
 * Items hold raw Graphic pointers and a snapshot of the layout, so a list goes stale once the
 * hierarchy changes.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace oto {
namespace {

// Drawing order of an object as a list of numbers: scene (0 for the active one, else 1), root
// index, then sibling indices downwards. Sibling index 2 under root index 1 in the active scene
// gives {0, 1, 2}. A parent's key is a prefix of its child's, so it compares lower.
std::vector<int> hierarchyKey(GameObject& go) {
    Engine& engine = Engine::get();
    std::vector<int> key;
    Transform* t = go.transform();
    while (t->parent()) {
        key.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    key.push_back(engine.rootIndex(*t->gameObject()));
    key.push_back(t->gameObject()->scene() == &engine.activeScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

struct Walk {
    std::vector<UiDrawItem>& out;
    int sortOrder;

    void visit(Transform& t, const Matrix4x4& parentM, const Rect& parentRect, float alpha, bool blocks,
               Canvas* root) {
        GameObject& go = *t.gameObject();
        if (!go.activeInHierarchy())
            return;
        // A disabled nested canvas hides its whole subtree; the root's own flag was already
        // checked in sortCanvases.
        if (Canvas* c = go.GetComponent<Canvas>(); c && c != root && !c->enabled())
            return;
        for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            // Drops what was inherited: with 0.5 from above and 0.8 here the result is 0.8, not
            // 0.4.
            if (g->ignoreParentGroups) {
                alpha = 1;
                blocks = true;
            }
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
        Matrix4x4 m;
        Rect r;
        auto* rt = dynamic_cast<RectTransform*>(&t);
        // The root canvas ignores parentM and its own transform: its origin is the screen centre
        // and its units are scaled by scaleFactor.
        if (&go == root->gameObject()) {
            const float s = root->scaleFactor();
            m = TRS({float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 0}, Quat::identity(),
                    Vector3(s));
            r = rootCanvasRect(*root);
        } else {
            Vector3 lp = t.localPosition();
            if (rt) {
                const Vector2 p = rt->localPointIn(parentRect);
                lp.x = p.x;
                lp.y = p.y;
                r = rt->rectIn(parentRect);
            }
            m = parentM * TRS(lp, t.localRotation(), t.localScale());
        }
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (!g->enabled())
                continue;
            UiDrawItem item;
            item.graphic = g;
            item.localToScreen = m;
            item.rect = r;
            item.blocksRaycasts = blocks;
            item.sortOrder = sortOrder;
            Color c = g->color * g->stateTint();
            c.a *= g->fadeAlpha() * alpha;
            item.color = c;
            item.corners = {item.screenPoint({0, 0}), item.screenPoint({0, 1}), item.screenPoint({1, 1}),
                            item.screenPoint({1, 0})};
            out.push_back(item);
        }
        // Children come after the object's own graphics, so they draw over them.
        for (Transform* child : t.children())
            visit(*child, m, r, alpha, blocks, root);
    }
};

}  // namespace

Vector2 UiDrawItem::screenPoint(const Vector2& n) const {
    const Vector4 p = localToScreen * Vector4(rect.x + n.x * rect.width, rect.y + n.y * rect.height, 0, 1);
    return {p.x, p.y};
}

bool UiDrawItem::contains(const Vector2& p) const {
    // Testing in element space keeps rotated elements exact; an empty result from the inverse
    // mapping counts as a miss.
    std::optional<Vector2> local = inverseMap2D(localToScreen, p);
    return local && rect.Contains(*local);
}

std::vector<Canvas*> sortCanvases(std::vector<Canvas*> canvases) {
    std::erase_if(canvases, [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : canvases)
        keyed.push_back({hierarchyKey(*c->gameObject()), c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortOrder != b.second->sortOrder)
            return a.second->sortOrder < b.second->sortOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& k : keyed)
        out.push_back(k.second);
    return out;
}

void collectDrawItems(const std::vector<Canvas*>& sorted, std::vector<UiDrawItem>& out) {
    for (Canvas* c : sorted) {
        // Groups above a root canvas (on plain objects) still count.
        float alpha = 1;
        bool blocks = true;
        // Starts at the parent because visit applies the canvas's own groups, which would
        // otherwise count twice.
        if (Transform* p = c->transform()->parent()) {
            GroupEffect e = groupEffectAt(*p->gameObject());
            alpha = e.alpha;
            blocks = e.blocksRaycasts;
        }
        Walk walk{out, c->sortOrder};
        walk.visit(*c->transform(), Matrix4x4(1.0f), Rect(), alpha, blocks, c);
    }
}

}  // namespace oto
