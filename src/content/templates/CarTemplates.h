// The city's cars: "Car", a small car in traffic (kinematic body, front trigger, driving and
// damage components), "CarFire", the fire a hit car burns with, and the car body colours.
#pragma once

void RegisterCarTemplates();
// Gives the game data its car body colours, unless it has some.
void FillCarColours();
