// Free functions on entities: the display name of an entity type and the name
// shown for an entity, entity counts, moving decals to a new solid, the text
// fonts in use, bit helpers for 16-bit flag words and a point-in-triangle
// test of picking. Also the geometry utilities (GEOMU_) that take entities;
// the rest of that module, on points, is base/math/geometry_utils.h.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class EntListClass;
class qozList;

// The midpoint of the entity's model box; 0 without an entity, a result
// pointer or a box (none computed yet, or an empty one).
short GEOMU_CalcCenter(EntData* e, Pt3D* centre);
// The normal of the plane through a list of entities (pointer or value
// mode): the first polygon's or text's own normal, else the normal of the
// points sampled on the curves at t = 0, 0.25, 0.5, 0.75, 1. For curves in a
// plane parallel to XY the normal is +Z when they run counter-clockwise seen
// from +Z and -Z otherwise. 0 when no normal can be formed.
short GEOMU_NormFromList(qozList* curves, Pt3D* normal);
// The unit normal of a planar entity: curves their curve plane (the curve's
// result returned), polygons, texts, free-form surfaces and sketches their
// own, groups that of their curves (0 when these give none); (0, 0, 1) for
// anything else. 0 for a null entity or result pointer.
short GEOMU_NormFromEntity(EntData* e, Pt3D* normal);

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
