#include "engine/physics/ContactSolver.h"

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#define RUBBLE_VECTOR_ROWS 1

namespace {
// Bullet aligns vectors to 16 bytes only on some platforms: load and store unaligned.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
inline void Store(btVector3& v, __m128 value) { _mm_storeu_ps(v.m_floats, value); }

// The impulse change the row asks for, before clamping: rhs − cfm·applied − J·Δv / (J M⁻¹ Jᵀ).
// The four dot products of J·Δv are summed side by side, each as (x·x' + y·y') + z·z' as in
// Bullet's own rows, so that the result is the same to the bit (the fourth lanes of Bullet's
// vectors are not used).
inline float Unclamped(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const __m128 p1 = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    const __m128 p2 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    const __m128 p3 = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    const __m128 p4 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    const __m128 low12 = _mm_unpacklo_ps(p1, p2);   // x1 x2 y1 y2
    const __m128 low34 = _mm_unpacklo_ps(p3, p4);   // x3 x4 y3 y4
    const __m128 high12 = _mm_unpackhi_ps(p1, p2);  // z1 z2 w1 w2
    const __m128 high34 = _mm_unpackhi_ps(p3, p4);  // z3 z4 w3 w4
    const __m128 xs = _mm_movelh_ps(low12, low34);
    const __m128 ys = _mm_movehl_ps(low34, low12);
    const __m128 zs = _mm_movelh_ps(high12, high34);
    const __m128 dots = _mm_add_ps(_mm_add_ps(xs, ys), zs);
    // Lane 0: how body A approaches (linear + angular), lane 2: how body B does.
    const __m128 approach = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    const float approachA = _mm_cvtss_f32(approach);
    const float approachB = _mm_cvtss_f32(_mm_movehl_ps(approach, approach));
    float delta = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
    delta -= approachA * c.m_jacDiagABInv;
    return delta - approachB * c.m_jacDiagABInv;
}

// Applies the clamped change to both bodies' velocity changes (a fixed body has no inverse mass
// and no angular component, so it gains nothing).
inline float Apply(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, __m128 delta) {
    Store(a.m_deltaLinearVelocity,
          _mm_add_ps(Load(a.m_deltaLinearVelocity), _mm_mul_ps(_mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_invMass)), delta)));
    Store(a.m_deltaAngularVelocity, _mm_add_ps(Load(a.m_deltaAngularVelocity), _mm_mul_ps(Load(c.m_angularComponentA), delta)));
    Store(b.m_deltaLinearVelocity,
          _mm_add_ps(Load(b.m_deltaLinearVelocity), _mm_mul_ps(_mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_invMass)), delta)));
    Store(b.m_deltaAngularVelocity, _mm_add_ps(Load(b.m_deltaAngularVelocity), _mm_mul_ps(Load(c.m_angularComponentB), delta)));
    return _mm_cvtss_f32(delta) / c.m_jacDiagABInv;
}

// Friction and joint rows: clamped between both limits. Both kinds of row are inlined into the
// engine's passes (a call per row was a tenth of their cost); Bullet's passes call them through
// its row pointers.
[[gnu::always_inline]] inline btScalar GenericRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const __m128 applied = _mm_set1_ps(c.m_appliedImpulse);
    const __m128 sum = _mm_add_ps(applied, _mm_set1_ps(Unclamped(a, b, c)));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(sum, _mm_set1_ps(c.m_lowerLimit)), _mm_set1_ps(c.m_upperLimit));
    c.m_appliedImpulse = _mm_cvtss_f32(clamped);
    return Apply(a, b, c, _mm_sub_ps(clamped, applied));
}

// Contact rows: the impulse only ever pushes, never pulls.
[[gnu::always_inline]] inline btScalar ContactRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const __m128 applied = _mm_set1_ps(c.m_appliedImpulse);
    const __m128 sum = _mm_max_ps(_mm_add_ps(applied, _mm_set1_ps(Unclamped(a, b, c))), _mm_set1_ps(c.m_lowerLimit));
    c.m_appliedImpulse = _mm_cvtss_f32(sum);
    return Apply(a, b, c, _mm_sub_ps(sum, applied));
}

// Vector arithmetic as Bullet's scalar vectors do it, lane by lane: each lane sees the same
// operations in the same order, so the results are the same to the bit.
inline __m128 Cross(__m128 a, __m128 b) {
    const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
}

// (x·x' + y·y') + z·z'.
inline float Dot(__m128 a, __m128 b) {
    const __m128 p = _mm_mul_ps(a, b);
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}

