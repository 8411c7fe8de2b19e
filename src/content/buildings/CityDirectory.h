// CityDirectory: the list of a city's buildings, for the state keys and the tests: where each
// stands, how many storeys and segments it has left, and whether it is gone. It follows a far building
// from its stand-in to the copy the stand-in makes.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class BuildCtrl;
class BuildSlicedCtrl;

class CityDirectory : public Component {
public:
    struct Entry {
        std::string name;
        glm::vec2 position{0.0f};  // world x, z
        int storeys = 0;           // as built
        Ref<BuildSlicedCtrl> building;
        Ref<BuildCtrl> proxy;       // while the stand-in is there
        glm::vec2 footprintMin{0.0f}, footprintMax{0.0f};  // world x, z
        int segments = 0;           // as built; counted once the building itself is there
    };

    static inline Ref<CityDirectory> Ins;
    std::vector<Entry> entries;

    void Awake() override { Ins = this; }
    // Picks up the stand-ins' hidden copies once they are made, then rests.
    void Update() override;

    // A stripped or never-made building counts as gone.
    static bool Destroyed(const Entry& entry);
    static int StandingStoreys(const Entry& entry);
    // Segments still in their place (not loose, not destroyed).
    static int StandingSegments(const Entry& entry);

    const Entry* Find(const std::string& name) const;
    // The building whose footprint, grown by `margin` on every side, holds the point (x, z).
    const Entry* FindAt(glm::vec2 point, float margin) const;
};
