/*
 * Turns a failed argument check into one logged error and a false result, so that a setter can
 * test a value and leave in a single line. Each check puts its test left of ||, so the message is
 * built for refused values alone.
 */
#include "engine/physics/Checks.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace PhysicsCheck {
namespace {
bool Report(const Component& owner, const char* setting, const char* rule) {
    Debug::LogError(std::string(setting) + " on '" + owner.gameObject()->name() + "' must be " + rule +
                    "; the call is ignored");
    return false;
}
}  // namespace

bool Finite(const Component& owner, const char* setting, glm::vec3 value) {
    return Math::IsFinite(value) || Report(owner, setting, "finite");
}

bool Finite(const Component& owner, const char* setting, float value) {
    return std::isfinite(value) || Report(owner, setting, "finite");
}

bool NonNegative(const Component& owner, const char* setting, float value) {
    return (std::isfinite(value) && value >= 0.0f) || Report(owner, setting, "finite and not negative");
}

bool NonNegative(const Component& owner, const char* setting, glm::vec3 value) {
    return (Math::IsFinite(value) && glm::all(glm::greaterThanEqual(value, glm::vec3(0.0f)))) ||
           Report(owner, setting, "finite and not negative");
}

// The length must exceed 1e-6 because a shorter vector gives no dependable direction to normalize:
// (0, 1e-7, 0) is refused although it is not zero.
bool Direction(const Component& owner, const char* setting, glm::vec3 value) {
    return (Math::IsFinite(value) && glm::length(value) > 1e-6f) || Report(owner, setting, "a finite, non-zero direction");
}
}  // namespace PhysicsCheck
