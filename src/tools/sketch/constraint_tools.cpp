// The constraint palette and its tools.
#include "tools/sketch/constraint_tools.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/solid.h"
#include "dimensions/dimension_record.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "sketch/auto_constraints.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "tools/sketch/dimension_animation_dialog.h"
#include "ui/message_box.h"

namespace {

// Texts: instructions, undo names, alerts and their titles.
constexpr unsigned kHorizontalPick = 4832, kHorizontalUndo = 4833, kVerticalPick = 4834, kVerticalUndo = 4835,
                   kFixedPick = 4836, kFixedUndo = 4837, kTangentPick = 4838, kTangentUndo = 4839,
                   kConcentricPick = 4840, kConcentricUndo = 4841, kSymmetricAxisPick = 4842,
                   kSymmetricFirstPick = 4843, kSymmetricSecondPick = 4844, kSymmetricUndo = 4845,
                   kSymmetricMismatch = 4846, kSymmetricTitle = 4847, kParallelFirstPick = 4848,
                   kParallelSecondPick = 4849, kParallelUndo = 4850, kColinearFirstPick = 4851,
                   kColinearSecondPick = 4852, kColinearUndo = 4853, kPerpFirstPick = 4857, kPerpSecondPick = 4858,
                   kPerpUndo = 4859, kEqualListPick = 4860, kEqualReferencePick = 4861, kEqualUndo = 4862,
                   kOffsetFirstPick = 4863, kOffsetSecondPick = 4864, kOffsetUndo = 4865, kCoincidentFirstPick = 4869,
                   kCoincidentFirstPoint = 4870, kCoincidentSecondPick = 4871, kCoincidentSecondPoint = 4872,
                   kCoincidentUndo = 4873, kAnimatePick = 4875, kAutoPick = 4877, kSketchPick = 4879,
                   kNoSketch = 5008, kSketchTitle = 5009, kEditingView = 5015, kOffsetLabel = 222;
constexpr unsigned kPaletteName = 4430;
// Selection type codes.
constexpr short kAnyCurve = 1, kSurface = 2, kSolid = 4, kPoint = 8, kLine = 9, kCircle = 10, kKernelSurface = 15,
                kDimension = 33;
constexpr unsigned char kDistanceField = 11;
constexpr short kAlertOneButton = 1;
// Inclusive range of solid subtypes that adoptFeatures takes over: 212, 213 and 214 pass, 211 and
// 215 do not.
constexpr unsigned char kHoleAndBossFirst = 212, kHoleAndBossLast = 214;
constexpr short kFeatureProfileLink = 124;
constexpr short kPaletteX = 100, kPaletteY = 140, kItemWidth = 30, kItemHeight = 24;

// Zero until DCM_SketchUIO has set the starting offset distance. The flag keeps later runs from
// overwriting a distance that has changed since then.
short gInitValues = 0;

std::string text(unsigned n) { return ISTR_Text(n); }
void prompt(unsigned n) { PROMPT_Message(kPromptInstruction, 0, text(n).c_str()); }
void alert(unsigned message, unsigned title)
{
    SYS_AlertDialog(kAlertOneButton, text(message).c_str(), text(title).c_str());
}
void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}
void setOptionHook(short (*hook)(short))
{
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(hook);
}

// Both parts count: the active flag alone is not enough, since the tools also need the sketch
// entity itself.
bool sketchActive() { return sketchData.active != 0 && sketchData.sketchEnt != nullptr; }

// The selection's current request with the given types as the only ones.
SelectStruct request(std::initializer_list<short> types)
{
    // Starts from a copy of the selection's defaults, so the counts and pick options a tool does
    // not set keep their default values. The call with type 0 empties the mask before the wanted
    // types are switched on.
    SelectStruct r = gSelect != nullptr ? gSelect->defaults : SelectStruct();
    ENTSEL_SetMask(r.typeMask, 0, 0);
    for (short t : types) ENTSEL_SetMask(r.typeMask, t, 1);
    return r;
}
// Solid picks take edges, locked entities may be picked, and the sketch
// pick filter is off.
void constraintPicks(SelectStruct& r)
{
    r.pickParts = PICK_PART_EDGES;
    r.pickLocked = 1;
    r.constraintMode = 0;
}

// What a tool keeps of a pick after the selection is cleared. The id and point are copies, the
// entity is a plain pointer that is not owned, and id 0 means the entity as a whole instead of one
// of its edges.
struct Picked {
    EntData* ent = nullptr;
    long id = 0;
    Pt3D point;
};

