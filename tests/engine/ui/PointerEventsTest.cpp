// The pointer rules: press to the topmost target, release to the pressed control wherever the
// pointer is (before the click), click only over the same control, several pointers at once.
#include <map>

#include "UiFixture.h"
#include "engine/ui/Text.h"

namespace {

// Plays scripted touches and mouse presses on a small set of controls and compares the events
// those controls heard. SetUp() places the controls and stores a screen point for each name in
// `places`; a test sends pointer actions to those points, and the recorders on the controls append
// "name.event" strings to `journal`. The journal is compared as a whole, so an extra event or a
// wrong order fails just as a lost one does. It keeps growing until cleared, so tests that loop
// over expected journals clear it before each round.
struct Step {
    int finger;
    PointerAction action;
    const char* where;  // a control's name, or "off" for bare canvas
};

// An empty `expected` means that no control may hear anything at all.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

class PointerEvents : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        places["A"] = OnScreen(AddButton("A", root(), {-400, 0}));
        places["B"] = OnScreen(AddButton("B", root(), {400, 0}));
        // A label inside A: presses on it belong to A.
        RectTransform* label = AddRect("label", root()->Find("A"), {40, 0}, {80, 40});
        // The label has no recorder of its own, so a press on it shows up in the journal only when
        // it is handed on to its parent A.
        label->gameObject()->AddComponent<Text>()->text = "Go";
        places["labelOfA"] = OnScreen(label);
        // C lies under a picture that takes hits but handles nothing; D under one that takes none.
        places["C"] = OnScreen(AddButton("C", root(), {0, 300}));
        // Added after C at the same centre, so it is the later sibling and lies on top. Swapping
        // the two would leave C uncovered.
        RectTransform* cover = AddRect("cover", root(), {0, 300}, {400, 200});
        cover->gameObject()->AddComponent<UiImage>();
        places["D"] = OnScreen(AddButton("D", root(), {0, -300}));
        RectTransform* glass = AddRect("glass", root(), {0, -300}, {400, 200});
        glass->gameObject()->AddComponent<UiImage>()->raycastTarget = false;
        // Already in screen pixels, unlike the positions above, which are canvas units from the
        // centre. At 1920 by 1080 it lies 860 units left of the centre and 440 below it, away from
        // the controls.
        places["off"] = {100, 100};
    }
    std::map<std::string, glm::vec2> places;
};

