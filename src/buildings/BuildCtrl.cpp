/*
 * Start makes and hides the copies, and either overlap callback leads to ReplaceBuild, which gives
 * up this object and shows the copies that exist, so a swap before Start has nothing to show.
 */
#include "buildings/BuildCtrl.h"

#include "buildings/BuildSlicedCtrl.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

void BuildCtrl::Start() {
    buildCount = static_cast<int>(buildSlicedPrefab.size());
    buildSliced.clear();
    for (const TemplateRef& prefab : buildSlicedPrefab) {
        const Template* original = prefab.get();
        if (!original) {
            Debug::LogError("BuildCtrl: no building template named '" + prefab.name() + "'");
            // Keeps buildSliced index for index with buildSlicedPrefab; ReplaceBuild skips the
            // null.
            buildSliced.emplace_back(nullptr);
            continue;
        }
        GameObject* copy = Instantiate(*original, transform()->position(), transform()->rotation());
        buildSliced.emplace_back(copy->GetComponent<BuildSlicedCtrl>());
        copy->SetActive(false);
    }
}

void BuildCtrl::OnOverlapSphere(float, glm::vec3, float, float, bool) { ReplaceBuild(); }

void BuildCtrl::OnOverlapSphereAMB(float, glm::vec3, float, float) { ReplaceBuild(); }

void BuildCtrl::ReplaceBuild() {
    gameObject()->SetActive(false);
    // The loop below still reads buildSliced, so this relies on Destroy not freeing the object at
    // once.
    Destroy(gameObject());
    for (const Ref<BuildSlicedCtrl>& copy : buildSliced)
        if (copy) copy->gameObject()->SetActive(true);
}
