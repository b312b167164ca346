// The 3D part of the renderer: what is in view, the sun's shadow map, instanced batches, blended
// meshes and 3D texts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer_internal.h"
#include "platform/render/window.h"

namespace oto {

using shaders::Program;

namespace {
constexpr int kShadowPass = 3;  // orderItems' pass number for shadow casters
}  // namespace

Frustum::Frustum(const Matrix4x4& m) {
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vector3(p[i]));
        planes[i] = len > 0 ? p[i] / len : p[i];
    }
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        Vector3 n(p);
        float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + p.w + r < 0)
            return false;
    }
    return true;
}

bool Frustum::intersectsSwept(const Bounds& b, const Vector3& sweep) const {
    for (const Vector4& p : planes) {
        Vector3 n(p);
        float r = glm::dot(b.extents, glm::abs(n)) + std::max(0.0f, glm::dot(n, sweep));
        if (glm::dot(n, b.center) + p.w + r < 0)
            return false;
    }
    return true;
}

void RendererImpl::gatherObjects() {
    m_objects.clear();
    m_objects.reserve(MeshRenderer::allRenderers().size());
    for (MeshRenderer* r : MeshRenderer::allRenderers()) {
        const MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f || !f->sharedMesh)
            continue;
        const Mesh& mesh = *f->sharedMesh;
        GlMesh* gpu = uploadMesh(mesh, m_life);
        if (!gpu)
            continue;
        SceneObject& o = m_objects.emplace_back();
        // Most of a level stands still: reuse last frame's placement while no transform from this
        // one up to the root has changed (each change raises its count) and the mesh is the same.
        uint64_t stamp = 1469598103934665603ull;
        for (const Transform* t = r->transform(); t; t = t->parent())
            stamp = (stamp ^ (t->changeCount() + reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
        MeshRenderer::WorldCache& c = r->worldCache;
        if (c.stamp != stamp || c.mesh != &mesh || c.meshVersion != mesh.version()) {
            c.model = r->transform()->localToWorldMatrix();
            c.bounds = mesh.bounds().transformed(c.model);
            c.mesh = &mesh;
            c.meshVersion = mesh.version();
            c.stamp = stamp == 0 ? 1 : stamp;
        }
        o.model = c.model;
        o.bounds = c.bounds;
        o.mesh = &mesh;
        o.gpu = gpu;
        o.renderer = r;
        o.layerBit = 1u << (uint32_t(r->gameObject()->layer) & 31u);
    }
    for (auto& t : m_texts)
        t->used = false;
    m_gl.forget();  // uploads bound buffers and vertex arrays
}

void RendererImpl::pointInstances(const GlMesh& mesh, size_t firstInstance) {
    m_gl.bindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const GLsizei stride = GLsizei(kInstanceFloats * sizeof(float));
    const size_t base = firstInstance * kInstanceFloats * sizeof(float);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(GLuint(shaders::kModel0 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + size_t(c) * 4 * sizeof(float)));
}

namespace {

void writeInstance(float* out, const Matrix4x4& model) {
    std::memcpy(out, &model[0][0], 16 * sizeof(float));
}

// Calls emit(first, count, worldBounds) for submesh `sm` of a mesh placed by `model` whole (its
// world bounds `whole`), or for each of its pieces by place (see GlMesh::Cluster) that `visible`
// accepts.
template <class Visible, class Emit>
void forVisibleParts(const GlMesh& gpu, const Matrix4x4& model, const Bounds& whole, size_t sm,
                     Visible&& visible, Emit&& emit) {
    const GlMesh::Range& r = gpu.submeshes[sm];
    if (r.clusterCount == 0) {
        emit(r.first, r.count, whole);
        return;
    }
    for (uint32_t c = r.firstCluster; c < r.firstCluster + r.clusterCount; ++c) {
        const GlMesh::Cluster& k = gpu.clusters[c];
        Bounds b = k.bounds.transformed(model);
        if (visible(b))
            emit(k.first, k.count, b);
    }
}

}  // namespace

bool RendererImpl::renderShadowMap(Camera& camera, const std::vector<Camera*>& viewers) {
    const SunState& s = *m_sun;
    if (!s.shadows)
        return false;
    // The map follows the screen's 3D picture: 1024 texels a side up to 1600 pixels across, 2048 above. A
    // phone's (and a software GPU's) fill rate pays for every texel of the map every frame.
    // The scene's picture decides, not the window: at a render scale below 1 it has fewer pixels.
    const int size = std::max(m_sceneW, m_sceneH) > 1600 ? 2048 : 1024;
    if (size != m_shadowSize) {
        m_shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, m_shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        m_gl.textureChanged();
    }
    const RenderSettings& rs = RenderSettings::current();
    // The slice of the view that gets shadows, as a sphere: its size does not change as the view turns.
    float nearD = std::max(camera.nearClipPlane, 0.01f);
    float farD = std::clamp(rs.shadowDistance, nearD + 1.0f, std::max(camera.farClipPlane, nearD + 1.0f));
    Matrix4x4 camWorld = TRS(camera.transform()->position(), camera.transform()->rotation(), Vector3(1));
    Vector3 corners[8];
    float aspect = camera.aspect();
    for (int i = 0; i < 8; ++i) {
        float d = i < 4 ? nearD : farD;
        float hh = camera.orthographic ? camera.orthographicSize
                                       : d * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        float hw = hh * aspect;
        Vector3 local((i & 1) ? hw : -hw, (i & 2) ? hh : -hh, d);
        corners[i] = Vector3(camWorld * Vector4(local, 1));
    }
    Vector3 center(0);
    for (const Vector3& c : corners)
        center += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners)
        radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius);

    Quaternion rot =
        Quat::LookRotation(-s.toSun, std::abs(s.toSun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
    // Snap the centre to whole shadow texels across the light's view so edges do not crawl.
    float texel = 2 * radius / float(m_shadowSize);
    Vector3 lc = Quat::Inverse(rot) * center;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    center = rot * lc;
    Matrix4x4 view = glm::inverse(TRS(center, rot, Vector3(1)));
    // Casters up to 150 m towards the sun from the slice still throw their shadow into it.
    Matrix4x4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - 150.0f, radius);
    Matrix4x4 viewProj = proj * view;
    Matrix4x4 bias = glm::translate(Matrix4x4(1), Vector3(0.5f)) * glm::scale(Matrix4x4(1), Vector3(0.5f));
    m_shadowMatrix = bias * viewProj;
    m_shadowTexel = 1.0f / float(m_shadowSize);

    Frustum f(viewProj);
    // The map is a square round the whole slice, much of it off screen: of what lies in it, only a
    // caster whose shadow can reach what some camera sees is drawn. Its box is swept away from the
    // sun as deep as the map goes, so a long shadow from outside the view still falls into it.
    // Cameras drawing into a texture (the mirror) count too: they use this map.
    // A shadow ends on the lowest surface that takes shadows: past it the sweep can reach nothing
    // (most of a long sweep from a high sun goes under the ground, into the view's depth below it).
    const Vector3 down = -s.toSun;
    const float longest = 2 * radius + 150.0f;
    float floorY = std::numeric_limits<float>::max();
    for (const SceneObject& o : m_objects)
        if (o.renderer->receiveShadows)
            floorY = std::min(floorY, o.bounds.center.y - o.bounds.extents.y);
    auto sweepFor = [&](const Bounds& b) {
        float length = longest;
        if (down.y < -1e-3f && floorY < std::numeric_limits<float>::max())
            length = std::min(length, std::max(b.center.y + b.extents.y - floorY, 0.0f) / -down.y);
        return down * length;
    };
    std::vector<Frustum> views;
    views.reserve(viewers.size() + 1);
    for (const Camera* c : viewers)
        views.emplace_back(c->projectionMatrix() * c->worldToCameraMatrix());
    if (views.empty())
        views.emplace_back(camera.projectionMatrix() * camera.worldToCameraMatrix());
    std::vector<DrawItem>& casters = m_casters;
    casters.clear();
    for (SceneObject& o : m_objects) {
        if (!o.renderer->castShadows || !f.intersects(o.bounds))
            continue;
        auto throwsIntoView = [&](const Bounds& b) {
            const Vector3 sweep = sweepFor(b);
            return std::any_of(views.begin(), views.end(),
                               [&](const Frustum& v) { return v.intersectsSwept(b, sweep); });
        };
        if (!throwsIntoView(o.bounds))
            continue;
        const auto& mats = o.renderer->sharedMaterials;
        for (size_t sm = 0; sm < o.gpu->submeshes.size(); ++sm) {
            const Material* m = mats.empty() ? nullptr : mats[std::min(sm, mats.size() - 1)].get();
            if (!m || m->isTransparent() || m->shaderKind() == ShaderKind::UnlitTint)
                continue;
            forVisibleParts(
                *o.gpu, o.model, o.bounds, sm,
                [&](const Bounds& b) { return f.intersects(b) && throwsIntoView(b); },
                [&](uint32_t first, uint32_t count, const Bounds&) {
                    DrawItem it;
                    it.gpu = o.gpu;
                    it.first = first;
                    it.count = count;
                    it.model = &o.model;
                    it.twoSided = m->doubleSided;
                    casters.push_back(it);
                });
        }
    }
    orderItems(casters, kShadowPass);
    m_instanceData.resize(casters.size() * kInstanceFloats);
    for (size_t i = 0; i < casters.size(); ++i) {
        const DrawItem& it = casters[m_keys[i].index];
        writeInstance(&m_instanceData[i * kInstanceFloats], *it.model);
    }
    m_instanceVbo = m_stream->upload(m_instanceData.data(), m_instanceData.size() * sizeof(float));

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glViewport(0, 0, m_shadowSize, m_shadowSize);
    m_gl.enable(GL_SCISSOR_TEST, false);
    m_gl.depthMask(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    m_gl.enable(GL_DEPTH_TEST, true);
    glDepthFunc(GL_LEQUAL);
    m_gl.enable(GL_BLEND, false);
    // A face casts as it is drawn: a one-sided face from its front only (the back faces of a closed
    // mesh lie behind its front ones and never change the map, so the software GPU skips them), a
    // double-sided one from both sides.
    m_gl.enable(GL_POLYGON_OFFSET_FILL, true);
    glPolygonOffset(1.5f, 3.0f);
    GlProgram& p = m_programs[size_t(Program::Depth)];
    m_gl.useProgram(p.id());
    p.set("u_viewProj", viewProj);
    for (size_t i = 0; i < casters.size();) {
        const DrawItem& it = casters[m_keys[i].index];
        size_t j = i + 1;
        while (j < casters.size() && casters[m_keys[j].index].gpu == it.gpu &&
               casters[m_keys[j].index].first == it.first && casters[m_keys[j].index].twoSided == it.twoSided)
            ++j;
        m_gl.enable(GL_CULL_FACE, !it.twoSided);
        pointInstances(*it.gpu, i);
        submitDraw([&] {
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(size_t(it.first) * sizeof(uint32_t)),
                                    GLsizei(j - i));
        });
        m_stats.triangles += int(it.count / 3 * (j - i));
        i = j;
    }
    m_gl.enable(GL_POLYGON_OFFSET_FILL, false);
    return true;
}

