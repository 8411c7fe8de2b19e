// Input: touch phases frame by frame, taps that fit in one frame, the mouse standing in for a
// finger, and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"

namespace {

// Queues touch, mouse and key events, steps the world by one frame, then checks what Input reports
// for that frame. Input is reached through static calls, so its state outlives any single call,
// and the fixture's own World gives each test a clean start. Queued events are checked only after
// Frame() has run, so the tests alternate between queueing, stepping and reading.
class InputTest : public ::testing::Test {
protected:
    World world;  // resets the input
    void Frame() { world.Step(0.02f); }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameEach) {
    Input::QueueTouch(7, PointerAction::Down, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::primaryPointerPressed());

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Both moves fall in one frame and merge into one: the last position wins, and the delta is
    // measured from the previous frame's position, (130, 190) - (100, 200) = (30, -10).
    Input::QueueTouch(7, PointerAction::Move, {110, 200});
    Input::QueueTouch(7, PointerAction::Move, {130, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 190));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10));

    Input::QueueTouch(7, PointerAction::Up, {130, 190});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);  // listed once more, as Ended
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::primaryPointerReleased());
    EXPECT_FALSE(Input::primaryPointerHeld());

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, APressAndReleaseInOneFrameAreSeenInTwoFrames) {
    Input::QueueTouch(1, PointerAction::Down, {10, 10});
    Input::QueueTouch(1, PointerAction::Up, {10, 10});
    Input::QueueTouch(1, PointerAction::Down, {20, 20});  // a second tap, queued behind the first
    Input::QueueTouch(1, PointerAction::Up, {20, 20});
    std::vector<std::string> seen;
    // Four events need four frames, since a frame shows one phase per touch: the second Down waits
    // until the first tap has been seen as Ended. The fifth frame finds nothing left.
    for (int i = 0; i < 5; ++i) {
        Frame();
        if (Input::touchCount() == 0) {
            seen.push_back("none");
        } else {
            seen.push_back(Input::GetTouch(0).phase == TouchPhase::Began ? "began" : Input::GetTouch(0).phase == TouchPhase::Ended ? "ended" : "other");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended", "began", "ended", "none"}));
    EXPECT_FALSE(Input::HasQueuedTouch(1));
}

TEST_F(InputTest, FingersTakeTheLowestFreeNumber) {
    Input::QueueTouch(100, PointerAction::Down, {0, 0});
    Input::QueueTouch(200, PointerAction::Down, {5, 5});
    Frame();
    Input::QueueTouch(100, PointerAction::Up, {0, 0});
    // The first of these two frames still lists source 100 as Ended; after the second it is gone,
    // and its number is free for source 300.
    Frame();
    Frame();
    Input::QueueTouch(300, PointerAction::Down, {9, 9});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // An index into the touch list is not a finger number: the older touch stays first although
    // its number is higher.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // the finger of source 200 keeps its number
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the new finger takes the freed one
}

TEST_F(InputTest, TheMouseIsATouchOnlyWhenNoFingerIsDown) {
    Input::QueueMouseButton(0, true, {50, 60});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::QueueMouseMove({70, 60});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(70, 60));
    EXPECT_EQ(Input::primaryPointerPosition(), glm::vec2(70, 60));
    Input::QueueMouseButton(0, false, {70, 60});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Lets the ended mouse touch drop out, so the finger below starts from an empty list.
    Frame();

    Input::QueueTouch(5, PointerAction::Down, {1, 1});
    Frame();
    Input::QueueMouseButton(0, true, {50, 60});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);  // the finger only
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The button itself is still reported as held; it just adds no touch beside the finger.
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysReportDownHeldAndUpAndIgnoreRepeats) {
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, true);  // auto-repeat
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Frame();
    // Had the repeat been kept as a second press, it would show up as a new key down here.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::QueueKey(KeyCode::Escape, false);
    Input::QueueKey(KeyCode::W, true);
    Input::QueueKey(KeyCode::W, false);  // a tap within a frame
    // W's release is held over to the next frame so that its press can be seen, while Escape's
    // release, queued earlier, takes effect now.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::anyKey());
}

}  // namespace
