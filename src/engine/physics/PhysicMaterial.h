// PhysicMaterial: the surface of a collider (friction and bounciness), shared between colliders.
#pragma once

#include <memory>

// How the values of two touching surfaces combine. When the two ask for different modes the
// later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    // Coulomb friction coefficients. The solver has a single coefficient per contact, so the
    // larger of the two is used: a block at rest starts to slide at the same force it keeps
    // sliding at.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  // 0 = no bounce, 1 = no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // What a collider without a material uses.
    static const PhysicMaterial& Default();
    // The value two surfaces produce together.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;
