/*
 * Counts frames and real seconds together, and once the window is over writes their quotient to
 * the label and starts both again from zero.
 */
#include "widgets/FPSmonitorUI.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

void FPSmonitorUI::Start() {
    txtFps = gameObject()->GetComponent<Text>();
    timeToUpdateValues = 0.33333334f;
}

void FPSmonitorUI::Update() {
    ++frames;
    time += Time::unscaledDeltaTime();
    if (time > timeToUpdateValues) {
        // Divides by the time really passed, not the nominal window: 20 frames in 0.34 s show
        // 58.8.
        fps = static_cast<float>(frames) / time;
        if (Text* label = txtFps.get()) {
            char shown[32];
            std::snprintf(shown, sizeof shown, "%.1f", fps);
            label->text = shown;
        }
        frames = 0;
        time = 0.0f;
    }
    if (Transform* parent = transform()->parent()) parent->SetAsLastSibling();
}
