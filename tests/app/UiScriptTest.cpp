// The script commands that work the UI: they find controls as documented and drive the same
// event path as a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"

namespace {

// Shared by every Control in the file. Entries are appended in the order events are dispatched, so
// comparing the whole vector checks the order and also that no extra event came. It outlives each
// test, which is why SetUp clears it.
std::vector<std::string> journal;

struct Control : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::string label;
    void OnPointerDown(PointerEventData&) override { journal.push_back(label + ".down"); }
    void OnPointerUp(PointerEventData&) override { journal.push_back(label + ".up"); }
    void OnPointerClick(PointerEventData&) override { journal.push_back(label + ".click"); }
};

class UiScript : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        ScriptRunner::RegisterBuiltins();
        UiAutomation::RegisterCommands();
        Display::Resized(960, 540);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        panel = Add("panelMenu", canvas->transform(), {0, 0}, {600, 400}, "")->transform();
        Add("btnStart", panel, {0, 100}, {200, 80}, "panel start");
        Add("btnExit", panel, {0, -100}, {200, 80}, "exit");
        // A second btnStart drawn over the panel, and one out of sight.
        Add("btnStart", canvas->transform(), {-600, 0}, {100, 100}, "top start");
        // The control exists but is inactive, so a script naming it must fail as hidden, not as
        // missing.
        Add("btnAbout", canvas->transform(), {600, 0}, {100, 100}, "about")->SetActive(false);
        Add("btnFire", canvas->transform(), {700, -400}, {150, 150}, "fire");
        Add("joystickMove", canvas->transform(), {-700, -400}, {200, 200}, "stick");
    }
    void TearDown() override {
        // A test's provider captures its fixture by `this`, while the registration is static and
        // would outlive it. Leaving it set would hand later tests a dangling pointer.
        UiAutomation::SetFocusedPanelProvider(nullptr);
        Display::Resized(1280, 720);
    }

    GameObject* Add(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, const std::string& label) {
        GameObject* o = GameObject::Create(name, parent);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        o->AddComponent<UiImage>();
        // An empty label leaves the object as a bare image without handlers, so the panel itself
        // never writes to the journal.
        if (!label.empty()) o->AddComponent<Control>()->label = label;
        return o;
    }

    // Runs a script to its end as the app does: a tick of the runner, then a frame.
    int Run(const std::string& text, int maxFrames = 200) {
        ScriptRunner runner;
        runner.LoadText(text);
        for (int i = 0; i < maxFrames && !runner.done(); ++i) {
            runner.Tick();
            // The world is not stepped after the tick that ends the script, so the journal holds
            // only what was dispatched by then.
            if (!runner.done()) world.Step(0.02f);
        }
        failure = runner.failure();
        // -1 means the script was still running after maxFrames, which keeps a hang apart from
        // success (0) and a failed command (2).
        return runner.done() ? runner.exitCode() : -1;
    }

    World world;
    Canvas* canvas = nullptr;
    Transform* panel = nullptr;
    std::string failure;
};

TEST_F(UiScript, TapLooksInTheFocusedPanelFirstThenFromTheTop) {
    EXPECT_EQ(Run("tap btnStart\n"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"top start.down", "top start.up", "top start.click"}));

    journal.clear();
    // With a panel in focus the same bare name now finds the panel's own btnStart, although the
    // other one is drawn over it. The second command checks the parent/child form of a name.
    UiAutomation::SetFocusedPanelProvider([this] { return panel; });
    EXPECT_EQ(Run("tap btnStart\ntap panelMenu/btnExit\n"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"panel start.down", "panel start.up", "panel start.click",
                                                 "exit.down", "exit.up", "exit.click"}));
}

TEST_F(UiScript, AMissingOrHiddenControlFailsTheRunWithCode2) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"tap btnNowhere\n", "no control 'btnNowhere'"},
        {"tap btnAbout\n", "'btnAbout' is hidden"},
        {"tap other/btnExit\n", "no control 'other/btnExit'"},
        {"press btnAbout\n", "hidden"},
        {"release btnFire\n", "was not pressed"},
        {"touch 1 sideways 10 10\n", "not down, move or up"},
        {"key home\n", "only 'back'"},
    };
    LogCapture log;  // the runner logs each failure
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        EXPECT_NE(failure.find(":1:"), std::string::npos) << "names the line: " << failure;
    }
    // The journal is not cleared between cases, so this one check covers them all: no failing
    // command got as far as sending a down event.
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiScript, PressAndReleaseHoldSeveralControlsAtOnce) {
    // The two holds overlap and end in the opposite order to a queue: btnFire goes up while the
    // stick is still held, and each control gets its own up and click.
    EXPECT_EQ(Run("press joystickMove\npress btnFire\nframes 3\nrelease btnFire\nrelease joystickMove\n"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"stick.down", "fire.down", "fire.up", "fire.click", "stick.up",
                                                 "stick.click"}));
}

TEST_F(UiScript, RawTouchesAndTheBackKeyGoThroughInput) {
    // btnFire's centre: 700 right and 400 down of the canvas centre, at half scale.
    EXPECT_EQ(Run("touch 3 down 830 70\ntouch 3 move 300 300\ntouch 3 move 830 70\ntouch 3 up 830 70\n"), 0);
    // The display is 960 by 540, so the centre is 480 + 700 / 2 = 830 across and 270 - 400 / 2 =
    // 70 up. The finger leaves the button for 300, 300 and returns before lifting, which still
    // gives one down, one up and a click.
    EXPECT_EQ(journal, (std::vector<std::string>{"fire.down", "fire.up", "fire.click"}));

    ScriptRunner runner;
    runner.LoadText("key back\n");
    bool sawBack = false;
    for (int i = 0; i < 5 && !runner.done(); ++i) {
        runner.Tick();
        // Unlike Run, this steps the world even after the tick that ends the script, so the key
        // press gets a frame in which to show. The key is polled after each step because the press
        // may be over when the loop ends.
        world.Step(0.02f);
        sawBack = sawBack || Input::GetKeyDown(KeyCode::Escape);
    }
    EXPECT_TRUE(sawBack);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
