// CityLayout: what a city file (data/cities/*.json) says beyond the CityData asset: the
// terrain, the sea and the river, the streets, the railway, the buildings and props on the
// blocks between them, the camera start, and the places kept for later traffic, airfield, air
// defence, trees and wind turbines. Reading validates everything (kinds, sizes, buildings
// inside the terrain and apart from each other, reactor pairs, a railway that trains can run
// on and that nothing stands on), and a bad file fails with one DataError naming the file and
// the building.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/buildings/BuildingGenerator.h"

struct CityLayout {
    struct Hill {
        glm::vec2 center;
        float radius = 0.0f;  // metres to where the hill meets the plain
        float height = 0.0f;  // metres above the plain
    };
    struct Street {
        glm::vec2 from, to;
        float width = 10.0f;
    };
    struct Building {
        std::string name;
        BuildingSpec plan;
        glm::vec2 position;  // footprint centre, world x and z
        int rotation = 0;    // degrees about y: 0, 90, 180 or 270
        bool proxy = false;  // stands behind a cheap stand-in until first hit
        std::string pair;    // reactors: the other reactor's name
        // Footprint corners on the ground after rotation.
        glm::vec2 min() const;
        glm::vec2 max() const;
    };
    struct Prop {
        std::string kind;  // kiosk, billboard, bench, lamp, container, crane
        glm::vec2 position;
        int rotation = 0;
    };
    struct Segment2 {
        glm::vec2 from, to;
    };
    // A railway: its line through corner points, rounded at each corner, and the place of its
    // station (beside the line).
    struct Railway {
        std::vector<glm::vec2> line;
        float curveRadius = 100.0f;  // metres
        glm::vec2 station{0.0f};
        bool present() const { return line.size() >= 2; }
    };
    // A river below the plain, through these points; the railway crosses it on a bridge.
    struct River {
        std::vector<glm::vec2> line;
        float width = 16.0f;  // metres from bank to bank at the water
        float depth = 3.0f;   // metres of its bed below the ground
        bool present() const { return line.size() >= 2; }
    };

    std::string file;
    // Camera rig start (on the ground), the camera's world height (inside the zoom band) and
    // its pitch in degrees below the horizontal; it looks at the rig's pivot.
    glm::vec2 camStart{0.0f};
    float camHeight = 60.0f;
    float camPitch = 50.0f;

    // The bomber's flight height (world y), clear of every structure by kFlightMargin.
    float planeHeight = 35.0f;
    static constexpr float kFlightMargin = 8.0f;

    float terrainSize = 600.0f;
    float groundY = 0.0f;        // the plain's height, metres
    std::vector<Hill> hills;
    bool hasSea = false;
    float shoreZ = 0.0f;         // land for z below, sea bed beyond
    float seaDepth = 8.0f;       // metres below y = 0
    glm::vec2 seaCenter{0.0f};   // where the sea object stands (at y = 0)

    River river;

    std::vector<Street> streets;
    Railway railway;
    std::vector<Building> buildings;
    std::vector<Prop> props;

    // Kept for later: lanes, runway, gun spots, trees and turbines.
    std::vector<Segment2> trafficLanes;
    glm::vec4 airfield{0.0f};        // xMin, xMax, zMin, zMax; all 0 when the city has none
    std::vector<glm::vec2> airDefence, trees, windTurbines;

    // Reads and validates `path`; throws DataError.
    static CityLayout Read(const std::string& path);
};

// Size of a prop's footprint (x, z) and height, metres.
glm::vec3 PropSize(const std::string& kind);
