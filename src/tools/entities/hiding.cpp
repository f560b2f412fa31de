#include "tools/entities/hiding.h"

PopUpClass* BLANK_menu() { return nullptr; }
void BLANK_uio() {}
void BLANK_RunItem(short) {}
void BLANK_OnAll() {}
long ShowHidden(qozList&, short) { return 0; }
bool BLANK_PreviewColour(const EntData*, unsigned char[3]) { return false; }
void BLANK_TurnOnParents(EntData*) {}
void BLANK_TurnOffParents(EntData*) {}
void TurnOnParents(EntData*) {}
void TurnOffParents(EntData*) {}
void InitTempFlags() {}