void RendererImpl::renderCamera(Camera& camera, bool shadowsReady) {
    GLuint fbo = m_sceneFbo;
    int tw = m_sceneW, th = m_sceneH;
    if (camera.targetTexture) {
        textureFor(camera.targetTexture.get());
        auto* g = dynamic_cast<GlTexture*>(camera.targetTexture->gpu.get());
        if (!g || !g->framebuffer)
            return;
        fbo = g->framebuffer;
        tw = g->width;
        th = g->height;
    }
    m_targetW = tw;
    m_targetH = th;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Vector4 r = glm::clamp(camera.rect, Vector4(0), Vector4(1));
    int vx = int(std::lround(r.x * float(tw))), vy = int(std::lround(r.y * float(th)));
    int vw = std::max(1, int(std::lround(r.z * float(tw)))),
        vh = std::max(1, int(std::lround(r.w * float(th))));
    glViewport(vx, vy, vw, vh);
    m_gl.enable(GL_SCISSOR_TEST, true);
    glScissor(vx, vy, vw, vh);
    m_gl.depthMask(true);
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky comes after the opaque pass, below
            break;
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    m_gl.enable(GL_DEPTH_TEST, true);
    glDepthFunc(GL_LEQUAL);
    m_shadowsOn = shadowsReady;
    ++m_cameraPass;
    chooseLights(camera, viewProj);
    {
        const RenderSettings& rs = RenderSettings::current();
        shaders::Variant v;
        v.fogMode = rs.fog ? int(rs.fogMode) : 0;
        m_unlitProgram = variantProgram(false, v);  // fog only: unlit ignores lamps and shadows
        v.lights = m_viewLights->count;
        m_cameraVariant = v;
        m_litPrograms.fill(kNoProgramYet);
    }
    for (auto& p : m_passes)
        p.clear();
    collectItems(camera, viewProj, m_passes);
    addTextItems(camera, viewProj, m_passes[int(Pass::Blended)]);
    drawItems(m_passes[int(Pass::Opaque)], Pass::Opaque, camera, viewProj);
    // The sky fills only what the opaque pass left empty (its triangle lies on the far plane), so
    // no pixel is shaded twice; glass and glow then blend over both.
    if (camera.clearFlags == CameraClearFlags::Skybox)
        drawSky(viewProj);
    for (Pass pass : {Pass::Blended, Pass::Additive})
        drawItems(m_passes[int(pass)], pass, camera, viewProj);
    m_gl.depthMask(true);
    m_gl.enable(GL_BLEND, false);
    m_gl.enable(GL_DEPTH_TEST, true);
    m_gl.enable(GL_SCISSOR_TEST, false);
    m_stats.cameras++;
}

