/*
 * Keeps a collider's Bullet shape and its place in the physics world in step with its component.
 * OnEnable joins the nearest body or, without one, asks the world for an object of its own;
 * OnDisable undoes this, and a new trigger flag or another body runs both in turn. Changes of
 * material, layer, pose or shape mark the collider or its body dirty in PhysicsWorld instead.
 * Point queries go through ShapeWorldTransform into the shape's frame, where LocalDistance picks a
 * method by shape type.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Projects p onto the line and clamps to the ends. A segment of no length gives a, which avoids
// dividing by zero.
glm::vec3 ClosestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// The point of triangle abc nearest to p (by the regions of the triangle's Voronoi diagram).
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2
    // and vc is -8, so the result is a + ab * 0.5 = (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No corner or edge region matched, so p projects inside the triangle; va, vb and vc, divided
    // by their sum, are the weights of a, b and c.
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Gathers its answer over the triangles Bullet passes in: the smallest distance so far, and
// whether one of them lies above the point.
struct NearestTriangle final : btTriangleCallback {
    explicit NearestTriangle(glm::vec3 p) : point(p) {}
    void processTriangle(btVector3* t, int, int) override {
        const glm::vec3 a = ToGlm(t[0]), b = ToGlm(t[1]), c = ToGlm(t[2]);
        const glm::vec3 q = ClosestOnTriangle(point, a, b, c);
        const float d = glm::length(q - point);
        if (d < distance) {
            distance = d;
            nearest = q;
        }
        // Whether the point lies below this triangle, seen from above (height fields only).
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        // A triangle that is upright or has collapsed covers no area seen from above, so it cannot
        // be over the point; its distance has already been counted.
        if (std::abs(area) < 1e-12f) return;
        const float u = ((b.x - point.x) * (c.z - point.z) - (c.x - point.x) * (b.z - point.z)) / area;
        const float v = ((c.x - point.x) * (a.z - point.z) - (a.x - point.x) * (c.z - point.z)) / area;
        const float w = 1.0f - u - v;
        if (u < 0.0f || v < 0.0f || w < 0.0f) return;
        // The weights give the triangle's height at the point's x and z: corner heights 2, 4 and 6
        // with equal weights make 4, so a point at y = 3 is under it.
        if (point.y < u * a.y + v * b.y + w * c.y) under = true;
    }
    glm::vec3 point;
    glm::vec3 nearest{0.0f};
    // Infinity lets the first triangle win and remains the answer when none was in range.
    float distance = std::numeric_limits<float>::infinity();
    bool under = false;
};

// Distance from a point (in the shape's frame) to the shape, negative inside, and the nearest
// surface point when the point is outside.
float LocalDistance(const btCollisionShape& shape, glm::vec3 p, float reach, glm::vec3* nearest) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            const float d = glm::length(p);
            // Outside, p is pulled back to the radius: (0,4,0) with r = 1 becomes (0,1,0), at
            // distance 3. Testing d > r also keeps a point at the centre from dividing by zero.
            if (nearest) *nearest = d > r ? p * (r / d) : p;
            return d - r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const glm::vec3 half = ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            const glm::vec3 q = glm::clamp(p, -half, half);
            if (nearest) *nearest = q;
            // Clamping moved the point, so it was outside; an unchanged point is inside or on the
            // surface.
            if (q != p) return glm::length(p - q);
            const glm::vec3 depth = half - glm::abs(p);
            // Inside, the closest face decides: half extents (1,2,3) and p (0.5,0,0) leave depths
            // (0.5,2,3), so the result is -0.5.
            return -std::min({depth.x, depth.y, depth.z});
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            glm::vec3 axis(0.0f);
            // The half height covers the straight part without the caps, so the capsule is treated
            // as every point within the radius of this segment.
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            const glm::vec3 c = ClosestOnSegment(p, -axis, axis);
            const float d = glm::length(p - c);
            const float r = capsule.getRadius();
            if (nearest) *nearest = d > r ? c + (p - c) * (r / d) : p;
            return d - r;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            NearestTriangle search(p);
            const btVector3 extent(reach, reach, reach);
            // The box of half size `reach` limits the search; a mesh distance is never negative
            // here, and is infinity when no triangle is visited.
            static_cast<const btConcaveShape&>(shape).processAllTriangles(&search, ToBt(p) - extent, ToBt(p) + extent);
            if (nearest) *nearest = p;
            return search.distance;
        }
        case TERRAIN_SHAPE_PROXYTYPE: {
            // The whole column under and over the point: below the surface counts as inside.
            btVector3 lo, hi;
            shape.getAabb(btTransform::getIdentity(), lo, hi);
            NearestTriangle search(p);
            static_cast<const btConcaveShape&>(shape).processAllTriangles(
                &search, btVector3(p.x - reach, lo.y(), p.z - reach), btVector3(p.x + reach, hi.y(), p.z + reach));
            if (nearest) *nearest = p;
            if (search.under) return -search.distance;
            return search.distance;
        }
        default: {
            // Other concave shapes have no method here: they report infinity and leave `nearest`
            // unwritten.
            if (!shape.isConvex()) return std::numeric_limits<float>::infinity();
            btGjkEpaSolver2::sResults result;
            const float d = btGjkEpaSolver2::SignedDistance(ToBt(p), 0.0f, static_cast<const btConvexShape*>(&shape),
                                                            btTransform::getIdentity(), result);
            if (nearest) *nearest = d > 0.0f ? ToGlm(result.witnesses[1]) : p;
            return d;
        }
    }
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already taken the collider out; this covers a body destroyed first.
    if (attached_) {
        std::erase(attached_->solids_, this);
        std::erase(attached_->triggers_, this);
    }
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    if (!world_) {
        isTrigger_ = value;
        return;
    }
    // Leave and come back: the collider moves between the body's compound and an object of
    // its own, and starts its pairs afresh.
    OnDisable();
    // The flag changes between the two calls, so that the collider leaves as its old kind and
    // enters as the new one.
    isTrigger_ = value;
    OnEnable();
}

void Collider::SetMaterial(PhysicMaterialPtr material) {
    const bool hadMaterial = material_ != nullptr;
    material_ = std::move(material);
    // Contacts read the material as they form; only the flag that asks for that needs updating.
    if (!world_ || hadMaterial == (material_ != nullptr)) return;
    // A solid collider of a body has no collision object of its own, so the body must be
    // refiltered in its place.
    if (attached_ && !isTrigger_) {
        world_->MarkDirty(attached_, PhysicsWorld::Refilter);
    } else {
        world_->MarkDirty(this, PhysicsWorld::Refilter);
    }
}

// attached_ may name a body that is itself out of the simulation; callers get null then.
Rigidbody* Collider::attachedRigidbody() const { return world_ && attached_ && attached_->world_ ? attached_ : nullptr; }

bool Collider::inSimulation() const {
    if (!world_) return false;
    if (!attached_) return objectInWorld_;
    // A solid is present as soon as its body is, being part of the compound; a trigger also needs
    // its own object in the world.
    return attached_->inWorld_ && (!isTrigger_ || objectInWorld_);
}

// The search starts at the collider's own object. Skipping dying bodies lets a collider pass to
// the next body up while its old one is being removed.
Rigidbody* Collider::FindBody() const {
    for (const GameObject* o = gameObject(); o; o = o->parentObject())
        for (Rigidbody* body : o->GetComponents<Rigidbody>())
            if (!body->dying_) return body;
    return nullptr;
}

void Collider::OnEnable() {
    world_ = &World::Current().physics();
    id_ = world_->NextColliderId();
    transform()->AddPoseWatcher();
    if (Rigidbody* body = FindBody()) {
        body->Attach(this);
    } else {
        world_->MarkDirty(this, PhysicsWorld::Enter);
    }
}

void Collider::OnDisable() {
    if (!world_) return;
    world_->ClearDirty(this);
    world_->ForgetCollider(this);
    if (attached_) {
        attached_->Detach(this);
    } else {
        world_->RemoveObject(this);
    }
    transform()->RemovePoseWatcher();
    // Cleared last, because the calls above use it; from here on a null world_ makes the change
    // callbacks and a second OnDisable return at once.
    world_ = nullptr;
}

void Collider::OnLayerChanged() {
    if (!world_) return;
    if (attached_ && !isTrigger_) {
        world_->MarkDirty(attached_, PhysicsWorld::Refilter);
        // The mask serves all solids of the body, so the new bit is added and the old one kept, as
        // another collider may still need it.
        attached_->proxy_.layers |= PhysicsWorld::LayerBit(this);  // queries see it at once
    } else {
        proxy_.layers = PhysicsWorld::LayerBit(this);
        world_->MarkDirty(this, PhysicsWorld::Refilter);
    }
}

void Collider::OnTransformParentChanged() {
    if (!world_) return;
    // The nearest body may be another one now.
    if (FindBody() == attached_) return;
    // A full leave and return moves the collider to its new body, or to an object of its own, and
    // gives it a fresh id.
    OnDisable();
    OnEnable();
}

void Collider::OnTransformChanged() {
    if (!world_) return;
    if (attached_) {
        // Moving with the body (the sync writing it back) leaves the offset as it was; the body's
        // own transform carries no offset at all.
        if (world_->writing_ == attached_->transform() || attached_->transform() == transform()) return;
        world_->MarkDirty(attached_, PhysicsWorld::ChildPoses);
        return;
    }
    world_->MarkDirty(this, PhysicsWorld::Pose);
}

void Collider::ShapeChanged() {
    // Set before the world test, so that a change made while disabled is remembered too.
    shapeStale_ = true;
    if (!world_) return;
    if (attached_ && !isTrigger_) {
        world_->MarkDirty(attached_, PhysicsWorld::Enter);
        // Keep Bullet off the old shape until the body is rebuilt with the new one.
        world_->RemoveBody(attached_);
    } else {
        world_->MarkDirty(this, PhysicsWorld::Enter);
    }
}

// The scale is built into the shape and remembered in shapeScale_. CreateShape must not return
// null, as the result is used at once.
void Collider::BuildShape() {
    shapeScale_ = transform()->lossyScale();
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape = CreateShape(shapeScale_, mesh);
    shape_ = std::move(shape);  // the old shape goes before the data it read
    meshData_ = std::move(mesh);
    shape_->setUserPointer(this);
    shapeStale_ = false;
}

// The body's or object's Bullet pose is preferred, so that queries agree with the simulation: a
// body at (10,0,0) without rotation and a local position of (0,1,0) give (10,1,0). The transform
// serves while neither is in the world.
btTransform Collider::ShapeWorldTransform() const {
    if (attached_ && attached_->inWorld_)
        return attached_->body_->getWorldTransform() * ToBt(localPosition_, localRotation_);
    if (objectInWorld_ && !attached_) return object_->getWorldTransform();
    return ToBt(transform()->TransformPoint(ShapeOffset()), transform()->rotation());
}

Bounds Collider::bounds() const {
    if (!inSimulation() || !shape_) return {transform()->position(), glm::vec3(0.0f)};
    btVector3 lo, hi;
    shape_->getAabb(ShapeWorldTransform(), lo, hi);
    return Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

// Needs a built shape, which it does not test for. The pose holds no scale, so a distance in the
// shape's frame is also one in world metres.
float Collider::DistanceTo(glm::vec3 point, float reach) const {
    const btTransform pose = ShapeWorldTransform();
    const glm::vec3 local = ToGlm(pose.invXform(ToBt(point)));
    return LocalDistance(*shape_, local, reach, nullptr);
}

glm::vec3 Collider::ClosestPoint(glm::vec3 position) const {
    if (!Math::IsFinite(position)) {
        Debug::LogError("Collider.ClosestPoint: the position must be finite");
        return position;
    }
    if (!inSimulation() || !shape_) return position;
    if (shape_->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE || shape_->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
        return position;
    const btTransform pose = ShapeWorldTransform();
    glm::vec3 nearest(0.0f);
    // The reach of 0 has no effect, since the mesh and terrain cases that read it have returned
    // above.
    LocalDistance(*shape_, ToGlm(pose.invXform(ToBt(position))), 0.0f, &nearest);
    return ToGlm(pose(ToBt(nearest)));
}
