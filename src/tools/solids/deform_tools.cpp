// The parting-line, deform and stretch tools, in their first form: the
// not-implemented prompt.
#include "tools/solids/deform_tools.h"

#include "input/event_input.h"

void SolidPartingUIO() { EVT_NotImplementedYet(); }
void SolidDeformFaceUIO() { EVT_NotImplementedYet(); }
void SOLID_StretchUIO() { EVT_NotImplementedYet(); }
