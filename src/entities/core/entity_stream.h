// A run of entities as one block of the file forms: the count, then per
// entity its type code and what it writes of itself (header and class data).
// The entity kinds that higher folders define are made through a registry
// they fill at start-up; a kind nobody registered is read as a generic
// entity, which keeps its bytes and writes them back unchanged.
#pragma once

#include "base/fileio.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_list.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class EntData;
class EntListClass;

using EntFactory = EntData* (*)();
// Registers the maker of a type; a null maker removes it.
void ENT_RegisterKind(EntType type, EntFactory make);
// Registers the maker of a type whose records may be read on another thread,
// ahead of the one reading the block: its constructor and reader touch
// nothing beyond the entity but through the aside-aware steps of
// read_checks.h (ids, standings, points marks, errors, ENT_ReadMayReachOut),
// and only read what else they look at (preferences, the document state).
void ENT_RegisterPlainKind(EntType type, EntFactory make);
// A new entity of the type: the registered kind, else a generic entity.
EntData* ENT_MakeEntity(EntType type);

// Whether the entity is written at the file level: a GD&T frame (a
// dimension of kind 104) is not written to files of level 3 and below,
// which know no frames.
bool ENT_WrittenAtLevel(const EntData* entity, short level);
// Writes every entity of the list at the file level (those it writes); 1 done, 0 without a file.
short ENTLIST_WriteEntities(FileStream file, char kind, const EntListClass& list, short level);
// Reads a block into `list`. All or nothing: on a damaged or truncated block
// the error is logged, the entities read are discarded, the list is left as
// it was and the result is 0; else 1 with the entities appended. The ids read
// raise the document's id counter.
short ENTLIST_ReadEntities(FileStream file, char kind, EntListClass& list);
// The two halves of ENTLIST_ReadEntities, for a reader that checks a block
// before it takes it: the entities of the block into `read` (emptied first;
// all or nothing as above, no list or counter touched), then those entities
// appended to `list` with their ids raising the counter (`read` ends empty).
// Each entity read is counted as held by the list it is to join
// (EntListClass::HoldAhead): the entities of `read` go to
// ENTLIST_AppendRead, or are freed, and to no other list.
// With `found`, what the block's entities tell while they are read: their
// largest id and whether any announces link records (so that the callers
// need not walk a long block again to learn it).
struct ENT_RecordsFound {
    int32_t largestId = INT32_MIN;
    bool anyLinks = false;
    // Whether any is a construction plane (which faces the view once read).
    bool anyPlanes = false;
    // Whether any may need the repairs that follow a read's links
    // (LINK_MayNeedRepair): a document of plain geometry has none.
    bool anyMayNeedRepair = false;
    // The layer numbers they hold.
    std::bitset<65536> layers;
    // What the list needs of each, in their order (not complete when there
    // was no room to keep it).
    std::vector<EntListNote> notes;
    bool notesComplete = true;
};
short ENTLIST_ReadEntityRecords(FileStream file, char kind, std::vector<std::unique_ptr<EntData>>& read,
                                ENT_RecordsFound* found = nullptr);
// A long binary block held in memory is read on several threads: each
// reads a part of the block from the first record it finds there, and a
// part is taken only where the records before it end exactly where it
// began; the rest is read on the calling thread. The entities, the
// failures with their messages, the id counter and what `found` tells are
// those of a read on the calling thread alone. This sets the most threads
// a read uses (1: the calling thread alone; 0: what the machine has, up to
// 8, and no more than the cores idle as the read begins) and returns the
// setting before.
int ENTLIST_SetReadThreads(int threads);
// The threads a read may use now, the calling one included: that setting
// (at most what the machine has, at most 8), or without one as many as the
// cores idle now allow.
int ENTLIST_ReadThreads();
// How many parts of the block read last were taken from other threads (0:
// it was read on the calling thread alone).
int ENTLIST_LastReadParts();
// With `found` (what the read of these entities told), the id counter is
// raised once to the largest of their ids instead of entity by entity.
short ENTLIST_AppendRead(EntListClass& list, std::vector<std::unique_ptr<EntData>>& read,
                         const ENT_RecordsFound* found = nullptr);
