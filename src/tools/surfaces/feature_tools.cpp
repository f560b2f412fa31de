// The surface feature tools: offset, draft, blend, fillet and tangent
// cover, their QuickBar callbacks and the family tool of the features
// palette. A result that regenerates is checked before it is handed over:
// it must hold a body with a positive area.
#include "tools/surfaces/feature_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"
#include "input/event_input.h"
#include "commands/palette.h"

namespace {

using surfcreate::deselectAll;
using surfcreate::instruct;
using surfcreate::pick;
using surfcreate::regenerated;

// Each feature has two command names, one for making the surface and one, ending in Edit, for
// changing it through the QuickBar. The tangent cover has no edit command.
constexpr unsigned kUndoOffset = 6372, kUndoOffsetEdit = 1433, kUndoDraft = 1456, kUndoDraftEdit = 1455;
constexpr unsigned kUndoBlend = 1438, kUndoBlendEdit = 1430, kUndoFillet = 1439, kUndoFilletEdit = 1431;
constexpr unsigned kUndoCover = 1440, kCoverFailed = 1508, kCoverFailedTitle = 1509;
constexpr unsigned kPickOffset = 1473, kPickDraftEdge = 1498, kPickDraftBase = 2076, kPickBlend = 1460;
constexpr unsigned kPickBlendFace = 2078, kPickFillet = 4008, kPickCover = 4386;
constexpr unsigned kLabelOffset = 222, kLabelAngle = 623, kLabelLength = 618, kLabelBulge = 1503, kLabelRadius = 67;
constexpr unsigned char kTypeNumber = 1, kTypeCount = 2, kTypeAngle = 4, kTypeLength = 11;
constexpr short kMostOffsetPicks = 2000;
constexpr double kDraftRule = 0.005;
constexpr double kCoverMarker = 10.0;
// The part numbers of a tangent cover go to R1 through R5, since R6 is taken by the marker.
constexpr size_t kCoverStoredParts = 5;

std::string text(unsigned id) { return ISTR_Text(id); }

SurfaceToolValues& values() { return SURF_ToolValues(); }

SelectStruct request(std::initializer_list<short> types, uint32_t parts, short count)
{
    return surfcreate::typesRequest(types, parts, count, false);
}

// Loads the QuickBar with label and number pairs, up to kQBarFields of them. The caller's `types`
// are used when given, so a callback can pass on the field types it received; otherwise the kinds
// come from `own`, and entries beyond the number of fields are ignored.
void loadBar(std::initializer_list<std::pair<unsigned, double>> fields, const unsigned char* types,
             std::initializer_list<unsigned char> own)
{
    char labels[kQBarFields][255] = {};
    double numbers[kQBarFields] = {};
    unsigned char kinds[kQBarFields] = {};
    size_t n = 0;
    for (const auto& f : fields) {
        if (n >= static_cast<size_t>(kQBarFields)) break;
        std::snprintf(labels[n], 255, "%s", text(f.first).c_str());
        numbers[n] = f.second;
        ++n;
    }
    size_t k = 0;
    for (unsigned char t : own)
        if (k < n) kinds[k++] = t;
    QBAR_Load(static_cast<unsigned char>(n), labels, numbers, types != nullptr ? types : kinds);
}

// A typed number: false for a text that is not one.
bool readNumber(const char* field, double* value)
{
    // Read into a local, so the caller's value changes only on success. The scan stops at the
    // first character that does not fit: "12 mm" gives 12, an empty field fails, and "inf" is
    // scanned but then refused.
    double v = 0;
    if (field == nullptr || std::sscanf(field, "%lf", &v) != 1 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

void discard(EntData* e)
{
    // Unlinked first, then marked deleted if the document list still holds it, or freed if not.
    // After this call the pointer must not be used.
    LINK_RemoveLinks(e, 0, 0);
    if (thelist != nullptr && thelist->Contains(e)) e->SetDeleted(2);
    else delete e;
}

// The command of a QuickBar edit, opened and closed at once around the
// recorded parameter block: when the regeneration fails it is undone,
// and only when it is still the top command.
struct EditCommand {
    // Kept only to be compared with the top of the undo list later; it stays null until close()
    // has run.
    UndoCmd* command = nullptr;
    explicit EditCommand(unsigned name)
    {
        if (undo == nullptr) return;
        undo->InitList(text(name).c_str(), 1);
    }
    // To be called after the old block has been recorded and before the new values are written, so
    // the command holds the state to go back to.
    void close()
    {
        if (undo == nullptr) return;
        undo->CloseList();
        command = undo->TopUndoCmd();
    }
    void undoIfTop()
    {
        // If something else has put a command on top meanwhile, nothing is undone, because
        // UNDO_UndoCmd() would then take back that other command.
        if (undo != nullptr && command != nullptr && undo->TopUndoCmd() == command) UNDO_UndoCmd(1);
    }
};

// The edited surface of a callback, when the QuickBar edits one of the
// kind.
ASurfClass* editedSurface(unsigned char kind)
{
    // With a surface of another kind in the QuickBar the result is null, so a typed radius cannot
    // end up in the block of a blend.
    ASurfClass* s = SURF_Cast(QBAR_ModifyEnt(1));
    return s != nullptr && s->m_flags.subType == kind ? s : nullptr;
}

// ------------------------------------------------------------ offsets

// Where each plane copy's source plane lies, so that a typed distance
// places the copy that far from it.
struct OffsetCopy {
    EntData* copy;
    Pt3D sourcePoint;
};
std::vector<OffsetCopy>& offsetCopies()
{
    // These entries go with the plane copies in SrfList. Both lists are emptied together, so no
    // entry outlives the batch it belongs to.
    static std::vector<OffsetCopy> copies;
    return copies;
}

Pt3D planeNormalOf(EntData* plane)
{
    SurfClass* p = SURF_CastPlane(plane);
    // An entity that is not a plane gets the Z direction, so callers always have a unit vector to
    // multiply.
    return p != nullptr ? p->Plane().planeNormal.normal() : Pt3D(0, 0, 1);
}

void placeCopy(EntData* copy, const Pt3D& sourcePoint, double distance)
{
    // The position is measured from the source plane, not from where the copy is now. With the
    // source at z = 0 and a normal along Z, typing 5 and then 8 puts the copy at z = 8, not 13. A
    // negative distance goes to the other side.
    copy->SetPts(0, sourcePoint + planeNormalOf(copy) * distance);
}

// The offset surface lies at its distance from the base: a point in the
// middle of its extents, brought onto it, is that far from a surface base.
bool offsetMeasures(ASurfClass* s, EntData* base)
{
    // Only surface bases are measured; for a solid the result is accepted without this check.
    if (base->m_flags.type != ENT_FREEFORM_SURFACE) return true;
    Pt3D lo, hi;
    s->GetExtents(0, &lo, &hi);
    Pt3D onResult, onBase;
    double u = 0, v = 0;
    // Any face of either: each search starts from no face.
    long onId = -1, baseId = -1;
    // The middle of the extents need not lie on a curved surface, so it is first brought onto the
    // result. The distance is then taken from that point to the base.
    const Pt3D middle((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    if (!GEI_FindClosestPoint(s, middle, &onResult, &u, &v, &onId)) return false;
    if (!GEI_FindClosestPoint(base, onResult, &onBase, &u, &v, &baseId)) return false;
    // The distance may be negative for an offset to the other side, while a measured length is
    // not: -5 is checked as 5.
    const double want = std::fabs(s->Block().R1);
    // The tolerance grows with the distance but not below 1e-4: an offset of 50 may differ by
    // 0.005, one of 0.5 by 0.0001.
    return std::fabs((onResult - onBase).length() - want) <= 1e-4 * std::max(1.0, want);
}

struct OffsetCommand {
    bool open = false;
    void record(EntData* made)
    {
        // The command is opened with the first result, so picks that make nothing leave no empty
        // command in the undo list. `open` becomes true only if InitList() reports success, and
        // close() depends on it.
        if (!open && undo != nullptr) open = undo->InitList(text(kUndoOffset).c_str(), 1) != 0;
        made->Undo(UNDO_REMOVE, 0);
        made->DrawAllWindows(1);
    }
    void close()
    {
        if (open && undo != nullptr) undo->CloseList();
        open = false;
    }
};

bool addOffsetSurface(EntData* base, long face, OffsetCommand& command)
{
    ASurfClass* s = surfcreate::newSurface(ASURF_OFFSET);
    if (s == nullptr) return false;
    s->Block().R1 = values().gOffsetRadius;
    // A face number is stored only for a solid.
    if (base->m_flags.type == ENT_SOLID) s->Block().R2 = static_cast<double>(face);
    LINK_AddPCLink(base, s, LINK_SURFACE_OFFSET, 0, 1);
    // The surface is not yet in the document list at this point, so discard() frees it and nothing
    // has to be undone.
    if (!regenerated(s) || !offsetMeasures(s, base)) {
        discard(s);
        return false;
    }
    if (thelist != nullptr) thelist->Insert(s);
    // SrfList is what the QuickBar callback walks when a new distance is typed, so a surface left
    // out of it would not follow the edit.
    values().SrfList.Add(s);
    command.record(s);
    return true;
}

bool addPlaneCopy(EntData* plane, OffsetCommand& command)
{
    EntData* copy = plane->Copy(Matrix4());
    if (copy == nullptr) return false;
    // The source point is read from the original plane before the copy is moved, and is kept for
    // later edits. A plane without definition points uses a default point.
    const Pt3D source = plane->GetNumDefPts() > 0 ? plane->GetPts(0) : Pt3D();
    placeCopy(copy, source, values().gOffsetRadius);
    if (!copy->Regen()) {
        delete copy;
        return false;
    }
    if (thelist != nullptr) thelist->Insert(copy);
    values().SrfList.Add(copy);
    // Without this entry the callback would skip the copy, as it has no other record of where the
    // source plane lies.
    offsetCopies().push_back({copy, source});
    command.record(copy);
    return true;
}

// ------------------------------------------------------------ the loops

// The first picked object; none when the pick brought no entity.
SurfacePick firstPicked()
{
    // The callers test `ent` for null before they use the pick.
    const std::vector<SurfacePick> picks = SURFFEAT_Picked();
    return picks.empty() ? SurfacePick{} : picks.front();
}

void offsetLoop()
{
    loadBar({{kLabelOffset, values().gOffsetRadius}}, nullptr, {kTypeLength});
    QBAR_Activate(surfoffset_QBCreate, 1);
    SelectStruct r = request({ENT_FREEFORM_SURFACE, ENT_SURFACE, ENT_SOLID}, PICK_PART_FACES, 1);
    // request() sets the maximum to its count of 1; this raises it so that one pick can bring many
    // objects.
    r.maxCount = kMostOffsetPicks;
    values().SrfList.Reset();
    // Both lists start empty, so a distance typed before the first offset changes no surface and
    // only becomes the value for the next one.
    SURFFEAT_ForgetOffsets();
    while (NewOption == 0) {
        if (!pick(r, kPickOffset)) continue;
        loadBar({{kLabelOffset, values().gOffsetRadius}}, nullptr, {kTypeLength});
        // The picks are copied out before the selection is cleared, because the records they come
        // from belong to it.
        const std::vector<SurfacePick> picks = SURFFEAT_Picked();
        deselectAll();
        if (SURFFEAT_Offset(picks) == 0) continue;
        // A result above 0 means that at least one entity was added to SrfList, so element 0
        // exists.
        QBAR_Hilite(static_cast<EntData*>(values().SrfList.Data(0)));
        for (long i = 0; i < values().SrfList.Count(); ++i)
            if (gSelect != nullptr) gSelect->SelectOne(static_cast<EntData*>(values().SrfList.Data(i)), 0, 1, 1);
    }
    deselectAll();
    values().SrfList.Reset();
    SURFFEAT_ForgetOffsets();
    // The callback is taken off on the way out, so that numbers typed in the next tool do not
    // reach it.
    QBAR_Activate(nullptr, 1);
}

} // namespace

// ------------------------------------------------------------ picks

std::vector<SurfacePick> SURFFEAT_Picked()
{
    std::vector<SurfacePick> out;
    if (gSelect == nullptr) return out;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& rec = gSelect->Record(i);
        // Records without an entity are skipped. Every pick returned therefore has one, though
        // there may be fewer picks than records.
        if (rec.ent == nullptr) continue;
        SurfacePick p;
        p.ent = rec.ent;
        p.point = rec.points[0];
        // The loop is bounded by both the count and the capacity of the id array, and ids of 0 or
        // less are dropped. An object picked as a whole ends up with an empty `parts`.
        for (long k = 0; rec.partIds != nullptr && k < rec.partCount && k < rec.partCapacity; ++k)
            if (rec.partIds[k] > 0) p.parts.push_back(rec.partIds[k]);
        out.push_back(std::move(p));
    }
    return out;
}

// ------------------------------------------------------------ offset

void SURFFEAT_ForgetOffsets() { offsetCopies().clear(); }

// Returns how many entities were made. One command covers all of them; a pick that fails adds 0
// and does not stop the others.
long SURFFEAT_Offset(const std::vector<SurfacePick>& picks)
{
    OffsetCommand command;
    long made = 0;
    for (const SurfacePick& p : picks) {
        EntData* e = p.ent;
        if (e->m_flags.type == ENT_FREEFORM_SURFACE || e->m_flags.type == ENT_SOLID) {
            // A surface picked as a whole has no parts and is offset once. A solid without a
            // picked face makes nothing.
            if (p.parts.empty() && e->m_flags.type == ENT_FREEFORM_SURFACE) made += addOffsetSurface(e, 0, command);
            for (long face : p.parts) made += addOffsetSurface(e, face, command);
        } else if (e->m_flags.type == ENT_SURFACE && e->m_flags.subType == PSURF_PLANE) {
            made += addPlaneCopy(e, command);
        }
    }
    command.close();
    return made;
}

void surfoffset_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    double distance = 0;
    if (!readNumber(fields[0], &distance)) return;
    SurfaceToolValues& v = values();
    // Stored before the tests below, so the typed distance also serves the next offset when there
    // is nothing to edit.
    v.gOffsetRadius = distance;
    if (takeOnly != 0 || QBAR_ModifyEnt(1) == nullptr || v.SrfList.Count() == 0) return;
    if (undo != nullptr) undo->InitList(text(kUndoOffsetEdit).c_str(), 1);
    for (long i = 0; i < v.SrfList.Count(); ++i) {
        auto* e = static_cast<EntData*>(v.SrfList.Data(i));
        if (e == nullptr) continue;
        if (ASurfClass* s = SURF_Cast(e); s != nullptr && s->m_flags.subType == ASURF_OFFSET) {
            s->DrawAllWindows(4);
            // The old block is recorded before R1 is overwritten; the other way round, undo would
            // bring back the new distance.
            s->Undo(UNDO_MISC_DATA, 0);
            s->Block().R1 = distance;
        } else if (e->m_flags.type == ENT_SURFACE && e->m_flags.subType == PSURF_PLANE) {
            // The copy goes to the typed distance from the plane it was
            // made from, as the offset surfaces take theirs.
            const auto at = std::find_if(offsetCopies().begin(), offsetCopies().end(),
                                         [e](const OffsetCopy& c) { return c.copy == e; });
            // A copy without a stored source point is left where it is, before anything is
            // recorded or drawn for it.
            if (at == offsetCopies().end()) continue;
            e->DrawAllWindows(4);
            e->Undo(UNDO_PTS, 0);
            placeCopy(e, at->sourcePoint, distance);
        } else {
            continue;
        }
        e->Regen();
        e->DrawAllWindows(1);
    }
    if (undo != nullptr) undo->CloseList();
    // The batch ends with this edit. A distance typed after it finds SrfList empty and is only
    // remembered, until new offsets are made.
    v.SrfList.Reset();
    SURFFEAT_ForgetOffsets();
    loadBar({{kLabelOffset, distance}}, types, {kTypeLength});
}

void surf_offsetuio() { offsetLoop(); }

// ------------------------------------------------------------ draft

ASurfClass* SURFFEAT_Draft(EntData* base, long part, EntData* curve)
{
    if (base == nullptr) return nullptr;
    ASurfClass* s = surfcreate::newSurface(ASURF_DRAFT);
    if (s == nullptr) return nullptr;
    const SurfaceToolValues& v = values();
    KernelSurfaceBlock& b = s->Block();
    b.R1 = v.gDraftMag;
    b.R2 = kDraftRule;
    b.R3 = v.gDraftAngle;
    b.R4 = v.gDraftSurfaceDerivatives != 0 ? 1 : 0;
    // The part number goes to R5 when the edge comes from the base itself, and to R6 when a
    // separate curve was picked. The other of the two is 0, so the block shows which case it is.
    b.R5 = curve == nullptr ? static_cast<double>(part) : 0;
    b.R6 = curve != nullptr ? static_cast<double>(part) : 0;
    // The base is linked before the curve, so it is the first parent in both cases.
    LINK_AddPCLink(base, s, LINK_TANGENT_SURF, 0, 1);
    if (curve != nullptr) LINK_AddPCLink(curve, s, LINK_TANGENT_SURF, 0, 1);
    // Unlike the offset, the draft enters the document list before it regenerates, which is why a
    // failed one is marked deleted and not freed.
    if (thelist != nullptr) thelist->Insert(s);
    if (!regenerated(s)) {
        // Kept for its links, out of view and out of the undo list.
        s->SetDeleted(2);
        return nullptr;
    }
    s->DrawAllWindows(1);
    if (undo != nullptr) undo->InitList(text(kUndoDraft).c_str(), 1);
    s->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    QBAR_Hilite(s);
    return s;
}

void QBDraftSurface(char (*fields)[255], const unsigned char*, unsigned char, short takeOnly)
{
    double angle = 0, length = 0;
    // Both fields must be numbers before either value is taken, so a bad length does not leave a
    // new angle behind. Field 0 is the angle and field 1 the length, in the order DraftSurfUIO()
    // loads them.
    if (!readNumber(fields[0], &angle) || !readNumber(fields[1], &length)) return;
    SurfaceToolValues& v = values();
    v.gDraftAngle = angle;
    v.gDraftMag = length;
    ASurfClass* s = editedSurface(ASURF_DRAFT);
    if (takeOnly != 0 || s == nullptr) return;
    // The block is recorded and the command closed before the new values go in. If the surface
    // then fails to regenerate, that command is undone.
    EditCommand command(kUndoDraftEdit);
    s->Undo(UNDO_MISC_DATA, 0);
    command.close();
    s->DrawAllWindows(4);
    s->Block().R1 = length;
    s->Block().R3 = angle;
    if (regenerated(s)) s->DrawAllWindows(1);
    else command.undoIfTop();
}

void DraftSurfUIO()
{
    SurfaceToolValues& v = values();
    loadBar({{kLabelAngle, v.gDraftAngle}, {kLabelLength, v.gDraftMag}}, nullptr, {kTypeAngle, kTypeLength});
    QBAR_SetFieldType(0, kTypeAngle);
    QBAR_Activate(QBDraftSurface, 1);
    {
        // The inner block limits the hook to the picking loop; it ends before the QuickBar
        // callback is taken off.
        SurfaceOptionHookScope hook(DraftSurfaceOptions);
        while (NewOption == 0) {
            SelectStruct first = request({ENT_FREEFORM_SURFACE, 1}, PICK_PART_EDGES, 1);
            first.shiftExtends = 0;
            if (!pick(first, kPickDraftEdge)) continue;
            const SurfacePick picked = firstPicked();
            if (picked.ent == nullptr) continue;
            EntData* base = picked.ent;
            long part = picked.firstPart();
            EntData* curve = nullptr;
            // A picked curve needs a second pick for the surface or solid it belongs with. That
            // pick replaces both `base` and `part`, while the curve is kept on its own. A picked
            // surface edge goes straight to SURFFEAT_Draft().
            if (base->ClassType() == 1) {
                curve = base;
                deselectAll();
                SelectStruct second =
                    request({ENT_FREEFORM_SURFACE, ENT_SOLID}, PICK_PART_EDGES | PICK_PART_FACES, 1);
                second.shiftExtends = 0;
                if (!pick(second, kPickDraftBase)) break;
                const SurfacePick on = firstPicked();
                if (on.ent == nullptr) break;
                base = on.ent;
                part = on.firstPart();
            }
            if (NewOption != 0) break;
            SURFFEAT_Draft(base, part, curve);
            deselectAll();
        }
    }
    deselectAll();
    QBAR_Activate(nullptr, 1);
}

// ------------------------------------------------------------ blend

ASurfClass* SURFFEAT_Blend(const std::vector<SurfacePick>& picks, long firstFace, long lastFace)
{
    SurfaceToolValues& v = values();
    // A blend needs two objects and a bulge other than 0; otherwise it returns null without a
    // message.
    if (picks.size() < 2 || v.gBulge == 0) return nullptr;
    ASurfClass* s = surfcreate::newSurface(ASURF_BLEND);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    b.S1 = 1;
    b.S2 = 0;
    b.R1 = b.R2 = v.gBulge;
    // Only the first and the last pick give a part number, though all picks are linked below. With
    // three picks the middle one is a parent without a stored part.
    b.R3 = static_cast<double>(picks.front().firstPart());
    b.R4 = static_cast<double>(picks.back().firstPart());
    // The face numbers count only for solids. For a surface or curve 0 is stored, whatever the
    // caller passed.
    b.R5 = picks.front().ent->m_flags.type == ENT_SOLID ? static_cast<double>(firstFace) : 0;
    b.R6 = picks.back().ent->m_flags.type == ENT_SOLID ? static_cast<double>(lastFace) : 0;
    b.I1 = 1;
    b.I2 = 0;
    for (const SurfacePick& p : picks) LINK_AddPCLink(p.ent, s, LINK_BLEND_SURF, 0, 1);
    if (!regenerated(s)) {
        LINK_RemoveLinks(s, 0, 0);
        s->SetDeleted(2);
        delete s;
        return nullptr;
    }
    if (thelist != nullptr) thelist->Insert(s);
    s->DrawAllWindows(1);
    // The bulge is read back from the block after regeneration, so the tool value and the QuickBar
    // agree with what the surface holds.
    v.gBulge = b.R1;
    loadBar({{kLabelBulge, v.gBulge}}, nullptr, {kTypeNumber});
    if (undo != nullptr) undo->InitList(text(kUndoBlend).c_str(), 1);
    s->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    return s;
}

void surfbulge_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    double bulge = 0;
    if (!readNumber(fields[0], &bulge)) return;
    SurfaceToolValues& v = values();
    v.gBulge = bulge;
    ASurfClass* s = editedSurface(ASURF_BLEND);
    if (takeOnly != 0 || s == nullptr) return;
    s->DrawAllWindows(4);
    EditCommand command(kUndoBlendEdit);
    s->Undo(UNDO_MISC_DATA, 0);
    command.close();
    s->Block().R1 = s->Block().R2 = bulge;
    s->Block().S1 = 1;
    s->Block().S2 = 0;
    if (regenerated(s)) s->DrawAllWindows(1);
    else command.undoIfTop();
    // Read from the block again, not from the typed number: after an edit that was undone, the
    // field shows the bulge the surface went back to.
    v.gBulge = s->Block().R1;
    loadBar({{kLabelBulge, v.gBulge}}, types, {kTypeNumber});
}

void SURFFEAT_BlendUIO()
{
    loadBar({{kLabelBulge, values().gBulge}}, nullptr, {kTypeNumber});
    QBAR_Activate(surfbulge_QBCreate, 1);
    ASurfClass* last = nullptr;
    while (NewOption == 0) {
        if (last != nullptr) QBAR_Hilite(last);
        last = nullptr;
        SelectStruct r = request({ENT_FREEFORM_SURFACE, ENT_SOLID, 1}, PICK_PART_EDGES, 2);
        // Fewer than two objects make nothing: the next turn asks again.
        if (pick(r, kPickBlend) && SURFFEAT_Picked().size() >= 2) {
            // Copied before the face picks below, which clear the selection and put their own
            // records in it.
            const std::vector<SurfacePick> picks = SURFFEAT_Picked();
            long faces[2] = {0, 0};
            const EntData* ends[2] = {picks.front().ent, picks.back().ent};
            // Each end that is a solid gets one more pick for its face. If that pick brings
            // nothing, the face stays 0. The test of NewOption ends the questions as soon as
            // another tool is chosen.
            for (int k = 0; k < 2 && NewOption == 0; ++k) {
                if (ends[k]->m_flags.type != ENT_SOLID) continue;
                deselectAll();
                SelectStruct face = request({ENT_SOLID}, PICK_PART_FACES, 1);
                if (pick(face, kPickBlendFace)) faces[k] = firstPicked().firstPart();
            }
            // Tested once more, so that a tool change during the face picks makes no blend.
            if (NewOption == 0) last = SURFFEAT_Blend(picks, faces[0], faces[1]);
        }
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

// ------------------------------------------------------------ fillet

ASurfClass* SURFFEAT_Fillet(const SurfacePick& first, const SurfacePick& second)
{
    // Both sides are needed and must be different entities: two faces of one solid give no fillet.
    if (first.ent == nullptr || second.ent == nullptr || first.ent == second.ent) return nullptr;
    SurfaceToolValues& v = values();
    ASurfClass* s = surfcreate::newSurface(ASURF_FILLET);
    if (s == nullptr) return nullptr;
    const Pt3D points[2] = {first.point, second.point};
    // The two clicked points become the definition points of the surface, in the same order as the
    // part numbers and links below.
    s->AssignPts(points, 2);
    KernelSurfaceBlock& b = s->Block();
    b.R1 = v.gFilletRadius;
    b.R3 = static_cast<double>(first.firstPart());
    b.R4 = static_cast<double>(second.firstPart());
    b.S1 = v.gBlendTrim;
    LINK_AddPCLink(first.ent, s, LINK_FILLET_SURF, 0, 1);
    LINK_AddPCLink(second.ent, s, LINK_FILLET_SURF, 0, 1);
    if (thelist != nullptr) thelist->Insert(s);
    if (!regenerated(s)) {
        // The surface is already in the document list here, so it is unlinked and marked deleted
        // instead of being freed.
        LINK_RemoveLinks(s, 0, 0);
        s->SetDeleted(2);
        return nullptr;
    }
    s->DrawAllWindows(1);
    if (undo != nullptr) undo->InitList(text(kUndoFillet).c_str(), 1);
    s->Undo(UNDO_REMOVE, 0);
    // With trimming on, the changes to both parents are recorded in the fillet's own command, so
    // one undo takes back all three.
    if (b.S1 != 0) {
        for (EntData* parent : {first.ent, second.ent}) {
            parent->DrawAllWindows(4);
            parent->Undo(UNDO_FLAG, 2);
        }
    }
    if (undo != nullptr) undo->CloseList();
    return s;
}

void surfFillet_QBCreate(char (*fields)[255], const unsigned char*, unsigned char, short takeOnly)
{
    double radius = 0;
    if (!readNumber(fields[0], &radius)) return;
    values().gFilletRadius = radius;
    ASurfClass* s = editedSurface(ASURF_FILLET);
    if (takeOnly != 0 || s == nullptr) return;
    s->DrawAllWindows(4);
    EditCommand command(kUndoFilletEdit);
    s->Undo(UNDO_MISC_DATA, 0);
    command.close();
    s->Block().R1 = s->Block().R2 = radius;
    if (regenerated(s)) s->DrawAllWindows(1);
    else command.undoIfTop();
}

void SURFFEAT_FilletUIO()
{
    loadBar({{kLabelRadius, values().gFilletRadius}}, nullptr, {kTypeLength});
    QBAR_Activate(surfFillet_QBCreate, 1);
    {
        SurfaceOptionHookScope hook(AutoBlendTrimOptions);
        // Trimming starts switched off each time the tool is entered; a choice from an earlier run
        // is not carried over.
        values().gBlendTrim = 0;
        ASurfClass* last = nullptr;
        while (NewOption == 0) {
            if (last != nullptr) QBAR_Hilite(last);
            last = nullptr;
            SelectStruct r = request({ENT_FREEFORM_SURFACE, ENT_SOLID}, PICK_PART_FACES, 2);
            r.shiftExtends = 0;
            if (pick(r, kPickFillet)) {
                const std::vector<SurfacePick> picks = SURFFEAT_Picked();
                // Only the first two picks are used, and with fewer than two the turn makes
                // nothing.
                if (picks.size() > 1) last = SURFFEAT_Fillet(picks[0], picks[1]);
            }
            deselectAll();
        }
    }
    QBAR_Activate(nullptr, 1);
}

// ------------------------------------------------------------ tangent cover

ASurfClass* SURFFEAT_TangentCoverSurface(const std::vector<SurfacePick>& picks)
{
    const bool anySurface = std::any_of(picks.begin(), picks.end(), [](const SurfacePick& p) {
        return p.ent != nullptr && p.ent->m_flags.type == ENT_FREEFORM_SURFACE;
    });
    // Curves alone have no surface to be tangent to, so they are refused here, before a surface is
    // made. The caller gets null and shows no alert.
    if (!anySurface) return nullptr;
    ASurfClass* s = surfcreate::newSurface(ASURF_TANGENT_COONS);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    double* stored[kCoverStoredParts] = {&b.R1, &b.R2, &b.R3, &b.R4, &b.R5};
    for (size_t i = 0; i < picks.size(); ++i) {
        // Every pick becomes a parent, but only the first five have their part number stored: with
        // seven picks, the last two are linked only.
        if (i < kCoverStoredParts) *stored[i] = static_cast<double>(picks[i].firstPart());
        LINK_AddPCLink(picks[i].ent, s, LINK_COONS_SURF, 0, 1);
    }
    b.R6 = kCoverMarker;
    return s;
}

ASurfClass* SURFFEAT_TangentCover(const std::vector<SurfacePick>& picks)
{
    ASurfClass* s = SURFFEAT_TangentCoverSurface(picks);
    if (s == nullptr) return nullptr;
    // The surface has not been inserted or recorded yet, so unlinking and deleting it is all the
    // cleaning up a failure needs.
    if (!regenerated(s)) {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        surfcreate::alert(kCoverFailed, kCoverFailedTitle);
        return nullptr;
    }
    if (thelist != nullptr) thelist->Insert(s);
    if (undo != nullptr) undo->InitList(text(kUndoCover).c_str(), 1);
    s->DrawAllWindows(1);
    s->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    return s;
}

void SURFFEAT_TangentCoverUIO()
{
    while (NewOption == 0) {
        // One edge or curve at least; Shift held while clicking adds more.
        SelectStruct r = surfcreate::typesRequest({1, ENT_FREEFORM_SURFACE}, PICK_PART_EDGES, 1, true);
        // Type 1 adds the whole curve group, points included, so points have to be taken out after
        // the mask is built.
        ENTSEL_SetMask(r.typeMask, ENT_POINT, 2);
        ASurfClass* made = nullptr;
        if (pick(r, kPickCover)) made = SURFFEAT_TangentCover(SURFFEAT_Picked());
        deselectAll();
        if (made != nullptr) QBAR_Hilite(made);
    }
    // The cast selects the overload that takes a number; a plain 0 could also be read as a null
    // pointer.
    QBAR_Hilite(static_cast<short>(0));
}

// ------------------------------------------------------------ the family

void SURF_FeatureUIO()
{
    // The popup's item number is the index into this table, so the order here must match the order
    // of its items: item 2 starts the draft tool.
    static constexpr void (*kFeatureTools[])() = {surf_offsetuio, SURFFEAT_BlendUIO, DraftSurfUIO,
                                                  SURFFEAT_FilletUIO, SURFFEAT_TangentCoverUIO};
    deselectAll();
    // The item starts at -1, so without a popup the range test below fails and the notice is given
    // instead of a tool being started.
    short item = -1, sub = 0;
    if (surfFeature_popup != nullptr) surfFeature_popup->GetCurOption(&item, &sub);
    if (item >= 0 && item < static_cast<short>(std::size(kFeatureTools))) kFeatureTools[item]();
    else EVT_NotImplementedYet();
}
