// The bend, twist and stretch tools' loops, QuickBar callbacks and the
// bend's flip.
#include "tools/solids/warp_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"
#include "input/area_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/pick_vectors.h"
#include "tools/solids/solid_tool_support.h"
#include "tools/solids/solid_tool_values.h"
#include "ui/dialog.h"

// Holds the raw stored value, which STORE_Bind may fill through its address, so the code picks a
// bend by calling WARPTOOLS_BendKind, which checks the range first.
uint8_t LastBendSelect = 0;
int16_t LastTwistSelected = 1;

namespace {

constexpr unsigned char kBend = 50, kTwist = 51, kBendCurve = 54;
// Texts: the bar's labels, the instructions and the undo names.
constexpr unsigned kRadiusLabel = 3085, kAngleLabel = 3086, kPickBody = 3087, kPickBodyEditing = 3088,
                   kUndoBend = 3089, kTwistStartLabel = 3090, kTwistEndLabel = 3091, kPickTwisted = 3092,
                   kPickTwistAxis = 3093, kUndoTwist = 3094, kBendAxis = 4610, kPickCentred = 4711,
                   kPickCentredEditing = 4712, kPickCurveBody = 4713, kPickCurve = 4714, kCentredAxis = 5235,
                   kFirstPair = 5236, kSecondPair = 5237, kTwistKindHelp = 5340;
// Both tables are indexed by the bend kind, which is also the button's slot on the prompt line, so
// each needs kBendKinds entries in the order of the kinds.
constexpr unsigned kBendHelp[3] = {4716, 4717, 4718};
constexpr short kBendPictures[3] = {285, 321, 322};
// The twist's drop-down: pop-up menu 71 of three items.
constexpr unsigned char kTwistMenu = 71;
constexpr int16_t kTwistKinds = 3;
// Kinds 0 and 1 are handed on unchanged as the mode of SOLID_BendUIO; only kAlongCurve has a loop
// of its own. A new kind has to be told apart in BendUIO as well.
constexpr uint8_t kBendKinds = 3, kAlongCurve = 2;
// Field types of the bar: a length, an angle.
constexpr unsigned char kLengthField = 11, kAngleField = 4;
// The body point must lie this close to the point it was sought for.
constexpr double kOnBody = 1e-4;
// An axis lies on a line when both its points are this close to it.
constexpr double kOnLine = 1e-4;
// How far along the axis the body point is sought.
constexpr double kAxisProbe = 0.01;
constexpr unsigned char kDeletedBySystem = 2;
// Draw modes: erase, draw, erase to the background.
constexpr short kErase = 0, kDraw = 1, kBackground = 4;
// The prompt line raised the new option.
constexpr short kButtonOption = 2;

WarpToolValues gWarp;

using soltools::deselectAll;
using soltools::optionState;
using soltools::prompt;
using soltools::setOptionHook;
using soltools::text;
using solidpicks::dot;

// A vector of no length is handed back as it is, since it has no direction to normalise.
Pt3D unitOf(const Pt3D& v) { return v.length() > 0 ? v.normal() : v; }

// Whether p lies outside the box of the segment a-b grown by the tolerance:
// then it is no nearer the segment than that.
bool outsideBox(const Pt3D& p, const Pt3D& a, const Pt3D& b, double tolerance)
{
    // This is only a cheap first refusal: a point inside the box can still be far from the
    // segment. For a segment from (0,0,0) to (10,10,0), the point (10,0,0) passes here though it
    // is about 7.07 away, so toSegment must still decide.
    return p.x < std::min(a.x, b.x) - tolerance || p.x > std::max(a.x, b.x) + tolerance ||
           p.y < std::min(a.y, b.y) - tolerance || p.y > std::max(a.y, b.y) + tolerance ||
           p.z < std::min(a.z, b.z) - tolerance || p.z > std::max(a.z, b.z) + tolerance;
}

// The distance from p to the segment a-b.
double toSegment(const Pt3D& p, const Pt3D& a, const Pt3D& b)
{
    const Pt3D d = b - a;
    const double dd = dot(d, d);
    // The parameter t is 0 at a and 1 at b; a segment of no length gets t = 0, which avoids the
    // division by zero and measures to a.
    double t = dd > 0 ? dot(p - a, d) / dd : 0;
    // Clamping makes the ends count as ends instead of running on along the infinite line. For a =
    // (0,0,0), b = (10,0,0) and p = (13,4,0), t is 1.3, becomes 1, and the distance is 5 rather
    // than 4.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Pt3D(a + Pt3D(d.x * t, d.y * t, d.z * t) - p).length();
}

// Fills the first two fields of the QuickBar and leaves the labels of the others empty. The
// position of a field here is the index its callback reads: `first` arrives as values[0], `second`
// as values[1].
void loadBar(unsigned first, double a, unsigned char typeA, unsigned second, double b, unsigned char typeB,
             QBarCallback callback)
{
    char labels[kQBarFields][255] = {};
    // The label goes through "%s", so a percent sign in a translated text is copied and not taken
    // as a format; a label too long is cut at 254 characters.
    std::snprintf(labels[0], 255, "%s", text(first).c_str());
    std::snprintf(labels[1], 255, "%s", text(second).c_str());
    const double values[2] = {a, b};
    const unsigned char types[2] = {typeA, typeB};
    QBAR_Load(2, labels, values, types);
    QBAR_Activate(callback, 1);
}

// Writes `out` only on success, so callers load it with the value to keep beforehand. sscanf takes
// a leading number and ignores what follows: "12abc" gives 12, while an empty text or "inf" is
// refused.
bool readDouble(const char* field, double* out)
{
    double v = 0;
    if (field == nullptr || std::sscanf(field, "%lf", &v) != 1 || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool isSolid(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID; }
bool isSurface(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_FREEFORM_SURFACE; }

// Whether `e` is a bend about an axis line, and its axis line.
EntData* axisLineOf(EntData* e)
{
    if (e == nullptr) return nullptr;
    // A bend along a curve has other sub-types and is turned away here, because its second parent
    // is a curve and not an axis line.
    const bool bend = (isSolid(e) && e->m_flags.subType == kBend) || (isSurface(e) && e->m_flags.subType == ASURF_BEND);
    if (!bend) return nullptr;
    qozList parents;
    LINK_GetLinks(parents, e, LINK_DIR_PARENT, LINK_SOLID_BEND);
    // Index 1 relies on commitBend linking the body first and the axis line second; changing that
    // order there would return the body here.
    EntData* line = parents.Count() >= 2 ? LINK_ListEntity(&parents, 1) : nullptr;
    return line != nullptr && line->GetNumDefPts() >= 2 ? line : nullptr;
}

// The bend's radius, angle and mode, wherever its kind keeps them.
struct BendFields {
    double* radius;
    double* angle;
    short mode;
};
// The pointers lead into the entity's own data, so writing through them changes the bend. The
// caller must have made sure that `e` is a solid or a free-form surface, as the surface cast is
// used without a test. The slots are those SOLIDBEND_Make fills.
BendFields fieldsOf(EntData* e)
{
    if (auto* s = SOLID_Cast(e)) return {&s->data.values[0], &s->data.values[1], s->data.options[0]};
    ASurfClass* f = SURF_Cast(e);
    return {&f->Block().R1, &f->Block().R2, f->Block().S1};
}

// A change of a bend as one undo command holding its parameters and its
// axis line's points: `write` changes them, the line and the bend are
// rebuilt; when the bend cannot be, the command is undone at once and the
// bend rebuilt as it was. 1 changed, 0 undone, -1 nothing recorded.
short editBend(EntData* bend, EntData* line, const std::function<void()>& write)
{
    if (bend == nullptr || undo == nullptr) return -1;
    // The top command is remembered so that it can be compared after the list is closed; that
    // comparison is the only sign here of whether anything was recorded.
    const UndoCmd* before = undo->TopUndoCmd();
    bend->DrawAllWindows(kBackground);
    undo->InitList(text(kUndoBend).c_str(), 1);
    bend->Undo(UNDO_MISC_DATA, 0);
    if (line != nullptr) line->Undo(UNDO_PTS, 0);
    undo->CloseList();
    // With no new command on top, the UNDO_UndoCmd(1) below would take back the user's previous
    // command instead of this change. So the function leaves before `write` has touched anything
    // and only redraws the bend it had erased.
    if (undo->TopUndoCmd() == before) {
        bend->DrawAllWindows(kDraw);
        return -1;
    }
    // The old values are recorded by now, so `write` may change them. The line is rebuilt before
    // the bend because the bend has it as a parent.
    write();
    if (line != nullptr) line->Regen();
    if (bend->Regen() > 0) {
        bend->DrawAllWindows(kDraw);
        QBAR_Hilite(bend);
        return 1;
    }
    // Undoing restores the recorded data and points; the rebuilds that follow, again line before
    // bend, bring the geometry back in step with them.
    UNDO_UndoCmd(1);
    if (line != nullptr) line->Regen();
    bend->Regen();
    bend->DrawAllWindows(kDraw);
    return 0;
}

// The bar's object when it is selected.
EntData* selectedBarObject()
{
    // The bar can still name an object that has been deselected or deleted, so both flags are
    // tested before an edit or a flip is let through.
    EntData* e = QBAR_ModifyEnt(1);
    return e != nullptr && e->m_flags.selected != 0 && e->m_flags.deleted == 0 ? e : nullptr;
}

// Takes an entity out of use without freeing it. The links go first, so that its parents keep none
// to a deleted child.
void dropNew(EntData* e)
{
    LINK_RemoveLinks(e, 0, 0);
    e->SetDeleted(kDeletedBySystem);
}

// Links, rebuilds and records a new bend: body first, then the axis line
// or curve. A line made for it goes with it into the one undo command, or
// out of the document with it.
EntData* commitBend(EntData* body, EntData* bend, EntData* second, EntData* newLine)
{
    // The order of the two links is a rule: axisLineOf finds the axis line as the second parent.
    LINK_AddPCLink(body, bend, LINK_SOLID_BEND, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(second, bend, LINK_SOLID_BEND, 0, LINK_CLASS_HISTORY);
    // The bend is rebuilt before it is inserted, so one that fails, or yields no kernel entity,
    // never enters the document. A new axis line was already inserted by SOLIDBEND_Make, which is
    // why it is dropped but not deleted here.
    if (bend->Regen() <= 0 || GEI_GetEntity(bend) == nullptr) {
        dropNew(bend);
        if (bend->m_flags.deleted == 0) bend->SetDeleted(kDeletedBySystem);
        if (newLine != nullptr) dropNew(newLine);
        // The bend was never inserted: the document's list does not own it.
        if (thelist == nullptr || !thelist->Contains(bend)) delete bend;
        return nullptr;
    }
    thelist->Insert(bend);
    if (auto* solid = SOLID_Cast(bend))
        SOLIDU_PushDownLinksFonts(body, solid);
    else
        ENTU_CopyLayerFonts(body, bend);
    // All the records between InitList and CloseList form one command, so a single undo removes
    // the bend together with a line made for it and restores the body's flags.
    if (undo != nullptr) undo->InitList(text(kUndoBend).c_str(), 1);
    body->Undo(UNDO_FLAG, 2);
    bend->Undo(UNDO_REMOVE, 0);
    if (newLine != nullptr) newLine->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    body->DrawAllWindows(kErase);
    bend->DrawAllWindows(kDraw);
    if (newLine != nullptr) newLine->DrawAllWindows(kDraw);
    QBAR_Hilite(bend);
    return bend;
}

// One pick of a solid or free-form surface; the picked object and point.
bool pickBody(unsigned instruction, EntData** body, Pt3D* at)
{
    if (gSelect == nullptr) return false;
    SelectStruct request = gSelect->defaults;
    request.shiftExtends = 0;
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
    ENTSEL_SetMask(request.typeMask, ENT_FREEFORM_SURFACE, 1);
    prompt(instruction);
    // NewOption is tested even after a successful selection, since a tool or option chosen
    // meanwhile makes the pick void. The caller's loop then ends on the same variable.
    if (!gSelect->GetSelect(request, 1, false) || NewOption != 0 || gSelect->Count() == 0) return false;
    *body = gSelect->Record(0).ent;
    *at = gSelect->Record(0).points[0];
    return *body != nullptr;
}

bool twoPoints(unsigned instruction, Pt3D* points)
{
    prompt(instruction);
    long count = 2;
    short button = 0;
    Pt3D buffer[3];
    EVT_GetModelPts(&count, buffer, 3, 1, &button, 0, nullptr);
    // `points` is written only when both points are there, so a broken-off input leaves the
    // caller's array as it was.
    if (NewOption != 0 || count < 2) return false;
    points[0] = buffer[0];
    points[1] = buffer[1];
    return true;
}

void bendAlongCurveLoop()
{
    while (NewOption == 0 && gSelect != nullptr) {
        EntData* body = nullptr;
        Pt3D at;
        // A step that yields nothing starts the round again from the body, and the loop condition
        // ends the tool when a new option was the cause.
        if (!pickBody(kPickCurveBody, &body, &at)) continue;
        SelectStruct request = gSelect->defaults;
        request.shiftExtends = 0;
        ENTSEL_SetMask(request.typeMask, 1, 3);
        // The body is already held in a local pointer, so clearing the selection does not lose it,
        // and the next record 0 is the curve.
        deselectAll();
        prompt(kPickCurve);
        if (!gSelect->GetSelect(request, 1, false) || NewOption != 0 || gSelect->Count() == 0) continue;
        EntData* curve = gSelect->Record(0).ent;
        Pt3D points[4];
        // The first pair fills slots 0 and 1 and the second pair slots 2 and 3, the order
        // SOLIDBEND_MakeAlongCurve expects.
        if (!twoPoints(kFirstPair, points) || !twoPoints(kSecondPair, points + 2)) continue;
        SOLIDBEND_MakeAlongCurve(body, curve, points);
        deselectAll();
    }
}

} // namespace

WarpToolValues& WARPTOOLS_Values() { return gWarp; }
// Puts back the initialisers of the struct: a bend angle of 90 and twist angles of 0 and 90. The
// bend radius and the stretch distance live in the solid tools' values and stay untouched.
void WARPTOOLS_ResetValues() { gWarp = WarpToolValues{}; }

void WARPTOOLS_BindOptions()
{
    STORE_Bind("LastBendSelect", &LastBendSelect);
    STORE_Bind("LastTwistSelected", &LastTwistSelected);
}

uint8_t WARPTOOLS_BendKind()
{
    // The correction is written back to the variable, so a stored 7 becomes 0 for later readers
    // too. The result can therefore index the three-entry tables.
    if (LastBendSelect >= kBendKinds) LastBendSelect = 0;
    return LastBendSelect;
}

int16_t WARPTOOLS_TwistKind()
{
    // The drop-down counts from 1, so 0 is as much out of range as 4; both become 1.
    if (LastTwistSelected < 1 || LastTwistSelected > kTwistKinds) LastTwistSelected = 1;
    return LastTwistSelected;
}

EntData* SOLIDBEND_FindAxisLine(const Pt3D& first, const Pt3D& second)
{
    EntData* found = nullptr;
    if (thelist == nullptr) return nullptr;
    // Every line of the document is looked at: the walk reads each entity
    // some steps ahead, so that a long document is walked at the speed of
    // memory rather than of its latency.
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.type != ENT_LINE || e->GetNumDefPts() < 2) return;
        // The geometry first: it turns nearly every line away, and the
        // flags are asked only of a line the axis lies on.
        const Pt3D a = e->GetPts(0), b = e->GetPts(1);
        // Both axis points must lie on the same segment, so a line shorter than the axis does not
        // match, while a longer one does.
        if (outsideBox(first, a, b, kOnLine) || outsideBox(second, a, b, kOnLine)) return;
        if (toSegment(first, a, b) < kOnLine && toSegment(second, a, b) < kOnLine && e->CheckFlags())
            found = e;
    });
    return found;
}

