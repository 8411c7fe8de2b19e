/*
 * Builds the GLSL text that stands in front of a shader's own code. Both stages get the version
 * line, the defines for stage and layout, and the common text; a vertex stage then gets the
 * LoadVertex() of its layout and EmitVertex(), a fragment stage the light, shadow, reflection and
 * fog functions. GLSL fixes the order, since a name must be declared before its use: VARYING ahead
 * of the common text, the Frame block and Vert ahead of the functions that read them. Each
 * LoadVertex() returns a Vert, so later code need not know the layout.
 */
#include "engine/render/ShaderPrelude.h"

namespace {

// The Frame block holds only mat4 and vec4 members, which std140 packs without padding: the four
// matrices take 256 bytes, so _CameraPos starts at byte 256, and the 26 vectors from there on
// bring the block to 672. A float or vec3 put in between would shift what follows, so the CPU side
// has to change with it. The sampler precision is needed because GLSL ES gives sampler2DShadow no
// default. VARYING turns into out or in by stage, so one set of declarations serves both ends.
const char* kCommon = R"(
precision highp float;
precision highp int;
precision highp sampler2DShadow;

layout(std140) uniform Frame {
    mat4 _View;
    mat4 _Proj;
    mat4 _ViewProj;
    mat4 _ShadowMatrix;    // world to shadow map coordinates, 0..1 on every axis
    vec4 _CameraPos;       // xyz; w = 1 for an orthographic camera
    vec4 _CameraRight;
    vec4 _CameraUp;
    vec4 _CameraForward;
    vec4 _SunDir;          // towards the sun; w = 1 when there is a sun
    vec4 _SunColor;        // colour times intensity
    vec4 _AmbientSky;
    vec4 _AmbientEquator;
    vec4 _AmbientGround;
    vec4 _FogColor;
    vec4 _FogParams;       // mode (0 off, 1 linear, 2 exponential, 3 squared exponential), start, end, density
    vec4 _Time;            // seconds, seconds / 20, sin, cos
    vec4 _ScreenParams;    // target width, height in pixels, 1 / width, 1 / height
    vec4 _ShadowParams;    // strength (0 = off), 1 / map size, normal offset in world units, soft (1)
    vec4 _PointLightPos[4];    // xyz, range in world units
    vec4 _PointLightColor[4];  // colour times intensity
    vec4 _LightCounts;     // point lights, shadow distance in world units
    vec4 _SkyTop;          // the sky straight up, at the horizon and below it
    vec4 _SkyHorizon;
    vec4 _SkyBottom;
};

struct Vert {
    vec3 position;  // world
    vec3 normal;    // world, not normalised
    vec2 uv;
    vec4 color;     // vertex colour times instance tint
};

// What most shaders hand from the vertex to the fragment stage (EmitVertex fills them).
VARYING vec3 v_World;
VARYING vec3 v_Normal;
VARYING vec2 v_UV;
VARYING vec4 v_Color;
)";

// Multiplies by _ViewProj alone, so v.position must already be in world space, as LoadVertex()
// leaves it. A shader can move or recolour the Vert between the two calls, and the varyings and
// gl_Position then agree. The normal keeps whatever length it has, since SunShadow, LitColor,
// Reflect and SmokeLight normalise it.
const char* kEmitVertex = R"(
void EmitVertex(Vert v) {
    v_World = v.position;
    v_Normal = v.normal;
    v_UV = v.uv;
    v_Color = v.color;
    gl_Position = _ViewProj * vec4(v.position, 1.0);
}
)";

// Each row's w holds the translation, picked up by the 1 in p.w: row (1, 0, 0, 5) moves x = 2 to
// 7. Normals must be divided by the scale. With x scaled by 2, s2.x is 4, so normal (1, 1, 0)
// becomes (0.25, 1, 0) in q and (0.5, 1, 0) after the rows. This holds only while the matrix
// columns are at right angles. The 1e-12 floor keeps an axis scaled to zero from dividing by zero.
const char* kMeshLayout = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 i_Row0;   // model matrix rows
layout(location = 5) in vec4 i_Row1;
layout(location = 6) in vec4 i_Row2;
layout(location = 7) in vec4 i_Color;
layout(location = 8) in vec4 i_UV;     // main texture scale (xy) and offset (zw)

