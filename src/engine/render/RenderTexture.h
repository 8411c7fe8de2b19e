// RenderTexture: a texture that cameras render into (or that a screen capture is copied
// into). It exists only on the GPU; its framebuffer and depth buffer are released with the
// last owner, so a capture that nothing shows any more frees its memory.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

class RenderTexture : public Texture {
public:
    // depth: with a depth buffer (needed for 3D; captures go without).
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture() override;

    bool hasDepth() const { return depth_; }
    // The framebuffer to draw into, created on first use; 0 when GL is not ready.
    GLuint framebuffer();
    GLuint glHandle() override;

    // Live render textures in the process (captures included), for leak checks.
    static int liveCount();

private:
    bool Ensure();
    void Release();

    bool depth_;
    GLuint fbo_ = 0;
    GLuint depthBuffer_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;