EntData* SOLIDBEND_Make(EntData* body, const Pt3D& picked, const Pt3D& first, const Pt3D& second, short mode)
{
    if (body == nullptr || thelist == nullptr || !(isSolid(body) || isSurface(body))) return nullptr;
    // The probe lies one hundredth of the way along the axis: from (0,0,0) to (10,0,0) it is
    // (0.1,0,0). At the exact start point, often a corner or an edge, the normal could belong to
    // more than one face.
    const Pt3D probe = first + Pt3D((second.x - first.x) * kAxisProbe, (second.y - first.y) * kAxisProbe,
                                    (second.z - first.z) * kAxisProbe);
    // The face id handed in names the face to search: -1 searches them all.
    Pt3D closest;
    double u = 0, v = 0;
    long face = -1;
    // The probe counts only when it practically lies on the body. An axis drawn off the body falls
    // back to the point where the body was picked.
    if (GEI_FindClosestPoint(body, probe, &closest, &u, &v, &face) == 0 || Pt3D(closest - probe).length() >= kOnBody) {
        // The first search may have left the number of the face it found in `face`; without the
        // reset the second would look at that face alone.
        face = -1;
        if (GEI_FindClosestPoint(body, picked, &closest, &u, &v, &face) == 0) return nullptr;
    }
    Pt3D point, normal;
    // The normal at the found point becomes the bend's second axis, which fixes the side it bends
    // to. Nothing has been allocated yet, so a failure can simply return.
    if (GEI_SolidPtNorm(body, face, u, v, &point, &normal) == 0) return nullptr;
    const Pt3D axis = unitOf(second - first);
    const double radius = SOLIDTOOLS_Values().gBendRadius, angle = gWarp.gBendAngle;
    EntData* bend = nullptr;
    if (isSolid(body)) {
        auto* s = new (std::nothrow) SolidClass();
        if (s == nullptr) return nullptr;
        s->m_flags.SetSubType(kBend);
        // The bend itself keeps only the start of the axis as a point, with the direction beside
        // it in xAxis. The far end is held by the parent line.
        s->AssignPts(&first, 1);
        s->data.xAxis = axis;
        s->data.yAxis = unitOf(normal);
        // These slots (radius, angle, mode) are the ones fieldsOf reads back; the surface branch
        // uses R1, R2 and S1 for the same three, so a change has to be made in all these places.
        s->data.values[0] = radius;
        s->data.values[1] = angle;
        s->data.options[0] = mode;
        bend = s;
    } else {
        ASurfClass* f = SURFU_GetNewSurface(ASURF_BEND);
        if (f == nullptr) return nullptr;
        f->m_flags.SetSubType(ASURF_BEND);
        f->AssignPts(&first, 1);
        f->Block().axisX = axis;
        f->Block().axisY = unitOf(normal);
        f->Block().R1 = radius;
        f->Block().R2 = angle;
        f->Block().S1 = mode;
        bend = f;
    }
    EntData* line = SOLIDBEND_FindAxisLine(first, second);
    EntData* newLine = nullptr;
    if (line == nullptr) {
        newLine = new (std::nothrow) LineClass(first, second);
        if (newLine == nullptr) {
            // The bend has neither links nor a place in the document at this point, so it can be
            // deleted directly.
            delete bend;
            return nullptr;
        }
        // The line enters the document before the bend is tried; handing it to commitBend as
        // `newLine` is what gets it removed again if the bend fails. A line that was found is
        // passed only as `line` and stays in any case.
        thelist->Insert(newLine);
        line = newLine;
    }
    return commitBend(body, bend, line, newLine);
}

