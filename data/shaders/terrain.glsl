// The terrain: up to four paint layers blended by the alphamap weights (_Control: one layer a
// channel), each a texture tiled over "_TileN" world units and tinted by "_TintN". A slow
// large-scale variation keeps the tiling from showing. A layer whose "_Scarred" weight is
// above 0 (craters) is painted from world-space noise instead, with no repeat anywhere: dark
// scorched soil on the floor, lighter broken earth on the walls, and a ragged edge finer than
// the paint grid's cells.
#shader "Nature/Terrain/Splat" queue=2100 noshadow
#property _Color color 1 1 1 1
#property _Splat0 texture
#property _Splat1 texture
#property _Splat2 texture
#property _Splat3 texture
#property _Tint0 color 1 1 1 1
#property _Tint1 color 1 1 1 1
#property _Tint2 color 1 1 1 1
#property _Tint3 color 1 1 1 1
#property _Tile0 vector 10 10 0 0
#property _Tile1 vector 10 10 0 0
#property _Tile2 vector 10 10 0 0
#property _Tile3 vector 10 10 0 0
#property _Scarred vector 0 0 0 0
#property _ControlTexel vector 0 0 0 0

#vertex
void main() { EmitVertex(LoadVertex()); }

#fragment
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform vec4 _Tint0;
uniform vec4 _Tint1;
uniform vec4 _Tint2;
uniform vec4 _Tint3;
uniform vec4 _Tile0;
uniform vec4 _Tile1;
uniform vec4 _Tile2;
uniform vec4 _Tile3;
uniform vec4 _Scarred;       // per layer: 1 paints it from world-space noise (craters)
uniform vec4 _ControlTexel;  // xy: the texel centre correction of the control map
out vec4 fragColor;

float Hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// Three octaves, each turned against the last so that no grid lines up: 0..1.
float Fbm(vec2 p) {
    float n = ValueNoise(p) * 0.5;
    p = mat2(1.6, 1.2, -1.2, 1.6) * p + 17.3;
    n += ValueNoise(p) * 0.3;
    p = mat2(1.6, 1.2, -1.2, 1.6) * p + 31.7;
    n += ValueNoise(p) * 0.2;
    return n;
}

// The inside of a crater at a world point on ground facing n: scorched, cracked soil, the
// colour of the layer's tint, lighter where the walls are steep.
vec3 Scar(vec2 p, vec3 n, vec3 tint) {
    float large = Fbm(p * 0.09);
    float small = Fbm(p * 0.7 + 5.0);
    float grain = ValueNoise(p * 3.1);
    vec3 soot = tint * 0.55;
    vec3 earth = tint * vec3(1.75, 1.55, 1.35);
    vec3 color = mix(soot, tint * 1.25, smoothstep(0.3, 0.75, large));
    float steep = smoothstep(0.93, 0.6, n.y);
    color = mix(color, earth, steep * (0.45 + 0.55 * small));
    // Cracks: thin dark lines where the small noise crosses its middle.
    color *= 1.0 - 0.3 * (1.0 - smoothstep(0.0, 0.04, abs(small - 0.5))) * (1.0 - steep);
    return color * (0.8 + 0.4 * grain);
}

void main() {
    vec4 w = texture(_Control, v_UV * _ControlTexel.xy + _ControlTexel.zw);
    vec2 p = v_World.xz;
    vec3 n = normalize(v_Normal);
    float scarred = dot(w, _Scarred);
    if (scarred > 0.002) {
        // Fray the edge of the scarred paint: the blend between neighbouring cells of the paint
        // grid is pushed in and out by noise, so the edge runs ragged instead of in steps. The
        // other layers share what the scar leaves, in their own proportions.
        float fray = (Fbm(p * 0.55) - 0.5) * 1.2 * (1.0 - abs(2.0 * scarred - 1.0));
        float frayed = clamp(scarred + fray, 0.0, 1.0);
        vec4 rest = w * (1.0 - _Scarred);
        w = rest / max(rest.r + rest.g + rest.b + rest.a, 1e-4) * (1.0 - frayed) + _Scarred * frayed;
    }
    w /= max(w.r + w.g + w.b + w.a, 1e-4);
    vec3 albedo = vec3(0.0);
    vec4 textured = w * (1.0 - _Scarred);
    albedo += texture(_Splat0, p / _Tile0.xy).rgb * _Tint0.rgb * textured.r;
    albedo += texture(_Splat1, p / _Tile1.xy).rgb * _Tint1.rgb * textured.g;
    albedo += texture(_Splat2, p / _Tile2.xy).rgb * _Tint2.rgb * textured.b;
    albedo += texture(_Splat3, p / _Tile3.xy).rgb * _Tint3.rgb * textured.a;
    float scar = dot(w, _Scarred);
    if (scar > 0.0) {
        vec3 tint = (_Tint0.rgb * w.r * _Scarred.r + _Tint1.rgb * w.g * _Scarred.g + _Tint2.rgb * w.b * _Scarred.b +
                     _Tint3.rgb * w.a * _Scarred.a) / max(scar, 1e-4);
        albedo += Scar(p, n, tint) * scar;
    }
    float variation = 0.92 + 0.08 * sin(p.x * 0.043 + sin(p.y * 0.031) * 2.0) * sin(p.y * 0.037 + 1.3);
    float shadow = SunShadow(v_World, n);
    vec3 color = LitColor(albedo * variation, n, v_World, 0.05, shadow);
    fragColor = vec4(ApplyFog(color, v_World), 1.0);
}
