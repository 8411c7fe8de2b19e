// Particles: soft spots (or the material's texture) in the particle's colour. Alpha blended
// for smoke and dust, additive for fire, sparks and flashes. "Particles/Lit" takes the sun,
// the sky and the point lights, each puff shaded as a soft ball, so smoke has a bright and a
// dark side and a fireball's glow shows on the cloud above it. "_Scatter" is light the smoke
// gives back whatever its particles' colour: soot coloured black still shows dark grey in
// the sun, with a lit and a shaded side, rather than a flat hole.
#shader "Particles/Alpha Blended" queue=Transparent blend=alpha zwrite=off cull=off noshadow
#shader "Particles/Additive" queue=Transparent blend=additive zwrite=off cull=off noshadow
#shader "Particles/Lit" queue=Transparent blend=alpha zwrite=off cull=off noshadow define=LIT
#property _Color color 1 1 1 1
#property _MainTex texture particle
#property _Scatter color 0 0 0 0

#vertex
void main() { EmitVertex(LoadVertex()); }

#fragment
uniform sampler2D _MainTex;
uniform vec4 _Scatter;
out vec4 fragColor;

void main() {
    vec4 color = texture(_MainTex, v_UV) * v_Color;
#ifdef LIT
    color.rgb = (color.rgb + _Scatter.rgb) * SmokeLight(v_Normal, v_World);
#endif
    fragColor = vec4(ApplyFog(color.rgb, v_World), color.a);
}