inline __m128 Negated(__m128 v) { return _mm_sub_ps(_mm_setzero_ps(), v); }
inline __m128 Scaled(__m128 v, float s) { return _mm_mul_ps(v, _mm_set1_ps(s)); }

// What a body's velocities (and the forces of this step) give at a point, as
// btSolverBody::getVelocityInLocalPointNoDelta has it.
inline __m128 PointVelocity(const btSolverBody& body, __m128 at) {
    if (!body.m_originalBody) return _mm_setzero_ps();
    const __m128 linear = _mm_add_ps(Load(body.m_linearVelocity), Load(body.m_externalForceImpulse));
    return _mm_add_ps(linear, Cross(_mm_add_ps(Load(body.m_angularVelocity), Load(body.m_externalTorqueImpulse)), at));
}

// btSolverBody::internalApplyImpulse.
inline void ApplyImpulse(btSolverBody& body, __m128 linear, __m128 angular, float impulse) {
    if (!body.m_originalBody) return;
    Store(body.m_deltaLinearVelocity,
          _mm_add_ps(Load(body.m_deltaLinearVelocity), _mm_mul_ps(Scaled(linear, impulse), Load(body.m_linearFactor))));
    Store(body.m_deltaAngularVelocity,
          _mm_add_ps(Load(body.m_deltaAngularVelocity), _mm_mul_ps(angular, Scaled(Load(body.m_angularFactor), impulse))));
}

// A body's inverse inertia times an axis, times its angular factor (zero for no body), for the
// many axes of a manifold's points: the inertia is turned into columns once per manifold, and
// each product is the columns' sum weighted by the axis's coordinates. Lane i is
// (m[i][0]·x + m[i][1]·y) + m[i][2]·z, the row-by-row product's order.
class Turning {
public:
    explicit Turning(const btRigidBody* body) : present_(body != nullptr) {
        if (!present_) return;
        const btMatrix3x3& m = body->getInvInertiaTensorWorld();
        __m128 r0 = Load(m[0]), r1 = Load(m[1]), r2 = Load(m[2]), r3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        x_ = r0;
        y_ = r1;
        z_ = r2;
        factor_ = Load(body->getAngularFactor());
    }
    __m128 PerImpulse(__m128 axis) const {
        if (!present_) return _mm_setzero_ps();
        const __m128 xs = _mm_mul_ps(x_, _mm_shuffle_ps(axis, axis, _MM_SHUFFLE(0, 0, 0, 0)));
        const __m128 ys = _mm_mul_ps(y_, _mm_shuffle_ps(axis, axis, _MM_SHUFFLE(1, 1, 1, 1)));
        const __m128 zs = _mm_mul_ps(z_, _mm_shuffle_ps(axis, axis, _MM_SHUFFLE(2, 2, 2, 2)));
        return _mm_mul_ps(_mm_add_ps(_mm_add_ps(xs, ys), zs), factor_);
    }

private:
    bool present_;
    __m128 x_ = _mm_setzero_ps(), y_ = _mm_setzero_ps(), z_ = _mm_setzero_ps(), factor_ = _mm_setzero_ps();
};

// A body's part in a row's denominator: its inverse mass and the turn an impulse along `axis`
// at `rel` gives it (zero for no body).
inline float ImpulseResponse(const btRigidBody* body, __m128 axis, __m128 turn, __m128 rel) {
    return body ? body->getInvMass() + Dot(axis, Cross(turn, rel)) : 0.0f;
}

