// The nuclear bombs' detonations, "BombNuclear" and "BombTsar": the nuclear blast sphere with
// its fading shell and glow, beside the mushroom-cloud timeline. The Tsar is the same effect
// scaled up, with a bigger sphere, a longer life and a larger crater.
#pragma once

void RegisterNuclearTemplates();
