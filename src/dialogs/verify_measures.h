// The measuring items of the Verify menu: the mass properties of the
// selection, solids together in one dialog and each planar object (or the
// region the selected curves bound) in a dialog of its own.
#pragma once

class ASurfClass;
class qozList;

// Verify > Properties: 0 when nothing is selected (said on the prompt line).
short verify_properties();
// A temporary planar surface bounded by the curves, never put into the
// document; null, after an alert, when they bound no planar region.
ASurfClass* BuildAreaProfile(qozList& curves);
