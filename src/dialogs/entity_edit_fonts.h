// The line-pattern list of the object editing dialog, told of the patterns
// that an import adds while the dialog may be open.
#pragma once

// Adds the pattern's name to the attributes page's line-pattern list when
// the dialog exists; what the list answers, else 0.
short DLG_EntEditFontTableAddItem(const char* name);
