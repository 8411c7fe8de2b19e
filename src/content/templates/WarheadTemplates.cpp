#include "content/templates/WarheadTemplates.h"

#include "content/effects/ExplosionEffects.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/GameData.h"

namespace {
void RegisterSimple(const char* templateName, const char* settingsName) {
    Templates::Register(templateName, [settingsName](GameObject& root) {
        const ExplosionSettings& s = GameData::Ins().explosions.at(settingsName);
        auto* explosion = root.AddComponent<ExplosionSimpleCtrl>();
        explosion->Configure(s.radius, s.startForce, s.sphereLifeTime);
        explosion->craterSize = s.craterSize;
        explosion->carterAlphaSize = s.carterAlphaSize;
        // The visible blast is a little smaller than the damage sphere that pushes.
        explosion->ps = ExplosionEffects::Build(root, s.radius * 0.85f);
    });
}
}  // namespace

void RegisterWarheadTemplates() {
    RegisterSimple("ExplosionSmall", "small");
    RegisterSimple("ExplosionMedium", "medium");
    RegisterSimple("ExplosionLarge", "large");
    RegisterSimple("ExplosionImpulse", "impulse");  // the orbital laser's ground blast
}
