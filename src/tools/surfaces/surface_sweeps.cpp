// The creation tools that move a curve through space: revolve (about two
// points or an axis curve), the two-point sweep, the sweep along a path,
// the sweep along two rails and the tube, with the QuickBar edits of the
// surfaces they have just made. A typed value that a surface cannot take is
// undone at once, so the surfaces and the undo list stay as they were.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/point.h"
#include "entities/surfaces/free_surface.h"
#include "input/event_input.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"

using namespace surfcreate;

namespace {

constexpr unsigned kUndoRevolve = 1437, kUndoRevolveEdit = 1429, kUndoTube = 1446, kUndoTubeEdit = 1434,
                   kUndoSweep2Pts = 1443, kUndoSweepEdit = 1432, kUndoSweep = 1444;
constexpr unsigned kAngleLabel = 623, kDiameterLabel = 378, kVectorLabels[3] = {150, 151, 152}, kLengthLabel = 236;
constexpr unsigned char kAngleField = 4, kLengthField = 11, kVectorFields[3] = {8, 9, 10};
// The length's place in the sweep bar, after the vector components at 0 to 2. QBSweep2Pts compares
// lastEdited with it to tell a typed length from a typed component.
constexpr unsigned char kLengthIndex = 3;
constexpr short kPointCursor = 87, kPickCursor = 38;
constexpr double kChainTolerance = 0.0001;
// A projected end point counts as on its curve this close to it.
constexpr double kOnCurve = 0.001;
// A sweep vector shorter than this has no usable direction, so it is refused before normal() is
// taken.
constexpr double kTiny = 1e-14;
// The most objects one pick takes while Shift adds more.
constexpr short kMostPicked = 32000;
// The orientation point of a path sweep is drawn with the origin marker's
// symbol.
constexpr unsigned char kOrientationMarker = 12;

std::string text(unsigned id) { return ISTR_Text(id); }
SurfaceCreateValues& values() { return SURFCREATE_Values(); }

// labels, values and types must each hold n entries. The label texts are copied into fixed
// 255-character slots, so a longer text is cut to fit.
void loadBar(unsigned char n, const unsigned* labels, const double* values, const unsigned char* types)
{
    char names[kQBarFields][255] = {};
    for (unsigned char i = 0; i < n && i < kQBarFields; ++i) std::snprintf(names[i], 255, "%s", text(labels[i]).c_str());
    QBAR_Load(n, names, values, types);
}

void loadRevolveBar()
{
    const double angle = values().gSORDegree;
    loadBar(1, &kAngleLabel, &angle, &kAngleField);
}

// The bar shows a diameter while the stored value is a radius: a radius of 2.5 appears as 5, and
// surftube_QBCreate halves it again.
void loadTubeBar()
{
    const double diameter = 2 * SURF_ToolValues().gTubeRadius;
    loadBar(1, &kDiameterLabel, &diameter, &kLengthField);
}

// Reads a leading number, so "12abc" gives 12 and an empty field fails. sscanf also accepts "inf"
// and "nan", which isfinite then refuses. out may have been written even when the result is false.
bool number(const char* field, double* out)
{
    return field != nullptr && std::sscanf(field, "%lf", out) == 1 && std::isfinite(*out);
}

// Builds on a copy of the selection defaults, so a tool's filter does not stay behind for the next
// one.
SelectStruct request(bool points, bool surfaceEdges, bool groups, bool shiftAdds)
{
    SelectStruct r = gSelect != nullptr ? gSelect->defaults : SelectStruct{};
    ENTSEL_SetMask(r.typeMask, 1, 3);
    if (!points) ENTSEL_SetMask(r.typeMask, ENT_POINT, 2);
    if (groups) ENTSEL_SetMask(r.typeMask, ENT_GROUP, 1);
    if (surfaceEdges) {
        ENTSEL_SetMask(r.typeMask, ENT_FREEFORM_SURFACE, 1);
        r.pickParts |= PICK_PART_EDGES;
    }
    r.minCount = 1;
    r.shiftExtends = shiftAdds ? 1 : 0;
    // One object ends the pick; Shift held while clicking adds more.
    r.maxCount = shiftAdds ? kMostPicked : 1;
    return r;
}

// True means that at least one object is selected and no other tool was chosen meanwhile. It also
// means gSelect is not null, which the tools rely on when they read gSelect->Count() afterwards
// without a test.
bool pickWith(SelectStruct r, unsigned instruction)
{
    instruct(instruction);
    if (gSelect == nullptr) return false;
    return gSelect->GetSelect(r, 1, false) && NewOption == 0 && gSelect->Count() > 0;
}

// The first picked object as a curve.
EntData* pickedCurve(std::vector<EntData*>& created) { return asCurve(0, created); }

// Can return fewer points than asked for, so callers compare the result with the count they need.
// The pick cursor comes back in either case. Callers here pass an array one longer than count,
// such as axis[3] for two points.
long points(long count, Pt3D* out)
{
    EVT_SetSarnixCursor(kPointCursor);
    const long n = primtools::getPoints(count, out);
    EVT_SetSarnixCursor(kPickCursor);
    return n;
}

void selectSurfaces()
{
    qozList& made = SURF_ToolValues().selSurfaces;
    if (gSelect == nullptr) return;
    for (long i = 0; i < made.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&made, i)) gSelect->SelectOne(e, 0, 1, 1);
}

