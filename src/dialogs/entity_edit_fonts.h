// The line-pattern list of the object editing dialog, told of the patterns
// that an import adds while the dialog may be open.
#pragma once

// Adds the pattern's name to the dialog's line-pattern list when the dialog
// is open. The dialog is not built yet, so there is no list to add to.
void DLG_EntEditFontTableAddItem(const char* name);
