/*
 * Turns a city layout's railway into a centre line with its crossings, bridges and station, and
 * tells in words why a layout cannot have one. RoundedLine makes the polylines for both the rails
 * and the river. PlanRailway lays streets and river over that line, and places are given as metres
 * along it. RailwayProblem rounds the line strictly first, and calls PlanRailway once that has
 * passed, to measure the rest on the finished plan. All of it is worked out flat, at height 0.
 */
#include "content/city/RailwayPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace {
constexpr float kMinCrossingAngle = 60.0f;  // degrees between a street and the line it crosses
constexpr float kStationReach = 12.0f;      // metres the station may stand from the line
constexpr float kStationApproach = 200.0f;  // metres of line a train brakes along before the station
constexpr float kMaxBridge = 90.0f;         // metres
constexpr float kClear = 1.0f;              // metres kept between the railway and what stands beside it

// The plan's 2D y is the world's z. Height is set to 0 here, so distances between points made this
// way are distances on the ground.
glm::vec3 On(glm::vec2 p) { return {p.x, 0.0f, p.y}; }
glm::vec2 Flat(glm::vec3 p) { return {p.x, p.z}; }
// For a heading of (0, 1), towards +z, this gives (1, 0), towards +x.
glm::vec2 Right(glm::vec2 d) { return {d.y, -d.x}; }
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

std::string Where(glm::vec2 p) {
    return "(" + std::to_string(static_cast<int>(std::round(p.x))) + ", " + std::to_string(static_cast<int>(std::round(p.y))) + ")";
}

// Points from a (excluded) to b (included) at most `spacing` apart.
void Straight(std::vector<glm::vec3>& out, glm::vec2 a, glm::vec2 b, float spacing) {
    // Rounding up keeps the steps within `spacing`: 10 m at a spacing of 4 gives 3 steps of 3.33
    // m. At least one step is taken, so b is pushed even when it equals a. Leaving a out lets
    // stretches be chained without repeating the point they share.
    const int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / spacing)));
    for (int i = 1; i <= n; ++i) out.push_back(On(glm::mix(a, b, static_cast<float>(i) / static_cast<float>(n))));
}

// Where segments ab and cd cross, as the fraction along ab; false when they do not.
bool Intersect(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float& t) {
    // Solves a + r·t = c + s·u. A zero cross product means parallel segments, which count as not
    // crossing even if they overlap, and t is then left as it was. Both fractions must lie in 0 to
    // 1, so touching at an end counts as crossing.
    const glm::vec2 r = b - a, s = d - c;
    const float denom = Cross(r, s);
    if (std::abs(denom) < 1e-6f) return false;
    t = Cross(c - a, s) / denom;
    const float u = Cross(c - a, r) / denom;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// Whether the line runs straight from `from` to `to` (metres along it).
bool StraightBetween(const Polyline& line, float from, float to) {
    // Each metre is compared with the heading at `from`, not with the metre before, so a slow bend
    // adds up and is caught. A dot product of 0.9999 allows about 0.8 degrees.
    const glm::vec3 d = line.DirectionAt(from);
    for (float s = from; s <= to; s += 1.0f)
        if (glm::dot(line.DirectionAt(s), d) < 0.9999f) return false;
    return true;
}
}  // namespace

// Both ends of a span count as on the bridge.
bool RailwayPlan::OnBridge(float along) const {
    return std::any_of(bridges.begin(), bridges.end(), [along](const Span& b) { return along >= b.from && along <= b.to; });
}

glm::vec2 RailwayPlan::At(float along) const { return Flat(centre.PointAt(along)); }

glm::vec2 RailwayPlan::RightAt(float along) const { return Right(Flat(centre.DirectionAt(along))); }

