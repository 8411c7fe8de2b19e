// BaseButtonExt<T>: a button whose click action receives the button as its own class, so a
// screen's handler reads the fields of the button it assigned itself to.
#pragma once

#include <functional>

#include "widgets/BaseButton.h"

template <typename T>
class BaseButtonExt : public BaseButton {
public:
    // Runs after BaseButton::Click; this is the one screens assign.
    std::function<void(T*)> Click;

    void OnPointerClick(PointerEventData& eventData) override {
        BaseButton::OnPointerClick(eventData);
        if (auto act = Click) act(static_cast<T*>(this));
    }
};
