#include "frame/LingeringSmoke.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

void LingeringSmoke::Awake() { Ins = this; }

void LingeringSmoke::Raise(const Cloud& cloud) {
    if (LingeringSmoke* layer = Ins.get()) layer->Emit(cloud);
}

void LingeringSmoke::Emit(const Cloud& cloud) {
    ParticleSystem* system = ps.get();
    if (!system || cloud.puffs <= 0) return;
    // The emitter moves to the cloud and takes its shape; puffs already out stay where they are
    // (the system lives in the world).
    system->transform()->SetPosition(cloud.center);
    system->shape.radius = std::max(cloud.radius, 0.0f);
    system->main.startSize = MinMaxCurve::Between(cloud.size * 0.7f, cloud.size * 1.3f);
    system->main.startLifetime = MinMaxCurve::Between(cloud.lifetime * 0.8f, cloud.lifetime * 1.2f);
    system->main.startSpeed = MinMaxCurve::Between(cloud.speed * 0.4f, cloud.speed);
    system->main.startColor = cloud.color;
    system->Emit(cloud.puffs);
}