// Replaces each inner corner with an arc that touches both legs. A curve without room is tightened
// when `shrinkToFit` is set, and otherwise the call fails. On failure the polyline returned is
// empty and `problem`, which may be null, receives a phrase that the caller puts its subject in
// front of.
Polyline RoundedLine(const std::vector<glm::vec2>& corners, float radius, float spacing, bool shrinkToFit,
                     std::string* problem) {
    const size_t n = corners.size();
    if (n < 2) {
        if (problem) *problem = "needs at least two points";
        return {};
    }
    // Close points are refused before any leg is normalised, as a leg of no length has no
    // direction.
    for (size_t i = 1; i < n; ++i)
        if (glm::length(corners[i] - corners[i - 1]) < 1.0f) {
            if (problem) *problem = "has two points at " + Where(corners[i]);
            return {};
        }
    // How far from each corner its curve begins and ends, and the turn there.
    std::vector<float> tangent(n, 0.0f), turn(n, 0.0f);
    for (size_t i = 1; i + 1 < n; ++i) {
        const glm::vec2 d0 = glm::normalize(corners[i] - corners[i - 1]), d1 = glm::normalize(corners[i + 1] - corners[i]);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        // A turn of 0 means straight on.
        turn[i] = std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f));
        // The tangent grows without bound as a turn nears 180 degrees. At the limit of 120 it is
        // already 1.73 times the radius.
        if (turn[i] > glm::radians(120.0f)) {
            if (problem) *problem = "turns back too sharply at " + Where(corners[i]);
            return {};
        }
        // A radius of 100 m needs 100 m of each leg for a 90 degree turn, and about 58 m for a 60
        // degree one.
        tangent[i] = radius * std::tan(turn[i] * 0.5f);
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        // A leg between two inner corners is shared, so each curve may use half of it and
        // neighbouring curves cannot overlap. The first and last legs have one curve each, which
        // may use the whole leg.
        const float before = glm::length(corners[i] - corners[i - 1]) * (i == 1 ? 1.0f : 0.5f);
        const float after = glm::length(corners[i + 1] - corners[i]) * (i + 2 == n ? 1.0f : 0.5f);
        if (tangent[i] <= std::min(before, after) + 1e-3f) continue;
        if (!shrinkToFit) {
            if (problem)
                *problem = "has no room for its curve at " + Where(corners[i]) + ": a radius of " +
                           std::to_string(static_cast<int>(radius)) + " needs " +
                           std::to_string(static_cast<int>(std::ceil(tangent[i]))) + " m of line on either side";
            return {};
        }
        // The shorter tangent also sets a smaller radius, which is worked back from it when the
        // arc is drawn: 40 m at a 90 degree turn gives a radius of 40 m.
        tangent[i] = std::min(before, after);
    }
    std::vector<glm::vec3> points{On(corners[0])};
    glm::vec2 at = corners[0];
    for (size_t i = 1; i + 1 < n; ++i) {
        const glm::vec2 d0 = glm::normalize(corners[i] - corners[i - 1]), d1 = glm::normalize(corners[i + 1] - corners[i]);
        const glm::vec2 start = corners[i] - d0 * tangent[i], end = corners[i] + d1 * tangent[i];
        Straight(points, at, start, spacing);
        // With almost no turn the arc shrinks to the corner itself, which Straight has just
        // pushed, and dividing by the tangent of 0 would give no usable radius.
        if (turn[i] > 1e-4f) {
            const float r = tangent[i] / std::tan(turn[i] * 0.5f);
            const float side = Cross(d0, d1) > 0.0f ? 1.0f : -1.0f;  // +1 turns towards +90° of d0
            // The arc's centre lies square to the incoming leg, on the side the line turns to.
            // Heading (1, 0) and turning to (0, 1) gives side +1 and a normal of (0, 1).
            const glm::vec2 normal(-d0.y * side, d0.x * side);
            const glm::vec2 centre = start + normal * r;
            const glm::vec2 from = start - centre;
            // Steps follow the arc's length: a radius of 100 m over 90 degrees is 157 m, so a
            // spacing of 4 takes 40 steps. Counting starts at 1 because the arc's start is already
            // in the list, and the last step lands on `end`.
            const int steps = std::max(1, static_cast<int>(std::ceil(r * turn[i] / spacing)));
            for (int k = 1; k <= steps; ++k) {
                const float a = side * turn[i] * static_cast<float>(k) / static_cast<float>(steps);
                const float c = std::cos(a), s = std::sin(a);
                points.push_back(On(centre + glm::vec2(from.x * c - from.y * s, from.x * s + from.y * c)));
            }
        }
        at = end;
    }
    Straight(points, at, corners[n - 1], spacing);
    return Polyline(points);
}

// The curve radius follows the width, so a river 20 m wide bends at 100 m where there is room and
// tighter where there is not. Planning and checking both use this line, so they agree on where the
// water is.
Polyline RiverLine(const CityLayout::River& river) {
    return RoundedLine(river.line, river.width * 5.0f, RailwayPlan::kPointSpacing * 2.0f, true);
}

