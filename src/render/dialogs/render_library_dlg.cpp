// The render library browser's entry for new user materials.
#include "render/dialogs/render_library_dlg.h"

bool RENLIBDLG_AddUserMaterial(qozRenderMaterial&) { return false; }
