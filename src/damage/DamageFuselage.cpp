/*
 * Charges the contact's health cost first, then lets DownOnTouch bring the aircraft down.
 */
#include "damage/DamageFuselage.h"

#include "damage/DamageWing.h"

namespace Plane1 {
void DamageFuselage::OnCollisionEnter(const Collision& collision) {
    DamageBaseSection::OnCollisionEnter(collision);
    DownOnTouch(*this);
}
}  // namespace Plane1
