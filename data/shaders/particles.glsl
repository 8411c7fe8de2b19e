// Particles: soft spots (or the material's texture) in the particle's colour. Alpha blended
// for smoke and dust, additive for fire, sparks and flashes. "Particles/Lit" takes the sun
// and ambient light, so smoke in the shade is darker than smoke in the sun.
#shader "Particles/Alpha Blended" queue=Transparent blend=alpha zwrite=off cull=off noshadow
#shader "Particles/Additive" queue=Transparent blend=additive zwrite=off cull=off noshadow
#shader "Particles/Lit" queue=Transparent blend=alpha zwrite=off cull=off noshadow define=LIT
#property _Color color 1 1 1 1
#property _MainTex texture particle

#vertex
void main() { EmitVertex(LoadVertex()); }

#fragment
uniform sampler2D _MainTex;
out vec4 fragColor;

void main() {
    vec4 color = texture(_MainTex, v_UV) * v_Color;
#ifdef LIT
    // Smoke scatters light: half facing, half from the sky, never black.
    vec3 light = AmbientLight(vec3(0.0, 1.0, 0.0)) * 0.9;
    if (_SunDir.w > 0.5) light += _SunColor.rgb * (0.35 + 0.35 * max(dot(normalize(v_Normal), _SunDir.xyz), 0.0));
    color.rgb *= light;
#endif
    fragColor = vec4(ApplyFog(color.rgb, v_World), color.a);
}
