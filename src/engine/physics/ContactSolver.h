// ContactSolver: Bullet's sequential impulse solver with its innermost step (one constraint
// row: the impulse that corrects one contact or friction direction, clamped to its limits and
// applied to both bodies) in four-wide vector instructions. Debian's Bullet is built without
// them, and this step is most of a blast step's solving: a collapsing block has several
// thousand rows, each solved every pass. The arithmetic is Bullet's; only its order differs.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

class ContactSolver final : public btSequentialImpulseConstraintSolver {
protected:
    // Bullet chooses its row functions afresh for every group it solves: these take over just
    // before the passes.
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                               int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};
