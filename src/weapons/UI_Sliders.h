// UI_Sliders: a slider from -1 to 1 that springs back to the middle when let go. While a
// finger holds it (the content binds OnTouchStart and OnTouchEnd to its press and release),
// its value goes to `act` every frame as one axis of a 2D value.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Slider;

class UI_Sliders : public Component {
public:
    std::function<void(glm::vec2)> act;
    Ref<Slider> slider;
    bool isAxisY = true;  // the value drives y (else x)
    glm::vec2 axisInput{0.0f};

    void Awake() override;
    void Update() override;

    void OnTouchStart();
    void OnTouchEnd();
};
