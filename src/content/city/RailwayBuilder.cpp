/*
 * Turns a finished RailwayPlan into game objects: track pieces, level crossings, bridges, the
 * station with its stop triggers, and the spawner zones at both ends. BuildRailway makes an
 * inactive root with the line, the bed and the railway control, then a short-lived Builder walks
 * the plan, hangs objects under the root and enters triggers and spawners in the control's lists.
 * The root is switched on only when everything is linked. Positions are mostly given as metres
 * along the plan's centre line. A separate state key sums up trains and crossings from the running
 * world.
 */
#include "content/city/RailwayBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "content/art/MeshBuilder.h"
#include "content/buildings/BuildingArt.h"
#include "content/city/Sidewalks.h"
#include "content/templates/TrainTemplates.h"
#include "damage/DamageCarriage.h"
#include "damage/DamageTrain.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "frame/Layers.h"
#include "traffic/LevelCrossing.h"
#include "traffic/LevelCrossingGate.h"
#include "traffic/RailBed.h"
#include "traffic/RailTrack.h"
#include "traffic/RailwayCtrl.h"
#include "traffic/TrainBaseCtrl.h"
#include "traffic/TrainCtrl.h"
#include "traffic/TrainSpawner.h"

namespace {
// Shared by the drawn rails, the line in RailTrack and the trains' start positions. They must
// agree, or trains would float above the rails or sink into them.
constexpr float kRailTop = 0.18f;         // metres above the ground
// The length at which the track meshes are modelled. Piece divides by it to stretch a mesh to its
// real length, so the two belong together.
constexpr float kPiece = 10.0f;           // metres of track in one piece
// Twice this is 1.435 m, the standard gauge, here taken between the middles of the rails.
constexpr float kRail = 0.7175f;          // metres from the line's middle to each rail
constexpr float kCrossingReach = 26.0f;   // metres along the line from which a train closes a crossing
constexpr float kZoneLength = 10.0f;      // metres of line a spawner zone covers
constexpr float kPlatformWidth = 3.2f;
constexpr float kPlatformGap = 1.6f;      // metres from the line's middle to the platform's edge
constexpr float kPlatformTop = 0.95f;
// Used for the post and for the arm's pivot, so the arm stays attached at the right height if this
// changes.
constexpr float kBarrierHeight = 1.0f;

// Plan points are (x, z) pairs: their y goes into world z, and the height is given separately.
glm::vec3 On(glm::vec2 p, float y) { return {p.x, y, p.y}; }
glm::vec3 Flat3(glm::vec2 d) { return {d.x, 0.0f, d.y}; }

const glm::vec4 kSteel(0.42f, 0.42f, 0.44f, 1.0f), kShine(0.78f, 0.78f, 0.8f, 1.0f), kSleeper(0.36f, 0.32f, 0.28f, 1.0f);

// Each rail is a wide dark foot with a narrower bright head over its top 2 cm. Only the lower end
// varies between callers; both meshes finish at kRailTop, so the running surface has no step where
// track meets a crossing.
void Rails(MeshBuilder& b, float bottom) {
    for (float x : {-kRail, kRail}) {
        b.SetColor(kSteel);
        b.Box({x - 0.045f, bottom, -kPiece * 0.5f}, {x + 0.045f, kRailTop - 0.02f, kPiece * 0.5f});
        b.SetColor(kShine);
        b.Box({x - 0.035f, kRailTop - 0.02f, -kPiece * 0.5f}, {x + 0.035f, kRailTop, kPiece * 0.5f});
    }
}

// Ten metres of track along z: concrete sleepers bedded in the ballast, two rails on them.
MeshPtr TrackMesh() {
    MeshBuilder b;
    b.SetColor(kSleeper);
    // Fifteen sleepers in 10 m lie 0.667 m apart. The half step puts the first at -4.667 and the
    // last at 4.667, so the spacing carries on evenly into the next piece.
    for (int i = 0; i < 15; ++i) {
        const float z = -kPiece * 0.5f + (static_cast<float>(i) + 0.5f) * kPiece / 15.0f;
        b.BoxCentered({0.0f, 0.02f, z}, {2.5f, 0.1f, 0.26f});
    }
    // The sleepers are 0.1 high around 0.02, so their tops are at 0.07, exactly where these rails
    // begin.
    Rails(b, 0.07f);
    return b.Build("Track");
}

// Ten metres of track across a street: the rails set into a deck of dark panels, flush enough
// for the cars to drive over.
MeshPtr CrossingMesh() {
    MeshBuilder b;
    b.SetColor(glm::vec4(0.2f, 0.2f, 0.21f, 1.0f));
    // The deck's top is at 0.13, which leaves 5 cm of rail showing. The rails start at 0.1, inside
    // the deck, so no gap appears beneath them.
    b.Box({-1.7f, 0.0f, -kPiece * 0.5f}, {1.7f, 0.13f, kPiece * 0.5f});
    Rails(b, 0.1f);
    return b.Build("LevelCrossingDeck");
}

// A barrier's post with its warning lamp, and its arm, striped red and white, `length` long
// along +x from the pivot.
MeshPtr BarrierPostMesh() {
    MeshBuilder b;
    b.SetColor(glm::vec4(0.9f, 0.9f, 0.88f, 1.0f));
    b.Box({-0.09f, 0.0f, -0.09f}, {0.09f, kBarrierHeight + 0.25f, 0.09f});
    b.SetColor(glm::vec4(0.15f, 0.15f, 0.15f, 1.0f));
    b.BoxCentered({0.0f, kBarrierHeight + 0.4f, 0.0f}, {0.5f, 0.25f, 0.12f});
    b.SetColor(glm::vec4(1.8f, 0.25f, 0.15f, 1.0f));
    // The lamps sit just proud of the board's +z face, at 0.065 against its half thickness of
    // 0.06. Crossings turns that face towards the approaching cars.
    for (float x : {-0.15f, 0.15f}) b.BoxCentered({x, kBarrierHeight + 0.4f, 0.065f}, {0.14f, 0.14f, 0.02f});
    return b.Build("BarrierPost");
}

// Meshes are kept by length in tenths of a metre, so streets of equal width share one. Lengths
// that round to the same tenth get the mesh built first. An arm of 5.2 m has key 52 and seven
// stripes, starting with red; a very short one still gets two.
MeshPtr BarrierArmMesh(float length) {
    static std::map<int, MeshPtr> byLength;
    const int key = static_cast<int>(std::round(length * 10.0f));
    if (auto it = byLength.find(key); it != byLength.end()) return it->second;
    MeshBuilder b;
    const int stripes = std::max(2, static_cast<int>(std::round(length / 0.7f)));
    for (int i = 0; i < stripes; ++i) {
        b.SetColor(i % 2 == 0 ? glm::vec4(0.85f, 0.1f, 0.08f, 1.0f) : glm::vec4(0.95f, 0.95f, 0.93f, 1.0f));
        // The arm starts 0.15 from the pivot, clear of the post, which reaches 0.09 from its
        // middle.
        const float x0 = 0.15f + length * static_cast<float>(i) / static_cast<float>(stripes);
        b.Box({x0, -0.06f, -0.05f}, {0.15f + length * static_cast<float>(i + 1) / static_cast<float>(stripes), 0.06f, 0.05f});
    }
    return byLength[key] = b.Build("BarrierArm");
}

// One material serves track, posts and arms, as their colours are in the meshes. Changing it for
// one object would change it for all of them.
MaterialPtr VertexColoured() {
    static const MaterialPtr m = Material::Create("Standard");
    return m;
}

GameObject* Drawn(const char* name, Transform* parent, const MeshPtr& mesh, const MaterialPtr& material) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(material);
    return o;
}

