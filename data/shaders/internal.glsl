// The renderer's own passes: the sky behind everything, and depth from the sun for shadows.
// The sky's colours are the scene's (RenderSettings), so that reflections show the same sky.
#shader "Hidden/Sky" queue=Background zwrite=off cull=off noshadow define=SKY
#shader "Hidden/ShadowCaster" define=SHADOW
#property _SkyView vector 1 1 0 0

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
out vec4 fragColor;

void main() {
#ifdef SKY
    vec3 dir = normalize(_CameraForward.xyz + _CameraRight.xyz * v_Clip.x * _SkyView.x + _CameraUp.xyz * v_Clip.y * _SkyView.y);
    vec3 color = SkyColor(dir);
    if (_SunDir.w > 0.5) {
        // The sun's disc, about a degree across, with a soft edge.
        float s = dot(dir, _SunDir.xyz);
        color = mix(color, _SunColor.rgb * 2.2 + vec3(0.4), smoothstep(0.99982, 0.99992, s));
    }
    // The haze of distance: the sky meets the fog at the horizon, so that the far ground and
    // the sky join without a line.
    if (_FogParams.x > 0.5) color = mix(_FogColor.rgb, color, smoothstep(0.0, 0.22, abs(dir.y)));
    fragColor = vec4(color, 1.0);
#else
    fragColor = vec4(1.0);
#endif
}