EntData* SOLIDBEND_MakeAlongCurve(EntData* body, EntData* curve, const Pt3D points[4])
{
    if (body == nullptr || curve == nullptr || thelist == nullptr) return nullptr;
    EntData* bend = nullptr;
    if (isSolid(body)) {
        auto* s = new (std::nothrow) SolidClass();
        if (s == nullptr) return nullptr;
        // The separate sub-type keeps these bends out of SOLIDBEND_Edit and SOLIDBEND_Flip, which
        // answer -1 for them; no radius, angle or mode is set here.
        s->m_flags.SetSubType(kBendCurve);
        bend = s;
    } else if (isSurface(body)) {
        ASurfClass* f = SURFU_GetNewSurface(ASURF_BEND_CURVE);
        if (f == nullptr) return nullptr;
        f->m_flags.SetSubType(ASURF_BEND_CURVE);
        bend = f;
    } else {
        return nullptr;
    }
    bend->AssignPts(const_cast<Pt3D*>(points), 4);
    return commitBend(body, bend, curve, nullptr);
}

short SOLIDBEND_Edit(EntData* bend, double radius, double angle)
{
    const bool isBend = (isSolid(bend) && bend->m_flags.subType == kBend) ||
                        (isSurface(bend) && bend->m_flags.subType == ASURF_BEND);
    if (!isBend) return -1;
    // The radius and angle belong to the bend alone, so no line is passed, and neither its points
    // nor its shape are recorded or rebuilt.
    return editBend(bend, nullptr, [&] {
        BendFields f = fieldsOf(bend);
        *f.radius = radius;
        *f.angle = angle;
    });
}

