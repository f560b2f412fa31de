// The profile tools' shared state.
#include "tools/solids/profile_tools.h"

EntData* gQBarEnt = nullptr;

void SolidCrv_InitValues() {}
