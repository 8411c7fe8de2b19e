// UiPass: draws the UI canvases over the frame, after the cameras: the canvas draw list
// (UiDrawList) batch by batch in its order, each canvas through its UI camera (or, without
// one, in the pixel view overlays start in, which is where such a canvas places its graphics).
// Quads draw with their material ("UI/Default" unless a graphic set its own), their texture
// and their clip rect; a material that reads the frame (such as "UI/Blur") is given a copy of
// the frame as drawn so far, at a quarter of its size; a UI model clears the depth buffer and
// draws its renderers, lit by its own lights.
#pragma once

namespace UiPass {
// Adds the pass to the renderer; later calls do nothing.
void Install();
}  // namespace UiPass