// A box of the unit cube's mesh, placed in the world, along the line's `dir`.
GameObject* Block(const char* name, Transform* parent, glm::vec3 center, glm::vec3 size, glm::vec2 dir,
                  const MaterialPtr& material, bool solid) {
    // The mesh is a unit cube, so the scale is the size in metres: x across the line, y up, z
    // along `dir`. This holds as long as the parents are not scaled themselves.
    GameObject* o = Drawn(name, parent, BuildingArt::Box(), material);
    o->transform()->SetPosition(center);
    o->transform()->SetRotation(Math::LookRotation(Flat3(dir), Math::up));
    o->transform()->SetLocalScale(size);
    // Only solid blocks get a collider and the ground layer; the others are purely for show, and
    // things pass through them.
    if (solid) {
        o->SetLayer(LayersInt::ground);
        o->AddComponent<BoxCollider>();
    }
    return o;
}

// An undrawn trigger box. Its size is set on the collider and not by scaling the object, with z
// along `dir` as in Block.
GameObject* Zone(const char* name, Transform* parent, int layer, glm::vec3 center, glm::vec2 dir, glm::vec3 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(layer);
    o->transform()->SetPosition(center);
    o->transform()->SetRotation(Math::LookRotation(Flat3(dir), Math::up));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return o;
}

