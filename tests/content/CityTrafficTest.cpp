// The cities' traffic as the city builder lays it out from the streets: a minute of driving
// leaves every car on the asphalt, square to the streets and, along a street, in its
// right-hand lane; the traffic keeps flowing and no intersection fails to direct a car.
#include <gtest/gtest.h>

#include <cmath>

#include "content/city/CityBuilder.h"
#include "content/city/CityLayout.h"
#include "content/city/RoadTraffic.h"
#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "frame/GameData.h"
#include "support/SceneFixture.h"
#include "traffic/CarCtrl.h"

namespace {

class CityTrafficTest : public ContentFixture, public ::testing::WithParamInterface<const char*> {
protected:
    std::vector<CarCtrl*> Cars() {
        std::vector<CarCtrl*> cars;
        for (const auto& o : world().objects())
            if (CarCtrl* c = o->GetComponent<CarCtrl>(); c && c->inTraffic()) cars.push_back(c);
        return cars;
    }
};

// Why a car at `p` heading `h` is not where traffic may be, or empty.
std::string Misplaced(const CityLayout& city, glm::vec2 p, glm::vec2 h) {
    if (std::abs(std::abs(h.x) + std::abs(h.y) - 1.0f) > 1e-3f) return "not square to the streets";
    for (const CityLayout::Street& s : city.streets) {
        const bool alongX = std::abs(s.from.y - s.to.y) < 0.01f;
        const float along = alongX ? p.x : p.y, across = alongX ? p.y - s.from.y : p.x - s.from.x;
        // The asphalt reaches half the width past each end, into a corner.
        const float lo = (alongX ? std::min(s.from.x, s.to.x) : std::min(s.from.y, s.to.y)) - s.width * 0.5f;
        const float hi = (alongX ? std::max(s.from.x, s.to.x) : std::max(s.from.y, s.to.y)) + s.width * 0.5f;
        if (along < lo || along > hi || std::abs(across) > s.width * 0.5f - 0.9f) continue;
        const float heading = alongX ? h.x : h.y;
        if (std::abs(heading) < 0.5f) return "";  // crossing it: turning back or at a crossing
        // Keeping right: heading +x keeps to -z, heading +z to +x.
        const float lane = (alongX ? -heading : heading) * s.width * 0.25f;
        if (std::abs(across - lane) < 0.01f) return "";
    }
    return "off its lane";
}

TEST_P(CityTrafficTest, AMinuteOfTrafficKeepsEveryCarInItsLaneAndMoving) {
    LogCapture log;
    world().LoadScene(GetParam());
    const CityLayout city = CityLayout::Read(GameData::Ins().cityDataHub.FindByName(GetParam())->file);
    Steps(2);
    const size_t placed = Cars().size();
    EXPECT_GE(placed, 25u);
    float travelled = 0.0f;
    for (int second = 1; second <= 60; ++second) {
        Steps(50);
        if (second % 10 != 0) continue;
        int driving = 0;
        for (CarCtrl* car : Cars()) {
            const glm::vec3 p = car->body()->position();
            const glm::vec3 f = car->transform()->forward();
            const std::string why = Misplaced(city, {p.x, p.z}, {f.x, f.z});
            ASSERT_EQ(why, "") << "a car at (" << p.x << ", " << p.z << ") after " << second << " s";
            driving += car->velocity != glm::vec3(0.0f) ? 1 : 0;
        }
        EXPECT_GT(driving, static_cast<int>(placed) * 2 / 3) << "after " << second << " s";
    }
    for (CarCtrl* car : Cars()) travelled += car->travelled;
    EXPECT_EQ(Cars().size(), placed) << "no car leaves traffic untouched";
    EXPECT_GT(travelled / static_cast<float>(placed), 60.0f * 8.0f * 0.6f) << "metres per car in a minute";
    EXPECT_FALSE(log.HasError("RoadIntersectionCtrl"));
}

// A delay zone stands on the lane beside each bus stop clear of the crossings, and boosters
// stand on both lanes halfway along the long stretches: each on a right-hand lane, facing
// its traffic.
TEST_P(CityTrafficTest, BusStopsHoldTheirLaneAndLongStretchesHaveBoosters) {
    const CityLayout city = CityLayout::Read(GameData::Ins().cityDataHub.FindByName(GetParam())->file);
    std::vector<glm::vec2> stops;
    for (const CityLayout::Prop& p : city.props)
        if (p.kind == "busstop") stops.push_back(p.position);
    ASSERT_GE(stops.size(), 3u);
    const RoadPlan plan = PlanRoadTraffic(city.streets, kLaneMetresPerCar, stops);
    EXPECT_GE(plan.delays.size(), 2u);
    EXPECT_GE(plan.boosters.size(), 20u);
    for (const RoadPlan::LaneZone& d : plan.delays) {
        EXPECT_EQ(Misplaced(city, d.center, d.heading), "") << "delay zone at " << d.center.x << ", " << d.center.y;
        float nearest = 1e9f;
        for (glm::vec2 stop : stops) nearest = std::min(nearest, glm::distance(stop, d.center));
        EXPECT_LT(nearest, 10.0f) << "delay zone at " << d.center.x << ", " << d.center.y << " has no bus stop beside it";
    }
    for (const RoadPlan::LaneZone& b : plan.boosters)
        EXPECT_EQ(Misplaced(city, b.center, b.heading), "") << "booster at " << b.center.x << ", " << b.center.y;
}

INSTANTIATE_TEST_SUITE_P(Cities, CityTrafficTest, ::testing::Values("Bayport", "Ironvale"));

}  // namespace