void RendererImpl::drawSky(const Matrix4x4& viewProj) {
    const RenderSettings& rs = RenderSettings::current();
    GlProgram& p = m_programs[size_t(Program::Sky)];
    m_gl.useProgram(p.id());
    p.set("u_invViewProj", glm::inverse(viewProj));
    auto rgb = [](const Color& c) { return Vector3(c.r, c.g, c.b); };
    p.set("u_skyTop", rgb(rs.skyTopColor));
    p.set("u_skyHorizon", rgb(rs.skyHorizonColor));
    p.set("u_skyGround", rgb(rs.skyGroundColor));
    m_gl.enable(GL_DEPTH_TEST, true);  // LEQUAL: passes where the depth is still the cleared far plane
    m_gl.depthMask(false);
    m_gl.enable(GL_BLEND, false);
    m_gl.enable(GL_CULL_FACE, false);
    m_gl.enable(GL_POLYGON_OFFSET_FILL, false);
    m_gl.bindVertexArray(m_emptyVao);
    submitDraw([] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    m_gl.depthMask(true);
}

void RendererImpl::collectItems(Camera& camera, const Matrix4x4& viewProj,
                                std::vector<DrawItem> (&passes)[3]) {
    Frustum f(viewProj);
    Vector3 eye = camera.transform()->position();
    uint32_t mask = uint32_t(camera.cullingMask);
    for (SceneObject& o : m_objects) {
        if (!(mask & o.layerBit) || o.renderer->shadowsOnly)
            continue;
        if (!f.intersects(o.bounds)) {
            m_stats.meshesCulled++;
            continue;
        }
        m_stats.meshesDrawn++;
        const auto& mats = o.renderer->sharedMaterials;
        if (mats.empty())
            continue;
        for (size_t sm = 0; sm < o.gpu->submeshes.size(); ++sm) {
            const Material* m = mats[std::min(sm, mats.size() - 1)].get();
            if (!m || o.gpu->submeshes[sm].count == 0)
                continue;
            DrawItem it;
            it.gpu = o.gpu;
            it.material = m;
            it.model = &o.model;
            it.receiveShadows = o.renderer->receiveShadows;
            ShaderKind k = m->shaderKind();
            it.program = k == ShaderKind::Lit || k == ShaderKind::Transparent
                             ? litProgram(*m, it.receiveShadows)
                             : m_unlitProgram;
            if (it.program < 0)
                continue;
            Pass pass = k == ShaderKind::UnlitTint ? Pass::Additive
                        : m->isTransparent()       ? Pass::Blended
                                                   : Pass::Opaque;
            forVisibleParts(
                *o.gpu, o.model, o.bounds, sm, [&](const Bounds& b) { return f.intersects(b); },
                [&](uint32_t first, uint32_t count, const Bounds& b) {
                    it.first = first;
                    it.count = count;
                    it.distance = glm::length(b.center - eye);
                    passes[int(pass)].push_back(it);
                });
        }
    }
}

void RendererImpl::chooseLights(Camera& camera, const Matrix4x4& viewProj) {
    // Street lamps and headlights: the eight that matter most to this view.
    Frustum f(viewProj);
    Vector3 eye = camera.transform()->position();
    struct Candidate {
        const Light* light;
        float score;
    };
    std::vector<Candidate> candidates;
    for (const Light* l : Light::allLights()) {
        if (l->type == LightType::Directional || l->intensity <= 0 || l->range <= 0)
            continue;
        if (!(uint32_t(camera.cullingMask) & (1u << (uint32_t(l->gameObject()->layer) & 31u))))
            continue;
        Vector3 pos = l->transform()->position();
        if (!f.intersects({pos, Vector3(l->range)}))
            continue;
        float d = std::max(glm::length(pos - eye) - l->range, 0.0f);
        candidates.push_back({l, l->intensity * l->range / (1.0f + d)});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score > b.score : a.light->instanceId() < b.light->instanceId();
    });
    if (!m_viewLights)
        m_viewLights = std::make_unique<ViewLights>();
    ViewLights& v = *m_viewLights;
    v.count = std::min(int(candidates.size()), shaders::kMaxLights);
    for (int i = 0; i < v.count; ++i) {
        const Light& l = *candidates[size_t(i)].light;
        float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f;
        bool spot = l.type == LightType::Spot;
        v.position[i] = Vector4(l.transform()->position(), 1.0f / l.range);
        v.color[i] = Vector4(Vector3(l.color.r, l.color.g, l.color.b) * l.intensity,
                             spot ? std::cos(glm::radians(half * 0.8f)) : -2.0f);
        v.direction[i] = Vector4(l.transform()->forward(), std::cos(glm::radians(half)));
    }
}