// Holds references to the caller's name, layout and plan, so it must not outlive the BuildRailway
// call that creates it.
struct Builder {
    const std::string& cityName;
    const CityLayout& city;
    const RailwayPlan& plan;
    Transform* root;
    Train::RailwayCtrl* railway;
    Train::RailBed* bed;
    float ground;

    float length() const { return plan.centre.length(); }
    glm::vec2 Dir(float along) const { return glm::vec2(plan.centre.DirectionAt(along).x, plan.centre.DirectionAt(along).z); }

    // Half the length of line a level crossing's deck covers: the street and its pavements.
    static float CrossingHalf(const RailwayPlan::Crossing& c) { return c.streetWidth * 0.5f + Sidewalks::width + 0.5f; }

    // Lays a straight piece between two distances along the line. In a curve that is the chord, so
    // the mesh is stretched to the chord's length and its ends meet those of its neighbours. The
    // middle is the average of the ends because the mesh reaches equally far both ways along z.
    void Piece(Transform* parent, const MeshPtr& mesh, float from, float to) {
        const glm::vec2 a = plan.At(from), b = plan.At(to);
        GameObject* o = Drawn("Track", parent, mesh, VertexColoured());
        o->transform()->SetPosition(On((a + b) * 0.5f, ground));
        o->transform()->SetRotation(Math::LookRotation(Flat3(b - a), Math::up));
        o->transform()->SetLocalScale({1.0f, 1.0f, glm::length(b - a) / kPiece});
        // The last argument is true for a piece off the bridges, judged at its middle; a piece
        // that straddles a bridge's end counts as whichever its middle lies on.
        bed->AddPiece(o, from, to, !plan.OnBridge((from + to) * 0.5f));
    }

    // Walks the line once from its start, with `at` marking how far the track has come. This needs
    // the crossings in rising order along the line, with decks that do not overlap.
    void Track() {
        static const MeshPtr track = TrackMesh(), deck = CrossingMesh();
        Transform* parent = GameObject::Create("Track", root)->transform();
        float at = 0.0f;
        auto run = [&](float to) {
            // Skips a remainder too short to draw, and also a stretch of no length, such as
            // between two decks that touch.
            if (to - at < 0.5f) return;
            // Divides the stretch evenly and leaves no short end: 37 m becomes four pieces of 9.25
            // m, and 12 m a single piece of 12 m.
            const int n = std::max(1, static_cast<int>(std::round((to - at) / kPiece)));
            for (int i = 0; i < n; ++i)
                Piece(parent, track, at + (to - at) * static_cast<float>(i) / static_cast<float>(n),
                      at + (to - at) * static_cast<float>(i + 1) / static_cast<float>(n));
        };
        for (const RailwayPlan::Crossing& c : plan.crossings) {
            const float half = CrossingHalf(c);
            run(c.along - half);
            // The deck is one piece however wide the street is, stretched to cover the street and
            // its pavements.
            Piece(parent, deck, c.along - half, c.along + half);
            at = c.along + half;
        }
        run(length());
    }

