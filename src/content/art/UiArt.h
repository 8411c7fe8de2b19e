// UiArt: the pictures of the screens, drawn once per process by the painter and kept: the
// weapon icons, the coin and the star, the control icons, the frames that nine-slice images
// stretch, the joystick, the menu backdrop and the city previews.
//
// Frames and control icons are white so that an image's colour tints them; the weapon icons,
// the coin, the star and the pictures carry their own colours.
#pragma once

#include <memory>

#include "frame/Enums.h"

class Sprite;

namespace UiArt {
using SpritePtr = std::shared_ptr<Sprite>;

// A weapon's picture, square.
SpritePtr WeaponIcon(Enums::Weapon weapon);
SpritePtr Coin();
SpritePtr Star();

// White control icons.
enum class Icon { Pause, Restart, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Lock, Warning, Target, Tick };
SpritePtr ControlIcon(Icon icon);
SpritePtr CheckboxEmpty();
SpritePtr CheckboxFull();

// White rounded boxes for nine-slice images: a filled box with a faint lighter rim, an
// outline only, a soft shadow, and a round disc.
SpritePtr Box();
SpritePtr Outline();
SpritePtr Shadow();
SpritePtr Disc();
// The joystick: a ring with direction marks, and its knob.
SpritePtr StickBase();
SpritePtr StickKnob();

// The menu's backdrop: a sky gradient to stretch, and a burning skyline drawn wide enough for
// a 21:9 screen (2.4 times its height), to anchor at the bottom and crop at the sides.
SpritePtr MenuSky();
SpritePtr MenuSkyline();

// A city seen from above, for the map panel: 0 the harbour city, 1 the inland one.
SpritePtr CityPreview(int cityIndex);
}  // namespace UiArt
