// Renderer: draws a frame. Every enabled camera draws, lowest depth first, into the frame
// (or into its target texture): the sun's shadow map when the quality level and the sun ask
// for one, the opaque queues batched into instanced draws, the sky, then the transparent
// queues back to front. Then the overlay passes run (the UI canvas), and the frame is shown.
// Only renderables that are enabled on active objects are visited, each culled by its
// cached world bounds.
//
// For the UI canvas and other overlays (call these inside an overlay pass):
//   AddOverlayPass(fn, order)   fn runs every frame after the cameras, lowest order first,
//                               with the frame bound and the pixel view current.
//   SetView(camera)             draw through a camera (its matrices, viewport and lights; the
//                               camera need not be enabled). SetPixelView(): x, y in pixels
//                               from the bottom-left corner, z ignored.
//   SetClip(rect) / ClearClip() scissor in frame pixels (x, y from the bottom-left).
//   ClearDepth()                so that 3D content inside a panel is not hidden by the city.
//   DrawMesh(mesh, material, matrix)   one mesh through the current view.
//   DrawRenderer(renderable)    a mesh, sprite, line or particle renderer (or terrain) drawn
//                               now through the current view; keep it off the main camera's
//                               cullingMask.
//   DrawRenderers(list, lights) several, sorted together (opaque, then transparent back to
//                               front), lit by `lights` alone: a UI model's content (the
//                               world's cameras skip renderers and lights of UI models).
//   QuadBatch (QuadBatch.h)     textured, coloured quads in batches, with a material.
//   GrabFrame(downsample)       a copy of what the frame holds so far, at 1/1, 1/2, 1/4...
//                               of its size (for the blur layer: "UI/Blur" over a 1/4 copy).
// Textures for the UI come from Texture::FromPixels / SetPixels; screen captures from
// ScreenCapture.h.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Mesh.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

class Camera;
class Light;
class Renderable;

class Renderer {
public:
    // Draws and shows one frame; does nothing when the display does not render. withOverlays
    // false draws the cameras alone, without the UI (pictures of the world for tests).
    static void RenderFrame(bool withOverlays = true);
    // Figures of the last finished frame.
    static const RenderStats& lastFrameStats();
    // The figures a frame would have, found by culling and batching alone (no GL calls, so
    // it works without a display): draw calls, instances, particles, CPU milliseconds.
    static RenderStats PrepareFrame();

    using PassId = int;
    static PassId AddOverlayPass(std::function<void()> pass, int order = 0);
    static void RemoveOverlayPass(PassId id);

    static void SetView(const Camera& camera);
    static void SetPixelView();
    static void SetClip(glm::ivec4 rect);  // x, y, width, height in frame pixels
    static void ClearClip();
    static void ClearDepth();
    static void DrawMesh(const MeshPtr& mesh, const Material& material, const glm::mat4& model, int subMesh = -1,
                         glm::vec4 tint = glm::vec4(1.0f));
    static void DrawRenderer(Renderable& renderable);
    static void DrawRenderers(const std::vector<Renderable*>& renderables, const std::vector<Light*>& lights);
    // Draws generated vertices (triangles, three indices each, counting from the first of
    // `vertices`) with a material through the current view.
    static void DrawGeometry(const Material& material, const GpuVertex* vertices, size_t vertexCount,
                             const uint32_t* indices, size_t indexCount, Texture* mainTexture = nullptr);
    // The copy is the renderer's own and is overwritten by the next grab of the same size.
    static RenderTexturePtr GrabFrame(int downsample = 1);

    // The finished frame (what the screen shows), for captures; null before the first frame.
    static RenderTexture* frameTexture();
    // Pixels of the finished frame, RGBA, row 0 at the top; empty when there is none.
    static std::vector<uint8_t> ReadFramePixels(int& width, int& height);

    // Releases every GPU object the renderer holds (before the display closes).
    static void Shutdown();
};