short SOLIDBEND_Flip(EntData* bend)
{
    EntData* line = axisLineOf(bend);
    if (line == nullptr) return -1;
    return editBend(bend, line, [&] {
        // Both ends are copied before either is written; otherwise the second SetPts would get the
        // point the first had just stored.
        const Pt3D a = line->GetPts(0), b = line->GetPts(1);
        line->SetPts(0, b);
        line->SetPts(1, a);
        BendFields f = fieldsOf(bend);
        // Only mode 1 changes sign, for example from 90 to -90; a bend in mode 0 is flipped by the
        // reversed line alone.
        if (f.mode == 1) *f.angle = -*f.angle;
    });
}

SolidClass* SOLIDTWIST_Make(EntData* solid, const Pt3D& first, const Pt3D& second, short kind)
{
    if (!isSolid(solid) || thelist == nullptr) return nullptr;
    auto* twist = new (std::nothrow) SolidClass();
    if (twist == nullptr) return nullptr;
    // A twist keeps both ends of its axis as its own points, so unlike a bend it needs no line as
    // a parent; the body is its only one.
    const Pt3D points[2] = {first, second};
    twist->AssignPts(const_cast<Pt3D*>(points), 2);
    twist->data.values[0] = gWarp.gTwistAng1;
    twist->data.values[1] = gWarp.gTwistAng2;
    // The drop-down value is stored as a number beside the two angles, in the third slot.
    twist->data.values[2] = kind;
    twist->m_flags.SetSubType(kTwist);
    FeatureCommit commit;
    commit.parent = solid;
    commit.feature = twist;
    commit.linkKind = LINK_SOLID_TWIST;
    commit.undoName = kUndoTwist;
    commit.draw = true;
    commit.redrawParent = true;
    return SOLIDU_CommitFeature(commit) == 1 ? twist : nullptr;
}

