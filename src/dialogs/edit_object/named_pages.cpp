// The pages of the object editing dialog that are made with their tab's
// name, by the class names the dialog's page table lists.
#include "dialogs/edit_object/named_pages.h"

#include <cstring>

#include "dialogs/edit_object/annotation_pages.h"
#include "dialogs/edit_object/array_pages.h"
#include "dialogs/edit_object/blend_pages.h"
#include "dialogs/edit_object/decal_page.h"
#include "dialogs/edit_object/deformation_pages.h"
#include "dialogs/edit_object/dimension_kind_pages.h"
#include "dialogs/edit_object/dimension_page.h"
#include "dialogs/edit_object/display_page.h"
#include "dialogs/edit_object/hole_pages.h"
#include "dialogs/edit_object/light_page.h"
#include "dialogs/edit_object/material_pages.h"
#include "dialogs/edit_object/mesh_pages.h"
#include "dialogs/edit_object/primitive_pages.h"
#include "dialogs/edit_object/profile_pages.h"
#include "dialogs/edit_object/shell_pages.h"
#include "dialogs/edit_object/skin_pages.h"
#include "dialogs/edit_object/surface_geometry_pages.h"
#include "dialogs/edit_object/surface_parameter_pages.h"
#include "dialogs/edit_object/view_pages.h"

