/*
 * Gives each button a click that moves the caller's index and then calls `switchPage`, which
 * therefore sees the new index. Either button may be null and is then skipped.
 */
#include "widgets/PageArrows.h"

#include "widgets/ButtonCtrl.h"

void BindPageArrows(ButtonCtrl* prev, ButtonCtrl* next, int* index, std::function<int()> lastIndex, Action switchPage) {
    if (next)
        next->Click = [index, lastIndex, switchPage](ButtonCtrl*) {
            if (*index < lastIndex()) {
                ++*index;
                switchPage();
            }
        };
    if (prev)
        prev->Click = [index, switchPage](ButtonCtrl*) {
            if (*index > 0) {
                --*index;
                switchPage();
            }
        };
}
