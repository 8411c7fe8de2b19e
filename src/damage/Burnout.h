// Burnout: what burning things share. A body's paint chars to black while its fire fades and
// goes out, and a fire or smoke effect whose object vanishes is let go to finish on its own.
// It owns nothing: its routines run on the caller's component (and stop with it) and act on
// the caller's particle systems and renderer.
#pragma once

#include "engine/Routine.h"

class Component;
class MeshRenderer;
class ParticleSystem;

class Burnout {
public:
    // Chars `meshR` over `time` seconds (60 steps) while `ps` fades over `time` + 2 (10 steps).
    static void LaunchBurnout(Component* mono, ParticleSystem* ps, MeshRenderer* meshR, float time);
    static void FireFade(Component* mono, ParticleSystem* ps, float time);
    static void MaterialsBurnout(Component* mono, MeshRenderer* meshR, float time);

    // Lets an effect finish by itself: one not playing goes at once; otherwise it is detached
    // when asked (at scale 1), destroys itself once stopped, and stops looping, its current
    // cycle lengthened to last at least `burnoutTime` more seconds when that is not 0.
    static void ReleaseLocalParticles(ParticleSystem* ps, bool unparent, float burnoutTime);
    static void ReleaseWorldParticles(ParticleSystem* ps, bool unparent);
    // Makes the current cycle last at least `burnoutTime` more seconds, keeping its playback time.
    static void ExpandDuration(ParticleSystem* ps, float burnoutTime);

private:
    static Routine FireFadeRoutine(ParticleSystem* ps, float time, int stepsCount);
    static Routine MaterialsBurnoutRoutine(MeshRenderer* meshR, float time, int stepsCount);
    static bool Release(ParticleSystem* ps, bool unparent);
};
