/*
 * Adds the air defence and aircraft figures to the state dump. One walk over the world's active
 * objects tallies guns, missiles, planes and plane sections, and the running totals come from
 * static counters in the damage and weapon classes. A single registered writer fills two top-level
 * keys, airDefence and aircraft.
 */
#include "content/automation/AirDefenceState.h"

#include <nlohmann/json.hpp>

#include "damage/DamageFireSection.h"
#include "damage/DamageMain.h"
#include "damage/DamageTurbine.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "traffic/AirCraftGun_0.h"
#include "traffic/MissleCtrl.h"
#include "weapons/ProjectileCtrl.h"

namespace {
void WriteAirDefence(nlohmann::json& state) {
    int guns = 0, gunsStanding = 0, missiles = 0, shots = 0;
    int flying = 0, downed = 0, parked = 0, sections = 0, burning = 0, turbinesBurst = 0;
    for (const auto& object : World::Current().objects()) {
        if (!object->activeInHierarchy()) continue;
        if (auto* gun = object->GetComponent<AirCraftGun_0>()) {
            ++guns;
            if (gun->bridge) ++gunsStanding;  // a gun whose structure fell has lost its bridge
            // Summed over the guns this walk meets, so the shots of an inactive gun drop out of
            // the total.
            shots += gun->launcherSwitcher;  // one per missile fired
        }
        if (object->GetComponent<MissleCtrl>()) ++missiles;
        // Each plane lands in exactly one count. Idle is tested first, so an idle plane counts as
        // parked even if isDowned is set.
        if (auto* plane = object->GetComponent<Plane1::DamageMain>())
            ++(plane->behavior == Enums::PlaneMode::Idle ? parked : plane->isDowned ? downed : flying);
        if (auto* section = object->GetComponent<Plane1::DamageBaseSection>()) {
            ++sections;
            // Burning and burst sections are also in the sections count, so these numbers must not
            // be added together.
            if (auto* fire = dynamic_cast<Plane1::DamageFireSection*>(section); fire && fire->isBurnoutLaunched) ++burning;
            if (auto* turbine = dynamic_cast<Plane1::DamageTurbine*>(section); turbine && turbine->IsTurbineExploded)
                ++turbinesBurst;
        }
    }
    state["airDefence"] = {
        {"guns", guns}, {"gunsStanding", gunsStanding}, {"missiles", missiles}, {"shots", shots}, {"targetsReached", MissleCtrl::targetsReached},
        {"bombsShotDown", ProjectileCtrl::shotDownCount}};
    // The last two entries are class counters, which the skip of inactive objects does not touch.
    state["aircraft"] = {{"flying", flying},
                         {"downed", downed},
                         {"parked", parked},
                         {"sections", sections},
                         {"burning", burning},
                         {"turbinesBurst", turbinesBurst},
                         {"crashed", Plane1::DamageMain::crashedCount},
                         {"shotDown", Plane1::DamageMain::shotDownCount}};
}
}  // namespace

void RegisterAirDefenceState() { StateKeys::Register("airDefence", WriteAirDefence); }
