/*
 * Supplies the defaults that receivers inherit: blasts are ignored, lost health ends in the
 * destruction hook, and nuclear notifications are counted until the layer routine runs.
 */
#include "damage/HealthCtrl.h"

#include "damage/NuclearSweep.h"
#include "engine/GameObject.h"
#include "frame/Layers.h"

void HealthCtrl::Awake() {
    defaultLayer = LayersInt::physicsObj;
    gameObject()->SetLayer(defaultLayer);
    if (health == 0.0f) health = 100.0f;
}

void HealthCtrl::OnOverlapSphere(float, glm::vec3, float, float, bool) {}

void HealthCtrl::OnOverlapSphereAMB(float, glm::vec3, float, float) {}

Routine HealthCtrl::RestoreLayer() {
    gameObject()->SetLayer(LayersInt::Default);
    co_await WaitForSeconds(NuclearSweep::timeToDestroy);
    gameObject()->SetLayer(defaultLayer);
    count = 0;
}

// Reaching exactly zero counts as destroyed, and at zero each further positive loss calls
// DestroySection111 again.
void HealthCtrl::HealthDecrease(float healthDecrease) {
    if (health - healthDecrease > 0.0f) {
        health -= healthDecrease;
        return;
    }
    health = 0.0f;
    DestroySection111();
}

void HealthCtrl::CountNuclear(bool nuclear) {
    if (!nuclear) return;
    // Tests for equality, so notifications after the eleventh start no second routine before count
    // returns to 0.
    const bool eleventh = count == 10;
    ++count;
    if (eleventh) StartCoroutine(RestoreLayer());
}
