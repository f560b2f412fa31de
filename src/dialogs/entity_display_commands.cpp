// The resolution, simplify and direction commands of the Edit menu.
#include "dialogs/entity_display_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/prompt.h"
#include "dialogs/object_resolution_dialog.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/property_commands.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/point.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "ui/message_box.h"
#include "dialogs/edit_object/edit_dialog.h"

namespace {

// Three commands change the selected, shown objects, each as one undo list. The resolution command
// merges the objects' values into a modal dialog, gathers the reply in a ResolutionAnswer and
// writes only the values flagged as changed. Simplification builds a replacement first, puts it
// into thelist and retires the original by a saved flag, while SimplifyCounts collects the figures
// for the closing report. Reversal records undo by kind and then turns the object in place.
// Objects are erased before they change and drawn again afterwards.
constexpr unsigned kNothingSelected = 696, kResolutionUndo = 899, kDirectionUndo = 900, kSimplifyUndo = 4980,
                   kReportTitle = 4743, kExamined = 4981, kCurvesWord = 4982, kOfThem = 4983, kSimplifiedWord = 4984,
                   kFacesWord = 4985, kFreeFormWord = 4986, kAnalyticWord = 4987;
// The class of every curve kind.
constexpr EntType kCurveKind = static_cast<EntType>(1);
// A curve this short is a point.
constexpr double kPointLength = 1e-7;
constexpr double kSimplifyTolerance = 0.001;
// The flag record of undo that reverses a direction again.
constexpr UndoFlagType kDirectionFlag = 9;

std::string text(unsigned id) { return ISTR_Text(id); }

bool takesResolution(const EntData* e)
{
    // These are the kinds that applyResolution and the dialog's merge loop can handle; a kind
    // added here needs a look at both.
    const EntType kind = e->ClassType();
    return kind == kCurveKind || kind == ENT_SOLID || kind == ENT_POLYGON || kind == ENT_FREEFORM_SURFACE;
}

void entEditUpdate()
{
    DLG_EntEditUpdate(0);
}

// What the dialog answered, with the changed flags.
struct ResolutionAnswer {
    // A value counts only while its own changed flag is set, because a mixed value arrives as 255
    // here or as a negative number in the fields below.
    unsigned char resolution = 0;
    short u = 0, v = 0, silhouettes = 0, precise = 0, even = 0;
    short resolutionChanged = 0, uChanged = 0, vChanged = 0, silhouettesChanged = 0, preciseChanged = 0,
          evenChanged = 0;
    bool anyChanged() const
    {
        return resolutionChanged || uChanged || vChanged || silhouettesChanged || preciseChanged || evenChanged;
    }
};

void applyResolution(EntData* e, const ResolutionAnswer& a)
{
    // Undo and erasing come before the first write: both need the object as it still is.
    e->Undo(UNDO_FLAGS, 0);
    e->DrawAllWindows(0);
    const EntType kind = e->ClassType();
    if (kind == ENT_SOLID) {
        auto* s = static_cast<SolidClass*>(e);
        // The solid's definition holds its isoline counts and display method.
        if (a.uChanged || a.vChanged || a.silhouettesChanged || a.preciseChanged) s->Undo(UNDO_MISC_DATA, 0);
        if (a.uChanged) s->data.isoU = a.u;
        if (a.vChanged) s->data.isoV = a.v;
        if (a.silhouettesChanged) s->DisplayMethod(a.silhouettes);
        if (a.preciseChanged) s->UsePreciseFacets(a.precise);
    } else if (kind == ENT_FREEFORM_SURFACE) {
        auto* s = static_cast<ASurfClass*>(e);
        if (a.uChanged) s->Block().S3 = a.u;
        if (a.vChanged) s->Block().S4 = a.v;
        if (a.silhouettesChanged) s->DisplayMethod(a.silhouettes);
        if (a.preciseChanged) s->UsePreciseFacets(a.precise);
    } else if (kind == kCurveKind && a.evenChanged) {
        static_cast<CurveClass*>(e)->SetEvenDistribution(a.even);
    }
    const bool polygon = kind == ENT_POLYGON;
    // One branch at most runs. A precise-facet change without a new resolution sets the present
    // resolution again, as does a polygon; isoline or silhouette changes alone just recalculate
    // the display points. A curve whose even distribution alone changed takes none of them.
    if (a.resolutionChanged) {
        e->SetResolution(a.resolution);
    } else if (a.preciseChanged || polygon) {
        e->SetResolution(e->m_flags.resolution);
        if (polygon) e->CalcDisplayPts(1, 0);
    } else if (a.uChanged || a.vChanged || a.silhouettesChanged) {
        e->CalcDisplayPts(1, 0);
    }
    e->DrawAllWindows(1);
}

short decalRegen(EntData* decal, void*)
{
    // LINK_ForEachParent calls this for the surface's decal links; the answer is 1 even when the
    // partner is null or of another type.
    if (decal != nullptr && decal->m_flags.type == ENT_RENDER_DECAL) {
        decal->DrawAllWindows(0);
        decal->Regen();
        decal->DrawAllWindows(1);
    }
    return 1;
}

// Simplification totals.
struct SimplifyCounts {
    long curves = 0, curvesSimplified = 0;
    // The free-form faces are part of the total, not an addition to it.
    long faces = 0, freeFormFaces = 0, becameAnalytic = 0;
    bool bodies = false;
};

void replaceCurve(EntData* curve, EntData* replacement, SimplifyCounts& counts)
{
    thelist->Insert(replacement);
    replacement->Undo(UNDO_REMOVE, 0);
    // The links are saved before LINK_ReplaceLinks moves them to the replacement; afterwards the
    // curve would no longer show what undo has to restore.
    if (undo != nullptr) undo->SaveReplaceLinks(curve, replacement);
    LINK_ReplaceLinks(curve, replacement);
    curve->DrawAllWindows(0);
    // Through its undo the curve becomes owned: kept, drawn no more.
    ENTU_SaveWhichFlag(curve, 2);
    replacement->DrawAllWindows(1);
    ++counts.curvesSimplified;
}

void simplifyCurve(CurveClass* curve, SimplifyCounts& counts)
{
    ++counts.curves;
    // A length of 2e-7 goes to the simplifier, and if that finds nothing the curve counts as
    // examined but stays. A length of 5e-8 skips the simplifier and becomes a point.
    if (curve->GetCurveLength(0, 1) > kPointLength) {
        CurveClass* simpler = nullptr;
        if (CURVE_SimplifyCurve(curve, &simpler, kSimplifyTolerance) && simpler != nullptr)
            replaceCurve(curve, simpler, counts);
        return;
    }
    Pt3D at;
    curve->CalcOnePoint(1, 0.0, &at, nullptr);
    replaceCurve(curve, new PointClass(at), counts);
}

void simplifyBody(EntData* e, SimplifyCounts& counts)
{
    counts.bodies = true;
    // The kernel works on a copy, so the original is untouched until the result proves better.
    EntData* copy = e->Copy(Matrix4());
    if (copy == nullptr) return;
    // As read below, the entries are the free-form faces before, the other faces before, and the
    // free-form faces left. With 5, 7 and 2 the totals grow by 12 faces, 5 free-form and 3 turned
    // analytic.
    long faces[4] = {0, 0, 0, 0};
    const short done = GEI_SimplifyBody(copy, faces);
    counts.faces += faces[0] + faces[1];
    counts.freeFormFaces += faces[0];
    // A body with as many free-form faces as before gains nothing. Its copy is still outside
    // thelist and the undo records, so it can be deleted at the end.
    if (done != 0 && faces[2] < faces[0]) {
        counts.becameAnalytic += faces[0] - faces[2];
        thelist->Insert(copy);
        copy->Undo(UNDO_REMOVE, 0);
        e->DrawAllWindows(0);
        ENTU_SaveWhichFlag(e, 1);
        copy->DrawAllWindows(1);
        return;
    }
    delete copy;
}

std::string simplifyReport(const SimplifyCounts& c)
{
    char buffer[1024] = "";
    std::string report;
    if (c.bodies && c.faces > 0) {
        std::snprintf(buffer, sizeof buffer, "%s %ld %s.%c%s %ld %s %ld %s.", text(kExamined).c_str(), c.faces,
                      text(kFacesWord).c_str(), ' ', text(kOfThem).c_str(), c.freeFormFaces,
                      text(kFreeFormWord).c_str(), c.becameAnalytic, text(kAnalyticWord).c_str());
        report += buffer;
    }
    if (c.curves > 0) {
        std::snprintf(buffer, sizeof buffer, "%c%s %ld %s%c%s %ld %s.", ' ', text(kExamined).c_str(), c.curves,
                      text(kCurvesWord).c_str(), ' ', text(kOfThem).c_str(), c.curvesSimplified,
                      text(kSimplifiedWord).c_str());
        // The curve sentence is formatted with a leading blank to part it from the body sentence;
        // standing alone, it starts one character later to drop that blank.
        report += report.empty() ? std::string(buffer + 1) : std::string(buffer);
    }
    return report;
}

}  // namespace

