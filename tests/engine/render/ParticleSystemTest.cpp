// Particle playback as game logic reads it, without rendering: time, playing, stopping with
// its stop action, simulating ahead, colours over the life, and the particle budget.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"

namespace {
// Runs particle systems in a World at a fixed frame time and reads their clock, state and particle
// counts as game code would. MakeSystem builds a system that is already playing, tests adjust its
// public settings, and Run advances it. The particle budget is static and shared by all systems,
// so SetUp raises it far above what the tests emit and TearDown lowers it again. The curve and
// gradient tests at the end need no World and evaluate values directly.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { QualitySettings::SetParticleBudget(100000); }
    void TearDown() override { QualitySettings::SetParticleBudget(6000); }

    // The settings are written after the component is added, but before a frame has run, so they
    // hold from time zero.
    ParticleSystem* MakeSystem(float duration, bool loop, float lifetime = 1.0f, float rate = 20.0f) {
        ParticleSystem* ps = GameObject::Create("effect")->AddComponent<ParticleSystem>();
        ps->main.duration = duration;
        ps->main.loop = loop;
        ps->main.startLifetime = lifetime;
        ps->emission.rateOverTime = rate;
        return ps;
    }
    // Runs frames of `dt` seconds for `seconds`.
    void Run(float seconds, float dt = 0.02f) {
        // The slack absorbs float drift in the summed time. Without it a sum landing just below
        // `seconds` would run one frame too many and upset the exact particle counts.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) world.Step(dt);
    }

    World world;
};
}  // namespace

