// Input: what the fingers, the mouse and the keys do, as one consistent state per frame.
// Platform events and the script runner's synthetic touches are queued as they arrive and
// applied at the start of the next frame (World::Frame calls NewFrame), so every handler of a
// frame sees the same touches. Screen pixels: origin bottom-left, y up.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;            // lowest free number when the finger went down; the mouse is -1
    glm::vec2 position{0.0f};    // screen pixels
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game and the desktop shortcuts read. Escape doubles as the device's back key.
enum class KeyCode {
    None, Escape, Space, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class PointerAction { Down, Move, Up, Cancel };

class Input {
public:
    // Fingers on the screen this frame. A finger that lifted this frame is still listed, with
    // phase Ended. While the left mouse button is held and it went down with no finger on the
    // screen, the mouse is listed too, as finger -1.
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }

    // The mouse itself. Buttons: 0 left, 1 right, 2 middle.
    static glm::vec2 mousePosition() { return mousePosition_; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel notches turned this frame (y > 0: away from the user).
    static glm::vec2 mouseScrollDelta() { return wheel_; }

    // The primary pointer: the first listed touch (which is the mouse when it acts as one).
    static bool primaryPointerHeld();
    static bool primaryPointerPressed();   // went down this frame
    static bool primaryPointerReleased();  // came up this frame
    // The first touch's position, or the mouse's when there is no touch.
    static glm::vec2 primaryPointerPosition();

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // came up this frame
    static bool anyKey();

    // Feeding. `source` tells fingers apart (the platform's finger id, or a script's); a source
    // gets a finger number when it goes down and frees it when it comes up. One frame shows at
    // most one press and one release per finger, key or button: a release queued in the frame
    // of its press waits for the next frame, so a quick tap is never lost.
    static void QueueTouch(int64_t source, PointerAction action, glm::vec2 position);
    static void QueueMouseMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool down, glm::vec2 position);
    static void QueueMouseWheel(glm::vec2 notches);
    static void QueueKey(KeyCode key, bool down);
    // Whether events of this touch source are still waiting to be applied.
    static bool HasQueuedTouch(int64_t source);
    static bool HasQueuedKey(KeyCode key);

    // Applies what was queued since the last frame, then runs the frame listener.
    static void NewFrame();
    // Forgets every touch, key and queued event (a new World starts clean).
    static void Reset();
    // The one consumer that runs right after the state is updated: the UI's event system.
    static void SetFrameListener(void (*onFrame)(), void (*onReset)());

private:
    static inline std::vector<Touch> touches_;
    static inline glm::vec2 mousePosition_{0.0f};
    static inline glm::vec2 wheel_{0.0f};
};
