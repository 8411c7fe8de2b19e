/*
 * Empties a template copy's root into freed on Awake, then destroys the root.
 */
#include "traffic/TrainParent.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Train {

void TrainParent::Awake() { UnparentAllChilds(); }

void TrainParent::UnparentAllChilds() {
    // Unparenting shrinks children(), so taking the front each time ends the loop.
    while (!transform()->children().empty()) {
        Transform* child = transform()->children().front();
        child->SetParent(nullptr, true);
        child->SetAsLastSibling();
        freed.emplace_back(child->gameObject());
    }
    Destroy(gameObject());
}

}  // namespace Train
