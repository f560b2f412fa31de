// The Shift extension, the closest-curve pick and the name tracker (first
// cut: nothing is extended, picked or tracked yet).
#include "input/selection.h"

void SelectClass::ShiftSelect() {}
bool SelectClass::GetClosestSelect(const SelectStruct&, short) { return false; }
void SelectClass::SelectTracker(short, short, short) {}
