#include "engine/physics/BoxBoxAlgorithm.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace {

// An edge axis must be this much shallower than the best face axis to be chosen.
constexpr btScalar kEdgeBias = 1.05f;
// Edges closer to parallel than this (the sine of their angle) give no axis of their own: the
// face axes already cover them.
constexpr btScalar kParallelEdges = 1e-5f;
// Added to the rotation's entries in the edge axes' reaches: for edges nearly parallel, the
// cross product is rounding, and without it could part boxes that overlap (two boxes turned
// alike, such as a car's trigger and the car ahead, would touch and part from step to step).
constexpr btScalar kEdgeSlack = 1e-5f;
// How far (metres) beyond the reference face's sides a clipped point may lie. Boxes of one size
// side by side have their corners on those sides, where rounding alone would clip them all away.
constexpr btScalar kClipSlack = 1e-4f;

struct Box {
    btVector3 centre;
    btVector3 axis[3];  // the box's own axes in the world
    btScalar half[3];

    Box(const btBoxShape& shape, const btTransform& pose) : centre(pose.getOrigin()) {
        const btVector3 extents = shape.getHalfExtentsWithMargin();
        for (int k = 0; k < 3; ++k) {
            axis[k] = pose.getBasis().getColumn(k);
            half[k] = extents[k];
        }
    }
};

// A point of the incident face in the reference face's frame: across the face (x, y) and its
// height above the face (negative inside the reference box).
struct FacePoint {
    btScalar x, y, height;
};

// Keeps the part of a polygon on the side of the line `coordinate` (0 for x, 1 for y) <= limit,
// times `sign` (so -1 keeps coordinate >= -limit). Heights are interpolated with the corners.
int ClipPolygon(const FacePoint* in, int count, int coordinate, btScalar sign, btScalar limit, FacePoint* out) {
    const btScalar side = limit + kClipSlack;
    auto value = [&](const FacePoint& p) { return sign * (coordinate == 0 ? p.x : p.y) - side; };
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const FacePoint& a = in[i];
        const FacePoint& b = in[(i + 1) % count];
        const btScalar va = value(a), vb = value(b);
        if (va <= 0.0f) out[kept++] = a;
        if ((va <= 0.0f) != (vb <= 0.0f)) {
            const btScalar t = va / (va - vb);
            out[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.height + (b.height - a.height) * t};
        }
    }
    return kept;
}

