// Display: the SDL window (or an offscreen surface when headless) with its OpenGL ES 3.0
// context, the screen size and density.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

enum class DisplayMode {
    Window,    // a real window on the desktop or the device screen
    Headless,  // an offscreen GL surface: renders, shows nothing
    NoRender,  // no video at all: logic and physics only
};

class Display {
public:
    // Opens the display; false (with the reason logged) when it cannot.
    static bool Open(DisplayMode mode, int width, int height, const std::string& title = "Rubble");
    static void Close();
    static DisplayMode mode() { return mode_; }
    static bool isOpen() { return opened_; }
    // Whether frames are drawn at all (false for NoRender).
    static bool renders() { return opened_ && mode_ != DisplayMode::NoRender; }

    static int width() { return width_; }
    static int height() { return height_; }
    // Dots per inch of the screen, 0 when unknown.
    static float dpi() { return dpi_; }
    // Called when the window changes size.
    static void Resized(int width, int height);
    static void SetVSync(bool on);
    // Tells the player about a problem that ends the game, in a box over the window; nothing
    // when there is no window (the caller writes the message to the console too).
    static void ShowError(const std::string& title, const std::string& message);
    static void Present();
    static SDL_Window* window() { return window_; }
    // Grows each time a GL context is created, so that GPU objects made in an earlier context
    // know that their handles are gone.
    static uint64_t contextGeneration() { return contextGeneration_; }
    static bool hasContext() { return context_ != nullptr; }
    // The GL driver's name for the renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty
    // without a context; and whether it draws on the CPU (slow: phone-like presets suit it).
    static const std::string& rendererName() { return renderer_; }
    static bool softwareRenderer();

private:
    static inline DisplayMode mode_ = DisplayMode::NoRender;
    static inline bool opened_ = false;
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 0.0f;
    static inline SDL_Window* window_ = nullptr;
    static inline void* context_ = nullptr;
    static inline uint64_t contextGeneration_ = 0;
    static inline std::string renderer_;
};
