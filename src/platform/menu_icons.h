// The icons that picture items of the menus show: the arrowhead kinds of
// the pen and dimension menus (icon resources 300 to 310, kinds 1 to 11)
// and the fill patterns of the Pen menu (401 to 408), drawn as 16 x 16
// one-bit icons.
#pragma once

#include "host/menus.h"

// The icon of an icon resource id; false (and the icon left alone) for an
// id without one.
bool SYS_MenuIcon(int iconId, host::MenuIcon& icon);
