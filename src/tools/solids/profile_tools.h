// The profile tools' shared state: the solid that a typed QuickBar value
// edits when the bar was loaded for a feature (the file's QuickBar target),
// and the profile tools' remembered lengths.
#pragma once

class EntData;

// The feature the QuickBar edits, set by the tool that loaded the bar and
// cleared when a features tool starts; null for none. A target that is no
// longer a live entity of the document is never used.
extern EntData* gQBarEnt;

// The metric start-up values of the profile tools' remembered lengths; the
// profile tools keep none yet.
void SolidCrv_InitValues();