// One undo command of parameter changes to the surfaces; a surface that
// fails to take them takes the whole command back.
bool editSurfaces(const std::vector<ASurfClass*>& surfaces, unsigned undoName,
                  void (*change)(ASurfClass*, const void*), const void* data)
{
    // Returning before InitList keeps an edit with no surfaces from leaving an empty command in
    // the undo list.
    if (surfaces.empty()) return false;
    if (undo != nullptr) undo->InitList(text(undoName).c_str(), 1);
    // Records the data of each surface before the first one is changed, so the single command
    // holds the old state of the whole set.
    for (ASurfClass* s : surfaces) {
        s->DrawAllWindows(4);
        s->Undo(UNDO_MISC_DATA, 0);
    }
    bool ok = true;
    // The loop goes on after a failure; the result is judged for the set as a whole. A surface
    // fails when Regen returns 0 or when it is left without a kernel entity.
    for (ASurfClass* s : surfaces) {
        change(s, data);
        if (s->Regen() == 0 || GEI_GetEntity(s) == nullptr) ok = false;
    }
    // The list is closed before the failure branch, so that UNDO_UndoCmd acts on a finished
    // command.
    if (undo != nullptr) undo->CloseList();
    if (!ok) {
        // Undo brings back the recorded parameters; the Regen calls then rebuild the geometry from
        // them, so shape and data agree again.
        UNDO_UndoCmd(1);
        for (ASurfClass* s : surfaces) s->Regen();
    }
    for (ASurfClass* s : surfaces) s->DrawAllWindows(1);
    return ok;
}

// The list can still name surfaces that have since been deleted, for example by an undo. Those,
// and entries that are not surfaces, are left out, so a typed value reaches only live ones.
std::vector<ASurfClass*> lastSurfaces()
{
    std::vector<ASurfClass*> out;
    qozList& made = SURF_ToolValues().selSurfaces;
    for (long i = 0; i < made.Count(); ++i)
        if (auto* s = dynamic_cast<ASurfClass*>(LINK_ListEntity(&made, i)); s != nullptr && s->m_flags.deleted == 0)
            out.push_back(s);
    return out;
}

bool isCircleOrArc(const EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_CIRCLE) return false;
    const unsigned char k = e->m_flags.subType;
    return k == 1 || k == 2 || k == 3 || k == 7;
}

} // namespace

// ------------------------------------------------------------------ revolve

