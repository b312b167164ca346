#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace oto {

namespace {

// The nearest object at or above `go` with an active, enabled component implementing I.
template <class I>
GameObject* findHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled())
                return o;
    }
    return nullptr;
}

// Calls `fn` on every active, enabled I on `go`. Handlers may deactivate or destroy things, so each
// target is checked again just before its turn.
template <class I, class F>
bool execute(GameObject* go, F&& fn) {
    if (!go)
        return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled())
            targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled())
            fn(*dynamic_cast<I*>(c));
    }
    return !targets.empty();
}

}  // namespace

EventSystem& eventSystem() {
    return Engine::get().requiredSystem<EventSystem>("EventSystem");
}

void EventSystem::addCanvas(Canvas* canvas) {
    for (const Ref<Canvas>& c : m_canvases)
        if (c.get() == canvas)
            return;
    m_canvases.emplace_back(canvas);
}

void EventSystem::removeCanvas(Canvas* canvas) {
    std::erase_if(m_canvases, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> EventSystem::rootCanvases() {
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> all;
    for (const Ref<Canvas>& c : m_canvases)
        all.push_back(c.get());
    return sortCanvases(std::move(all));
}

void EventSystem::layout() {
    // A new screen size moves everything, shown or not; a canvas with a new scale its shown part;
    // otherwise only the shown elements marked since the last pass (see syncMarked). The canvases'
    // trees are apart, so their drawing order does not matter here.
    const bool resized = Screen::width() != m_laidOutWidth || Screen::height() != m_laidOutHeight;
    m_laidOutWidth = Screen::width();
    m_laidOutHeight = Screen::height();
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
    for (size_t i = 0; i < m_canvases.size(); ++i) {
        Canvas* c = m_canvases[i].get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas())
            continue;
        auto* rt = dynamic_cast<RectTransform*>(c->transform());
        if (!rt)
            continue;
        const bool rescaled = c->takeScaleFieldsChange();
        if (resized)
            rt->syncTree(Rect{}, true);
        else
            syncMarked(*rt, Rect{}, true, rescaled);
    }
}

void EventSystem::addSelectable(Selectable* s) {
    for (const Ref<Selectable>& r : m_selectables)
        if (r.get() == s)
            return;
    m_selectables.emplace_back(s);
}

void EventSystem::removeSelectable(Selectable* s) {
    std::erase_if(m_selectables, [&](const Ref<Selectable>& r) { return !r || r.get() == s; });
}

void EventSystem::refreshControls() {
    bool gone = false;
    for (size_t i = 0; i < m_selectables.size(); ++i) {
        if (Selectable* s = m_selectables[i].get())
            s->updateVisualState();
        else
            gone = true;
    }
    if (gone)
        std::erase_if(m_selectables, [](const Ref<Selectable>& r) { return !r; });
}

std::vector<UiDrawItem> EventSystem::drawList() {
    layout();
    refreshControls();
    std::vector<UiDrawItem> items;
    collectDrawItems(rootCanvases(), items);
    return items;
}

GameObject* EventSystem::raycast(const Vector2& p) {
    std::vector<UiDrawItem> items;
    collectDrawItems(rootCanvases(), items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->contains(p))
            return it->graphic->gameObject();
    return nullptr;
}

void EventSystem::setSelected(GameObject* object) {
    GameObject* old = m_selected.get();
    if (old == object)
        return;
    m_selected = object;
    execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (m_selected.get() == object)
        execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<int> EventSystem::pointersDown() const {
    std::vector<int> ids;
    for (const auto& [id, p] : m_pointers)
        ids.push_back(id);
    return ids;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::processInput() {
    // A lean run draws nothing, so the layout and the controls' tints are only brought up to date
    // when a pointer needs them (and the layout when a script asks where an element is: see the
    // automation hooks).
    const bool kept = !Engine::get().lean() || !inputSystem().frameEvents().empty() || !m_pointers.empty();
    if (kept)
        layout();
    // Handlers may push new input (into the next frame's queue), never into this frame's events.
    for (const InputEvent& e : inputSystem().frameEvents())
        handle(e);
    std::vector<int> ids = pointersDown();
    for (int id : ids) {
        auto it = m_pointers.find(id);
        if (it != m_pointers.end())
            flushDrag(it->second);
    }
    if (kept)
        refreshControls();
}

void EventSystem::handle(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            switch (e.phase) {
                case TouchPhase::Began:
                    pointerDown(e.id, e.position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    pointerMove(e.id, e.position);
                    break;
                case TouchPhase::Ended:
                    pointerUp(e.id, e.position, false);
                    break;
                case TouchPhase::Canceled:
                    pointerUp(e.id, e.position, true);
                    break;
            }
            break;
        case InputEvent::Kind::Mouse:
            // Only the left button drives the UI.
            if (e.id != 0)
                break;
            if (e.down && !m_pointers.count(-1))
                pointerDown(-1, e.position);
            else if (!e.down)
                pointerUp(-1, e.position, false);
            break;
        case InputEvent::Kind::MouseMove:
            pointerMove(-1, e.position);
            break;
        case InputEvent::Kind::Key:
            if (!e.down)
                break;
            if (GameObject* sel = m_selected.get())
                for (InputField* f : sel->GetComponents<InputField>())
                    if (f->isActiveAndEnabled() && f->isFocused())
                        f->keyDown(e.key);
            break;
        case InputEvent::Kind::Text:
            if (GameObject* sel = m_selected.get())
                for (InputField* f : sel->GetComponents<InputField>())
                    if (f->isActiveAndEnabled() && f->isFocused())
                        f->appendTyped(e.text);
            break;
        default:
            break;
    }
}

void EventSystem::pointerDown(int id, const Vector2& position) {
    // A finger that comes down again without a lift in between: the old press ends without a click.
    if (m_pointers.count(id))
        pointerUp(id, position, true);

    Pointer p;
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = p.lastDragPosition = position;
    p.data.eligibleForClick = true;
    GameObject* hit = raycast(position);
    p.data.hitObject = hit;

    // Pressing anything but the selected object deselects it (an input field ends its edit).
    if (findHandler<ISelectHandler>(hit) != m_selected.get())
        setSelected(nullptr);

    GameObject* press = findHandler<IPointerDownHandler>(hit);
    if (!press)
        press = findHandler<IPointerClickHandler>(hit);
    GameObject* drag = findHandler<IDragHandler>(hit);
    p.press = press;
    p.drag = drag;
    p.data.pointerPress = press;
    p.data.pointerDrag = drag;
    if (drag)
        execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
    m_pointers[id] = p;
    // Handlers run after the pointer is known, so one that asks about pointers sees it.
    PointerEventData data = p.data;
    execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::pointerMove(int id, const Vector2& position) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end())
        return;  // hover without a press: nothing to do
    it->second.data.position = position;
}

void EventSystem::flushDrag(Pointer& p) {
    const Vector2 delta = p.data.position - p.lastDragPosition;
    if (delta == Vector2(0, 0))
        return;
    p.lastDragPosition = p.data.position;
    p.data.delta = delta;
    GameObject* drag = p.drag.get();
    if (!drag)
        return;
    if (!p.data.dragging) {
        const Vector2 moved = p.data.position - p.data.pressPosition;
        const bool start =
            !p.data.useDragThreshold || glm::dot(moved, moved) >= pixelDragThreshold * pixelDragThreshold;
        if (!start)
            return;
        p.data.dragging = true;
        p.data.eligibleForClick = false;  // a pointer that dragged does not click
        PointerEventData data = p.data;
        execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (GameObject* press = p.press.get(); press != drag) {
        // Another object took the drag: the press ends here, without a click.
        p.press = nullptr;
        p.data.pointerPress = nullptr;
        p.data.eligibleForClick = false;
        PointerEventData data = p.data;
        execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    PointerEventData data = p.data;
    execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::pointerUp(int id, const Vector2& position, bool canceled) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end())
        return;
    it->second.data.position = position;
    flushDrag(it->second);
    it = m_pointers.find(id);
    if (it == m_pointers.end())
        return;
    Pointer p = it->second;
    m_pointers.erase(it);

    GameObject* hit = raycast(position);
    p.data.hitObject = hit;
    p.data.delta = {0, 0};
    GameObject* press = p.press.get();
    const bool click =
        !canceled && press && p.data.eligibleForClick && findHandler<IPointerClickHandler>(hit) == press;
    PointerEventData data = p.data;
    execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (click)
        execute<IPointerClickHandler>(p.press.get(),
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (p.data.dragging)
        execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace oto