    void Crossings() {
        static const MeshPtr post = BarrierPostMesh();
        for (const RailwayPlan::Crossing& c : plan.crossings) {
            GameObject* o = GameObject::Create("LevelCrossing", root);
            o->transform()->SetPosition(On(c.point, ground));
            auto* crossing = o->AddComponent<LevelCrossing>();
            crossing->railway = railway;
            crossing->along = c.along;
            crossing->reach = kCrossingReach;
            // One pass for each driving direction. Reversing the heading also reverses `right`, so
            // the same lines set a gate and a barrier on the proper side for both. For a heading
            // of +z, right is +x.
            for (glm::vec2 heading : {c.streetDir, -c.streetDir}) {
                const glm::vec2 right(heading.y, -heading.x);
                // Cars keep to the right, a quarter of the street's width off its middle.
                const glm::vec2 lane = c.point + right * (c.streetWidth * 0.25f);
                // The trigger stands in the lane half a metre before the railway's corridor,
                // turned along the driving direction.
                GameObject* gate = Zone("CrossingGate", o->transform(), LayersInt::trafficCtrl,
                                        On(lane - heading * (RailwayPlan::kCorridor + 0.5f), ground + 1.0f), heading,
                                        {2.4f, 3.0f, 2.0f});
                auto* g = gate->AddComponent<LevelCrossingGate>();
                g->crossing = crossing;
                // Lies in the same lane beyond the tracks, 4.5 m past the corridor's far side.
                g->exitPoint = On(lane + heading * (RailwayPlan::kCorridor + 4.5f), ground + 1.0f);
                // Gates and barriers are added once per heading, so entries with the same index
                // belong to the same driving direction.
                crossing->gates.emplace_back(g);
                // The barrier stands at the street's right edge, its arm reaching to the middle.
                GameObject* barrier = Drawn("Barrier", o->transform(), post, VertexColoured());
                barrier->transform()->SetPosition(
                    On(c.point + right * (c.streetWidth * 0.5f + 0.4f) - heading * (RailwayPlan::kCorridor + 1.0f), ground));
                // Facing against the traffic does two things: the lamps look at the drivers, and
                // the post's +x, along which the arm is modelled, points towards the middle of the
                // street.
                barrier->transform()->SetRotation(Math::LookRotation(-Flat3(heading), Math::up));
                GameObject* pivot = GameObject::Create("Pivot", barrier->transform());
                pivot->transform()->SetLocalPosition({0.0f, kBarrierHeight, 0.0f});
                // The barrier starts open. The crossing is given this pivot and not the arm, so
                // that turning it swings the arm about its end at the post.
                pivot->transform()->SetLocalRotation(Math::Euler(0.0f, 0.0f, LevelCrossing::kBarrierOpen));
                // For a 10 m street the arm is 5.2 m long. The post is 5.4 m from the street's
                // middle and the arm starts 0.15 m from it, so the tip ends 5 cm short of the
                // middle.
                Drawn("Arm", pivot->transform(), BarrierArmMesh(c.streetWidth * 0.5f + 0.2f), VertexColoured());
                crossing->barriers.emplace_back(pivot->transform());
            }
        }
    }

