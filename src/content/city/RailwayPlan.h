// RailwayPlan: a city's railway worked out from its layout: the line's centre, rounded at its
// corners; where streets cross it (level crossings); where it crosses the river (bridges);
// where its station stands and on which side of the line; and the line of the river itself.
// Everything here lies on the ground plane (y = 0); the builder puts it on the ground.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/city/CityLayout.h"
#include "engine/geometry/Polyline.h"

struct RailwayPlan {
    static constexpr float kPointSpacing = 2.0f;  // metres between the centre's points
    static constexpr float kCorridor = 3.2f;      // metres either side of the centre the railway takes
    static constexpr float kEndStraight = 90.0f;  // straight line a train is laid out on at each end
    static constexpr float kPlatformLength = 70.0f;
    static constexpr float kBankRamp = 4.0f;      // metres over which a river bank rises to the plain

    struct Crossing {
        float along = 0.0f;        // metres along the line
        glm::vec2 point{0.0f};
        glm::vec2 streetDir{0.0f};  // unit, along the street
        float streetWidth = 0.0f;
    };
    struct Span {
        float from = 0.0f, to = 0.0f;  // metres along the line
    };

    Polyline centre;
    std::vector<Crossing> crossings;
    std::vector<Span> bridges;
    float station = 0.0f;      // metres along the line of the platform's middle
    float stationSide = 1.0f;  // +1: the platform stands to the line's right (looking along it)

    bool OnBridge(float along) const;
    // The line's point at `along`, and the unit vector to its right there (on the ground).
    glm::vec2 At(float along) const;
    glm::vec2 RightAt(float along) const;
};

// The line through `corners`, each inner corner rounded by an arc of `radius` metres, with
// points at most `spacing` apart. When `shrinkToFit`, an arc that would not fit between its
// neighbours is made smaller; otherwise `problem` says which corner does not fit and the line
// is empty.
Polyline RoundedLine(const std::vector<glm::vec2>& corners, float radius, float spacing, bool shrinkToFit,
                     std::string* problem = nullptr);
// The river's centre line, its bends rounded.
Polyline RiverLine(const CityLayout::River& river);
// The plan of `city`'s railway (the city has one, and its layout has been checked).
RailwayPlan PlanRailway(const CityLayout& city);
// Why `city`'s railway cannot be built, or empty: the line, its ends, its station, its
// crossings and its bridges, and nothing standing on it.
std::string RailwayProblem(const CityLayout& city);
