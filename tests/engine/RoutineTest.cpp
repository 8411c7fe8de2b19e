// Timed routines: synchronous start, the four waits, time scale 0, stopping and deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

// Starts coroutines on a Host component, steps the World frame by frame and reads Host's log to
// see which waits have ended. A routine writes its entry after its wait, so a missing entry means
// that it is still waiting or was stopped. StartCoroutine returns a handle that can still be asked
// whether the routine runs after the routine, or even its host, is gone.
struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("scaled");
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("realtime");
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame");
        }
    }
    Routine Chain() {
        // Starting the inner routine logs "begin" before this one reaches its own wait. "chain"
        // follows when the handle reports that the inner one has finished.
        Coroutine inner = StartCoroutine(Scaled(0.04f));
        co_await WaitForRoutine(inner);
        log.push_back("chain");
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override { host = GameObject::Create("host")->AddComponent<Host>(); }
    void Run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    World world;
    Host* host = nullptr;
};

TEST_F(Routines, StartRunsSynchronouslyToTheFirstWait) {
    host->StartCoroutine(host->Scaled(1.0f));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"});
}

TEST_F(Routines, ScaledWaitOfZeroResumesOnALaterFrame) {
    // Frame and EndFrame are called separately so that the routine starts in the middle of a
    // frame. Even a wait of zero must not resume in the EndFrame of that same frame.
    world.Frame(0.02f);
    host->StartCoroutine(host->Scaled(0.0f));
    world.EndFrame();
    EXPECT_EQ(host->log.size(), 1u);
    Run(1);
    EXPECT_EQ(host->log.back(), "scaled");
}

TEST_F(Routines, WaitsUnderTimeScaleZero) {
    // The routines are started through plain functions: GCC 12 mishandles a coroutine called
    // through a pointer to member function.
    struct Case {
        const char* name;
        Routine (*start)(Host*, float);
        const char* done;
        bool resumesWhilePaused;
    };
    const Case cases[] = {
        {"scaled", [](Host* h, float s) { return h->Scaled(s); }, "scaled", false},
        {"realtime", [](Host* h, float s) { return h->Realtime(s); }, "realtime", true},
    };
    for (const Case& c : cases) {
        host->log.clear();
        // Set before the start, so the whole of the wait's first stretch falls in stopped time.
        Time::SetTimeScale(0.0f);
        Coroutine handle = host->StartCoroutine(c.start(host, 0.1f));
        Run(10);  // 0.2 s of real time
        // Realtime writes nothing before its wait ends, so the log may be empty, and back() must
        // not be called on an empty vector.
        const bool resumed = !host->log.empty() && host->log.back() == c.done;
        EXPECT_EQ(resumed, c.resumesWhilePaused) << c.name;
        Time::SetTimeScale(1.0f);
        // Six frames give 0.12 s of scaled time, enough for the 0.1 s wait that made no progress
        // while paused.
        Run(6);
        EXPECT_EQ(host->log.back(), c.done) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
    }
}

TEST_F(Routines, ScaledWaitCountsWholeFixedSteps) {
    // 0.8 s of reload on a 0.02 s frame: done on the 40th frame, not the 41st.
    host->StartCoroutine(host->Scaled(0.8f));
    // 39 frames make 0.78 s. The 40th reaches 0.8 s on paper, but 0.02 has no exact binary form,
    // so a plain running sum could fall just short and cost a frame.
    Run(39);
    EXPECT_EQ(host->log.size(), 1u);
    Run(1);
    EXPECT_EQ(host->log.back(), "scaled");
}

TEST_F(Routines, WaitUntilNextFrameAndChains) {
    host->StartCoroutine(host->Until());
    host->StartCoroutine(host->Frames(2));
    host->StartCoroutine(host->Chain());
    Run(1);
    // One frame has passed, so Frames(2) has resumed once and has one more wait to go.
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "frame"), 1);
    host->flag = true;
    // By the end of these frames 0.08 s have passed, which covers the inner 0.04 s wait of Chain.
    // The frame count stops at 2 because that loop has ended.
    Run(3);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "until"), 1);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "frame"), 2);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "chain"), 1);
}

TEST_F(Routines, StopDeactivationAndDestructionEndRoutines) {
    Coroutine stopped = host->StartCoroutine(host->Scaled(0.02f));
    host->StopCoroutine(stopped);
    // The handle reports the stop at once, with no frame in between.
    EXPECT_FALSE(stopped.IsRunning());

    Coroutine disabled = host->StartCoroutine(host->Realtime(0.02f));
    host->SetEnabled(false);  // disabling does not stop routines
    Run(2);
    EXPECT_EQ(host->log.back(), "realtime");
    EXPECT_FALSE(disabled.IsRunning());

    host->log.clear();
    Coroutine deactivated = host->StartCoroutine(host->Frames(5));
    // Unlike disabling the component, deactivating the object ends its routines immediately.
    // Activating it again does not revive them, so the three frames below add nothing to the log.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(deactivated.IsRunning());
    host->gameObject()->SetActive(true);
    Run(3);
    EXPECT_TRUE(host->log.empty());

    Coroutine destroyed = host->StartCoroutine(host->Frames(5));
    Destroy(host->gameObject());
    // Destruction is complete after this step, so host must not be used any more; the checks go
    // through the handle and the World.
    Run(1);
    EXPECT_FALSE(destroyed.IsRunning());
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    host->gameObject()->SetActive(false);
    LogCapture log;
    Coroutine c = host->StartCoroutine(host->Scaled(1.0f));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(log.HasError("inactive"));
    // Not even "begin" was logged, so the routine's body never ran up to its first wait.
    EXPECT_TRUE(host->log.empty());
}

}  // namespace