// The friction row of a contact point along `axis`, as Bullet's setupFrictionConstraint makes
// it for a point without an anchor, wanting no sliding and with no slip.
void SetupFrictionRow(btSolverConstraint& row, __m128 axis, int idA, int idB, const btSolverBody& a, const btSolverBody& b,
                      const Turning& turningA, const Turning& turningB, const btManifoldPoint& cp, __m128 relA, __m128 relB,
                      float relaxation) {
    const btRigidBody* bodyA = a.m_originalBody;
    const btRigidBody* bodyB = b.m_originalBody;
    row.m_solverBodyIdA = idA;
    row.m_solverBodyIdB = idB;
    row.m_friction = cp.m_combinedFriction;
    row.m_originalContactPoint = nullptr;
    row.m_appliedImpulse = 0.0f;
    row.m_appliedPushImpulse = 0.0f;
    const __m128 zero = _mm_setzero_ps();
    const __m128 normalA = bodyA ? axis : zero;
    const __m128 torqueA = bodyA ? Cross(relA, normalA) : zero;
    const __m128 turnA = turningA.PerImpulse(torqueA);
    const __m128 normalB = bodyB ? Negated(axis) : zero;
    const __m128 torqueB = bodyB ? Cross(relB, normalB) : zero;
    const __m128 turnB = turningB.PerImpulse(torqueB);
    Store(row.m_contactNormal1, normalA);
    Store(row.m_relpos1CrossNormal, torqueA);
    Store(row.m_angularComponentA, turnA);
    Store(row.m_contactNormal2, normalB);
    Store(row.m_relpos2CrossNormal, torqueB);
    Store(row.m_angularComponentB, turnB);
    row.m_jacDiagABInv = relaxation / (ImpulseResponse(bodyA, axis, turnA, relA) + ImpulseResponse(bodyB, axis, Negated(turnB), relB));
    const float approachA = Dot(normalA, bodyA ? _mm_add_ps(Load(a.m_linearVelocity), Load(a.m_externalForceImpulse)) : zero) +
                            Dot(torqueA, bodyA ? Load(a.m_angularVelocity) : zero);
    const float approachB = Dot(normalB, bodyB ? _mm_add_ps(Load(b.m_linearVelocity), Load(b.m_externalForceImpulse)) : zero) +
                            Dot(torqueB, bodyB ? Load(b.m_angularVelocity) : zero);
    const float relativeVelocity = approachA + approachB;
    // Written as Bullet's (a wanted velocity of zero, an anchor term of zero): 0 − x and 0 + x
    // differ from −x and x in the sign of a zero.
    const float velocityError = 0.0f - relativeVelocity;
    row.m_rhs = 0.0f + velocityError * row.m_jacDiagABInv;
    row.m_rhsPenetration = 0.0f;
    row.m_cfm = 0.0f;
    row.m_lowerLimit = -row.m_friction;
    row.m_upperLimit = row.m_friction;
}
}  // namespace

#endif

btScalar ContactSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                          btPersistentManifold** manifolds, int numManifolds,
                                                          btTypedConstraint** constraints, int numConstraints,
                                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
#ifdef RUBBLE_VECTOR_ROWS
    m_resolveSingleConstraintRowGeneric = &GenericRow;
    m_resolveSingleConstraintRowLowerLimit = &ContactRow;
    if (PlainOrder(info)) {
        SolveRows(constraints, numConstraints, info);
        return 0.0f;
    }
#endif
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(bodies, numBodies, manifolds, numManifolds,
                                                                                  constraints, numConstraints, info, debugDrawer);
}

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
#ifdef RUBBLE_VECTOR_ROWS
    if (PlainContacts(info)) {
        for (int i = 0; i < count; ++i) {
            if (PlainManifold(*manifolds[i]))
                ConvertPlainContact(*manifolds[i], info);
            else
                convertContact(manifolds[i], info);
        }
        return;
    }
#endif
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
}

#ifdef RUBBLE_VECTOR_ROWS
bool ContactSolver::PlainContacts(const btContactSolverInfo& info) const {
    const int unusual = SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_USE_2_FRICTION_DIRECTIONS |
                        SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    return (info.m_solverMode & unusual) == 0 && (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
}

bool ContactSolver::PlainManifold(const btPersistentManifold& manifold) {
    if (manifold.getBody0()->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION) ||
        manifold.getBody1()->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION))
        return false;
    const int ownSettings = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                            BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& cp = manifold.getContactPoint(j);
        if (cp.m_combinedRollingFriction > 0.0f || (cp.m_contactPointFlags & ownSettings)) return false;
    }
    return true;
}

