// Physics: the queries and settings of the running world's simulation, for game code.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers() says
    Ignore,
    Collide,
};

struct RaycastHit {
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // unit surface normal there
    float distance = 0.0f;   // metres from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null when it is static
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

class Physics {
public:
    static constexpr int32_t AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance (metres; infinity for no limit)
    // whose layer is in layerMask. A zero direction or a negative distance is refused.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Infinity,
                        int32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider in layerMask that overlaps the sphere (touching counts), ordered by when
    // each entered the simulation. The second form fills `results` (cleared first) so that a
    // per-step query need not allocate.
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, int32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                              int32_t layerMask = AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries see triggers when they ask for the global default. Default true.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // m/s²; default (0, −9.81, 0).
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 value);

    // The layer collision matrix: whether contacts and triggers happen between objects of the
    // two layers (0..31). Everything collides until told otherwise; a change applies from the
    // next step on, to pairs already touching too.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};
