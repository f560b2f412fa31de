#include "tools/entities/selection_menus.h"

short ENTLIST_SetMenus(short) { return 0; }
void EDIT_SelUpdate() {}
void SetMustBeSelectedMenus(short) {}
void menuHandling(short, const std::vector<short>&, bool) {}
short GetShowPointMenuStatus() { return 0; }
void ShowPointsFromSelects(short) {}
void ENTLIST_ShowPoints() {}
void ActivateQB() {}
