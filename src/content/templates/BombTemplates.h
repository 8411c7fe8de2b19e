// The falling bombs (small, medium and large, each a projectile carrying its warhead) and the
// bomber that delivers them.
#pragma once

void RegisterBombTemplates();
