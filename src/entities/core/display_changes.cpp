/*
 * Holds one count for the whole program, raised and read here.
 */
#include "entities/core/display_changes.h"

namespace {

uint64_t gChanges = 0;

} // namespace

void ENT_NoteDisplayChange() { ++gChanges; }

uint64_t ENT_DisplayChangeCount() { return gChanges; }
