// Axis-aligned bounding box given by centre and half size.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Ray.h"

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void Encapsulate(glm::vec3 point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    bool Contains(glm::vec3 p) const {
        return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
    }
    bool Intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(min(), o.max())) && glm::all(glm::lessThanEqual(o.min(), max()));
    }
    // The box around this one after `matrix` (a world transform) is applied.
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
        const glm::mat3 m(matrix);
        const glm::vec3 e = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y + glm::abs(m[2]) * extents.z;
        return {c, e};
    }
    // Where `ray` leaves the box, in metres from its origin, by the slab method: the nearest far
    // face over the axes the ray moves along. An almost zero component (1e-10 from rounding a
    // camera's forward) thus no longer stretches the exit to 1e11 m. False when the ray misses
    // the box or the box lies behind the origin; an origin outside the box is fine.
    bool RayExit(const Ray& ray, float& distance) const {
        const glm::vec3 lo = min(), hi = max();
        float enter = 0.0f;
        float exit = std::numeric_limits<float>::infinity();
        for (int k = 0; k < 3; ++k) {
            const float o = ray.origin[k], d = ray.direction[k];
            if (d == 0.0f) {
                if (o < lo[k] || o > hi[k]) return false;  // parallel to this slab and outside it
                continue;
            }
            float nearFace = (lo[k] - o) / d, farFace = (hi[k] - o) / d;
            if (nearFace > farFace) std::swap(nearFace, farFace);
            enter = std::max(enter, nearFace);
            exit = std::min(exit, farFace);
        }
        if (!(enter <= exit) || !std::isfinite(exit)) return false;
        distance = exit;
        return true;
    }
};
