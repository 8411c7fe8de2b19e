// PageArrows: the previous and next buttons of a paged panel (the map's cities, the shop's
// weapon pages). Each steps the page index by one within 0..last and then shows the page; at
// either end it does nothing.
#pragma once

#include <functional>

#include "engine/Action.h"

class ButtonCtrl;

// `index` must outlive the buttons' clicks; `lastIndex` is asked at each click.
void BindPageArrows(ButtonCtrl* prev, ButtonCtrl* next, int* index, std::function<int()> lastIndex, Action switchPage);