void QBBend(char values[][255], const unsigned char*, unsigned char, short live)
{
    if (values == nullptr) return;
    // The locals start from the remembered values, so a field that does not parse keeps its old
    // number while the other still takes effect.
    double radius = SOLIDTOOLS_Values().gBendRadius, angle = gWarp.gBendAngle;
    readDouble(values[0], &radius);
    readDouble(values[1], &angle);
    SOLIDTOOLS_Values().gBendRadius = radius;
    gWarp.gBendAngle = angle;
    // While the user is still typing, only the remembered values change; the rebuild and its undo
    // command wait for the call with `live` 0. An object in the bar that is no bend about an axis
    // is left alone by SOLIDBEND_Edit.
    if (live != 0) return;
    if (EntData* bend = selectedBarObject()) SOLIDBEND_Edit(bend, radius, angle);
}

void QBTwist(char values[][255], const unsigned char*, unsigned char, short)
{
    if (values == nullptr) return;
    // The remembered value is itself the target, which works because readDouble leaves it alone on
    // a text that is no number.
    readDouble(values[0], &gWarp.gTwistAng1);
    readDouble(values[1], &gWarp.gTwistAng2);
}

void QBStretch(char values[][255], const unsigned char*, unsigned char, short)
{
    if (values == nullptr) return;
    readDouble(values[0], &SOLIDTOOLS_Values().gStretchDist);
}

