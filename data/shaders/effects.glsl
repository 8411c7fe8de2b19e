// Effects that read what lies behind them or move on their own.
// "FX/Distortion": a refracting shell (the antimatter sphere): what is behind bends by
// "_DistortionStrength" (about 0..5) like light through a lens, most at the rim and red a
// little more than blue, tinted by "_Color"; bands of light swirl over it in "_EmissionColor"
// (HDR), and its rim glows.
// "FX/Core": a ball of light: "_EmissionColor" (HDR) white-hot at the heart, its own colour
// towards the edge, flickering.
// "FX/Water": a sea surface with moving waves, sky reflection at grazing angles and sun glints,
// kept to the sea's side of a shore line: "_SeaFrom" (nx, nz, d) shows it where
// dot(world xz, (nx, nz)) >= d; the default shows it everywhere.
#shader "FX/Distortion" queue=Transparent blend=alpha zwrite=off grab noshadow define=DISTORTION
#shader "FX/Water" queue=2450 define=WATER
#shader "FX/Core" noshadow define=CORE
#property _Color color 1 1 1 1
#property _MainTex texture
#property _DistortionStrength float 1
#property _EmissionColor color 0 0 0 1
#property _ShallowColor color 0.25 0.55 0.6 1
#property _WaveScale float 0.35
#property _WaveSpeed float 1
#property _SeaFrom vector 0 1 -1e9 0

#vertex
uniform float _WaveScale;
uniform float _WaveSpeed;

void main() {
    Vert v = LoadVertex();
#ifdef WATER
    // Two crossing swells, heights in world units.
    float t = _Time.x * _WaveSpeed;
    vec2 p = v.position.xz;
    float a = sin(p.x * 0.21 + p.y * 0.07 + t * 1.3);
    float b = sin(p.y * 0.17 - p.x * 0.11 + t * 1.7);
    v.position.y += (a + b) * _WaveScale * 0.5;
    float dx = (0.21 * cos(p.x * 0.21 + p.y * 0.07 + t * 1.3) - 0.11 * cos(p.y * 0.17 - p.x * 0.11 + t * 1.7)) * _WaveScale * 0.5;
    float dz = (0.07 * cos(p.x * 0.21 + p.y * 0.07 + t * 1.3) + 0.17 * cos(p.y * 0.17 - p.x * 0.11 + t * 1.7)) * _WaveScale * 0.5;
    v.normal = vec3(-dx, 1.0, -dz);
#endif
    EmitVertex(v);
}

#fragment
uniform sampler2D _MainTex;
uniform sampler2D _GrabTex;
uniform float _DistortionStrength;
uniform vec4 _EmissionColor;
uniform vec4 _ShallowColor;
uniform vec4 _SeaFrom;
out vec4 fragColor;

void main() {
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    vec3 toCamera = normalize(_CameraPos.xyz - v_World);
    float facing = clamp(dot(n, toCamera), 0.0, 1.0);
#ifdef DISTORTION
    vec2 screen = gl_FragCoord.xy * _ScreenParams.zw;
    // The bend follows the normal as the camera sees it, strongest towards the rim; the three
    // colours bend by a little more or less, so the edge shows a faint rainbow fringe.
    vec3 viewNormal = mat3(_View) * n;
    float rim = 1.0 - facing;
    vec2 offset = viewNormal.xy * _DistortionStrength * 0.035 * (0.25 + 1.5 * rim * rim);
    vec3 behind = vec3(texture(_GrabTex, clamp(screen - offset * 1.1, vec2(0.001), vec2(0.999))).r,
                       texture(_GrabTex, clamp(screen - offset, vec2(0.001), vec2(0.999))).g,
                       texture(_GrabTex, clamp(screen - offset * 0.9, vec2(0.001), vec2(0.999))).b);
    // Light swirling round the shell: two sets of bands turning opposite ways, bright where
    // they cross.
    float around = atan(n.z, n.x);
    float a = 0.5 + 0.5 * sin(n.y * 9.0 + around * 3.0 + _Time.x * 2.5);
    float b = 0.5 + 0.5 * sin(n.y * 15.0 - around * 5.0 - _Time.x * 3.7);
    float bands = pow(a * b, 3.0);
    vec4 tint = v_Color;
    vec3 color = mix(behind, tint.rgb, tint.a * rim * rim) + _EmissionColor.rgb * (3.0 * rim * rim + bands * (0.6 + rim) * 3.0);
    fragColor = vec4(color, 1.0);
#elif defined(CORE)
    // Brightest face on (the heart), falling to a deep glow at the limb, with slow plasma
    // cells moving over it; an exposure curve keeps the colour towards the edge where plain
    // light would be white all over.
    float around = atan(n.z, n.x);
    float plasma = 0.75 + 0.25 * sin(n.y * 11.0 + sin(around * 4.0 + _Time.x * 1.7) * 2.0 + _Time.x * 3.1) *
                              sin(around * 6.0 - n.y * 7.0 - _Time.x * 2.3);
    float light = (0.05 + facing * facing + 1.5 * pow(facing, 6.0)) * 0.3;
    fragColor = vec4(vec3(1.0) - exp(-_EmissionColor.rgb * light * plasma), 1.0);
#else
    if (dot(v_World.xz, _SeaFrom.xy) < _SeaFrom.z) discard;  // land: a crater inland holds no sea
    // Small ripples on the swells break the sun's reflection into glints.
    vec2 p = v_World.xz;
    float t = _Time.x;
    vec2 ripple = vec2(sin(p.x * 1.7 + p.y * 0.6 + t * 2.1) + sin(p.x * 3.13 - p.y * 2.31 - t * 2.9) * 0.5 +
                           sin(p.x * 0.53 - p.y * 1.37 + t * 0.7) * 0.7,
                       sin(p.y * 1.9 - p.x * 0.4 + t * 1.7) + sin(p.y * 2.77 + p.x * 3.29 + t * 3.3) * 0.5 +
                           sin(p.y * 0.61 + p.x * 1.11 - t * 0.9) * 0.7);
    vec3 rn = normalize(n + vec3(ripple.x, 0.0, ripple.y) * 0.035);
    // Deep colour looking down, shallow colour and the sky towards the horizon.
    vec3 water = mix(_ShallowColor.rgb, v_Color.rgb, facing);
    float fresnel = pow(1.0 - max(dot(rn, toCamera), 0.0), 4.0);
    vec3 color = LitColor(water, rn, v_World, 0.0, 1.0);
    color = mix(color, SkyColor(reflect(-toCamera, rn)), 0.08 + fresnel * 0.6);
    if (_SunDir.w > 0.5) {
        vec3 h = normalize(_SunDir.xyz + toCamera);
        color += _SunColor.rgb * pow(max(dot(rn, h), 0.0), 900.0) * 0.9;
    }
    fragColor = vec4(ApplyFog(color, v_World), 1.0);
#endif
}