Vert LoadVertex() {
    vec4 p = vec4(a_Position, 1.0);
    Vert v;
    v.position = vec3(dot(i_Row0, p), dot(i_Row1, p), dot(i_Row2, p));
    // The inverse transpose of rotation times axis scale: each matrix column divided by its
    // squared length.
    vec3 s2 = i_Row0.xyz * i_Row0.xyz + i_Row1.xyz * i_Row1.xyz + i_Row2.xyz * i_Row2.xyz;
    vec3 q = a_Normal / max(s2, vec3(1e-12));
    v.normal = vec3(dot(i_Row0.xyz, q), dot(i_Row1.xyz, q), dot(i_Row2.xyz, q));
    v.uv = a_UV * i_UV.xy + i_UV.zw;
    v.color = a_Color * i_Color;
    return v;
}
)";

// Mode 1 ignores the rotation; k.y - 0.5 runs from -1 to 0, so the top edge sits on the particle
// and the bottom edge len behind it. With size 2, length scale 1, speed 3 and velocity scale 0.5,
// len is 2 + 1.5 = 3.5. A particle at rest falls back to the camera's up axis, one flying straight
// at the camera to its right axis, as the cross product vanishes. At a billboard's corner the
// offset is 0.71 long and tilts the normal by about 48 degrees; the max() holds longer offsets to
// that.
const char* kParticleLayout = R"(
layout(location = 0) in vec3 a_Position;  // quad corner, x across and y along, each in -0.5..0.5
layout(location = 2) in vec2 a_UV;
layout(location = 4) in vec4 i_PosSize;   // world centre, size in world units
layout(location = 5) in vec4 i_Color;
layout(location = 6) in vec4 i_VelRot;    // world velocity, rotation in radians
layout(location = 7) in vec4 i_UV;        // texture sheet frame: scale (xy), offset (zw)
uniform vec4 _ParticleParams;             // mode (0 billboard, 1 stretched, 2 horizontal, 3 vertical), length scale, velocity scale

Vert LoadVertex() {
    vec3 c = i_PosSize.xyz;
    float size = i_PosSize.w;
    vec2 k = a_Position.xy;
    float r = i_VelRot.w;
    vec2 rk = vec2(k.x * cos(r) - k.y * sin(r), k.x * sin(r) + k.y * cos(r));
    vec3 toCamera = _CameraPos.w > 0.5 ? -_CameraForward.xyz : normalize(_CameraPos.xyz - c);
    int mode = int(_ParticleParams.x + 0.5);
    Vert v;
    if (mode == 1) {
        // Stretched along the velocity: the head sits on the particle, the tail trails behind.
        vec3 velocity = i_VelRot.xyz;
        float speed = length(velocity);
        vec3 along = speed > 1e-5 ? velocity / speed : _CameraUp.xyz;
        vec3 side = cross(along, toCamera);
        side = dot(side, side) > 1e-8 ? normalize(side) : _CameraRight.xyz;
        float len = size * _ParticleParams.y + speed * _ParticleParams.z;
        v.position = c + side * k.x * size + along * (k.y - 0.5) * len;
    } else if (mode == 2) {
        v.position = c + vec3(rk.x, 0.0, rk.y) * size;
    } else if (mode == 3) {
        vec3 side = normalize(vec3(_CameraRight.x, 0.0, _CameraRight.z) + vec3(1e-6, 0.0, 0.0));
        v.position = c + (side * rk.x + vec3(0.0, rk.y, 0.0)) * size;
    } else {
        v.position = c + (_CameraRight.xyz * rk.x + _CameraUp.xyz * rk.y) * size;
    }
    // Bent normals: tilted outwards towards the corners, so that lit puffs shade as soft balls.
    vec3 offset = (v.position - c) / max(size, 1e-4);
    offset -= toCamera * dot(offset, toCamera);
    v.normal = mode == 2 ? vec3(0.0, 1.0, 0.0) : toCamera + offset * 1.6 / max(1.0, length(offset) * 1.42);
    v.uv = a_UV * i_UV.xy + i_UV.zw;
    v.color = i_Color;
    return v;
}
)";

