// The game notice: messages one at a time for their seconds of game time, in the order they
// came, with repeats and overflow dropped rather than queued.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"
#include "widgets/GameNotice.h"

namespace {
// Builds a notice under a canvas, queues messages with Show and checks which one is current after
// set stretches of game time. The holder stays inactive until its plate and text are assigned, so
// the notice first becomes active with both in place. Time advances through Seconds, which counts
// in 0.02 s frames.
class GameNoticeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* holder = GameObject::Create("notice", GameObject::Create("Canvas")->AddComponent<Canvas>()->transform());
        holder->SetActive(false);
        holder->AddComponent<RectTransform>();
        GameObject* plate = GameObject::Create("plate", holder->transform());
        plate->AddComponent<RectTransform>();
        notice = holder->AddComponent<GameNotice>();
        notice->plate = plate;
        notice->txtNotice = plate->AddComponent<Text>();
        holder->SetActive(true);
    }
    // The time scale is set through a static call, so it goes back to 1 here whatever the test
    // left behind.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        GameFixture::TearDown();
    }
    // Adding 0.5 rounds to the nearest frame: 0.2 s gives 10 frames even if the float quotient
    // falls just below 10.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
    GameNotice* notice = nullptr;
};

TEST_F(GameNoticeTest, MessagesTakeTurnsForTheirSecondsOfGameTimeAndRepeatsAreNotQueued) {
    EXPECT_FALSE(notice->plate->activeSelf());
    notice->Show("A");
    notice->Show("A");  // on screen already
    notice->Show("B");
    notice->Show("B");  // waiting already
    notice->Show("C");
    notice->Show("D");
    notice->Show("E");  // three wait: no room
    EXPECT_EQ(notice->current(), "A");
    EXPECT_EQ(notice->txtNotice->text, "A");
    EXPECT_TRUE(notice->plate->activeSelf());
    EXPECT_EQ(notice->waiting(), GameNotice::maxWaiting);

    Seconds(notice->showSeconds - 0.1f);
    EXPECT_EQ(notice->current(), "A");
    Seconds(0.2f);
    EXPECT_EQ(notice->current(), "B");

    Time::SetTimeScale(0.0f);
    Seconds(10.0f);
    EXPECT_EQ(notice->current(), "B") << "it stands still while the game is paused";
    Time::SetTimeScale(1.0f);

    // B has already used about 0.1 s of its turn, so this ends about 0.1 s into D's, and one more
    // turn empties the plate.
    Seconds(2.0f * notice->showSeconds);
    EXPECT_EQ(notice->current(), "D");
    Seconds(notice->showSeconds);
    EXPECT_EQ(notice->current(), "");
    EXPECT_FALSE(notice->plate->activeSelf());
    EXPECT_EQ(notice->shownCount(), 4);
    notice->Show("A");
    EXPECT_EQ(notice->current(), "A") << "shown again once it has gone";
}
}  // namespace
