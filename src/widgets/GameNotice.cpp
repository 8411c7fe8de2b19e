/*
 * Passes messages from a queue to the plate one by one; an empty `current_` means that the plate
 * is free.
 */
#include "widgets/GameNotice.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

void GameNotice::Awake() {
    if (plate) plate->SetActive(false);
}

void GameNotice::Show(const std::string& message) {
    // An empty message is refused because, once shown, it would look like a free plate and its
    // time would never run.
    if (message.empty() || message == current_) return;
    if (std::find(queue_.begin(), queue_.end(), message) != queue_.end()) return;
    // When the queue is full the newest message is dropped and those waiting keep their places.
    if (queue_.size() >= maxWaiting) return;
    queue_.push_back(message);
    if (current_.empty()) ShowNext();
}

void GameNotice::Update() {
    if (current_.empty()) return;
    secondsLeft_ -= Time::deltaTime();
    if (secondsLeft_ <= 0.0f) ShowNext();
}

void GameNotice::ShowNext() {
    if (queue_.empty()) {
        current_.clear();
        if (plate) plate->SetActive(false);
        return;
    }
    current_ = queue_.front();
    queue_.pop_front();
    secondsLeft_ = showSeconds;
    ++shownCount_;
    if (txtNotice) txtNotice->text = current_;
    if (plate) plate->SetActive(true);
}
