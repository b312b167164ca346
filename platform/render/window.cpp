/*
 * Opens an SDL window with an OpenGL or OpenGL ES context and turns SDL's events into the game's
 * own input events. Window::open builds everything in order and hands back a finished window or
 * null, and the destructor takes down whatever was built. After that pumpEvents is the steady
 * path: it drains SDL's queue through handleEvent, which pushes to the input system or updates
 * size, pause and close state, and then moves the tilt made by keys. Positions are handed on in
 * drawable pixels with y up, so the sizes stored by refreshSize must be current.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace oto {
namespace {

// Letters, digits 1 to 9 and function keys are mapped by offset, which needs both enums to list
// them in the same unbroken order. 0 stands apart because SDL puts it after 9. Scancodes name
// places on the keyboard, so the mapping does not follow the user's layout. Other keys give None.
KeyCode keyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return KeyCode(int(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return KeyCode(int(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return KeyCode(int(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

int sdlUsers = 0;  // windows alive; SDL's video goes with the last one

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height,
                                     const WindowOptions& options, std::string* error) {
    // Reads SDL's error text before the half-made window is destroyed, since the closing calls
    // could replace it.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Touches come as touches; SDL must not also turn them into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("SDL video could not start");
    // Counted just before the Window exists, because its destructor lowers the count, also when a
    // later step fails.
    ++sdlUsers;
    auto window = std::unique_ptr<Window>(new Window());
    window->m_gles = options.gles;
    // SDL reads these attributes when the window and context are made, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(width, 1), std::max(height, 1), flags);
    if (!window->m_window)
        return fail("the window could not be made");
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context)
        return fail(options.gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The accelerometer where the device has one (phones); desktops get the tilt keys instead.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                window->m_accelerometer = SDL_SensorOpen(i);
                break;
            }
        }
    }
    window->refreshSize();
    window->m_lastTiltTicks = SDL_GetTicks64();
    return window;
}

// Also runs for a window that open gave up on, so each handle is checked. The context goes before
// the window it was made for, and SDL is shut down last.
Window::~Window() {
    if (m_accelerometer)
        SDL_SensorClose(m_accelerometer);
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (--sdlUsers == 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
}

void Window::swap() {
    SDL_GL_SwapWindow(m_window);
}
void Window::makeCurrent() {
    // Making a context current again is not free (the driver may flush); skip it when it is.
    if (SDL_GL_GetCurrentContext() != m_context || SDL_GL_GetCurrentWindow() != m_window)
        SDL_GL_MakeCurrent(m_window, m_context);
}
// On phones this also brings up the on-screen keyboard. Typed text arrives in handleEvent as
// SDL_TEXTINPUT.
void Window::startTextInput() {
    SDL_StartTextInput();
}
void Window::stopTextInput() {
    SDL_StopTextInput();
}

// Window size is in points and drawable size in pixels; on a high-density screen 800 points may be
// 1600 pixels. Both are kept for converting the mouse, while the engine is told pixels.
void Window::refreshSize() {
    SDL_GetWindowSize(m_window, &m_windowW, &m_windowH);
    SDL_GL_GetDrawableSize(m_window, &m_drawableW, &m_drawableH);
    if (Engine::exists())
        Engine::get().setScreenSize(m_drawableW, m_drawableH);
}

// One switch away can send several events, such as focus lost and then minimized; only a real
// change of state is broadcast.
void Window::setPaused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (Engine::exists())
        Engine::get().broadcastApplicationPause(paused);
}

// Maps SDL's finger ids, which can be any number, to small ids. With 0, 1 and 2 down, lifting 1
// makes the next finger 1 again. An unknown finger gets -1 unless allocate is set.
int Window::fingerSlot(int64_t sdlFinger, bool allocate) {
    auto it = m_fingers.find(sdlFinger);
    if (it != m_fingers.end())
        return it->second;
    if (!allocate)
        return -1;
    // The lowest id no finger holds, as phones number their touches.
    auto taken = [&](int id) {
        for (const auto& [finger, slot] : m_fingers)
            if (slot == id)
                return true;
        return false;
    };
    int id = 0;
    while (taken(id))
        ++id;
    m_fingers[sdlFinger] = id;
    return id;
}

void Window::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    // After the queue is empty, so the tilt moves by the newest key state, once a call.
    updateTiltKeys();
}

void Window::handleEvent(const SDL_Event& e) {
    InputSystem& input = inputSystem();
    // Mouse positions come in window points; the game works in drawable pixels, y up.
    auto fromWindow = [&](int x, int y) {
        // With a window of 800 by 600 points and a drawable of 1600 by 1200 pixels, (100, 50)
        // becomes (200, 1100). A size of 0 falls back to scale 1 instead of dividing by it.
        float sx = m_windowW > 0 ? float(m_drawableW) / float(m_windowW) : 1.0f;
        float sy = m_windowH > 0 ? float(m_drawableH) / float(m_windowH) : 1.0f;
        return Vector2(float(x) * sx, float(m_drawableH) - float(y) * sy);
    };
    switch (e.type) {
        case SDL_QUIT:
            m_shouldClose = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    refreshSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    m_shouldClose = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events made from touches are dropped, or one touch would come in twice.
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0)
                break;
            InputEvent ev;
            ev.kind = InputEvent::Kind::Mouse;
            ev.id = button;
            ev.down = e.type == SDL_MOUSEBUTTONDOWN;
            ev.position = fromWindow(e.button.x, e.button.y);
            input.push(ev);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            InputEvent ev;
            ev.kind = InputEvent::Kind::MouseMove;
            ev.position = fromWindow(e.motion.x, e.motion.y);
            input.push(ev);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may take a new id; motion and lifting must find the one it
            // has.
            int id = fingerSlot(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0)
                break;  // motion of a finger that went down before we looked
            InputEvent ev;
            ev.kind = InputEvent::Kind::Touch;
            ev.id = id;
            ev.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                       : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                : TouchPhase::Moved;
            // Finger positions are 0..1 of the window, from its top-left.
            ev.position = {e.tfinger.x * float(m_drawableW), (1.0f - e.tfinger.y) * float(m_drawableH)};
            input.push(ev);
            // Freed after the push, so the Ended event still carries the id and the next finger
            // can take it.
            if (e.type == SDL_FINGERUP)
                m_fingers.erase(int64_t(e.tfinger.fingerId));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat in SDL; the game gets one down and one up.
            if (e.key.repeat)
                break;
            SDL_Scancode sc = e.key.keysym.scancode;
            bool down = e.type == SDL_KEYDOWN;
            // Comma and period only set the tilt flags. keyFromScancode has no entry for them, so
            // they push no key event.
            if (sc == SDL_SCANCODE_COMMA)
                m_tiltLeft = down;
            if (sc == SDL_SCANCODE_PERIOD)
                m_tiltRight = down;
            KeyCode key = keyFromScancode(sc);
            if (key == KeyCode::None)
                break;
            InputEvent ev;
            ev.kind = InputEvent::Kind::Key;
            ev.key = key;
            ev.down = down;
            input.push(ev);
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent ev;
            ev.kind = InputEvent::Kind::Text;
            ev.text = e.text.text;
            input.push(ev);
            break;
        }
        case SDL_SENSORUPDATE: {
            if (!m_accelerometer || e.sensor.which != SDL_SensorGetInstanceID(m_accelerometer))
                break;
            // SDL gives m/s² in the device's portrait frame, reading +g up the screen's normal when
            // lying flat; the game wants g in the frame of the screen as it is turned.
            float dx = e.sensor.data[0], dy = e.sensor.data[1], dz = e.sensor.data[2];
            float sx = dx, sy = dy;
            switch (SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(m_window))) {
                case SDL_ORIENTATION_LANDSCAPE:
                    sx = -dy, sy = dx;
                    break;
                case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
                    sx = dy, sy = -dx;
                    break;
                case SDL_ORIENTATION_PORTRAIT_FLIPPED:
                    sx = -dx, sy = -dy;
                    break;
                default:
                    break;
            }
            InputEvent ev;
            ev.kind = InputEvent::Kind::Accel;
            // An accelerometer at rest reads the push against gravity, so the sign is turned to
            // get gravity itself. Lying flat, z of 9.81 comes out as about -1, the same rest value
            // updateTiltKeys gives.
            ev.acceleration = -Vector3(sx, sy, dz) / SDL_STANDARD_GRAVITY;
            input.push(ev);
            break;
        }
        default:
            break;
    }
}

// Stands in for the accelerometer on desktops: the tilt glides towards the side whose key is held,
// and back to 0 when none or both are.
void Window::updateTiltKeys() {
    uint64_t now = SDL_GetTicks64();
    // Capped at 0.1 s, so a long stall does not make the tilt jump.
    float dt = std::min(float(now - m_lastTiltTicks) / 1000.0f, 0.1f);
    m_lastTiltTicks = now;
    if (m_accelerometer)
        return;  // a real device tilts for itself
    float target = (m_tiltRight ? tiltKeyMaximum : 0.0f) - (m_tiltLeft ? tiltKeyMaximum : 0.0f);
    if (target == m_tilt)
        return;
    float step = tiltKeyRate * dt;
    // Snapping to the target within one step stops the tilt from swinging past and back. With a
    // step of 0.03, a tilt of 0.98 goes to a target of 1 at once.
    m_tilt = std::abs(target - m_tilt) <= step ? target : m_tilt + (target > m_tilt ? step : -step);
    // The device turned about the screen's up axis: gravity leans into x, the rest stays in -z.
    float x = std::clamp(m_tilt, -1.0f, 1.0f);
    InputEvent ev;
    ev.kind = InputEvent::Kind::Accel;
    // The clamp on x keeps the square root real, and the vector stays 1 long: x 0.6 gives z -0.8.
    ev.acceleration = {x, 0.0f, -std::sqrt(1.0f - x * x)};
    inputSystem().push(ev);
}

}  // namespace oto
