#include "platform/input/input.h"

#include <algorithm>
#include <cstring>

namespace oto {
namespace {

constexpr const char* kKeyNames[] = {
    "None", "Escape", "Space", "Return", "Backspace", "Tab", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9", "LeftShift", "RightShift", "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12",
};

bool has(const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); }

}  // namespace

KeyCode keyFromName(const std::string& name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return KeyCode(i);
    // Friendly spellings the scripts may use.
    if (name == "Up") return KeyCode::UpArrow;
    if (name == "Down") return KeyCode::DownArrow;
    if (name == "Left") return KeyCode::LeftArrow;
    if (name == "Right") return KeyCode::RightArrow;
    if (name == "Enter") return KeyCode::Return;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return KeyCode(int(KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    return KeyCode::None;
}

const char* keyName(KeyCode key) {
    size_t i = size_t(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

void InputSystem::processInput() {
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (int b = 0; b < 3; ++b) mouseDown[b] = mouseUp[b] = false;
    keysDown.clear();
    keysUp.clear();
    typedText.clear();

    m_frameEvents.clear();
    m_frameEvents.swap(m_queue);
    for (const InputEvent& e : m_frameEvents) {
        switch (e.kind) {
            case InputEvent::Kind::Touch: {
                auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
                if (e.phase == TouchPhase::Began || it == touches.end()) {
                    if (it != touches.end()) touches.erase(it);
                    touches.push_back({e.id, e.position, {0, 0}, e.phase == TouchPhase::Began ? TouchPhase::Began : e.phase});
                } else {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A touch that began this frame keeps Began until the next frame.
                    if (!(it->phase == TouchPhase::Began && e.phase == TouchPhase::Moved)) it->phase = e.phase;
                }
                break;
            }
            case InputEvent::Kind::Mouse:
                if (e.id >= 0 && e.id < 3) {
                    if (e.down && !mouseHeld[e.id]) mouseDown[e.id] = true;
                    if (!e.down && mouseHeld[e.id]) mouseUp[e.id] = true;
                    mouseHeld[e.id] = e.down;
                }
                mousePosition = e.position;
                break;
            case InputEvent::Kind::MouseMove: mousePosition = e.position; break;
            case InputEvent::Kind::Key:
                if (e.down && !has(keysHeld, e.key)) {
                    keysHeld.push_back(e.key);
                    keysDown.push_back(e.key);
                } else if (!e.down && has(keysHeld, e.key)) {
                    std::erase(keysHeld, e.key);
                    keysUp.push_back(e.key);
                }
                break;
            case InputEvent::Kind::Accel: acceleration = e.acceleration; break;
            case InputEvent::Kind::Text: typedText += e.text; break;
        }
    }
}

InputSystem& inputSystem() {
    Engine& engine = Engine::get();
    if (auto* s = engine.system<InputSystem>()) return *s;
    return *engine.addSystem(std::make_unique<InputSystem>());
}

int Input::touchCount() { return int(inputSystem().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = inputSystem().touches;
    return index >= 0 && index < int(t.size()) ? t[size_t(index)] : Touch{};
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && inputSystem().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && inputSystem().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && inputSystem().mouseUp[b]; }
Vector2 Input::mousePosition() { return inputSystem().mousePosition; }
bool Input::GetKey(KeyCode k) { return has(inputSystem().keysHeld, k); }
bool Input::GetKeyDown(KeyCode k) { return has(inputSystem().keysDown, k); }
bool Input::GetKeyUp(KeyCode k) { return has(inputSystem().keysUp, k); }
Vector3 Input::acceleration() { return inputSystem().acceleration; }
const std::string& Input::inputString() { return inputSystem().typedText; }

}  // namespace oto