// One pick: the first selected record, its first sub-entity id and point.
// False (nothing created) when no entity was picked or a tool was chosen.
bool pick(unsigned instruction, SelectStruct& r, Picked* out, qozList* all = nullptr)
{
    if (gSelect == nullptr) return false;
    prompt(instruction);
    // The selection is left standing on success and on failure alike. The callers clear it
    // themselves, because some still read its count or further records after this returns.
    const bool got = gSelect->GetSelect(r, 1, false);
    if (!got || NewOption != 0 || gSelect->Count() < 1) return false;
    const SelectInfoStruct& rec = gSelect->Record(0);
    out->ent = rec.ent;
    // Only a positive first part id is taken over. A record without parts, or with a first id of 0
    // or -1, gives 0.
    out->id = rec.partCount > 0 && rec.partIds != nullptr && rec.partIds[0] > 0 ? rec.partIds[0] : 0;
    out->point = rec.points[0];
    // The list has to be filled here, while the selection still holds the records; several callers
    // deselect right after the pick and then walk the list.
    if (all != nullptr) ENTSel_MakeQList(nullptr, 1, all);
    return out->ent != nullptr;
}

// What the tools end a constraint with: shown in every window and held by
// the numeric entry bar when it passes its flags.
void show(DCMClass* c, bool accepted)
{
    if (!accepted) return;
    c->DrawAllWindows(1);
    QBAR_Hilite(c);
}

// One constraint of the kind between two picked entities, one command.
// `alwaysHeld`: the numeric entry bar takes it even when it is not shown
// (the offset whose distance the user types next).
DCMClass* between(short kind, const Picked& a, const Picked& b, unsigned undoName, double value = 0.0,
                  bool alwaysHeld = false)
{
    // The value stays 0 for kinds without a distance; the offset tool passes its own. The edge ids
    // come straight from the picks, so 0 ties the whole entity.
    auto* c = new DCMClass(kind);
    c->value = value;
    c->edgeId1 = a.id;
    c->edgeId2 = b.id;
    // The constraint ties the curves themselves and not points on them, so both point ids carry
    // the no-point mark.
    c->pointId1 = c->pointId2 = kDcmNoPoint;
    c->Regen();
    // The command is opened just before the insertion and closed whether or not the constraint was
    // accepted, so a refusal leaves no command open for the next tool to fall into.
    SKETCH_OpenUndo(undoName);
    const bool accepted = DCM_InsertConstraint(c, {a.ent, b.ent});
    DCM_CloseConstraintCommand();
    if (alwaysHeld) {
        if (accepted) c->DrawAllWindows(1);
        QBAR_Hilite(c);
    } else {
        show(c, accepted);
    }
    return c;
}

// The common loop of the tools that tie two picked entities.
template <typename Make>
void twoPicks(unsigned first, unsigned second, SelectStruct r1, SelectStruct r2, Make make)
{
    // The requests come in by value, so these settings do not reach the caller's copies.
    constraintPicks(r1);
    constraintPicks(r2);
    while (NewOption == 0 && gSelect != nullptr) {
        Picked a, b;
        const bool gotA = pick(first, r1, &a);
        deselectAll();
        // A failed first pick goes back to the loop test: a newly chosen tool ends the loop there,
        // anything else asks for the first entity again.
        if (!gotA) continue;
        const bool gotB = pick(second, r2, &b);
        deselectAll();
        // Compares entities and not part ids, so two edges of the same solid count as one entity
        // and the pair is dropped. The next pass starts over with the first pick.
        if (!gotB || a.ent == b.ent) continue;
        make(a, b);
    }
}

// Every line of a pick with one constraint each, in one command.
void lineTool(unsigned instruction, unsigned undoName, DCMClass* (*add)(EntData*), short (*hook)(short))
{
    // The option hook belongs to this tool alone. It is set before the first pick and cleared
    // after the loop, since it would otherwise go on firing under the next tool.
    setOptionHook(hook);
    SelectStruct r = request({kLine});
    while (NewOption == 0 && gSelect != nullptr) {
        Picked p;
        qozList lines;
        const bool got = pick(instruction, r, &p, &lines);
        deselectAll();
        if (!got) continue;
        // One command spans the whole list: five lines picked in a box give up to five constraints
        // and a single undo step.
        SKETCH_OpenUndo(undoName);
        for (long i = 0; i < lines.Count(); ++i) add(static_cast<EntData*>(lines.Data(i)));
        DCM_CloseConstraintCommand();
    }
    setOptionHook(nullptr);
}

