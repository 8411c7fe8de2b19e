// ScreenCapture: the picture on the screen, as a texture (for a still background behind UI
// panels) or as a PNG file. Both take the last finished frame, UI included. A captured
// texture lives on the GPU until its last owner lets it go.
#pragma once

#include <string>

#include "engine/render/RenderTexture.h"

namespace ScreenCapture {
// Null (with a logged error) when no frame has been drawn.
RenderTexturePtr CaptureScreenshotAsTexture();
// False (logged) when there is no frame or the file cannot be written.
bool CaptureScreenshot(const std::string& path);
}  // namespace ScreenCapture
