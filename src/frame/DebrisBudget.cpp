/*
 * Each physics step moves the pieces through their states: Free to Static or Fading, Static to
 * Fading, and never back. FixedUpdate drops the entries whose object is gone, ages the rest, then
 * enforces the limits from the front of the deque, where the oldest are because Add appends.
 */
#include "frame/DebrisBudget.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void DebrisBudget::Awake() { Ins = this; }

void DebrisBudget::OnDestroy() {
    // Another instance may have taken over Ins by now, and its registration must stay.
    if (Ins.get() == this) Ins = nullptr;
}

void DebrisBudget::Add(GameObject& piece) {
    Piece p;
    p.object = &piece;
    p.body = piece.GetComponent<Rigidbody>();
    p.bornAt = Time::time();
    // The full scale is kept because the fade multiplies it anew each step; shrinking the current
    // scale would compound.
    p.scale = piece.transform()->localScale();
    pieces_.push_back(p);
}

bool DebrisBudget::HasRoom() const { return static_cast<int>(pieces_.size()) < limits.total; }

int DebrisBudget::staticPieces() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.state == State::Static; }));
}

void DebrisBudget::MakeStatic(Piece& piece) {
    if (Rigidbody* body = piece.body.get()) Destroy(body);
    piece.body = nullptr;
    piece.state = State::Static;
}

void DebrisBudget::StartFading(Piece& piece) {
    // What fades no longer holds anything up: the shrinking is for the eye only.
    if (GameObject* o = piece.object.get())
        for (Component* c : o->GetComponents<Component>())
            if (dynamic_cast<Rigidbody*>(c) || dynamic_cast<Collider*>(c)) Destroy(c);
    piece.body = nullptr;
    piece.state = State::Fading;
    piece.fadeFrom = Time::time();
}

void DebrisBudget::FixedUpdate() {
    const double now = Time::time();
    // This also removes the pieces whose fade ended in the previous step, so the loop below can
    // use p.object unchecked.
    std::erase_if(pieces_, [](const Piece& p) { return !p.object; });

    int settled = 0;  // pieces not fading
    for (Piece& p : pieces_) {
        if (p.state == State::Fading) {
            // With a fadeTime of 2, half a second gives t = 0.25 and three quarters of the full
            // scale.
            const float t = static_cast<float>((now - p.fadeFrom) / limits.fadeTime);
            if (t >= 1.0f) {
                Destroy(p.object.get());
                p.object = nullptr;
            } else {
                p.object->transform()->SetLocalScale(p.scale * (1.0f - t));
            }
            continue;
        }
        if (now - p.bornAt > limits.lifetime) {
            StartFading(p);
            continue;
        }
        ++settled;
        // A young piece is not tested for speed, since it may be slow only because it has just
        // begun to move.
        if (p.state != State::Free || now - p.bornAt < limits.restAfter) continue;
        const Rigidbody* body = p.body.get();
        if (!body || (glm::length(body->velocity()) < limits.restSpeed && glm::length(body->angularVelocity()) < limits.restSpeed))
            MakeStatic(p);
    }

    // Over the limits, the oldest give way first.
    int free = 0, awake = 0;
    for (const Piece& p : pieces_)
        if (p.state == State::Free && p.body) {
            ++free;
            awake += p.body->IsSleeping() ? 0 : 1;
        }
    for (Piece& p : pieces_) {
        // Stops as soon as all three counts fit, so newer pieces are left alone. With 302 settled
        // and a total of 300, the first two that are not fading start to fade.
        if (settled <= limits.total && free <= limits.free && awake <= limits.awake) break;
        if (!p.object || p.state == State::Fading) continue;
        const bool wasFree = p.state == State::Free && p.body;
        const bool wasAwake = wasFree && !p.body->IsSleeping();
        if (settled > limits.total) {
            StartFading(p);
            --settled;
        } else if (free > limits.free && wasFree) {
            MakeStatic(p);
        } else if (awake > limits.awake && wasAwake) {
            p.body->Sleep();
            --awake;
            // A sleeping body is still a free one, so only the awake count drops.
            continue;
        } else {
            continue;
        }
        // Both flags were read before the change because StartFading and MakeStatic clear the
        // body.
        free -= wasFree ? 1 : 0;
        awake -= wasAwake ? 1 : 0;
    }
}
