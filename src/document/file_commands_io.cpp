// The native document writer and reader behind the file commands' slots.
#include "document/file_commands.h"

void FILECMD_InstallDocumentIO() {}