int RendererImpl::litProgram(const Material& m, bool receiveShadows) {
    const bool glossy = m.glossiness() > 0;
    const bool textured = m.mainTexturePtr() != nullptr;
    const bool shadows = receiveShadows && m_shadowsOn;
    // Flat facets take their normal from the surface, which faces the eye on either side.
    const bool doubleSided = m.doubleSided && !m.flatShading;
    const size_t slot = size_t(m.flatShading) | size_t(doubleSided) << 1 | size_t(textured) << 2 |
                        size_t(glossy) << 3 | size_t(shadows) << 4;
    int& program = m_litPrograms[slot];
    if (program == kNoProgramYet) {
        shaders::Variant v = m_cameraVariant;
        v.flat = m.flatShading;
        v.doubleSided = doubleSided;
        v.textured = textured;
        v.glossy = glossy;
        v.shadows = shadows;
        program = variantProgram(true, v);
    }
    return program;
}

int RendererImpl::variantProgram(bool lit, const shaders::Variant& variant) {
    const uint32_t key = variant.key() | (lit ? 1u << 24 : 0u);
    if (auto it = m_variantIndex.find(key); it != m_variantIndex.end())
        return it->second;
    auto v = std::make_unique<ProgramVariant>();
    v->lit = lit;
    const Program base = lit ? Program::Lit : Program::Unlit;
    std::string error;
    int index = -1;
    if (v->program.build(
            shaders::name(base), shaders::source(base, shaders::Stage::Vertex, m_window.isGles(), variant),
            shaders::source(base, shaders::Stage::Fragment, m_window.isGles(), variant), error)) {
        index = int(m_variants.size());
        m_variants.push_back(std::move(v));
    } else {
        if (m_ok)  // at start-up the constructor reports it
            Log::error("renderer: " + error);
        m_error = error;
    }
    m_variantIndex.emplace(key, index);
    return index;
}

