// What the context menus' files share: numbered strings, the undo command
// bracket, the current window and the objects of the current space.
#pragma once

#include <string>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"

namespace ctx_internal {

inline std::string str(unsigned id) { return ISTR_Text(id); }

inline short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

inline void openUndo(unsigned name)
{
    if (ENT_Hooks().undoInitList != nullptr) ENT_Hooks().undoInitList(str(name).c_str());
}

inline void closeUndo()
{
    if (ENT_Hooks().undoCloseList != nullptr) ENT_Hooks().undoCloseList();
}

// An object of the current space: while a drawing view is edited only its
// own objects.
inline bool activeHere(EntData* e)
{
    if (ENT_State().editedDrawingView == nullptr) return true;
    if (e->m_flags.IsType(ENT_DRAWING_VIEW) != ENT_NONE) return false;
    return ENT_Hooks().inActiveDrawingView != nullptr && ENT_Hooks().inActiveDrawingView(e);
}

// The viewer edition withholds every command that changes the document:
// its menus offer only what looks at it (hiding and showing, the views).
inline bool editingWithheld() { return rtiMgr == rtiShare; }

} // namespace ctx_internal
