/*
 * Checks its bodies twice a second and destroys its own object once none is left within the
 * widened camera area.
 */
#include "content/props/OutOfAreaRemover.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "frame/SceneGameCtrl.h"

bool OutOfAreaRemover::AllOutside() const {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!scene || !scene->activeCity) return false;
    const CityData::Area& area = scene->activeCity->camLim;
    for (const Ref<Rigidbody>& body : bodies) {
        // Bodies that are gone count as outside, so an empty list also gets the object removed.
        if (!body) continue;
        const glm::vec3 p = body->position();
        // Height has a floor at -margin but no ceiling.
        if (p.x > area.xMin - margin && p.x < area.xMax + margin && p.z > area.zMin - margin &&
            p.z < area.zMax + margin && p.y > -margin)
            return false;
    }
    return true;
}

Routine OutOfAreaRemover::Watch() {
    while (true) {
        co_await WaitForSeconds(0.5f);
        if (AllOutside()) {
            Destroy(gameObject());
            co_return;
        }
    }
}
