/*
 * Charges a wing's contact to its health, then downs its aircraft through a check the fuselage
 * shares.
 */
#include "damage/DamageWing.h"

#include "damage/DamageFuselage.h"
#include "damage/DamageMain.h"

namespace Plane1 {
void DownOnTouch(DamageBaseSection& section) {
    if (section.behavior == Enums::PlaneMode::Fly && !section.isPlaneDowned && !section.isMainScriptBreaked &&
        section.damageMain) {
        // Counted before OnPlaneDowned sets isDowned, so each aircraft adds at most one.
        if (!section.damageMain->isDowned) ++DamageMain::crashedCount;
        section.damageMain->OnPlaneDowned();
    }
}

void DamageWing::OnCollisionEnter(const Collision& collision) {
    DamageBaseSection::OnCollisionEnter(collision);
    DownOnTouch(*this);
}
}  // namespace Plane1
