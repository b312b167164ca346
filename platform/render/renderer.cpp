#include "platform/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer_internal.h"
#include "platform/render/window.h"

namespace oto {
namespace {
uint32_t g_nextRendererId = 1;
}  // namespace

double threadCpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

RendererImpl::RendererImpl(Window& window) : m_window(window), m_life(std::make_shared<GlContextLife>()) {
    m_life->rendererId = g_nextRendererId++;
    m_window.makeCurrent();
    m_life->context = SDL_GL_GetCurrentContext();
    if (!buildPrograms()) {
        Log::error("renderer: " + m_error);
        return;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &m_emptyVao);
    m_stream = std::make_unique<StreamBuffers>();

    // The sun's shadow map: depth only, compared in the lit shader with hardware filtering.
    glGenTextures(1, &m_shadowTex);
    glBindTexture(GL_TEXTURE_2D, m_shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_shadowSize, m_shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTex, 0);
    // No colour attachment; GLES 3.0 has glDrawBuffers but not glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::warning("renderer: no shadow map on this GPU; sun shadows are off");
        glDeleteFramebuffers(1, &m_shadowFbo);
        m_shadowFbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &m_uiVao);
    glBindVertexArray(m_uiVao);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    // Front faces are clockwise in the game's left-handed frame, and stay so on screen.
    glFrontFace(GL_CW);
    m_ok = true;
    if (Engine::exists())
        RenderSettings::applyScene(Engine::get().activeScene());
}

RendererImpl::~RendererImpl() {
    m_window.makeCurrent();
    m_texts.clear();
    m_uiTexts.clear();
    m_life->freeDead();
    GLuint textures[] = {m_white, m_shadowTex};
    glDeleteTextures(2, textures);
    GLuint vaos[] = {m_emptyVao, m_uiVao};
    glDeleteVertexArrays(2, vaos);
    if (m_uiQuadIndices)
        glDeleteBuffers(1, &m_uiQuadIndices);
    m_stream.reset();
    if (m_shadowFbo)
        glDeleteFramebuffers(1, &m_shadowFbo);
    releaseSceneTarget();
    // Assets uploaded by this renderer may outlive it; their GL names die with the context.
    m_life->alive = false;
}

bool RendererImpl::buildPrograms() {
    for (int i = 0; i < int(shaders::Program::Count); ++i) {
        auto p = shaders::Program(i);
        if (p == shaders::Program::Lit || p == shaders::Program::Unlit)
            continue;  // built per variant, below and as scenes ask for them
        std::string vs = shaders::source(p, shaders::Stage::Vertex, m_window.isGles());
        std::string fs = shaders::source(p, shaders::Stage::Fragment, m_window.isGles());
        if (!m_programs[size_t(i)].build(shaders::name(p), vs, fs, m_error))
            return false;
    }
    // The plainest variants now, so a driver that cannot build them is known at start-up.
    return variantProgram(true, {}) >= 0 && variantProgram(false, {}) >= 0;
}

void RendererImpl::sceneLoaded(Scene& scene) {
    RenderSettings::applyScene(scene);
}

void RendererImpl::endFrame() {
    drawFrame();
    present();
}

void RendererImpl::present() {
    m_window.swap();
}

RendererImpl::SunState RendererImpl::sun() const {
    const RenderSettings& rs = RenderSettings::current();
    SunState s;
    Vector3 travel = rs.sunDirection;
    Color c = rs.sunColor;
    float intensity = rs.sunIntensity;
    bool shadows = rs.shadows;
    // A Directional light in the scene is the sun; the earliest made one if there are several.
    const Light* best = nullptr;
    for (const Light* l : Light::allLights())
        if (l->type == LightType::Directional && (!best || l->instanceId() < best->instanceId()))
            best = l;
    if (best) {
        travel = best->transform()->forward();
        c = best->color;
        intensity = best->intensity;
        shadows = rs.shadows && best->shadows;
    }
    float len = glm::length(travel);
    s.toSun = len > 1e-6f ? -travel / len : Vector3(0, 1, 0);
    s.color = Vector3(c.r, c.g, c.b) * std::max(intensity, 0.0f);
    s.shadows = shadows && m_shadowFbo != 0;
    return s;
}

GLuint RendererImpl::textureFor(const std::shared_ptr<Texture>& t) {
    return textureFor(t.get());
}

GLuint RendererImpl::textureFor(const Texture* t) {
    if (!t)
        return m_white;
    auto* g = dynamic_cast<GlTexture*>(t->gpu.get());
    if (g && g->life == m_life && g->version == t->version())
        return g->texture ? g->texture : m_white;
    g = uploadTexture(*t, m_life);
    m_gl.textureChanged();  // the upload bound it
    return g ? g->texture : m_white;
}

