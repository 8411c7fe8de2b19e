// Action: a parameterless callback. MulticastAction holds several and calls them in the order
// they were added ("a += b" combines, as event handlers do).
#pragma once

#include <functional>
#include <vector>

using Action = std::function<void()>;

class MulticastAction {
public:
    MulticastAction& operator+=(Action handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    void Invoke() const {
        const auto handlers = handlers_;  // a handler may change the list
        for (const Action& h : handlers) h();
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<Action> handlers_;
};
