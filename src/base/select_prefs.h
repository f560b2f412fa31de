// The Select preferences that picking reads ("PickBoxSize", "AmbPopup",
// "EntireExtents") with their defaults, until the preference pages exist
// to edit and store them.
#pragma once

struct SelectPrefs {
    // Side of the square picked around a click, in pixels.
    short pickBoxSize = 8;
    // Ask with the pick-object dialog when a click is ambiguous.
    bool ambPopup = true;
    // Box selection takes an object only when its extents lie inside.
    bool entireExtents = true;
};

SelectPrefs& SELPREFS_Get();
// Back to the defaults (tests).
void SELPREFS_Reset();
