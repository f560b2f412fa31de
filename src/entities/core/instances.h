// Instances: a solid or free-form surface whose body is derived from another
// entity, its source, by a stored transform. The source is the parent of a
// copy link (LINK_COPY) whose record on the instance's side holds the
// transform's memory image. Copy commands make them for the bodies the
// copying preferences say to instance.
//
// Only the making of an instance lives here so far; deciding whether a move
// needs one, composing transforms into it and regenerating it from its
// source come with the solid and surface entities.
#pragma once

class EntData;
class Matrix4;

// Sub-types of an instance: a solid's and a free-form surface's.
inline constexpr unsigned char INST_SolidSubType = 220;
inline constexpr unsigned char INST_SurfaceSubType = 22;

// A copy of the source under `m` without definition points, of the instance
// sub-type, linked to the source (a solid's link of `linkClass`, any other
// an ordinary one) with the transform on its record; inserted into the
// document list when `insert` is set. 1 with *out the instance; 0 with *out
// null when the source cannot be copied.
short INST_MakeInstance(EntData* source, EntData** out, const Matrix4& m, unsigned char linkClass, short insert);

// An instance for a copy command, which the caller inserts: of a solid's
// history container when it has one (regenerated first; the instance is then
// free to be drawn), else of the solid or surface itself. 1 for a solid or a
// surface, *out the instance or null when none could be made; 0 for any
// other entity, *out the entity itself.
short INST_MakePCInstance(EntData* e, EntData** out, const Matrix4& m);

// Whether moving the entity needs a new instance in its place (surfaces and
// solids that other entities depend on, groups) and, if so, that instance in
// *out. Nothing needs one yet: *out is the entity itself. Returns 1.
short INST_GetNewInstance(EntData* e, EntData** out, const Matrix4& m, short withUndo, short select,
                          short nonUniform);