GLuint RendererImpl::atlasTexture(const FontAtlas& atlas) {
    auto* g = dynamic_cast<GlTexture*>(atlas.gpu.get());
    if (g && g->life == m_life && g->version == atlas.version())
        return g->texture;
    g = uploadAtlas(atlas, m_life);
    m_gl.textureChanged();
    return g ? g->texture : m_white;
}

float Renderer::automaticRenderScale(int width, int height) {
    // A phone or a big monitor has far more pixels than the eye needs from a moving 3D scene, and
    // every one of them is lit and shaded each frame; the scene keeps about 1280 x 720 of them. A
    // screen up to a quarter larger than that draws at full size: a few per cent fewer pixels do not
    // pay for the softer picture.
    constexpr double kScenePixels = 1280.0 * 720.0;
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    if (pixels <= kScenePixels * 1.25)
        return 1.0f;
    return float(std::max(std::sqrt(kScenePixels / pixels), 0.5));
}

void RendererImpl::releaseSceneTarget() {
    if (m_offscreenFbo)
        glDeleteFramebuffers(1, &m_offscreenFbo);
    GLuint buffers[] = {m_offscreenColor, m_offscreenDepth};
    if (m_offscreenColor || m_offscreenDepth)
        glDeleteRenderbuffers(2, buffers);
    m_offscreenFbo = m_offscreenColor = m_offscreenDepth = 0;
    m_offscreenW = m_offscreenH = 0;
}

void RendererImpl::prepareSceneTarget() {
    const int w = m_window.drawableWidth(), h = m_window.drawableHeight();
    const float scale =
        m_renderScale > 0 ? std::clamp(m_renderScale, 0.25f, 1.0f) : Renderer::automaticRenderScale(w, h);
    const int sw = std::clamp(int(std::lround(float(w) * scale)), 1, std::max(w, 1));
    const int sh = std::clamp(int(std::lround(float(h) * scale)), 1, std::max(h, 1));
    m_sceneFbo = 0;
    m_sceneW = w;
    m_sceneH = h;
    if (sw == w && sh == h) {
        if (m_offscreenFbo)
            releaseSceneTarget();
        return;
    }
    if (!m_offscreenFbo || m_offscreenW != sw || m_offscreenH != sh) {
        releaseSceneTarget();
        glGenFramebuffers(1, &m_offscreenFbo);
        glGenRenderbuffers(1, &m_offscreenColor);
        glGenRenderbuffers(1, &m_offscreenDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_offscreenColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sw, sh);
        glBindRenderbuffer(GL_RENDERBUFFER, m_offscreenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sw, sh);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_offscreenFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_offscreenColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_offscreenDepth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            // Drawn at full size then; said once, not every frame.
            static bool told = false;
            if (!told)
                Log::warning("renderer: no offscreen picture on this GPU; the scene draws at full size");
            told = true;
            releaseSceneTarget();
            m_renderScale = 1;
            return;
        }
        m_offscreenW = sw;
        m_offscreenH = sh;
    }
    m_sceneFbo = m_offscreenFbo;
    m_sceneW = sw;
    m_sceneH = sh;
}

