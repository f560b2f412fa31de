// Installs what the folders below ask of sketches, constraints and
// equation variables.
#include "sketch/sketch_install.h"

#include <vector>

#include "base/upcalls.h"
#include "display/view_upcalls.h"
#include "dimensions/dimension_text.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "edit/corner_operations.h"
#include "document/document_file.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/surface_hooks.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "sketch/auto_constraints.h"
#include "sketch/constraint.h"
#include "sketch/constraint_kit.h"
#include "sketch/equation_dialog.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/empty_operations.h"
#include "sketch/relations.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"
#include "tools/context/context_menus.h"
#include "tools/entities/selection_menus.h"

// Fills the function slots of the document, entity, layer, input, display, menu, kernel and solid
// modules with sketch, constraint and equation functions, so those modules can reach this one
// without including it. A slot takes a function's address where the signatures fit, and a
// captureless lambda where a return type, a default argument or a container has to be adapted. The
// constraint kind is registered first, then the slots are filled in no order that matters. Nothing
// is undone here, and a second run would assign the same slots again.
void SKETCH_InstallHooks()
{
    DCM_RegisterConstraintKind();

    DocumentHooks& doc = DOC_Hooks();
    // The trailing 0 is fixed here because the slot passes just a file and a kind.
    doc.writeEquations = [](FileStream file, char kind) { DCM_WriteEquations(file, kind, 0); };
    doc.readEquations = [](FileStream file, char kind, EntData* after) { return DCM_ReadEquations(file, kind, after); };
    doc.writeVarRelations = [](FileStream file, char kind) { DLG_EQU_WriteVarRelations(file, kind); };
    // The slot's third argument, an entity, is dropped: the relation reader works from the file
    // and the kind alone.
    doc.readVarRelations = [](FileStream file, char kind, EntData*) { return DLG_EQU_ReadVarRelations(file, kind); };
    BASE_Upcalls().documentVariable = &DCM_DocumentVariable;

    EntHooks& ent = ENT_Hooks();
    ent.sketchActive = [] { return DCMUIO_IsSketchActive() != 0; };
    ent.resolveSketch = [] { return DCM_ResolveUIO(0); };
    ent.constrainDrawnCurves = &DCM_ConstrainDrawnCurves;
    ent.freeConstraintNode = &DCM_FreeConstraintNode;
    LAYER_Hooks().sketchLayerIds = [](EntData* e) -> uint16_t* {
        // The sub-type is compared as well as the class, since other solids share SolidClass and
        // their block does not hold sketch layer ids. Callers must expect null, and a non-null
        // result points at the four ids themselves.
        auto* s = dynamic_cast<SolidClass*>(e);
        return s != nullptr && e->m_flags.subType == SKETCH_SubType ? sketch::layerIds(s) : nullptr;
    };

    INPUT_Hooks().exitSketchTest = [](short x, short y) { return DCM_ExitSketchModeTest(x, y) != 0; };
    INPUT_Hooks().constraintTips = &DCMUIO_ConstraintTips;
    VIEW_Upcalls().drawExitSketchIcon = &DCM_DrawExitSketchIcon;
    WINDOW_Hooks().disableSketch = [] { DCMUIO_DisableSketch(); };
    CTX_Hooks().editSketch = [](EntData* s) { DCM_EditSketch(s); };
    CTX_Hooks().sketchOf = [](EntData* object, long part) -> EntData* {
        EntData* s = nullptr;
        // The out parameter is folded into the result: null means that the selection leads to no
        // sketch.
        return DCM_SketchFromSelect(object, part, &s) ? s : nullptr;
    };
    SELMENU_Hooks().constraintQuickbar = &DCMUIO_Quickbar;
    KERNEL_CurveReaders().sketchCurves = [](EntData* s, std::vector<EntData*>& curves) {
        qozList list;
        DCM_GetSketchCurves(s, &list);
        // The caller's vector is emptied after the query, so old entries never mix with the
        // sketch's curves. Its order is that of the list.
        curves.clear();
        for (long i = 0; i < list.Count(); ++i) curves.push_back(static_cast<EntData*>(list.Data(i)));
    };
    // The 1 asks for the axis lines to be moved along with the sketch.
    SOLID_SketchRegenerator() = [](EntData* s) { return DCM_SketchRegen(s, 1); };
    SURF_Hooks().regenSketchPlane = [](EntData* plane, const Matrix4& m) { DCM_RegenSketchPlane(plane, m); };

    // Constraints and dimensions follow their geometry.
    UNDO_Hooks().updateAfterDelete = &DCM_UpdateAfterDelete;
    CORNER_Hooks().removeConstraints = &DCM_RemoveAllConstraints;
    SELECT_Hooks().dcmValidSelect = [](const EntData* e, short mode) { return DCM_ValidSelect(e, mode) != 0; };
    CTX_Hooks().updateDimenName = &DCM_UpdateDimenName;
    // The equation dialog and the sketches that its variables drive.
    WINDOW_Hooks().equationUpdate = &DLG_EquationUpdate;
    DIMEN_Hooks().updateAllSketches = [](DimenClass* dim) { DCM_UpdateAllSketches(dim); };
}
