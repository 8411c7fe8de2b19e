// The antimatter bomb's detonation, "BombAntimatter": the pushing and annihilating sphere with
// its distorting shell, glowing core, sparks, winds and the burnt line its crater sweep draws
// ("AntimatterLine").
#pragma once

void RegisterAntimatterTemplates();
