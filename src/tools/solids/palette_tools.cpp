// The primitives, profiles and utilities tools of the solids palette, in
// their first form: the not-implemented prompt until another tool is chosen.
#include "tools/solids/palette_tools.h"

#include "input/event_input.h"

void SOLID_PrimitivesUIO() { EVT_NotImplementedYet(); }
void SOLID_ProfilesUIO() { EVT_NotImplementedYet(); }
void SOLIDU_UtilsUIO() { EVT_NotImplementedYet(); }
