// Free functions on entities: the display name of an entity type and the name
// shown for an entity, entity counts, moving decals to a new solid, the text
// fonts in use, bit helpers for 16-bit flag words and a point-in-triangle
// test of picking.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class EntListClass;

// The type's name from the strings table, with "_<id>" when `id` > 0 and it
// fits. Without a buffer (or with `len` < 1) a static one of 32 characters
// is used, which the next such call overwrites.
char* ENTU_TypeToStr(short type, short subType, char* buf, short len, long id);
// The strings-table entry of a type's name.
unsigned int ENTU_TypeNameEntry(short type, short subType);
char* ENTU_GetUIName(EntData& entity, char* buf, unsigned int len);
// what: -1 all, -2 selected, -3 live free entities, -4 live owned entities,
// any other value the live free or grouped entities on that layer.
long ENTU_Counts(short what, EntListClass* list);
short ENTU_CopyDecals(EntData* from, EntData* to);
short ENTU_UsesTextFonts(const EntData* entity, short* font);
short ENTU_UsesTextFonts(unsigned char type, unsigned char subType, const EntData* entity, short* font);
long ENTU_UpdateUsedFonts();

short ENTU_QryShortBitMask(short value, short mask, short all);
short ENTU_QryShortBitPos(short value, short pos);
void ENTU_SetShortBitPos(short& value, short pos, short on);
void ENTU_ClrShortBitPos(short& value, short pos);

// 1 when b lies counter-clockwise of a in the XY plane.
short CheckOrientation(Pt3D a, Pt3D b);
// 1 when q lies strictly inside the triangle p0, p1, p2 in the XY plane.
short Check(Pt3D p0, Pt3D p1, Pt3D p2, Pt3D q);
