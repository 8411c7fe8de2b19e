// The lingering smoke: clouds raised into the scene's one layer appear where they are raised,
// fade in, rise, drift and spread for tens of seconds and then are gone; the layer's limit
// bounds them; without a layer raising does nothing.
#include <gtest/gtest.h>

#include "content/effects/SmokeLayer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/LingeringSmoke.h"
#include "support/ContentFixture.h"

namespace {

class SmokeLayerTest : public ContentFixture {};

TEST_F(SmokeLayerTest, CloudsRiseDriftAndThinOutOverTensOfSecondsInOneSystem) {
    LingeringSmoke::Raise({});  // no layer yet: nothing happens
    LingeringSmoke* layer = BuildSmokeLayer();
    ParticleSystem* ps = layer->ps.get();
    ASSERT_NE(ps, nullptr);

    LingeringSmoke::Cloud cap;
    cap.center = {40, 30, -20};
    cap.radius = 8;
    cap.puffs = 30;
    cap.lifetime = 30;
    LingeringSmoke::Cloud dust = cap;
    dust.center = {-60, 1, 10};
    dust.puffs = 10;
    dust.lifetime = 10;
    LingeringSmoke::Raise(cap);
    LingeringSmoke::Raise(dust);
    EXPECT_EQ(ps->particleCount(), 40);
    const Bounds start = ps->bounds();
    EXPECT_LT(start.min().x, -60 + 8) << "both clouds in the one system";
    EXPECT_GT(start.max().x, 40 - 8);

    Steps(20 * 50);  // 20 s
    EXPECT_EQ(ps->particleCount(), 30) << "the dust (8..12 s) has gone, the cap (24..36 s) hangs on";
    const Bounds later = ps->bounds();
    EXPECT_GT(later.center.y, 30.0f + 10.0f) << "risen";
    EXPECT_GT(later.center.x, 40.0f + 10.0f) << "carried off by the breeze";
    EXPECT_GT(later.extents.x, start.extents.x * 0.5f) << "spread";

    Steps(17 * 50);
    EXPECT_EQ(ps->particleCount(), 0) << "all gone after their lifetimes";

    // However many clouds are raised, the layer holds at most its limit.
    for (int i = 0; i < 100; ++i) LingeringSmoke::Raise(cap);
    EXPECT_EQ(ps->particleCount(), ps->main.maxParticles);
}

}  // namespace