// Here s is the nearest real sample, so vertices of a chunk that overhangs the grid fold onto the
// rim. For 513 samples over 1024 units, last is 512 and a cell is 2 units; a chunk taking every
// fourth sample hangs its skirt 2 * 2 * 4 = 16 units down. TerrainHeight clamps again because the
// slope reads neighbours that may lie outside, where texelFetch is undefined. An apron vertex 10
// samples beyond the rim is 20 units away, and smoothstep blends by that distance, so
// _TerrainApron.y must be above 0.
const char* kTerrainLayout = R"(
layout(location = 0) in vec3 a_Position;  // sample offsets inside the chunk: x, skirt (1), z
layout(location = 4) in vec4 i_Chunk;     // first sample of the chunk: x, z; samples between vertices
uniform highp sampler2D _HeightMap;       // heights 0..1 of the terrain height, one texel a sample
uniform vec4 _TerrainSize;                // world size x, y, z; samples per side
uniform vec4 _TerrainOrigin;              // world position of the corner with the smallest x and z
uniform vec4 _TerrainApron;               // the apron's far level (world y), world units it settles over

float TerrainHeight(ivec2 s) {
    int last = int(_TerrainSize.w) - 1;
    return texelFetch(_HeightMap, clamp(s, ivec2(0), ivec2(last)), 0).r * _TerrainSize.y;
}

Vert LoadVertex() {
    int last = int(_TerrainSize.w) - 1;
    vec2 at = i_Chunk.xy + a_Position.xz;  // in samples; beyond the grid for the apron
    ivec2 s = clamp(ivec2(floor(at + 0.5)), ivec2(0), ivec2(last));
    vec2 cell = _TerrainSize.xz / float(last);
    Vert v;
    v.position = _TerrainOrigin.xyz + vec3(float(s.x) * cell.x, TerrainHeight(s), float(s.y) * cell.y);
    // Skirts hang two vertex spacings below the rim.
    v.position.y -= a_Position.y * 2.0 * max(cell.x, cell.y) * i_Chunk.z;
    float dx = (TerrainHeight(s + ivec2(1, 0)) - TerrainHeight(s - ivec2(1, 0))) / (2.0 * cell.x);
    float dz = (TerrainHeight(s + ivec2(0, 1)) - TerrainHeight(s - ivec2(0, 1))) / (2.0 * cell.y);
    v.normal = vec3(-dx, 1.0, -dz);
    if (i_Chunk.w > 0.5) {
        // The apron: past the rim the ground keeps the nearest rim sample's height and paint,
        // then settles towards the far level (only downwards: a sea bed stays under the sea).
        vec2 outside = (at - vec2(s)) * cell;
        float away = max(abs(outside.x), abs(outside.y));
        float settle = smoothstep(0.0, _TerrainApron.y, away);
        v.position.xz += outside;
        v.position.y = mix(v.position.y, min(v.position.y, _TerrainApron.x), settle);
        v.normal = mix(v.normal, vec3(0.0, 1.0, 0.0), settle);
    }
    v.uv = vec2(s) / float(last);
    v.color = vec4(1.0);
    return v;
}
)";

// SunShadow returns 1 outside the map, so ground it does not cover stays lit. With strength 0.6,
// shadow distance 100 and a fully shaded point 90 away, fade is 0.5 and the result 1 - 0.6 * 0.5 =
// 0.7. In PointLight the falloff ends at the range: at half range it is 0.75, giving 0.5625 /
// 7.25, about 0.08. Loops are bounded by 4, the size of the light arrays. In ApplyFog f is the
// share of surface colour kept: linear fog from 10 to 50 leaves 20 / 40 = 0.5 at distance 30.
const char* kFragmentLibrary = R"(
uniform highp sampler2DShadow _ShadowMap;

