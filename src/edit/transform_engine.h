// The transform engine: the one place where a 4x4 transform moves or copies
// a set of entities as part of one undoable command, the transform queue the
// tools act on, the state the transform tools share for the whole run, and
// the small geometric routines they have in common.
#pragma once

#include <cstdint>
#include <string>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class EntData;

// What TransformList made of its call. A declined large move is neither
// done nor failed: nothing changed, and no tool may take it for the move it
// asked for (a typed offset then replaces nothing).
enum : short {
    XFORM_Failed = 0,
    XFORM_Done = 1,
    XFORM_Declined = 2,
};

// The transform queue: every shown entity of the document that is selected
// or carries selected part ids, in document order; as fresh as the last
// Update_gXFormQList. TransformList drops a queue made for another
// document, and passes over entities deleted since (an undo's).
extern qozList gXFormQList;
// The transform being applied while the dependants of a TransformList
// regenerate (identity, type 32, at rest).
extern Matrix4 global_xform_TransformList_Matrix;
// Read accessor for the render decals, which follow a moved solid by the
// rotation part of this matrix while it is not the identity.
const Matrix4& XFORM_CurrentTransform();

// The palette item running now (the large-move question is skipped for
// rotate, scale and mirror, items 1 to 3).
extern int16_t xopt;
// What the tools operate on: 0 entities, 1 faces of a solid. Kept with the
// last tool options; faces come with the feature patterns, so until then a
// stored 1 is read as 0.
extern int32_t gCopyType;
// The last numeric-entry-bar state of translate: 3 while the last translate
// may still be replaced by typed values; whether it was a copy.
extern int16_t gDidCopy, gXFormQBState;
// The last typed translation offsets.
extern double gdX, gdY, gdZ;
// Rotate, scale and path state, kept for the run.
extern double gRotateAngle;
extern int16_t gRotCopies;
extern double gScale, xscale, yscale, zscale, ScaleMethod;
extern int16_t gScaleSelected, gNumCopies, gUndoCnt;
extern Pt3D gOriginPt, gNormal, gAlignVec;
// The two forms of the current selection instruction: for entities and
// for faces.
extern std::string gEntTypeMes, gFeatTypeMes;

// The feature-pattern data of the transform tools: reset at the start of
// every tool run and selection prompt.
struct FaToolsDataStruct {
    bool create = false;
    EntData* pEtalon = nullptr;
    EntData* pParentEnt = nullptr;
    qozList faceIds;
    long solidId = 0;
    void Reset();
};
extern FaToolsDataStruct FaToolsData;

// Rebuilds the transform queue.
void Update_gXFormQList();
// Empties the queue (the transform tool ends with it: its pointers would
// outlive the entities they name).
void XFORM_ClearQueue();

// Moves (copy 0) or copies (copy 1) the entities of `list` by `matrix`;
// with `linked` each copy is a linked instance of its source. The
// whole-entity copies go to `outList` when given. Must run inside an open
// undo command. XFORM_Done, XFORM_Declined (the user kept nothing of a
// large move; nothing changed), or XFORM_Failed (the open command has been
// undone; the caller still closes it).
short TransformList(const qozList* list, const Matrix4& matrix, short copy, short linked, qozList* outList);
// Moves or copies one whole entity; `outEntity` receives the replacement of
// a move (null when the entity itself moved), `outList` a copy. Always 1.
short TransformOneEnt(EntData* entity, const Matrix4& matrix, short copy, short linked, EntData** outEntity,
                      qozList* outList);
// The entity a move transforms: a circle or ellipse under a non-uniform
// scale is replaced (undoably, with its links) by a kernel curve of the same
// shape; anything else is the entity itself.
EntData* ScaleCheck(EntData* entity, const Matrix4& matrix);
// True when the entity must not be moved itself because a selected parent
// moves it (solids and free-form surfaces through their parent chain).
// Each parent is visited once per call, so a cycle of links ends.
bool XFormParentIsSelected(EntData* entity, short copy);
// Moves the render links (render properties, decals, area lights) of an
// entity onto its replacement, recorded for undo.
void MoveRenderLinks(EntData* from, EntData* to);
// The large-move question for a move by `vector` of the list's entities;
// false when the user declined. Not asked while gLargeMoveAsked is set: the
// caller has asked it already.
bool distCheck(const Pt3D& vector, const qozList* list);
extern bool gLargeMoveAsked;

// The layer a whole-entity copy goes to: its source's when that is the
// visible default construction layer, else the work layer.
uint16_t XFORM_CopyLayer(const EntData* source);
// The user's abort or a failed regeneration: the open command undone as a
// whole, with the kernel's abort poll off so that the undo itself runs to
// its end (the caller still closes the command).
void XFORM_UndoOpenCommand();

// Collinearity: each component of (c - a) x (b - a) strictly within 1e-4.
bool _Are3PtsOn1Line(const Pt3D& a, const Pt3D& b, const Pt3D& c);
// Two doubles closer than 1e-4.
bool _MyEQU(double a, double b);
// The axis of the plane through three points, (p1 - p0) x (p2 - p0); 0
// after a message when they are collinear.
short XFORM_SD_GetMerFrom3Pt(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* axis);
