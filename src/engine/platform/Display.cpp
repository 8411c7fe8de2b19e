/*
 * Owns the one window and GL context of the process as static state. Open closes what was there,
 * then sets up video, window and context in that order, each needing the one before; a failure
 * leaves opened_ false. NoRender stops before any of this, so the calls below check for a window,
 * context or mode first.
 */
#include "engine/platform/Display.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/Log.h"

bool Display::Open(DisplayMode mode, int width, int height, const std::string& title) {
    Close();
    mode_ = mode;
    // Without rendering these requested values stay as the screen size; otherwise the drawable's
    // real size replaces them further down.
    width_ = width;
    height_ = height;
    if (mode == DisplayMode::NoRender) {
        opened_ = true;
        return true;
    }
    // A browser has no offscreen driver: there a headless run draws into the page's canvas,
    // which nobody needs to look at.
#if !defined(__EMSCRIPTEN__)
    if (mode == DisplayMode::Headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif
    // Video and the GL driver start once and stay for the whole process: GL drivers leak
    // when they are unloaded, and a reopened display (tests do this) starts faster.
    static bool videoStarted = false;
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Debug::LogError(std::string("The video system could not start: ") + SDL_GetError());
            return false;
        }
        SDL_GL_LoadLibrary(nullptr);
        // Set only after success, so a later Open tries again if video failed to start.
        videoStarted = true;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == DisplayMode::Window) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        Debug::LogError(std::string("The window could not be opened: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Debug::LogError(std::string("No OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // Close leaves this counter alone: a reopened display gets a new number, which marks handles
    // from the earlier context as stale.
    ++contextGeneration_;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    renderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
    // In pixels, not points: a 1280×720 window on a double-density screen gives 2560×1440.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    float ddpi = 0.0f;
    dpi_ = (mode == DisplayMode::Window && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) ? ddpi : 0.0f;
    opened_ = true;
    return true;
}

void Display::ShowError(const std::string& title, const std::string& message) {
    if (opened_ && mode_ == DisplayMode::Window)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window_);
}

void Display::Close() {
    // The context goes before the window it was made for. Both may be null, so closing twice, or
    // before the first Open, does nothing harmful.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    opened_ = false;
    renderer_.clear();
}

bool Display::softwareRenderer() {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer_.find(name) != std::string::npos) return true;
    return false;
}

void Display::Resized(int width, int height) {
    // An empty size is ignored and the last one kept, so width and height stay usable as divisors.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
}

void Display::SetVSync(bool on) {
    // The choice is not stored: a call without a context has no effect, and a new context needs it
    // again.
    if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Display::Present() {
    if (window_ && mode_ == DisplayMode::Window) SDL_GL_SwapWindow(window_);
}
