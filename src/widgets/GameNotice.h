// GameNotice: a short message over the game (a weapon unlocked, a bomb shot down), shown on a
// plate of its own for a few seconds of game time, one at a time; messages that come while
// one shows wait their turn. A message already on screen or waiting is not queued again, and
// only a few wait, so that a burst of the same event does not hold the plate up for a minute.
#pragma once

#include <deque>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class Text;

class GameNotice : public Component {
public:
    static constexpr size_t maxWaiting = 3;

    Ref<GameObject> plate;  // shown while a message is up
    Ref<Text> txtNotice;
    float showSeconds = 2.5f;  // seconds of game time a message stays; it stands still while paused

    void Awake() override;
    void Update() override;

    void Show(const std::string& message);
    // The message on screen; empty when none is.
    const std::string& current() const { return current_; }
    size_t waiting() const { return queue_.size(); }
    // Messages put on screen since the notice was made.
    int shownCount() const { return shownCount_; }

private:
    void ShowNext();

    std::deque<std::string> queue_;
    std::string current_;
    float secondsLeft_ = 0.0f;
    int shownCount_ = 0;
};
