/*
 * Turns queued input events into one touch, mouse and key state per frame. The Queue functions
 * append to one shared list and change nothing else; NewFrame clears last frame's edges, replays
 * the list in arrival order and then calls the frame listener. An event that would undo a press or
 * release made in the same frame goes back on the list for the next one. The getters read only the
 * result, so between two NewFrame calls their answers change only through Reset. The left mouse
 * button can also appear as a touch, under a source number of its own.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <unordered_set>

#include "engine/Log.h"

namespace {
// Marks the mouse's entry in touchSources, and its entry in the held-back set. A touch queued
// under this number would be taken for the mouse.
constexpr int64_t kMouseSource = std::numeric_limits<int64_t>::min();
constexpr int kMouseFingerId = -1;
constexpr int kButtons = 3;
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// One record serves all kinds of event, and `kind` tells which fields count. For Wheel, `position`
// holds the notches turned, not a place on the screen.
struct QueuedEvent {
    enum class Kind { Touch, MouseMove, MouseButton, Wheel, Key } kind = Kind::Touch;
    int64_t source = 0;
    PointerAction action = PointerAction::Move;
    glm::vec2 position{0.0f};
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
};

std::vector<QueuedEvent> queue;
// Entry i is the source of touch i, so each insert or erase must be made in both lists.
std::vector<int64_t> touchSources;  // parallel to Input::touches()
// Held lasts from press to release; Down and Up are true only for the frame of the change. The key
// bitsets work the same way.
bool mouseHeld[kButtons] = {}, mouseDown[kButtons] = {}, mouseUp[kButtons] = {};
std::bitset<kKeyCount> keyHeld, keyDown, keyUp;
void (*frameListener)() = nullptr;
void (*resetListener)() = nullptr;

bool Lifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }
bool ValidButton(int button) { return button >= 0 && button < kButtons; }
}  // namespace

Touch Input::GetTouch(int index) {
    // A bad index is logged and yields a default Touch, so callers should go by touchCount()
    // rather than by the result.
    if (index < 0 || index >= touchCount()) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(touchCount()) + " touches)");
        return {};
    }
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && mouseUp[button]; }

// Touches stay in the order they went down. When the first one leaves the list the next becomes
// primary, and as it was pressed in an earlier frame, no new press is reported for it.
bool Input::primaryPointerHeld() { return !touches_.empty() && !Lifted(touches_.front().phase); }
bool Input::primaryPointerPressed() { return !touches_.empty() && touches_.front().phase == TouchPhase::Began; }
bool Input::primaryPointerReleased() { return !touches_.empty() && Lifted(touches_.front().phase); }
glm::vec2 Input::primaryPointerPosition() { return touches_.empty() ? mousePosition_ : touches_.front().position; }

// The range check comes first because the bitset's operator[] does not check its index.
bool Input::GetKey(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count && keyHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count && keyDown[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count && keyUp[KeyIndex(key)]; }
bool Input::anyKey() { return keyHeld.any(); }

void Input::QueueTouch(int64_t source, PointerAction action, glm::vec2 position) {
    queue.push_back({.kind = QueuedEvent::Kind::Touch, .source = source, .action = action, .position = position});
}

void Input::QueueMouseMove(glm::vec2 position) {
    queue.push_back({.kind = QueuedEvent::Kind::MouseMove, .position = position});
}

void Input::QueueMouseButton(int button, bool down, glm::vec2 position) {
    // Invalid buttons are dropped here, so NewFrame can index the button arrays without checking
    // again.
    if (ValidButton(button))
        queue.push_back({.kind = QueuedEvent::Kind::MouseButton, .position = position, .button = button, .down = down});
}

void Input::QueueMouseWheel(glm::vec2 notches) {
    queue.push_back({.kind = QueuedEvent::Kind::Wheel, .position = notches});
}

void Input::QueueKey(KeyCode key, bool down) {
    if (key != KeyCode::None && key < KeyCode::Count)
        queue.push_back({.kind = QueuedEvent::Kind::Key, .down = down, .key = key});
}

// Events that NewFrame held back count too: after a tap queued within one frame, this is still
// true once the press has been applied.
bool Input::HasQueuedTouch(int64_t source) {
    return std::any_of(queue.begin(), queue.end(),
                       [&](const QueuedEvent& e) { return e.kind == QueuedEvent::Kind::Touch && e.source == source; });
}

bool Input::HasQueuedKey(KeyCode key) {
    return std::any_of(queue.begin(), queue.end(),
                       [&](const QueuedEvent& e) { return e.kind == QueuedEvent::Kind::Key && e.key == key; });
}

namespace {
// Index of the listed touch of `source` (lifted or not), or -1.
int FindTouch(int64_t source) {
    for (size_t i = 0; i < touchSources.size(); ++i)
        if (touchSources[i] == source) return static_cast<int>(i);
    return -1;
}

// With 0 and 2 listed the answer is 1. A lifted finger keeps its number until it leaves the list,
// and the mouse's -1 is never handed out.
int LowestFreeFingerId(const std::vector<Touch>& touches) {
    for (int id = 0;; ++id)
        if (std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; })) return id;
}

bool AnyFingerDown(const std::vector<Touch>& touches) {
    for (size_t i = 0; i < touches.size(); ++i)
        if (touchSources[i] != kMouseSource && !Lifted(touches[i].phase)) return true;
    return false;
}
}  // namespace

void Input::NewFrame() {
    // What happened last frame is over: lifted fingers leave the list, the rest stand still.
    for (size_t i = touches_.size(); i-- > 0;) {
        if (Lifted(touches_[i].phase)) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchSources.erase(touchSources.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    std::fill(std::begin(mouseUp), std::end(mouseUp), false);
    keyDown.reset();
    keyUp.reset();
    wheel_ = glm::vec2(0.0f);

    // Events that would give something a second press or release this frame wait, together
    // with everything after them from the same source, so their order is kept.
    std::vector<QueuedEvent> pending;
    // The swap leaves `queue` empty, so held-back events can be appended to it while `pending` is
    // being walked. They end up ahead of whatever is queued later.
    pending.swap(queue);
    std::unordered_set<int64_t> heldBack;  // touch sources; the mouse is kMouseSource
    std::bitset<kKeyCount> keysHeldBack;
    // Several moves in one frame add up: from x 10 to 13 to 15 gives a delta of 5. Only a
    // Stationary touch becomes Moved, so a finger that goes down and slides in the same frame
    // still shows Began.
    auto moveTouch = [&](int index, glm::vec2 position) {
        Touch& t = touches_[static_cast<size_t>(index)];
        if (position != t.position && t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
        t.deltaPosition += position - t.position;
        t.position = position;
    };
    auto beginTouch = [&](int64_t source, int fingerId, glm::vec2 position) {
        touches_.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
        touchSources.push_back(source);
    };

    for (const QueuedEvent& e : pending) {
        switch (e.kind) {
            case QueuedEvent::Kind::Touch: {
                // Once one event of a source waits, its later ones must wait too, or a move could
                // overtake the release before it.
                if (heldBack.count(e.source)) {
                    queue.push_back(e);
                    break;
                }
                const int index = FindTouch(e.source);
                const bool listed = index >= 0;
                // The Ended for an unlisted source is only a filler; each branch tests `listed`
                // before it relies on the phase.
                const TouchPhase phase = listed ? touches_[static_cast<size_t>(index)].phase : TouchPhase::Ended;
                if (e.action == PointerAction::Down) {
                    if (listed && Lifted(phase)) {  // lifted this very frame: press again next frame
                        heldBack.insert(e.source);
                        queue.push_back(e);
                    } else if (listed) {
                        // A second Down without an Up between them counts as a move and keeps the
                        // finger number.
                        moveTouch(index, e.position);
                    } else {
                        beginTouch(e.source, LowestFreeFingerId(touches_), e.position);
                    }
                } else if (e.action == PointerAction::Move) {
                    if (listed && !Lifted(phase)) moveTouch(index, e.position);
                } else if (listed && !Lifted(phase)) {
                    if (phase == TouchPhase::Began) {  // pressed this very frame: release next frame
                        heldBack.insert(e.source);
                        queue.push_back(e);
                    } else {
                        // The move comes first so that the delta includes the last stretch; the
                        // phase it may set is then overwritten.
                        moveTouch(index, e.position);
                        touches_[static_cast<size_t>(index)].phase =
                            e.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                    }
                }
                break;
            }
            case QueuedEvent::Kind::MouseMove: {
                if (heldBack.count(kMouseSource)) {
                    queue.push_back(e);
                    break;
                }
                mousePosition_ = e.position;
                const int index = FindTouch(kMouseSource);
                // The cursor position follows each applied move, but a touch moves only while the
                // mouse is acting as one.
                if (index >= 0 && !Lifted(touches_[static_cast<size_t>(index)].phase)) moveTouch(index, e.position);
                break;
            }
            case QueuedEvent::Kind::MouseButton: {
                const int b = e.button;
                // All buttons and moves of the mouse share one held-back mark, so a waiting left
                // release also delays a right press queued after it. The wheel is not delayed.
                if (heldBack.count(kMouseSource) || (e.down && mouseUp[b]) || (!e.down && mouseDown[b])) {
                    heldBack.insert(kMouseSource);
                    queue.push_back(e);
                    break;
                }
                if (e.down == mouseHeld[b]) break;  // a repeat, or a release we never saw pressed
                mousePosition_ = e.position;
                mouseHeld[b] = e.down;
                (e.down ? mouseDown : mouseUp)[b] = true;
                // Only the left button can act as a touch.
                if (b != 0) break;
                const int index = FindTouch(kMouseSource);
                // The touch starts only at the press. If a finger is down at that moment, the
                // button counts as held but no touch appears, even if the finger lifts before the
                // button does; the release then finds no touch to end.
                if (e.down && index < 0 && !AnyFingerDown(touches_)) {
                    beginTouch(kMouseSource, kMouseFingerId, e.position);
                } else if (!e.down && index >= 0) {
                    moveTouch(index, e.position);
                    touches_[static_cast<size_t>(index)].phase = TouchPhase::Ended;
                }
                break;
            }
            case QueuedEvent::Kind::Wheel: wheel_ += e.position; break;
            case QueuedEvent::Kind::Key: {
                const size_t k = KeyIndex(e.key);
                // Down, up, down of one key queued together take three frames: the press shows in
                // the first, the release in the second, the new press in the third. Each key waits
                // on its own, so other keys are not delayed.
                if (keysHeldBack[k] || (e.down && keyUp[k]) || (!e.down && keyDown[k])) {
                    keysHeldBack[k] = true;
                    queue.push_back(e);
                    break;
                }
                if (e.down == keyHeld[k]) break;  // auto-repeat, or a release we never saw pressed
                keyHeld[k] = e.down;
                (e.down ? keyDown : keyUp)[k] = true;
                break;
            }
        }
    }
    // Runs last, so the listener sees the finished state of this frame.
    if (frameListener) frameListener();
}

// The listeners themselves stay registered, and the reset listener runs once everything is
// cleared.
void Input::Reset() {
    queue.clear();
    touches_.clear();
    touchSources.clear();
    std::fill(std::begin(mouseHeld), std::end(mouseHeld), false);
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    std::fill(std::begin(mouseUp), std::end(mouseUp), false);
    keyHeld.reset();
    keyDown.reset();
    keyUp.reset();
    mousePosition_ = wheel_ = glm::vec2(0.0f);
    if (resetListener) resetListener();
}

// Replaces both listeners at once; null means no call.
void Input::SetFrameListener(void (*onFrame)(), void (*onReset)()) {
    frameListener = onFrame;
    resetListener = onReset;
}
