// DamageWing: a wing of an aircraft; any touch downs a flying aircraft.
#pragma once

#include "damage/DamageBaseSection.h"

namespace Plane1 {
class DamageWing : public DamageBaseSection {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

// A flying aircraft that is neither downed nor broken comes down at the first touch.
void DownOnTouch(DamageBaseSection& section);
}  // namespace Plane1
