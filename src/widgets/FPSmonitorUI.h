// FPSmonitorUI: shows the frame rate in the label on its object, worked out over windows of a
// third of a second of real time (so it keeps counting while the game is paused), and keeps
// the label's parent drawn above its siblings.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

class Text;

class FPSmonitorUI : public Component {
public:
    Ref<Text> txtFps;
    int32_t frames = 0;              // frames in the current window
    float time = 0.0f;               // unscaled seconds in the current window
    float timeToUpdateValues = 0.0f;  // the window, seconds; set on the first frame
    float fps = 0.0f;                // the last rate shown

    void Start() override;
    void Update() override;
};
