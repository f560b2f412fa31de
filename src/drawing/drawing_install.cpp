// Installs what the drawing views answer for the folders below: the kind of
// the document reader, the view of an entity inside a view, the scale, the
// view being edited, the sheet's drawing views in the repaint, panning and
// the zoom stroke, the curves that bound a hatch of a whole view, the
// regeneration's slots, flattening on read and the journal's wait.
#include "drawing/drawing_install.h"

#include "annotation/hatch.h"
#include "commands/strokes.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "document/document_file.h"
#include "document/journal.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"
#include "drawing/attributes.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "input/snap_points.h"

namespace {

// The view that was current before an entity's own view was made current.
void* beginView(ViewClass* v)
{
    void* saved = curview;
    if (v != nullptr) curview = v;
    return saved;
}

}  // namespace

void DRAWING_InstallHooks()
{
    ENT_RegisterKind(ENT_DRAWING_VIEW, []() -> EntData* { return new AuxViewClass(); });
    // Attribute sets and bill-of-materials records.
    BOM_InstallKind();

    EntHooks& ent = ENT_Hooks();
    ent.beginEntityView = [](EntData* e) { return beginView(AUXVIEW_GetViewClass(e)); };
    ent.beginWindowDrawView = [] { return beginView(curDrawView); };
    ent.endEntityView = [](void* saved) { curview = static_cast<ViewClass*>(saved); };
    ent.drawingViewScale = [](AuxViewClass* v) { return v != nullptr ? v->Scale() : 1.0; };
    ent.inActiveDrawingView = [](EntData* e) { return AUXVIEW_IsActiveEntity(e) != 0; };
    ent.redrawDrawingView = [] {
        if (AuxViewClass* v = ENT_State().activeAuxView) v->Draw(1);
    };

    LAYER_Hooks().auxViewDeActivate = AUXVIEW_DeActivate;
    UNDO_Hooks().addToEditedView = AUXVIEW_AddNewViewEntities;

    ViewHooks& view = VIEW_Hooks();
    view.editedDrawingView = []() -> ViewClass* {
        AuxViewClass* v = ENT_State().activeAuxView;
        return v != nullptr ? v->view : nullptr;
    };
    view.setAuxViewWorkPlane = [] {
        if (cp != nullptr && ENT_State().activeAuxView != nullptr) cp->set_auxviewcp();
    };

    ViewUpcalls& up = VIEW_Upcalls();
    up.drawAuxViews = AUXVIEW_DrawAll;
    up.sheetViews = AUXVIEW_SheetViews;
    up.activeDrawingView = []() -> void* { return ENT_State().activeAuxView; };
    up.setActiveDrawingView = [](void* v) { AUXVIEW_SetActive(static_cast<AuxViewClass*>(v)); };
    up.deactivateDrawingView = AUXVIEW_DeActivate;
    up.panDrawingView = [](void* v, double dx, double dy, double w, double h) {
        AUXVIEW_Pan(static_cast<AuxViewClass*>(v), dx, dy, w, h);
    };

    STROKE_Hooks().zoomAuxView = [] { ZoomAuxView(0); };

    // Regeneration: the shaded pass keeps the line pass's curves; the view
    // properties regenerate the edited view; a line that shows a circular
    // edge edge-on snaps and measures as that circle.
    ent.drawingViewKeepsCurves = AUXVIEW_KeepsCurves;
    up.regenActiveDrawingView = AUXVIEW_RegenActive;
    SNAPPTS_Hooks().drawingViewEdgeType = AUXVIEW_EdgeType;
    // On the sheet the views' curves snap without the view being opened.
    SNAPPTS_Hooks().sheetViewPoint = AUXVIEW_SheetSnapPoint;
    // Reading without associativity flattens the views; a journal's player
    // waits for the views' background refinement, or stops it at an Escape.
    DOC_Hooks().flattenViews = AUXVIEW_FlattenFile;
    JOURN_Hooks().backgroundPending = [] { return AUXVIEW_PollRefinements() > 0; };
    JOURN_Hooks().stopBackground = [] { return AUXVIEW_StopRefinements() > 0; };

    // A hatch of a whole drawing view is bounded by the curves the view
    // generated.
    HATCH_Hooks().viewChildren = [](EntData* e, qozList* out) {
        if (AuxViewClass* v = AUXVIEW_Cast(e); v != nullptr && out != nullptr) v->GetChildren(LINK_AUXVIEW_CHILD, out);
    };
}