// The tangent and concentric tools: a box pick runs the inference over the
// selection, two single picks make at most one constraint.
void pairOrList(unsigned instruction, unsigned undoName, std::initializer_list<short> types,
                long (*list)(qozList&, short), DCMClass* (*one)(EntData*, EntData*, long, long))
{
    SelectStruct r = request(types);
    // A pair is the least that can be tied, so the request asks for two entities before the pick
    // is complete.
    r.minCount = 2;
    constraintPicks(r);
    while (NewOption == 0 && gSelect != nullptr) {
        Picked p;
        if (!pick(instruction, r, &p)) {
            deselectAll();
            continue;
        }
        SKETCH_OpenUndo(undoName);
        // The count selects the route: three or more records go to the list function, exactly two
        // to the single-pair function. The list passed is empty on purpose, because that function
        // works on the current selection, which therefore has to stay until the command is closed.
        if (gSelect->Count() > 2) {
            qozList empty;
            list(empty, 1);
        } else if (gSelect->Count() == 2) {
            const SelectInfoStruct& a = gSelect->Record(0);
            const SelectInfoStruct& b = gSelect->Record(1);
            // The same rule as in pick: a missing or non-positive part id becomes 0, the whole
            // entity.
            auto idOf = [](const SelectInfoStruct& s) {
                return s.partCount > 0 && s.partIds != nullptr && s.partIds[0] > 0 ? s.partIds[0] : 0L;
            };
            // Two records can name one entity, for example two edges of a solid. Such a pair is
            // skipped and makes no constraint.
            if (a.ent != nullptr && b.ent != nullptr && a.ent != b.ent) one(a.ent, b.ent, idOf(a), idOf(b));
        }
        DCM_CloseConstraintCommand();
        deselectAll();
    }
}

// Gives the inference the exact signature that pairOrList takes as its list function; the
// concentric one below does the same.
long tangentList(qozList& l, short u) { return AddTangentList(l, u); }
long concentricList(qozList& l, short u) { return AddConcentricList(l, u); }

// The fixed tool's end test: the end whose window position lies within the
// snap aperture of the pick; the end wins when both do.
double fixedEnd(EntData* curve, const Pt3D& at)
{
    // The result is 0.0 for the start of the line, 1.0 for its end and -1.0 for neither. Curves
    // other than lines keep -1.0, as does a call without a current view.
    double value = -1.0;
    if (curve == nullptr || curve->m_flags.type != ENT_LINE || curview == nullptr) return value;
    // Without a snap cursor the aperture falls back to 12 window units.
    const int aperture = SmartCursor != nullptr ? SmartCursor->hitRadius : 12;
    short px = 0, py = 0, sx = 0, sy = 0, ex = 0, ey = 0;
    curview->ModToWin(at, &px, &py);
    curview->ModToWin(curve->GetPts(0), &sx, &sy);
    curview->ModToWin(curve->GetPts(1), &ex, &ey);
    // Both distances must be strictly below the aperture. With 12, a pick at (100, 50) and a start
    // at (108, 45) differ by 8 and 5 and give 0.0; a start at (112, 50) differs by 12 and does not
    // count.
    if (std::abs(px - sx) < aperture && std::abs(py - sy) < aperture) value = 0.0;
    if (std::abs(px - ex) < aperture && std::abs(py - ey) < aperture) value = 1.0;
    return value;
}

void fixedTool()
{
    SelectStruct r = request({kAnyCurve});
    while (NewOption == 0 && gSelect != nullptr) {
        Picked p;
        const bool got = pick(kFixedPick, r, &p);
        deselectAll();
        // A curve that NoPreviousConstraint turns down for this kind is passed over here, before a
        // constraint or an undo command exists.
        if (!got || !NoPreviousConstraint(p.ent, nullptr, DCM_FIXED)) continue;
        auto* c = new DCMClass(DCM_FIXED);
        // The selection is already cleared at this point; the test works on the pick point copied
        // into p.
        c->value = fixedEnd(p.ent, p.point);
        c->pointId1 = c->pointId2 = kDcmNoPoint;
        c->Regen();
        SKETCH_OpenUndo(kFixedUndo);
        const bool accepted = DCM_InsertConstraint(c, {p.ent});
        DCM_CloseConstraintCommand();
        show(c, accepted);
    }
}

void animateTool()
{
    auto dialog = std::make_unique<qozDcmVcrDlgC>(nullptr, 0u, 0x8000000u);
    SelectStruct r = request({kDimension});
    // The dialog is put up once and stays up while dimensions are picked one after another. It is
    // taken down after the loop, before the unique_ptr destroys it on return.
    dialog->Manage();
    while (NewOption == 0 && gSelect != nullptr) {
        Picked p;
        const bool got = pick(kAnimatePick, r, &p);
        deselectAll();
        if (!got) continue;
        dialog->SetDimToAnimate(dynamic_cast<DimenClass*>(p.ent), 1);
    }
    dialog->Unmanage();
}