TEST_F(ParticleTest, TimeRunsOverTheCycleAndLoops) {
    ParticleSystem* looping = MakeSystem(2.0f, true);
    ParticleSystem* once = MakeSystem(2.0f, false);
    EXPECT_TRUE(looping->isPlaying());  // plays on awake
    Run(1.5f);
    EXPECT_NEAR(looping->time(), 1.5f, 1e-3f);
    EXPECT_GT(looping->particleCount(), 0);
    Run(1.0f);
    // 1.5 s and 1 s make 2.5 s, which wraps at the 2 s duration to 0.5 s.
    EXPECT_NEAR(looping->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(looping->isPlaying());
    // A single cycle holds at its end while its last particles (1 s lives) die.
    EXPECT_NEAR(once->time(), 2.0f, 1e-3f);
    // After a cycle ends by itself the system counts as playing until its last particle dies; only
    // isEmitting tells that no more will come.
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(once->isEmitting());
    Run(1.1f);
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(ParticleTest, StopActionDestroyRemovesTheObjectOnceTheLastParticleIsGone) {
    ParticleSystem* finishing = MakeSystem(1.0f, true);
    ParticleSystem* cleared = MakeSystem(1.0f, true);
    // The Refs turn false once their objects are destroyed, so they can still be tested when the
    // raw system pointers no longer can.
    Ref<GameObject> finishingObject(finishing->gameObject()), clearedObject(cleared->gameObject());
    finishing->main.stopAction = ParticleSystemStopAction::Destroy;
    cleared->main.stopAction = ParticleSystemStopAction::Destroy;
    Run(0.5f);
    // Turning looping off lets the cycle end; then the live particles finish.
    finishing->main.loop = false;
    cleared->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(cleared->isPlaying());
    EXPECT_EQ(cleared->particleCount(), 0);
    // Ends the frame without stepping, so the cleared object goes while the other system's clock
    // stands still at 0.5 s.
    world.EndFrame();
    EXPECT_FALSE(clearedObject) << "a cleared system with the destroy action goes at the end of the frame";
    // At 1.5 s the cycle has been over for half a second, but particles born just before 1 s live
    // until nearly 2 s. The next run reaches 2.6 s, when all are dead.
    Run(1.0f);
    EXPECT_TRUE(finishingObject) << "its particles still live";
    EXPECT_TRUE(finishing->isPlaying());
    Run(1.1f);
    EXPECT_FALSE(finishingObject);
}

TEST_F(ParticleTest, StopEmittingKeepsTheLiveParticlesUntilTheyDie) {
    ParticleSystem* ps = MakeSystem(5.0f, true, 1.0f);
    Run(0.5f);
    const int alive = ps->particleCount();
    ps->Stop();
    // An explicit Stop ends playing at once, unlike a cycle that runs out, which counts as playing
    // until its particles die. IsAlive covers the particles that remain.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Run(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LE(ps->particleCount(), alive);
    Run(1.0f);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, SimulateAheadThenPlayResumesFromThere) {
    ParticleSystem* ps = MakeSystem(5.0f, true, 2.0f);
    // 4.5 s is more than twice the 2 s lifetime, so births and deaths have evened out by then.
    // Simulate leaves the system paused, and it needs a Play to go on.
    ps->Simulate(4.5f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 4.5f, 1e-3f);
    EXPECT_NEAR(ps->particleCount(), 40, 2);  // 20 a second, living 2 s
    Run(0.2f);
    EXPECT_NEAR(ps->time(), 4.5f, 1e-3f) << "paused systems do not advance";
    ps->Play();
    Run(0.2f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 4.7f, 1e-3f);

    // Lengthening the running cycle: stop and clear, set the duration, replay up to where it was.
    const float t = ps->time();
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    // With t at about 4.7 the cycle becomes 5.8 s long, so a further second ends at 5.7, just
    // before the wrap. The old 5 s duration would have wrapped to 0.7.
    ps->main.duration = t + 1.1f;
    ps->Simulate(t, false);
    ps->Play(false);
    EXPECT_NEAR(ps->time(), t, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(ps->time(), t + 1.0f, 1e-3f) << "the longer cycle has not wrapped yet";
}

TEST_F(ParticleTest, ChildrenFollowPlayAndStopOnlyWhenAsked) {
    ParticleSystem* parent = MakeSystem(5.0f, true);
    ParticleSystem* child = MakeSystem(5.0f, true);
    child->transform()->SetParent(parent->transform());
    // The first argument says whether children are included. Play and Stop reach them through the
    // transform hierarchy, so parenting the object is all the set-up a child needs.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleTest, InactiveSystemsStandStillAndUnscaledOnesRunWhilePaused) {
    ParticleSystem* hidden = MakeSystem(5.0f, true);
    ParticleSystem* scaled = MakeSystem(5.0f, true);
    ParticleSystem* unscaled = MakeSystem(5.0f, true);
    unscaled->main.useUnscaledTime = true;
    // Deactivated before the first frame, so it has had no chance to emit and its count must be
    // exactly zero.
    hidden->gameObject()->SetActive(false);
    Time::SetTimeScale(0.0f);
    Run(0.5f);
    // The time scale is set through a static call, so it is put back before the checks.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(hidden->particleCount(), 0);
    EXPECT_NEAR(scaled->time(), 0.0f, 1e-6f);
    EXPECT_NEAR(unscaled->time(), 0.5f, 1e-3f);
    // Activation replays a system that plays on awake.
    hidden->gameObject()->SetActive(true);
    EXPECT_TRUE(hidden->isPlaying());
}

TEST_F(ParticleTest, SystemsScaleWithTheirHierarchyUnlessAskedNotTo) {
    // Still particles on the shell of a unit sphere, under a parent scaled three times.
    GameObject* panel = GameObject::Create("panel");
    panel->transform()->SetLocalScale(glm::vec3(3.0f));
    struct Case {
        ParticleSystemScalingMode mode;
        ParticleSystemSimulationSpace space;
        float reach;  // world units from the centre to the edge of the particles' bounds
    };
    // The 1 m shell plus the 0.1 particle size reaches 1.1, and the panel's scale makes that 3.3.
    // Under Hierarchy both simulation spaces must agree; Local ignores the panel. The check allows
    // a tenth, as random points need not touch the shell's extremes.
    for (const Case& c : {Case{ParticleSystemScalingMode::Hierarchy, ParticleSystemSimulationSpace::World, 3.0f * 1.1f},
                          Case{ParticleSystemScalingMode::Hierarchy, ParticleSystemSimulationSpace::Local, 3.0f * 1.1f},
                          Case{ParticleSystemScalingMode::Local, ParticleSystemSimulationSpace::World, 1.1f}}) {
        // A rate of zero leaves the burst as the only source, and 5 s lives outlast the run, so
        // the count must be exactly 200.
        ParticleSystem* ps = MakeSystem(5.0f, true, 5.0f, 0.0f);
        // Passing false keeps the local scale at 1, so the panel's scale of three applies. Keeping
        // the world size instead would cancel it.
        ps->transform()->SetParent(panel->transform(), false);
        ps->main.scalingMode = c.mode;
        ps->main.simulationSpace = c.space;
        ps->main.startSpeed = 0.0f;
        ps->main.startSize = 0.1f;
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->shape.radiusThickness = 0.0f;
        ps->emission.bursts = {{0.0f, 200}};
        Run(0.1f);
        ASSERT_EQ(ps->particleCount(), 200);
        const glm::vec3 extents = ps->bounds().extents;
        EXPECT_NEAR(std::max({extents.x, extents.y, extents.z}), c.reach, 0.1f * c.reach)
            << static_cast<int>(c.mode) << "/" << static_cast<int>(c.space);
        DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTest, BurstsEmitAtTheirTime) {
    ParticleSystem* ps = MakeSystem(2.0f, true, 5.0f, 0.0f);
    // A burst is a time, a count, a number of cycles and the interval between them. The second one
    // emits five at 1.0, 1.2 and 1.4 s. The runs below end at 0.48, 0.52, 1.02 and 1.42 s, giving
    // 0, 30, 35 and 45 particles, and none die within their 5 s lives.
    ps->emission.bursts = {{0.5f, 30}, {1.0f, 5, 3, 0.2f}};
    Run(0.48f);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(0.04f);
    EXPECT_EQ(ps->particleCount(), 30);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 35);
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 45) << "three cycles of five";
}

TEST_F(ParticleTest, AllSystemsShareTheParticleBudget) {
    // The live count covers all systems, so the limit is set relative to it and leaves room for
    // exactly 100 more.
    QualitySettings::SetParticleBudget(ParticleSystem::liveParticleCount() + 100);
    ParticleSystem* a = MakeSystem(5.0f, true, 10.0f, 200.0f);
    ParticleSystem* b = MakeSystem(5.0f, true, 10.0f, 200.0f);
    Run(1.0f);
    // Together the two ask for 400 particles in this second and live for 10 s, so the budget alone
    // sets the total. How it is split between them is left open.
    EXPECT_EQ(a->particleCount() + b->particleCount(), 100);
    a->Clear();
    Run(0.5f);
    EXPECT_EQ(a->particleCount() + b->particleCount(), 100) << "freed room is used again";
}

TEST(ParticleCurvesTest, GradientsAndCurvesInterpolateBetweenKeys) {
    // Colour and alpha have their own keys at their own times. At 0.25 the colour is a quarter of
    // the way from red to blue, while alpha is halfway from 1 to 0.2, which gives 0.6. Times past
    // the last key hold its value, as t = 2 shows.
    const Gradient g({{{1, 0, 0}, 0.0f}, {{0, 0, 1}, 1.0f}}, {{1.0f, 0.0f}, {0.2f, 0.5f}, {0.0f, 1.0f}});
    struct Case {
        float t;
        glm::vec4 expected;
    };
    for (const Case& c : {Case{0.0f, {1, 0, 0, 1}}, Case{0.25f, {0.75f, 0, 0.25f, 0.6f}}, Case{0.5f, {0.5f, 0, 0.5f, 0.2f}},
                          Case{1.0f, {0, 0, 1, 0}}, Case{2.0f, {0, 0, 1, 0}}}) {
        const glm::vec4 v = g.Evaluate(c.t);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], c.expected[k], 1e-5f) << "t = " << c.t;
    }
    // The arguments are start time, start value, end time and end value, so 0.4 is halfway and
    // gives 2. Outside the two keys the curve holds the nearer end value.
    const AnimationCurve rise = AnimationCurve::Linear(0.2f, 1.0f, 0.6f, 3.0f);
    EXPECT_FLOAT_EQ(rise.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(rise.Evaluate(0.4f), 2.0f);
    EXPECT_FLOAT_EQ(rise.Evaluate(1.0f), 3.0f);
    // The second argument picks the place between the two constants: 2 + 0.25 * (4 - 2) = 2.5.
    EXPECT_FLOAT_EQ(MinMaxCurve::Between(2.0f, 4.0f).Evaluate(0.0f, 0.25f), 2.5f);
}

TEST(ParticleCurvesTest, ColourOverLifetimeKeysCanBeReadAndWrittenInPlace) {
    // As a fading effect does it: lower every alpha key a step a frame, watch for zero.
    MinMaxGradient over(Gradient({{{1, 1, 1}, 0.0f}}, {{1.0f, 0.0f}, {0.5f, 1.0f}}));
    for (int frame = 0; frame < 3; ++frame)
        for (GradientAlphaKey& key : over.gradient.alphaKeys) key.alpha = std::max(0.0f, key.alpha - 0.3f);
    EXPECT_NEAR(over.gradient.alphaKeys[0].alpha, 0.1f, 1e-5f);
    EXPECT_EQ(over.gradient.alphaKeys[1].alpha, 0.0f);
    // Evaluate sees the edited keys at once, with no call needed to apply them.
    EXPECT_NEAR(over.Evaluate(0.0f).a, 0.1f, 1e-5f);
    // Switching to a constant colour, then raising its alpha.
    over.mode = GradientMode::Color;
    over.color = glm::vec4(0.0f);
    over.color.a += 0.2f;
    // In Color mode the gradient's keys are ignored and the time has no effect, so 0.7 gives the
    // constant colour.
    EXPECT_EQ(over.Evaluate(0.7f), glm::vec4(0, 0, 0, 0.2f));
    // Setting a curve's constant keeps its mode.
    MinMaxCurve between = MinMaxCurve::Between(1.0f, 2.0f);
    between.SetConstant(5.0f);
    EXPECT_EQ(between.mode, CurveMode::TwoConstants);
    EXPECT_EQ(between.constant(), 5.0f);
}
