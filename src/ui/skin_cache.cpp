// The skin-picture cache in its least form: no skin, so nothing is built and
// nothing drawn; callers draw their plain pictures.
#include "ui/skin_cache.h"

bool SKIN_IsSkinEnabled(SKIN_TYPE) { return false; }
SkinParameters SKIN_GetSkinTypeParameters(SKIN_TYPE) { return {}; }
RGB8 SKIN_ToolBarColour() { return {117, 117, 143}; }
bool SKIN_ToolBarOption() { return false; }

bool G2D_createSkinPict(long, long, const SkinParameters&, long, bool, int, int) { return false; }
bool G2D_IsPictureSkinCreated(long, long) { return false; }
bool G2D_drawpictureSkin(long, long, short, short, short, short) { return false; }
void G2D_ResetSkinCache() {}