void RendererImpl::setSceneUniforms(int program, Camera& camera, const Matrix4x4& viewProj) {
    ProgramVariant& pv = *m_variants[size_t(program)];
    GlProgram& p = pv.program;
    const bool lit = pv.lit;
    if (lit)
        m_gl.bindTexture(1, m_shadowTex);
    // Uniforms stay in the program: the second pass of the same camera has nothing to set.
    if (pv.uniformsFor == m_cameraPass)
        return;
    pv.uniformsFor = m_cameraPass;
    const RenderSettings& rs = RenderSettings::current();
    auto rgb = [](const Color& c) { return Vector3(c.r, c.g, c.b); };
    p.set("u_viewProj", viewProj);
    p.set("u_cameraPos", camera.transform()->position());
    p.set("u_fogColor", rgb(rs.fogColor));
    // The fog coordinate is the depth in the view (planar: the same across the screen at one depth),
    // scaled so that linear fog is 1 at its start and 0 at its end, exponential fog density × depth.
    const Vector3 forward = camera.transform()->forward();
    p.set("u_fogPlane", Vector4(forward, -glm::dot(forward, camera.transform()->position())));
    if (rs.fogMode == FogMode::Linear) {
        const float span = std::max(rs.fogEndDistance - rs.fogStartDistance, 0.001f);
        p.set("u_fogScale", Vector2(-1.0f / span, rs.fogEndDistance / span));
    } else {
        p.set("u_fogScale", Vector2(rs.fogDensity, 0.0f));
    }
    p.set("u_mainTex", 0);
    if (!lit)
        return;
    p.set("u_sunDir", m_sun->toSun);
    p.set("u_sunColor", m_sun->color);
    p.set("u_ambSky", rgb(rs.ambientSkyColor));
    p.set("u_ambEquator", rgb(rs.ambientEquatorColor));
    p.set("u_ambGround", rgb(rs.ambientGroundColor));
    const ViewLights& v = *m_viewLights;
    if (v.count > 0) {
        glUniform4fv(p.location("u_lightPos"), v.count, &v.position[0].x);
        glUniform4fv(p.location("u_lightColor"), v.count, &v.color[0].x);
        glUniform4fv(p.location("u_lightDir"), v.count, &v.direction[0].x);
    }
    p.set("u_shadowStrength", std::clamp(rs.shadowStrength, 0.0f, 1.0f));
    p.set("u_shadowMatrix", m_shadowMatrix);
    // Two shadow texels' footprint in metres along the normal: no shadow acne on sunlit slopes.
    p.set("u_shadowNormalOffset",
          std::max(m_shadowTexel * 2.0f * std::clamp(rs.shadowDistance, 1.0f, 500.0f), 0.02f));
    p.set("u_shadowMap", 1);
}

