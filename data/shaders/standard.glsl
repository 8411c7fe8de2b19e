// Lit surfaces: buildings, props, vehicles, debris, the blast shells. Sun, ambient, point
// lights, shadows and fog; "_Glossiness" 0..1 for highlights, "_EmissionColor" (HDR: values
// above 1 glow white-hot) for light the surface gives off itself. "_Reflectivity" 0..1 makes
// the surface mirror the sky, most at grazing angles (glass); with "_ReflectionMask" 1 only
// where the main texture's alpha is below 1 (windows painted into a wall), in proportion.
#shader "Standard"
#shader "Standard/Transparent" queue=Transparent blend=alpha zwrite=off define=TRANSPARENT
#shader "Standard/DoubleSided" cull=off
#property _Color color 1 1 1 1
#property _MainTex texture
#property _Glossiness float 0.5
#property _EmissionColor color 0 0 0 1
#property _Reflectivity float 0
#property _ReflectionMask float 0

#vertex
void main() { EmitVertex(LoadVertex()); }

#fragment
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform vec4 _EmissionColor;
uniform float _Reflectivity;
uniform float _ReflectionMask;
out vec4 fragColor;

void main() {
    vec4 texel = texture(_MainTex, v_UV);
    vec4 albedo = texel * v_Color;
    vec3 n = gl_FrontFacing ? v_Normal : -v_Normal;
    float shadow = SunShadow(v_World, n);
    vec3 color = LitColor(albedo.rgb, n, v_World, clamp(_Glossiness, 0.0, 1.0), shadow);
    float mirror = _Reflectivity * (_ReflectionMask > 0.5 ? 1.0 - texel.a : 1.0);
    color = Reflect(color, n, v_World, mirror) + _EmissionColor.rgb;
    color = ApplyFog(color, v_World);
#ifdef TRANSPARENT
    fragColor = vec4(color, albedo.a);
#else
    fragColor = vec4(color, 1.0);
#endif
}
