#include "traffic/CarCtrl.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "frame/Layers.h"
#include "frame/SceneGameCtrl.h"
#include "frame/TemplateLists.h"

void CarCtrl::Awake() {
    body_ = GetComponent<Rigidbody>();
    // Cars placed one after another look for the road on different steps.
    static int placed = 0;
    stepsToGroundCheck_ = placed++ % kGroundCheckSteps;
}

void CarCtrl::Start() {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!scene || !scene->materialsVehicle || !renderer) return;
    const auto& colors = scene->materialsVehicle->allColors;
    if (colors.empty()) return;
    std::vector<MaterialPtr> materials = renderer->sharedMaterials();
    if (materials.empty()) materials.resize(1);
    materials[0] = colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    renderer->SetSharedMaterials(materials);
}

bool CarCtrl::inTraffic() const {
    Rigidbody* body = body_.get();
    return body && body->isKinematic();
}

void CarCtrl::FixedUpdate() {
    // A car set free this frame may still get steps before this component is gone.
    if (!inTraffic() || velocity == glm::vec3(0.0f)) return;
    const glm::vec3 step = velocity * Time::fixedDeltaTime();
    body_->SetPosition(body_->position() + step);
    travelled += glm::length(step);
    if (--stepsToGroundCheck_ > 0) return;
    stepsToGroundCheck_ = kGroundCheckSteps;
    // The road within half a metre under the wheels, or none: a crater, the edge of the land.
    if (!Physics::Raycast(body_->position() + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 1.5f,
                          LayersBitshift::ground, QueryTriggerInteraction::Ignore))
        LeaveOverEdge();
}

void CarCtrl::LeaveOverEdge() {
    Rigidbody* body = body_.get();
    body->SetIsKinematic(false);
    body->SetVelocity(velocity);
    Destroy(this);
}

void CarCtrl::OnDestroy() {
    for (size_t i = 0; i < wheels.size() && i < 2; ++i)
        if (Collider* wheel = wheels[i].get()) wheel->SetMaterial(nullptr);
    if (GameObject* t = trigger.get()) Destroy(t);
}
