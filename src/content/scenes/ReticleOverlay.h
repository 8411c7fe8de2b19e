// ReticleOverlay: the reticle's see-through copy. The reticle lies on the ground, so a building
// between the camera and the aim point hides it; this copy is drawn over everything, faintly,
// so that the player sees where the shot will land even behind a tower (the visible part of
// the reticle shows solid, the hidden part as a ghost). It follows the reticle's sprite and
// its showing and hiding.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class SpriteRenderer;

class ReticleOverlay : public Component {
public:
    Ref<SpriteRenderer> reticle;  // the one on the ground
    Ref<SpriteRenderer> overlay;  // on this object, drawn without a depth test

    void LateUpdate() override;
};
