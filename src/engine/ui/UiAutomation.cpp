/*
 * Lets scripts work the UI by feeding touches, wheel turns and keys into Input, so they take the
 * same route as queued player input. Commands that name a control look it up by path, aim at its
 * centre on the screen and queue a touch there. Most commands then hold the script until Input has
 * taken what was queued. `press` and `drag` leave an entry in pressedByName, which `release` needs
 * to lift the same finger.
 */
#include "engine/ui/UiAutomation.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
// Touch sources of script fingers, far from any the platform hands out.
constexpr int64_t kTapSource = int64_t{1} << 48;
constexpr int64_t kPressSourceBase = kTapSource + 1;
// `touch` adds its finger number to this base, so finger 2 is 2^50 + 2. Presses count up from just
// above 2^48, which leaves the two ranges far apart.
constexpr int64_t kTouchSourceBase = int64_t{1} << 50;

// When set, this is asked anew on each search, and the panel it returns is searched before the
// canvases.
std::function<Transform*()> focusedPanel;

struct Pressed {
    int64_t source;
    glm::vec2 at;
    bool dragged = false;  // a dragging finger lifts where it was dragged to
};
// The key is the name exactly as the script wrote it: a control pressed as "Menu/Play" cannot be
// released as "Play".
std::map<std::string, Pressed, std::less<>> pressedByName;
int64_t nextPressSource = kPressSourceBase;

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // `<=` lets an empty path, or the end after a trailing slash, produce an empty last part
    // instead of being dropped.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool Matches(const Transform* t, const std::vector<std::string>& parts) {
    // Compares from the last part upwards, so a path may start at any ancestor: "Menu/Play" fits a
    // Play whose parent is Menu, wherever Menu itself sits.
    for (size_t i = parts.size(); i-- > 0;) {
        if (!t || t->gameObject()->name() != parts[i]) return false;
        t = t->parent();
    }
    return true;
}

// Searches a subtree from the top of the draw order down (children last to first, then the
// parent), as the finger would meet the objects.
RectTransform* Search(const Transform* t, const std::vector<std::string>& parts, bool includeHidden) {
    // Checking activeSelf is enough here, because an inactive parent has already ended the descent
    // into its children.
    if (!includeHidden && !t->gameObject()->activeSelf()) return nullptr;
    const std::vector<Transform*>& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (RectTransform* found = Search(*it, parts, includeHidden)) return found;
    RectTransform* rect = RectTransform::Of(t->gameObject());
    return rect && Matches(t, parts) ? rect : nullptr;
}

RectTransform* SearchEverywhere(const std::vector<std::string>& parts, bool includeHidden) {
    if (focusedPanel) {
        const Transform* panel = focusedPanel();
        // Search looks only at the panel and below, so inactive ancestors of the panel have to be
        // ruled out here.
        if (panel && (includeHidden || panel->gameObject()->activeInHierarchy()))
            if (RectTransform* found = Search(panel, parts, includeHidden)) return found;
    }
    const std::vector<Canvas*> canvases = Canvas::ActiveInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (RectTransform* found = Search((*it)->transform(), parts, includeHidden)) return found;
    return nullptr;
}

ScriptResult WaitForTouch(int64_t source) {
    // The script polls this, so its next command starts only when no touch of this source is left
    // in the queue.
    return ScriptResult::WaitUntil([source] { return !Input::HasQueuedTouch(source); });
}

// Finds the control a command names, or the failure that ends the script.
bool Locate(const ScriptLine& line, RectTransform*& control, ScriptResult& failure, size_t extraArgs = 0) {
    // The control's name is one argument and extraArgs counts those after it, so `drag` passes 2
    // and needs three in all.
    if (line.argCount() != 1 + extraArgs) {
        failure = ScriptResult::Fail(line.words[0] + " needs the name of a control" + (extraArgs ? " and DX DY" : ""));
        return false;
    }
    std::string whyNot;
    control = UiAutomation::FindControl(line.arg(0), &whyNot);
    if (!control) failure = ScriptResult::Fail(whyNot);
    return control != nullptr;
}
}  // namespace

