// The local face tools, in their first form: the not-implemented prompt.
#include "tools/solids/local_face_tools.h"

#include "input/event_input.h"

void SolidTaperUIO() { EVT_NotImplementedYet(); }
void SolidMoveFaceUIO() { EVT_NotImplementedYet(); }
void SolidMatchFaceLoop() { EVT_NotImplementedYet(); }
void SolidOffsetFaceLoop() { EVT_NotImplementedYet(); }
void SolidRemoveFaceLoop() { EVT_NotImplementedYet(); }
void SolidReplaceFaceLoop() { EVT_NotImplementedYet(); }
