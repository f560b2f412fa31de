// Regeneration of solids as far as it is built: the solid's own Regen
// answers 1 and keeps the body it has, and marking a part's history
// container due does nothing yet. The regeneration engine replaces both.
#pragma once

class EntData;

// Marks the history container of the solid's part due; nothing yet.
void SetContainerRegenDue(EntData* solid);
// How many times SolidClass::Regen was asked since start-up (tests see
// that a copy of a primitive is rebuilt).
long SOLID_RegenCount();
