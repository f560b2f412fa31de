// The 3D mouse's hold on the current drawing view: zoom, pan and orbit about
// the trackball's model origin (else the middle of the selected objects, of
// the objects in view or of the view's box), or fixed 5-degree turns about
// a model axis; and its start when the device's daemon runs.
#pragma once

#include "base/prefs_space_mouse.h"

struct SpaceMouseMove;
class SpaceMouseManager;

// Applies one motion to the current view and repaints it; false without
// one. The motion acts on the dynamic view, with snapping off and a
// command given meanwhile seeing the moved view (UpdateExtentsView as the
// in-stream hook); the tool's hook and snapping are given back, and the
// silhouettes of solids and surfaces are marked for the new view.
bool APP_SpaceMouseView(const SpaceMouseMove& move);
// Starts the manager when the device's daemon listens at `daemonSocket`;
// otherwise logs once that the 3D mouse is not available. True when
// started.
bool APP_StartSpaceMouse(SpaceMouseManager& manager, const char* daemonSocket);
// Hands one value of the 3D mouse preferences to the program's manager:
// the switch starts (when the daemon runs) or stops the link at once.
void APP_ApplySpaceMousePreference(SpaceMouseSetting setting, double value);
// Installs it as the 3D mouse's view, makes the program's manager and fills
// the preferences' slot of the device link.
void APP_InstallSpaceMouse();