short BendFlipOptionCallback(short code)
{
    // Other codes and option states do nothing, and the answer is 1 in every case, whether or not
    // a bend was flipped.
    if (code != 0 || optionState() != -1) return 1;
    if (EntData* bend = selectedBarObject()) SOLIDBEND_Flip(bend);
    return 1;
}

void SOLID_BendUIO(short mode)
{
    loadBar(kRadiusLabel, SOLIDTOOLS_Values().gBendRadius, kLengthField, kAngleLabel, gWarp.gBendAngle, kAngleField,
            QBBend);
    QBAR_EnableDeSelect(0);
    setOptionHook(BendFlipOptionCallback);
    while (NewOption == 0 && gSelect != nullptr) {
        // Asked anew in each round, because the bar may have gained or lost its object since, and
        // the instruction depends on it.
        const bool editing = QBAR_ModifyEnt(1) != nullptr;
        const unsigned instruction =
            mode == 1 ? (editing ? kPickCentredEditing : kPickCentred) : (editing ? kPickBodyEditing : kPickBody);
        EntData* body = nullptr;
        Pt3D at;
        if (!pickBody(instruction, &body, &at)) continue;
        Pt3D axis[2];
        if (!twoPoints(mode == 1 ? kCentredAxis : kBendAxis, axis)) continue;
        SOLIDBEND_Make(body, at, axis[0], axis[1], mode);
        deselectAll();
    }
    // Gives back what was set before the loop: deselecting, the bar's callback and the option
    // hook. A way out that skipped this would leave QBBend and the flip active under the next
    // tool.
    QBAR_EnableDeSelect(1);
    QBAR_Activate(nullptr, 1);
    setOptionHook(nullptr);
}

