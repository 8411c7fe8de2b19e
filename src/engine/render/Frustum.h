// Frustum: the six planes of a camera's view volume (or a shadow box), for culling world
// bounds before anything is drawn.
#pragma once

#include <glm/glm.hpp>

#include "engine/Bounds.h"

struct Frustum {
    glm::vec4 planes[6];  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0

    // From a GL view-projection matrix (clip space -w..w on every axis).
    static Frustum FromMatrix(const glm::mat4& viewProjection) {
        Frustum f;
        const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
        f.planes[0] = m[3] + m[0];
        f.planes[1] = m[3] - m[0];
        f.planes[2] = m[3] + m[1];
        f.planes[3] = m[3] - m[1];
        f.planes[4] = m[3] + m[2];
        f.planes[5] = m[3] - m[2];
        for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
        return f;
    }

    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            const float reach = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
        }
        return true;
    }
};
