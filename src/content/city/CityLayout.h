// CityLayout: what a city file (data/cities/*.json) says beyond the CityData asset: the
// terrain, the sea and the river, the streets, the railway, the buildings and props on the
// blocks between them, the camera start, and the sites of the airfield, the air-defence guns,
// the trees and the wind turbines. Reading validates everything (kinds, sizes, buildings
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
        glm::vec2 center;     // world x, z
        float radius = 0.0f;  // metres to where the hill meets the plain
        float height = 0.0f;  // metres above the plain
    };
    struct Street {
        glm::vec2 from, to;   // its centre line's ends, world x, z
        float width = 10.0f;  // metres, kerb to kerb
    };
    struct Building {
        std::string name;    // unique in the city; the state dump and scripts use it
        BuildingSpec plan;   // kind, footprint, storeys, seed, ruins, gas tanks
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
        glm::vec2 position;  // world x, z
        int rotation = 0;    // degrees about y: 0, 90, 180 or 270
    };
    // Where an air-defence gun may stand: on the ground, or on the roof of a building.
    struct GunSpot {
        glm::vec2 position;  // world x, z
        std::string roof;    // the building it stands on; empty on the ground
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

    std::string file;  // where it was read from
    // Camera rig start (on the ground), the camera's world height (inside the zoom band) and
    // its pitch in degrees below the horizontal; it looks at the rig's pivot.
    glm::vec2 camStart{0.0f};
    float camHeight = 60.0f;
    float camPitch = 50.0f;

    // The bomber's flight height (world y), clear of every structure by kFlightMargin.
    float planeHeight = 35.0f;
    static constexpr float kFlightMargin = 8.0f;

    float terrainSize = 600.0f;  // metres on x and z, centred on the origin
    float groundY = 0.0f;        // the plain's height, metres
    std::vector<Hill> hills;
    bool hasSea = false;         // the file has a "sea" section
    float shoreZ = 0.0f;         // land for z below, sea bed beyond
    float seaDepth = 8.0f;       // metres below y = 0
    glm::vec2 seaCenter{0.0f};   // where the sea object stands (at y = 0)

    River river;

    std::vector<Street> streets;      // the cars' lanes are laid out from them
    Railway railway;                  // none when its line is empty
    std::vector<Building> buildings;  // standing apart, inside the terrain
    std::vector<Prop> props;          // clear of the buildings

    // The sites ("sites" in the file).
    glm::vec4 airfield{0.0f};        // xMin, xMax, zMin, zMax; all 0 when the city has none
    std::vector<GunSpot> airDefence;  // where air-defence guns may stand
    // Trees: the file's own spots, then rows along the avenues (streets at least kAvenueWidth
    // wide) and groves in the parks (xMin, xMax, zMin, zMax), which the reader plants itself.
    std::vector<glm::vec2> trees, windTurbines;
    std::vector<glm::vec4> parks;
    static constexpr float kAvenueWidth = 14.0f;
    const Building* FindBuilding(const std::string& name) const;

    // Reads and validates `path`; throws DataError.
    static CityLayout Read(const std::string& path);
};

// Size of a prop's footprint (x, z) and height, metres.
glm::vec3 PropSize(const std::string& kind);
