// ParticleSystem: emits, moves and draws particles (smoke, fire, sparks, winds, flashes).
// The simulation runs in Update whether or not frames are drawn (headless, --no-render),
// because game logic reads time, isPlaying and colours, and relies on the stop action.
// Inactive systems cost nothing.
//
// Playback: Play starts (or resumes after Pause or Simulate); a cycle lasts main.duration
// seconds and repeats when main.loop is set. time() runs 0..duration within the cycle; after
// the last cycle of a non-looping system it stays at duration while the remaining particles
// die. isPlaying is true from Play until the system has stopped: Stop was called, or a
// non-looping system ended and its last particle died. Stop(StopEmitting) lets the live
// particles finish; StopEmittingAndClear removes them. When the system has stopped and no
// particle is left, the stop action runs (Destroy removes the object, Disable deactivates
// it). Simulate(t) fast-forwards t seconds from the start and leaves the system paused, so
// Simulate(5) then Play shows an effect already five seconds old.
//
// Spaces: particles move in the system's own space (Local: they follow the object) or in the
// world (World: they stay where they were emitted). With Hierarchy scaling the whole system,
// emission shape, speeds and sizes, scales with the object's world scale; with Local only
// its own local scale counts. Emission shapes point along the system's +Z (rotate the object
// or shape.rotation to aim them). Gravity is (0, -9.81, 0) world units/s² times
// main.gravityModifier. All live particles of the process stay within
// QualitySettings::particleBudget(); emitters wait when it is reached.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/ParticleCurves.h"
#include "engine/render/Renderable.h"

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemScalingMode { Hierarchy, Local };
enum class ParticleSystemStopAction { None, Disable, Destroy };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSystemRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };
enum class ParticleSystemSortMode { None, Distance };

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;  // seconds between cycles
    float probability = 1.0f;
};

// One particle as the particle vertex layout reads it.
struct ParticleInstance {
    glm::vec4 positionSize;      // world centre, size
    glm::vec4 color;
    glm::vec4 velocityRotation;  // world velocity, rotation in radians
    glm::vec4 uvST;              // texture sheet frame: scale, offset
};

class ParticleSystem final : public Renderable {
public:
    struct MainModule {
        float duration = 5.0f;  // seconds a cycle lasts
        bool loop = true;
        bool prewarm = false;  // a looping system starts as if it had run a whole cycle
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};  // seconds
        MinMaxCurve startSpeed{5.0f};     // world units per second
        MinMaxCurve startSize{1.0f};      // world units
        MinMaxCurve startRotation{0.0f};  // degrees
        MinMaxGradient startColor;
        MinMaxCurve gravityModifier{0.0f};
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Hierarchy;
        bool useUnscaledTime = false;  // keeps playing at time scale 0 (UI effects)
        bool playOnAwake = true;       // plays each time the object becomes active
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};  // particles per second, over the cycle
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;           // world units (before scaling)
        float angle = 25.0f;           // cone opening, degrees
        float radiusThickness = 1.0f;  // 0: from the surface only, 1: from the whole volume
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // degrees
        glm::vec3 scale{1.0f};     // box size, or stretch of the others
        float randomDirectionAmount = 0.0f;  // 0..1: blend of the shape's direction with a random one
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x, y, z;  // world units per second, in the simulation space
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;  // multiplies the start colour
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve size{1.0f};  // multiplies the start size
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve angularVelocity{45.0f};  // degrees per second
    };
    struct TextureSheetAnimationModule {
        bool enabled = false;
        int numTilesX = 1;
        int numTilesY = 1;
        MinMaxCurve frameOverTime = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0, 1, 1));  // 0..1 of the frames
        float cycleCount = 1.0f;
    };
    struct RendererModule {
        MaterialPtr material;  // null: a soft additive-free spot ("Particles/Alpha Blended")
        ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
        float lengthScale = 2.0f;    // stretched: length as a multiple of the size
        float velocityScale = 0.0f;  // stretched: extra length per unit of speed
        int sortingOrder = 0;
        ParticleSystemSortMode sortMode = ParticleSystemSortMode::None;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    TextureSheetAnimationModule textureSheetAnimation;
    RendererModule renderer;
    uint32_t randomSeed = 0;  // used when useAutoRandomSeed is off
    bool useAutoRandomSeed = true;

    ParticleSystem();
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or particles still alive (in the children too when asked).
    bool IsAlive(bool withChildren = true) const;
    float time() const { return time_; }
    void SetTime(float seconds);
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Live particles of every system in the process.
    static int liveParticleCount();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Collect(DrawList& list) override;
    void Prepare(DrawContext& context, DrawItem& item) override;
    void Draw(DrawContext& context, const DrawItem& item) override;

protected:
    Bounds LocalBounds() override { return particleBounds_; }
    bool boundsInWorld() const override { return main.simulationSpace == ParticleSystemSimulationSpace::World; }

private:
    struct Particle {
        glm::vec3 position;  // in the simulation space
        glm::vec3 velocity;
        glm::vec4 startColor;
        float startSize;
        float rotation;         // degrees
        float angularVelocity;  // degrees per second
        float lifetime;         // seconds
        float age;              // seconds
        float random[4];        // per particle, for the random modes
    };

    template <typename Action>
    void ForEach(bool withChildren, Action action);
    void Advance(float dt);
    void EmitAt(int count, float cycleFraction);
    void Restart();
    void StoppedNow();
    void RemoveAll();
    float NextRandom();
    glm::mat4 EmitterMatrix() const;  // system space to world, with the scaling mode's scale
    float SizeScale() const;
    void RefreshBounds();

    std::vector<Particle> particles_;
    std::vector<ParticleInstance> packed_;  // reused each frame
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool stopActionPending_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitDebt_ = 0.0f;  // fractional particles owed by the rate
    std::vector<int> burstCyclesDone_;
    uint32_t rng_ = 1;
    Bounds particleBounds_;
};
