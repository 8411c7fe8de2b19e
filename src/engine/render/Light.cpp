#include "engine/render/Light.h"

#include "engine/render/EnabledList.h"

const std::vector<Light*>& Light::allLights() { return EnabledList<Light>::items(); }

void Light::OnEnable() { EnabledList<Light>::Add(this); }

void Light::OnDisable() { EnabledList<Light>::Remove(this); }
