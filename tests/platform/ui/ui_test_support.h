/*
 * Gives UI tests a fixture that owns an engine, builds elements in code and feeds pointer, key and
 * text events to it. The input helpers only queue events on the shared input system, so a test
 * must run engine.frame() before checking their effect; clickAt runs that frame itself.
 * PointerRecorder is added to an element to log which events reach it and in what order. At the
 * end of a test, any error line in the log fails it unless expectErrors() was called.
 */
#pragma once
// A fresh engine with the UI installed, builders for canvases and controls made in code, and the
// raw pointer events a player's fingers and mouse would send.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads belong
// in oto and not in oto::test. Without them a failed comparison would not show the values in this
// form.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace oto

namespace oto::test {

inline EngineConfig uiEngineConfig() {
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_FIXTURES_DIR;
    return cfg;
}

// Records every pointer event it gets, for tests of who receives what.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  public:
    std::vector<std::string> log;  // "down 3", "up 3", "click 3", "begin 3", "drag 3", "end 3"
    // One entry for each "drag" line in the log, in the same order.
    std::vector<Vector2> dragDeltas;
    void OnPointerDown(const PointerEventData& e) override { add("down", e); }
    void OnPointerUp(const PointerEventData& e) override { add("up", e); }
    void OnPointerClick(const PointerEventData& e) override { add("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { add("begin", e); }
    void OnDrag(const PointerEventData& e) override {
        add("drag", e);
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(const PointerEventData& e) override { add("end", e); }

  private:
    void add(const char* what, const PointerEventData& e) {
        log.push_back(std::string(what) + " " + std::to_string(e.pointerId));
    }
};

class UiTest : public ::testing::Test {
  protected:
    // The engine and its systems are members, already built by now, so clearing the log also drops
    // whatever their construction wrote. A fixture that overrides this must call it first, as
    // scene loading needs the UI types registered.
    void SetUp() override {
        Log::clear();
        registerUiTypes();
    }
    // Runs before the members are destroyed, so errors logged while the engine shuts down are not
    // counted.
    void TearDown() override {
        for (const LogLine& l : Log::lines())
            if (l.level == LogLevel::Error && !m_errorsExpected)
                ADD_FAILURE() << "unexpected error line: " << l.message;
    }
    // May be called anywhere in the test, since the flag is read only in TearDown. It permits
    // error lines but does not require one.
    void expectErrors() { m_errorsExpected = true; }

    GameObject* makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortOrder = sortOrder;
        return go;
    }
    // A rectangle under `parent`: anchors at one point by default (a fixed-size element).
    GameObject* makeElement(const std::string& name, GameObject* parent, Vector2 anchoredPosition,
                            Vector2 size, Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                            Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        // Parenting comes before the rectangle's values, so whatever SetParent does to them is
        // overwritten below. With a null parent the element stays a root object.
        if (parent)
            rt->SetParent(parent->transform(), false);
        rt->setAnchorMin(anchorMin);
        rt->setAnchorMax(anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(anchoredPosition);
        return go;
    }
    Image* makeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        return makeElement(name, parent, pos, size)->AddComponent<Image>();
    }
    Button* makeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {200, 120}) {
        GameObject* go = makeElement(name, parent, pos, size);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // Gives null for an object whose transform is not a RectTransform; centerOf dereferences the
    // result unchecked, so pass it UI elements only.
    static RectTransform* rectOf(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
    static RectTransform* rectOf(Component* c) { return rectOf(c->gameObject()); }
    static Vector2 centerOf(GameObject* go) { return rectOf(go)->screenCenter(); }
    static Vector2 centerOf(Component* c) { return centerOf(c->gameObject()); }

    // --- raw input, taking effect at the next frame
    static void push(const InputEvent& e) { inputSystem().push(e); }
    static void touch(int finger, TouchPhase phase, Vector2 p) {
        InputEvent e;
        e.kind = InputEvent::Kind::Touch;
        e.id = finger;
        e.phase = phase;
        e.position = p;
        push(e);
    }
    static void fingerDown(int finger, Vector2 p) { touch(finger, TouchPhase::Began, p); }
    static void fingerMove(int finger, Vector2 p) { touch(finger, TouchPhase::Moved, p); }
    static void fingerUp(int finger, Vector2 p) { touch(finger, TouchPhase::Ended, p); }
    static void mouseButton(bool down, Vector2 p) {
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        e.id = 0;
        e.down = down;
        e.position = p;
        push(e);
    }
    static void mouseMove(Vector2 p) {
        InputEvent e;
        e.kind = InputEvent::Kind::MouseMove;
        e.position = p;
        push(e);
    }
    // Press and release are queued together and so fall in the same frame; a test that needs the
    // key held has to push its own events.
    static void key(KeyCode k) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = k;
        e.down = true;
        push(e);
        e.down = false;
        push(e);
    }
    static void type(const std::string& text) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = text;
        push(e);
    }
    // A mouse click (down and up in one frame) at a point, and the frame that handles it.
    void clickAt(Vector2 p) {
        mouseButton(true, p);
        mouseButton(false, p);
        engine.frame();
    }

    // Must stay declared before systems: members are built in declaration order, and the
    // constructor of systems resets the registered statics and installs into this engine.
    Engine engine{uiEngineConfig()};
    test::InstalledSystems systems{engine};

  private:
    // GoogleTest builds a new fixture object for every test, so permission given in one does not
    // carry into the next.
    bool m_errorsExpected = false;
};

// Closeness of screen points, in pixels.
inline ::testing::AssertionResult near2(const Vector2& a, const Vector2& b, float tolerance = 1e-3f) {
    // Measures the straight-line distance, not each axis: being off by 0.0008 on both gives about
    // 0.00113 and fails at the default tolerance. A NaN coordinate fails too, as the comparison is
    // then false.
    if (glm::distance(a, b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << tolerance
                                         << " of (" << b.x << ", " << b.y << ")";
}

}  // namespace oto::test
