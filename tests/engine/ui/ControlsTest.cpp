// Slider and checkbox driven by touches.
#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

// A slider or checkbox is built from plain rectangles and images, then driven by simulated
// touches, and the tests compare its value, its visuals and its notifications. Touch points are
// given from the centre of the control and turned into screen positions by OnScreen. Every slider
// made here reports to the one list of values, which therefore holds notified changes in order and
// has to be cleared where a test counts them from a known start.
class Controls : public UiFixture {
protected:
    // A 400 × 40 track (a vertical one is 40 × 400) with a fill and a 40 × 40 handle.
    Slider* AddSlider(const std::string& name, glm::vec2 position, Slider::Direction direction) {
        const bool vertical = direction == Slider::Direction::BottomToTop || direction == Slider::Direction::TopToBottom;
        RectTransform* track = AddRect(name, root(), position, vertical ? glm::vec2(40, 400) : glm::vec2(400, 40));
        track->gameObject()->AddComponent<UiImage>();
        // The fill starts with no size of its own; the slider stretches it by moving its anchors.
        RectTransform* fill = AddRect("fill", track->transform(), {0, 0}, {0, 0});
        fill->gameObject()->AddComponent<UiImage>();
        RectTransform* handle = AddRect("handle", track->transform(), {0, 0}, {40, 40});
        handle->gameObject()->AddComponent<UiImage>();
        Slider* slider = track->gameObject()->AddComponent<Slider>();
        slider->direction = direction;
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        return slider;
    }
    glm::vec2 OnTrack(const Slider* slider, glm::vec2 local) const {
        return OnScreen(RectTransform::Of(slider->gameObject()), local);
    }
    std::vector<float> values;
};

TEST_F(Controls, ASliderFollowsPressAndDragWithinItsRange) {
    Slider* slider = AddSlider("sliderY", {0, 0}, Slider::Direction::LeftToRight);
    slider->SetMinValue(-1);  // the zoom slider's range
    slider->SetMaxValue(1);
    // Drops whatever setting the range may have reported, so the list below holds the touches'
    // values alone.
    values.clear();

    Touch(1, PointerAction::Down, OnTrack(slider, {100, 0}));  // three quarters along the track
    // The press is 100 right of the centre of a 400 track: (200 + 100) / 400 = 0.75 of the way,
    // and -1 + 0.75 × 2 = 0.5. The anchors take the fraction, not the value.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.75f);
    Touch(1, PointerAction::Move, OnTrack(slider, {900, 30}));  // far past the end, off the track
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Touch(1, PointerAction::Move, OnTrack(slider, {-100, 0}));
    Touch(1, PointerAction::Up, OnTrack(slider, {-100, 0}));
    EXPECT_FLOAT_EQ(slider->value(), -0.5f);
    // Three entries for four touches: lifting the finger where it already was reports nothing
    // more.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, -0.5f}));

    // The widget's spring back: a set value notifies, a silent one does not.
    slider->SetValue(0);
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(values.back(), 0.0f);
    EXPECT_EQ(values.size(), 4u);
    // The silent set still moves the handle: (0.25 + 1) / 2 = 0.625.
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.625f);

    // Grabbed by the handle off its centre, the value does not jump, then follows the finger.
    Touch(1, PointerAction::Down, OnTrack(slider, {60, 10}));  // the handle spans 30..70
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Touch(1, PointerAction::Move, OnTrack(slider, {110, 10}));
    Touch(1, PointerAction::Up, OnTrack(slider, {110, 10}));
    // The handle's centre was at 50 and the finger at 60, so that gap of 10 is kept: a finger at
    // 110 puts the centre at 100, three quarters along. Without the gap the value would be 0.55.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(Controls, VerticalReversedAndWholeNumberSliders) {
    struct Case {
        Slider::Direction direction;
        bool whole;
        glm::vec2 press;
        float expected;
    };
    // These keep the default range of 0 to 1. A press at 100 is 0.75 along the track, or 0.25 when
    // the direction is reversed. Whole numbers round: 0.75 goes to 1, and -50, which is 0.375
    // along, goes to 0.
    const Case cases[] = {
        {Slider::Direction::BottomToTop, false, {0, 100}, 0.75f},
        {Slider::Direction::TopToBottom, false, {0, 100}, 0.25f},
        {Slider::Direction::RightToLeft, false, {100, 0}, 0.25f},
        {Slider::Direction::LeftToRight, true, {100, 0}, 1.0f},
        {Slider::Direction::LeftToRight, true, {-50, 0}, 0.0f},
    };
    int i = 0;
    for (const Case& c : cases) {
        Slider* slider = AddSlider("s" + std::to_string(i++), {0, 0}, c.direction);
        slider->wholeNumbers = c.whole;
        Touch(1, PointerAction::Down, OnTrack(slider, c.press));
        Touch(1, PointerAction::Up, OnTrack(slider, c.press));
        // The index has already moved on, so a failure in the first case prints 1.
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << i;
        // All the sliders sit at the same place, so a finished one is switched off to keep it out
        // of the next one's touches.
        slider->gameObject()->SetActive(false);
    }
}

TEST_F(Controls, ACheckboxFlipsOnClickOnly) {
    RectTransform* box = AddRect("btnCheckbox", root(), {0, 0}, {80, 80});
    box->gameObject()->AddComponent<UiImage>();
    RectTransform* tick = AddRect("tick", box->transform(), {0, 0}, {60, 60});
    UiImage* tickImage = tick->gameObject()->AddComponent<UiImage>();
    Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = tickImage;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Frame();
    EXPECT_FALSE(tickImage->enabled());  // shown off from the first frame

    const glm::vec2 centre = OnScreen(box);
    Touch(1, PointerAction::Down, centre);
    Touch(1, PointerAction::Up, centre);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(tickImage->enabled());
    Touch(1, PointerAction::Down, centre);
    Touch(1, PointerAction::Move, centre + glm::vec2(300, 0));
    Touch(1, PointerAction::Up, centre + glm::vec2(300, 0));  // slid off: no click
    EXPECT_TRUE(toggle->isOn());
    Touch(1, PointerAction::Down, centre);
    Touch(1, PointerAction::Up, centre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(tickImage->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(tickImage->enabled());
    // Only the two full clicks notify; neither the press that slid off nor the silent set adds an
    // entry.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
