#pragma once
// The game's SDL window with its OpenGL context, and the device events that come through it:
// mouse, touches, keys, typed text, the accelerometer, focus and minimising, resizing and closing.
//
//   auto window = Window::open("Otopark", 1280, 720, {});
//   installEngineSystems(engine, {.window = window.get()});  // the renderer comes last
//   while (!window->shouldClose()) { window->pumpEvents(); engine.frame(dt); }
//
// Input goes to the engine's InputSystem in the frame's input phase:
// - the mouse: Mouse (button 0 left, 1 right, 2 middle) and MouseMove events — the UI treats it as
//   one finger; it is not added to Input.touches (game code that looks at touches first and then at
//   the mouse, as the steering wheel does, sees it as the mouse);
// - touches: Touch events with small finger ids (0, 1, 2… in the order fingers come down, reused
//   when lifted), the mouse events SDL makes up for touches are dropped;
// - keys: Key events by KeyCode; Escape and the phone's back key are both Escape;
// - typed text: Text events (UTF-8);
// - tilt: Accel events in g in the screen's frame (x right, y up, z out of the screen: lying flat,
//   screen up, reads (0, 0, -1)), from the accelerometer where there is one; on a desktop ',' and '.'
//   tilt the "device" left and right (keys no game binding uses), easing back level when let go.
// Screen positions are drawable pixels from the bottom-left corner. The drawable size (which on a
// high-DPI screen is larger than the window size) is the engine's screen size. Losing focus or
// being minimised is the application's pause (OnApplicationPause(true)), and coming back its end.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;
typedef union SDL_Event SDL_Event;
struct _SDL_Sensor;

namespace oto {

struct WindowOptions {
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;  // desktop-sized borderless window
    bool hidden = false;      // no window on screen (tests and benchmarks still draw and read back)
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core
};

class Window {
  public:
    // A window with a current GL context; nullptr and `error` (SDL's message) when SDL, the window
    // or the context cannot be had (no display, no OpenGL 3.3).
    static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                        const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every waiting SDL event (see above). Needs a live Engine.
    void pumpEvents();
    // Translates one event (pumpEvents calls it; tests feed made-up events).
    void handleEvent(const SDL_Event& e);
    void swap();
    void makeCurrent();

    // The player closed the window (or requestClose was called).
    bool shouldClose() const { return m_shouldClose; }
    void requestClose() { m_shouldClose = true; }

    int drawableWidth() const { return m_drawableW; }
    int drawableHeight() const { return m_drawableH; }
    int width() const { return m_windowW; }  // window size in screen points
    int height() const { return m_windowH; }
    bool isGles() const { return m_gles; }
    bool hasAccelerometer() const { return m_accelerometer != nullptr; }
    bool paused() const { return m_paused; }
    SDL_Window* sdlWindow() const { return m_window; }

    // Text entry: on phones this shows the on-screen keyboard.
    void startTextInput();
    void stopTextInput();

    // Desktop tilt: full tilt, in g of sideways acceleration (0..1), and how fast the keys tilt and
    // the level comes back, in g per second.
    float tiltKeyMaximum = 0.6f;
    float tiltKeyRate = 2.5f;

  private:
    Window() = default;
    void refreshSize();
    void setPaused(bool paused);
    int fingerSlot(int64_t sdlFinger, bool allocate);
    void updateTiltKeys();

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    _SDL_Sensor* m_accelerometer = nullptr;
    bool m_gles = false;
    bool m_shouldClose = false;
    bool m_paused = false;
    int m_windowW = 0, m_windowH = 0, m_drawableW = 0, m_drawableH = 0;
    std::map<int64_t, int> m_fingers;  // SDL finger id → the small id the game sees
    bool m_tiltLeft = false, m_tiltRight = false;
    float m_tilt = 0;  // current desktop tilt, g
    uint64_t m_lastTiltTicks = 0;
};

}  // namespace oto
