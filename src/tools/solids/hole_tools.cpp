// The hole tools, in their first form: the not-implemented prompt.
#include "tools/solids/hole_tools.h"

#include "input/event_input.h"

void SOLIDU_HolesLoop() { EVT_NotImplementedYet(); }