// Solids are recognised by their entity type, the two kinds of surface by their class type.
// Whatever fails this test in sketchFromPick is treated as a curve.
bool isSurfaceLike(const EntData* e)
{
    return e != nullptr && (e->m_flags.type == ENT_SOLID || e->ClassType() == kKernelSurface || e->ClassType() == kSurface);
}

// The sketch-based hole and boss features on the picked face join the new
// sketch, so that editing it edits them.
void adoptFeatures(EntData* solid, long faceId)
{
    // The feature list is built from the first history parent and not from the picked solid. If
    // that parent is no SolidClass, or no sketch entity exists, nothing is adopted.
    EntData* base = SOLIDU_GetFirstHistoryParent(solid);
    auto* baseSolid = dynamic_cast<SolidClass*>(base);
    if (baseSolid == nullptr || sketchData.sketchEnt == nullptr) return;
    qozList features;
    FEATU_BuildFeatureList(baseSolid, &features);
    for (long i = 0; i < features.Count(); ++i) {
        auto* f = dynamic_cast<SolidClass*>(static_cast<EntData*>(features.Data(i)));
        if (f == nullptr) continue;
        const unsigned char sub = f->m_flags.subType;
        // Two conditions have to hold: a subtype within 212 to 214 and the same face id as the
        // picked face. Features on other faces of the solid keep their profiles as they are.
        if (sub < kHoleAndBossFirst || sub > kHoleAndBossLast || sketch::faceId(f) != faceId) continue;
        EntData* profile = nullptr;
        if (!LINK_GetPLink(f->Links(), kFeatureProfileLink, 1, &profile) || profile == nullptr) continue;
        // A profile that already has a sketch link belongs to a sketch and is left there, so it
        // does not end up in two.
        if (LINK_FirstPartnerOfKind(profile, LINK_DIR_CHILD, LINK_SKETCH) != nullptr) continue;
        // The profile becomes the parent side of the link, which is the direction the test above
        // looks in. It then moves to the sketch's profile layer and is redrawn there.
        LINK_AddPCLink(profile, sketchData.sketchEnt, LINK_SKETCH, 0, 2);
        profile->SetLayerId(sketchData.profileLayer);
        profile->DrawAllWindows(1);
    }
}

void sketchFromPick()
{
    deselectAll();
    SelectStruct r = request({kAnyCurve, kSolid, kKernelSurface, kSurface});
    // Zero allows the pick to be finished with nothing selected, which is how the user asks for a
    // sketch on the current construction plane.
    r.minCount = 0;
    r.pickParts = PICK_PART_FACES;
    prompt(kSketchPick);
    if (gSelect == nullptr || !gSelect->GetSelect(r, 1, false) || NewOption != 0) return;
    // The reset waits until the pick has succeeded, so a cancelled pick or a newly chosen tool
    // leaves the sketch data untouched.
    sketchData.Reset();
    sketchData.existingSketch = 0;
    if (gSelect->Count() == 0) {
        // Without a construction plane the sketch lies at the model origin, with its normal along
        // z and its x axis along x.
        Pt3D normal = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
        Pt3D origin = cp != nullptr ? cp->CurLoc() : Pt3D(0, 0, 0);
        const Pt3D x = cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0);
        EnableSketchDisplay(normal, x, origin, nullptr);
        return;
    }
    const SelectInfoStruct& rec = gSelect->Record(0);
    EntData* carrier = rec.ent;
    // The curve route returns with the selection still standing, because SetSketchFromCurves is
    // given no curves of its own and reads the selected ones.
    if (!isSurfaceLike(carrier)) {
        SetSketchFromCurves(1);
        return;
    }
    const long faceId = rec.partCount > 0 && rec.partIds != nullptr ? rec.partIds[0] : 0;
    // The point is copied out of the record because the selection is cleared further down, before
    // the sketch is set up.
    Pt3D origin = rec.points[0];
    Pt3D normal;
    // A plane surface supplies its normal directly and needs no face parameters, so u and v are
    // stored as 0. A solid or kernel surface has a normal that depends on the place, which is why
    // the other branch insists on a face id.
    if (carrier->ClassType() == kSurface) {
        normal = sketch::planeSurfaceNormal(carrier);
        sketchData.faceU = sketchData.faceV = 0.0;
    } else {
        if (faceId <= 0) return;
        Pt3D closest;
        double u = 0, v = 0;
        long id = faceId;
        // Two steps: the closest-point search turns the pick into the face parameters u and v,
        // then the point and normal are evaluated at these parameters. The origin thus ends up on
        // the face even if the picked point lay slightly off it. If either step fails, no sketch
        // is started.
        if (GEI_FindClosestPoint(carrier, origin, &closest, &u, &v, &id) == 0) return;
        if (GEI_SolidPtNorm(carrier, faceId, u, v, &origin, &normal) == 0) return;
        sketchData.faceU = u;
        sketchData.faceV = v;
    }
    // The carrier, its face, layer and owner kind are recorded before the sketch display is
    // switched on, together with the flag that the sketch was placed on an entity.
    sketchData.carrier = carrier;
    sketchData.carrierFaceId = faceId;
    sketchData.carrierLayer = static_cast<short>(carrier->LayerId());
    sketchData.carrierOwnerKind = carrier->m_flags.ownerKind;
    sketchData.placedOnEntity = 1;
    deselectAll();
    Pt3D x, y;
    // The normal alone does not fix how the sketch is turned in its plane, so an x axis is derived
    // from it. The y axis is not needed afterwards.
    GetStetchAxis(&normal, &x, &y);
    EnableSketchDisplay(normal, x, origin, nullptr);
    // This has to come last: adoptFeatures links profiles to the sketch entity and gives up when
    // there is none.
    if (carrier->m_flags.type == ENT_SOLID && faceId != 0) adoptFeatures(carrier, faceId);
}

