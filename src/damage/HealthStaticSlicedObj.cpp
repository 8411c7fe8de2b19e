#include "damage/HealthStaticSlicedObj.h"

#include "engine/GameObject.h"
#include "engine/World.h"

void HealthStaticSlicedObj::Awake() {
    HealthCtrl::Awake();
    // Wakes the pieces now, so that their own set-up has run before they are needed.
    if (GameObject* sliced = slicedObj.get()) {
        sliced->SetActive(true);
        sliced->SetActive(false);
    }
}

void HealthStaticSlicedObj::ShowSliced() {
    gameObject()->SetActive(false);
    Destroy(gameObject());
    if (GameObject* sliced = slicedObj.get()) sliced->SetActive(true);
}

void HealthStaticSlicedObj::OnOverlapSphere(float, glm::vec3, float, float, bool) { ShowSliced(); }

void HealthStaticSlicedObj::OnOverlapSphereAMB(float, glm::vec3, float, float) { ShowSliced(); }
