#pragma once
// The OpenGL side of the Renderer (renderer.h): its GL objects, caches and passes. Only the
// renderer's own source files include this; everything GL stays inside platform/render.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gl_state.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"

namespace oto {

class Camera;
class FontAtlas;
class Material;
class MeshRenderer;
class RenderTexture;
class TextMesh;
class Window;
struct UiDrawItem;

class RendererImpl {
  public:
    // The window's context must be current. A program that fails to build (a driver without the
    // needed GLSL) is logged; ok() then reads false and nothing is drawn.
    explicit RendererImpl(Window& window);
    ~RendererImpl();

    void sceneLoaded(Scene& scene);
    void endFrame();

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

    // Draws the current state into the back buffer without presenting.
    void drawFrame();
    void present();
    // Draws the current state again (3D, UI and the last frame's GUI commands) and writes it as a PNG;
    // false (and a log line) when the file cannot be written.
    bool screenshot(const std::string& path);
    // The back buffer (after drawFrame) or a render texture as RGBA rows from the top.
    std::vector<uint8_t> readPixels(int& width, int& height);
    std::vector<uint8_t> readRenderTexture(const RenderTexture& texture);

    const RenderStats& stats() const { return m_stats; }
    void setRenderScale(float scale) { m_renderScale = scale; }
    void setTextureCameraInterval(int frames) { m_textureCameraInterval = frames; }
    float renderScale() const { return m_renderScale; }

  private:
    struct SceneObject;
    struct DrawItem;
    struct TextCache;
    struct UiTextCache;
    struct SunState;
    struct SortKey;
    struct ViewLights;

    bool buildPrograms();
    void gatherObjects();
    void renderCamera(Camera& camera, bool shadowsReady);
    bool renderShadowMap(Camera& camera, const std::vector<Camera*>& viewers);
    void drawSky(const Matrix4x4& viewProj);
    // Opaque: near to far in coarse steps, by state within a step, and batched. Blended: back to front,
    // neighbours with the same mesh and material merged. Additive (neon): order does not change a sum, so
    // sorted and batched.
    enum class Pass { Opaque, Blended, Additive };
    void collectItems(Camera& camera, const Matrix4x4& viewProj, std::vector<DrawItem> (&passes)[3]);
    void addTextItems(Camera& camera, const Matrix4x4& viewProj, std::vector<DrawItem>& blended);
    void drawItems(std::vector<DrawItem>& items, Pass pass, Camera& camera, const Matrix4x4& viewProj);
    void bindMaterial(const Material* material, GLuint textureOverride, int program);
    // The lit or unlit program built for `variant` (built on first use), as an index into
    // m_variants; -1 (and an error line) when the driver refuses it.
    int variantProgram(bool lit, const shaders::Variant& variant);
    void setSceneUniforms(int program, Camera& camera, const Matrix4x4& viewProj);
    // The lit program for drawing `material` in this camera's pass (-1 when the driver refused it).
    int litProgram(const Material& material, bool receiveShadows);
    void chooseLights(Camera& camera, const Matrix4x4& viewProj);
    // Fills m_keys with `items` in drawing order for the pass (Shadow: by mesh only).
    void orderItems(const std::vector<DrawItem>& items, int pass);
    void pointInstances(const GlMesh& mesh, size_t firstInstance);
    GLuint textureFor(const std::shared_ptr<Texture>& t);
    GLuint textureFor(const Texture* t);
    GLuint atlasTexture(const FontAtlas& atlas);
    TextCache* textCache(TextMesh& text);
    void drawUi();
    void drawCanvases();
    void drawGui();
    void uiQuad(const std::array<Vector2, 4>& pos, const std::array<Vector2, 4>& uv, const Color& c,
                GLuint texture, bool alphaTexture);
    void uiTriangle(const Vector2 p[3], const Vector2 t[3], const Color& c, GLuint texture,
                    bool alphaTexture);
    void flushUi();
    void uiText(const UiDrawItem& item);
    SunState sun() const;
    // Sizes the offscreen picture the screen's cameras draw into (m_sceneFbo) for this frame's
    // render scale; 0 (the window itself) at scale 1 or when the GPU refuses the picture.
    void prepareSceneTarget();
    void releaseSceneTarget();
    // Issues one draw call, counted and timed (see RenderStats).
    template <class F>
    void submitDraw(F&& draw);

