// NuclearFxCtrl: the look of a nuclear detonation. A flash, then a mushroom whose cap rises
// and slows while its smoke thickens, fire in the stem and on the ground; the fire dies, the
// smoke clears and the effect removes itself. Near the ground the whole column plays on the
// ground point; an air burst shows only the cap. The third nuclear effect of a process (while
// no rating was asked for) measures the frame rate for the rate-us check.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class ParticleSystem;

class NuclearFxCtrl : public Component {
public:
    Ref<GameObject> mushroom;
    Ref<Transform> cloud;                      // the cap; its local y rises
    std::vector<Ref<ParticleSystem>> psSmoke;  // 0 and 1: the stem
    std::vector<Ref<ParticleSystem>> psFire;   // paired with psSmoke by index
    Ref<ParticleSystem> psStartShine;
    Ref<ParticleSystem> psGroundFire;
    Ref<ParticleSystem> psGroundSmoke;
    std::function<void()> act;  // the per-frame work of the current phase
    glm::vec3 rayStart{0.0f};
    bool isFxDone = false;

    // Nuclear effects set up in this process while no rating had been asked for.
    static inline int explosionsCount = 0;

    void Start() override;
    void Update() override {
        if (act) act();
    }

    void SetMainMushroom(bool enableAll);
    // Lowers every alpha key of the system's colour-over-lifetime gradient by changeValue × dt.
    static void ChangeGradient(ParticleSystem* ps, float changeValue);

private:
    Routine ActionChain();
    // Hosted on the scene controller, which outlives the effect, so that the figure is still
    // handed over in the frame the effect removes itself.
    static Routine Benchmark(Ref<NuclearFxCtrl> fx);
    void EndPhase();
    void Rise();
    void FireFade();
    void SmokeFade();
    // As the smoke starts to clear, the lingering smoke takes over where it hangs.
    void HandOverSmoke();

    float cloudSpeed = 0.0f;
    bool showAll = false;
};
