// The link engine as the entity model's core calls it. Entities carry no
// links until the link engine exists, so these answer for an empty chain:
// nothing found, nothing added, nothing marked. The link kinds are those the
// core names.
#pragma once

class EntData;
struct SmartStruct;

enum : short {
    LINK_AUXVIEW_CHILD = 91,
    LINK_AUXVIEW_VIEWDEPEND = 93,
    LINK_RENDER_DECAL = 99,
    LINK_LIGHT_DIRECTION = 127,
    // Kind selector of every kind.
    LINK_ALL = 255,
};

// Removes every link of `e`, dissolving the pairs in its partners' chains.
short LINK_RemoveLinks(EntData* e, short saveUndo, short makePlain);
// Marks the dependants of `e` due for regeneration.
short LINK_SetRegenDue(short mode, EntData* e);
// The n-th (from 1) child, parent of a chain whose kind the selector accepts.
short LINK_GetCLink(const SmartStruct* chain, short kindSel, long n, EntData** out);
short LINK_GetPLink(const SmartStruct* chain, short kindSel, long n, EntData** out);
short LINK_AddPCLink(EntData* parent, EntData* child, short kind, short order, unsigned char linkClass);
// The n-th feature child of an entity's history.
short LINK_GetFeatureChild(EntData* e, long n, EntData** out, short throughSplits);
