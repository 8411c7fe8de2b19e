/*
 * Takes the last drawn frame either as a GPU-side copy in a new texture or as pixels read back and
 * written to a PNG file. The two paths share only the renderer's frame, and both return a failure
 * value when there is none.
 */
#include "engine/render/ScreenCapture.h"

#include <stb_image_write.h>

#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace ScreenCapture {

RenderTexturePtr CaptureScreenshotAsTexture() {
    RenderTexture* frame = Renderer::frameTexture();
    if (!frame || !Gl::Ready() || !frame->framebuffer()) {
        Debug::LogError("Screen capture: no frame has been drawn");
        return nullptr;
    }
    auto copy = std::make_shared<RenderTexture>(frame->width(), frame->height(), false);
    copy->name = "screen capture";
    const GLuint target = copy->framebuffer();
    if (!target) return nullptr;
    GLint current = 0;
    // The blit needs separate read and draw bindings. This query gives the draw binding, and
    // binding it to GL_FRAMEBUFFER afterwards sets both targets to it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, frame->width(), frame->height(), 0, 0, frame->width(), frame->height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(current));
    return copy;
}

bool CaptureScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = Renderer::ReadFramePixels(width, height);
    if (pixels.empty()) {
        Debug::LogError("Screenshot " + path + ": no frame has been drawn (is rendering off?)");
        return false;
    }
    // The screen shows no transparency.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Rows are tightly packed, so the stride is four bytes per pixel: a width of 800 gives 3200.
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Debug::LogError("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace ScreenCapture