void ENTLIST_ChangeResolution()
{
    std::vector<EntData*> chosen;
    for (EntData* e : ENTLIST_SelectedShownEntities())
        if (takesResolution(e)) chosen.push_back(e);
    if (chosen.empty()) return;
    ResolutionAnswer a;
    {
        // The block ends the dialog's life before any object is changed; the answer has been
        // copied out by then.
        qozObjectResDlgC dialog(0, QOZ_DLG_MODAL);
        for (EntData* e : chosen) {
            dialog.MergeResolution(static_cast<unsigned char>(e->GetResolution()));
            const EntType kind = e->ClassType();
            if (kind == ENT_SOLID) {
                auto* s = static_cast<SolidClass*>(e);
                dialog.MergeUVSil(static_cast<unsigned short>(s->data.isoU), static_cast<unsigned short>(s->data.isoV),
                                  s->DisplayMethod(), s->UsePreciseFacets());
            } else if (kind == ENT_FREEFORM_SURFACE) {
                auto* s = static_cast<ASurfClass*>(e);
                dialog.MergeUVSil(static_cast<unsigned short>(s->Block().S3), static_cast<unsigned short>(s->Block().S4),
                                  s->DisplayMethod(), s->UsePreciseFacets() ? 1 : 0);
            } else if (kind == kCurveKind) {
                dialog.MergeEvenDistribution(static_cast<CurveClass*>(e)->QryEvenDistribution() ? 1 : 0);
            }
        }
        // Leaving here precedes InitList, so a cancelled dialog adds no undo command.
        if (dialog.Manage() != 1) return;
        a.resolution = dialog.GetResolution(&a.resolutionChanged);
        a.u = dialog.GetU(&a.uChanged);
        a.v = dialog.GetV(&a.vChanged);
        a.silhouettes = dialog.GetShowSilhouettes(&a.silhouettesChanged);
        a.precise = dialog.GetDoPrecise(&a.preciseChanged);
        a.even = dialog.GetEvenDistribution(&a.evenChanged);
    }
    // A value left mixed is no change.
    if (a.resolution == 255) a.resolutionChanged = 0;
    // Zero passes these tests and is applied as a real value; only a negative number withdraws the
    // change.
    if (a.u < 0) a.uChanged = 0;
    if (a.v < 0) a.vChanged = 0;
    if (a.silhouettes < 0) a.silhouettesChanged = 0;
    if (a.precise < 0) a.preciseChanged = 0;
    if (a.even < 0) a.evenChanged = 0;
    if (!a.anyChanged()) return;
    if (undo != nullptr) undo->InitList(text(kResolutionUndo).c_str(), 1);
    for (EntData* e : chosen) applyResolution(e, a);
    if (undo != nullptr) undo->CloseList();
    entEditUpdate();
}

