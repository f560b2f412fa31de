// The objects tree's commands that change which curves a surface is built
// from without rebuilding it: replacing all its profiles, adding profiles,
// adding one curve before or after another, removing one, and replacing one
// curve by others (which edits the symbol when the curve belongs to one).
// Each change is one undo command, undone when the model does not
// regenerate afterwards.
#pragma once

#include <vector>

#include "dialogs/feature_commands.h"

class EntData;

// The items for a curve row (`parent`: the object of its parent row) and
// for a surface row; 1 when the curve items reported themselves.
short AddCurveItems(EntData* curve, std::vector<DEMenuItem>& menu, EntData* parent);
short AddSurfaceItems(EntData* surface, std::vector<DEMenuItem>& menu);

// Links `parent` as a parent of `child` by `kind` at a chosen place of the
// child's chain: mode 1 first, 2 before `ref`, else after `ref`. 1 when
// placed (the parent's matching record is appended), 0 when no place.
short InsertNewParentLink(EntData* child, unsigned char kind, EntData* ref, EntData* parent, short mode);

// The interactive commands: each picks its curves, then runs the change.
short ReplaceProfile(EntData* surface);
short AddProfileCurve(EntData* surface);
short AddOneCurve(EntData* curve);
short RemoveOneCurve(EntData* curve, EntData* parent);
short ReplaceOneCurve(EntData* curve, EntData* parent);

// The changes once the curves are known (1 done, 0 nothing changed).
short DEPROF_ReplaceProfile(EntData* surface, const std::vector<EntData*>& picked);
short DEPROF_AddProfileCurves(EntData* surface, const std::vector<EntData*>& picked);
short DEPROF_AddOneCurve(EntData* curve, EntData* added);
short DEPROF_ReplaceOneCurve(EntData* curve, EntData* parent, const std::vector<EntData*>& picked);
// A replaced curve of a symbol: the picked objects join the symbol in the
// curve's place, as one undo command.
short DEPROF_EditSymbolCurve(EntData* symbol, EntData* curve, const std::vector<EntData*>& picked);

// The surface's curve counts in its two directions (a network surface).
short DEPROF_NetCount(EntData* surface, short direction);
