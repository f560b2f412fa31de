// Constraint creation: the entities of a new sketch, the constraints of one
// kind between given entities, the test that keeps constraints from being
// doubled, where two constrained curves meet, the tangent and concentric
// inference over a list, and the Option-key hook of the vertical tool.
#pragma once

#include <initializer_list>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class DCMClass;
class EntData;
class SolidClass;

// A new sketch (a solid of sub-type 237) with its plane surface (sub-type
// 73) and its two axis lines, in the document's list. The normal and X
// direction are made unit vectors in place; the Y direction is their cross
// product taken before. Null without a document.
SolidClass* Create2DSketchEntity(Pt3D origin, Pt3D& normal, Pt3D& xDir, EntData** planeSurface);

// Connection tolerances: curves meet for a tangent or perpendicular
// constraint within kDcmMeetTolerance; circles are concentric, and a centre
// is the connected point, within kDcmCentreTolerance; meeting curves are
// tangent when their tangents lie within 15 degrees of parallel.
inline constexpr double kDcmMeetTolerance = 0.005;
inline constexpr double kDcmCentreTolerance = 0.001;
inline constexpr double kDcmTangentCosine = 0.9659;
// The point id of a connection that names no end: a point between the ends.
inline constexpr long kDcmNoPoint = -10;

// What every creation ends with: the constraint appended to the document,
// linked as the child of each entity in order (link kind 25), regenerated
// and its removal recorded in the open undo command. Whether the constraint
// passes CheckFlags (then the caller shows it).
bool DCM_InsertConstraint(DCMClass* c, std::initializer_list<EntData*> parents);
// DCM_InsertConstraint, and when shown the constraint is selected and drawn.
DCMClass* DCM_FinishConstraint(DCMClass* c, std::initializer_list<EntData*> parents);

// A horizontal (vertical) constraint on the line, its direction the
// construction plane's X (Y) axis at this moment, unless the line has a live
// one; null then. The removal is recorded in the caller's open command.
DCMClass* AddHorizontalConstraint(EntData* line);
DCMClass* AddVerticalConstraint(EntData* line);
DCMClass* AddConcentricConstraint(EntData* a, EntData* b, long id1, long id2);
// Kind 22 between two lines, else 34; made also when the curves cannot be
// connected (the point ids then stay kDcmNoPoint).
DCMClass* AddPerpConstraint(EntData* a, EntData* b, long id1, long id2);
DCMClass* AddTangentConstraint(EntData* a, EntData* b, long id1, long id2);

// Where the curves of a two-curve constraint meet: param1 and param2 on
// each (0..1) and the point ids (-1 start, -3 end, -4 a circle's centre,
// kDcmNoPoint between the ends). Shared ends within the tolerance are taken
// as they are; otherwise the closest points (pa and pb when both are given),
// parameters snapped to the ends within 0.015. 0, and the point ids
// kDcmNoPoint, when an entity is no curve, point or surface, or a surface
// does not meet the other.
short SetConnection(DCMClass* c, EntData* a, EntData* b, const Pt3D* pa, const Pt3D* pb, double tolerance);
// 1 when a (b null) has no live constraint of the kind, or when a and b
// share none.
short NoPreviousConstraint(EntData* a, EntData* b, short kind);

// The list's entities in selection order when it comes empty; with
// `withUndo` their extra data and definition points recorded in the
// caller's open command.
void DCM_PrepareList(qozList& list, short withUndo);
// Tangent constraints between the curves of the list that meet with
// tangents within 15 degrees of parallel (never two lines); how many made.
long AddTangentList(qozList& list, short withUndo);
// Concentric constraints between circles of the list with one centre.
long AddConcentricList(qozList& list, short withUndo);

// The vertical tool's Option-key hook: each new press of Option ends the
// running tool once, so that the tool loop starts it afresh. 0.
short AlignVerticalOptions(short flag);

// Closes a constraint command. While the sketch being edited has a
// dimension system, the sketch is solved first, its curves recorded in the
// same command, so that the geometry moves at once and one undo takes back
// the constraint and the move together; an unsolvable sketch stays as it
// was and the user is told which constraints conflict.
void DCM_CloseConstraintCommand();
