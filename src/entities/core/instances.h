// Instances: a solid or free-form surface whose body is derived from another
// entity, its source, by a stored transform. The source is the parent of a
// copy link (LINK_COPY) whose record on the instance's side holds the
// transform's memory image. Moves, rotations, scalings and mirrors of a
// solid with a feature history (or of a surface built on other entities)
// make an instance instead of changing the source; copy commands make them
// for the bodies the copying preferences say to instance.
//
// The stored transform is always the full product of the transforms
// composed into it, and regeneration applies that whole matrix: an instance
// moved after it was rotated is the rotated body moved.
#pragma once

#include <cstddef>

class EntData;
class Matrix4;

// Sub-types of an instance: a solid's and a free-form surface's.
inline constexpr unsigned char INST_SolidSubType = 220;
inline constexpr unsigned char INST_SurfaceSubType = 22;
// Type code of a transform composed from two that keep no description.
inline constexpr short INST_TypeGeneral = 16;

// The stored transform of e; the default matrix when e has no source, no
// such record or no data block.
Matrix4 INST_GetInstanceMatrix(EntData* e);
// The type of the stored transform; -1 when e is null, has no source or
// record, or the record holds no data.
short INST_GetInstanceMatType(EntData* e);
// The type of the stored transform (0 without source, record or data); the
// transform into *m when there is one and m is given; the source (or null)
// into *source when given.
short INST_GetXFormType(const EntData* e, Matrix4* m, EntData** source);
// 1 when one of e's link parents is selected.
short AreParentsSelected(EntData* e);
// Whether transforming e by m needs a new instance: a solid with a history
// (not a primitive, not a plain solid), a surface built on a parent; an
// instance unless both its transform and m are translations or m is the
// default matrix.
short INST_NeedInstance(EntData* e, const Matrix4* m);

// A copy of the source under `m` without definition points, of the instance
// sub-type, linked to the source (a solid's link of `linkClass`, any other
// an ordinary one) with the transform on its record; inserted into the
// document list when `insert` is set. A solid's link of class 4 also
// finishes the instance as a new feature of the source. 1 with *out the
// instance; 0 with *out null when the source cannot be copied.
short INST_MakeInstance(EntData* source, EntData** out, const Matrix4& m, unsigned char linkClass, short insert);

// An instance for a copy command, which the caller inserts: of a solid's
// history container (made when missing, regenerated first; the instance is
// then free to be drawn), else of the solid or surface itself. 1 for a
// solid or a surface, *out the instance or null when none could be made; 0
// for any other entity, *out the entity itself.
short INST_MakePCInstance(EntData* e, EntData** out, const Matrix4& m);

// The entity a transform command is to change: e itself (0) or a new
// instance (1, recorded for undo, selected in e's place; with `replace` e
// becomes owner kind 1 and unselected, recorded for undo). A group's solid
// and surface members are replaced by instances and the group comes back.
// `force` makes a solid an instance whatever it is, and is its class word.
short INST_GetNewInstance(EntData* e, EntData** out, const Matrix4& m, short checkParents, short replace,
                          short force);
// The instance that takes a group member's place under m (1), or the member
// itself (0): a solid or surface that needs one, or any solid or surface
// when the scaling is not uniform.
short INST_GetNewGInstance(EntData* member, EntData** out, const Matrix4& m, short kind, short nonUniform);
// Composes m into the stored transform (the stored one first); 1, or 0 when
// there is no source or record. The instance's part is marked due.
short INST_ModifyInstance(EntData* instance, const Matrix4* m);
// The instance's body rebuilt: its source's body under the stored
// transform; the result of the transform (1 also without a source, when the
// instance keeps its body).
short INST_RegenInstance(EntData* instance);
// The name of e's instance kind, by the type of its transform, into text
// (at most `length` bytes with the NUL); nothing when either is null.
void INST_GetInstanceName(EntData* e, char* text, std::size_t length = 256);
// Replaces the group's solid and surface members that need it by instances
// under m, each at its member's place in the group.
void GROUP_AddInstance(EntData* group, const Matrix4& m, short kind);