void RendererImpl::bindMaterial(const Material* m, GLuint textureOverride, int program) {
    GlProgram& p = m_variants[size_t(program)]->program;
    bool blend = false, additive = false, doubleSided = false;
    if (!m) {  // a 3D text: glyph coverage, its colour in the vertices
        p.set("u_color", Vector4(1));
        p.set("u_mode", 2);
        m_gl.bindTexture(0, textureOverride);
        blend = true;
        doubleSided = false;
    } else {
        ShaderKind k = m->shaderKind();
        const Color& c = k == ShaderKind::UnlitTint ? m->tintColor() : m->color();
        p.set("u_color", Vector4(c.r, c.g, c.b, c.a));
        m_gl.bindTexture(0, textureFor(m->mainTexturePtr()));
        doubleSided = m->doubleSided;
        blend = m->isTransparent();
        additive = k == ShaderKind::UnlitTint;
        if (m_variants[size_t(program)]->lit) {
            p.set("u_glossiness", m->glossiness());
        } else {
            p.set("u_mode", additive ? 1 : 0);
        }
    }
    m_gl.enable(GL_BLEND, blend || additive);
    if (blend || additive)
        m_gl.blendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    m_gl.depthMask(!(blend || additive));
    m_gl.enable(GL_CULL_FACE, !doubleSided);
}

