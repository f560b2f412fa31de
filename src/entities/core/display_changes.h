// One count of the changes that can alter what the documents draw and that
// the entity record itself does not show: the state an entity class keeps
// beyond the base record (its own members, its facets), line patterns and
// pen styles, colour tables. Code that changes such state calls
// ENT_NoteDisplayChange; the display keeps drawn geometry from frame to
// frame only while the count (with the entity records, the layers and the
// view) is unchanged.
#pragma once

#include <cstdint>

void ENT_NoteDisplayChange();
uint64_t ENT_DisplayChangeCount();