// Adapts the entry bar's callback, which receives an array of field texts, to a function that
// takes one text. The first is enough, because loadDistance sets up a single field.
void offsetQuickbar(char (*texts)[255], unsigned char const* types, unsigned char last, short live)
{
    QBDCMOffset(texts[0], types, last, live);
}

void sketchOffsetQuickbar(char (*texts)[255], unsigned char const* types, unsigned char last, short live)
{
    SketchOffsetQB(texts[0], types, last, live);
}

void loadDistance(double value, QBarCallback callback)
{
    char labels[1][255];
    // The label goes through a %s format, so a percent sign in a translated text stays plain text,
    // and one longer than 254 characters is cut off instead of running past the buffer.
    std::snprintf(labels[0], 255, "%s", text(kOffsetLabel).c_str());
    const unsigned char kinds[1] = {kDistanceField};
    // The field is loaded before the callback is activated, so the callback starts on a bar that
    // already shows the distance.
    QBAR_Load(1, labels, &value, kinds);
    QBAR_Activate(callback, 1);
}

void runItem(short item)
{
    switch (item) {
    case DCM_ItemSketch: DCM_SketchUIO(); break;
    case DCM_ItemAnimate: animateTool(); break;
    case DCM_ItemAuto: DCM_AutoConstrainUIO(); break;
    case DCM_ItemHorizontal: lineTool(kHorizontalPick, kHorizontalUndo, AddHorizontalConstraint, ShareHorizontalOptions); break;
    case DCM_ItemVertical: lineTool(kVerticalPick, kVerticalUndo, AddVerticalConstraint, AlignVerticalOptions); break;
    case DCM_ItemCoincident: DCM_CoincidentUIO(); break;
    case DCM_ItemTangent:
        pairOrList(kTangentPick, kTangentUndo, {kAnyCurve, kSolid}, tangentList, AddTangentConstraint);
        break;
    case DCM_ItemParallel: DCM_ParallelUIO(); break;
    case DCM_ItemPerpendicular: DCM_PerpUIO(); break;
    case DCM_ItemFixed: fixedTool(); break;
    case DCM_ItemConcentric:
        pairOrList(kConcentricPick, kConcentricUndo, {kCircle, kPoint, kSolid}, concentricList, AddConcentricConstraint);
        break;
    case DCM_ItemSymmetric: DCM_SymmetricUIO(); break;
    case DCM_ItemEqual: DCM_EqualUIO(); break;
    case DCM_ItemColinear: DCM_ColinearUIO(); break;
    case DCM_ItemOffset: DCM_OffsetUIO(); break;
    // Accepted and ignored; without this case the item would reach the placeholder in the default
    // branch.
    case 15: break;
    default: EVT_NotImplementedYet(); break;
    }
}

}  // namespace

// The next run of the sketch tool then sets the starting offset distance afresh from the default
// unit.
void DCMTOOLS_ResetState() { gInitValues = 0; }

void DCM_menu()
{
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, kPaletteX, kPaletteY);
    palette->SetGeometry1D(PopUpClass::OneRow, kItemWidth, kItemHeight);
    palette->SetMenuID(kConstraintPaletteId);
    palette->InternalNameStr = "Constraints:";
    // Set before the palette is filled, because SKETCH_FillPalette is not given a palette and has
    // to find it through this pointer.
    DCMpopup = palette;
    SKETCH_FillPalette(sketchActive() ? 15 : 2);
    palette->SetName(text(kPaletteName).c_str());
    if (palette->Create(0) == 0) {
        // The pointer is cleared along with the deletion, so the null tests in DCM_uio hold when
        // creation fails.
        DCMpopup = nullptr;
        delete palette;
        return;
    }
    if (globals != nullptr) {
        // Slots are numbered from 1 and the arrays from 0, hence the minus one. The window is
        // entered as not shown, so the palette starts hidden.
        globals->inputWinSysId[kConstraintPaletteSlot - 1] = palette->WinId;
        globals->inputWinShown[kConstraintPaletteSlot - 1] = 0;
    }
}

