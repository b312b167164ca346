#pragma once
// The OpenGL back-end: draws the scene's cameras, the retained UI and the immediate-mode GUI into
// the window, once per frame. Added only in windowed runs; the components it draws work without it.
//
// Frame order: the engine runs every system's render() before the OnGUI pass, so the GUI commands of
// a frame are only complete at endFrame(). The renderer therefore does all its drawing in endFrame():
// the 3D scene (cameras by depth; render-texture cameras first so the UI can show what they see this
// frame, every other frame by default: setTextureCameraInterval), then the canvases, then this frame's GUI
// commands, then it presents. render() does nothing.
//
// The screen's cameras draw into an offscreen picture when the render scale (setRenderScale) is
// below 1; it is stretched over the window before the UI draws.
//
// Per frame, the sun's shadow map (fitted to the main camera's view out to the scene's
// shadowDistance); per camera: sky or clear, opaque meshes sorted by program, material and mesh and
// drawn instanced (one draw call for every copy of a prop), then blended meshes (windows) and 3D
// texts back to front, then additive glows (neon), batched since their order does not matter.
// Meshes outside a camera's view box are skipped.
//
// The app: make the Window, add the Renderer (the window must outlive it), run frames; for
// --screenshot FILE call screenshot(FILE) after the last frame.
//
// This header carries no GL or SDL type: the OpenGL side lives in RendererImpl (renderer_impl.h),
// private to platform/render, so the runner and the tests that add a Renderer do not compile GL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace oto {

class RendererImpl;
class RenderTexture;
class Window;

struct RenderStats {
    int drawCalls = 0;     // glDraw* calls of the frame (shadow, sky, scene, UI, GUI)
    int triangles = 0;     // submitted, counting every instance
    int meshesDrawn = 0;   // mesh renderers drawn (summed over cameras), after culling
    int meshesCulled = 0;  // mesh renderers outside a camera's view
    int cameras = 0;
    int uiElements = 0;  // retained UI graphics and GUI commands drawn
    // The size the screen's cameras drew the 3D scene at (the screen's size at render scale 1).
    int sceneWidth = 0, sceneHeight = 0;
    // Wall time of drawFrame() as a whole.
    double frameMilliseconds = 0;
    // This thread's CPU time in drawFrame(), and the part of it spent inside glDraw* calls. A
    // software GPU (Mesa's llvmpipe under Xvfb) shades vertices inside those calls on our thread:
    // that is the GPU's work, not ours, so cpuMilliseconds leaves it out. Buffer uploads, state
    // changes and all our own work stay in.
    double drawCallCpuMilliseconds = 0;
    double cpuMilliseconds = 0;
};

// CPU time this thread has used, milliseconds.
double threadCpuMilliseconds();

class Renderer : public EngineSystem {
  public:
    // The window's context must be current. A program that fails to build (a driver without the
    // needed GLSL) is logged; ok() then reads false and nothing is drawn.
    explicit Renderer(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void sceneLoaded(Scene& scene) override;
    void endFrame() override;  // draws the frame and presents it

    bool ok() const;
    const std::string& error() const;

    // Draws the current state into the back buffer without presenting.
    void drawFrame();
    void present();
    // Waits until the GPU has done everything asked of it so far (glFinish).
    void finish();
    // Draws the current state again (3D, UI and the last frame's GUI commands) and writes it as a PNG;
    // false (and a log line) when the file cannot be written.
    bool screenshot(const std::string& path);
    // The back buffer (after drawFrame) or a render texture as RGBA rows from the top.
    std::vector<uint8_t> readPixels(int& width, int& height);
    std::vector<uint8_t> readRenderTexture(const RenderTexture& texture);

    const RenderStats& stats() const;

    // Cameras drawing into a texture (the rear-view mirror) redraw it every `frames` frames (2 by
    // default: 30 times a second at 60 frames a second), and at once when new; 1: every frame.
    void setTextureCameraInterval(int frames);

    // The 3D scene's resolution as a share of the screen's, each way (0.25 to 1): below 1 the screen's
    // cameras draw into a smaller picture that is stretched over the screen with linear filtering,
    // and the UI and GUI then draw at the screen's full resolution on top, so text stays sharp.
    // 0 (the default) chooses by screen size: automaticRenderScale().
    void setRenderScale(float scale);
    float renderScale() const;  // as set (0: automatic)
    // 1 up to a little over 1280 x 720 pixels; above, the scale that brings the scene back to about
    // 1280 x 720 pixels' worth (a 1920 x 1080 screen draws it at 2/3 each way), at least 0.5.
    static float automaticRenderScale(int width, int height);

  private:
    std::unique_ptr<RendererImpl> m_impl;
};

}  // namespace oto