// Reports no problems itself and tightens curves that lack room. For a layout that passed
// RailwayProblem's strict rounding nothing is tightened, so both work on the same centre line.
RailwayPlan PlanRailway(const CityLayout& city) {
    RailwayPlan plan;
    plan.centre = RoundedLine(city.railway.line, city.railway.curveRadius, RailwayPlan::kPointSpacing, true);
    const std::vector<glm::vec3>& pts = plan.centre.points();
    const std::vector<float>& dist = plan.centre.distances();
    for (const CityLayout::Street& street : city.streets) {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            float t = 0.0f;
            if (!Intersect(Flat(pts[i]), Flat(pts[i + 1]), street.from, street.to, t)) continue;
            RailwayPlan::Crossing crossing;
            // The fraction within the segment becomes metres along the line: a quarter of the way
            // from 40 to 44 is 41.
            crossing.along = dist[i] + (dist[i + 1] - dist[i]) * t;
            // A street that meets the line on one of its points meets two of its segments.
            if (!plan.crossings.empty() && std::abs(plan.crossings.back().along - crossing.along) < 0.5f) continue;
            crossing.point = plan.At(crossing.along);
            crossing.streetDir = glm::normalize(street.to - street.from);
            crossing.streetWidth = street.width;
            plan.crossings.push_back(crossing);
        }
    }
    // Crossings were gathered street by street. Sorting waits until now because the duplicate test
    // above relies on the last one found being at the back.
    std::sort(plan.crossings.begin(), plan.crossings.end(), [](const auto& a, const auto& b) { return a.along < b.along; });
    if (city.river.present()) {
        const Polyline river = RiverLine(city.river);
        // Measured from the river's middle: half its width, the bank's ramp and a metre to spare.
        const float reach = city.river.width * 0.5f + RailwayPlan::kBankRamp + 1.0f;
        bool inside = false;
        for (float s = 0.0f; s <= plan.centre.length(); s += 1.0f) {
            const bool wet = river.DistanceTo(plan.centre.PointAt(s)) < reach;
            // A span opens 2 m before the first wet metre and is pushed out to 2 m past the latest
            // one, so wet samples from 100 to 130 give a bridge from 98 to 132. A line that meets
            // the river twice gets two spans.
            if (wet && !inside) plan.bridges.push_back({s - 2.0f, s});
            if (wet) plan.bridges.back().to = s + 2.0f;
            inside = wet;
        }
    }
    plan.station = plan.centre.Nearest(On(city.railway.station));
    // +1 puts the station on the right of the line's direction, -1 on the left. A station exactly
    // on the line counts as right.
    plan.stationSide = glm::dot(city.railway.station - plan.At(plan.station), plan.RightAt(plan.station)) >= 0.0f ? 1.0f : -1.0f;
    return plan;
}