void DCM_uio()
{
    while (NewOption == 0) {
        // Without a palette both values stay 0.
        short item = 0, second = 0;
        if (DCMpopup != nullptr) DCMpopup->GetCurOption(&item, &second);
        // The sketch and coincident tools start from the selection as it is.
        if (item != DCM_ItemSketch && item != DCM_ItemCoincident) deselectAll();
        // Items after the animation one work on an open sketch. Without one the user gets an
        // alert, the palette is switched to the sketch item, and the sketch tool runs in this same
        // pass.
        if (item > DCM_ItemAnimate && !sketchActive()) {
            alert(kNoSketch, kSketchTitle);
            if (DCMpopup != nullptr) DCMpopup->SetCurOption(DCM_ItemSketch, second);
            item = DCM_ItemSketch;
        }
        runItem(item);
        // Lets the palette report a change of item before the loop tests NewOption again.
        if (DCMpopup != nullptr) DCMpopup->CheckNewOption();
        // Making a sketch is a one-shot command.
        if (NewOption == 0 && item == DCM_ItemSketch) {
            MENU_SetArrowTool();
            break;
        }
    }
}

void DCM_SketchUIO()
{
    // Runs ahead of the early returns below, so the offset tool gets its starting distance even if
    // this call opens no sketch. Unit 4 starts at 10 and unit 5 at 1, each converted from that
    // unit; other units keep the value gDCMOffset already has.
    if (gInitValues == 0) {
        const short unit = UNIT_GetDefUnits();
        if (unit == 4) gDCMOffset = UNIT_ConvertFrom(10.0, 4);
        else if (unit == 5) gDCMOffset = UNIT_ConvertFrom(1.0, 5);
        gInitValues = 1;
    }
    if (sketchData.active != 0) return;
    if (ENT_State().activeAuxView != nullptr) {
        alert(kEditingView, kSketchTitle);
        return;
    }
    // Entities selected beforehand are tried first. If they yield a sketch the tool is done
    // without a prompt, otherwise it goes on to ask for a plane, face or curves.
    if (ENTSEL_GetFlagCount(1) != 0 && SetSketchFromCurves(1) != 0) return;
    // Set to zero together with the entry bar's value, so the stored offset and the one on display
    // agree from the start.
    sketchData.planeOffset = 0.0;
    loadDistance(0.0, sketchOffsetQuickbar);
    sketchFromPick();
    // sketchFromPick has many early returns. Releasing the bar here, after the call, covers them
    // all, so no callback outlives the tool.
    QBAR_Activate(nullptr, 1);
}