std::vector<ASurfClass*> SURFCREATE_RevolvePoints(const std::vector<EntData*>& profiles, const Pt3D& a,
                                                  const Pt3D& b, const std::vector<EntData*>& created)
{
    qozList& made = SURF_ToolValues().selSurfaces;
    // Emptied before anything is built, so if no profile gives a surface, a later typed angle
    // finds nothing to edit instead of changing the previous result.
    made.Reset();
    std::vector<ASurfClass*> out;
    // Starts as the curves made during the pick. A curve leaves this list when a surface built on
    // it succeeds; what remains at the end is discarded.
    std::vector<EntData*> unused = created;
    // The command opens with the first surface made, so a revolve that
    // makes nothing leaves the undo list as it was.
    bool open = false;
    for (EntData* profile : profiles) {
        ASurfClass* s = newSurface(ASURF_REVOLVE);
        if (s == nullptr) break;
        const Pt3D axis[2] = {a, b};
        s->AssignPts(axis, 2);
        s->Block().R1 = values().gSORDegree;
        LINK_AddPCLink(profile, s, LINK_SOR_SURF, 0, 1);
        double area = 0;
        // Refuses a failed regeneration, a missing kernel entity and a surface without area.
        // Written as !(area > 0), the test also refuses a NaN, which area <= 0 would let through.
        if (s->Regen() == 0 || GEI_GetEntity(s) == nullptr || GEI_SurfaceArea(s, &area) == 0 || !(area > 0)) {
            // The link to the profile must go before the surface is deleted, or the profile would
            // keep a link to freed memory. The loop then carries on, so one bad profile does not
            // stop the others.
            LINK_RemoveLinks(s, 0, 0);
            delete s;
            continue;
        }
        if (thelist != nullptr) thelist->Insert(s);
        s->DrawAllWindows(1);
        if (!open && undo != nullptr) open = undo->InitList(text(kUndoRevolve).c_str(), 1) != 0;
        s->Undo(UNDO_REMOVE, 0);
        LINK_ListAdd(made, s);
        out.push_back(s);
        // A profile found here was made for this pick and is not yet in the document. It is
        // inserted and recorded in the same command as its surface, so one undo removes both. A
        // curve that was picked directly is not in the list and is left as it is.
        for (auto it = unused.begin(); it != unused.end(); ++it)
            if (*it == profile) {
                if (thelist != nullptr) thelist->Insert(profile);
                profile->Undo(UNDO_REMOVE, 0);
                unused.erase(it);
                break;
            }
    }
    if (open) undo->CloseList();
    discardCreated(unused);
    return out;
}

ASurfClass* SURFCREATE_RevolveCurve(EntData* profile, EntData* axis, const std::vector<EntData*>& created)
{
    ASurfClass* s = newSurface(ASURF_FIT_REVOLVE);
    if (s == nullptr) return nullptr;
    s->Block().R1 = values().gSORDegree;
    // Profile and axis are linked with the same link kind, so the order of these two calls is what
    // tells them apart: profile first, axis second.
    LINK_AddPCLink(profile, s, LINK_SOR_SURF, 0, 1);
    LINK_AddPCLink(axis, s, LINK_SOR_SURF, 0, 1);
    ASurfClass* made = create(s, kUndoRevolve, created);
    qozList& last = SURF_ToolValues().selSurfaces;
    last.Reset();
    if (made != nullptr) LINK_ListAdd(last, made);
    return made;
}

namespace {

void revolveByPoints()
{
    while (NewOption == 0) {
        deselectAll();
        std::vector<EntData*> created;
        if (pickWith(request(false, true, true, true), 1457)) {
            std::vector<EntData*> profiles;
            for (long i = 0; i < gSelect->Count(); ++i)
                if (EntData* e = asCurve(i, created)) profiles.push_back(e);
            instruct(1458);
            Pt3D axis[3];
            if (points(2, axis) >= 2 && NewOption == 0) {
                SURFCREATE_RevolvePoints(profiles, axis[0], axis[1], created);
                // SURFCREATE_RevolvePoints has dealt with these curves by now, inserting or
                // discarding them. Without the clear, discardCreated below would handle them a
                // second time.
                created.clear();
            }
        }
        discardCreated(created);
        deselectAll();
        selectSurfaces();
    }
}

void revolveByCurve()
{
    ASurfClass* last = nullptr;
    while (NewOption == 0) {
        // The surface from the previous pass is highlighted for the QuickBar and then dropped, so
        // a pass that makes nothing leaves nothing to highlight on the next one.
        if (last != nullptr) QBAR_Hilite(last);
        last = nullptr;
        std::vector<EntData*> created;
        EntData* profile = nullptr;
        EntData* axis = nullptr;
        if (pickWith(request(false, true, true, false), 1457)) profile = pickedCurve(created);
        deselectAll();
        if (profile != nullptr && pickWith(request(false, true, true, false), 1459)) axis = pickedCurve(created);
        if (profile != nullptr && axis != nullptr && NewOption == 0) {
            last = SURFCREATE_RevolveCurve(profile, axis, created);
            created.clear();
        }
        discardCreated(created);
        deselectAll();
    }
}

} // namespace

