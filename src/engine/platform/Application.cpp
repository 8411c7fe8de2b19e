/*
 * Drives the game loop and stands between the platform and the engine. Run calls start, then step
 * until it returns false, then finish; the browser build keeps that order through page callbacks.
 * PumpEvents drains SDL's queue: quit, pause and resize are handled there, the rest goes through
 * FeedInput, which turns positions into y-up pixels and keys into KeyCode values before queueing
 * them in Input. Quitting is a shared flag that PumpEvents reports; the loop itself ends only when
 * step says so.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Display.h"
#include "engine/platform/SaveStorage.h"

namespace {
KeyCode ToKeyCode(SDL_Keycode key) {
    // Offsets carry over between the enums, so SDLK_c becomes A + 2; KeyCode must keep its
    // letters, digits and function keys in unbroken runs for this to hold.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the device's back key
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Window coordinates (points, y down) to screen pixels (y up).
glm::vec2 MouseToScreen(int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(Display::window(), &w, &h);
    // On a high-density screen the window has fewer points than pixels. With a 640×360 window
    // drawn at 1280×720, a click at (100, 50) becomes (200, 620). A window size of 0 falls back to
    // a factor of 1 instead of dividing by it.
    const float sx = w > 0 ? static_cast<float>(Display::width()) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Display::height()) / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(Display::height()) - static_cast<float>(y) * sy};
}

// SDL also reports each finger as a mouse, and may report the mouse as a finger: Input does
// that mapping itself, so those copies are dropped here.
void FeedInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) Input::QueueMouseMove(MouseToScreen(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                           : -1;
            Input::QueueMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                    MouseToScreen(event.button.x, event.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped scrolling SDL reports the deltas negated; this restores the usual sign.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueMouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                         : event.type == SDL_FINGERUP ? PointerAction::Up
                                                                      : PointerAction::Move;
            // Finger coordinates are 0..1 of the screen, y down.
            const glm::vec2 at(event.tfinger.x * static_cast<float>(Display::width()),
                               (1.0f - event.tfinger.y) * static_cast<float>(Display::height()));
            // Finger ids are told apart only within one touch device, so the device id is mixed
            // in: device 2, finger 3 gives 2000009. Down, move and up of one finger must yield the
            // same id.
            Input::QueueTouch(static_cast<int64_t>(event.tfinger.touchId) * 1000003 + event.tfinger.fingerId, action, at);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys make SDL send repeated key-downs; dropping them leaves one down and one up
            // per press. Unmapped keys are still queued, as KeyCode::None.
            if (!event.key.repeat) Input::QueueKey(ToKeyCode(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        default: break;
    }
}
}  // namespace

bool Application::PumpEvents(World& world) {
    // Without a window there are no events to read, but a quit asked for through Quit still has to
    // be reported.
    if (!Display::isOpen() || Display::mode() == DisplayMode::NoRender) return !quitRequested_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            // Only the flag is set, so the events queued behind the quit are still handled in this
            // call.
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: world.SendApplicationPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: world.SendApplicationPause(false); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    // Display keeps its size in pixels, while the event carries window points, so
                    // the drawable is asked instead.
                    SDL_GL_GetDrawableSize(Display::window(), &w, &h);
                    Display::Resized(w, h);
                }
                break;
            default: FeedInput(event); break;
        }
    }
    return !quitRequested_;
}

bool Application::OpenURL(std::string_view url) {
    // The lowercase copy serves the scheme test alone; the address is opened as given, since paths
    // can be case-sensitive.
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool allowedScheme = lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("market://");
    const bool plain = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F || c == ' '; });
    if (!allowedScheme || !plain) {
        Debug::LogError("OpenURL refused '" + std::string(url) + "': only http, https and market addresses open");
        return false;
    }
    // Recorded before the attempt, so the address stays in lastOpenedURL even when the platform
    // then fails to open it.
    lastOpenedURL_ = std::string(url);
    if (Display::mode() != DisplayMode::Window) {
        Debug::Log("OpenURL " + lastOpenedURL_ + " (not opened: no window)");
        return true;
    }
    if (SDL_OpenURL(lastOpenedURL_.c_str()) != 0) {
        Debug::LogError("OpenURL could not open " + lastOpenedURL_ + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool Application::isMobilePlatform() {
#if defined(__ANDROID__)
    return true;
#else
    return simulateMobile_;
#endif
}

#if defined(__EMSCRIPTEN__)

int Application::Run(const std::string& saveFolder, Loop loop) {
    // Kept until the last frame: the calls below return long before the game ends.
    static std::unique_ptr<Loop> running;
    // Being static also lets the lambdas below reach the loop without capturing anything.
    running = std::make_unique<Loop>(std::move(loop));
    SaveStorage::Load(saveFolder, [] {
        // A failed start skips finish and the page hooks: the page gets the exit code and the loop
        // is released.
        if (const int failed = running->start()) {
            BrowserPage::GameEnded(failed);
            running.reset();
            return;
        }
        // Following starts only after start has succeeded, because BrowserPage drops visibility
        // and Back events until Open.
        BrowserPage::Open();
        BrowserPage::RunFrames(running->realTime, [] {
            if (running->step()) return true;
            // finish runs before the flush so that whatever it saves is included. The loop is
            // released last, and returning false cancels the page's frame callback, so step is not
            // called on it again.
            const int code = running->finish();
            BrowserPage::Close();
            SaveStorage::Flush();
            BrowserPage::GameEnded(code);
            running.reset();
            return false;
        });
    });
    return 0;
}

#else

int Application::Run(const std::string&, Loop loop) {
    // The save folder is on disk: nothing to load first.
    if (const int failed = loop.start()) return failed;
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto frameBegin = Clock::now();
        if (!loop.step()) break;
        // At 90 frames per second the budget is about 11.1 ms: a step of 4 ms sleeps for the other
        // 7.1. A step that overruns does not sleep, and the lost time is not caught up, as the
        // next frame measures from its own start. The test for a positive rate also guards the
        // division.
        if (Display::mode() == DisplayMode::Window && targetFrameRate_ > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / targetFrameRate_);
            std::this_thread::sleep_until(frameBegin + std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
    return loop.finish();
}

#endif
