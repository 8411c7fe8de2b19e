// DebrisBudget: keeps loose debris (rubble chunks) within what the physics can carry on a
// phone. Every piece handed to it starts as a free body. When too many move at once, the
// oldest are put to sleep; a piece that has come to rest, or the oldest once too many are
// free, is made static (its body goes, its collider stays, so heaps hold their shape); when
// too many lie about, or a piece has lain long enough, the oldest shrink away and go.
// One per game scene, reached through Ins; it steps with the physics.
#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class GameObject;
class Rigidbody;

class DebrisBudget : public Component {
public:
    struct Limits {
        // Chosen against the Tsar bomb on the densest block: with these, its physics steps
        // cost what they cost without rubble, within the noise of a shared machine.
        int awake = 30;           // free bodies awake at once
        int free = 60;            // free bodies, awake or asleep
        int total = 300;          // pieces in the scene
        float restSpeed = 0.4f;   // m/s (and rad/s) under which a piece is at rest
        float restAfter = 2.0f;   // seconds a piece stays free before it may rest for good
        float lifetime = 45.0f;   // seconds after which a piece fades
        float fadeTime = 2.0f;    // seconds it takes to shrink away
    };

    static inline Ref<DebrisBudget> Ins;
    Limits limits;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Takes `piece` (an object with a Rigidbody) into the budget; the budget destroys it in the end.
    void Add(GameObject& piece);
    // Whether one more piece may come now: not while the scene holds `total` pieces. Room
    // comes as the oldest fade out (a blast breaking hundreds of segments at once leaves the
    // rubble of the first ones, and dust).
    bool HasRoom() const;

    int pieces() const { return static_cast<int>(pieces_.size()); }
    int staticPieces() const;

private:
    enum class State { Free, Static, Fading };
    struct Piece {
        Ref<GameObject> object;
        Ref<Rigidbody> body;
        double bornAt = 0.0;
        State state = State::Free;
        double fadeFrom = 0.0;
        glm::vec3 scale{1.0f};
    };
    void MakeStatic(Piece& piece);
    void StartFading(Piece& piece);

    std::deque<Piece> pieces_;  // oldest first
};