void DCM_CoincidentUIO()
{
    // Two or more entities selected beforehand are tied as a list at once, without asking for
    // points. The empty list stands for the selection, which is cleared only after the call.
    if (ENTSEL_GetFlagCount(1) != 0 && gSelect != nullptr && gSelect->Count() > 1) {
        qozList empty;
        AddCoincidentList(empty, 1, -1.0);
        deselectAll();
        return;
    }
    SelectStruct r = request({kAnyCurve, kSurface, kSolid});
    constraintPicks(r);
    while (NewOption == 0 && gSelect != nullptr) {
        Picked a, b;
        const bool gotA = pick(kCoincidentFirstPick, r, &a);
        // A box pick takes the same route as a selection made beforehand; a single entity goes on
        // to the point prompts.
        if (gotA && gSelect->Count() > 1) {
            qozList empty;
            AddCoincidentList(empty, 1, -1.0);
            deselectAll();
            return;
        }
        if (!gotA) {
            deselectAll();
            continue;
        }
        // Points are given on the picked entity only.
        if (SmartCursor != nullptr) SmartCursor->selFilter = 2;
        Pt3D p1, p2;
        long count = 1;
        short button = 0;
        Pt3D buffer[2];
        prompt(kCoincidentFirstPoint);
        EVT_GetModelPts(&count, buffer, 2, 1, &button, 0, nullptr);
        p1 = buffer[0];
        // The steps from here to the filter reset are nested and record their outcome in this flag
        // instead of leaving the loop pass early. A jump out would leave the cursor limited to
        // picked entities for whatever tool comes next.
        bool gotB = false;
        if (NewOption == 0 && count >= 1) {
            // The first entity stays selected until its point is given, since the cursor filter
            // depends on it, and is released before the second pick.
            deselectAll();
            gotB = pick(kCoincidentSecondPick, r, &b);
            if (gotB && NewOption == 0) {
                count = 1;
                prompt(kCoincidentSecondPoint);
                EVT_GetModelPts(&count, buffer, 2, 1, &button, 0, nullptr);
                p2 = buffer[0];
                gotB = NewOption == 0 && count >= 1;
            }
        }
        if (SmartCursor != nullptr) SmartCursor->selFilter = 0;
        deselectAll();
        if (NewOption != 0 || !gotB || a.ent == b.ent) continue;
        SKETCH_OpenUndo(kCoincidentUndo);
        // The id from the pick is resolved to the edge's own curve, because the tests and the
        // point lookups below need a curve and not the solid it belongs to.
        EntData* c1 = DCM_GetCurveEdge(a.ent, a.id);
        EntData* c2 = DCM_GetCurveEdge(b.ent, b.id);
        auto fits = [](EntData* e) {
            return e != nullptr && (e->ClassType() == 1 || e->ClassType() == kPoint || e->ClassType() == kSurface);
        };
        if (!fits(c1) || !fits(c2)) {
            // No constraint exists yet on this path, so just the undo command opened above is
            // closed.
            SKETCH_CloseUndo();
            continue;
        }
        auto* c = new DCMClass(DCM_COINCIDENT);
        c->edgeId1 = a.id;
        c->edgeId2 = b.id;
        // Returns the curve parameter of the given point, or 0 for a surface, a failed projection
        // or a point off the curve. The point counts as on the curve within 0.0001: at a distance
        // of 0.00005 the parameter is used, at 0.01 the result is 0.
        auto param = [](EntData* curve, const Pt3D& p) {
            if (curve->ClassType() == kSurface) return 0.0;
            auto* k = dynamic_cast<CurveClass*>(curve);
            Pt3D foot, tangent;
            double t = 0.0;
            if (k == nullptr || !k->ProjectPoint(0, p, &foot, &tangent, &t)) return 0.0;
            return (foot - p).length() < 0.0001 ? t : 0.0;
        };
        c->param1 = param(c1, p1);
        c->param2 = param(c2, p2);
        // The ids are looked up on the resolved curves, the same ones the parameters were measured
        // on.
        c->pointId1 = DIMEN_PtToId(c1, p1);
        c->pointId2 = DIMEN_PtToId(c2, p2);
        if (DCM_InsertConstraint(c, {a.ent, b.ent})) c->DrawAllWindows(1);
        DCM_CloseConstraintCommand();
    }
}

void DCM_ParallelUIO()
{
    twoPicks(kParallelFirstPick, kParallelSecondPick, request({kAnyCurve, kSolid}), request({kAnyCurve, kSolid}),
             [](const Picked& a, const Picked& b) { between(DCM_PARALLEL, a, b, kParallelUndo); });
}

void DCM_PerpUIO()
{
    // The two requests differ: the first entity has to be a line, while the second may be a line,
    // another curve or an edge of a solid.
    twoPicks(kPerpFirstPick, kPerpSecondPick, request({kLine}), request({kLine, kSolid, kAnyCurve}),
             [](const Picked& a, const Picked& b) {
                 SKETCH_OpenUndo(kPerpUndo);
                 DCMClass* c = AddPerpConstraint(a.ent, b.ent, a.id, b.id);
                 DCM_CloseConstraintCommand();
                 // AddPerpConstraint may return null, and the entry bar takes the constraint only
                 // if its own flag check passes.
                 if (c != nullptr && c->CheckFlags()) QBAR_Hilite(c);
             });
}

void DCM_ColinearUIO()
{
    twoPicks(kColinearFirstPick, kColinearSecondPick, request({kLine, kSolid}), request({kLine, kSolid}),
             [](const Picked& a, const Picked& b) { between(DCM_COLINEAR, a, b, kColinearUndo); });
}

void DCM_OffsetUIO()
{
    // The bar is loaded before the first pick and stays active across pairs. gDCMOffset is read
    // when a pair is complete, so a distance changed between two pairs applies from the next one.
    loadDistance(gDCMOffset, offsetQuickbar);
    twoPicks(kOffsetFirstPick, kOffsetSecondPick, request({kAnyCurve, kSolid}), request({kAnyCurve, kSolid}),
             [](const Picked& a, const Picked& b) { between(DCM_OFFSET, a, b, kOffsetUndo, gDCMOffset, true); });
    QBAR_Activate(nullptr, 1);
}