    void Bridges() {
        const MaterialPtr concrete = BuildingArt::Concrete(glm::vec4(0.6f, 0.59f, 0.56f, 1.0f));
        const MaterialPtr steel = BuildingArt::Metal(glm::vec4(0.3f, 0.33f, 0.36f, 1.0f));
        // One metre below the river bed, so that the piers stand in the ground and not on it. This
        // local hides the builder's RailBed member of the same name.
        const float bed = ground - city.river.depth - 1.0f;
        for (const RailwayPlan::Span& span : plan.bridges) {
            const glm::vec2 a = plan.At(span.from), b = plan.At(span.to), mid = (a + b) * 0.5f, dir = glm::normalize(b - a);
            const glm::vec2 side(dir.y, -dir.x);
            // Deck and girders are made 2 m longer than this, which carries them a metre onto each
            // bank.
            const float len = glm::length(b - a);
            Transform* bridge = GameObject::Create("Bridge", root)->transform();
            // The deck the track lies on: what a vehicle that leaves the line here lands on.
            GameObject* deck = Block("Deck", bridge, On(mid, ground - 0.45f), {4.6f, 0.9f, len + 2.0f}, dir, concrete, true);
            deck->SetTag(DamageTrain::kRailTag);
            // Each girder is 0.3 wide around 2.45, so its inner face at 2.3 meets the edge of the
            // 4.6 m deck.
            for (float s : {-1.0f, 1.0f})
                Block("Girder", bridge, On(mid + side * (s * 2.45f), ground + 0.35f), {0.3f, 1.3f, len + 2.0f}, dir, steel, false);
            // Counts the gaps, not the piers. A 30 m span has two gaps and so three piers, at 0,
            // 15 and 30 m; a short span still has one at either end.
            const int piers = std::max(1, static_cast<int>(len / 12.0f));
            for (int i = 0; i <= piers; ++i) {
                const glm::vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(piers));
                // The underside of the deck, which is 0.9 thick with its top level with the
                // ground.
                const float top = ground - 0.9f;
                Block("Pier", bridge, On(p, (top + bed) * 0.5f), {3.8f, top - bed, 1.2f}, dir, concrete, false);
            }
        }
    }

    // The platform beside the line, with its canopy, and a stop trigger for each direction of
    // travel placed so that the heaviest train comes to stand with its locomotive at the
    // platform's far end.
    void Station() {
        const MaterialPtr paving = BuildingArt::Concrete(glm::vec4(0.7f, 0.68f, 0.64f, 1.0f));
        const MaterialPtr edge = BuildingArt::Metal(glm::vec4(0.95f, 0.8f, 0.15f, 1.0f));
        const MaterialPtr canopy = BuildingArt::Metal(glm::vec4(0.32f, 0.36f, 0.4f, 1.0f));
        const float half = RailwayPlan::kPlatformLength * 0.5f;
        // `right` belongs to travel towards rising distance along the line; stationSide then turns
        // it towards the side where the platform stands.
        const glm::vec2 dir = Dir(plan.station), right(dir.y, -dir.x);
        const glm::vec2 side = right * plan.stationSide;
        // With these widths the platform's middle is 3.2 m from the line, and its near edge 1.6 m.
        const glm::vec2 middle = plan.At(plan.station) + side * (kPlatformGap + kPlatformWidth * 0.5f);
        Transform* station = GameObject::Create("Station", root)->transform();
        Block("Platform", station, On(middle, ground + kPlatformTop * 0.5f), {kPlatformWidth, kPlatformTop, half * 2.0f}, dir,
              paving, true);
        // The strip lies on the paving and rises 1 cm above it, so the two surfaces do not share a
        // height and flicker.
        Block("PlatformEdge", station, On(plan.At(plan.station) + side * (kPlatformGap + 0.25f), ground + kPlatformTop + 0.005f),
              {0.3f, 0.01f, half * 2.0f}, dir, edge, false);
        const glm::vec2 back = plan.At(plan.station) + side * (kPlatformGap + kPlatformWidth - 0.5f);
        // Pillars stand 10 m apart and keep 10 m from both ends: a 60 m platform would have five,
        // from -20 to 20. They are 3 m tall and end where the canopy's underside begins.
        for (float s = -half + 10.0f; s <= half - 10.0f; s += 10.0f)
            Block("Pillar", station, On(back + dir * s, ground + kPlatformTop + 1.5f), {0.22f, 3.0f, 0.22f}, dir, canopy, false);
        // The canopy keeps clear of the trains' roofs: it covers the platform from just off its edge.
        const float canopyFrom = kPlatformGap + 0.6f, canopyTo = kPlatformGap + kPlatformWidth + 0.3f;
        // The canopy spans 2.2 to 5.1 m from the line and is 14 m shorter than the platform, 7 m
        // at each end.
        Block("Canopy", station, On(plan.At(plan.station) + side * ((canopyFrom + canopyTo) * 0.5f), ground + kPlatformTop + 3.1f),
              {canopyTo - canopyFrom, 0.2f, half * 2.0f - 14.0f}, dir, canopy, false);

        // The locomotive's nose meets the trigger and stands `brake` metres on, a metre short of
        // the platform's end. Entry i belongs to spawn choice i: the train from the line's
        // start runs forwards.
        const float brake = TrainTemplates::BrakingDistance(TrainTemplates::HeaviestTrain());
        // With a 100 m platform at 500 and a braking distance of 60, the triggers lie at 490 and
        // 510, for trains that halt near 550 and 450. A trigger is 2 m long, so the nose meets it
        // a metre before its middle, hence the metre left at the end.
        const float stops[2] = {plan.station + half - brake, plan.station - half + brake};
        for (float along : stops) {
            GameObject* stop = Zone("StationStop", root, LayersInt::railwayCtrl, On(plan.At(along), ground + 2.5f), Dir(along),
                                    {6.0f, 5.0f, 2.0f});
            stop->SetTag(Train::TrainCtrl::kStopTag);
            // Stops are handed over switched off, in the order of the array above; that order must
            // not change.
            stop->SetActive(false);
            railway->stopTriggers.emplace_back(stop);
        }
    }

    void Ends() {
        // Each zone is centred half its length in from the end, so it covers the outermost 10 m of
        // line. The start comes first in the list and the far end second.
        for (float along : {kZoneLength * 0.5f, length() - kZoneLength * 0.5f}) {
            GameObject* zone = Zone("TrainSpawner", root, LayersInt::railwayCtrl, On(plan.At(along), ground + 2.5f), Dir(along),
                                    {8.0f, 7.0f, kZoneLength});
            auto* spawner = zone->AddComponent<Train::TrainSpawner>();
            spawner->railwayCtrl = railway;
            railway->trainSpawners.emplace_back(spawner);
        }
        // A train starts just clear of the spawner zone at either end, laid out along the
        // straight end of the line.
        const float start = kZoneLength + 3.0f + TrainTemplates::LongestTrainBehind();
        // The city's name makes the template's name unique, so each city's train keeps its own
        // start position.
        const std::string name = cityName + ".Train";
        TrainTemplates::RegisterTrain(name, On(plan.At(start), ground + kRailTop),
                                      Math::LookRotation(Flat3(Dir(start)), Math::up));
        railway->trainPrefab = TemplateRef(name);
        // The same distance measured from the other end. On an 800 m line with a start at 103, the
        // far train begins at 697, turned round because it runs towards falling distance.
        const float farEnd = length() - start;
        railway->farEndPosition = On(plan.At(farEnd), ground + kRailTop);
        railway->farEndRotation = Math::LookRotation(-Flat3(Dir(farEnd)), Math::up);
    }
};
}  // namespace