    Window& m_window;
    std::shared_ptr<GlContextLife> m_life;
    GlState m_gl;
    bool m_ok = false;
    std::string m_error;
    std::array<GlProgram, size_t(shaders::Program::Count)> m_programs;  // lit and unlit: m_variants
    GLuint m_white = 0;                       // 1 × 1 white texture for materials without one
    GLuint m_emptyVao = 0;                    // the sky's full-screen triangle has no vertex data
    std::unique_ptr<StreamBuffers> m_stream;  // instance data and UI vertices
    GLuint m_instanceVbo = 0;                 // the stream buffer holding this pass's instances
    std::vector<float> m_instanceData;
    GLuint m_shadowFbo = 0, m_shadowTex = 0;
    int m_shadowSize = 2048;
    Matrix4x4 m_shadowMatrix{1};
    bool m_shadowsOn = false;  // the shadow map is fresh this frame
    float m_shadowTexel = 0;
    struct UiVertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    GLuint m_uiVao = 0;
    GLuint m_uiQuadIndices = 0;  // 0 1 2 0 2 3, 4 5 6 4 6 7, …: four vertices per quad
    size_t m_uiQuadCapacity = 0;
    std::vector<UiVertex> m_uiVertices;  // four per quad; a triangle repeats its last corner
    GLuint m_uiTexture = 0;
    bool m_uiAlpha = false;
    int m_targetW = 1, m_targetH = 1;  // size of what is being drawn into
    // The screen cameras' picture: the window's framebuffer (0) or an offscreen one at the render
    // scale, with its size.
    float m_renderScale = 0;  // 0: automatic
    GLuint m_sceneFbo = 0;
    int m_sceneW = 1, m_sceneH = 1;
    GLuint m_offscreenFbo = 0, m_offscreenColor = 0, m_offscreenDepth = 0;
    int m_offscreenW = 0, m_offscreenH = 0;

    // Texture cameras' last picture: the frame it was drawn in and the texture it went to.
    struct TextureCameraState {
        uint64_t lastFrame = 0;
        const RenderTexture* texture = nullptr;
    };
    uint64_t m_frameNumber = 0;
    int m_textureCameraInterval = 2;
    std::unordered_map<uint64_t, TextureCameraState> m_textureCameras;  // by camera instance id

    std::vector<SceneObject> m_objects;
    std::vector<DrawItem> m_passes[3];  // this camera's items by Pass, kept to reuse their storage
    std::vector<SortKey> m_keys;        // draw order of the list being drawn
    std::vector<DrawItem> m_casters;    // the shadow pass's items
    std::unique_ptr<ViewLights> m_viewLights;
    SunState* m_sun = nullptr;  // this frame's sun (points into m_sunStorage)
    std::unique_ptr<SunState> m_sunStorage;
    // Lit and unlit programs by what they are built for (shaders::Variant), made as scenes need them.
    struct ProgramVariant {
        GlProgram program;
        bool lit = false;
        uint64_t uniformsFor = 0;  // the camera pass its scene uniforms were set for
    };
    std::vector<std::unique_ptr<ProgramVariant>> m_variants;
    std::unordered_map<uint32_t, int> m_variantIndex;
    // This camera's programs: unlit, and lit by the kind of material and whether it takes the
    // sun's shadow (litProgram), each found or built on first use in the camera's pass.
    static constexpr int kNoProgramYet = -2;
    shaders::Variant m_cameraVariant;
    std::array<int, 32> m_litPrograms{};
    int m_unlitProgram = -1;
    // Scene uniforms persist in a program: set them once per camera, not per pass.
    uint64_t m_cameraPass = 0;
    std::vector<std::unique_ptr<TextCache>> m_texts;
    std::unordered_map<uint64_t, std::unique_ptr<UiTextCache>> m_uiTexts;  // by Text instance id
    const FontAtlas* m_uiAtlas = nullptr;  // the atlas of the batch being built, if it is one
    RenderStats m_stats;
};

}  // namespace oto
