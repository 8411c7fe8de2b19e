// FadeEffect: the full-screen black layer of a scene. It fades from black when the scene
// starts and to black before a scene change, on real time, so it completes while the game is
// paused. A fade asked for while another runs is dropped, its action with it.
#pragma once

#include <glm/glm.hpp>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class UiImage;

class FadeEffect : public Component {
public:
    static inline Ref<FadeEffect> Ins;
    bool isInWork = false;
    bool DisableSunRise = false;  // no fade-in when the scene starts
    Ref<UiImage> image;           // its colour's alpha is the fade
    glm::vec4 trgColor{0.0f};
    Action PostAct;

    void Awake() override;

    void SunSet(Action act);   // clear → black, then act
    void SunRise(Action act);  // black → clear, then act

private:
    void Activate(float alphaStart, float alphaTrg, Action act);
    Routine Fading();
};
