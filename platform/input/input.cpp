/*
 * Collects raw input events and turns them into state that holds for one frame. push only queues;
 * processInput ages the touches, applies ends held back from the last frame, clears the one-frame
 * lists and then plays the queue in arrival order. The Input functions read the resulting
 * InputSystem fields, so what they return changes when processInput runs, not when an event
 * arrives. Held keys and buttons, the mouse position and the acceleration carry over between
 * frames.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cstring>

namespace oto {
namespace {

// Indexed by the value of KeyCode, so the order must match the enum exactly; a key added to one
// has to be added at the same place in the other.
constexpr const char* kKeyNames[] = {
    "None",   "Escape",    "Space",      "Return",      "Backspace",
    "Tab",    "UpArrow",   "DownArrow",  "LeftArrow",   "RightArrow",
    "A",      "B",         "C",          "D",           "E",
    "F",      "G",         "H",          "I",           "J",
    "K",      "L",         "M",          "N",           "O",
    "P",      "Q",         "R",          "S",           "T",
    "U",      "V",         "W",          "X",           "Y",
    "Z",      "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4", "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",     "F2",        "F3",         "F4",          "F5",
    "F6",     "F7",        "F8",         "F9",          "F10",
    "F11",    "F12",
};

bool has(const std::vector<KeyCode>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

}  // namespace

KeyCode keyFromName(const std::string& name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i])
            return KeyCode(i);
    // Friendly spellings the scripts may use.
    if (name == "Up")
        return KeyCode::UpArrow;
    if (name == "Down")
        return KeyCode::DownArrow;
    if (name == "Left")
        return KeyCode::LeftArrow;
    if (name == "Right")
        return KeyCode::RightArrow;
    if (name == "Enter")
        return KeyCode::Return;
    if (name == "Back" || name == "Esc")
        return KeyCode::Escape;
    // Relies on A to Z being consecutive in KeyCode: 'c' gives A + 2, which is C. The digits below
    // work the same way from Alpha0.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return KeyCode(int(KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    return KeyCode::None;
}

const char* keyName(KeyCode key) {
    size_t i = size_t(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

void InputSystem::applyTouch(const InputEvent& e) {
    const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    auto it =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (e.phase == TouchPhase::Began || it == touches.end()) {
        // A finger that comes down again without a lift in between starts a new touch; so does an
        // event for a finger never seen going down (a backend that missed the start).
        if (it != touches.end())
            touches.erase(it);
        // A held-back end belongs to the finger's earlier touch; left in the list, it would end
        // the new touch in the next frame.
        std::erase_if(m_deferredEnds, [&](const InputEvent& d) { return d.id == e.id; });
        // The event's own phase is kept, so an end for an unknown finger shows as Ended for one
        // frame and is removed by the next processInput.
        touches.push_back({e.id, e.position, {0, 0}, e.phase});
        return;
    }
    if (it->phase == TouchPhase::Began) {
        // A touch keeps Began (with no movement) for the whole frame it started in; an end in that
        // frame waits for the next one.
        if (ending)
            m_deferredEnds.push_back(e);
        else
            it->position = e.position;
        return;
    }
    // Adds up all moves of the frame: from x 10 to 12 and then to 15 gives a delta of 5, not just
    // the last step of 3.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    it->phase = e.phase;
}

void InputSystem::processInput() {
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Has to come before the held-back ends are applied: applyTouch would still see Began and put
    // them off again, and the touch would never end.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    std::vector<InputEvent> ends;
    // Swapped out first because applyTouch can change m_deferredEnds, which must not happen while
    // it is being walked.
    ends.swap(m_deferredEnds);
    for (const InputEvent& e : ends)
        applyTouch(e);

    // Down and up last one frame and are cleared here; mouseHeld and keysHeld stay, since the
    // events below are compared with them.
    for (int b = 0; b < 3; ++b)
        mouseDown[b] = mouseUp[b] = false;
    keysDown.clear();
    keysUp.clear();
    typedText.clear();

    m_frameEvents.clear();
    // After the swap the queue is empty and ready for new events, while frameEvents() keeps
    // returning this frame's until the next call.
    m_frameEvents.swap(m_queue);
    for (const InputEvent& e : m_frameEvents) {
        switch (e.kind) {
            case InputEvent::Kind::Touch:
                applyTouch(e);
                break;
            case InputEvent::Kind::Mouse:
                if (e.id >= 0 && e.id < 3) {
                    // Down and up are set only when the held state changes, so a repeated press is
                    // not a second click. A press and release in one frame set both and leave
                    // mouseHeld false.
                    if (e.down && !mouseHeld[e.id])
                        mouseDown[e.id] = true;
                    if (!e.down && mouseHeld[e.id])
                        mouseUp[e.id] = true;
                    mouseHeld[e.id] = e.down;
                }
                // Runs for every button event, even one whose button is outside 0 to 2.
                mousePosition = e.position;
                break;
            case InputEvent::Kind::MouseMove:
                mousePosition = e.position;
                break;
            case InputEvent::Kind::Key:
                if (e.key == KeyCode::None)
                    break;
                // Key repeat sends further downs for a key already held; they are dropped here, so
                // keysDown lists a key once per real press. A release without a known press is
                // ignored too.
                if (e.down && !has(keysHeld, e.key)) {
                    keysHeld.push_back(e.key);
                    keysDown.push_back(e.key);
                } else if (!e.down && has(keysHeld, e.key)) {
                    std::erase(keysHeld, e.key);
                    keysUp.push_back(e.key);
                }
                break;
            case InputEvent::Kind::Accel:
                // Several readings in one frame do not add up; the last one counts.
                acceleration = e.acceleration;
                break;
            case InputEvent::Kind::Text:
                typedText += e.text;
                break;
            case InputEvent::Kind::Resize:
                if (e.width > 0 && e.height > 0)
                    Engine::get().setScreenSize(e.width, e.height);
                else
                    Log::warning("input: a screen resize to " + std::to_string(e.width) + " x " +
                                 std::to_string(e.height) + " pixels was ignored (both must be positive)");
                break;
        }
    }
}

InputSystem& inputSystem() {
    return Engine::get().requiredSystem<InputSystem>("InputSystem");
}

int Input::touchCount() {
    return int(inputSystem().touches.size());
}

// The default Touch has finger 0 and phase Began, like a real one, so callers must compare the
// index with touchCount to tell them apart.
Touch Input::GetTouch(int index) {
    const auto& t = inputSystem().touches;
    return index >= 0 && index < int(t.size()) ? t[size_t(index)] : Touch{};
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && inputSystem().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && inputSystem().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && inputSystem().mouseUp[b];
}
Vector2 Input::mousePosition() {
    return inputSystem().mousePosition;
}
bool Input::GetKey(KeyCode k) {
    return has(inputSystem().keysHeld, k);
}
bool Input::GetKeyDown(KeyCode k) {
    return has(inputSystem().keysDown, k);
}
bool Input::GetKeyUp(KeyCode k) {
    return has(inputSystem().keysUp, k);
}
// Refers to the live list, which processInput changes in place; copy it to keep touches beyond the
// frame.
const std::vector<Touch>& Input::touches() {
    return inputSystem().touches;
}
// Looks at keys and the three mouse buttons; a finger on the screen does not count.
bool Input::anyKey() {
    const InputSystem& s = inputSystem();
    return !s.keysHeld.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}
bool Input::anyKeyDown() {
    const InputSystem& s = inputSystem();
    return !s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}
Vector3 Input::acceleration() {
    return inputSystem().acceleration;
}
const std::string& Input::inputString() {
    return inputSystem().typedText;
}

}  // namespace oto
