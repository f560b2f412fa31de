// The surface tools' Option-key hooks and small shared helpers.
#include "tools/surfaces/surface_option_hooks.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "entities/surfaces/free_surface.h"
#include "tools/solids/stitch_options_dialog.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"
#include "ui/input_dialogs.h"

namespace {

constexpr unsigned kFitToleranceTitle = 1428, kTrimmedFillet = 1461, kKeepDerivatives = 1497;
constexpr double kFitToleranceLow = 1e-6, kFitToleranceHigh = 100;
// The kernel curve whose geometry follows an edge of its parent's body.
constexpr unsigned char kEdgeCurveKind = 1;
// The plane-intersection surface's S1.
constexpr short kPlaneIsectS1 = 2;

// The dialog's modes: a plain skin and a skin with guide curves.
constexpr short kPlainSkin = 0, kGuideSkin = 1;

// The advanced skin dialog over the remembered skin options; the draft
// angles go in as they stand. OK copies every value back.
void runSkinDialog(short mode) { ADVSKIN_EditOptions(SURF_ToolValues(), mode); }

short skinHook(short code, short mode, short (*self)(short))
{
    SURF_SetOptionHook(nullptr);
    if (code == 0 && SURF_OptionState() == -1) runSkinDialog(mode);
    SURF_SetOptionHook(self);
    return 1;
}

// Held: the option on and its message once per press. Up, or just
// released: the instruction again and the option off.
void heldOption(short code, long& lastPress, short& option, unsigned message)
{
    const long state = SURF_OptionState();
    const bool held = state > 0 || (code != 0 && state == -1);
    if (held) {
        if (state == lastPress) return;
        DLGC_PromptMessage(kPromptInformation, 0, ISTR_Text(message).c_str());
        option = 1;
        lastPress = state;
        return;
    }
    DLGC_PromptMessage(kPromptRestore, 0, "");
    option = 0;
}

} // namespace

long SURF_OptionState() { return globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0; }

void SURF_SetOptionHook(short (*hook)(short))
{
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(hook);
}

short SkinOptionsCallback(short code) { return skinHook(code, kPlainSkin, SkinOptionsCallback); }

short SkinWithGuideOptionsCallback(short code) { return skinHook(code, kGuideSkin, SkinWithGuideOptionsCallback); }

namespace surfacejoin {

short JoinOptions(short code)
{
    SurfaceToolValues& v = SURF_ToolValues();
    if (code != 0 || v.joinOptionsBusy || SURF_OptionState() != -1) return 1;
    v.joinOptionsBusy = true;
    {
        qozStitchOptsDlgC dialog(0, 1);
        dialog.SetMaxStitchGapSize(v.gMaxStitchGapSize);
        dialog.SetMaxHealGapSize(v.gMaxHealGapSize);
        dialog.SetSimplifyToAnalytics(v.gSimplifyStitch);
        dialog.SetUseTolerantEdges(v.gUseTolerantEdges);
        dialog.SetVolumeCheck(2);
        if (dialog.Manage() == 1) {
            v.gMaxStitchGapSize = dialog.GetMaxStitchGapSize();
            v.gMaxHealGapSize = dialog.GetMaxHealGapSize();
            v.gSimplifyStitch = dialog.GetSimplifyToAnalytics();
            v.gUseTolerantEdges = dialog.GetUseTolerantEdges();
        }
    }
    v.joinOptionsBusy = false;
    return 1;
}

} // namespace surfacejoin

short SURFUIO_SurfaceOptions(short)
{
    if (SURF_OptionState() != -1) return 0;
    double tolerance = SurfFitTolerance;
    // The number dialog takes no limits: a typed value outside them is
    // refused here and the tolerance stays.
    if (Calc(ISTR_Text(kFitToleranceTitle).c_str(), kFitToleranceLow, kFitToleranceHigh, &tolerance) != 0 &&
        std::isfinite(tolerance) && tolerance >= kFitToleranceLow && tolerance <= kFitToleranceHigh)
        SurfFitTolerance = tolerance;
    return 1;
}

short AutoBlendTrimOptions(short code)
{
    SurfaceToolValues& v = SURF_ToolValues();
    heldOption(code, v.lastBlendTrimID, v.gBlendTrim, kTrimmedFillet);
    return 0;
}

short DraftSurfaceOptions(short code)
{
    SurfaceToolValues& v = SURF_ToolValues();
    heldOption(code, v.lastOptionID, v.gDraftSurfaceDerivatives, kKeepDerivatives);
    return 0;
}

void QBKnots(char (*fields)[255], const unsigned char*, unsigned char, short)
{
    double count = 0;
    if (fields == nullptr || std::sscanf(fields[0], "%lf", &count) != 1 || !std::isfinite(count)) return;
    // A count a short cannot hold is no count.
    if (std::fabs(count) > 32767) return;
    SURF_ToolValues().gNumKnots = static_cast<short>(std::trunc(count));
}

void AddBranchLinks(ASurfClass* surface, qozList& curves)
{
    if (surface == nullptr) return;
    for (long i = 0; i < curves.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&curves, i)) LINK_AddPCLink(e, surface, LINK_BRANCHED_SURF, 0, 1);
}

qozList& AddExplodedEdges(qozList& entities)
{
    for (long i = 0; i < entities.Count(); ++i) {
        EntData* e = LINK_ListEntity(&entities, i);
        if (e == nullptr || e->m_flags.type != ENT_KERNEL_CURVE || e->m_flags.subType != kEdgeCurveKind) continue;
        if (thelist != nullptr) thelist->Insert(e);
        e->Undo(UNDO_REMOVE, 0);
    }
    return entities;
}

ASurfClass* CreateDataClass()
{
    ASurfClass* surface = SURFU_GetNewSurface(ASURF_PLANE_ISECT);
    if (surface == nullptr) return nullptr;
    surface->m_flags.SetSubType(ASURF_PLANE_ISECT);
    surface->m_flags.ownerKind = 1;
    surface->Block().S1 = kPlaneIsectS1;
    if (thelist != nullptr) thelist->Insert(surface);
    return surface;
}
