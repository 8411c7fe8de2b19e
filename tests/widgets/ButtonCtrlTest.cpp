// Buttons: the order of a tap's highlight, sound and actions, a press that slides off, and a
// sleeping button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/AudioCtrl.h"
#include "support/GameFixture.h"
#include "widgets/ButtonCtrl.h"

namespace {
// Presses a button with queued touches and checks its colour, its sounds and the order of its
// callbacks. Each touch is followed by one frame, so its effects are there when the test looks.
// The callbacks write to a journal and note whether the body already had the expected colour, so
// comparing the journal checks order and highlight together.
const glm::vec4 kIdle{1, 1, 1, 1}, kActive{0.5f, 0.5f, 0.5f, 1};

class ButtonTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject::Create("AudioCtrl")->AddComponent<AudioCtrl>();
        Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* object = GameObject::Create("btn", canvas->transform());
        // Kept inactive until the body and colours are assigned, so the button is never active
        // half set up.
        object->SetActive(false);
        rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta({200, 100});
        body = object->AddComponent<UiImage>();
        button = object->AddComponent<ButtonCtrl>();
        button->imgBody = body;
        button->colorIdle = kIdle;
        button->colorActive = kActive;
        // A caption over the body, taking touches as labels do by default.
        GameObject* caption = GameObject::Create("label", object->transform());
        // The same size as the button, so a touch at the centre falls on the caption as well as on
        // the body.
        caption->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
        caption->AddComponent<Text>()->text = "Go";
        object->SetActive(true);
        Steps(1);
    }
    glm::vec2 Centre() const { return glm::vec2(Canvas::Of(rect->transform())->WorldToScreenPoint(rect->transform()->position())); }
    void Touch(PointerAction action, glm::vec2 at) {
        // Down, Move and Up share pointer id 1, which makes them one gesture.
        Input::QueueTouch(1, action, at);
        Steps(1);
    }
    // The colour is read inside each callback, so a highlight that came after the callback would
    // leave a plain "down" or "up" and fail the comparison.
    void Record() {
        button->ActDown = [this](ButtonCtrl* b) {
            journal.push_back(b->imgBody->color == kActive ? "down(active)" : "down");
        };
        button->ActUp = [this](ButtonCtrl* b) { journal.push_back(b->imgBody->color == kIdle ? "up(idle)" : "up"); };
        // ButtonCtrl declares its own Click, which hides the one in BaseButton; the qualified name
        // is needed to reach the base action.
        button->BaseButton::Click = [this](BaseButton*) { journal.push_back("baseClick"); };
        button->Click = [this](ButtonCtrl*) { journal.push_back("click"); };
    }
    // Counts the sources on the shared holder, and gives 0 while there is no holder.
    size_t Sounds() const { return AudioCtrl::AudioFX ? AudioCtrl::AudioFX->GetComponents<AudioSource>().size() : 0; }

    RectTransform* rect = nullptr;
    UiImage* body = nullptr;
    ButtonCtrl* button = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ButtonTest, ATapHighlightsSoundsThenReleasesBeforeItClicks) {
    Record();
    Touch(PointerAction::Down, Centre());
    EXPECT_EQ(Sounds(), 1u);
    Touch(PointerAction::Up, Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"down(active)", "up(idle)", "baseClick", "click"}));
}

TEST_F(ButtonTest, SlidingOffBeforeTheReleaseGivesNoClick) {
    Record();
    Touch(PointerAction::Down, Centre());
    Touch(PointerAction::Move, Centre() + glm::vec2(400, 0));
    Touch(PointerAction::Up, Centre() + glm::vec2(400, 0));
    // The release still reaches ActUp with the idle colour, so a press that slides off doesn't
    // leave the button highlighted; just the two clicks are missing.
    EXPECT_EQ(journal, (std::vector<std::string>{"down(active)", "up(idle)"}));
    EXPECT_EQ(body->color, kIdle);
}

TEST_F(ButtonTest, WithoutSoundOrActionsAButtonStillDoesItsOwnPart) {
    button->useSound = false;
    Record();
    Touch(PointerAction::Down, Centre());
    EXPECT_EQ(Sounds(), 0u);
    EXPECT_EQ(journal.front(), "down(active)");
    // Ends this press, so that the next Down starts a new one.
    Touch(PointerAction::Up, Centre());

    // No actions at all: colour and sound, nothing else (and nothing breaks).
    ButtonCtrl* bare = button;
    bare->useSound = true;
    // Empty actions must be skipped, not called, on both press and release.
    bare->ActDown = bare->ActUp = nullptr;
    bare->Click = nullptr;
    bare->BaseButton::Click = nullptr;
    Touch(PointerAction::Down, Centre());
    EXPECT_EQ(body->color, kActive);
    // The silent press above added no source, so this one comes from the second press.
    EXPECT_EQ(Sounds(), 1u);
    Touch(PointerAction::Up, Centre());
    EXPECT_EQ(body->color, kIdle);
}

TEST_F(ButtonTest, ASleepingButtonIgnoresTouchesEvenOnItsCaption) {
    Record();
    // Neither the idle nor the active colour, so a change to either would show.
    body->color = glm::vec4(0.3f);
    button->SleepStateSwitch(false);
    EXPECT_EQ(body->color, glm::vec4(0.3f)) << "no colour given: the body keeps its own";
    Touch(PointerAction::Down, Centre());
    Touch(PointerAction::Up, Centre());
    EXPECT_TRUE(journal.empty());

    button->SleepStateSwitch(true, kIdle);
    EXPECT_EQ(body->color, kIdle);
    Touch(PointerAction::Down, Centre());
    Touch(PointerAction::Up, Centre());
    // "click" is the last entry of a full tap, so finding it at the back shows that the woken
    // button ran through to the end.
    EXPECT_EQ(journal.back(), "click");
}
}  // namespace
