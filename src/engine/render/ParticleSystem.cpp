/*
 * Runs a particle effect from birth to draw call. Update scales the frame time and hands it to
 * Advance, which ages and moves the live particles, then walks the emission cycle and lets EmitAt
 * add new ones. For drawing, Collect offers the system to the draw list, Prepare packs the
 * particles into world-space instances in a stream, and Draw renders that range as instanced
 * quads. The playing and paused flags steer the simulation and are never set together. A
 * process-wide live count caps emission, so code that adds or removes particles must keep it in
 * step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/StreamBuffer.h"

namespace {
constexpr float kGravity = 9.81f;    // world units per second squared
constexpr float kSimulateStep = 0.04f;  // seconds per step when fast-forwarding
constexpr float kPi = 3.14159265f;

// Shared by all systems and changed without a lock, so systems have to be simulated on one thread.
// EmitAt raises it; Advance, RemoveAll and the destructor lower it.
int liveTotal = 0;
uint32_t seedCounter = 0;

// Mixes the bits so that neighbouring inputs give unlike seeds. Each shift and odd multiplication
// can be undone, so two different inputs never share a result.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

// A camera-facing quad, corners in -0.5..0.5, wound clockwise on screen like every front face.
struct ParticleQuad {
    GLuint vao = 0, vertices = 0, indices = 0;
    uint64_t generation = 0;

    bool Ensure() {
        // The names count only while Gl still owns the generation they were made in; otherwise the
        // quad is built again under new names.
        if (vao && Gl::Owns(generation)) return true;
        const float corners[] = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0, 0.5f, 0.5f, 0, 1, 1, -0.5f, 0.5f, 0, 0, 1};
        const uint16_t order[] = {0, 2, 1, 0, 3, 2};
        glGenVertexArrays(1, &vao);
        Gl::BindVertexArray(vao);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Each vertex is five floats: three of position for attribute 0, then two of texture
        // coordinate for attribute 2.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &indices);
        // The vertex array records this binding, so it must be bound first; Draw then needs no
        // index buffer call of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);
        generation = Gl::Generation();
        return true;
    }
};

ParticleQuad& quad() {
    static ParticleQuad q;
    return q;
}

const MaterialPtr& DefaultMaterial() {
    static const MaterialPtr material = Material::Create("Particles/Alpha Blended");
    return material;
}

// A value over the particle life sampled 64 times a frame: evaluating gradients and curves
// for every particle costs more than the particles themselves. Random modes keep two tables
// and blend them by the particle's random number, as the exact evaluation does.
struct LifeTable {
    static constexpr int kSteps = 64;
    // One entry more than the steps, so that At can read i + 1 in the last interval.
    glm::vec4 lo[kSteps + 1];
    glm::vec4 hi[kSteps + 1];
    bool twoTables = false;

    template <typename At>
    void Fill(At at, bool random) {
        twoTables = random;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            lo[i] = at(t, 0.0f);
            // Without random modes `hi` stays unfilled, and At returns before reading it.
            if (random) hi[i] = at(t, 1.0f);
        }
    }
    glm::vec4 At(float t, float random) const {
        const float f = std::clamp(t, 0.0f, 1.0f) * kSteps;
        // At t = 1, f is 64; holding i at 63 makes w = 1, which yields the last entry instead of
        // reading past the end.
        const int i = std::min(kSteps - 1, static_cast<int>(f));
        const float w = f - static_cast<float>(i);
        const glm::vec4 a = lo[i] + (lo[i + 1] - lo[i]) * w;
        if (!twoTables) return a;
        return glm::mix(a, hi[i] + (hi[i + 1] - hi[i]) * w, random);
    }
};
}  // namespace

int ParticleSystem::liveParticleCount() { return liveTotal; }

// The counter gives each new system its own input to the hash. Setting the lowest bit keeps the
// state from being zero, a value xorshift can never leave.
ParticleSystem::ParticleSystem() : rng_(Hash(++seedCounter * 0x9e3779b9u + 17u) | 1u) {}

ParticleSystem::~ParticleSystem() { liveTotal -= static_cast<int>(particles_.size()); }

float ParticleSystem::NextRandom() {
    // xorshift32: cheap and repeatable, and apart from the game's own random source.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits divided by 2^24 fit a float exactly and give 0 up to, but not including,
    // 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Runs the action on this system first, then on those below it. The check against `this` keeps the
// system from being handled twice if the list holds it too.
template <typename Action>
void ParticleSystem::ForEach(bool withChildren, Action action) {
    action(*this);
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (child != this) action(*child);
}

// Resets the cycle but leaves live particles alone, so those remaining from an earlier Stop finish
// their lives among the new ones. Simulate clears them itself before calling this.
void ParticleSystem::Restart() {
    time_ = 0.0f;
    delayLeft_ = std::max(0.0f, main.startDelay.Evaluate(0.0f, NextRandom()));
    emitDebt_ = 0.0f;
    burstCyclesDone_.assign(emission.bursts.size(), 0);
    playing_ = true;
    paused_ = false;
    emitting_ = true;
    // Arms the stop action for this run; StoppedNow disarms it.
    stopActionPending_ = true;
    if (!useAutoRandomSeed) rng_ = Hash(randomSeed) | 1u;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // Resuming skips Restart, so the time, the emission debt and the burst counts go on from
        // where Pause left them.
        if (ps.paused_) {
            ps.paused_ = false;
            ps.playing_ = true;
            return;
        }
        if (ps.playing_) return;
        ps.Restart();
        // A 5 second cycle takes about 125 steps of 0.04 s here, within the one Play call. Any
        // start delay is used up by the same steps.
        if (ps.main.prewarm && ps.main.loop)
            for (float t = 0.0f; t < ps.main.duration; t += kSimulateStep) ps.Advance(kSimulateStep);
    });
}

// Ends emission at once, while Update keeps moving the particles that remain. The stop action runs
// here only if none are left; otherwise Update runs it after the last one dies.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.paused_ = false;
        ps.emitting_ = false;
        ps.time_ = 0.0f;
        // Clearing has to come before the empty check, so that the stop action runs within this
        // same call.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.RemoveAll();
        if (ps.particles_.empty()) ps.StoppedNow();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // A stopped system is left as it is; marking it paused would make the next Play resume it
        // without a Restart.
        if (!ps.playing_) return;
        ps.playing_ = false;
        ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.RemoveAll(); });
}

// Takes plain seconds: neither the time scale nor main.simulationSpeed is applied. Without
// `restart`, a paused system is set playing for the steps, since Advance emits only while playing;
// a stopped one just moves its remaining particles.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEach(withChildren, [seconds, restart](ParticleSystem& ps) {
        if (restart) {
            ps.RemoveAll();
            ps.Restart();
        } else if (ps.paused_) {
            ps.paused_ = false;
            ps.playing_ = true;
        }
        // Small steps keep the motion close to that of normal frames: 0.1 s runs as 0.04, 0.04 and
        // 0.02. The threshold drops the rounding remainder.
        for (float left = std::max(0.0f, seconds); left > 1e-6f; left -= kSimulateStep)
            ps.Advance(std::min(kSimulateStep, left));
        // Simulated systems wait, paused, for Play.
        if (ps.playing_) {
            ps.playing_ = false;
            ps.paused_ = true;
        }
        ps.RefreshBounds();
    });
}

// Works in any state and does not start playback. The start curves are read at the current place
// in the cycle, and Update moves the new particles even while the system is stopped.
void ParticleSystem::Emit(int count) {
    EmitAt(count, main.duration > 0.0f ? time_ / main.duration : 0.0f);
    RefreshBounds();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || paused_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (child != this && (child->playing_ || child->paused_ || !child->particles_.empty())) return true;
    return false;
}

// The inner max keeps the upper limit from falling below the lower one, which std::clamp does not
// allow.
void ParticleSystem::SetTime(float seconds) { time_ = std::clamp(seconds, 0.0f, std::max(main.duration, 0.0f)); }

void ParticleSystem::RemoveAll() {
    liveTotal -= static_cast<int>(particles_.size());
    particles_.clear();
    RefreshBounds();
}

void ParticleSystem::StoppedNow() {
    // Update calls this every frame while the system is idle, so the flag limits the action to one
    // run per Restart. It is cleared before the action, which may call back into this system.
    if (!stopActionPending_ || playing_ || paused_) return;
    stopActionPending_ = false;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: ::Destroy(gameObject()); break;
    }
}

glm::mat4 ParticleSystem::EmitterMatrix() const {
    const Transform* t = transform();
    if (main.scalingMode == ParticleSystemScalingMode::Hierarchy) return t->localToWorldMatrix();
    // Takes the world position and rotation but only the object's own scale, leaving out the scale
    // of its parents.
    return glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation()) *
           glm::scale(glm::mat4(1.0f), t->localScale());
}

float ParticleSystem::SizeScale() const {
    const glm::vec3 s = glm::abs(main.scalingMode == ParticleSystemScalingMode::Hierarchy ? transform()->lossyScale()
                                                                                           : transform()->localScale());
    // Particle size is a single number, so an uneven scale is averaged: (1, 2, 3) counts as 2. The
    // absolute value keeps mirrored objects from giving negative sizes.
    return (s.x + s.y + s.z) / 3.0f;
}

// Adds up to `count` particles, reading the start curves at `cycleFraction` of the cycle. World
// systems bake the emitter's transform and scale into each particle here; local ones store raw
// values, and Prepare applies the transform every frame.
void ParticleSystem::EmitAt(int count, float cycleFraction) {
    if (count <= 0) return;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const glm::mat4 emitter = world ? EmitterMatrix() : glm::mat4(1.0f);
    const float sizeScale = world ? SizeScale() : 1.0f;
    const glm::mat4 shapeMatrix = glm::translate(glm::mat4(1.0f), shape.position) * glm::mat4_cast(Math::Euler(shape.rotation)) *
                                  glm::scale(glm::mat4(1.0f), shape.scale);
    const int budget = QualitySettings::particleBudget();
    for (int k = 0; k < count; ++k) {
        // Checked per particle because both totals grow inside the loop. What does not fit is
        // dropped, not queued.
        if (static_cast<int>(particles_.size()) >= main.maxParticles || liveTotal >= budget) break;
        Particle p{};
        // Drawn once and kept, so that a random mode gives the same pick each time it is evaluated
        // over the particle's life. Several properties share a slot: slot 0 serves speed, rotation
        // and sheet frame alike.
        for (float& r : p.random) r = NextRandom();
        glm::vec3 position(0.0f), direction(0, 0, 1);
        if (shape.enabled) {
            const float radius = std::max(shape.radius, 0.0f);
            // Distance from the centre: uniform over the volume, or the shell for thickness 0.
            const float inner = 1.0f - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
            switch (shape.shapeType) {
                case ParticleSystemShapeType::Sphere:
                case ParticleSystemShapeType::Hemisphere: {
                    // An even z together with an even angle spreads directions evenly over the
                    // sphere; two even angles would crowd the poles.
                    const float z = NextRandom() * 2.0f - 1.0f, a = NextRandom() * 2.0f * kPi;
                    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                    direction = {ring * std::cos(a), ring * std::sin(a), z};
                    if (shape.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::abs(direction.z);
                    // Volume grows with the cube of the radius, hence the cube root: with
                    // thickness 1, a draw of 0.125 lands at half the radius. With thickness 0,
                    // inner is 1 and each draw lands on the surface.
                    const float r = radius * std::cbrt(inner * inner * inner + (1.0f - inner * inner * inner) * NextRandom());
                    position = direction * r;
                    break;
                }
                case ParticleSystemShapeType::Cone:
                case ParticleSystemShapeType::Circle: {
                    const float a = NextRandom() * 2.0f * kPi;
                    // The same idea for a disc, where area grows with the square: with thickness
                    // 1, a draw of 0.25 gives half the radius.
                    const float f = std::sqrt(inner * inner + (1.0f - inner * inner) * NextRandom());
                    const glm::vec2 disc(std::cos(a) * f, std::sin(a) * f);
                    position = glm::vec3(disc * radius, 0.0f);
                    if (shape.shapeType == ParticleSystemShapeType::Circle) {
                        direction = glm::vec3(std::cos(a), std::sin(a), 0.0f);
                    } else {
                        // The lean grows from the centre outwards: the middle goes straight along
                        // +Z and the rim leans by the full angle. The limit of 89 degrees stays
                        // clear of the tangent's jump at 90.
                        const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
                        direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
                    }
                    break;
                }
                case ParticleSystemShapeType::Box:
                    // A unit cube around the origin, sized by shape.scale below; the direction
                    // stays +Z.
                    position = glm::vec3(NextRandom(), NextRandom(), NextRandom()) - 0.5f;
                    break;
            }
            position = glm::vec3(shapeMatrix * glm::vec4(position, 1.0f));
            // Only the rotation is applied, so shape.scale stretches positions without changing
            // speeds.
            direction = glm::mat3_cast(Math::Euler(shape.rotation)) * direction;
            if (shape.randomDirectionAmount > 0.0f) {
                const float z = NextRandom() * 2.0f - 1.0f, a = NextRandom() * 2.0f * kPi;
                const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                const glm::vec3 random(ring * std::cos(a), ring * std::sin(a), z);
                const glm::vec3 blend = glm::mix(direction, random, std::clamp(shape.randomDirectionAmount, 0.0f, 1.0f));
                // Opposite directions can cancel out to nearly nothing, which cannot be
                // normalized; the shape's own direction then stays.
                if (glm::length(blend) > 1e-5f) direction = glm::normalize(blend);
            }
        }
        const float speed = main.startSpeed.Evaluate(cycleFraction, p.random[0]);
        p.lifetime = main.startLifetime.Evaluate(cycleFraction, p.random[1]);
        // Such a particle would be dead at birth, and Advance and Prepare divide by the lifetime.
        if (p.lifetime <= 0.0f) continue;
        if (world) {
            p.position = glm::vec3(emitter * glm::vec4(position, 1.0f));
            const glm::vec3 d = glm::mat3(emitter) * direction;
            // Normalizing takes the matrix's scale out of the direction, so that speed is scaled
            // once, by sizeScale. A zero scale leaves no direction and no motion.
            p.velocity = (glm::length(d) > 1e-6f ? glm::normalize(d) : d) * speed * sizeScale;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        p.startSize = main.startSize.Evaluate(cycleFraction, p.random[2]) * sizeScale;
        p.startColor = main.startColor.Evaluate(cycleFraction, p.random[3]);
        p.rotation = main.startRotation.Evaluate(cycleFraction, p.random[0]);
        particles_.push_back(p);
        ++liveTotal;
    }
}

// Moves the existing particles first and emits afterwards, so new particles stay at their birth
// place until the next step.
void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f) return;
    // The floor keeps the divisions finite and lets the cycle loop below move forward when the
    // duration is zero.
    const float duration = std::max(main.duration, 1e-3f);
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Gravity pulls down in the world; a local system feels it in its own space.
    glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier.Evaluate(time_ / duration, 0.5f), 0.0f);
    if (!world && gravity.y != 0.0f) gravity = glm::inverse(glm::mat3(EmitterMatrix())) * gravity;

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put, because the particle moved in has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            --liveTotal;
            continue;
        }
        const float t = p.age / p.lifetime;
        p.velocity += gravity * dt;
        // A copy, so that the velocity over lifetime is added to this step's motion and does not
        // build up in the particle.
        glm::vec3 v = p.velocity;
        if (velocityOverLifetime.enabled)
            v += glm::vec3(velocityOverLifetime.x.Evaluate(t, p.random[1]), velocityOverLifetime.y.Evaluate(t, p.random[2]),
                           velocityOverLifetime.z.Evaluate(t, p.random[3]));
        p.position += v * dt;
        if (rotationOverLifetime.enabled) p.rotation += rotationOverLifetime.angularVelocity.Evaluate(t, p.random[0]) * dt;
        ++i;
    }

    // After Stop the remaining particles still move above, but nothing new is emitted.
    if (!playing_) return;
    float left = dt;
    if (delayLeft_ > 0.0f) {
        // A delay can end within a step: with 0.03 s left and a step of 0.04, the cycle starts
        // with the remaining 0.01.
        const float wait = std::min(delayLeft_, left);
        delayLeft_ -= wait;
        left -= wait;
    }
    while (left > 0.0f && emitting_) {
        // Cuts the step at the end of the cycle: at time 4.99 of 5, a step of 0.04 runs as 0.01
        // here and 0.03 in the next cycle.
        const float step = std::min(left, duration - time_);
        const float t0 = time_, t1 = time_ + step;
        if (emission.enabled) {
            // Fractions carry over between steps: 10 per second over 0.04 s adds 0.4, so the third
            // step reaches 1.2, emits one and keeps 0.2.
            emitDebt_ += std::max(0.0f, emission.rateOverTime.Evaluate(t0 / duration, NextRandom())) * step;
            const int due = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(due);
            EmitAt(due, t1 / duration);
            // The burst list may change size while playing; counts are kept by index and new
            // entries start at zero.
            if (burstCyclesDone_.size() != emission.bursts.size()) burstCyclesDone_.resize(emission.bursts.size(), 0);
            for (size_t b = 0; b < emission.bursts.size(); ++b) {
                const ParticleBurst& burst = emission.bursts[b];
                int& done = burstCyclesDone_[b];
                while (done < std::max(1, burst.cycles)) {
                    // Time 1, interval 0.5 and three cycles give 1, 1.5 and 2 seconds.
                    const float at = burst.time + static_cast<float>(done) * std::max(burst.interval, 1e-4f);
                    // Bursts fire in the step from t0 up to but not including t1. The last step of
                    // a cycle also takes one set exactly at the duration, which no other step
                    // would reach.
                    if (at >= t1 && !(t1 >= duration && at <= duration)) break;
                    ++done;
                    // A burst time that SetTime jumped over is counted as done but emits nothing.
                    if (at >= t0 && NextRandom() <= burst.probability) EmitAt(burst.count, at / duration);
                }
            }
        }
        time_ = t1;
        left -= step;
        // The tolerance catches a sum that rounding left just short of the duration.
        if (time_ >= duration - 1e-6f) {
            if (main.loop) {
                // The emission debt and the used-up start delay carry on into the next cycle; only
                // the time and the burst counts start over.
                time_ = 0.0f;
                std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // A finished cycle that is not repeated ends the playing once its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    if (paused_) return;
    // A stopped system keeps advancing while it has particles, which lets them die out after Stop
    // or Emit.
    if (playing_ || !particles_.empty()) {
        const float dt = (main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * main.simulationSpeed;
        Advance(dt);
        RefreshBounds();
    }
    if (!playing_ && particles_.empty()) StoppedNow();
}

void ParticleSystem::OnEnable() {
    Renderable::OnEnable();
    // Covers this system only; those on child objects start from their own OnEnable.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderable::OnDisable();
    // Gives the particles back to the shared budget. Clearing the flags below makes the next Play
    // a full Restart, and the stop action does not run for a system that was switched off.
    RemoveAll();
    playing_ = paused_ = emitting_ = false;
    stopActionPending_ = false;
}

void ParticleSystem::RefreshBounds() {
    if (particles_.empty()) {
        // With no particles the box shrinks to a point at the emitter: its world position, or the
        // origin of local space.
        particleBounds_ = Bounds{boundsInWorld() ? transform()->position() : glm::vec3(0.0f), glm::vec3(0.0f)};
        InvalidateBounds();
        return;
    }
    glm::vec3 lo(particles_[0].position), hi(lo);
    float reach = 0.0f;
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        // Pads by the whole size, not half of it: the corner of a square quad lies about 0.71 of
        // its size from the centre, so turning it needs more than half.
        reach = std::max(reach, p.startSize);
    }
    if (sizeOverLifetime.enabled) reach *= std::max(1.0f, sizeOverLifetime.size.Evaluate(0.5f));
    if (renderer.renderMode == ParticleSystemRenderMode::Stretch) reach *= std::max(1.0f, renderer.lengthScale);
    particleBounds_ = Bounds::FromMinMax(lo - reach, hi + reach);
    InvalidateBounds();
}

void ParticleSystem::Collect(DrawList& list) {
    if (particles_.empty() || list.view().shadowPass) return;
    sortingOrder = renderer.sortingOrder;
    const Material& material = renderer.material ? *renderer.material : *DefaultMaterial();
    // Systems that look alike draw together: the draw sets only the material and these.
    uint32_t length, velocity;
    // Copies the floats' bits so that they can go into an integer key; casting the pointer instead
    // would break C++ aliasing rules.
    std::memcpy(&length, &renderer.lengthScale, sizeof length);
    std::memcpy(&velocity, &renderer.velocityScale, sizeof velocity);
    const uint64_t look = (static_cast<uint64_t>(renderer.renderMode) << 56) ^ (static_cast<uint64_t>(length) << 24) ^ velocity;
    list.AddJoinedCustom(*this, material, DrawKind::Particles, look);
}

// Turns the particles into instances in world space, with the lifetime modules applied. It must
// run before Draw, which relies on the offset and count stored in the item.
void ParticleSystem::Prepare(DrawContext& context, DrawItem& item) {
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // World particles got the emitter's transform and scale in EmitAt, so applying them here again
    // would double them.
    const glm::mat4 emitter = world ? glm::mat4(1.0f) : EmitterMatrix();
    const glm::mat3 turn(emitter);
    const float sizeScale = world ? 1.0f : SizeScale();
    const glm::vec4 tint = item.material->color();
    const int tilesX = std::max(1, textureSheetAnimation.numTilesX), tilesY = std::max(1, textureSheetAnimation.numTilesY);
    const int frames = tilesX * tilesY;
    LifeTable colors, sizes;
    if (colorOverLifetime.enabled) {
        const GradientMode mode = colorOverLifetime.color.mode;
        // The second argument tells Fill to sample both ends of a random mode; the other modes
        // ignore the random number and need one table.
        colors.Fill([this](float t, float r) { return colorOverLifetime.color.Evaluate(t, r); },
                    mode == GradientMode::TwoColors || mode == GradientMode::TwoGradients);
    }
    if (sizeOverLifetime.enabled) {
        const CurveMode mode = sizeOverLifetime.size.mode;
        sizes.Fill([this](float t, float r) { return glm::vec4(sizeOverLifetime.size.Evaluate(t, r)); },
                   mode == CurveMode::TwoConstants || mode == CurveMode::TwoCurves);
    }
    std::vector<ParticleInstance>& instances = packed_;
    // Clearing keeps the memory, so later frames rarely allocate.
    instances.clear();
    instances.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        glm::vec4 color = p.startColor * tint;
        if (colorOverLifetime.enabled) color *= colors.At(t, p.random[3]);
        float size = p.startSize * sizeScale;
        if (sizeOverLifetime.enabled) size *= sizes.At(t, p.random[2]).x;
        // Advance leaves this module's velocity out of the stored one, so it is added again here
        // for stretching along the true motion.
        glm::vec3 velocity = p.velocity;
        if (velocityOverLifetime.enabled)
            velocity += glm::vec3(velocityOverLifetime.x.Evaluate(t, p.random[1]), velocityOverLifetime.y.Evaluate(t, p.random[2]),
                                  velocityOverLifetime.z.Evaluate(t, p.random[3]));
        glm::vec4 uv(1, 1, 0, 0);
        if (textureSheetAnimation.enabled && frames > 1) {
            const float f = textureSheetAnimation.frameOverTime.Evaluate(t, p.random[0]) * textureSheetAnimation.cycleCount;
            // With 4 by 2 tiles and f = 0.7, 5.6 rounds down to frame 5: column 1 of the lower
            // row, so the offset is (0.25, 0) and the scale (0.25, 0.5).
            const int frame = static_cast<int>(std::floor(f * static_cast<float>(frames))) % frames;
            // Frames run left to right from the top row down.
            const int fx = frame % tilesX, fy = tilesY - 1 - frame / tilesX;
            uv = {1.0f / tilesX, 1.0f / tilesY, static_cast<float>(fx) / tilesX, static_cast<float>(fy) / tilesY};
        }
        const glm::vec3 position = world ? p.position : glm::vec3(emitter * glm::vec4(p.position, 1.0f));
        if (!world) velocity = turn * velocity;
        instances.push_back({glm::vec4(position, size), color, glm::vec4(velocity, glm::radians(p.rotation)), uv});
    }
    if (renderer.sortMode == ParticleSystemSortMode::Distance) {
        const glm::vec3 eye = context.view.position;
        std::sort(instances.begin(), instances.end(), [eye](const ParticleInstance& a, const ParticleInstance& b) {
            const glm::vec3 da = glm::vec3(a.positionSize) - eye, db = glm::vec3(b.positionSize) - eye;
            // Farthest first, so that nearer particles blend over those behind them. Squared
            // distances give the same order without a square root.
            return glm::dot(da, da) > glm::dot(db, db);
        });
    }
    static_assert(sizeof(ParticleInstance) % 16 == 0, "instances must follow each other in the stream");
    item.offset = context.particleInstances.Append(instances);
    item.count = static_cast<uint32_t>(instances.size());
    item.stride = sizeof(ParticleInstance);
}

void ParticleSystem::Draw(DrawContext& context, const DrawItem& item) {
    if (item.count == 0) return;
    const Material& material = *item.material;
    // Nothing is drawn if the material cannot be bound or the quad is not ready.
    if (!material.Bind(VertexLayout::Particle) || !quad().Ensure()) return;
    ApplyRenderState(*material.shader());
    const GLint params = material.shader()->Location(VertexLayout::Particle, "_ParticleParams");
    // A negative location means the shader has no such uniform.
    if (params >= 0)
        glUniform4f(params, static_cast<float>(renderer.renderMode), renderer.lengthScale, renderer.velocityScale, 0.0f);
    Gl::BindVertexArray(quad().vao);
    // The attribute pointers below take the buffer bound at that moment, so this must come first.
    // They are set again for each draw because the offset differs.
    glBindBuffer(GL_ARRAY_BUFFER, context.particleInstances.Flush());
    const GLsizei stride = sizeof(ParticleInstance);  // attributes 4..7
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(item.offset + i * sizeof(glm::vec4)));
        // A divisor of 1 moves these attributes on once per particle instead of once per corner.
        glVertexAttribDivisor(4 + i, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(item.count));
}
