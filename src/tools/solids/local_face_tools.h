// The local face tools (items 0 to 5 of the face-options palette): draft,
// match, move, offset, remove and replace faces of a solid. Each makes one
// feature solid on top of the picked solid, committed as one undo command;
// draft, move and offset features are edited afterwards from the QuickBar.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"
#include "entities/core/select_records.h"

class EntData;
class SolidClass;

// What a move picks, kept in "Last Tools Options": 1 vertices, 2 edges, 3
// faces. A stored value outside 1 to 3 is read as faces.
extern uint8_t LastMoveSelect;
void FACETOOLS_BindOptions();
uint8_t FACETOOLS_MoveKind();

// The tools' state between turns: the last move vector typed into the
// QuickBar, set with `vectorTyped` when it was typed while no move feature
// was shown (the waiting move then uses it), and the draft's direction
// arrow (a line drawn in the views and owned here, never one of the
// document's objects; or null).
struct LocalFaceToolState {
    Pt3D delta;
    bool vectorTyped = false;
    EntData* arrow = nullptr;
};
LocalFaceToolState& FACETOOLS_State();
void FACETOOLS_ResetState();

// The pull direction and location of a draft from a reference pick: an
// edge gives its direction and first point, a face its normal and point at
// (u, v). Without a reference, or when the query fails, the work plane's
// normal and origin. `pickKind` is the record's kind (5 edge, 6 face).
void FACETOOLS_PullDirection(EntData* reference, short pickKind, long part, double u, double v, Pt3D* direction,
                             Pt3D* location);
// The direction arrow of a draft: a line of a tenth of the view's visible
// width from `location` along `direction`, its end arrow shown; it replaces
// the arrow shown before. FACETOOLS_DeleteArrow erases and deletes it.
EntData* FACETOOLS_ShowArrow(const Pt3D& location, const Pt3D& direction);
void FACETOOLS_DeleteArrow();

// The features. Each is linked from `solid`, rebuilt, and committed as one
// undo command; null when nothing was built (no document is changed then).
SolidClass* FACETOOLS_MakeDraft(SolidClass* solid, const std::vector<long>& faces, const Pt3D& neutral,
                                const Pt3D& pull);
SolidClass* FACETOOLS_MakeMatch(SolidClass* solid, long face, EntData* target, long targetFace);
// `kind` 1 vertices, 2 edges, 3 faces; the move runs from `from` to `to`.
SolidClass* FACETOOLS_MakeMove(SolidClass* solid, const std::vector<long>& parts, short kind, const Pt3D& from,
                               const Pt3D& to);
// The face move of a drag in the modify tool: `face` of `solid` moved from
// `from` to `to`; 1 when made.
short FACETOOLS_DragMoveFace(EntData* solid, long face, const Pt3D& from, const Pt3D& to);
SolidClass* FACETOOLS_MakeOffset(SolidClass* solid, const std::vector<long>& faces);
SolidClass* FACETOOLS_MakeRemove(SolidClass* solid, const std::vector<long>& faces);
SolidClass* FACETOOLS_MakeReplace(SolidClass* solid, long face, EntData* body, long bodyFace);

// The faces the selection names for a feature: one record gives each of
// its parts (`allParts`), or only its first when `allParts` is false;
// several records give each record's first part. Parts of another object
// than `solid` are left out; a face named twice counts once.
std::vector<long> FACETOOLS_PickedParts(SolidClass* solid, bool allParts);

// The request of one pick of the face and deform tools: solids (and
// free-form surfaces with `surfaces`) by the parts given, at most `most`,
// Shift extending with `extend`, the part nearest the eye (the one the user
// sees under the pointer). FACETOOLS_Pick shows the instruction and runs it
// on an emptied table: true with a pick and no new tool chosen.
SelectStruct FACETOOLS_Request(uint32_t parts, short most, bool extend, bool surfaces);
bool FACETOOLS_Pick(SelectStruct& request, unsigned instruction);
// One face of a solid or free-form surface: its object, face id and point.
bool FACETOOLS_PickFace(unsigned instruction, EntData** body, long* face, Pt3D* at);

// One face of a free-form surface or a solid; kind 1 shows the match's
// instruction, any other the replacement's. 1 with the body and face, 0
// when nothing was picked.
short GetReplacementFace(EntData** body, long* face, short kind);

// The tool loops; each returns when a new tool or option is chosen.
void SolidTaperUIO();
void SolidMoveFaceUIO();
void SolidMatchFaceLoop();
void SolidOffsetFaceLoop();
void SolidRemoveFaceLoop();
void SolidReplaceFaceLoop();

// The QuickBar callbacks: the typed value is remembered as typed; on
// Return it is applied to the feature the bar shows as one undo command,
// undone at once when the feature cannot be rebuilt. A move vector typed
// while no move is shown is kept for the waiting move.
void QBModifyTaper(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
void QBModifyOffset(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
void QBModifyMoveFace(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