void ENTLIST__SimplifyEntity()
{
    if (thelist == nullptr) return;
    SimplifyCounts counts;
    if (undo != nullptr) undo->InitList(text(kSimplifyUndo).c_str(), 1);
    for (EntData* e : ENTLIST_SelectedShownEntities()) {
        const EntType kind = e->ClassType();
        if (kind == kCurveKind) simplifyCurve(static_cast<CurveClass*>(e), counts);
        else if (kind == ENT_SOLID || kind == ENT_FREEFORM_SURFACE) simplifyBody(e, counts);
    }
    if (undo != nullptr) undo->CloseList();
    const std::string report = simplifyReport(counts);
    // The alert waits until the undo list is closed, and is left out when no curve and no body
    // face was examined.
    if (!report.empty()) SYS_AlertDialog(1, report.c_str(), text(kReportTitle).c_str());
}

void ChangeSurfDirection(ASurfClass* surface)
{
    if (surface == nullptr) return;
    surface->ChangeDirection();
    // The surface must be turned first, since the decals are regenerated on its new direction.
    LINK_ForEachParent(surface->Links(), LINK_RENDER_DECAL, decalRegen, nullptr);
}

void ENTLIST_ChangeDirection()
{
    const std::vector<EntData*> chosen = ENTLIST_SelectedShownEntities();
    if (chosen.empty()) {
        PROMPT_Message(1, 2, text(kNothingSelected).c_str());
        return;
    }
    if (undo != nullptr) undo->InitList(text(kDirectionUndo).c_str(), 1);
    for (EntData* e : chosen) {
        // The flags are recorded for every selected object; the cases below add what their kind
        // needs beyond that.
        e->Undo(UNDO_FLAGS, 0);
        e->DrawAllWindows(0);
        switch (int(e->ClassType())) {
        case int(kCurveKind): {
            e->Undo(UNDO_FLAG, kDirectionFlag);
            auto* curve = static_cast<CurveClass*>(e);
            curve->Direction(0);
            curve->DrawAllWindows(1);
            curve->Direction(1);
            break;
        }
        case ENT_SURFACE:
            e->Undo(UNDO_FLAG, kDirectionFlag);
            e->ChangeDirection();
            LINK_SetRegenDue(0, e);
            break;
        case ENT_MESH:
            e->Undo(UNDO_FLAG, kDirectionFlag);
            e->ChangeDirection();
            break;
        case ENT_FREEFORM_SURFACE:
            e->Undo(UNDO_FLAG, kDirectionFlag);
            ChangeSurfDirection(static_cast<ASurfClass*>(e));
            break;
        case ENT_POLYGON:
            e->Undo(UNDO_FLAG, kDirectionFlag);
            // Reversing a polygon needs its points on record as well as the direction flag.
            e->Undo(UNDO_PTS, 0);
            e->ChangeDirection();
            LINK_SetRegenDue(0, e);
            break;
        case ENT_LIGHT:
            // A distant light or a spot turns about its location, an area
            // light turns its face: its data, points and face are recorded.
            e->Undo(UNDO_MISC_DATA, 0);
            e->ChangeDirection();
            break;
        // Other kinds, solids among them, keep their direction and are merely drawn again.
        default: break;
        }
        e->DrawAllWindows(1);
    }
    if (undo != nullptr) undo->CloseList();
    entEditUpdate();
    // Regeneration comes last, when every object has been turned and marked; without the
    // preference the marks simply remain due.
    if (PREFS_AutoRegen()) LINKUIO_RegenAll(0);
}
