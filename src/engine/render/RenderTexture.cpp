/*
 * Builds the colour texture, framebuffer and optional depth buffer on first use, and again when Gl
 * no longer owns the old ones. Both accessors go through Ensure, so a caller gets either a
 * complete target or 0.
 */
#include "engine/render/RenderTexture.h"

#include "engine/Log.h"
#include "engine/render/Shader.h"

namespace {
int live = 0;
}

RenderTexture::RenderTexture(int width, int height, bool depth) : Texture(width, height, GpuOnly{}), depth_(depth) {
    ++live;
}

RenderTexture::~RenderTexture() {
    Release();
    --live;
}

int RenderTexture::liveCount() { return live; }

bool RenderTexture::Ensure() {
    if (!Gl::Ready()) return false;
    if (fbo_ && Gl::Owns(generation_)) return true;
    // Names that Gl does not own are forgotten, not deleted, since the same numbers may belong to
    // other objects in the current context.
    fbo_ = depthBuffer_ = 0;
    if (!EnsureHandle()) return false;
    Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, handle_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler();
    // The caller's framebuffer binding is saved and put back, so creating a target in the middle
    // of a frame does not redirect its drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle_, 0);
    if (depth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    // Must run before the old binding returns, because it examines the bound framebuffer.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Render texture '" + name + "' " + std::to_string(width_) + "x" + std::to_string(height_) +
                        " cannot be drawn into");
        // Clears the half-built objects, so a later call tries again from the start.
        Release();
        return false;
    }
    return true;
}

void RenderTexture::Release() {
    if (Gl::Owns(generation_)) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    }
    fbo_ = depthBuffer_ = 0;
    ReleaseHandle();
}

GLuint RenderTexture::framebuffer() { return Ensure() ? fbo_ : 0; }

GLuint RenderTexture::glHandle() {
    if (!Ensure()) return 0;
    if (samplerDirty_) {
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, handle_);
        ApplySampler();
    }
    return handle_;
}
