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
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = (dot(m[0], cofactor[0]) < 0.0 ? -cofactor : cofactor) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Fog, lights and shadows are folded into each program as constants (see Variant): a software GPU
// and a phone's alike run every branch a pixel could take, so a branch on a uniform costs the
// pixel as much as taking it.
const char* kFog = R"(
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;   // start, end, density
uniform vec3 u_cameraPos;
float fogFactor(vec3 worldPos) {
#if FOG_MODE == 1
    float d = length(worldPos - u_cameraPos);
    return clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-u_fogParams.z * length(worldPos - u_cameraPos));
#elif FOG_MODE == 3
    float k = u_fogParams.z * length(worldPos - u_cameraPos);
    return exp(-k * k);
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
layout(location = 0) out vec4 o_color;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform float u_glossiness;
uniform int u_flat;
uniform int u_doubleSided;

uniform vec3 u_sunDir;      // towards the sun
uniform vec3 u_sunColor;    // colour times intensity
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_ambGround;

uniform vec4 u_lightPos[8];    // xyz, 1 / range
uniform vec4 u_lightColor[8];  // rgb times intensity, cosine of the inner cone (-2 for a point light)
uniform vec4 u_lightDir[8];    // the way the spot shines, cosine of the outer cone

uniform mediump sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform float u_shadowNormalOffset;

float sunShadow(vec3 n) {
#if SUN_SHADOW == 0
    return 1.0;
#else
    vec4 p = u_shadowMatrix * vec4(v_worldPos + n * u_shadowNormalOffset, 1.0);
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // Four bilinear comparisons a texel and a half apart: a soft edge at the cost of four taps.
    float d = 1.5 * u_shadowTexel;
    float lit = texture(u_shadowMap, vec3(s.xy + vec2(-d, -d), s.z));
    lit += texture(u_shadowMap, vec3(s.xy + vec2(d, -d), s.z));
    lit += texture(u_shadowMap, vec3(s.xy + vec2(-d, d), s.z));
    lit += texture(u_shadowMap, vec3(s.xy + vec2(d, d), s.z));
    return mix(1.0, lit * 0.25, u_shadowStrength);
#endif
}

void main() {
    vec4 albedo = u_color * texture(u_mainTex, v_uv) * v_color;
    vec3 n;
    if (u_flat == 1) {
        n = normalize(cross(dFdy(v_worldPos), dFdx(v_worldPos)));
    } else {
        n = normalize(v_normal);
        if (u_doubleSided == 1 && !gl_FrontFacing) n = -n;
    }
    vec3 ambient = n.y >= 0.0 ? mix(u_ambEquator, u_ambSky, n.y) : mix(u_ambEquator, u_ambGround, -n.y);
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    float shadow = sunShadow(n);
    float ndl = max(dot(n, u_sunDir), 0.0);
    vec3 diffuse = ambient + u_sunColor * ndl * shadow;
    float shininess = mix(8.0, 96.0, clamp(u_glossiness, 0.0, 1.0));
    vec3 h = normalize(u_sunDir + toEye);
    vec3 specular = u_sunColor * (u_glossiness * pow(max(dot(n, h), 0.0), shininess) * shadow * step(0.0, ndl));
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
        vec3 hl = normalize(l + toEye);
        specular += u_lightColor[i].rgb * (u_glossiness * pow(max(dot(n, hl), 0.0), shininess) * fade * step(0.0, lambert));
    }
    vec3 color = albedo.rgb * diffuse + specular;
    color = mix(u_fogColor, color, fogFactor(v_worldPos));
    o_color = vec4(color, albedo.a);
}
)";

const char* kUnlitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform int u_mode;  // 0 plain, 1 additive glow (neon), 2 glyph coverage in red (3D text)
void main() {
    vec4 t = texture(u_mainTex, v_uv);
    vec4 c;
    float fog = fogFactor(v_worldPos);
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
const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 v_ndc;
layout(location = 0) out vec4 o_color;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
void main() {
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec4 near = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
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
    if (!vertex && (p == Program::Lit || p == Program::Unlit))
        s += "#define LIGHT_COUNT " + std::to_string(std::clamp(v.lights, 0, kMaxLights)) +
             "\n#define FOG_MODE " + std::to_string(std::clamp(v.fogMode, 0, 3)) + "\n#define SUN_SHADOW " +
             (v.shadows ? "1" : "0") + "\n";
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
