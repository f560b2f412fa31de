// Puts the exchange filters into the program: the File menu's import and
// export dialog, and the dialog's screen-dump builder.
#pragma once

void EXCHANGE_InstallHooks();
