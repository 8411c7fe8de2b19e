// The Physics facade and the queries behind it.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

PhysicsWorld& Current() { return World::Current().physics(); }

// Collide and Ignore settle the question alone; only UseGlobal looks at the world's setting.
bool HitsTriggers(QueryTriggerInteraction triggers, bool global) {
    return triggers == QueryTriggerInteraction::Collide || (triggers == QueryTriggerInteraction::UseGlobal && global);
}

// The nearest hit that passes the layer mask, per collider (a body's compound holds colliders of
// several layers).
struct NearestRay final : btCollisionWorld::RayResultCallback {
    NearestRay(const PhysicsWorld& world, uint32_t mask, bool triggers)
        : world(world), mask(mask), triggers(triggers) {}

    // A coarse test per object. The layers of a body are the union of its colliders' layers, so an
    // object that passes here can still have its hit refused in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* p = PhysicsProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && (p->layers & mask) && (triggers || !p->trigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // A compound reports the child it hit where a mesh would report a triangle.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(result.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray's reach as it was, so that a collider on
        // a masked-out layer does not hide what lies behind it.
        if (!c) return m_closestHitFraction;
        if (!(PhysicsWorld::LayerBit(c) & mask)) return m_closestHitFraction;
        // The smaller fraction limits the rest of the search to nearer hits, which is how the last
        // accepted hit ends up as the nearest.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = c;
        // Some shapes report the normal in the object's own space; the object's rotation then
        // turns it into world space.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    const PhysicsWorld& world;
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// Collects the objects whose broadphase boxes overlap the query box; returning true keeps the
// search going.
struct Candidates final : btBroadphaseAabbCallback {
    explicit Candidates(std::vector<const btCollisionObject*>& found) : found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& found;
};

}  // namespace

// Casts a ray through the broadphase and the shapes and fills hit, which may be null when only the
// answer matters. Bad input is logged and counts as a miss.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                           int32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Math::IsFinite(origin) || !Math::IsFinite(direction) || glm::length(direction) < 1e-12f ||
        std::isnan(maxDistance) || maxDistance < 0.0f) {
        Debug::LogError("Physics.Raycast: origin and direction must be finite, the direction non-zero and the "
                        "distance not negative");
        return false;
    }
    // Pending component changes are applied first, so that the ray meets colliders where their
    // transforms are now.
    Flush();
    const glm::vec3 dir = glm::normalize(direction);
    // Bullet needs an end point: an unlimited ray ends where it leaves the box around the world's
    // objects, which also keeps the hit fraction precise (and a height field is walked cell by
    // cell up to that end).
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float exit = 0.0f;
    // A ray that does not meet the box around the world's objects cannot hit one of them.
    if (!Bounds::FromMinMax(ToGlm(lo), ToGlm(hi)).RayExit(Ray(origin, dir), exit)) return false;
    // With no limit and an exit at 40 m the ray is 41 m long; with a limit of 10 m it is 10 m. The
    // extra metre keeps surfaces at the very edge of the box within reach.
    const float length = std::min(maxDistance, exit + 1.0f);
    // A maxDistance of zero ends here, as a miss without an error.
    if (!(length > 0.0f)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    NearestRay search(*this, static_cast<uint32_t>(layerMask), HitsTriggers(triggers, queriesHitTriggers_));
    world_->rayTest(from, to, search);
    if (!search.collider) return false;
    if (hit) {
        // The fraction is relative to the shortened ray, not to maxDistance: 0.25 of a 41 m ray is
        // 10.25 m.
        hit->distance = search.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToGlm(search.normal));
        hit->collider = search.collider;
        hit->rigidbody = search.collider->attachedRigidbody();
        hit->transform = hit->rigidbody ? hit->rigidbody->transform() : search.collider->transform();
    }
    return true;
}

// Gathers candidates by box, then measures the distance to each collider. The results are cleared
// even when the input is refused, so that the caller never reads those of an earlier query.
void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results, int32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    results.clear();
    if (!Math::IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("Physics.OverlapSphere: the centre must be finite and the radius finite and not negative");
        return;
    }
    Flush();
    const bool withTriggers = HitsTriggers(triggers, queriesHitTriggers_);
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    // Broadphase boxes first (they are a little larger than the shapes), then the exact shape.
    candidates_.clear();
    Candidates found(candidates_);
    const btVector3 extent(radius, radius, radius);
    broadphase_->aabbTest(ToBt(center) - extent, ToBt(center) + extent, found);
    // The tolerance grows with the radius beyond one metre: 1e-5 for a radius of 0.5, 1e-4 for a
    // radius of 10.
    const float tolerance = 1e-5f * std::max(1.0f, radius);  // touching counts despite rounding
    auto test = [&](Collider* c) {
        // The layer is checked again per collider, because the object's layer bits may come from
        // another collider of the same body.
        if (!(LayerBit(c) & mask) || (c->isTrigger_ && !withTriggers)) return;
        if (c->DistanceTo(center, radius + tolerance) <= radius + tolerance) results.push_back(c);
    };
    for (const btCollisionObject* object : candidates_) {
        const PhysicsProxy* p = PhysicsProxy::Of(object);
        if (!p || !(p->layers & mask) || (p->trigger && !withTriggers)) continue;
        if (p->collider) {
            test(p->collider);
        } else {
            // An object without a collider of its own is a body, so each of its solids is tested.
            // The body's triggers have their own objects and turn up as separate candidates.
            for (Collider* c : p->body->solids_) test(c);
        }
    }
    // Sorting by id makes the result independent of the order in which the broadphase visits its
    // boxes.
    std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
}

// ---------------------------------------------------------------------------------------------
// Facade

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared first, so that a miss leaves no pointers from an earlier hit behind.
    hit = RaycastHit{};
    return Current().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // A new vector for each call; the overload that fills the caller's vector can reuse its
    // storage.
    std::vector<Collider*> results;
    Current().OverlapSphere(center, radius, results, layerMask, triggers);
    return results;
}

void Physics::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results, int32_t layerMask,
                            QueryTriggerInteraction triggers) {
    Current().OverlapSphere(center, radius, results, layerMask, triggers);
}

bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool value) { Current().SetQueriesHitTriggers(value); }
glm::vec3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(glm::vec3 value) { Current().SetGravity(value); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return Current().GetIgnoreLayerCollision(layer1, layer2); }