// Bullet's convertContact and setupContactConstraint for the plain kind of contact.
void ContactSolver::ConvertPlainContact(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    btCollisionObject* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    btCollisionObject* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    const int idA = getOrInitSolverBody(*objectA, info.m_timeStep);
    const int idB = getOrInitSolverBody(*objectB, info.m_timeStep);
    btSolverBody& a = m_tmpSolverBodyPool[idA];
    btSolverBody& b = m_tmpSolverBodyPool[idB];
    if (a.m_invMass.fuzzyZero() && b.m_invMass.fuzzyZero()) return;  // two fixed bodies
    const btRigidBody* bodyA = a.m_originalBody;
    const btRigidBody* bodyB = b.m_originalBody;
    const __m128 zero = _mm_setzero_ps();
    const float relaxation = info.m_sor;
    const float invTimeStep = 1.0f / info.m_timeStep;
    const float cfm = info.m_globalCfm * invTimeStep;
    const float erp = info.m_erp2;
    const __m128 originA = Load(objectA->getWorldTransform().getOrigin());
    const __m128 originB = Load(objectB->getWorldTransform().getOrigin());
    const Turning turningA(bodyA), turningB(bodyB);
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;
        const int contactIndex = m_tmpSolverContactConstraintPool.size();
        btSolverConstraint& row = m_tmpSolverContactConstraintPool.expandNonInitializing();
        row.m_solverBodyIdA = idA;
        row.m_solverBodyIdB = idB;
        row.m_originalContactPoint = &cp;
        const __m128 relA = _mm_sub_ps(Load(cp.getPositionWorldOnA()), originA);
        const __m128 relB = _mm_sub_ps(Load(cp.getPositionWorldOnB()), originB);
        const __m128 normal = Load(cp.m_normalWorldOnB);
        const __m128 sliding = _mm_sub_ps(PointVelocity(a, relA), PointVelocity(b, relB));
        const float approach = Dot(normal, sliding);

        // The push.
        const __m128 torqueA = Cross(relA, normal);
        const __m128 turnA = turningA.PerImpulse(torqueA);
        const __m128 torqueB = Cross(relB, normal);
        const __m128 turnB = turningB.PerImpulse(Negated(torqueB));
        Store(row.m_angularComponentA, turnA);
        Store(row.m_angularComponentB, turnB);
        row.m_jacDiagABInv =
            relaxation / (ImpulseResponse(bodyA, normal, turnA, relA) + ImpulseResponse(bodyB, normal, Negated(turnB), relB) + cfm);
        const __m128 normalA = bodyA ? normal : zero;
        const __m128 crossA = bodyA ? torqueA : zero;
        const __m128 normalB = bodyB ? Negated(normal) : zero;
        const __m128 crossB = bodyB ? Negated(torqueB) : zero;
        Store(row.m_contactNormal1, normalA);
        Store(row.m_relpos1CrossNormal, crossA);
        Store(row.m_contactNormal2, normalB);
        Store(row.m_relpos2CrossNormal, crossB);
        const float penetration = cp.getDistance() + info.m_linearSlop;
        float restitution = 0.0f;
        {
            const __m128 bodyVelocityA =
                bodyA ? _mm_add_ps(Load(bodyA->getLinearVelocity()), Cross(Load(bodyA->getAngularVelocity()), relA)) : zero;
            const __m128 bodyVelocityB =
                bodyB ? _mm_add_ps(Load(bodyB->getLinearVelocity()), Cross(Load(bodyB->getAngularVelocity()), relB)) : zero;
            const float closing = Dot(normal, _mm_sub_ps(bodyVelocityA, bodyVelocityB));
            row.m_friction = cp.m_combinedFriction;
            restitution = std::fabs(closing) < info.m_restitutionVelocityThreshold ? 0.0f : cp.m_combinedRestitution * -closing;
            if (restitution <= 0.0f) restitution = 0.0f;
        }
        row.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
        ApplyImpulse(a, _mm_mul_ps(normalA, Load(a.internalGetInvMass())), turnA, row.m_appliedImpulse);
        ApplyImpulse(b, _mm_mul_ps(Negated(normalB), Load(b.internalGetInvMass())), Negated(turnB), -row.m_appliedImpulse);
        row.m_appliedPushImpulse = 0.0f;
        {
            const __m128 forceA = bodyA ? Load(a.m_externalForceImpulse) : zero;
            const __m128 torqueImpulseA = bodyA ? Load(a.m_externalTorqueImpulse) : zero;
            const __m128 forceB = bodyB ? Load(b.m_externalForceImpulse) : zero;
            const __m128 torqueImpulseB = bodyB ? Load(b.m_externalTorqueImpulse) : zero;
            const float approachA = Dot(normalA, _mm_add_ps(Load(a.m_linearVelocity), forceA)) +
                                    Dot(crossA, _mm_add_ps(Load(a.m_angularVelocity), torqueImpulseA));
            const float approachB = Dot(normalB, _mm_add_ps(Load(b.m_linearVelocity), forceB)) +
                                    Dot(crossB, _mm_add_ps(Load(b.m_angularVelocity), torqueImpulseB));
            const float relativeVelocity = approachA + approachB;
            float positionalError = 0.0f;
            float velocityError = restitution - relativeVelocity;
            if (penetration > 0) {
                positionalError = 0;
                velocityError -= penetration * invTimeStep;
            } else {
                positionalError = -penetration * erp * invTimeStep;
            }
            const float penetrationImpulse = positionalError * row.m_jacDiagABInv;
            const float velocityImpulse = velocityError * row.m_jacDiagABInv;
            if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
                row.m_rhs = penetrationImpulse + velocityImpulse;
                row.m_rhsPenetration = 0.0f;
            } else {
                row.m_rhs = velocityImpulse;
                row.m_rhsPenetration = penetrationImpulse;
            }
            row.m_cfm = cfm * row.m_jacDiagABInv;
            row.m_lowerLimit = 0;
            row.m_upperLimit = 1e10f;
        }

        // The friction, along the sliding velocity or, without one, any direction in the plane.
        row.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
        __m128 direction = _mm_sub_ps(sliding, Scaled(normal, approach));
        const float slidingSquared = Dot(direction, direction);
        if (slidingSquared > SIMD_EPSILON) {
            direction = Scaled(direction, 1.0f / btSqrt(slidingSquared));
            Store(cp.m_lateralFrictionDir1, direction);
        } else {
            btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
            direction = Load(cp.m_lateralFrictionDir1);
        }
        btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        friction.m_frictionIndex = contactIndex;
        SetupFrictionRow(friction, direction, idA, idB, a, b, turningA, turningB, cp, relA, relB, relaxation);  // from no impulse, as Bullet's
    }
}

