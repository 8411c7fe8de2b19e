// ContactSolver: Bullet's sequential impulse solver with its innermost step (one constraint
// row: the impulse that corrects one contact or friction direction, clamped to its limits and
// applied to both bodies) in four-wide vector instructions. Debian's Bullet is built without
// them, and this step is most of a blast step's solving: a collapsing block has several
// thousand rows, each solved every pass. The arithmetic is Bullet's; only its order differs.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

class ContactSolver : public btSequentialImpulseConstraintSolver {
protected:
    // The rows of each contact point (its push and its friction), set up as Bullet's do, with
    // the same arithmetic in the same order but in four-wide vector instructions. Taken for the
    // plain kind of contact (one friction direction found from the sliding velocity, warm
    // started, no rolling or anisotropic friction, no per-point stiffness); any other goes
    // through Bullet's own setup.
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

    // Bullet chooses its row functions afresh for every group it solves: these take over just
    // before the passes.
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                               int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    // Bullet's passes over a group's rows, in the same order and with the same arithmetic, but
    // without two calls per row and without visiting the many contacts that have no
    // penetration to recover. Taken when the order is the plain one (no shuffling, no
    // interleaving) and nothing rolls.
    bool PlainOrder(const btContactSolverInfo& info) const;
    void SolveRows(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info);

    bool PlainContacts(const btContactSolverInfo& info) const;
    static bool PlainManifold(const btPersistentManifold& manifold);
    void ConvertPlainContact(btPersistentManifold& manifold, const btContactSolverInfo& info);

    btAlignedObjectArray<int> sinking_;  // the contact rows with penetration to recover, in solving order
};
