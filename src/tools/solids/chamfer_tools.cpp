// The chamfer tool, in its first form: the not-implemented prompt.
#include "tools/solids/chamfer_tools.h"

#include "input/event_input.h"

void SolidChamferUIO() { EVT_NotImplementedYet(); }
