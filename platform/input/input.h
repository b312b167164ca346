#pragma once
// What the player's fingers, mouse, keys and the device's tilt are doing this frame. Backends (the
// SDL window, the runner's scripted events) push raw events; InputSystem turns them into per-frame
// state at the input phase of the frame; game code reads it through Input.
//
// Screen positions are pixels from the bottom-left corner, as touch APIs on phones report them.
//
// Per-frame state follows the events of the frame in arrival order. A finger that touches down and
// lifts within one frame (a quick tap on a slow frame) is shown as Began in that frame and as Ended in
// the next, so code that polls touches every frame (the steering wheel) still sees the tap begin. The
// mouse is separate from the touches here; the UI event system treats it as one more pointer.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace oto {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// Keys by the names the runner's scripts and the desktop bindings use.
enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};
// KeyCode::None for an unknown name. Besides the enumerator names: "Back"/"Esc" (Escape), "Enter"
// (Return), "Up"/"Down"/"Left"/"Right", single letters and digits.
KeyCode keyFromName(const std::string& name);
const char* keyName(KeyCode key);

// One raw event from a device or a script, in arrival order.
struct InputEvent {
    // Resize: the window or device screen changed size (`width` × `height` pixels); applied to Screen at the
    // input phase, so the UI lays out for the new size before anything reads it in this frame.
    enum class Kind { Touch, Mouse, MouseMove, Key, Accel, Text, Resize };
    Kind kind = Kind::Touch;
    int id = 0;  // finger id, or mouse button (0 left, 1 right, 2 middle)
    TouchPhase phase = TouchPhase::Began;
    bool down = false;  // mouse button or key
    Vector2 position{0, 0};
    KeyCode key = KeyCode::None;
    Vector3 acceleration{0, 0, 0};  // in g
    std::string text;               // UTF-8, typed characters only (no control characters)
    int width = 0, height = 0;      // Resize
};

class InputSystem : public EngineSystem {
  public:
    void push(const InputEvent& e) { m_queue.push_back(e); }
    void processInput() override;

    // This frame's events in arrival order (the UI event system walks them one by one, so a press
    // and a release in the same frame still make a click).
    const std::vector<InputEvent>& frameEvents() const { return m_frameEvents; }

    // Per-frame state.
    std::vector<Touch> touches;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    Vector2 mousePosition{0, 0};
    std::vector<KeyCode> keysHeld, keysDown, keysUp;  // keysHeld in the order the keys went down
    Vector3 acceleration{0, 0, -1};                   // lying flat, screen up
    std::string typedText;                            // text typed this frame

  private:
    void applyTouch(const InputEvent& e);

    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_frameEvents;
    // Ends of touches that began in the same frame, shown in the next frame (see the top of the file).
    std::vector<InputEvent> m_deferredEnds;
};

// Finds (or adds) the engine's input system.
InputSystem& inputSystem();

// The facade game code reads. Escape is the device's back key.
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch for an index out of range
    static const std::vector<Touch>& touches();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();           // a key or a mouse button is held
    static bool anyKeyDown();       // a key or a mouse button went down this frame
    static Vector3 acceleration();  // in units of gravity; (0, 0, -1) lying flat, screen up
    static const std::string& inputString();
};

}  // namespace oto
