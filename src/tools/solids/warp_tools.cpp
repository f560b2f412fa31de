// The bend and twist tools, in their first form: the not-implemented prompt.
#include "tools/solids/warp_tools.h"

#include "input/event_input.h"

void BendUIO() { EVT_NotImplementedYet(); }
void SOLID_TwistUIO() { EVT_NotImplementedYet(); }
