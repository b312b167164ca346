#include "platform/render/shaders.h"

#include <algorithm>

namespace oto::shaders {
namespace {

// Per-vertex and per-instance inputs of the mesh programs; the instance's model matrix comes as an
// attribute so one draw call shows every copy of a prop. Normals go through the model matrix's
// cofactors: the inverse transpose up to a scale that normalize() removes, with the sign that
// keeps a mirrored object's normals pointing out — no second matrix to upload per instance.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_viewProj;
uniform vec4 u_fogPlane;  // the camera's forward axis, and its offset: a point's depth in the view
uniform vec2 u_fogScale;  // depth to fog coordinate: scale, offset
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalOffset;
uniform vec3 u_sunDir;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
out vec3 v_shadowPos;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = (dot(m[0], cofactor[0]) < 0.0 ? -cofactor : cofactor) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    // Anything affine in the world position interpolates exactly across a triangle, so the fog's
    // depth and the place in the sun's (orthographic) shadow map are worked out here, per vertex.
    v_fog = (dot(world.xyz, u_fogPlane.xyz) + u_fogPlane.w) * u_fogScale.x + u_fogScale.y;
#if SUN_SHADOW
    // Off the surface towards the sun: the side a double-sided face is lit from.
    vec3 n = normalize(v_normal);
    n = dot(n, u_sunDir) < 0.0 ? -n : n;
    v_shadowPos = (u_shadowMatrix * vec4(world.xyz + n * u_shadowNormalOffset, 1.0)).xyz;
#else
    v_shadowPos = vec3(0.0);
#endif
    gl_Position = u_viewProj * world;
}
)";

// Fog, lights, shadows and the material's kind (flat or smooth, one- or double-sided, textured,
// glossy) are folded into each program as constants (see Variant): a software GPU and a phone's
// alike run every branch a pixel could take, so a branch on a uniform costs the pixel as much as
// taking it. Fog goes by the depth in the view; the vertex shader has already scaled it so that
// linear fog is a clamp and the exponential ones one exp().
const char* kFog = R"(
uniform vec3 u_fogColor;
in float v_fog;
float fogFactor() {
#if FOG_MODE == 1
    return clamp(v_fog, 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-max(v_fog, 0.0));
#elif FOG_MODE == 3
    return exp(-v_fog * v_fog);
#else
    return 1.0;
#endif
}
)";

const char* kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_shadowPos;
layout(location = 0) out vec4 o_color;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform float u_glossiness;
uniform vec3 u_cameraPos;

uniform vec3 u_sunDir;      // towards the sun
uniform vec3 u_sunColor;    // colour times intensity
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_ambGround;

uniform vec4 u_lightPos[8];    // xyz, 1 / range
uniform vec4 u_lightColor[8];  // rgb times intensity, cosine of the inner cone (-2 for a point light)
uniform vec4 u_lightDir[8];    // the way the spot shines, cosine of the outer cone

uniform mediump sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;

float sunShadow() {
#if SUN_SHADOW == 0
    return 1.0;
#else
    // One comparison with the hardware's bilinear filter: a one-texel soft edge for one tap.
    // Outside the map (and beyond its far side) nothing is shadowed.
    vec3 s = v_shadowPos;
    float lit = texture(u_shadowMap, s);
    vec3 inside = step(vec3(0.0), s) * step(s, vec3(1.0));
    return mix(1.0, lit, u_shadowStrength * inside.x * inside.y * inside.z);
#endif
}

void main() {
#if TEXTURED
    vec4 albedo = u_color * texture(u_mainTex, v_uv) * v_color;
#else
    vec4 albedo = u_color * v_color;
#endif
#if FLAT
    vec3 n = normalize(cross(dFdy(v_worldPos), dFdx(v_worldPos)));
#else
    vec3 n = normalize(v_normal);
#if DOUBLE_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
#endif
    vec3 ambient = mix(u_ambEquator, n.y >= 0.0 ? u_ambSky : u_ambGround, abs(n.y));
    float shadow = sunShadow();
    float ndl = max(dot(n, u_sunDir), 0.0);
    vec3 diffuse = ambient + u_sunColor * (ndl * shadow);
#if GLOSSY
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    float shininess = mix(8.0, 96.0, clamp(u_glossiness, 0.0, 1.0));
    vec3 h = normalize(u_sunDir + toEye);
    vec3 specular = u_sunColor * (u_glossiness * pow(max(dot(n, h), 0.0), shininess) * shadow * step(0.0, ndl));
#endif
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 toLight = u_lightPos[i].xyz - v_worldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 0.0001);
        float x = dist * u_lightPos[i].w;
        float fade = clamp(1.0 - x * x, 0.0, 1.0);
        fade *= fade;
        if (u_lightColor[i].w > -1.5) {
            float c = dot(-l, u_lightDir[i].xyz);
            fade *= smoothstep(u_lightDir[i].w, u_lightColor[i].w, c);
        }
        float lambert = max(dot(n, l), 0.0);
        diffuse += u_lightColor[i].rgb * lambert * fade;
