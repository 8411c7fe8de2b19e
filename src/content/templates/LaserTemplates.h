// The orbital laser's strike, "OrbitCannon": glowing beam columns around the aim point and the
// impulse body above it that the beams drive down; with the impulse's sparks, "ImpulseSparks".
// The impulse's ground blast is the warhead of the orbital laser's explosion ("ExplosionImpulse").
#pragma once

void RegisterLaserTemplates();
