// What falls from the sky in numbers: the meteor shower's asset "MeteorRain" with its
// "Meteor" projectile, and "BombRain", a bombardment a city scene may place.
#pragma once

void RegisterRainTemplates();
