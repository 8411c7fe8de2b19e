#include "engine/physics/ContactSolver.h"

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

// Friction and joint rows: clamped between both limits.
btScalar GenericRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const __m128 applied = _mm_set1_ps(c.m_appliedImpulse);
    const __m128 sum = _mm_add_ps(applied, _mm_set1_ps(Unclamped(a, b, c)));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(sum, _mm_set1_ps(c.m_lowerLimit)), _mm_set1_ps(c.m_upperLimit));
    c.m_appliedImpulse = _mm_cvtss_f32(clamped);
    return Apply(a, b, c, _mm_sub_ps(clamped, applied));
}

// Contact rows: the impulse only ever pushes, never pulls.
btScalar ContactRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const __m128 applied = _mm_set1_ps(c.m_appliedImpulse);
    const __m128 sum = _mm_max_ps(_mm_add_ps(applied, _mm_set1_ps(Unclamped(a, b, c))), _mm_set1_ps(c.m_lowerLimit));
    c.m_appliedImpulse = _mm_cvtss_f32(sum);
    return Apply(a, b, c, _mm_sub_ps(sum, applied));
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

#ifdef RUBBLE_VECTOR_ROWS
bool ContactSolver::PlainOrder(const btContactSolverInfo& info) const {
    const int reordering = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    return (info.m_solverMode & reordering) == 0 && m_tmpSolverContactRollingFrictionConstraintPool.size() == 0;
}

void ContactSolver::SolveRows(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    // Penetration recovery: only the rows of contacts that sink deeper than the allowed
    // penetration push the bodies apart; the others would leave everything as it is.
    if (info.m_splitImpulse) {
        sinking_.resize(0);
        for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
            const int row = m_orderTmpConstraintPool[j];
            if (m_tmpSolverContactConstraintPool[row].m_rhsPenetration != 0.0f) sinking_.push_back(row);
        }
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
            btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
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
                const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
                const btScalar change = ContactRow(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c);
                residual = btMax(residual, change * change);
            }
            for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
                btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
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