#if GLOSSY
        vec3 hl = normalize(l + toEye);
        specular += u_lightColor[i].rgb * (u_glossiness * pow(max(dot(n, hl), 0.0), shininess) * fade * step(0.0, lambert));
#endif
    }
    vec3 color = albedo.rgb * diffuse;
#if GLOSSY
    color += specular;
#endif
    color = mix(u_fogColor, color, fogFactor());
    o_color = vec4(color, albedo.a);
}
)";

const char* kUnlitFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform int u_mode;  // 0 plain, 1 additive glow (neon), 2 glyph coverage in red (3D text)
void main() {
    vec4 t = texture(u_mainTex, v_uv);
    vec4 c;
    float fog = fogFactor();
    if (u_mode == 1) {
        c = 2.0 * u_color * t * v_color;
        // Added light fades out in fog instead of turning fog coloured.
        c.rgb *= fog;
    } else if (u_mode == 2) {
        c = u_color * v_color * vec4(1.0, 1.0, 1.0, t.r);
        c.rgb = mix(u_fogColor, c.rgb, fog);
    } else {
        c = u_color * t * v_color;
        c.rgb = mix(u_fogColor, c.rgb, fog);
    }
    o_color = c;
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_viewProj;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_viewProj * (model * vec4(a_position, 1.0));
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// A triangle that covers the screen; the sky colour comes from the view direction of each pixel.
// The far and near points under a pixel are linear across the screen before their divide, so the
// vertex shader turns the screen corners into them and each pixel only divides and normalises.
const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
out vec4 v_far;
out vec4 v_near;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_near = u_invViewProj * vec4(p, -1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec4 v_far;
in vec4 v_near;
layout(location = 0) out vec4 o_color;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
void main() {
    vec3 dir = normalize(v_far.xyz / v_far.w - v_near.xyz / v_near.w);
    vec3 c;
    if (dir.y >= 0.0)
        c = mix(u_skyHorizon, u_skyTop, pow(dir.y, 0.55));
    else
        c = mix(u_skyHorizon, u_skyGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    o_color = vec4(c, 1.0);
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;  // target size in pixels
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_tex;
uniform int u_alphaTex;  // 1: the texture holds glyph coverage in red
void main() {
    vec4 t = texture(u_tex, v_uv);
    if (u_alphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = t * v_color;
}
)";

std::string header(Stage stage, bool gles) {
    if (!gles)
        return "#version 330 core\n";
    std::string h = "#version 300 es\n";
    if (stage == Stage::Fragment)
        h += "precision highp float;\nprecision highp int;\n";
    return h;
}

}  // namespace

const char* name(Program p) {
    switch (p) {
        case Program::Lit:
            return "lit";
        case Program::Unlit:
            return "unlit";
        case Program::Depth:
            return "depth";
        case Program::Sky:
            return "sky";
        case Program::Ui:
            return "ui";
        case Program::Count:
            break;
    }
    return "?";
}

std::string source(Program p, Stage stage, bool gles, const Variant& v) {
    std::string s = header(stage, gles);
    bool vertex = stage == Stage::Vertex;
    if (p == Program::Lit || p == Program::Unlit) {
        auto define = [&](const char* name, int value) {
            s += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
        };
        const bool lit = p == Program::Lit;
        define("LIGHT_COUNT", lit ? std::clamp(v.lights, 0, kMaxLights) : 0);
        define("FOG_MODE", std::clamp(v.fogMode, 0, 3));
        define("SUN_SHADOW", lit && v.shadows);
        define("FLAT", lit && v.flat);
        define("DOUBLE_SIDED", lit && v.doubleSided);
        define("TEXTURED", lit && v.textured);
        define("GLOSSY", lit && v.glossy);
    }
    switch (p) {
        case Program::Lit:
            return s + (vertex ? kMeshVertex : std::string(kFog) + kLitFragment);
        case Program::Unlit:
            return s + (vertex ? kMeshVertex : std::string(kFog) + kUnlitFragment);
        case Program::Depth:
            return s + (vertex ? kDepthVertex : kDepthFragment);
        case Program::Sky:
            return s + (vertex ? kSkyVertex : kSkyFragment);
        case Program::Ui:
            return s + (vertex ? kUiVertex : kUiFragment);
        case Program::Count:
            break;
    }
    return s;
}

}  // namespace oto::shaders