void RendererImpl::drawItems(std::vector<DrawItem>& items, Pass pass, Camera& camera,
                             const Matrix4x4& viewProj) {
    if (items.empty())
        return;
    orderItems(items, int(pass));
    m_instanceData.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[m_keys[i].index];
        writeInstance(&m_instanceData[i * kInstanceFloats], *it.model);
    }
    m_instanceVbo = m_stream->upload(m_instanceData.data(), m_instanceData.size() * sizeof(float));

    int current = -1;
    const Material* bound = nullptr;
    bool boundReceive = true;
    for (size_t i = 0; i < items.size();) {
        const DrawItem& it = items[m_keys[i].index];
        // One instanced call for the run of items that differ only in where they stand. A blended
        // run keeps its back-to-front order: instances are drawn in order.
        size_t j = i + 1;
        while (j < items.size() && it.material) {
            const DrawItem& next = items[m_keys[j].index];
            if (next.material != it.material || next.gpu != it.gpu || next.first != it.first ||
                next.receiveShadows != it.receiveShadows)
                break;
            ++j;
        }
        bool newProgram = it.program != current;
        if (newProgram) {
            m_gl.useProgram(m_variants[size_t(it.program)]->program.id());
            setSceneUniforms(it.program, camera, viewProj);
            current = it.program;
        }
        if (newProgram || !it.material || it.material != bound || it.receiveShadows != boundReceive) {
            bindMaterial(it.material, it.texture, it.program);
            bound = it.material;
            boundReceive = it.receiveShadows;
        }
        m_gl.enable(GL_DEPTH_TEST, it.depthTest);
        // A plate's text lies on the plate: pull it a hair towards the eye so it never flickers.
        m_gl.enable(GL_POLYGON_OFFSET_FILL, !it.material);
        if (!it.material)
            glPolygonOffset(-1.0f, -2.0f);
        pointInstances(*it.gpu, i);
        submitDraw([&] {
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(size_t(it.first) * sizeof(uint32_t)),
                                    GLsizei(j - i));
        });
        m_stats.triangles += int(it.count / 3 * (j - i));
        i = j;
    }
    m_gl.enable(GL_DEPTH_TEST, true);
    m_gl.enable(GL_POLYGON_OFFSET_FILL, false);
}

void RendererImpl::orderItems(const std::vector<DrawItem>& items, int pass) {
    // Small keys sort much faster than the items themselves.
    m_keys.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        SortKey& k = m_keys[i];
        k.index = uint32_t(i);
        if (pass == int(Pass::Blended)) {
            // Far first; a non-negative float's bits sort like the float, and inverted, backwards.
            uint32_t bits;
            std::memcpy(&bits, &it.distance, sizeof bits);
            k.a = ~bits;
            k.b = k.c = 0;
            k.d = 0;
        } else if (pass == kShadowPass) {
            k.a = reinterpret_cast<uintptr_t>(it.gpu);
            k.b = it.twoSided ? 1 : 0;
            k.c = 0;
            k.d = it.first;
        } else {
            // Opaque: near things first, so what they hide fails the depth test before it is
            // shaded (the car before the tarmac under it), in steps of half an octave of distance
            // so that copies of a prop at much the same distance stay one instanced draw. Within a
            // step (and for the additive glow, where order does not matter), by program and state.
            uint64_t step = 0;
            if (pass == int(Pass::Opaque))
                step = uint64_t(std::clamp(int(2.0f * std::log2(std::max(it.distance, 1.0f))), 0, 255));
            k.a = step << 56 | uint64_t(uint32_t(it.program));
            k.b = reinterpret_cast<uintptr_t>(it.material);
            k.c = reinterpret_cast<uintptr_t>(it.gpu);
            k.d = (it.first << 1) | (it.receiveShadows ? 1u : 0u);
        }
    }
    std::sort(m_keys.begin(), m_keys.end());
}

}  // namespace oto
