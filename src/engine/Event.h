// Event<Args...>: how lower code tells higher code that something happened without knowing it.
// The lower layer owns the event and invokes it; a higher one subscribes a handler on behalf of
// an owner (usually the subscribing component). A handler whose owner has been destroyed is
// never called again and is dropped, so nothing calls into an object that is gone. Handlers run
// in the order they subscribed; one subscribed or unsubscribed during an Invoke takes effect
// from the next Invoke.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds `handler` for `owner`; a null owner or an empty handler is ignored.
    void Subscribe(Object* owner, Handler handler) {
        if (!owner || !handler) return;
        subscriptions_.push_back({Ref<Object>(owner), std::move(handler)});
    }
    // Removes every handler of `owner`.
    void Unsubscribe(const Object* owner) {
        std::erase_if(subscriptions_, [owner](const Subscription& s) { return s.owner.get() == owner; });
    }
    void Invoke(Args... args) {
        DropDead();
        const std::vector<Subscription> now = subscriptions_;  // a handler may change the list
        for (const Subscription& s : now)
            if (s.owner) s.handler(args...);
    }
    // Whether a live owner listens.
    bool HasSubscribers() const {
        return std::any_of(subscriptions_.begin(), subscriptions_.end(), [](const Subscription& s) { return bool(s.owner); });
    }
    void Clear() { subscriptions_.clear(); }

private:
    struct Subscription {
        Ref<Object> owner;
        Handler handler;
    };
    void DropDead() {
        std::erase_if(subscriptions_, [](const Subscription& s) { return !s.owner; });
    }
    std::vector<Subscription> subscriptions_;
};
