// The small indicators: a blinking image, the frame-rate label (which keeps counting while the
// game is paused) and the developers' text box.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/GameFixture.h"
#include "widgets/Blinking.h"
#include "widgets/DebugTextBox.h"
#include "widgets/FPSmonitorUI.h"

namespace {
// Puts each widget on a fresh canvas, runs a known number of frames and compares its fields and
// text with worked-out values. Label gives an object its Text before the widget is added to it.
// Where staying on top is tested, another child is created afterwards, so the widget has to move
// to regain the last place.
class IndicatorsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    GameObject* Label(const char* name, Transform* parent) {
        GameObject* object = GameObject::Create(name, parent);
        object->AddComponent<RectTransform>();
        object->AddComponent<Text>();
        return object;
    }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(IndicatorsTest, ABlinkingImageShowsAtTheFirstSwitchAndAlternatesEveryFourTenths) {
    GameObject* object = GameObject::Create("blink", canvas->transform());
    object->AddComponent<RectTransform>();
    UiImage* image = object->AddComponent<UiImage>();
    image->SetEnabled(false);
    Blinking* blinking = object->AddComponent<Blinking>();
    blinking->image = image;
    // 0.02 s frames: 20 frames to reach 0.4 s, then the switching frame.
    Steps(20);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(blinking->iteration, 0);
    // One frame more than the switch needs. At 21 frames a turn the second switch falls on about
    // frame 42, inside the 43 that have run by the last check.
    Steps(2);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(blinking->iteration, 1);
    Steps(21);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(blinking->iteration, 2);
}

TEST_F(IndicatorsTest, TheFrameRateLabelShowsTheRateOnRealTimeAndStaysOnTop) {
    GameObject* panel = GameObject::Create("fpsPanel", canvas->transform());
    panel->AddComponent<RectTransform>();
    GameObject* label = Label("fps", panel->transform());
    FPSmonitorUI* monitor = label->AddComponent<FPSmonitorUI>();
    GameObject* later = GameObject::Create("later", canvas->transform());
    later->AddComponent<RectTransform>();
    Time::SetTimeScale(0.0f);  // paused: the rate still updates
    // Thirty frames of 1/60 s make half a second of real time, while scaled time gains nothing.
    Steps(30, 1.0 / 60.0);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(monitor->fps, 60.0f, 0.5f);
    const std::string shown = label->GetComponent<Text>()->text;
    // Four characters are two digits, the point and one decimal, as in 60.0. The assertion ends
    // the test before std::stof, which throws on text that holds no number.
    ASSERT_EQ(shown.size(), 4u) << shown;  // one decimal place
    EXPECT_NEAR(std::stof(shown), 60.0f, 0.15f);
    // The panel that holds the label is what must come last among the canvas's children, here
    // index 1 of two.
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
}

TEST_F(IndicatorsTest, TheDebugBoxCollectsLinesAndClears) {
    GameObject* box = Label("debug", canvas->transform());
    box->AddComponent<DebugTextBox>();
    Label("later", canvas->transform());
    // Ins must point at this box as soon as the component is added, with no frame run. A mismatch
    // ends the test here, before Ins is dereferenced below.
    ASSERT_EQ(DebugTextBox::Ins.get(), box->GetComponent<DebugTextBox>());
    DebugTextBox::Ins->AddText("a");
    DebugTextBox::Ins->AddText("b");
    // The text changes at once, and each line carries its own \r\n, the last one included.
    EXPECT_EQ(box->GetComponent<Text>()->text, "a\r\nb\r\n");
    Steps(1);
    EXPECT_EQ(box->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    DebugTextBox::Ins->ClearText();
    EXPECT_EQ(box->GetComponent<Text>()->text, "");
}
