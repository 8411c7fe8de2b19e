// The menu scene "Menu": the UI camera, the canvas with the menu's scene object and fade
// layer, and the audio controller (buttons click here too).
#pragma once

void RegisterMenuScene();
