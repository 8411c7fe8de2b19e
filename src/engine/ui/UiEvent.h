// UiEvent: a list of listeners that a control notifies (a slider's value, a scroll view's
// position). Listeners run in the order they were added; one added or removed while the event
// runs takes effect from the next call.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a number that RemoveListener takes.
    uint64_t AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(listeners_, [&](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) listener(args...);
    }

private:
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t nextId_ = 1;
};
