// Argument checks shared by the physics components: a bad value is refused with a logged error
// that names the setting and the object, and never reaches Bullet.
#pragma once

#include <glm/glm.hpp>

class Component;

namespace PhysicsCheck {
// Each returns true when the value may be used.
bool Finite(const Component& owner, const char* setting, glm::vec3 value);
bool Finite(const Component& owner, const char* setting, float value);
bool NonNegative(const Component& owner, const char* setting, float value);  // finite and >= 0
bool NonNegative(const Component& owner, const char* setting, glm::vec3 value);
bool Direction(const Component& owner, const char* setting, glm::vec3 value);  // finite, non-zero
}  // namespace PhysicsCheck
