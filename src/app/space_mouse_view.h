// The 3D mouse's hold on the current drawing view: zoom, pan and orbit about
// the trackball's model origin (or the middle of the view's box), or fixed
// 5-degree turns about a model axis.
#pragma once

struct SpaceMouseMove;

// Applies one motion to the current view and repaints it; false without one.
bool APP_SpaceMouseView(const SpaceMouseMove& move);
// Installs it as the 3D mouse's view and makes the program's manager.
void APP_InstallSpaceMouse();
