// Regeneration of drawing views: the two passes, the dispatch by kind, the
// standard and auxiliary views, the orientation of derived views, the
// replacement of a view's generated content that keeps what is attached to
// it, and the look-up from a generated curve back to its model feature
// (auxview_regen.cpp); section, aligned-section and detail views
// (auxview_section.cpp); exploding, flattening and the rendered image
// (auxview_explode.cpp).
#pragma once

#include <vector>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class AuxViewClass;
struct AuxViewGivenContent;
class UndoList;
class EntData;
class CircleClass;
class LineClass;

// The editing tools that section and detail views use; they lie above the
// drawing views and are installed at start-up.
struct AuxViewEditHooks {
    // Keeps what of `in` lies inside the circle (crossing curves limited
    // to it) in `out`.
    void (*trimListToCircle)(qozList* in, qozList* out, CircleClass* circle) = nullptr;
    // Keeps what of `in` lies on one side of the line in `out`.
    void (*cutListWithLine)(qozList* in, qozList* out, LineClass* line, Pt3D* vector) = nullptr;
    // Transforms the entities in place (copy 0) or into copies in `out`.
    short (*transformList)(const qozList* list, const Matrix4& matrix, short copy, short linked,
                           qozList* out) = nullptr;
};
AuxViewEditHooks& AUXVIEW_EditHooks();

// The modes whose views show copies of the bodies (2 to 6, 17 to 19).
bool AUXVIEW_IsCopyMode(short mode);
// The precise hidden-line modes (7, 10, 11).
bool AUXVIEW_IsPreciseMode(short mode);

void RegenAuxView(AuxViewClass* view);
void GetViewPosition(AuxViewClass* source, AuxViewClass* view, Pt3D* normal, Pt3D* linePoint, Pt3D* ref, Pt3D* up,
                     Pt3D* eye, int segment);
void RotateAuxViewEye(AuxViewClass* source, Pt3D* linePoints, Pt3D ref, Pt3D axis, Pt3D* up);
void UpdateRenderView(AuxViewClass* view, qozList& bodies);

// Content replacement: by successor (edge id, else geometry), or by
// position (section views). Both link the view's dimensions after.
void UpdatePHLLinks(AuxViewClass* view, qozList* newCurves);
void UpdateCurveList(AuxViewClass* view, qozList* newCurves);
void UpdateDimensionLinks(AuxViewClass* view);

EntData* AUXVIEW_FindParentFeature(EntData* entity);
// 10 for a line showing a circular model edge edge-on (centre, radius,
// angular span, axis of the circle), else 0; outputs may be null.
short AUXVIEW_EdgeType(EntData* curve, Pt3D* centre, double* radius, double* span, Pt3D* axis);

// Whether the view's replacement keeps old curves without a successor (the
// shaded pass keeps the line pass's curves).
bool AUXVIEW_KeepsCurves(EntData* view);

// Regenerates the drawing view being edited (the view properties' OK).
void AUXVIEW_RegenActive();

// Section and detail views.
void RegenSectionView(AuxViewClass* view);
// Deletes the solid halves the view keeps for its section.
void AUXVIEW_ClearSectionSolids(AuxViewClass* view);
void RegenAlignedSectionView(AuxViewClass* view);
void RegenDetail(AuxViewClass* view);
void GetSectionLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal, qozList* curves,
                     qozList* loops);
void GetHiddenLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal, qozList* curves);
struct RGB8;
RGB8 GetParentRGB(EntData* entity);
void TrimSolidToCircle(AuxViewClass* detail, AuxViewClass* source, qozList* sourceChildren, qozList* out,
                       CircleClass* circle);

// A view whose sheet is flattened as soon as it is made can make its
// content unlinked (AuxViewGivenContent) when it is a standard view tied
// to nothing and holding nothing (no dimension of the document is its own),
// not frozen, in line and shade mode none,
// projecting its curves in a parallel view, and what it shows (the model
// entities of `shown` it lists) is curves only, at least one, none of them
// built on a body.
bool AUXVIEW_MakesUnlinkedContent(AuxViewClass* view, const std::vector<EntData*>& shown);
// Regenerates such a view: the shown curves brought up to date, then
// projected into unlinked->made, outside the document, with the pen, layer
// and owner a linked regeneration gives them; a view that shrinks to its
// content is centred and shrunk. 0, with nothing made, when a shown curve
// does not regenerate.
short AUXVIEW_RegenUnlinked(AuxViewClass* view, AuxViewGivenContent* unlinked);
// Flattens such a view once regenerated: its own lines become its sheet
// lines and join the document, the rest of its content is copied onto the
// sheet and destroyed, and the view goes. Not undoable, as AUXVIEW_FlattenViews
// without a record.
void AUXVIEW_FlattenUnlinked(AuxViewClass* view, AuxViewGivenContent* unlinked);

// Explode and flatten.
void TranslateZZero(EntData* entity, EntData* reference);
void AUXVIEW_FlattenView(AuxViewClass* view);
bool AUXVIEW_IsEmty(AuxViewClass* view);
void AUXVIEW_FlattenFile();
// Flattens the given views (null: every view of the document) as one undo
// command: undo gives back the views with their content and links and takes
// their sheet entities away. Returns the number of views flattened.
long AUXVIEW_FlattenViewsCommand(const std::vector<AuxViewClass*>* views);
// Flattens the views, each view retired with all of its content (kinds 91,
// 93 and 97) and their links; `record` (null: none) keeps it for undo.
long AUXVIEW_FlattenViews(const std::vector<AuxViewClass*>& views, UndoList* record);
// The content of a view: its live non-view children of kinds 91, 93, 97.
void AUXVIEW_GetContent(AuxViewClass* view, qozList* out);
