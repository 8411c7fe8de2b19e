// Surfaces that ignore light: a texture times the colour, opaque, blended or added. Beams,
// glows and debug shapes (Unlit), flat pictures in the world seen from both sides (Sprites;
// "Sprites/Overlay" over everything in front of them, as the reticle's see-through copy),
// and the UI canvas over everything with no depth and no fog (UI). "UI/Blur" blurs its
// texture, a copy of the frame (the UI pass takes one at reduced size), read at each pixel's
// own place on the screen, over "_Size" screen pixels: the frosted layer behind panels.
#shader "Unlit/Texture"
#shader "Unlit/Color" define=NO_TEXTURE
#shader "Unlit/Transparent" queue=Transparent blend=alpha zwrite=off noshadow
#shader "Unlit/Additive" queue=Transparent blend=additive zwrite=off cull=off noshadow
#shader "Sprites/Default" queue=Transparent blend=alpha zwrite=off cull=off noshadow
#shader "Sprites/Additive" queue=Transparent blend=additive zwrite=off cull=off noshadow
#shader "Sprites/Overlay" queue=Overlay blend=alpha zwrite=off ztest=off cull=off noshadow
#shader "UI/Default" queue=Overlay blend=alpha zwrite=off ztest=off cull=off noshadow define=NO_FOG
#shader "UI/Blur" queue=Overlay blend=alpha zwrite=off ztest=off cull=off noshadow grab define=NO_FOG,BLUR
#property _Color color 1 1 1 1
#property _MainTex texture
#property _Size float 1

#vertex
void main() { EmitVertex(LoadVertex()); }

#fragment
uniform sampler2D _MainTex;
uniform float _Size;
out vec4 fragColor;

vec4 Blurred(vec2 uv) {
    // Taps on a golden-angle spiral fill the disc of radius _Size evenly, so a wide blur shows
    // no ghost copies of what lies behind; nearer taps weigh more.
    vec2 radius = _Size * _ScreenParams.zw;
    vec3 sum = texture(_MainTex, uv).rgb;
    float total = 1.0;
    for (int i = 0; i < 24; ++i) {
        float t = (float(i) + 0.5) / 24.0;
        float a = float(i) * 2.39996;
        float w = 1.0 - 0.6 * t;
        sum += texture(_MainTex, uv + vec2(cos(a), sin(a)) * sqrt(t) * radius).rgb * w;
        total += w;
    }
    return vec4(sum / total, 1.0);
}

void main() {
#if defined(NO_TEXTURE)
    vec4 color = v_Color;
#elif defined(BLUR)
    vec4 color = Blurred(gl_FragCoord.xy * _ScreenParams.zw) * v_Color;
#else
    vec4 color = texture(_MainTex, v_UV) * v_Color;
#endif
#ifndef NO_FOG
    color.rgb = ApplyFog(color.rgb, v_World);
#endif
    fragColor = color;
}
