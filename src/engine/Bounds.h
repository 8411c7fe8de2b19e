// Axis-aligned bounding box given by centre and half size.
#pragma once

#include <glm/glm.hpp>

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
};