// 1 where the sun reaches the point, down to 1 - strength in full shadow.
float SunShadow(vec3 worldPos, vec3 normal) {
    if (_ShadowParams.x <= 0.0) return 1.0;
    vec3 n = normalize(normal);
    vec3 p = worldPos + n * _ShadowParams.z * (1.0 - 0.5 * max(dot(n, _SunDir.xyz), 0.0));
    vec3 c = (_ShadowMatrix * vec4(p, 1.0)).xyz;
    if (c.z >= 1.0 || c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0) return 1.0;
    float lit;
    if (_ShadowParams.w > 0.5) {
        float t = _ShadowParams.y;
        lit = 0.25 * (texture(_ShadowMap, vec3(c.xy + vec2(-0.7, -0.3) * t, c.z)) +
                      texture(_ShadowMap, vec3(c.xy + vec2(0.3, -0.7) * t, c.z)) +
                      texture(_ShadowMap, vec3(c.xy + vec2(0.7, 0.3) * t, c.z)) +
                      texture(_ShadowMap, vec3(c.xy + vec2(-0.3, 0.7) * t, c.z)));
    } else {
        lit = texture(_ShadowMap, c);
    }
    // Shadows fade out over the last fifth of the shadow distance.
    float d = distance(worldPos, _CameraPos.xyz);
    float fade = clamp((d - 0.8 * _LightCounts.y) / (0.2 * _LightCounts.y), 0.0, 1.0);
    return 1.0 - _ShadowParams.x * (1.0 - lit) * (1.0 - fade);
}

// Light from the whole sky: the sky, horizon and ground colours by the way the surface faces,
// a little brighter on the side the sun stands (the sky is brightest around it), so that
// walls in the shade differ by their facing instead of showing one flat colour.
vec3 AmbientLight(vec3 n) {
    vec3 hemisphere = n.y >= 0.0 ? mix(_AmbientEquator.rgb, _AmbientSky.rgb, n.y) : mix(_AmbientEquator.rgb, _AmbientGround.rgb, -n.y);
    if (_SunDir.w < 0.5) return hemisphere;
    vec2 sunSide = _SunDir.xz / max(length(_SunDir.xz), 1e-4);
    float towardsSun = dot(n.xz, sunSide);
    return hemisphere * (1.0 + 0.18 * towardsSun);
}

// The sky seen along a direction: the gradient from the ground colour below the horizon to
// the top colour overhead, with a warm glow around the sun.
vec3 SkyColor(vec3 dir) {
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(_SkyHorizon.rgb, _SkyTop.rgb, pow(up, 0.55)) : mix(_SkyHorizon.rgb, _SkyBottom.rgb, pow(-up, 0.4));
    if (_SunDir.w > 0.5) {
        float s = max(dot(dir, _SunDir.xyz), 0.0);
        color += _SunColor.rgb * (pow(s, 6.0) * 0.16 + pow(s, 48.0) * 0.3) * (1.0 - 0.5 * max(up, 0.0));
    }
    return color;
}

// Light a point light throws on a surface at worldPos facing n, and its highlight.
vec3 PointLight(int i, vec3 worldPos, vec3 n, vec3 toCamera, float power, float specularScale, vec3 albedo) {
    vec3 d = _PointLightPos[i].xyz - worldPos;
    float range = _PointLightPos[i].w;
    float d2 = dot(d, d);
    float falloff = clamp(1.0 - d2 / (range * range), 0.0, 1.0);
    float atten = falloff * falloff / (1.0 + 25.0 * d2 / (range * range));
    vec3 l = d * inversesqrt(max(d2, 1e-8));
    float ndl = max(dot(n, l), 0.0);
    float specular = pow(max(dot(n, normalize(l + toCamera)), 0.0), power) * specularScale * step(0.0, ndl);
    return (albedo * ndl + specular) * _PointLightColor[i].rgb * atten;
}

vec3 ToCamera(vec3 worldPos) { return _CameraPos.w > 0.5 ? -_CameraForward.xyz : normalize(_CameraPos.xyz - worldPos); }

// Diffuse and glossy highlights from the ambient light, the sun and the point lights.
// gloss 0..1: 0 is matte, 1 a small sharp highlight.
vec3 LitColor(vec3 albedo, vec3 normal, vec3 worldPos, float gloss, float shadow) {
    vec3 n = normalize(normal);
    vec3 toCamera = ToCamera(worldPos);
    float power = exp2(gloss * 10.0 + 1.0);
    float specularScale = gloss * gloss * 0.6;
    vec3 color = albedo * AmbientLight(n);
    if (_SunDir.w > 0.5) {
        float ndl = max(dot(n, _SunDir.xyz), 0.0);
        vec3 h = normalize(_SunDir.xyz + toCamera);
        float specular = pow(max(dot(n, h), 0.0), power) * specularScale * step(0.0, ndl);
        color += (albedo * ndl + specular) * _SunColor.rgb * shadow;
    }
    int count = int(_LightCounts.x + 0.5);
    for (int i = 0; i < 4; ++i) {
        if (i >= count) break;
        color += PointLight(i, worldPos, n, toCamera, power, specularScale, albedo);
    }
    return color;
}

