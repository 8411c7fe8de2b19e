/*
 * Renders the world through its cameras into one frame texture, lets overlay code draw on top, and
 * copies the result to the display. For a camera, control runs from the shadow map through
 * uniforms and clearing to a culled, batched draw list; after the cameras come the overlay passes,
 * the multisample resolve and the final blit. The helpers share one lazily made State, whose
 * stream buffers are reset at the start of a frame and whose draw lists are refilled by one pass
 * after another, so the order of steps matters. Overlay draws use the view last set by SetView or
 * SetPixelView, and RenderFrame sets the pixel view before each pass. PrepareFrame follows the
 * same culling and batching path but submits nothing, and returns the counters.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/StreamBuffer.h"

namespace {

// Matches the Frame block of ShaderPrelude.cpp (std140: every member 16-byte aligned).
struct FrameUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::mat4 shadowMatrix{1.0f};
    // xyz is the position; w is 1 for an orthographic view and 0 for a perspective one.
    glm::vec4 cameraPos{0.0f};
    glm::vec4 cameraRight{0.0f};
    glm::vec4 cameraUp{0.0f};
    glm::vec4 cameraForward{0.0f};
    // xyz points towards the sun, against its rays. w is 1 when there is a sun; without one both
    // sun vectors stay zero.
    glm::vec4 sunDir{0.0f};
    glm::vec4 sunColor{0.0f};
    glm::vec4 ambientSky{0.0f};
    glm::vec4 ambientEquator{0.0f};
    glm::vec4 ambientGround{0.0f};
    glm::vec4 fogColor{0.0f};
    // x is the mode (0 off, 1 linear, 2 exponential, 3 the remaining mode), then start distance,
    // end distance and density.
    glm::vec4 fogParams{0.0f};
    glm::vec4 time{0.0f};
    glm::vec4 screenParams{0.0f};
    // Strength, size of a texel in texture coordinates, normal offset in world units, and 1 for
    // soft edges. Stays zero when no shadow map is active.
    glm::vec4 shadowParams{0.0f};
    // xyz is the position and w the range; only the first lightCounts.x entries are filled.
    glm::vec4 pointLightPos[4] = {};
    glm::vec4 pointLightColor[4] = {};
    glm::vec4 lightCounts{0.0f};
    glm::vec4 skyTop{0.0f};
    glm::vec4 skyHorizon{0.0f};
    glm::vec4 skyBottom{0.0f};
};
// Four matrices of 64 bytes and 26 vec4 slots of 16 (the two light arrays take four each) make 256
// + 416 = 672. The check sees the size alone: swapping two members of the same type would pass it,
// so the order has to be kept in step with the shader by hand.
static_assert(sizeof(FrameUniforms) == 672, "FrameUniforms must match the shader block");

// What RenderShadowMap hands to BuildUniforms and BindShadowTexture. A default one means "no
// shadows", which is also what overlay views pass.
struct ShadowState {
    bool active = false;
    glm::mat4 matrix{1.0f};
    float strength = 0.0f;
    float texel = 0.0f;
    float normalOffset = 0.0f;
    float distance = 0.0f;
    bool soft = false;
};

// Colour and depth render buffers with several samples a pixel, resolved into the frame.
struct MultisampleTarget {
    // A nonzero fbo is how FrameDrawTarget and ResolveFrame tell that multisampling is in use, so
    // a failed Ensure has to leave it 0.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    uint64_t generation = 0;

    // Names from a generation that Gl no longer owns are dropped without a delete, as the same
    // numbers could belong to other objects by now. The reset to defaults makes a second call
    // harmless.
    void Release() {
        if (Gl::Owns(generation)) {
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (color) glDeleteRenderbuffers(1, &color);
            if (depth) glDeleteRenderbuffers(1, &depth);
        }
        *this = MultisampleTarget{};
    }
    bool Ensure(int w, int h, int wantedSamples) {
        if (fbo && Gl::Owns(generation) && w == width && h == height && wantedSamples == samples) return true;
        Release();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(wantedSamples, static_cast<int>(maxSamples));
        // One sample is no multisampling. Returning here, before a GL object is made, leaves fbo
        // at 0 and the caller draws straight into the frame.
        if (samples < 2) return false;
        width = w;
        height = h;
        generation = Gl::Generation();
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        // The caller's framebuffer binding is saved here and put back after the check, so Ensure
        // can be called between draws.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (!complete) Release();
        return complete;
    }
};

// A depth texture sampled with comparison (hardware filtered shadow tests).
struct DepthTexture {
    GLuint texture = 0, fbo = 0;
    int size = 0;
    uint64_t generation = 0;

    void Release() {
        if (Gl::Owns(generation)) {
            if (texture) {
                // GL may give a deleted name to a later texture, so Gl is told to forget this one
                // before the delete.
                Gl::ForgetTexture(texture);
                glDeleteTextures(1, &texture);
            }
            if (fbo) glDeleteFramebuffers(1, &fbo);
        }
        *this = DepthTexture{};
    }
    bool Ensure(int wanted) {
        if (texture && Gl::Owns(generation) && size == wanted) return true;
        Release();
        size = wanted;
        generation = Gl::Generation();
        glGenTextures(1, &texture);
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // With comparison switched on below, linear filtering blends the results of neighbouring
        // depth tests instead of the depths themselves, which softens the shadow's edge by about a
        // texel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup now returns the outcome of "reference <= stored depth": 1 where the point is no
        // farther from the light than the nearest caster, 0 where it lies behind one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // There is no colour attachment, so colour drawing and reading are both turned off; some
        // GL versions call the framebuffer incomplete otherwise.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (!complete) Release();
        return complete;
    }
};

// A registered callback; id serves for removal and order for sorting.
struct OverlayPass {
    Renderer::PassId id;
    int order;
    std::function<void()> run;
};

// Everything the renderer keeps between calls, apart from the overlay passes. Made by the first
// call of S() and destroyed by Shutdown.
struct State {
    // Counters of the frame being built; RenderFrame moves them to `last` at its end and starts
    // again from zero.
    RenderStats stats;
    RenderStats last;
    std::shared_ptr<RenderTexture> frame;
    MultisampleTarget msaa;
    DepthTexture shadowMap;
    DepthTexture noShadow;  // 1 × 1, bound when there are no shadows
    GLuint ubo = 0;
    uint64_t uboGeneration = 0;
    StreamBuffer meshInstances{GL_ARRAY_BUFFER};
    StreamBuffer particleInstances{GL_ARRAY_BUFFER};
    StreamBuffer terrainInstances{GL_ARRAY_BUFFER};
    GeometryStream geometry;
    // Filled first for the shadow pass and then again for the camera itself, so the shadow map has
    // to be finished before the camera collects.
    DrawList list;
    // Separate from `list` because DrawSky runs from a callback while `list` is being drawn;
    // resetting that one there would destroy the items still to come.
    DrawList overlayList;
    // The view that DrawMesh, DrawRenderer and DrawRenderers draw through, until the next SetView
    // or SetPixelView.
    RenderView overlayView;
    int overlayLightMask = 0;  // the layers whose lights the overlay view was set up with
    GLuint overlayTarget = 0;
    // Refilled by GrabInto during a camera's draw. It is kept apart from grabChain, so an
    // overlay's GrabFrame does not overwrite it.
    std::shared_ptr<RenderTexture> grab;               // the opaque scene, for distortion
    std::vector<std::shared_ptr<RenderTexture>> grabChain;  // GrabFrame's copies, full size, 1/2, 1/4...
    MaterialPtr sky;
    MeshPtr skyTriangle;
    uint64_t frames = 0;
};

// Overlay passes are code, not GPU objects: they outlive Shutdown (a display opened again
// still draws its UI).
struct Passes {
    std::vector<OverlayPass> list;
    Renderer::PassId nextId = 1;
};
// A function-local static is built at its first use, so passes can be registered even from the
// initialisers of other globals.
Passes& OverlayPasses() {
    static Passes passes;
    return passes;
}

// Gives access to the pointer itself, so that Shutdown can see that there is no state without
// creating one, as S() would.
std::unique_ptr<State>& StatePointer() {
    static std::unique_ptr<State> state;
    return state;
}

// A call after Shutdown builds a fresh, empty State, so a reference obtained earlier must not be
// kept across Shutdown.
State& S() {
    auto& state = StatePointer();
    if (!state) state = std::make_unique<State>();
    return *state;
}

DrawContext Context(State& s, const RenderView& view) {
    return DrawContext{view, s.meshInstances, s.particleInstances, s.terrainInstances, s.geometry, s.stats};
}

// Replaces the whole Frame block. The values stay in force for later draws until the next upload,
// so each change of view, lights or shadow needs its own call.
void UploadUniforms(const FrameUniforms& u) {
    State& s = S();
    if (!s.ubo || !Gl::Owns(s.uboGeneration)) {
        s.ubo = 0;
        glGenBuffers(1, &s.ubo);
        s.uboGeneration = Gl::Generation();
    }
    // This also binds the buffer to the general GL_UNIFORM_BUFFER target, which the glBufferData
    // below writes to.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, s.ubo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof u, &u, GL_DYNAMIC_DRAW);
}

// The lights are the world's (those of no UI model), or, when `only` is given, just those.
FrameUniforms BuildUniforms(const RenderView& view, int layerMask, const ShadowState& shadow, bool fog = true,
                            const std::vector<Light*>* only = nullptr) {
    // Starts zeroed, so whatever is not filled in below reads as absent: no sun, no shadow, no
    // point lights.
    FrameUniforms u;
    u.view = view.view;
    u.projection = view.projection;
    u.viewProjection = view.viewProjection;
    u.shadowMatrix = shadow.matrix;
    u.cameraPos = glm::vec4(view.position, view.orthographic ? 1.0f : 0.0f);
    u.cameraRight = glm::vec4(view.right, 0.0f);
    u.cameraUp = glm::vec4(view.up, 0.0f);
    u.cameraForward = glm::vec4(view.forward, 0.0f);
    Light* sun = nullptr;
    if (only) {
        // Picks the brightest directional light that reaches the layers; on equal intensity the
        // first in the list stays. The list must not contain null pointers.
        for (Light* light : *only)
            if (light->type == LightType::Directional && (light->cullingMask & layerMask) &&
                (!sun || light->intensity > sun->intensity))
                sun = light;
    } else {
        sun = RenderSettings::CurrentSun(layerMask);
    }
    if (sun) {
        // A light's forward runs along its rays, so the negated vector points from a surface to
        // the sun.
        u.sunDir = glm::vec4(-sun->transform()->forward(), 1.0f);
        u.sunColor = glm::vec4(glm::vec3(sun->color) * sun->intensity, 1.0f);
    }
    const float ambient = RenderSettings::ambientIntensity;
    u.ambientSky = RenderSettings::ambientSkyColor * ambient;
    u.ambientEquator = RenderSettings::ambientEquatorColor * ambient;
    u.ambientGround = RenderSettings::ambientGroundColor * ambient;
    u.fogColor = RenderSettings::fogColor;
    u.skyTop = RenderSettings::skyTopColor;
    u.skyHorizon = RenderSettings::skyHorizonColor;
    u.skyBottom = RenderSettings::skyBottomColor;
    const float fogMode = !RenderSettings::fog || !fog                                 ? 0.0f
                          : RenderSettings::fogMode == FogMode::Linear      ? 1.0f
                          : RenderSettings::fogMode == FogMode::Exponential ? 2.0f
                                                                            : 3.0f;
    u.fogParams = {fogMode, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity};
    const float t = static_cast<float>(Time::time());
    u.time = {t, t / 20.0f, std::sin(t), std::cos(t)};
    // The lower bound of 1 keeps an empty target from dividing by zero.
    u.screenParams = {view.targetSize.x, view.targetSize.y, 1.0f / std::max(view.targetSize.x, 1.0f),
                      1.0f / std::max(view.targetSize.y, 1.0f)};
    if (shadow.active) u.shadowParams = {shadow.strength, shadow.texel, shadow.normalOffset, shadow.soft ? 1.0f : 0.0f};
    // The nearest point lights that reach these layers.
    std::vector<std::pair<float, Light*>> points;
    // Lights are ranked by the distance from the view to the edge of their range, not to their
    // centre: one 12 away with range 10 scores 2 and goes before one 5 away with range 1, which
    // scores 4. The score is negative inside the range. Lights of UI models are skipped unless the
    // caller listed them.
    for (Light* light : only ? *only : Light::allLights())
        if (light->type == LightType::Point && (only || !light->uiModel()) && (light->cullingMask & layerMask) &&
            light->intensity > 0.0f)
            points.emplace_back(glm::length(light->transform()->position() - view.position) - light->range, light);
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Four is the length of the arrays in FrameUniforms; further lights are left out. Nothing is
    // dropped for being out of range, only ranked lower.
    const size_t count = std::min<size_t>(points.size(), 4);
    for (size_t i = 0; i < count; ++i) {
        const Light* light = points[i].second;
        u.pointLightPos[i] = glm::vec4(light->transform()->position(), std::max(light->range, 1e-3f));
        u.pointLightColor[i] = glm::vec4(glm::vec3(light->color) * light->intensity, 1.0f);
    }
    // The shadow distance is 0 when there is no shadow map, hence the lower bound of 1.
    u.lightCounts = {static_cast<float>(count), std::max(shadow.distance, 1.0f), 0.0f, 0.0f};
    return u;
}

// Call after RenderShadowMap and before drawing. Without shadows the 1 × 1 texture replaces the
// map of an earlier camera, so the unit still holds a depth texture with comparison enabled.
void BindShadowTexture(const ShadowState& shadow) {
    State& s = S();
    if (shadow.active) {
        Gl::BindTexture(TextureUnit::Shadow, GL_TEXTURE_2D, s.shadowMap.texture);
    } else if (s.noShadow.Ensure(1)) {
        Gl::BindTexture(TextureUnit::Shadow, GL_TEXTURE_2D, s.noShadow.texture);
    }
}

// Fills the list with the renderables whose layer and bounds pass the list's own view, so the list
// must have been Reset with that view first. The time is added up, so prepareMs covers the shadow
// pass as well as the camera's.
void Collect(DrawList& list) {
    const auto begin = std::chrono::steady_clock::now();
    const RenderView& view = list.view();
    for (Renderable* r : Renderable::all()) {
        if (!(view.cullingMask & r->layerBit()) || r->uiModel()) continue;  // UI models draw with their canvas
        if (!view.frustum.Intersects(r->bounds())) continue;
        r->Collect(list);
    }
    S().stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// The sun's depth map for one camera: an orthographic box around the part of the camera's
// view within the shadow distance, snapped to whole texels so that shadow edges stand still
// while the camera moves.
ShadowState RenderShadowMap(const Camera& camera, bool submit) {
    // Still inactive at each early return. With submit false it also comes back inactive, as that
    // path only counts the casters.
    ShadowState shadow;
    if (QualitySettings::shadows() == LightShadows::None) return shadow;
    Light* sun = RenderSettings::CurrentSun(camera.cullingMask);
    if (!sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0.0f) return shadow;
    const ShaderPtr caster = Shader::TryFind("Hidden/ShadowCaster");
    if (!caster) return shadow;
    State& s = S();
    const int size = QualitySettings::shadowResolution();
    // Ensure makes GL calls, so the counting path must not reach it.
    if (submit && !s.shadowMap.Ensure(size)) return shadow;

    const float distance = std::min(QualitySettings::shadowDistance(), camera.farClipPlane);
    // The corners of the camera's view, four at the near plane and four at the shadow distance, in
    // world space.
    glm::vec3 corners[8];
    int k = 0;
    for (float d : {camera.nearClipPlane, distance})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorldPoint({x, y, d});
    glm::vec3 center(0.0f);
    for (const glm::vec3& c : corners) center += c / 8.0f;
    // A sphere around the corners keeps its size when the camera turns, where a tight box would
    // grow and shrink. The snapping below needs that, since a changing box would change the size
    // of a texel.
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    // Rounding up hides small float differences from frame to frame: 41.3 and 41.4 both give 42.
    radius = std::ceil(radius);
    // Casters up to this far behind the box still throw their shadow into it (world units).
    const float backReach = 150.0f;
    const glm::vec3 dir = sun->transform()->forward();
    // lookAt needs an up vector that is not parallel to the view direction, so a sun almost
    // straight overhead uses the z axis.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stands radius + backReach before the centre. With a radius of 42 that is 192, the
    // sphere spans depths 150 to 234, and 234 is the far plane set below.
    const glm::mat4 lightView = glm::lookAt(center - dir * (radius + backReach), center, up);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + backReach);
    // Snapping: the world origin is projected, measured in texels and moved to the nearest whole
    // one. With size 1024, half is 512; an origin.x of 0.3 lies at texel 153.6, rounds to 154, and
    // the projection shifts by 0.4 / 512. Fixed world points then keep their place within a texel
    // as the camera moves.
    glm::vec4 origin = projection * lightView * glm::vec4(0, 0, 0, 1);
    const float half = static_cast<float>(size) * 0.5f;
    projection[3][0] += (std::round(origin.x * half) - origin.x * half) / half;
    projection[3][1] += (std::round(origin.y * half) - origin.y * half) / half;

    RenderView view;
    view.view = lightView;
    view.projection = projection;
    view.viewProjection = projection * lightView;
    view.position = center - dir * (radius + backReach);
    view.forward = dir;
    view.orthographic = true;
    view.targetSize = {size, size};
    // Taken from the snapped matrix, so culling agrees with what is drawn.
    view.frustum = Frustum::FromMatrix(view.viewProjection);
    // Only layers that the camera itself sees cast shadows for it.
    view.cullingMask = camera.cullingMask;
    view.shadowPass = true;

    s.list.Reset(view);
    Collect(s.list);
    DrawContext counting = Context(s, view);
    if (!submit) {
        s.list.Prepare(counting);
        return shadow;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowMap.fbo);
    glViewport(0, 0, size, size);
    // Depth writes must be on before the clear, because glClear obeys the depth mask.
    Gl::SetDepth(true, true, GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The block now describes the light's view, so the caller has to upload the camera's own
    // uniforms afterwards, as RenderCamera does.
    UploadUniforms(BuildUniforms(view, camera.cullingMask, shadow));
    if (caster->Use(VertexLayout::Mesh)) {
        Gl::SetBlend(BlendMode::Off);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the light, more on steep slopes, so that surfaces do
        // not shadow themselves through rounding.
        glPolygonOffset(1.5f, 4.0f);
        s.list.Draw(counting);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Maps clip coordinates from -1..1 to the 0..1 of texture lookups and stored depth: the scale
    // runs first, then the shift, so -1 becomes 0 and 1 becomes 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadow.active = true;
    shadow.matrix = bias * view.viewProjection;
    shadow.strength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    shadow.texel = 1.0f / static_cast<float>(size);
    // One and a half texels in world units. With a radius of 42 and size 2048 a texel covers 84 /
    // 2048 = 0.041, which gives about 0.062.
    shadow.normalOffset = 2.0f * radius / static_cast<float>(size) * 1.5f;
    shadow.distance = distance;
    // Soft edges need both the sun and the quality level to ask for them.
    shadow.soft = sun->shadows == LightShadows::Soft && QualitySettings::shadows() == LightShadows::Soft;
    return shadow;
}

// Dereferences s.frame, so EnsureFrame must have succeeded before.
GLuint FrameDrawTarget() {
    State& s = S();
    return s.msaa.fbo ? s.msaa.fbo : s.frame->framebuffer();
}

// Frame colour and depth at the display's size (multisampled when the quality asks).
bool EnsureFrame() {
    State& s = S();
    // A display of zero size still gets a 1 × 1 frame.
    const int w = std::max(1, Display::width()), h = std::max(1, Display::height());
    if (!s.frame || s.frame->width() != w || s.frame->height() != h) {
        s.frame = std::make_shared<RenderTexture>(w, h, true);
        s.frame->name = "frame";
    }
    if (!s.frame->framebuffer()) return false;
    if (QualitySettings::antiAliasing() >= 2) {
        // If multisampling can't be had, fbo ends up 0 and the frame is drawn with single samples
        // instead of failing.
        if (!s.msaa.Ensure(w, h, QualitySettings::antiAliasing())) s.msaa.Release();
    } else if (s.msaa.fbo) {
        s.msaa.Release();
    }
    return true;
}

void ResolveFrame() {
    State& s = S();
    if (!s.msaa.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame->framebuffer());
    // A multisample resolve needs rectangles of equal size. Depth is not copied, so the frame's
    // own depth buffer does not receive the scene's.
    glBlitFramebuffer(0, 0, s.msaa.width, s.msaa.height, 0, 0, s.msaa.width, s.msaa.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// The sky behind everything, drawn (or, without submit, only counted) through `view`.
void DrawSky(const RenderView& view, const Camera& camera, bool submit) {
    State& s = S();
    // Made once and kept. If the shader is missing the sky is left out, and the next call looks
    // for it again.
    if (!s.sky) {
        const ShaderPtr shader = Shader::TryFind("Hidden/Sky");
        if (!shader) return;
        s.sky = std::make_shared<Material>(shader);
        s.skyTriangle = std::make_shared<Mesh>();
        // One triangle covering the whole screen, in clip coordinates.
        s.skyTriangle->SetVertices({{-1, -1, 1}, {3, -1, 1}, {-1, 3, 1}});
        s.skyTriangle->SetTriangles({0, 1, 2});
    }
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // Half the width and half the height of the view at distance 1: a 60 degree field of view at
    // an aspect of 1.78 gives about 1.03 and 0.58. An orthographic camera passes zeros.
    s.sky->SetVector("_SkyView", camera.orthographic ? glm::vec4(0.0f) : glm::vec4(tanHalf * camera.aspect(), tanHalf, 0, 0));
    s.overlayList.Reset(view);
    s.overlayList.AddMesh(nullptr, s.skyTriangle, 0, *s.sky, glm::mat4(1.0f));
    DrawContext context = Context(s, view);
    if (submit) {
        s.overlayList.Draw(context);
    } else {
        s.overlayList.Prepare(context);
    }
}

// Copies the colour drawn so far into a texture, since a target can't be sampled while it is being
// drawn to. A multisampled source is resolved by the same blit.
void GrabInto(GLuint source, glm::ivec2 size) {
    State& s = S();
    if (!s.grab || s.grab->width() != size.x || s.grab->height() != size.y) {
        s.grab = std::make_shared<RenderTexture>(size.x, size.y, false);
        s.grab->name = "grab";
    }
    const GLuint target = s.grab->framebuffer();
    if (!target) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // The scissor box limits blits too, so a camera covering part of the target refreshes only its
    // own rectangle of the copy.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Drawing goes on in the source, so it is bound again for both reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, source);
    Gl::BindTexture(TextureUnit::Grab, GL_TEXTURE_2D, s.grab->glHandle());
}

// glClear ignores the viewport but obeys the scissor, which is why RenderCamera sets the scissor
// first for a camera that covers part of the target.
void ClearTarget(const Camera& camera) {
    GLbitfield bits = 0;
    glm::vec4 color = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            color = RenderSettings::skyHorizonColor;
            bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::SolidColor: bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Depth: bits = GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Nothing: break;
    }
    if (!bits) return;
    glClearColor(color.r, color.g, color.b, color.a);
    Gl::SetDepth(true, true, GL_LEQUAL);
    glClear(bits);
}

// Culls, batches and counts what the camera sees, without GL.
void PrepareCamera(Camera& camera) {
    State& s = S();
    // Run for its counts alone; it has to come first because it fills the same list.
    RenderShadowMap(camera, false);
    const RenderView view = RenderView::FromCamera(camera);
    s.list.Reset(view);
    Collect(s.list);
    DrawContext context = Context(s, view);
    s.list.Prepare(context);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(view, camera, false);
}

void RenderCamera(Camera& camera) {
    State& s = S();
    // The shadow pass changes the framebuffer, viewport, uniforms and s.list, so it runs before
    // the camera sets up its own.
    const ShadowState shadow = RenderShadowMap(camera, true);
    const GLuint target = camera.targetTexture ? camera.targetTexture->framebuffer() : FrameDrawTarget();
    if (!target) return;
    const RenderView view = RenderView::FromCamera(camera);
    UploadUniforms(BuildUniforms(view, camera.cullingMask, shadow));
    BindShadowTexture(shadow);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const glm::vec4 r = camera.pixelRect();
    if (r.z <= 0.0f || r.w <= 0.0f) return;
    const glm::ivec2 size = camera.targetSize();
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z), static_cast<GLsizei>(r.w));
    // A camera on the right half of a 1920 × 1080 target has the rectangle 960, 0, 960, 1080 and
    // counts as partial, as its x is above 0.
    const bool partial = r.x > 0 || r.y > 0 || static_cast<int>(r.z) < size.x || static_cast<int>(r.w) < size.y;
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z), static_cast<GLsizei>(r.w));
    }
    ClearTarget(camera);
    s.list.Reset(view);
    Collect(s.list);
    DrawContext context = Context(s, view);
    const bool sky = camera.clearFlags == CameraClearFlags::Skybox;
    // The draw list calls back at its own points: the first callback draws the sky, the second
    // copies the scene for materials that read it.
    s.list.Draw(
        context, [&] { if (sky) DrawSky(view, camera, true); },
        [&] {
            GrabInto(target, size);
            glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z), static_cast<GLsizei>(r.w));
        });
    if (partial) glDisable(GL_SCISSOR_TEST);
}

// Sorts a copy, so the cameras' own list keeps its order. Cameras of equal depth stay in the order
// in which that list has them.
std::vector<Camera*> SortedCameras() {
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace

void Renderer::RenderFrame(bool withOverlays) {
    if (!Gl::Ready()) return;
    State& s = S();
    Gl::ResetState();
    glFrontFace(GL_CW);  // front faces wind clockwise on screen after the view's Z flip
    // Draws of the whole frame, overlays included, append to these streams, so they are emptied
    // once here and not between cameras.
    s.meshInstances.Reset();
    s.particleInstances.Reset();
    s.terrainInstances.Reset();
    s.geometry.Reset();
    if (!EnsureFrame()) return;

    bool screenCleared = false;
    for (Camera* camera : SortedCameras()) {
        // A camera that draws into a texture leaves the screen untouched and does not count.
        if (!camera->targetTexture) screenCleared = true;
        RenderCamera(*camera);
    }
    const GLuint frameTarget = FrameDrawTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    if (!screenCleared) {
        // Nothing drew the screen: start the overlays on black.
        glViewport(0, 0, s.frame->width(), s.frame->height());
        glClearColor(0, 0, 0, 1);
        Gl::SetDepth(true, true, GL_LEQUAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<OverlayPass>& registered = OverlayPasses().list;
    std::stable_sort(registered.begin(), registered.end(), [](const OverlayPass& a, const OverlayPass& b) { return a.order < b.order; });
    // A pass may add or remove passes.
    const std::vector<OverlayPass> passes = withOverlays ? registered : std::vector<OverlayPass>{};
    // Runs from the copy: a pass added now first runs in the next frame, and one removed now still
    // runs in this one if its turn has not come. Target, view and clip are set again for each
    // pass, so what one leaves behind does not carry over to the next.
    for (const OverlayPass& pass : passes) {
        s.overlayTarget = frameTarget;
        glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
        SetPixelView();
        ClearClip();
        pass.run();
    }
    // A clip left on by the last pass would also cut the blits below.
    glDisable(GL_SCISSOR_TEST);

    ResolveFrame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.frame->width(), s.frame->height(), 0, 0, s.frame->width(), s.frame->height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Gl::CheckErrors("the frame");

    if (++s.frames % 120 == 0) GpuMeshes::Sweep();
    s.last = s.stats;
    s.stats = RenderStats{};
}

// Clears the counters before and after, so the figures hold these cameras alone and `last` keeps
// its value. It empties the streams as well, so it must not be called from inside an overlay pass.
RenderStats Renderer::PrepareFrame() {
    State& s = S();
    s.meshInstances.Reset();
    s.particleInstances.Reset();
    s.terrainInstances.Reset();
    s.geometry.Reset();
    s.stats = RenderStats{};
    for (Camera* camera : SortedCameras()) PrepareCamera(*camera);
    const RenderStats figures = s.stats;
    s.stats = RenderStats{};
    return figures;
}

// The reference points into State and is no longer valid after Shutdown.
const RenderStats& Renderer::lastFrameStats() { return S().last; }

// The list is sorted by RenderFrame, not here; passes of equal order run in the order they were
// added.
Renderer::PassId Renderer::AddOverlayPass(std::function<void()> pass, int order) {
    Passes& passes = OverlayPasses();
    const PassId id = passes.nextId++;
    passes.list.push_back({id, order, std::move(pass)});
    return id;
}

// An id that is unknown or already removed changes nothing.
void Renderer::RemoveOverlayPass(PassId id) {
    auto& passes = OverlayPasses().list;
    passes.erase(std::remove_if(passes.begin(), passes.end(), [id](const OverlayPass& p) { return p.id == id; }), passes.end());
}

// Uploads the camera's matrices and lights at once, with no shadows, and remembers the view for
// the draws that follow.
void Renderer::SetView(const Camera& camera) {
    if (!Gl::Ready()) return;
    State& s = S();
    s.overlayView = RenderView::FromCamera(camera);
    // Kept so that DrawRenderers can bring these lights back after using its own.
    s.overlayLightMask = camera.cullingMask;
    // UI content is never fogged.
    UploadUniforms(BuildUniforms(s.overlayView, camera.cullingMask, ShadowState{}, false));
    BindShadowTexture(ShadowState{});
    const glm::vec4 r = camera.pixelRect();
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.z), static_cast<GLsizei>(r.w));
}

void Renderer::SetPixelView() {
    if (!Gl::Ready()) return;
    State& s = S();
    const glm::vec2 size(Display::width(), Display::height());
    s.overlayView = RenderView::Pixels(size);
    // An empty mask matches no light's cullingMask, so point lights are left out of the pixel
    // view.
    s.overlayLightMask = 0;
    UploadUniforms(BuildUniforms(s.overlayView, 0, ShadowState{}, false));
    BindShadowTexture(ShadowState{});
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

// GL refuses a negative width or height and would keep the former box, so they become 0, which
// clips everything.
void Renderer::SetClip(glm::ivec4 rect) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, std::max(rect.z, 0), std::max(rect.w, 0));
}

void Renderer::ClearClip() { glDisable(GL_SCISSOR_TEST); }

// Obeys the current clip: after SetClip only that rectangle loses its depth.
void Renderer::ClearDepth() {
    Gl::SetDepth(true, true, GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Renderer::DrawMesh(const MeshPtr& mesh, const Material& material, const glm::mat4& model, int subMesh, glm::vec4 tint) {
    if (!mesh || !Gl::Ready()) return;
    State& s = S();
    s.overlayList.Reset(s.overlayView);
    // A negative subMesh draws all parts; an index past the last one draws nothing.
    for (int i = 0; i < mesh->subMeshCount(); ++i)
        if (subMesh < 0 || i == subMesh) s.overlayList.AddMesh(nullptr, mesh, i, material, model, tint);
    DrawContext context = Context(s, s.overlayView);
    s.overlayList.Draw(context);
}

// Neither layer nor frustum is tested here: whatever the renderable collects is drawn.
void Renderer::DrawRenderer(Renderable& renderable) {
    if (!Gl::Ready()) return;
    State& s = S();
    s.overlayList.Reset(s.overlayView);
    renderable.Collect(s.overlayList);
    DrawContext context = Context(s, s.overlayView);
    s.overlayList.Draw(context);
}

void Renderer::DrawRenderers(const std::vector<Renderable*>& renderables, const std::vector<Light*>& lights) {
    if (!Gl::Ready() || renderables.empty()) return;
    State& s = S();
    // The union of the layers picks the lights, so a light that reaches one of these renderables
    // is applied to the whole group.
    int layers = 0;
    for (Renderable* r : renderables) layers |= r->layerBit();
    UploadUniforms(BuildUniforms(s.overlayView, layers, ShadowState{}, false, &lights));
    s.overlayList.Reset(s.overlayView);
    for (Renderable* r : renderables) r->Collect(s.overlayList);
    DrawContext context = Context(s, s.overlayView);
    s.overlayList.Draw(context);
    // Puts back the lights of the current view, which later draws in the same pass rely on.
    UploadUniforms(BuildUniforms(s.overlayView, s.overlayLightMask, ShadowState{}, false));
}

void Renderer::DrawGeometry(const Material& material, const GpuVertex* vertices, size_t vertexCount,
                            const uint32_t* indices, size_t indexCount, Texture* mainTexture) {
    if (!Gl::Ready() || indexCount == 0) return;
    State& s = S();
    // The stream holds vertices of earlier calls, so the caller's indices must be moved past them:
    // with a base of 100, the indices 0, 1, 2 become 100, 101, 102.
    const uint32_t base = s.geometry.AddVertices(vertices, vertexCount);
    const uint32_t first = s.geometry.indexCount();
    std::vector<uint32_t> shifted(indices, indices + indexCount);
    for (uint32_t& i : shifted) i += base;
    s.geometry.AddIndices(shifted.data(), shifted.size());
    // The identity matrix leaves the vertices where they are, so they must already be in the space
    // of the current view.
    const MeshInstance instance = MeshInstance::From(glm::mat4(1.0f), material.color(), material.mainTextureST());
    const size_t offset = s.meshInstances.Append(&instance, sizeof instance);
    // The instance has to reach the GPU buffer before the draw reads it.
    const GLuint buffer = s.meshInstances.Flush();
    if (!material.Bind(VertexLayout::Mesh, mainTexture)) return;
    ApplyRenderState(*material.shader());
    s.geometry.Draw(first, static_cast<uint32_t>(indexCount), buffer, offset);
    ++s.stats.drawCalls;
    s.stats.triangles += static_cast<int>(indexCount / 3);
}

// Each step halves the size, up to five times, so downsample is rounded down to a power of two: 4
// takes two steps, 3 takes one (half size), and 32 or more ends at 1/32.
RenderTexturePtr Renderer::GrabFrame(int downsample) {
    State& s = S();
    if (!Gl::Ready() || !s.frame) return nullptr;
    // Copies from whatever framebuffer is bound, read with the frame's size; inside an overlay
    // pass that is the frame's draw target.
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    // Halving one step at a time averages every pixel (a single scaled copy would skip most).
    int steps = 0;
    while ((2 << steps) <= downsample && steps < 5) ++steps;
    GLuint source = static_cast<GLuint>(current);
    glm::ivec2 size(s.frame->width(), s.frame->height());
    RenderTexturePtr copy;
    for (int step = 0; step <= steps; ++step) {
        // The first copy keeps the full size, because a multisampled source can only be resolved
        // at equal size. A 1920 × 1080 frame then goes to 960 × 540 and 480 × 270, and a side
        // never drops below 1.
        const glm::ivec2 next = step == 0 ? size : glm::max(size / 2, glm::ivec2(1));
        if (s.grabChain.size() <= static_cast<size_t>(step)) s.grabChain.resize(static_cast<size_t>(step) + 1);
        RenderTexturePtr& level = s.grabChain[static_cast<size_t>(step)];
        if (!level || level->width() != next.x || level->height() != next.y) {
            level = std::make_shared<RenderTexture>(next.x, next.y, false);
            level->name = "grab";
        }
        if (!level->framebuffer()) return nullptr;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, level->framebuffer());
        // At exactly half size, linear sampling falls between four source pixels and averages
        // them.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, next.x, next.y, GL_COLOR_BUFFER_BIT, step == 0 ? GL_NEAREST : GL_LINEAR);
        source = level->framebuffer();
        size = next;
        copy = level;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(current));
    return copy;
}

// State keeps ownership, and a change of display size replaces the texture, so fetch the pointer
// anew instead of storing it.
RenderTexture* Renderer::frameTexture() { return S().frame.get(); }

std::vector<uint8_t> Renderer::ReadFramePixels(int& width, int& height) {
    State& s = S();
    // Both sizes are 0 whenever the result is empty.
    width = height = 0;
    if (!Gl::Ready() || !s.frame || !s.frame->framebuffer()) return {};
    width = s.frame->width();
    height = s.frame->height();
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frame->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; pictures start at the top.
    std::vector<uint8_t> pixels(rows.size());
    // Rows are copied in reverse: with a height of 3, row 0 of the picture comes from GL row 2.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride, pixels.data() + static_cast<size_t>(y) * stride);
    return pixels;
}

// Must run while the GL context is still current, since it deletes GL objects. The two target
// structs and the uniform buffer have no destructor that would free them, so they are released by
// hand before the State goes.
void Renderer::Shutdown() {
    auto& state = StatePointer();
    if (!state) return;
    state->msaa.Release();
    state->shadowMap.Release();
    state->noShadow.Release();
    if (state->ubo && Gl::Owns(state->uboGeneration)) glDeleteBuffers(1, &state->ubo);
    state.reset();
    // Comes after the reset, which lets go of the sky triangle that State held.
    GpuMeshes::Sweep();
}
