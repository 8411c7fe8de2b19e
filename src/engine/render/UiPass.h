// UiPass: draws the UI canvases over the frame, after the cameras: the canvas draw list
// (BuildUiDrawList) batch by batch in its order, with the "UI/Default" material, the glyph
// atlas as its texture and each batch's clip rect. Canvases place their graphics in screen
// pixels (x right, y up from the bottom-left corner), which is the pixel view overlays start in.
#pragma once

namespace UiPass {
// Adds the pass to the renderer; later calls do nothing.
void Install();
}  // namespace UiPass