// Leaves the railwayCtrl layer colliding with physicsObj alone, so the stop triggers and spawner
// zones ignore everything else. Crossing gates are on the trafficCtrl layer and are not affected
// by this loop.
void ApplyRailwayLayerMatrix() {
    for (int layer = 0; layer < 32; ++layer)
        if (layer != LayersInt::physicsObj) Physics::IgnoreLayerCollision(LayersInt::railwayCtrl, layer);
}

Train::RailwayCtrl* BuildRailway(const std::string& cityName, const CityLayout& city, const RailwayPlan& plan,
                                 Terrain* terrain) {
    ApplyRailwayLayerMatrix();
    GameObject* rootObject = GameObject::Create("Railway");
    // Kept off while components are added and linked, so the railway does not start running half
    // built. The matching call stands at the end of this function.
    rootObject->SetActive(false);
    auto* track = rootObject->AddComponent<Train::RailTrack>();
    std::vector<glm::vec3> top;
    // Takes x and z from the plan but sets the height to the top of the rails, since this is the
    // line the trains follow.
    for (const glm::vec3& p : plan.centre.points()) top.push_back({p.x, city.groundY + kRailTop, p.z});
    track->line = Polyline(top);
    auto* bed = rootObject->AddComponent<Train::RailBed>();
    bed->terrain = terrain;
    bed->track = track;
    auto* railway = rootObject->AddComponent<Train::RailwayCtrl>();
    railway->track = track;
    railway->derailEffect = TemplateRef("TrainDerail");
    // Filled by position, so the values must keep the order of the members in Builder.
    Builder b{cityName, city, plan, rootObject->transform(), railway, bed, city.groundY};
    b.Track();
    b.Crossings();
    b.Bridges();
    b.Station();
    b.Ends();
    rootObject->SetActive(true);
    return railway;
}

