// DamageFuselage: the burning-capable body of an aircraft; any touch downs a flying aircraft.
#pragma once

#include "damage/DamageFireSection.h"

namespace Plane1 {
class DamageFuselage : public DamageFireSection {
public:
    void OnCollisionEnter(const Collision& collision) override;
};
}  // namespace Plane1
