// The boss and shell tools, in their first form: the not-implemented prompt.
#include "tools/solids/shell_boss_tools.h"

#include "input/event_input.h"

void SolidBossUIO() { EVT_NotImplementedYet(); }
void SolidShellUIO() { EVT_NotImplementedYet(); }
