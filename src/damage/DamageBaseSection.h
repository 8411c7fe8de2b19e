// DamageBaseSection: one jointed section of an aircraft (fuselage, wing, turbine, other part).
// A flying aircraft's sections ignore explosions until the aircraft breaks apart; then they are
// ordinary debris on the physics-object layer. Contacts always cost health.
#pragma once

#include "damage/HealthCtrl.h"
#include "frame/Enums.h"

class Rigidbody;

namespace Plane1 {
class DamageMain;

class DamageBaseSection : public HealthCtrl {
public:
    bool isLeft = false;
    Ref<Rigidbody> rgd;
    Ref<DamageMain> damageMain;
    bool isDestroyed = false;  // kept for the content; nothing sets it
    bool isMainScriptBreaked = false;
    bool isPlaneDowned = false;
    Enums::PlaneMode behavior = Enums::PlaneMode::Fly;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnJointBreak(float breakForce) override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void DestroySection111() override;

    // Authoring: the body on the section's object.
    void CustomAction();

protected:
    // Flying and still in one piece: explosions do nothing.
    bool IsShielded() const;
    // The antimatter push; true when the section is deep enough inside to be swallowed.
    bool PushByAntimatter(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress);
    void LaunchSmoke();
};
}  // namespace Plane1