// A surface that mirrors its surroundings by `amount` (0..1) at grazing angles and much less
// face on: the sky above the horizon, the ground colour below it.
vec3 Reflect(vec3 color, vec3 normal, vec3 worldPos, float amount) {
    if (amount <= 0.0) return color;
    vec3 n = normalize(normal);
    vec3 toCamera = ToCamera(worldPos);
    float facing = clamp(dot(n, toCamera), 0.0, 1.0);
    float fresnel = 0.12 + 0.88 * pow(1.0 - facing, 5.0);
    return mix(color, SkyColor(reflect(-toCamera, n)), amount * fresnel);
}

// Smoke, dust and steam: each puff lit as a soft ball (the particle's bent normal), by the
// sky, the sun wrapped far round its shaded side (light passes through thin smoke) and the
// point lights, such as a fireball glowing under its cloud.
vec3 SmokeLight(vec3 normal, vec3 worldPos) {
    vec3 n = normalize(normal);
    vec3 light = AmbientLight(n) * 0.85;
    if (_SunDir.w > 0.5) light += _SunColor.rgb * (0.25 + 0.55 * max(dot(n, _SunDir.xyz) * 0.6 + 0.4, 0.0));
    vec3 toCamera = ToCamera(worldPos);
    int count = int(_LightCounts.x + 0.5);
    for (int i = 0; i < 4; ++i) {
        if (i >= count) break;
        // Half the light reaches the side turned away: the puff is lit through.
        light += PointLight(i, worldPos, normalize(n + normalize(_PointLightPos[i].xyz - worldPos)), toCamera, 1.0, 0.0, vec3(1.0));
    }
    return light;
}

vec3 ApplyFog(vec3 color, vec3 worldPos) {
    int mode = int(_FogParams.x + 0.5);
    if (mode == 0) return color;
    float d = distance(worldPos, _CameraPos.xyz);
    float f;
    if (mode == 1) f = clamp((_FogParams.z - d) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
    else if (mode == 2) f = exp(-_FogParams.w * d);
    else f = exp(-(_FogParams.w * d) * (_FogParams.w * d));
    return mix(_FogColor.rgb, color, f);
}
)";

}  // namespace

// The shader's source goes behind the returned text. Both stages of a program need the same
// layout, or their defines disagree.
std::string ShaderPrelude(VertexLayout layout, bool vertexStage) {
    // GLSL ES accepts the version directive only ahead of everything else.
    std::string text = "#version 300 es\n";
    // VARYING declares what the vertex stage hands to the fragment stage, in text both share.
    text += vertexStage ? "#define VERTEX 1\n#define VARYING out\n" : "#define FRAGMENT 1\n#define VARYING in\n";
    // Set for both stages, so shader text compiled into each can test the same define.
    switch (layout) {
        case VertexLayout::Mesh: text += "#define LAYOUT_MESH 1\n"; break;
        case VertexLayout::Particle: text += "#define LAYOUT_PARTICLE 1\n"; break;
        case VertexLayout::Terrain: text += "#define LAYOUT_TERRAIN 1\n"; break;
    }
    text += kCommon;
    if (vertexStage) {
        // Vertex attributes exist in this stage only. Exactly one layout may go in, as two would
        // define LoadVertex() twice.
        switch (layout) {
            case VertexLayout::Mesh: text += kMeshLayout; break;
            case VertexLayout::Particle: text += kParticleLayout; break;
            case VertexLayout::Terrain: text += kTerrainLayout; break;
        }
        // Writes gl_Position, which a fragment stage does not have.
        text += kEmitVertex;
    } else {
        text += kFragmentLibrary;
    }
    return text;
}