// Twice the signed area of the triangle (a, b, c) across the face.
btScalar Area(const FacePoint& a, const FacePoint& b, const FacePoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Picks four of the points: the deepest, the one farthest from it, and the two that span the
// largest area on either side of the line through those two. Returns how many it kept.
int KeepFour(FacePoint* points, int count) {
    if (count <= 4) return count;
    int chosen[4];
    chosen[0] = 0;
    for (int i = 1; i < count; ++i)
        if (points[i].height < points[chosen[0]].height) chosen[0] = i;
    const FacePoint& first = points[chosen[0]];
    chosen[1] = chosen[0] == 0 ? 1 : 0;
    btScalar farthest = -1.0f;
    for (int i = 0; i < count; ++i) {
        const btScalar dx = points[i].x - first.x, dy = points[i].y - first.y;
        if (i != chosen[0] && dx * dx + dy * dy > farthest) {
            farthest = dx * dx + dy * dy;
            chosen[1] = i;
        }
    }
    const FacePoint& second = points[chosen[1]];
    btScalar most = 0.0f, least = 0.0f;
    chosen[2] = chosen[3] = -1;
    for (int i = 0; i < count; ++i) {
        if (i == chosen[0] || i == chosen[1]) continue;
        const btScalar area = Area(first, second, points[i]);
        if (area > most) {
            most = area;
            chosen[2] = i;
        } else if (area < least) {
            least = area;
            chosen[3] = i;
        }
    }
    FacePoint kept[4];
    int n = 0;
    for (int c : chosen)
        if (c >= 0) kept[n++] = points[c];
    for (int i = 0; i < n; ++i) points[i] = kept[i];
    return n;
}

// One of the 15 axes: 0-2 a's faces, 3-5 b's faces, 6-14 a's edge i across b's edge j (6 + 3i + j).
struct Axis {
    enum Kind { FaceOfA, FaceOfB, Edges } kind = FaceOfA;
    int indexA = 0, indexB = 0;             // the face's axis, or the two edges' axes
    btScalar separation = -BT_LARGE_FLOAT;  // negative: the penetration depth
    bool flip = false;                      // the axis points from b towards a
};

// The boxes seen along their axes, in a's frame as the textbook test does it: with the rotation
// from b's frame to a's (c[i][j] is a's axis i against b's axis j), each axis costs a few products.
class AxisTest {
public:
    AxisTest(const Box& a, const Box& b) : a_(a), b_(b) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                c_[i][j] = a.axis[i].dot(b.axis[j]);
                absC_[i][j] = std::abs(c_[i][j]);
                absEdgeC_[i][j] = absC_[i][j] + kEdgeSlack;
            }
        const btVector3 offset = b.centre - a.centre;
        for (int i = 0; i < 3; ++i) t_[i] = offset.dot(a.axis[i]);
    }

    // The boxes' separation along an axis (positive: apart): a's face axis i, b's face axis j,
    // or a's edge i across b's edge j. Edges too close to parallel have no axis of their own
    // (the face axes cover them, and their rounding alone could part the boxes): false.
    Axis FaceOfA(int i) const {
        const btScalar reachB = b_.half[0] * absC_[i][0] + b_.half[1] * absC_[i][1] + b_.half[2] * absC_[i][2];
        return {Axis::FaceOfA, i, 0, std::abs(t_[i]) - (a_.half[i] + reachB), t_[i] < 0.0f};
    }
    Axis FaceOfB(int j) const {
        const btScalar along = t_[0] * c_[0][j] + t_[1] * c_[1][j] + t_[2] * c_[2][j];
        const btScalar reachA = a_.half[0] * absC_[0][j] + a_.half[1] * absC_[1][j] + a_.half[2] * absC_[2][j];
        return {Axis::FaceOfB, 0, j, std::abs(along) - (b_.half[j] + reachA), along < 0.0f};
    }
    bool Edges(int i, int j, Axis& axis) const {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        // The length of a's axis i across b's j: b's axis j off a's axis i. (Not from c[i][j]
        // itself: 1 - c * c loses all its digits where the edges are nearly parallel.)
        const btScalar length = std::sqrt(c_[i1][j] * c_[i1][j] + c_[i2][j] * c_[i2][j]);
        if (length < kParallelEdges) return false;
        const btScalar along = t_[i2] * c_[i1][j] - t_[i1] * c_[i2][j];
        const btScalar reachA = a_.half[i1] * absEdgeC_[i2][j] + a_.half[i2] * absEdgeC_[i1][j];
        const btScalar reachB = b_.half[j1] * absEdgeC_[i][j2] + b_.half[j2] * absEdgeC_[i][j1];
        axis = {Axis::Edges, i, j, (std::abs(along) - (reachA + reachB)) / length, along < 0.0f};
        return true;
    }
    // The same for an axis numbered as above.
    bool Along(int k, Axis& axis) const {
        if (k < 3) axis = FaceOfA(k);
        else if (k < 6) axis = FaceOfB(k - 3);
        else return Edges((k - 6) / 3, (k - 6) % 3, axis);
        return true;
    }

private:
    const Box& a_;
    const Box& b_;
    btScalar c_[3][3], absC_[3][3], absEdgeC_[3][3], t_[3];
};

