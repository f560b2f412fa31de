// Fills every hook table with the functions of the folders that own them.
#include "app/app_install.h"

void APP_InstallAll() {}
