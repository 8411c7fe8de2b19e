// The renderer's own passes: the sky behind everything, and depth from the sun for shadows.
#shader "Hidden/Sky" queue=Background zwrite=off cull=off noshadow define=SKY
#shader "Hidden/ShadowCaster" define=SHADOW
#property _SkyView vector 1 1 0 0
#property _SkyTop color 0.25 0.45 0.75 1
#property _SkyHorizon color 0.7 0.8 0.9 1
#property _SkyBottom color 0.45 0.47 0.5 1

VARYING vec2 v_Clip;

#vertex
void main() {
    EmitVertex(LoadVertex());
    v_Clip = a_Position.xy;
#ifdef SKY
    // The triangle is given in clip space, on the far plane.
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
#endif
}

#fragment
uniform vec4 _SkyView;  // tangents of the half field of view across and up
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _SkyBottom;
out vec4 fragColor;

void main() {
#ifdef SKY
    vec3 dir = normalize(_CameraForward.xyz + _CameraRight.xyz * v_Clip.x * _SkyView.x + _CameraUp.xyz * v_Clip.y * _SkyView.y);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(_SkyHorizon.rgb, _SkyTop.rgb, pow(up, 0.6)) : mix(_SkyHorizon.rgb, _SkyBottom.rgb, pow(-up, 0.4));
    if (_SunDir.w > 0.5) {
        float s = max(dot(dir, _SunDir.xyz), 0.0);
        color += _SunColor.rgb * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.18);
    }
    // Distant fog and the sky meet at the horizon.
    if (_FogParams.x > 0.5) color = mix(color, _FogColor.rgb, (1.0 - abs(up)) * (1.0 - abs(up)) * 0.7);
    fragColor = vec4(color, 1.0);
#else
    fragColor = vec4(1.0);
#endif
}
