/*
 * Registers a light in the shared list and with UiModel on enable, undoes both in reverse order on
 * disable, and tracks it again when its transform's parent changes.
 */
#include "engine/render/Light.h"

#include "engine/render/EnabledList.h"
#include "engine/ui/UiModel.h"

const std::vector<Light*>& Light::allLights() { return EnabledList<Light>::items(); }

void Light::OnEnable() {
    EnabledList<Light>::Add(this);
    UiModel::Track(*this);
}

void Light::OnDisable() {
    UiModel::Untrack(*this);
    EnabledList<Light>::Remove(this);
}

void Light::OnTransformParentChanged() { UiModel::Track(*this); }