void SURF_RevolveUIO()
{
    static constexpr short kPictures[2] = {146, 145};
    static constexpr unsigned kHelp[2] = {1501, 1502};
    methodChoice(values().LastREVSelect, kPictures, kHelp, [](uint8_t method) {
        // The bar is loaded and its callback installed before the first pick, so an angle typed
        // while picking is taken for the next surface. Emptying selSurfaces keeps that angle from
        // editing surfaces made by an earlier tool. The callback is taken out again once the
        // method's loop ends.
        loadRevolveBar();
        QBAR_Activate(surfrev_QBCreate, 1);
        SURF_ToolValues().selSurfaces.Reset();
        if (method == 0) revolveByPoints();
        else revolveByCurve();
        QBAR_Activate(nullptr, 1);
    });
}

void surfrev_QBCreate(char (*fields)[255], const unsigned char*, unsigned char, short takeOnly)
{
    double angle = 0;
    if (fields == nullptr || !number(fields[0], &angle)) return;
    // Stored before the takeOnly test, so the angle serves the next revolve even when no existing
    // surface is to be changed.
    values().gSORDegree = angle;
    if (takeOnly != 0) return;
    // Edits the full set from the last revolve as one command. The lambda captures nothing, so it
    // converts to the plain function pointer editSurfaces takes; the angle travels through the
    // data pointer and outlives the call.
    editSurfaces(lastSurfaces(), kUndoRevolveEdit,
                 [](ASurfClass* s, const void* d) { s->Block().R1 = *static_cast<const double*>(d); }, &angle);
}

// --------------------------------------------------------------------- tube

ASurfClass* SURFCREATE_Tube(EntData* path, const std::vector<EntData*>& created)
{
    auto* curve = dynamic_cast<CurveClass*>(path);
    // A curve that does not lie in a plane gets the fitted tube; a planar curve, or a path that is
    // not of class type 1, gets the plain one. The test on curve comes before CURVE_IsPlanar, so a
    // failed cast is never dereferenced.
    const bool spatial = path != nullptr && path->ClassType() == 1 && curve != nullptr && CURVE_IsPlanar(curve) == 0;
    ASurfClass* s = newSurface(spatial ? ASURF_FIT_TUBE : ASURF_TUBE);
    if (s == nullptr) return nullptr;
    s->Block().R1 = SURF_ToolValues().gTubeRadius;
    LINK_AddPCLink(path, s, LINK_TUBE_SURF, 0, 1);
    return create(s, kUndoTube, created);
}