void RegisterTrainState() {
    // The function registered here looks through the world's objects each time the state is asked
    // for, and holds no counts between calls.
    StateKeys::Register("trains", [](nlohmann::json& state) {
        int vehicles = 0, moving = 0, stopped = 0, hit = 0, burning = 0, spawned = 0, closed = 0, waiting = 0;
        nlohmann::json out;
        for (const auto& object : World::Current().objects()) {
            // Objects that are inactive, themselves or through a parent, are left out of all the
            // counts.
            if (!object->activeInHierarchy()) continue;
            if (const auto* crossing = object->GetComponent<LevelCrossing>()) {
                closed += crossing->closed() ? 1 : 0;
                for (const Ref<LevelCrossingGate>& gate : crossing->gates)
                    if (gate) waiting += static_cast<int>(gate->waitingCars.size());
            }
            if (const auto* railway = object->GetComponent<Train::RailwayCtrl>()) {
                spawned += railway->trainsCreated;
                for (const Ref<Train::TrainBaseCtrl>& v : railway->train()) {
                    const Train::TrainBaseCtrl* vehicle = v.get();
                    // Only the first vehicle still on the line reports its position and speed.
                    // Once "x" is set the rest are passed over, and with no such vehicle these
                    // keys are missing from the state.
                    if (!vehicle || !vehicle->onLine() || out.contains("x")) continue;
                    const glm::vec3 p = vehicle->transform()->position();
                    const Rigidbody* body = vehicle->rgdBody.get();
                    out["x"] = p.x;
                    out["y"] = p.y;
                    out["z"] = p.z;
                    out["along"] = vehicle->along;
                    out["speed"] = body ? glm::length(body->velocity()) : 0.0f;
                }
            }
            const auto* engine = object->GetComponent<DamageTrain>();
            const auto* carriage = object->GetComponent<DamageCarriage>();
            if (!engine && !carriage) continue;
            const Train::TrainBaseCtrl* vehicle = object->GetComponent<Train::TrainBaseCtrl>();
            // Vehicles on the line are split into moving, above 0.5 m/s, and stopped, so those two
            // add up to `vehicles`. One that has left the line, or has no train control, counts as
            // hit instead.
            if (vehicle && vehicle->onLine()) {
                ++vehicles;
                const Rigidbody* body = vehicle->rgdBody.get();
                (body && glm::length(body->velocity()) > 0.5f ? moving : stopped) += 1;
            } else {
                ++hit;
            }
            // Counts engines only, and in addition to the groups above: a burning engine is also
            // among the moving, stopped or hit.
            if (engine && engine->isFireLaunched) ++burning;
        }
        // The totals are written even when they are 0, so a script can read them without first
        // checking for a train.
        out["vehicles"] = vehicles;
        out["moving"] = moving;
        out["stopped"] = stopped;
        out["hit"] = hit;
        out["burning"] = burning;
        out["spawned"] = spawned;
        out["crossingsClosed"] = closed;
        out["carsWaiting"] = waiting;
        state["trains"] = out;
    });
}
