// The object editing dialog's line-pattern list: nothing is open to tell yet.
#include "dialogs/entity_edit_fonts.h"

void DLG_EntEditFontTableAddItem(const char*) {}
