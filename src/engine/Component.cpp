/*
 * Forwards a component's requests to its game object or to the current world, so gameObject_ must
 * be set before transform() or name() is called.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) { World::Current().SetComponentEnabled(this, value); }

Coroutine Component::StartCoroutine(Routine routine) { return World::Current().StartRoutine(this, std::move(routine)); }

void Component::StopCoroutine(Coroutine& coroutine) {
    World::Current().StopRoutine(coroutine.id());
    // Drops the stopped routine's id from the caller's handle.
    coroutine = Coroutine();
}

void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(this); }