namespace UiAutomation {

void SetFocusedPanelProvider(std::function<Transform*()> provider) { focusedPanel = std::move(provider); }

RectTransform* FindControl(std::string_view path, std::string* whyNot) {
    const std::vector<std::string> parts = SplitPath(path);
    if (RectTransform* found = SearchEverywhere(parts, false)) return found;
    // The second search, which includes hidden objects, serves only to word the failure; its
    // result is never returned as a control.
    if (whyNot) {
        *whyNot = SearchEverywhere(parts, true) ? "the control '" + std::string(path) + "' is hidden"
                                                : "there is no control '" + std::string(path) + "' on the canvas";
    }
    return nullptr;
}

glm::vec2 ScreenCentre(const RectTransform& control) {
    const Canvas* canvas = Canvas::Of(control.transform());
    const glm::vec3 world = control.transform()->TransformPoint(glm::vec3(control.rect().center(), 0.0f));
    // Without a canvas there is no projection to apply, so world x and y are used as the screen
    // position.
    return canvas ? glm::vec2(canvas->WorldToScreenPoint(world)) : glm::vec2(world);
}

GameObject* CoveringObject(const RectTransform& control) {
    const RaycastResult hit = EventSystem::Raycast(ScreenCentre(control));
    GameObject* touched = hit.gameObject.get();
    // A hit on the control or on anything inside it, such as a button's label, does not count as
    // covering. Null also comes back when the ray hits nothing.
    for (const Transform* t = touched ? touched->transform() : nullptr; t; t = t->parent())
        if (t == control.transform()) return nullptr;
    return touched;
}

void RegisterCommands() {
    ScriptCommands::Register("tap", "tap NAME", [](const ScriptLine& line) {
        RectTransform* control = nullptr;
        ScriptResult failure;
        if (!Locate(line, control, failure)) return failure;
        const glm::vec2 at = ScreenCentre(*control);
        // Down and up are queued together at one point, and the wait below ends when neither is
        // queued any more.
        Input::QueueTouch(kTapSource, PointerAction::Down, at);
        Input::QueueTouch(kTapSource, PointerAction::Up, at);
        return WaitForTouch(kTapSource);
    });
    ScriptCommands::Register("press", "press NAME", [](const ScriptLine& line) {
        RectTransform* control = nullptr;
        ScriptResult failure;
        if (!Locate(line, control, failure)) return failure;
        // A second press under the same name would overwrite the entry and lose the source needed
        // to lift the first finger.
        if (pressedByName.count(line.arg(0))) return ScriptResult::Fail("'" + line.arg(0) + "' is pressed already");
        // Each press takes a new source, so several controls can be held at once.
        const Pressed pressed{nextPressSource++, ScreenCentre(*control)};
        pressedByName[line.arg(0)] = pressed;
        Input::QueueTouch(pressed.source, PointerAction::Down, pressed.at);
        return WaitForTouch(pressed.source);
    });
    ScriptCommands::Register("drag", "drag NAME DX DY", [](const ScriptLine& line) {
        RectTransform* control = nullptr;
        ScriptResult failure;
        if (!Locate(line, control, failure, 2)) return failure;
        const auto dx = line.number_arg(1), dy = line.number_arg(2);
        if (!dx || !dy) return ScriptResult::Fail("drag needs the name of a control and DX DY in pixels");
        if (pressedByName.count(line.arg(0))) return ScriptResult::Fail("'" + line.arg(0) + "' is pressed already");
        // Down on the control's centre, then moved by (DX, DY) pixels and held there until
        // `release NAME`.
        const glm::vec2 from = ScreenCentre(*control);
        // `at` stores the end of the drag, not its start: from a centre of (200, 100), `drag NAME
        // 50 -20` goes down there and keeps (250, 80) for the move and the release.
        const Pressed pressed{nextPressSource++, from + glm::vec2(static_cast<float>(*dx), static_cast<float>(*dy)), true};
        pressedByName[line.arg(0)] = pressed;
        Input::QueueTouch(pressed.source, PointerAction::Down, from);
        // The move follows in a later frame, as a finger's does: a control follows a drag only
        // once it has been pressed.
        auto moved = std::make_shared<bool>(false);
        // Polled in three stages: wait until the down is taken, queue the move once, then wait
        // until the move is taken. The flag is held by shared pointer so that copies of this
        // function agree on whether the move was sent.
        return ScriptResult::WaitUntil([pressed, moved] {
            if (Input::HasQueuedTouch(pressed.source)) return false;
            if (*moved) return true;
            *moved = true;
            Input::QueueTouch(pressed.source, PointerAction::Move, pressed.at);
            return false;
        });
    });
    ScriptCommands::Register("release", "release NAME", [](const ScriptLine& line) {
        if (line.argCount() != 1) return ScriptResult::Fail("release needs the name of a control");
        auto it = pressedByName.find(line.arg(0));
        if (it == pressedByName.end()) return ScriptResult::Fail("'" + line.arg(0) + "' was not pressed");
        // Released over the control where it is now; if its press hid it, where it was.
        const RectTransform* control = FindControl(line.arg(0));
        // Copied before the erase, which invalidates `it`. With the entry gone, the name can be
        // pressed again.
        const Pressed pressed = it->second;
        pressedByName.erase(it);
        Input::QueueTouch(pressed.source, PointerAction::Up, control && !pressed.dragged ? ScreenCentre(*control) : pressed.at);
        return WaitForTouch(pressed.source);
    });
    ScriptCommands::Register("touch", "touch ID down|move|up X Y", [](const ScriptLine& line) {
        const auto id = line.number_arg(0), x = line.number_arg(2), y = line.number_arg(3);
        // The cast drops any fraction, so a finger number such as 1.5 differs from its cast value
        // and is refused, as are negative ones.
        if (line.argCount() != 4 || !id || !x || !y || *id < 0 || *id != static_cast<int64_t>(*id))
            return ScriptResult::Fail("touch needs a finger number, down, move or up, and X Y in pixels");
        const std::string& what = line.arg(1);
        PointerAction action;
        if (what == "down") {
            action = PointerAction::Down;
        } else if (what == "move") {
            action = PointerAction::Move;
        } else if (what == "up") {
            action = PointerAction::Up;
        } else {
            // An unknown action fails before anything is queued.
            return ScriptResult::Fail("touch: '" + what + "' is not down, move or up");
        }
        const int64_t source = kTouchSourceBase + static_cast<int64_t>(*id);
        Input::QueueTouch(source, action, {static_cast<float>(*x), static_cast<float>(*y)});
        return WaitForTouch(source);
    });
    ScriptCommands::Register("wheel", "wheel NOTCHES", [](const ScriptLine& line) {
        const auto notches = line.number_arg(0);
        if (line.argCount() != 1 || !notches) return ScriptResult::Fail("wheel needs a number of notches");
        // Positive turns the wheel away from the player: towards the ground in the game.
        Input::QueueMouseWheel({0.0f, static_cast<float>(*notches)});
        // There is no touch source to wait for here, so the script simply gives the wheel one
        // frame.
        return ScriptResult::WaitFrames(1);
    });
    ScriptCommands::Register("key", "key back", [](const ScriptLine& line) {
        if (line.argCount() != 1 || line.arg(0) != "back") return ScriptResult::Fail("key knows only 'back'");
        // The press and the release are queued together as one keystroke, and the script goes on
        // when neither is left in the queue.
        Input::QueueKey(KeyCode::Escape, true);
        Input::QueueKey(KeyCode::Escape, false);
        return ScriptResult::WaitUntil([] { return !Input::HasQueuedKey(KeyCode::Escape); });
    });
}

}  // namespace UiAutomation
