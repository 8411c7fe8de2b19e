#include "widgets/TwoSidedFace.h"

#include <glm/glm.hpp>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

void TwoSidedFace::LateUpdate() {
    const Transform* parent = transform()->parent();
    const Canvas* canvas = Canvas::Of(transform());
    if (!parent || !canvas) return;
    // UI faces look back along the canvas's forward axis, towards the viewer.
    const bool backToViewer = glm::dot(parent->forward(), canvas->transform()->forward()) < 0.0f;
    transform()->SetLocalRotation(backToViewer ? Math::AngleAxis(180.0f, Math::up) : Math::identity);
}
