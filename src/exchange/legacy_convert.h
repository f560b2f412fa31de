// Legacy drawing records into entities: what each record kind becomes, the
// attributes every entity takes from its record header (colour, line type,
// pen, flags, layer), groups with their transforms, symbol definitions from
// the symbol table and the instances that refer to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "exchange/legacy_read.h"

class EntData;
struct gobject;
struct io_buf;
struct vspline;
struct SarnixReadContext;

// The record hook of the reader: converts one record read at `depth`.
void SARNIX_ConvertRecord(unsigned short classId, void* record, int depth);
// After each record read at the top of the stream (or of a symbol's member
// group): what its nested records made and no record claimed (the outlines
// of hatches and walls, read after their owner) joins the top level, and the
// top level goes where the reading context wants it.
void SARNIX_FinishRecord(SarnixReadContext& ctx);
// Gives a new entity its record's attributes and layer, and keeps it at
// the record's depth for the record that holds it (or the exchange list).
void SARNIX_SetEntityValues(SarnixReadContext& ctx, EntData* entity, const gobject& record, int depth);
// The attributes of SARNIX_SetEntityValues alone: the entity stays where
// it is.
void SARNIX_ApplyHeader(SarnixReadContext& ctx, EntData* entity, const gobject& record);
// What the records at a depth made so far.
SarnixMembers& SARNIX_Level(SarnixReadContext& ctx, int depth);
// The writer's inverse: the record header of an entity (layer index,
// line-type and pen indices, colour index, flags, id; view tag 0).
void sr_SetEntityAttributes(EntData* entity, gobject* record, io_buf* buffer);
// A symbol-table record: the definition of the name after the last '/'
// unless the list holds one already (the members are then dropped); kept
// in the symbol table under `number`.
void SARNIX_ConvertSymbol(SarnixReadContext& ctx, size_t number, const char* path, SarnixMembers* members,
                          const Pt3D& origin, int32_t value, int16_t flag);
// Deletes what a member group holds.
void SARNIX_DropMembers(SarnixMembers* members);

// The 3 x 4 transform of a group record (rows of the file) as a matrix.
Matrix4 SARNIX_GroupTransform(const double* rows);
// An instance's 4 x 4 transform (row-major) as what an instance keeps:
// the translation, the angle about z (radians), the scales and a mirror as
// a negative y scale.
void SARNIX_DecomposeInstance(const double* m, Pt3D* position, double* angle, Pt3D* scale);