void DCM_SymmetricUIO()
{
    SelectStruct r = request({kLine, kSolid});
    // Each of the three picks takes exactly one entity, so a box pick cannot supply several at
    // once.
    r.minCount = r.maxCount = 1;
    constraintPicks(r);
    while (NewOption == 0 && gSelect != nullptr) {
        Picked axis, b, d;
        // pick hands the request on by reference, so each step works on its own copy and r still
        // describes the axis pick on the next pass.
        SelectStruct ra = r;
        bool got = pick(kSymmetricAxisPick, ra, &axis);
        deselectAll();
        if (!got) continue;
        SelectStruct rb = r;
        ENTSEL_SetMask(rb.typeMask, kAnyCurve, 1);
        ENTSEL_SetMask(rb.typeMask, kSolid, 2);
        got = pick(kSymmetricFirstPick, rb, &b);
        deselectAll();
        if (!got) continue;
        SelectStruct rd = rb;
        ENTSEL_SetMask(rd.typeMask, kSolid, 1);
        got = pick(kSymmetricSecondPick, rd, &d);
        deselectAll();
        if (!got) continue;
        // The two sides have to agree in type, subtype and number of definition points. A line
        // against an arc is refused here, before the undo command is opened and before the axis
        // changes.
        if (b.ent->m_flags.type != d.ent->m_flags.type || b.ent->m_flags.subType != d.ent->m_flags.subType ||
            b.ent->GetNumDefPts() != d.ent->GetNumDefPts()) {
            alert(kSymmetricMismatch, kSymmetricTitle);
            continue;
        }
        // The axis is drawn dashed from now on; its pen change belongs to the
        // constraint's command, so that one undo gives the axis its pen back.
        SKETCH_OpenUndo(kSymmetricUndo);
        axis.ent->DrawAllWindows(0);
        // The flags are saved for undo before the pen is touched; saved afterwards, they would
        // already hold the dashed style and undo could not bring the old pen back.
        axis.ent->Undo(UNDO_FLAGS, 0);
        axis.ent->m_flags.pen.SetLineStyle(static_cast<unsigned char>(LFM_Dashed_ID));
        axis.ent->m_flags.pen.SetScale(1.0f);
        axis.ent->DrawAllWindows(1);
        auto* c = new DCMClass(DCM_SYMMETRIC);
        c->edgeId1 = axis.id;
        c->edgeId2 = d.id;
        c->pointId1 = c->pointId2 = kDcmNoPoint;
        // The axis comes first in the list, followed by the two sides in the order they were
        // picked.
        const bool accepted = DCM_InsertConstraint(c, {axis.ent, b.ent, d.ent});
        DCM_CloseConstraintCommand();
        show(c, accepted);
    }
}

void DCM_EqualUIO()
{
    while (NewOption == 0 && gSelect != nullptr) {
        // Built anew on each pass, because the reference pick below narrows this same request to
        // one entity. Reused, it would limit the next list pick to one as well.
        SelectStruct r = request({kAnyCurve, kSolid});
        constraintPicks(r);
        Picked first;
        qozList list;
        bool got = pick(kEqualListPick, r, &first, &list);
        deselectAll();
        if (!got) continue;
        r.minCount = r.maxCount = 1;
        Picked reference;
        got = pick(kEqualReferencePick, r, &reference);
        deselectAll();
        if (!got || reference.ent == nullptr) continue;
        SKETCH_OpenUndo(kEqualUndo);
        for (long i = 0; i < list.Count(); ++i) {
            auto* x = static_cast<EntData*>(list.Data(i));
            // The reference may be part of the list and must not be tied to itself: four picked
            // lines that include the reference give three constraints at most.
            if (x == nullptr || x == reference.ent) continue;
            // Lines take one kind of equality constraint and other curves the second, decided for
            // each list entry on its own.
            auto* c = new DCMClass(x->m_flags.type == ENT_LINE ? DCM_EQUAL : DCM_EQUAL2);
            c->edgeId1 = first.id;
            c->edgeId2 = reference.id;
            c->pointId1 = c->pointId2 = kDcmNoPoint;
            show(c, DCM_InsertConstraint(c, {x, reference.ent}));
        }
        DCM_CloseConstraintCommand();
    }
}

void DCM_AutoConstrainUIO()
{
    SelectStruct r = request({kAnyCurve, kPoint});
    r.minCount = 2;
    while (NewOption == 0 && gSelect != nullptr) {
        Picked p;
        qozList list;
        const bool got = pick(kAutoPick, r, &p, &list);
        // The command works on the copied list, so it does not depend on the selection, which is
        // cleared afterwards whether or not the pick succeeded.
        if (got && list.Count() > 0) DCM_AutoConstrainCommand(list);
        deselectAll();
    }
}

void SKETCHTOOLS_InstallHooks()
{
    // The clean-up merely forgets the pointer and deletes nothing. The tools test DCMpopup for
    // null before using it, so they can still run afterwards.
    POPUP_SetBuilder("DCM", DCM_menu, [] { DCMpopup = nullptr; });
}