// Returns the first problem found as a message, or an empty string when there is none. Later
// checks lean on earlier ones, so their order matters. The river is checked against streets and
// buildings even in a city without a railway.
std::string RailwayProblem(const CityLayout& city) {
    if (city.river.present()) {
        const Polyline river = RiverLine(city.river);
        const float banks = city.river.width * 0.5f + RailwayPlan::kBankRamp;
        // Each street is sampled at 65 places. A step of 1/64 adds up exactly in floating point,
        // so t reaches 1 and the far end is tested too.
        for (const CityLayout::Street& s : city.streets)
            for (float t = 0.0f; t <= 1.0f; t += 1.0f / 64.0f)
                if (river.DistanceTo(On(glm::mix(s.from, s.to, t))) < banks + s.width * 0.5f)
                    return "the street from " + Where(s.from) + " to " + Where(s.to) +
                           " runs into the river (streets have no bridges)";
        for (const CityLayout::Building& b : city.buildings)
            for (const glm::vec3& p : river.points())
                if (Math::DistanceToBox(Flat(p), b.min(), b.max()) < banks + kClear)
                    return "building '" + b.name + "' stands in the river";
    }
    if (!city.railway.present()) return "";
    std::string problem;
    RailwayPlan plan;
    // Strict here, so a curve that does not fit is reported rather than quietly tightened.
    plan.centre = RoundedLine(city.railway.line, city.railway.curveRadius, RailwayPlan::kPointSpacing, false, &problem);
    if (!problem.empty()) return "the railway " + problem;
    const float length = plan.centre.length();
    // Room to brake from either end, 200 m each, plus the platform.
    if (length < 2.0f * kStationApproach + RailwayPlan::kPlatformLength)
        return "the railway is " + std::to_string(static_cast<int>(length)) + " m long; a train needs at least " +
               std::to_string(static_cast<int>(2.0f * kStationApproach + RailwayPlan::kPlatformLength));
    if (!StraightBetween(plan.centre, 0.0f, RailwayPlan::kEndStraight) ||
        !StraightBetween(plan.centre, length - RailwayPlan::kEndStraight, length))
        return "the railway must run straight for " + std::to_string(static_cast<int>(RailwayPlan::kEndStraight)) +
               " m from each of its ends, where its trains start";
    plan = PlanRailway(city);

    const glm::vec2 stationAt = plan.At(plan.station);
    if (glm::length(stationAt - city.railway.station) > kStationReach)
        return "the station at " + Where(city.railway.station) + " is not beside the line (within " +
               std::to_string(static_cast<int>(kStationReach)) + " m of it)";
    const float half = RailwayPlan::kPlatformLength * 0.5f;
    if (plan.station - half < kStationApproach || plan.station + half > length - kStationApproach)
        return "the station stands within " + std::to_string(static_cast<int>(kStationApproach)) +
               " m of an end of the line, where its trains still need to brake";
    if (!StraightBetween(plan.centre, plan.station - half, plan.station + half))
        return "the station's platform must stand along a straight stretch of the line";
    if (plan.OnBridge(plan.station - half) || plan.OnBridge(plan.station + half))
        return "the station stands on a bridge";
    for (const RailwayPlan::Span& b : plan.bridges) {
        // The length includes the 2 m added at each end of the span.
        if (b.to - b.from > kMaxBridge)
            return "the railway's bridge at " + Where(plan.At(b.from)) + " is " + std::to_string(static_cast<int>(b.to - b.from)) +
                   " m long; it may be at most " + std::to_string(static_cast<int>(kMaxBridge));
        if (b.from < RailwayPlan::kEndStraight || b.to > length - RailwayPlan::kEndStraight)
            return "the railway's bridge at " + Where(plan.At(b.from)) + " is too near an end of the line";
    }
    for (const RailwayPlan::Crossing& c : plan.crossings) {
        // Taking the absolute value makes a street's two directions equal, so the angle runs from
        // 0 to 90, with 90 square to the line. A street at 135 degrees to the line counts as 45
        // and is refused.
        const float angle = glm::degrees(std::acos(std::abs(glm::dot(c.streetDir, Flat(plan.centre.DirectionAt(c.along))))));
        const std::string where = "the level crossing at " + Where(c.point);
        if (angle < kMinCrossingAngle) return where + " meets the street at " + std::to_string(static_cast<int>(angle)) + " degrees (at least 60)";
        if (std::abs(c.along - plan.station) < half + 12.0f) return where + " is on the station's platform";
        if (plan.OnBridge(c.along)) return where + " is on a bridge";
        if (c.along < RailwayPlan::kEndStraight || c.along > length - RailwayPlan::kEndStraight)
            return where + " is too near an end of the line, where trains start";
        for (const CityLayout::Street& other : city.streets) {
            const glm::vec2 d = glm::normalize(other.to - other.from);
            // The crossing's own street is in this list as well and would fail the distance test
            // below. A crossing does not record its street, so direction tells them apart: 0.99
            // skips streets within about 8 degrees.
            if (std::abs(glm::dot(d, c.streetDir)) > 0.99f) continue;  // along the same street
            if (Math::DistanceToSegment(c.point, other.from, other.to) < other.width * 0.5f + RailwayPlan::kCorridor + 6.0f)
                return where + " lies in a street's intersection";
        }
    }
    // Nothing stands on the line.
    const float corridor = RailwayPlan::kCorridor + kClear;
    for (const CityLayout::Building& b : city.buildings)
        for (const glm::vec3& p : plan.centre.points())
            if (Math::DistanceToBox(Flat(p), b.min(), b.max()) < corridor) return "building '" + b.name + "' stands on the railway";
    for (const CityLayout::Prop& prop : city.props) {
        const glm::vec3 size = PropSize(prop.kind);
        // Half the prop's extent on the ground, with the sides swapped for a quarter turn: 4 by 2
        // m at 90 degrees becomes 1 by 2.
        const glm::vec2 h = prop.rotation % 180 == 0 ? glm::vec2(size.x, size.y) * 0.5f : glm::vec2(size.y, size.x) * 0.5f;
        for (const glm::vec3& p : plan.centre.points())
            if (Math::DistanceToBox(Flat(p), prop.position - h, prop.position + h) < corridor)
                return "the " + prop.kind + " at " + Where(prop.position) + " stands on the railway";
    }
    for (glm::vec2 t : city.windTurbines)
        if (plan.centre.DistanceTo(On(t)) < corridor + 6.0f) return "the wind turbine at " + Where(t) + " stands on the railway";
    // Gun spots that name a roof are passed over; the others are measured from their own position.
    for (const CityLayout::GunSpot& g : city.airDefence)
        if (g.roof.empty() && plan.centre.DistanceTo(On(g.position)) < corridor + 4.0f)
            return "the gun spot at " + Where(g.position) + " is on the railway";
    return "";
}
