// The parting-line, deform and stretch tools (items 6 to 8 of the
// face-options palette): a face of a solid or free-form surface pulled into
// a smooth bump (the whole face, towards a handle point, or towards
// curves), a solid stretched between two points, and a solid's faces split
// along curves and drafted on both sides. Each is one feature, committed as
// one undo command; a feature that cannot be built leaves nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;
class qozList;

// The deformation kind last chosen (0 face, 1 point, 2 curves) and the
// stretch drop-down's value (1 or 2), kept in "Last Tools Options"; a
// stored value out of range is read as the default.
extern uint8_t LastDeformSelect;
extern int16_t LastStretchSelected;
void DEFORMTOOLS_BindOptions();
uint8_t DEFORMTOOLS_DeformKind();
int16_t DEFORMTOOLS_StretchKind();

// The deformation of `face` of `parent` (a solid: a feature of sub-type
// 244; a free-form surface: a deformable surface of sub-kind 58). Kind 1
// needs two points (on the face, and the handle's place), kind 2 the
// constraining curves (at least one). The new feature, committed as one
// undo command with its handle; null when nothing was made (the document
// is as it was).
EntData* MakeDeformSurface(short kind, EntData* parent, qozList* curves, long face, Pt3D* points);
// The handle of a point deformation (its second parent), or null.
EntData* DEFORMTOOLS_HandleOf(EntData* deformation);
// Moves the handle to `to` as one undo command when it moved by more than
// 0.0001 in some coordinate, and rebuilds what depends on it. 1 moved, 0
// not moved.
short DEFORMTOOLS_MoveHandle(EntData* handle, const Pt3D& to);
// The point of the face under `cursor` along the view direction (from one
// view vector behind it); false when the ray misses the face.
bool DEFORMTOOLS_PointOnFace(EntData* object, long face, const Pt3D& cursor, Pt3D* onFace);

// The stretch of `solid` from `from` to `to` with the remembered distance
// and the drop-down's kind; null when it failed (nothing is left).
SolidClass* DEFORMTOOLS_MakeStretch(SolidClass* solid, const Pt3D& from, const Pt3D& to, short kind);
// The parting line of `solid` along the curves, drafted by the remembered
// angles about the work plane's normal of this moment; null when it failed.
SolidClass* DEFORMTOOLS_MakePartingLine(SolidClass* solid, const std::vector<EntData*>& curves);

// The tool loops; each returns when a new tool or option is chosen.
void SolidPartingUIO();
void SolidDeformFaceUIO();
void SOLID_StretchUIO();

// QuickBar callbacks: the values as typed; on Return the deformation's
// magnitude, or the parting line's angles, of the feature the bar shows,
// as one undo command undone at once when the feature cannot be rebuilt.
void QBDeformFace(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
void QBModifyPartingLine(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
