// Regeneration of linked entities: changing an entity marks its dependants
// due and lights the pending-regeneration indicator; the drivers rebuild
// the due entities later, parents first, solid histories before the rest.
// Also the link commands of the Edit menu.
#pragma once

#include <cstdint>

class EntData;

// Set on an entity while it brings its parents up to date.
inline constexpr uint32_t FLAG_RegenGuard = 0x10000000;

// LINK_SetRegenDue (links.h) marks; these drive.
short LINK_UpdateNeeded(long* count);
short LINKUIO_MarkBadRegens();
short LINK_RegenUpdateParents(EntData* e);
short LINKUIO_RegenAll(short reportFailures);
void LINKUIO_RegenList(bool all);
// 5 dissolves the links of the selection, 10 plays picked sounds.
void LINK_uio(short option);
short LINK_Activate(EntData* e);
// The Edit menu's regenerate command.
void LINKUIO_RegenCommand();
