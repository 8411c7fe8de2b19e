#include "engine/platform/Application.h"

#include <SDL.h>

#include "engine/World.h"
#include "engine/platform/Display.h"

bool Application::PumpEvents(World& world) {
    if (!Display::isOpen() || Display::mode() == DisplayMode::NoRender) return !quitRequested_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: world.SendApplicationPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: world.SendApplicationPause(false); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    SDL_GL_GetDrawableSize(Display::window(), &w, &h);
                    Display::Resized(w, h);
                }
                break;
            default: break;
        }
    }
    return !quitRequested_;
}