namespace {

// Turns a page's class name, known only as text at run time, into a new page object.
// EDITDLG_MakeNamedPage looks the name up in kMakers and calls the function pointer stored beside
// it, which is an instance of the make template for that one class. The caller gets the page as a
// pointer to the common base and owns it. The table is constant, so lookups share no changing
// state and may come in any order.
template <class Page>
std::unique_ptr<qozEntEditCtlPage> make(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData)
{
    // The pointer to the concrete page converts to one to the base here. Deleting it through the
    // base later still runs the page's own destructor, because the base declares that destructor
    // virtual.
    return std::make_unique<Page>(dialog, tabName, userData);
}

// One row of the lookup table. It holds plain pointers only, which lets the whole table be a
// compile-time constant that needs no set-up before its first use.
struct Maker {
    // Points to a string literal, so it stays valid for the whole run and nobody frees it.
    const char* className;
    // Instances of the template differ in the class they build but share this signature, which is
    // what lets pages of different classes sit in one array.
    std::unique_ptr<qozEntEditCtlPage> (*make)(qozEntEditDlgC*, const char*, uintptr_t);
};

// A new page needs its header included above and a row here, and its class must derive from
// qozEntEditCtlPage and take the dialog, the tab name and the user data in its constructor. The
// compiler checks the class but not the text beside it: a misspelt name still builds, and the
// lookup for the right name then returns null. The names are all different, so the order of the
// rows does not affect the result.
constexpr Maker kMakers[] = {
    // Solids, drawing views, assemblies and curve projections.
    {"qozSolSphereEditPage", make<qozSolSphereEditPage>},
    {"qozSolBlockEditPage", make<qozSolBlockEditPage>},
    {"qozSolSlabEditPage", make<qozSolSlabEditPage>},
    {"qozSolCylinderEditPage", make<qozSolCylinderEditPage>},
    {"qozSolConeEditPage", make<qozSolConeEditPage>},
    {"qozSolTorusEditPage", make<qozSolTorusEditPage>},
    {"qozSolPyramidEditPage", make<qozSolPyramidEditPage>},
    {"qozSolPrismEditPage", make<qozSolPrismEditPage>},
    {"qozSolEllipsoidEditPage", make<qozSolEllipsoidEditPage>},
    {"qozSolExtrudeEditPage", make<qozSolExtrudeEditPage>},
    {"qozSolBlendMultiEdgeEditPage", make<qozSolBlendMultiEdgeEditPage>},
    {"qozSolBlend2ValueEditPage", make<qozSolBlend2ValueEditPage>},
    {"qozSolBlend1ValueEditPage", make<qozSolBlend1ValueEditPage>},
    {"qozSolHoleEditPage", make<qozSolHoleEditPage>},
    {"qozSolBossEditPage", make<qozSolBossEditPage>},
    {"qozSolRibEditPage", make<qozSolRibEditPage>},
    {"qozSolShellEditPage", make<qozSolShellEditPage>},
    {"qozSolDraftEditPage", make<qozSolDraftEditPage>},
    {"qozSolFaceMoveEditPage", make<qozSolFaceMoveEditPage>},
    {"qozSolThickenEditPage", make<qozSolThickenEditPage>},
    {"qozSolOffsetFacePage", make<qozSolOffsetFacePage>},
    {"qozSolLinearArrayEditPage", make<qozSolLinearArrayEditPage>},
    {"qozSolDuplicateEditPage", make<qozSolDuplicateEditPage>},
    {"qozSolStitchEditPage", make<qozSolStitchEditPage>},
    {"qozSolTrimEditPage", make<qozSolTrimEditPage>},
    {"qozSolLatheEditPage", make<qozSolLatheEditPage>},
    {"qozSolSweepEditPage", make<qozSolSweepEditPage>},
    {"qozSolPipeEditPage", make<qozSolPipeEditPage>},
    {"qozSolLoftEditPage", make<qozSolLoftEditPage>},
    {"qozSolCutoutEditPage", make<qozSolCutoutEditPage>},
    {"qozSolAddonEditPage", make<qozSolAddonEditPage>},
    {"qozSolPartingEditPage", make<qozSolPartingEditPage>},
    {"qozSolSketchEditPage", make<qozSolSketchEditPage>},
    {"qozDcmOffsetEditPage", make<qozDcmOffsetEditPage>},
    {"qozAuxViewEditPage", make<qozAuxViewEditPage>},
    {"qozAssemblyEditPage", make<qozAssemblyEditPage>},
    {"qozCurSurfProjEditPage", make<qozCurSurfProjEditPage>},
    // Dimensions and the other annotation.
    {"qozDimEditPage", make<qozDimEditPage>},
    {"qozDimBalloonEditPage", make<qozDimBalloonEditPage>},
    {"qozDimCenterEditPage", make<qozDimCenterEditPage>},
    {"qozDimSectionEditPage", make<qozDimSectionEditPage>},
    {"qozDimGDTEditPage", make<qozDimGDTEditPage>},
    {"qozTextEditPage", make<qozTextEditPage>},
    {"qozSymbolEditPage", make<qozSymbolEditPage>},
    {"qozHatchEditPage", make<qozHatchEditPage>},
    {"qozImageEditPage", make<qozImageEditPage>},
    // Surfaces.
    {"qozSurfPlnEditPage", make<qozSurfPlnEditPage>},
    {"qozSurfRevEditPage", make<qozSurfRevEditPage>},
    {"qozSurfSweepEditPage", make<qozSurfSweepEditPage>},
    {"qozSurfPipeEditPage", make<qozSurfPipeEditPage>},
    {"qozSurfDraftEditPage", make<qozSurfDraftEditPage>},
    {"qozSurfPolyCEditPage", make<qozSurfPolyCEditPage>},
    {"qozSurfTangentEditPage", make<qozSurfTangentEditPage>},
    {"qozSurfBlendEditPage", make<qozSurfBlendEditPage>},
    {"qozSurfOffsetEditPage", make<qozSurfOffsetEditPage>},
    {"qozSurfFaceEditPage", make<qozSurfFaceEditPage>},
    {"qozSurfMatchEditPage", make<qozSurfMatchEditPage>},
    {"qozSurfTanCoverEditPage", make<qozSurfTanCoverEditPage>},
    {"qozSurfCapPage", make<qozSurfCapPage>},
    {"qozSurfSkinEditPage", make<qozSurfSkinEditPage>},
    {"qozSolSkinEditPage", make<qozSolSkinEditPage>},
    {"qozSolDeformEditPage", make<qozSolDeformEditPage>},
    {"qozSurfDeformEditPage", make<qozSurfDeformEditPage>},
    {"qozSolBendEditPage", make<qozSolBendEditPage>},
    {"qozSolTwistEditPage", make<qozSolTwistEditPage>},
    {"qozSolStretchEditPage", make<qozSolStretchEditPage>},
    {"qozMeshArbEditPage", make<qozMeshArbEditPage>},
    {"qozMeshCCrvEditPage", make<qozMeshCCrvEditPage>},
    {"qozDisplayEditPage", make<qozDisplayEditPage>},
    // Lights, materials and decals.
    {"qozLightEditPage", make<qozLightEditPage>},
    {"qozDecalEditPage", make<qozDecalEditPage>},
    {"qozMaterialEditPage", make<qozMaterialEditPage>},
    {"qozMaterialFaceEditPage", make<qozMaterialFaceEditPage>},
};

} // namespace

// The tab name and the user data go to the page's constructor unchanged and are not checked here.
// The caller must test the result for null before using it.
std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeNamedPage(qozEntEditDlgC* dialog, const char* className,
                                                         const char* tabName, uintptr_t userData)
{
    // Must come before the loop, since strcmp may not be given a null pointer.
    if (className == nullptr)
        return nullptr;
    // The match is exact, including case: "qozMeshArbEditPage" makes that page, while "qozMeshArb"
    // matches no row. The scan stops at the first match, so at most one page is built per call.
    for (const Maker& m : kMakers)
        if (std::strcmp(m.className, className) == 0)
            return m.make(dialog, tabName, userData);
    // An unknown name is an ordinary outcome, told apart from a made page only by the null
    // pointer.
    return nullptr;
}
