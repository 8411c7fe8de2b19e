/*
 * Registers one builder per entry of GameData's explosions. Each builder puts the blast component
 * and its particles on a root, reading the sizes when it runs; the entries must therefore be
 * loaded before the registering loop, or there is nothing to register.
 */
#include "content/templates/WarheadTemplates.h"

#include <cctype>

#include "content/effects/ExplosionEffects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/GameData.h"

std::string WarheadTemplateName(const std::string& explosion) {
    std::string entry = explosion;
    // The cast matters: toupper is undefined for a negative char. An empty name skips this and
    // gives plain "Explosion".
    if (!entry.empty()) entry[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
    return "Explosion" + entry;
}

void RegisterWarheadTemplates() {
    for (const auto& entry : GameData::Ins().explosions) {
        const std::string& settingsName = entry.first;  // the browser build's clang cannot capture a structured binding
        Templates::Register(WarheadTemplateName(settingsName), [settingsName](GameObject& root) {
            const auto& explosions = GameData::Ins().explosions;
            // Found again by name, so the builder keeps no reference into the map; a missing entry
            // leaves the root without a blast.
            const auto found = explosions.find(settingsName);
            if (found == explosions.end()) {
                Debug::LogError("weapons.json has no explosions." + settingsName);
                return;
            }
            const ExplosionSettings& s = found->second;
            auto* explosion = root.AddComponent<ExplosionSimpleCtrl>();
            explosion->Configure(s.radius, s.startForce, s.sphereLifeTime);
            explosion->craterSize = s.craterSize;
            explosion->carterAlphaSize = s.carterAlphaSize;
            // The visible blast is a little smaller than the damage sphere that pushes.
            explosion->ps = ExplosionEffects::Build(root, s.radius * 0.85f);
        });
    }
}
