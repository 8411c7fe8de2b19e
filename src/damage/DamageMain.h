// DamageMain: the controller of one aircraft made of jointed sections. It knows every section,
// runs the "downed" and "broken" callbacks once each, and holds the engine sound of a flying
// aircraft. Broken, it removes its own object; the sections live on as debris.
#pragma once

#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "frame/Enums.h"

class AudioSource;

namespace Plane1 {
class DamageBaseSection;

class DamageMain : public Component {
public:
    // Raised once for each aircraft that goes down (a burst engine, a wing torn off).
    static inline Event<const DamageMain&> planeDowned;

    Enums::PlaneMode behavior = Enums::PlaneMode::Fly;
    bool isDowned = false;
    bool isBreaked = false;
    MulticastAction ActPlaneDowned;
    MulticastAction ActPlaneBreaked;
    std::vector<Ref<DamageBaseSection>> allSections;
    Ref<AudioSource> audioPlaneEngine;

    // Flying aircraft downed since the program started, for the state dump and its scripts:
    // by touching something on their way, and by a burst turbine.
    static inline int crashedCount = 0;
    static inline int shotDownCount = 0;

    void Start() override;

    void OnPlaneDowned();
    // Whether one of its engines has burst (what a missile does to it).
    bool AnyTurbineBurst() const;
    void OnPlaneBreaked();
    // Pushes the sections of one side down (1: left, 0: right), so the aircraft rolls that way.
    void AddDownedRotation(int planeSide);
    // Authoring: every section below the controller.
    void CustomAction();

private:
    void UseGravityForAllRgd();
};
}  // namespace Plane1