// The axis of least penetration, or false when an axis separates the boxes. `separating` is
// the axis that parted them last time (or -1): boxes apart now are mostly apart as they were,
// so it is tried first; it becomes the axis that parts them now.
bool LeastPenetration(const Box& a, const Box& b, int& separating, Axis& best) {
    const AxisTest test(a, b);
    Axis axis;
    if (separating >= 0 && test.Along(separating, axis) && axis.separation > 0.0f) return false;
    // True when axis number k parts the boxes; otherwise it may be the best so far.
    auto parts = [&](const Axis& candidate, int k, btScalar bias) {
        if (candidate.separation > 0.0f) {
            separating = k;
            return true;
        }
        if (candidate.separation * bias > best.separation) best = candidate;
        return false;
    };
    separating = -1;
    for (int i = 0; i < 3; ++i)
        if (parts(test.FaceOfA(i), i, 1.0f)) return false;
    for (int j = 0; j < 3; ++j)
        if (parts(test.FaceOfB(j), 3 + j, 1.0f)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (test.Edges(i, j, axis) && parts(axis, 6 + 3 * i + j, kEdgeBias)) return false;
    return true;
}

// The axis as a unit vector in the world, from a towards b.
btVector3 Normal(const Box& a, const Box& b, const Axis& axis) {
    btVector3 normal = axis.kind == Axis::FaceOfA   ? a.axis[axis.indexA]
                       : axis.kind == Axis::FaceOfB ? b.axis[axis.indexB]
                                                    : a.axis[axis.indexA].cross(b.axis[axis.indexB]).normalized();
    return axis.flip ? -normal : normal;
}

// The closest points of an edge of a and an edge of b, on the axis of the two edges.
void EdgeContact(const Box& a, const Box& b, const Axis& axis, const btVector3& normal,
                 btDiscreteCollisionDetectorInterface::Result& out) {
    // The edge of each box that reaches furthest towards the other.
    btVector3 onA = a.centre, onB = b.centre;
    for (int k = 0; k < 3; ++k) {
        if (k != axis.indexA) onA += a.axis[k] * (a.axis[k].dot(normal) > 0.0f ? a.half[k] : -a.half[k]);
        if (k != axis.indexB) onB += b.axis[k] * (b.axis[k].dot(normal) > 0.0f ? -b.half[k] : b.half[k]);
    }
    const btVector3& alongA = a.axis[axis.indexA];
    const btVector3& alongB = b.axis[axis.indexB];
    const btVector3 gap = onB - onA;
    const btScalar cosine = alongA.dot(alongB);
    // The sine from the cross product, not from the cosine (see AxisTest::Edges); above
    // kParallelEdges, or the axis would not have been chosen.
    const btScalar sine2 = alongA.cross(alongB).length2();
    const btScalar ga = gap.dot(alongA), gb = gap.dot(alongB);
    const btScalar t = btClamped((cosine * ga - gb) / sine2, -b.half[axis.indexB], b.half[axis.indexB]);
    out.addContactPoint(-normal, onB + alongB * t, axis.separation);
}

// The incident face of `incident` clipped to the reference face of `reference` along `normal`
// (unit, out of the reference face towards the incident box).
void FaceContact(const Box& reference, int face, const btVector3& normal, const Box& incident, bool referenceIsA,
                 btDiscreteCollisionDetectorInterface::Result& out) {
    const int u = (face + 1) % 3, v = (face + 2) % 3;
    const btVector3 faceCentre = reference.centre + normal * reference.half[face];

    // The incident box's face turned most against the normal.
    int j = 0;
    btScalar most = -1.0f;
    for (int k = 0; k < 3; ++k) {
        const btScalar along = std::abs(incident.axis[k].dot(normal));
        if (along > most) {
            most = along;
            j = k;
        }
    }
    const btScalar side = incident.axis[j].dot(normal) > 0.0f ? -1.0f : 1.0f;
    const btVector3 incidentCentre = incident.centre + incident.axis[j] * (side * incident.half[j]);
    const btVector3 e1 = incident.axis[(j + 1) % 3] * incident.half[(j + 1) % 3];
    const btVector3 e2 = incident.axis[(j + 2) % 3] * incident.half[(j + 2) % 3];
    const btVector3 corners[4] = {incidentCentre + e1 + e2, incidentCentre - e1 + e2, incidentCentre - e1 - e2,
                                  incidentCentre + e1 - e2};

    FacePoint polygon[8], clipped[8];
    for (int k = 0; k < 4; ++k) {
        const btVector3 r = corners[k] - faceCentre;
        polygon[k] = {r.dot(reference.axis[u]), r.dot(reference.axis[v]), r.dot(normal)};
    }
    int count = 4;
    count = ClipPolygon(polygon, count, 0, 1.0f, reference.half[u], clipped);
    count = ClipPolygon(clipped, count, 0, -1.0f, reference.half[u], polygon);
    count = ClipPolygon(polygon, count, 1, 1.0f, reference.half[v], clipped);
    count = ClipPolygon(clipped, count, 1, -1.0f, reference.half[v], polygon);

    int below = 0;
    for (int k = 0; k < count; ++k)
        if (polygon[k].height <= 0.0f) polygon[below++] = polygon[k];
    below = KeepFour(polygon, below);

    for (int k = 0; k < below; ++k) {
        const FacePoint& p = polygon[k];
        const btVector3 onFace = faceCentre + reference.axis[u] * p.x + reference.axis[v] * p.y;
        if (referenceIsA) {
            // The point on b is the incident corner; b's normal points back at a.
            out.addContactPoint(-normal, onFace + normal * p.height, p.height);
        } else {
            out.addContactPoint(normal, onFace, p.height);
        }
    }
}

}  // namespace

void BoxBoxAlgorithm::Collide(const btBoxShape& shapeA, const btTransform& poseA, const btBoxShape& shapeB,
                              const btTransform& poseB, int& separatingAxis,
                              btDiscreteCollisionDetectorInterface::Result& out) {
    const Box a(shapeA, poseA), b(shapeB, poseB);
    Axis axis;
    if (!LeastPenetration(a, b, separatingAxis, axis)) return;
    const btVector3 normal = Normal(a, b, axis);
    switch (axis.kind) {
        case Axis::FaceOfA: FaceContact(a, axis.indexA, normal, b, true, out); break;
        case Axis::FaceOfB: FaceContact(b, axis.indexB, -normal, a, false, out); break;
        case Axis::Edges: EdgeContact(a, b, axis, normal, out); break;
    }
}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo&, btManifoldResult* result) {
    if (!takesContacts()) return;
    Points points(*this, *result);
    Collide(*static_cast<const btBoxShape*>(body0->getCollisionShape()), body0->getWorldTransform(),
            *static_cast<const btBoxShape*>(body1->getCollisionShape()), body1->getWorldTransform(), separatingAxis_,
            points);
    points.Refresh();
}
