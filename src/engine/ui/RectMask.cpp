/*
 * Registers the mask in its object's UiParts while it lives.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/UiParts.h"

void RectMask::Awake() { UiParts::Add(gameObject(), this); }
void RectMask::OnDestroy() { UiParts::Remove(gameObject(), this); }