void surf_TubeUIO()
{
    loadTubeBar();
    QBAR_Activate(surftube_QBCreate, 1);
    ASurfClass* last = nullptr;
    while (NewOption == 0) {
        if (last != nullptr) QBAR_Hilite(last);
        last = nullptr;
        std::vector<EntData*> created;
        if (pickWith(request(false, true, true, false), 1474))
            if (EntData* path = pickedCurve(created)) {
                last = SURFCREATE_Tube(path, created);
                created.clear();
            }
        discardCreated(created);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

void surftube_QBCreate(char (*fields)[255], const unsigned char*, unsigned char, short takeOnly)
{
    double diameter = 0;
    if (fields == nullptr || !number(fields[0], &diameter)) return;
    // A tube needs a radius.
    if (!(diameter > 0)) return;
    SURF_ToolValues().gTubeRadius = diameter / 2;
    if (takeOnly != 0) return;
    // Unlike the revolve and the sweep, the tube is found through the QuickBar's own entity and
    // not through selSurfaces.
    auto* tube = dynamic_cast<ASurfClass*>(QBAR_ModifyEnt(1));
    if (tube == nullptr || tube->m_flags.deleted != 0) return;
    const unsigned char kind = tube->m_flags.subType;
    // R1 depends on the surface kind: a radius here, an angle in a revolve, a length in a
    // two-point sweep. Without this test a typed diameter could overwrite one of those.
    if (kind != ASURF_TUBE && kind != ASURF_FIT_TUBE) return;
    const double radius = diameter / 2;
    editSurfaces({tube}, kUndoTubeEdit, [](ASurfClass* s, const void* d) { s->Block().R1 = *static_cast<const double*>(d); },
                 &radius);
}

// ---------------------------------------------------------- two-point sweep

void QBLoadSweep(double dx, double dy, double dz)
{
    // The remembered vector is split between two stores: DX and DY in the creation values, DZ and
    // the length in the tool values. A vector of (3, 4, 0) is stored with length 5 and fills the
    // bar with 3, 4, 0 and 5.
    SurfaceToolValues& t = SURF_ToolValues();
    SurfaceCreateValues& v = values();
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    v.gExtrudeDX = dx;
    v.gExtrudeDY = dy;
    t.gExtrudeDZ = dz;
    t.gDistance = length;
    const unsigned labels[4] = {kVectorLabels[0], kVectorLabels[1], kVectorLabels[2], kLengthLabel};
    const double numbers[4] = {dx, dy, dz, length};
    const unsigned char types[4] = {kVectorFields[0], kVectorFields[1], kVectorFields[2], kLengthField};
    loadBar(4, labels, numbers, types);
    QBAR_SetCurrentEdit(kLengthIndex);
}

ASurfClass* SURFCREATE_Sweep2Pts(const std::vector<EntData*>& profiles, const Pt3D& start, const Pt3D& end,
                                 const std::vector<EntData*>& created)
{
    std::vector<EntData*> list = profiles;
    const bool allCurves = list.size() >= 2 && std::all_of(list.begin(), list.end(), [](EntData* e) {
                               return e != nullptr && e->ClassType() == 1;
                           });
    if (allCurves) {
        // Two or more curves are put in chain order before they are linked, since the links are
        // made in list order. A single profile, or a list holding something that is not a curve,
        // keeps the order of picking.
        qozList in, sorted;
        for (EntData* e : list) LINK_ListAdd(in, e);
        CURVE_SortList(&in, &sorted, kChainTolerance, 0);
        std::vector<EntData*> chain;
        for (long i = 0; i < sorted.Count(); ++i)
            if (EntData* e = LINK_ListEntity(&sorted, i)) chain.push_back(e);
        // The sorted chain is used only if it has as many members as were picked; otherwise the
        // picked order stands, so sorting cannot drop a profile.
        if (chain.size() == list.size()) list = chain;
    }
    const Pt3D vector = end - start;
    if (list.empty() || vector.length() < kTiny) {
        std::vector<EntData*> unused = created;
        discardCreated(unused);
        return nullptr;
    }
    ASurfClass* s = newSurface(ASURF_SWEEP_2PTS);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    // The bridge sweeps by axisX scaled by R1: the direction goes in axisX,
    // the length in R1.
    b.axisX = vector.normal();
    // For a vector of (0, 3, 4) the direction is (0, 0.6, 0.8) and this length is 5.
    b.R1 = vector.length();
    for (EntData* e : list) {
        LINK_AddPCLink(e, s, LINK_SWEEP_SURF, 0, 1);
        // The flag belongs to the surface, not to a profile, so a single circle or arc among the
        // profiles sets it for the whole sweep.
        if (isCircleOrArc(e)) b.reversed = 1;
    }
    ASurfClass* made = create(s, kUndoSweep2Pts, created);
    qozList& last = SURF_ToolValues().selSurfaces;
    last.Reset();
    if (made != nullptr) {
        LINK_ListAdd(last, made);
        QBLoadSweep(vector.x, vector.y, vector.z);
    }
    return made;
}

void Swept2PtsUIO()
{
    SurfaceToolValues& t = SURF_ToolValues();
    t.selSurfaces.Reset();
    QBLoadSweep(values().gExtrudeDX, values().gExtrudeDY, t.gExtrudeDZ);
    QBAR_Activate(QBSweep2Pts, 1);
    while (NewOption == 0) {
        SelectStruct r = request(false, true, true, true);
        // Curves selected before the tool was chosen are its profiles.
        if (ENTSEL_CurvesArePreselected(0, nullptr)) r.usePreselected = 1;
        std::vector<EntData*> created;
        if (pickWith(r, 1467)) {
            instruct(1468);
            Pt3D ends[3];
            if (points(2, ends) >= 2 && NewOption == 0) {
                ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
                std::vector<EntData*> profiles;
                for (long i = 0; i < gSelect->Count(); ++i)
                    if (EntData* e = asCurve(i, created)) profiles.push_back(e);
                if (SURFCREATE_Sweep2Pts(profiles, ends[0], ends[1], created) != nullptr) {
                    const Pt3D v = ends[1] - ends[0];
                    created.clear();
                    deselectAll();
                    selectSurfaces();
                    QBLoadSweep(v.x, v.y, v.z);
                    // Skips the deselectAll at the end of the loop, so the new surface is still
                    // selected when the next pick begins.
                    continue;
                }
                created.clear();
            }
        }
        discardCreated(created);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

void QBSweep2Pts(char (*fields)[255], const unsigned char*, unsigned char lastEdited, short takeOnly)
{
    if (fields == nullptr) return;
    double n[4] = {0, 0, 0, 0};
    // The four fields must all be numbers before anything is stored, so a half-typed bar leaves
    // the remembered vector as it was.
    for (int i = 0; i < 4; ++i)
        if (!number(fields[i], &n[i])) return;
    SurfaceToolValues& t = SURF_ToolValues();
    SurfaceCreateValues& v = values();
    v.gExtrudeDX = n[0];
    v.gExtrudeDY = n[1];
    t.gExtrudeDZ = n[2];
    const Pt3D vector(n[0], n[1], n[2]);
    // After an edit of the length, the typed number counts and the vector gives only the
    // direction. After an edit of a component, the length is worked out from the vector and the
    // fourth field is ignored.
    t.gDistance = lastEdited == kLengthIndex ? n[3] : vector.length();
    if (takeOnly != 0) return;
    if (vector.length() < kTiny || (lastEdited == kLengthIndex && n[3] == 0)) return;
    const std::vector<ASurfClass*> surfaces = lastSurfaces();
    if (surfaces.empty()) return;
    // editSurfaces passes a single data pointer, so length and direction travel together. With (3,
    // 4, 0) in the bar and a typed length of 10, this holds 10 and (0.6, 0.8, 0).
    struct Change {
        double length;
        Pt3D direction;
    } change{t.gDistance, vector.normal()};
    if (editSurfaces(surfaces, kUndoSweepEdit,
                     [](ASurfClass* s, const void* d) {
                         const auto* c = static_cast<const Change*>(d);
                         s->Block().R1 = c->length;
                         s->Block().axisX = c->direction;
                     },
                     &change)) {
        // Scales the direction by the new length so the component fields agree with it: the length
        // of 10 above shows 6, 8, 0. The bar is reloaded only after the edit has succeeded.
        const Pt3D shown(change.direction.x * change.length, change.direction.y * change.length,
                         change.direction.z * change.length);
        QBLoadSweep(shown.x, shown.y, shown.z);
    }
}

// --------------------------------------------------------------- path sweep

ASurfClass* SURFCREATE_SweepPath(EntData* profile, EntData* path, short mode, short endCondition,
                                 const Pt3D* orientation, const Pt3D* ends, EntData* endObject,
                                 const std::vector<EntData*>& created)
{
    ASurfClass* s = newSurface(ASURF_SWEEP);
    // A curve cannot be swept along itself, so equal pointers are refused like missing ones.
    // Deleting a null s does nothing, so one branch serves each of these cases.
    if (s == nullptr || profile == nullptr || path == nullptr || profile == path) {
        delete s;
        std::vector<EntData*> unused = created;
        discardCreated(unused);
        return nullptr;
    }
    KernelSurfaceBlock& b = s->Block();
    b.S1 = mode;
    b.S2 = endCondition;
    if (endCondition == 3 && ends != nullptr) {
        s->AssignPts(ends, 2);
        // R5 takes the curve parameter of the first end point and R6 that of the second. Each
        // point is tried on the profile and then on the path, and a projection farther off than
        // kOnCurve is ignored. If neither curve is close enough, the slot keeps the value it had.
        double* slots[2] = {&b.R5, &b.R6};
        for (int i = 0; i < 2; ++i)
            for (EntData* e : {profile, path}) {
                auto* curve = dynamic_cast<CurveClass*>(e);
                Pt3D foot, tangent;
                double t = 0;
                // The path's projection, tried last, prevails.
                if (curve != nullptr && curve->ProjectPoint(0, ends[i], &foot, &tangent, &t) != 0 &&
                    (foot - ends[i]).length() < kOnCurve)
                    *slots[i] = t;
            }
    }
    // Profile, path and end object share one link kind, so their order carries their roles:
    // profile first, path second, end object third when there is one.
    LINK_AddPCLink(profile, s, LINK_SWEEP_SURF, 0, 1);
    LINK_AddPCLink(path, s, LINK_SWEEP_SURF, 0, 1);
    if (endCondition == 2 && endObject != nullptr) LINK_AddPCLink(endObject, s, LINK_SWEEP_SURF, 0, 1);
    PointClass* marker = nullptr;
    // Only mode 0 uses an orientation point. The marker is linked before create is called, so the
    // surface already has it by then.
    if (mode == 0 && orientation != nullptr) {
        Pt3D at = *orientation;
        marker = new PointClass(at);
        marker->m_flags.ownerKind = 1;
        marker->m_flags.pen.SetArrowStart(kOrientationMarker);
        marker->Regen();
        LINK_AddPCLink(marker, s, LINK_ORIGIN_MARKER, 0, 1);
    }
    // The orientation point enters the document with the surface.
    return create(s, kUndoSweep, created, 0, 0, marker);
}

// Returns true when it had to change a choice, which tells SweepPathUIO to draw the menu and read
// it again before any picking starts.
bool SURFCREATE_CheckSweepChoices()
{
    SurfaceCreateValues& v = values();
    if (Prompt != nullptr) {
        // The old choices go in as start values, so a Get that writes nothing leaves them
        // standing. The menu hands over doubles, hence the casts back.
        double style = v.gLastStyleSelect, term = v.gLastTermSelect;
        Prompt->Get(0, &style, nullptr);
        Prompt->Get(1, &term, nullptr);
        v.gLastStyleSelect = static_cast<uint8_t>(style);
        v.gLastTermSelect = static_cast<uint8_t>(term);
    }
    // A value outside 1 to 3 falls back to 1 before the pair is compared, so the caller's mapping
    // sees only known numbers.
    if (v.gLastStyleSelect < 1 || v.gLastStyleSelect > 3) v.gLastStyleSelect = 1;
    if (v.gLastTermSelect < 1 || v.gLastTermSelect > 3) v.gLastTermSelect = 1;
    // Style 3 and end choice 3 are not allowed together. The end choice gives way, in the stored
    // value and in the menu, so the next call finds a valid pair and returns false.
    if (v.gLastStyleSelect != 3 || v.gLastTermSelect != 3) return false;
    v.gLastTermSelect = 1;
    if (Prompt != nullptr) Prompt->Set(1, 1, nullptr);
    return true;
}

void SweepPathUIO()
{
    SurfaceCreateValues& v = values();
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, v.gLastStyleSelect, 60, "", text(1044).c_str());
        Prompt->Add(kPromptDropDown, 1, 1, v.gLastTermSelect, 63, "", text(1044).c_str());
        Prompt->Close();
    }
    while (NewOption == 0) {
        if (Prompt != nullptr) Prompt->Draw();
        if (SURFCREATE_CheckSweepChoices()) continue;
        const short style = v.gLastStyleSelect, term = v.gLastTermSelect;
        // Menu style to surface mode: 1 stays 1, 2 becomes 0 and 3 becomes 2. Only style 2
        // therefore asks for an orientation point below.
        const short mode = style == 2 ? 0 : style == 3 ? 2 : style;
        // Repeats sweeps with the choices read above. A changed choice takes effect only after
        // this loop has ended, when the outer loop reads the menu again.
        while (NewOption == 0) {
            std::vector<EntData*> created;
            EntData* profile = nullptr;
            EntData* path = nullptr;
            if (pickWith(request(false, true, true, false), 1469)) profile = pickedCurve(created);
            deselectAll();
            if (profile != nullptr && pickWith(request(false, true, true, false), 1470)) path = pickedCurve(created);
            if (profile != nullptr && path != nullptr && profile != path && NewOption == 0) {
                Pt3D orientation[2], ends[3];
                // Turns false when a point request comes back short. No sweep is made then,
                // created keeps its curves, and discardCreated below removes them.
                bool go = true;
                if (mode == 0) {
                    instruct(1471);
                    go = points(1, orientation) >= 1;
                }
                if (go && term == 3) {
                    instruct(4814);
                    go = points(2, ends) >= 2;
                }
                EntData* endObject = nullptr;
                if (go && term == 2) {
                    deselectAll();
                    SelectStruct r = request(false, false, false, false);
                    ENTSEL_SetMask(r.typeMask, 0, 0);
                    ENTSEL_SetMask(r.typeMask, ENT_SOLID, 1);
                    ENTSEL_SetMask(r.typeMask, ENT_FREEFORM_SURFACE, 1);
                    if (pickWith(r, 4813)) endObject = gSelect->Record(0).ent;
                }
                if (go && NewOption == 0) {
                    SURFCREATE_SweepPath(profile, path, mode, term, mode == 0 ? orientation : nullptr,
                                         term == 3 ? ends : nullptr, endObject, created);
                    created.clear();
                }
            }
            discardCreated(created);
            deselectAll();
            if (NewOption != 0) SURF_SetOptionHook(nullptr);
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// ------------------------------------------------------------ two-rail sweep

ASurfClass* SURFCREATE_Sweep2Rails(EntData* rail1, EntData* rail2, const std::vector<EntData*>& sections,
                                   const std::vector<EntData*>& created)
{
    if (rail1 == nullptr || rail2 == nullptr || sections.empty()) {
        std::vector<EntData*> unused = created;
        discardCreated(unused);
        return nullptr;
    }
    ASurfClass* s = newSurface(ASURF_RAIL_SWEEP);
    if (s == nullptr) return nullptr;
    s->Block().S1 = 3;
    s->Block().S2 = values().gKeepHeight;
    // Both rails are linked before the sections and with the same link kind, so the first two
    // links are the rails and the rest are sections.
    LINK_AddPCLink(rail1, s, LINK_SWEEP_SURF, 0, 1);
    LINK_AddPCLink(rail2, s, LINK_SWEEP_SURF, 0, 1);
    for (EntData* e : sections) LINK_AddPCLink(e, s, LINK_SWEEP_SURF, 0, 1);
    ASurfClass* made = create(s, kUndoSweep, created);
    if (made != nullptr && gSelect != nullptr) gSelect->SelectOne(made, 0, 1, 1);
    return made;
}

// Counts as held while the state is positive, and also on the release event (-1) if that event
// carries a character. On a release without one, or with the key up, the keep-height choice goes
// off and the plain instruction returns.
short SurfRail2Options(short code)
{
    SurfaceCreateValues& v = values();
    const long state = SURF_OptionState();
    const bool held = state > 0 || (state == -1 && code != 0);
    if (held) {
        // The state is the tick of the press, so it stays the same for as long as the key is down.
        // Comparing it with the last one shows the message once per press, not once per event.
        if (v.last2RailID != state) {
            // RailPrompt names the pick in progress: 0 for the sections, 1 and 2 for the rails.
            // The message shown therefore belongs to the step the user is in.
            instruct(v.RailPrompt == 1 ? 4689 : v.RailPrompt == 2 ? 4690 : 4688);
            v.gKeepHeight = 1;
            v.last2RailID = state;
        }
        return 0;
    }
    instruct(v.RailPrompt == 1 ? 3383 : v.RailPrompt == 2 ? 3384 : 3382);
    v.gKeepHeight = 0;
    return 0;
}

void Swept2RailsUIO()
{
    // While this object lives, Option changes gKeepHeight during the picks; SURFCREATE_Sweep2Rails
    // reads that value when the surface is made, so the state after the last pick is the one that
    // counts.
    SurfaceOptionHookScope hook(SurfRail2Options);
    SurfaceCreateValues& v = values();
    v.gKeepHeight = 0;
    while (NewOption == 0) {
        v.RailPrompt = 0;
        std::vector<EntData*> created, sections;
        EntData* rails[2] = {nullptr, nullptr};
        if (pickWith(request(false, true, true, true), 3382)) {
            for (long i = 0; i < gSelect->Count(); ++i)
                if (EntData* e = asCurve(i, created)) sections.push_back(e);
            for (int r = 0; r < 2 && NewOption == 0; ++r) {
                // Set before the pick starts, so that the hook, if it runs during the pick, shows
                // the text for this rail.
                v.RailPrompt = static_cast<short>(r + 1);
                deselectAll();
                const unsigned prompt = v.gKeepHeight != 0 ? (r == 0 ? 4689 : 4690) : (r == 0 ? 3383 : 3384);
                // Giving up on either rail leaves its entry null, so the test below makes no
                // surface and the curves in created are discarded.
                if (!pickWith(request(false, true, false, false), prompt)) break;
                rails[r] = pickedCurve(created);
            }
        }
        if (!sections.empty() && rails[0] != nullptr && rails[1] != nullptr && NewOption == 0) {
            deselectAll();
            SURFCREATE_Sweep2Rails(rails[0], rails[1], sections, created);
            created.clear();
        } else {
            deselectAll();
        }
        discardCreated(created);
    }
}
