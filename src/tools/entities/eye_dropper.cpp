#include "tools/entities/eye_dropper.h"

#include "input/event_input.h"

qozEyeDropFlags entlist_EDFlags;
short gResetDropper = 0;

TextDimensionHooks& TEXTDIM_Hooks()
{
    static TextDimensionHooks hooks;
    return hooks;
}

void ENTLIST_EyeDrop() { EVT_NotImplementedYet(); }
short EyeDropOptionsCallback(short) { return 1; }
void ENTLIST_ResetDropper() { gResetDropper = 1; }
void ENTLIST_EyeDropApply(EntData*) {}
bool EYEDROP_DialogExists() { return false; }
bool EYEDROP_DialogShown() { return false; }
void EYEDROP_CloseDialog() {}
