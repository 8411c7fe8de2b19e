// The terrain: up to four paint layers blended by the alphamap weights (_Control: one layer a
// channel), each a texture tiled over "_TileN" world units and tinted by "_TintN". A slow
// large-scale variation keeps the tiling from showing.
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
uniform vec4 _ControlTexel;  // xy: the texel centre correction of the control map
out vec4 fragColor;

void main() {
    vec4 w = texture(_Control, v_UV * _ControlTexel.xy + _ControlTexel.zw);
    w /= max(w.r + w.g + w.b + w.a, 1e-4);
    vec2 p = v_World.xz;
    vec3 albedo = texture(_Splat0, p / _Tile0.xy).rgb * _Tint0.rgb * w.r +
                  texture(_Splat1, p / _Tile1.xy).rgb * _Tint1.rgb * w.g +
                  texture(_Splat2, p / _Tile2.xy).rgb * _Tint2.rgb * w.b +
                  texture(_Splat3, p / _Tile3.xy).rgb * _Tint3.rgb * w.a;
    float variation = 0.92 + 0.08 * sin(p.x * 0.043 + sin(p.y * 0.031) * 2.0) * sin(p.y * 0.037 + 1.3);
    vec3 n = normalize(v_Normal);
    float shadow = SunShadow(v_World, n);
    vec3 color = LitColor(albedo * variation, n, v_World, 0.05, shadow);
    fragColor = vec4(ApplyFog(color, v_World), 1.0);
}