void RendererImpl::drawFrame() {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = threadCpuMilliseconds();
    m_stats = {};
    if (!m_ok)
        return;
    m_window.makeCurrent();
    if (Engine::exists()) {
        Engine& e = Engine::get();
        if (e.screenWidth() != m_window.drawableWidth() || e.screenHeight() != m_window.drawableHeight())
            e.setScreenSize(m_window.drawableWidth(), m_window.drawableHeight());
    }
    m_life->freeDead();
    m_gl.forget();  // whatever ran since the last frame may have changed anything
    gatherObjects();
    if (!m_sunStorage)
        m_sunStorage = std::make_unique<SunState>();
    *m_sunStorage = sun();
    m_sun = m_sunStorage.get();
    prepareSceneTarget();
    m_stats.sceneWidth = m_sceneW;
    m_stats.sceneHeight = m_sceneH;

    // Render-texture cameras first (the UI shows their picture this frame), then by depth.
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt)
            return at;
        if (a->depth != b->depth)
            return a->depth < b->depth;
        return a->instanceId() < b->instanceId();
    });
    // A camera drawing into a texture (the rear-view mirror) redraws its picture every
    // m_textureCameraInterval frames, and at once when it is new or its texture is; in between the
    // UI shows the picture it drew last. Each such camera draws the scene again (every vertex of it
    // on the game's thread), for a picture a few centimetres wide on a phone.
    ++m_frameNumber;
    const bool anyCamera = !cameras.empty();
    std::erase_if(cameras, [&](const Camera* c) {
        if (!c->targetTexture)
            return false;
        TextureCameraState& t = m_textureCameras[c->instanceId()];
        const bool due = t.texture != c->targetTexture.get() ||
                         m_frameNumber - t.lastFrame >= uint64_t(std::max(m_textureCameraInterval, 1));
        if (!due)
            return true;
        t.texture = c->targetTexture.get();
        t.lastFrame = m_frameNumber;
        return false;
    });
    if (m_textureCameras.size() > 64)  // cameras come and go with scenes; forget the old ones
        std::erase_if(m_textureCameras,
                      [&](const auto& kv) { return m_frameNumber - kv.second.lastFrame > 600; });
    Camera* shadowCamera = Camera::main();
    if (!shadowCamera) {
        for (Camera* c : cameras)
            if (!c->targetTexture) {
                shadowCamera = c;
                break;
            }
    }
    bool shadows = shadowCamera && renderShadowMap(*shadowCamera, cameras);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_window.drawableWidth(), m_window.drawableHeight());
    if (!anyCamera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool screenCameras = false;
    for (Camera* c : cameras) {
        renderCamera(*c, shadows);
        screenCameras = screenCameras || !c->targetTexture;
    }
    if (m_sceneFbo && screenCameras) {
        // The scene's picture stretched over the window, smoothly, under the UI.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        m_gl.enable(GL_SCISSOR_TEST, false);
        submitDraw([&] {
            glBlitFramebuffer(0, 0, m_sceneW, m_sceneH, 0, 0, m_window.drawableWidth(),
                              m_window.drawableHeight(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
        });
    }
    // 3D texts that no longer exist (or were not drawn) give back their meshes.
    std::erase_if(m_texts, [](const std::unique_ptr<TextCache>& t) { return !t->used; });

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_targetW = m_window.drawableWidth();
    m_targetH = m_window.drawableHeight();
    glViewport(0, 0, m_targetW, m_targetH);
    glDisable(GL_SCISSOR_TEST);
    drawUi();
    drawGui();
    flushUi();
    glBindVertexArray(0);
    m_stats.frameMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    m_stats.cpuMilliseconds =
        std::max(threadCpuMilliseconds() - cpuStart - m_stats.drawCallCpuMilliseconds, 0.0);
}

std::vector<uint8_t> RendererImpl::readPixels(int& width, int& height) {
    width = m_window.drawableWidth();
    height = m_window.drawableHeight();
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * size_t(width) * 4],
                    &bottomUp[size_t(height - 1 - y) * size_t(width) * 4], size_t(width) * 4);
    // The window's alpha channel holds whatever blending left there; a screenshot is opaque.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return out;
}

std::vector<uint8_t> RendererImpl::readRenderTexture(const RenderTexture& texture) {
    GlTexture* g = uploadTexture(texture, m_life);
    if (!g || !g->framebuffer)
        return {};
    int w = g->width, h = g->height;
    std::vector<uint8_t> bottomUp(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, g->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<uint8_t> out(bottomUp.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * size_t(w) * 4], &bottomUp[size_t(h - 1 - y) * size_t(w) * 4],
                    size_t(w) * 4);
    return out;
}

bool RendererImpl::screenshot(const std::string& path) {
    drawFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = readPixels(w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error("screenshot: " + std::string(SDL_GetError()));
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::error("screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

// The public face: every call goes to the GL side.
Renderer::Renderer(Window& window) : m_impl(std::make_unique<RendererImpl>(window)) {}
Renderer::~Renderer() = default;
void Renderer::sceneLoaded(Scene& scene) {
    m_impl->sceneLoaded(scene);
}
void Renderer::endFrame() {
    m_impl->endFrame();
}
bool Renderer::ok() const {
    return m_impl->ok();
}
const std::string& Renderer::error() const {
    return m_impl->error();
}
void Renderer::drawFrame() {
    m_impl->drawFrame();
}
void Renderer::present() {
    m_impl->present();
}
void Renderer::finish() {
    glFinish();
}
bool Renderer::screenshot(const std::string& path) {
    return m_impl->screenshot(path);
}
std::vector<uint8_t> Renderer::readPixels(int& width, int& height) {
    return m_impl->readPixels(width, height);
}
std::vector<uint8_t> Renderer::readRenderTexture(const RenderTexture& texture) {
    return m_impl->readRenderTexture(texture);
}
const RenderStats& Renderer::stats() const {
    return m_impl->stats();
}
void Renderer::setTextureCameraInterval(int frames) {
    m_impl->setTextureCameraInterval(frames);
}
void Renderer::setRenderScale(float scale) {
    m_impl->setRenderScale(scale);
}
float Renderer::renderScale() const {
    return m_impl->renderScale();
}

}  // namespace oto