void BendUIO()
{
    const uint8_t kind = WARPTOOLS_BendKind();
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < kBendKinds; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, kBendPictures[slot], 0, "", text(kBendHelp[slot]).c_str());
        Prompt->Close();
        Prompt->pickedSlot = kind;
        Prompt->Draw();
    }
    while (NewOption == 0) {
        const uint8_t now = WARPTOOLS_BendKind();
        if (now == kAlongCurve)
            bendAlongCurveLoop();
        else
            SOLID_BendUIO(now);
        // The inner loops end when NewOption is set. If the prompt line raised it, the clicked
        // slot becomes the kind for the next round: the third picture gives 2, the bend along a
        // curve. This is read before CheckNewOption deals with the option.
        if (Prompt != nullptr && NewOption == kButtonOption && Prompt->pickedSlot < kBendKinds)
            LastBendSelect = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

void SOLID_TwistUIO()
{
    loadBar(kTwistStartLabel, gWarp.gTwistAng1, kAngleField, kTwistEndLabel, gWarp.gTwistAng2, kAngleField, QBTwist);
    if (Prompt != nullptr) {
        Prompt->Open();
        // WARPTOOLS_TwistKind also corrects LastTwistSelected, so the unchecked read of it in the
        // loop below starts from 1 to 3.
        Prompt->Add(kPromptDropDown, 0, 1, WARPTOOLS_TwistKind(), kTwistMenu, "", text(kTwistKindHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0 && gSelect != nullptr) {
        if (Prompt != nullptr) {
            Prompt->Draw();
            // Starting from the current kind means that it stays if Get writes nothing; the range
            // is tested on the double, before the cast to 16 bits.
            double value = LastTwistSelected;
            Prompt->Get(0, &value, nullptr);
            if (value >= 1 && value <= kTwistKinds) LastTwistSelected = static_cast<int16_t>(value);
        }
        SelectStruct request = gSelect->defaults;
        request.shiftExtends = 0;
        request.minCount = 1;
        request.maxCount = 1;
        ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
        prompt(kPickTwisted);
        const bool picked = gSelect->GetSelect(request, 1, false) && gSelect->Count() > 0;
        // The axis is asked for only after a valid pick, but the deselection and the option check
        // below run in every round, so a cancelled pick leaves nothing selected for the next.
        if (picked && NewOption == 0) {
            EntData* solid = gSelect->Record(0).ent;
            Pt3D axis[2];
            if (twoPoints(kPickTwistAxis, axis)) SOLIDTWIST_Make(solid, axis[0], axis[1], WARPTOOLS_TwistKind());
        }
        deselectAll();
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Activate(nullptr, 1);
    if (Prompt != nullptr) Prompt->Remove();
}