TEST_F(PointerEvents, FollowThePressReleaseAndClickRules) {
    using PA = PointerAction;
    // In the crossed case finger 2 pressed B and lifts over A: B gets its release, A gets nothing
    // from that finger, and neither is clicked because press and release were over different
    // controls.
    const std::vector<Case> cases = {
        {"tap", {{1, PA::Down, "A"}, {1, PA::Up, "A"}}, {"A.down", "A.up", "A.click"}},
        {"release off the control", {{1, PA::Down, "A"}, {1, PA::Move, "off"}, {1, PA::Up, "off"}}, {"A.down", "A.up"}},
        {"release over another control", {{1, PA::Down, "A"}, {1, PA::Move, "B"}, {1, PA::Up, "B"}},
         {"A.down", "A.up"}},
        {"drag off and back", {{1, PA::Down, "A"}, {1, PA::Move, "off"}, {1, PA::Move, "A"}, {1, PA::Up, "A"}},
         {"A.down", "A.up", "A.click"}},
        {"press from outside, release over it", {{1, PA::Down, "off"}, {1, PA::Move, "A"}, {1, PA::Up, "A"}}, {}},
        {"two pointers on two controls",
         {{1, PA::Down, "A"}, {2, PA::Down, "B"}, {1, PA::Up, "A"}, {2, PA::Up, "B"}},
         {"A.down", "B.down", "A.up", "A.click", "B.up", "B.click"}},
        {"two pointers, each released over the other's control",
         {{1, PA::Down, "A"}, {2, PA::Down, "B"}, {1, PA::Move, "B"}, {2, PA::Move, "A"}, {2, PA::Up, "A"},
          {1, PA::Up, "B"}},
         {"A.down", "B.down", "B.up", "A.up"}},
        {"a canceled touch", {{1, PA::Down, "A"}, {1, PA::Cancel, "A"}}, {"A.down", "A.up"}},
        {"press on a child label", {{1, PA::Down, "labelOfA"}, {1, PA::Up, "labelOfA"}}, {"A.down", "A.up", "A.click"}},
        {"a picture over a control blocks it", {{1, PA::Down, "C"}, {1, PA::Up, "C"}}, {}},
        {"a picture that takes no hits does not", {{1, PA::Down, "D"}, {1, PA::Up, "D"}},
         {"D.down", "D.up", "D.click"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // at() throws on a name missing from `places`, where [] would quietly add the point (0, 0)
        // and touch there.
        for (const Step& s : c.steps) Touch(s.finger, s.action, places.at(s.where));
        // One more frame, so an event that came late would still be seen.
        Frame();
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

TEST_F(PointerEvents, ATapWithinOneFrameStillPressesReleasesAndClicks) {
    // Both actions are queued before any frame runs. The press goes out in the first frame and the
    // release waits for the second, so a very quick tap is still seen as held for a frame.
    Input::QueueTouch(1, PointerAction::Down, places["A"]);
    Input::QueueTouch(1, PointerAction::Up, places["A"]);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.down"}));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
}

TEST_F(PointerEvents, TheMouseClicksLikeAFinger) {
    Input::QueueMouseButton(0, true, places["B"]);
    Frame();
    // Asked while the button is still down; the mouse pointer goes by the id -1.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(-1));
    Input::QueueMouseButton(0, false, places["B"]);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"B.down", "B.up", "B.click"}));
}

TEST_F(PointerEvents, HiddenAndDisabledControlsGetNothing) {
    root()->Find("A")->gameObject()->SetActive(false);
    // B's object stays active and just its recorder is off, while A is switched off as a whole.
    // Both ways have to silence the control.
    root()->Find("B")->gameObject()->GetComponent<PointerRecorder>()->SetEnabled(false);
    for (const char* where : {"A", "B"}) {
        Touch(1, PointerAction::Down, places[where]);
        Touch(1, PointerAction::Up, places[where]);
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerEvents, ControlsOnAPanelFlattenedOrShrunkByThePopInAnimation) {
    // The pop-in animator scales x and y and always writes a z scale of 0.
    RectTransform* panel = AddRect("panel", root(), {-600, -350}, {400, 200});
    RectTransform* ok = AddButton("btnOk", panel->transform(), {100, 0}, {150, 80});
    // Taken at full scale, before the loop changes the panel. A z scale of 0 leaves the panel's
    // matrix without an inverse, so the hit test has to manage with x and y.
    const glm::vec2 at = OnScreen(ok);
    // The button sits 100 units right of the panel's centre and is 150 wide. At half scale it
    // spans 12.5 to 87.5 from that centre, so a touch at 100 misses it and one at 50 hits.
    const struct {
        glm::vec3 scale;
        glm::vec2 touch;
        std::vector<std::string> expected;
    } cases[] = {
        {{1, 1, 0}, at, {"btnOk.down", "btnOk.up", "btnOk.click"}},
        {{0.5f, 0.5f, 0}, at, {}},  // shrunk towards the panel's centre: the old spot is empty
        {{0.5f, 0.5f, 0}, OnScreen(panel) + (at - OnScreen(panel)) * 0.5f, {"btnOk.down", "btnOk.up", "btnOk.click"}},
        {{0, 0, 0}, OnScreen(panel), {}},
    };
    for (const auto& c : cases) {
        panel->transform()->SetLocalScale(c.scale);
        journal.clear();
        Touch(1, PointerAction::Down, c.touch);
        Touch(1, PointerAction::Up, c.touch);
        EXPECT_EQ(journal, c.expected) << c.scale.x;
    }
}

TEST_F(PointerEvents, ControlsBuiltInactiveOrInAnyOrderTakeHitsUntilDestroyed) {
    // Built under an inactive root, as a template is, with the image added before the rect.
    GameObject* group = GameObject::Create("group", root());
    // Switched off before anything is added below it, so the image, recorder and rect all start
    // life on an inactive object.
    group->SetActive(false);
    GameObject* late = GameObject::Create("late", group->transform());
    late->AddComponent<UiImage>();
    late->AddComponent<PointerRecorder>()->journal = &journal;
    RectTransform* rect = late->AddComponent<RectTransform>();
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition({-600, 350});
    // The same point serves all three rounds, so the outcome changes only with the group's state
    // and the image.
    const glm::vec2 at = OnScreen(rect);
    Touch(1, PointerAction::Down, at);
    Touch(1, PointerAction::Up, at);
    EXPECT_TRUE(journal.empty());
    group->SetActive(true);
    Touch(1, PointerAction::Down, at);
    Touch(1, PointerAction::Up, at);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.down", "late.up", "late.click"}));
    // The recorder and the rect stay. Without its image the control has nothing that takes a hit,
    // so its handler is no longer reached.
    Destroy(late->GetComponent<UiImage>());
    Frame();
    journal.clear();
    Touch(1, PointerAction::Down, at);
    Touch(1, PointerAction::Up, at);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerEvents, AControlHiddenByItsOwnPressGetsNoReleaseOrClick) {
    // Events go only to active objects.
    struct HideOnPress : Component, IPointerDownHandler {
        // The recorder from SetUp() still notes the press. By the time the finger lifts A is
        // inactive, so its release is dropped along with the click.
        void OnPointerDown(PointerEventData&) override { gameObject()->SetActive(false); }
    };
    root()->Find("A")->gameObject()->AddComponent<HideOnPress>();
    Touch(1, PointerAction::Down, places["A"]);
    Touch(1, PointerAction::Up, places["A"]);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.down"}));
}

}  // namespace
