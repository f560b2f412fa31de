// The fillet tool, in its first form: the not-implemented prompt.
#include "tools/solids/fillet_tools.h"

#include "input/event_input.h"

void SolidFilletUIO() { EVT_NotImplementedYet(); }