bool ContactSolver::PlainOrder(const btContactSolverInfo& info) const {
    const int reordering = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    return (info.m_solverMode & reordering) == 0 && m_tmpSolverContactRollingFrictionConstraintPool.size() == 0;
}

void ContactSolver::SolveRows(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    // Bullet's setup orders the joint, contact and friction rows as they were made, and only its
    // own passes ever shuffle them (not in the plain order): the rows are walked in place here,
    // without looking each up through its order array.
    // Penetration recovery: only the rows of contacts that sink deeper than the allowed
    // penetration push the bodies apart; the others would leave everything as it is.
    if (info.m_splitImpulse) {
        sinking_.resize(0);
        for (int row = 0; row < m_tmpSolverContactConstraintPool.size(); ++row)
            if (m_tmpSolverContactConstraintPool[row].m_rhsPenetration != 0.0f) sinking_.push_back(row);
        btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
        for (int iteration = 0; iteration < info.m_numIterations && sinking_.size() > 0; ++iteration) {
            btScalar residual = 0.0f;
            for (int j = 0; j < sinking_.size(); ++j) {
                const btSolverConstraint& c = m_tmpSolverContactConstraintPool[sinking_[j]];
                const btScalar change = resolveSplitPenetrationImpulse(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c);
                residual = btMax(residual, change * change);
            }
            if (residual <= info.m_leastSquaresResidualThreshold) break;
        }
    }

    const int passes = m_maxOverrideNumSolverIterations > info.m_numIterations ? m_maxOverrideNumSolverIterations : info.m_numIterations;
    for (int iteration = 0; iteration < passes; ++iteration) {
        btScalar residual = 0.0f;
        // Joint rows, each for as many passes as its joint asks.
        for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) {
            btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[j];
            if (iteration >= c.m_overrideNumSolverIterations) continue;
            const btScalar change = GenericRow(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
            residual = btMax(residual, change * change);
        }
        if (iteration < info.m_numIterations) {
            // Joints of the old kind solve themselves (those of this engine do nothing here);
            // looking their bodies up may add solver bodies, so the pool is read afresh after.
            for (int j = 0; j < numConstraints; ++j) {
                if (!constraints[j]->isEnabled()) continue;
                const int a = getOrInitSolverBody(constraints[j]->getRigidBodyA(), info.m_timeStep);
                const int b = getOrInitSolverBody(constraints[j]->getRigidBodyB(), info.m_timeStep);
                constraints[j]->solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
            }
            btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
            // Every contact first, then the friction of each, bounded by what its contact pushes.
            for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
                const btSolverConstraint& c = m_tmpSolverContactConstraintPool[j];
                const btScalar change = ContactRow(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c);
                residual = btMax(residual, change * change);
            }
            for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
                btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[j];
                const btScalar push = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
                if (!(push > 0.0f)) continue;
                c.m_lowerLimit = -(c.m_friction * push);
                c.m_upperLimit = c.m_friction * push;
                const btScalar change = GenericRow(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c);
                residual = btMax(residual, change * change);
            }
        }
        m_leastSquaresResidual = residual;
        if (residual <= info.m_leastSquaresResidualThreshold) break;
    }
}
#endif
