// The steps every creation tool shares (picks with surface edges, the
// creation sequence and its one undo command, the section check) and the
// tools that build a surface through a set of curves: net, ruled, skin,
// cover and branched. A surface that regenerates is checked before it is
// handed over: it must have a body with a positive area.
#include "tools/surfaces/creation_tools.h"

#include <algorithm>
#include <cmath>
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
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/kernel_curve.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/curve_gaps.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

// These are text ids, not names: create() looks the id up through text() at the moment the undo
// command is opened.
constexpr unsigned kUndoNet = 1441, kUndoRuled = 4709, kUndoSkin = 1442, kUndoCover = 1440, kUndoBranched = 4812;
constexpr unsigned kTooMany = 1512, kCoplanarClosed = 1513, kSectionTitle = 1515;
constexpr unsigned kSameCurve = 1510, kSameCurveTitle = 1511, kDraftLines = 4031;
constexpr unsigned kOverlap = 1504, kOverlapTitle = 1505, kCoverFailed = 1508, kCoverFailedTitle = 1509;
// Compared with the number of selection records in ValidSkinCurves(), so 50 records pass and 51
// are refused. The branched surface meets the same limit for each of its three sets.
constexpr long kMostSections = 50;
// The most objects one pick takes while Shift adds more.
constexpr short kMostPicked = 32000;
// A curve is closed when its ends are this close; a point lies in a plane
// this close to it.
constexpr double kClosedGap = 1e-5;
constexpr double kParallel = 0.99999;
constexpr double kChainTolerance = 0.0001;
// The light check of the branched surface.
constexpr short kBranchedCheck = 10;
// The subtype by which create() knows an edge curve among the `created` entities. One that fails
// this test is neither inserted nor discarded there.
constexpr unsigned char kEdgeCurveKind = 1;

std::string text(unsigned id) { return ISTR_Text(id); }

// Null entries are dropped, so the result can be shorter than list.Count(). Callers that store a
// count take it from the vector.
std::vector<EntData*> listed(const qozList& list)
{
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&list, i)) out.push_back(e);
    return out;
}

qozList asList(const std::vector<EntData*>& entities)
{
    qozList list;
    for (EntData* e : entities) LINK_ListAdd(list, e);
    return list;
}

// The curve is evaluated at parameter 0 and at 1. False when either end cannot be calculated; the
// two points are then not to be used.
bool startAndEnd(CurveClass* c, Pt3D* start, Pt3D* end)
{
    return c->CalcOnePoint(0, 0.0, start, nullptr) != 0 && c->CalcOnePoint(0, 1.0, end, nullptr) != 0;
}

// Two closed sections one after the other in one plane cannot be skinned.
bool coplanarClosedPair(const std::vector<EntData*>& sections)
{
    // Each usable curve is compared only with the usable one before it, in pick order. Entities
    // skipped below leave the previous values alone, so two curves with a polygon picked between
    // them are still compared with each other.
    bool havePrevious = false;
    bool previousClosed = false;
    Pt3D previousNormal, previousPoint;
    for (EntData* e : sections) {
        if (e->ClassType() != 1) continue;
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr) continue;
        Pt3D normal, point, start, end;
        CURVE_GetPlane(curve, &normal, &point);
        if (!startAndEnd(curve, &start, &end)) continue;
        const bool closed = (start - end).length() < kClosedGap;
        if (havePrevious && (previousClosed || closed)) {
            // The normals are brought to unit length so that their dot product is a cosine. The
            // absolute value makes opposite normals count as parallel: (0,0,1) and (0,0,-1) give
            // 1.
            const Pt3D a = previousNormal.normal(), b = normal.normal();
            const double along = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z);
            // The step from the previous plane's point is projected on that plane's normal, which
            // gives the height above it. With the previous section in z = 0 and this one in z = 5
            // the height is 5, so stacked sections pass.
            const Pt3D d = end - previousPoint;
            const double distance = std::fabs(d.x * a.x + d.y * a.y + d.z * a.z);
            if (along > kParallel && distance < kClosedGap) return true;
        }
        havePrevious = true;
        previousClosed = closed;
        previousNormal = normal;
        previousPoint = point;
    }
    return false;
}

// The picks of one request: the curve group (points when asked), polygons,
// groups, surfaces by their edges.
SelectStruct curveRequest(bool points, bool polygons, bool groups, bool surfaceEdges, bool shiftAdds,
                          short minCount = 1)
{
    // Starting from the selection's defaults keeps every setting that is not changed below.
    SelectStruct r = gSelect != nullptr ? gSelect->defaults : SelectStruct{};
    // This call must come first: it narrows the mask to the curve group, and the calls after it
    // add types to that mask or take points out of it.
    ENTSEL_SetMask(r.typeMask, 1, 3);
    if (!points) ENTSEL_SetMask(r.typeMask, ENT_POINT, 2);
    if (polygons) ENTSEL_SetMask(r.typeMask, ENT_POLYGON, 1);
    if (groups) ENTSEL_SetMask(r.typeMask, ENT_GROUP, 1);
    if (surfaceEdges) {
        ENTSEL_SetMask(r.typeMask, ENT_FREEFORM_SURFACE, 1);
        // The flag is or-ed in, so part flags from the defaults stay. typesRequest() replaces them
        // instead.
        r.pickParts |= PICK_PART_EDGES;
    }
    // With a minimum of 2, as the skin asks, Shift allows 2 to 32000 objects; without Shift the
    // pick takes exactly 2.
    r.minCount = minCount;
    r.shiftExtends = shiftAdds ? 1 : 0;
    // The pick ends at its count; Shift held while clicking adds more, up
    // to the most a pick takes.
    r.maxCount = shiftAdds ? kMostPicked : minCount;
    return r;
}

bool pickWith(SelectStruct r, unsigned instruction) { return surfcreate::pick(r, instruction); }

// The selection as curves, in record order.
std::vector<EntData*> selectionCurves(std::vector<EntData*>& created, bool convertEdges)
{
    std::vector<EntData*> out;
    if (gSelect == nullptr) return out;
    // Entities are compared by address, so one that turns up twice keeps only its first place. A
    // surface without a usable picked edge gives null and is left out, which means the result can
    // be shorter than the selection.
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = convertEdges ? surfcreate::asCurve(i, created) : gSelect->Record(i).ent;
        if (e != nullptr && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}

void linkAll(const std::vector<EntData*>& parents, ASurfClass* s, short kind)
{
    // Links are made in the order of the vector. The builders rely on this when they link one set
    // after another and store only how many belong to each.
    for (EntData* e : parents) LINK_AddPCLink(e, s, kind, 0, 1);
}

// Ends a loop turn: nothing selected, the new surface in the QuickBar.
void endTurn(ASurfClass* made)
{
    surfcreate::deselectAll();
    if (made != nullptr) QBAR_Hilite(made);
}

} // namespace

// ----------------------------------------------------------- shared steps

namespace surfcreate {

void instruct(unsigned id) { DLGC_PromptMessage(kPromptInstruction, 0, text(id).c_str()); }
void alert(unsigned id, unsigned title) { SYS_AlertDialog(1, text(id).c_str(), text(title).c_str()); }
void alertText(const char* message, unsigned title) { SYS_AlertDialog(1, message, text(title).c_str()); }
void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// The body is looked up before its area is asked for. An area of zero, infinity or not-a-number
// counts as no surface, so such a result is treated like a failed regeneration.
bool hasArea(EntData* e)
{
    double area = 0;
    return GEI_GetEntity(e) != nullptr && GEI_SurfaceArea(e, &area) != 0 && std::isfinite(area) && area > 0;
}

// The order matters: Regen() builds the body that hasArea() then measures.
bool regenerated(ASurfClass* s) { return s->Regen() != 0 && hasArea(s); }

SelectStruct typesRequest(std::initializer_list<short> types, uint32_t parts, short count, bool shiftAdds)
{
    SelectStruct r = gSelect != nullptr ? gSelect->defaults : SelectStruct{};
    // Each type is added to the cleared mask (1 adds every curve type);
    // the mask's "only this type" form would drop the types before it.
    ENTSEL_SetMask(r.typeMask, 0, 0);
    for (short t : types) ENTSEL_SetMask(r.typeMask, t, 1);
    // The part flags are replaced, not added to, so the caller has to pass the full set it wants.
    r.pickParts = parts;
    r.minCount = count;
    r.shiftExtends = shiftAdds ? 1 : 0;
    r.maxCount = shiftAdds ? kMostPicked : count;
    return r;
}

bool pick(SelectStruct r, unsigned instruction)
{
    instruct(instruction);
    if (gSelect == nullptr) return false;
    const bool picked = gSelect->GetSelect(r, 1, false);
    // NewOption is tested after the pick because another tool can be chosen while it waits. What
    // was picked is then ignored, and the caller's loop ends at its own test.
    return picked && NewOption == 0 && gSelect->Count() > 0;
}

ASurfClass* newSurface(unsigned char kind)
{
    ASurfClass* s = SURFU_GetNewSurface(kind);
    // The subtype is also how later code recognises the surface: the QuickBar callbacks edit a
    // surface only when its subtype is theirs.
    if (s != nullptr) s->m_flags.SetSubType(kind);
    return s;
}

// Anything but a free-form surface is returned as it is and stays out of `created`, so a curve the
// user drew is not discarded along with the temporary ones. For a surface only the first picked
// part is used; an id of 0 or less gives null.
EntData* asCurve(long record, std::vector<EntData*>& created)
{
    if (gSelect == nullptr || record < 0 || record >= gSelect->Count()) return nullptr;
    const SelectInfoStruct& rec = gSelect->Record(record);
    if (rec.ent == nullptr || rec.ent->m_flags.type != ENT_FREEFORM_SURFACE) return rec.ent;
    if (rec.partIds == nullptr || rec.partCount <= 0 || rec.partIds[0] <= 0) return nullptr;
    ACurveClass* edge = CURVE_EdgeToCurve(rec.ent, rec.partIds[0]);
    if (edge == nullptr) return nullptr;
    // Recorded at once, so a caller that gives up at any later step can still find the curve and
    // discard it.
    created.push_back(edge);
    return edge;
}

void discardCreated(std::vector<EntData*>& created)
{
    for (EntData* e : created) {
        if (e == nullptr) continue;
        // The links go first, so none is left pointing at a deleted curve. An entity in the
        // document list is only marked deleted, because the list still holds its pointer; one
        // outside the list is freed here.
        LINK_RemoveLinks(e, 0, 0);
        if (thelist == nullptr || !thelist->Contains(e)) delete e;
        else e->SetDeleted(2);
    }
    // Emptying the vector makes a second call on it do nothing, which the tool loops count on.
    created.clear();
}

ASurfClass* create(ASurfClass* surface, unsigned undoName, const std::vector<EntData*>& created, unsigned failedAlert,
                   unsigned failedTitle, EntData* companion)
{
    // Only edge curves are collected, and `created` itself is not changed. After this function
    // returns, the caller must forget its own pointers: the curves are by then in the document or
    // gone.
    std::vector<EntData*> edges;
    // The created edge curves among the surface's parents.
    for (EntData* e : created)
        if (e != nullptr && e->m_flags.type == ENT_KERNEL_CURVE && e->m_flags.subType == kEdgeCurveKind)
            edges.push_back(e);
    // Regeneration is tried before anything is inserted, drawn or recorded, so a failure leaves no
    // undo command behind. The caller's `surface` pointer is no longer valid after a null return.
    if (!regenerated(surface)) {
        // The surface is unlinked and deleted before its companion and edge curves, so no parent
        // is freed while the surface still refers to it.
        LINK_RemoveLinks(surface, 0, 0);
        delete surface;
        // The companion may be null here; discardCreated() skips null entries.
        std::vector<EntData*> gone = {companion};
        discardCreated(gone);
        discardCreated(edges);
        if (failedAlert != 0) alert(failedAlert, failedTitle);
        return nullptr;
    }
    if (thelist != nullptr) {
        if (companion != nullptr) thelist->Insert(companion);
        thelist->Insert(surface);
    }
    surface->DrawAllWindows(1);
    // All records from here to CloseList() form one command, so a single undo takes back the
    // surface, its companion and its edge curves together.
    if (undo != nullptr) undo->InitList(text(undoName).c_str(), 1);
    surface->Undo(UNDO_REMOVE, 0);
    if (companion != nullptr) companion->Undo(UNDO_REMOVE, 0);
    for (EntData* e : edges) {
        // The test keeps a curve that is already in the document from being inserted a second
        // time.
        if (thelist != nullptr && !thelist->Contains(e)) thelist->Insert(e);
        e->Undo(UNDO_REMOVE, 0);
    }
    if (undo != nullptr) undo->CloseList();
    return surface;
}

} // namespace surfcreate

using namespace surfcreate;

// ------------------------------------------------------------ tool values

SurfaceCreateValues& SURFCREATE_Values()
{
    // The object is built on the first call and keeps one address until the program ends, as the
    // bindings made in SURFCREATE_BindStore() require.
    static SurfaceCreateValues values;
    return values;
}

void SURFCREATE_ResetValues()
{
    // Assigned in place: the store's bindings keep their addresses.
    SURFCREATE_Values() = SurfaceCreateValues{};
}

void SURFCREATE_BindStore()
{
    SurfaceCreateValues& v = SURFCREATE_Values();
    STORE_Bind("LastSkinSelect", &v.LastSkinSelect);
    STORE_Bind("LastREVSelect", &v.LastREVSelect);
    STORE_Bind("gLastStyleSelect", &v.gLastStyleSelect);
    STORE_Bind("gLastTermSelect", &v.gLastTermSelect);
    // The matching method of the surface tools is kept beside them.
    STORE_Bind("SurfaceMethod", &SURF_ToolValues().SurfaceMethod);
}

// ---------------------------------------------------------- section check

short ValidSkinCurves(qozList* sections, short kind, std::vector<EntData*>* created)
{
    if (sections == nullptr || gSelect == nullptr) return 0;
    // Emptied before the checks, so after a refusal the caller finds no sections left from an
    // earlier turn.
    sections->Reset();
    // One curve is enough for a set of the branched surface; the other kinds need two and are
    // turned away without an alert.
    if (kind != kBranchedCheck && gSelect->Count() < 2) return 0;
    std::vector<EntData*> made;
    const std::vector<EntData*> set = selectionCurves(made, true);
    std::string message;
    // `message` also serves as the state of the check: the first problem fills it, and the later
    // checks run only while it is empty. One alert at most is shown.
    if (gSelect->Count() > kMostSections) message = text(kTooMany);
    if (message.empty() && kind != kBranchedCheck) {
        if (coplanarClosedPair(set)) message = text(kCoplanarClosed);
        qozList checked = asList(set);
        PROF_CheckCurvesClosed(&checked, nullptr);
    }
    // This check runs for the branched surface as well. Results 2 and 3 refuse the whole set, with
    // the kernel's own report as the message, or the section title text when the report is empty.
    for (EntData* e : set) {
        if (!message.empty()) break;
        if (e->ClassType() != 1) continue;
        std::string report;
        const short result = GEI_CurveProperties(e, &report);
        if (result == 2 || result == 3) message = report.empty() ? text(kSectionTitle) : report;
    }
    if (!message.empty()) {
        discardCreated(made);
        alertText(message.c_str(), kSectionTitle);
        return 0;
    }
    // The outputs are filled only once every check has passed. From here the edge curves belong to
    // whoever holds `created`.
    for (EntData* e : set) LINK_ListAdd(*sections, e);
    if (created != nullptr) created->insert(created->end(), made.begin(), made.end());
    return 1;
}

// --------------------------------------------------------------- builders

ASurfClass* SURFCREATE_Net(const std::vector<EntData*>& first, const std::vector<EntData*>& cross,
                           const std::vector<EntData*>& created)
{
    // A copy, because discardCreated() empties the vector it is given and `created` is constant.
    std::vector<EntData*> made = created;
    for (EntData* e : first)
        if (std::find(cross.begin(), cross.end(), e) != cross.end()) {
            discardCreated(made);
            alert(kSameCurve, kSameCurveTitle);
            return nullptr;
        }
    if (first.empty() || cross.empty()) {
        discardCreated(made);
        return nullptr;
    }
    ASurfClass* s = newSurface(ASURF_NET);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    // The two counts say how to split the links made below. With 3 and 4 curves there are seven
    // net links, and the first three are the first direction.
    b.S1 = static_cast<short>(first.size());
    b.S2 = static_cast<short>(cross.size());
    b.R1 = b.R2 = b.R3 = b.R4 = 0.0;
    linkAll(first, s, LINK_SURFACE_NET);
    linkAll(cross, s, LINK_SURFACE_NET);
    return create(s, kUndoNet, created);
}

// The sections are not checked here; RuledSurfaceUIO() passes only what ValidSkinCurves()
// accepted.
ASurfClass* SURFCREATE_Ruled(const std::vector<EntData*>& sections, const std::vector<EntData*>& created)
{
    ASurfClass* s = newSurface(ASURF_RULED);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    b.S2 = 0;
    b.R1 = b.R2 = b.R3 = b.R4 = 1.0;
    b.I2 = 1;
    linkAll(sections, s, LINK_RULED_SURF);
    return create(s, kUndoRuled, created);
}

ASurfClass* SURFCREATE_Skin(const std::vector<EntData*>& sections, const std::vector<EntData*>& guides,
                            const std::vector<EntData*>& created)
{
    // The options are copied into the surface's block, so a later change of the tool values does
    // not alter this surface.
    const SurfaceToolValues& v = SURF_ToolValues();
    ASurfClass* s = newSurface(ASURF_SKIN);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    b.R1 = v.gArcLenParam;
    b.R2 = v.gMinimizeTwist;
    b.R3 = v.gAutoAlignSections;
    b.R4 = v.gSimplifySurf;
    // Closing back to the first section needs at least three: with the option on, two sections
    // store 0 and three store 2.
    b.S2 = v.gCloseLastWithFirst != 0 && sections.size() > 2 ? 2 : 0;
    // A start angle of 0 is stored as 360 and one of 5 as 365, which keeps a given angle of zero
    // apart from no angle at all.
    if (v.gUseDraft != 0) {
        // The offset of a full turn says that a draft angle is given.
        b.R5 = v.gDraftStart + 360.0;
        b.R6 = v.gDraftEnd + 360.0;
    }
    b.I2 = v.gArcLenParam;
    b.I1 = v.gSkinPerp;
    // Guides have their own link kind, so they can be told from the sections even though both are
    // parents of the same surface.
    if (!guides.empty()) {
        b.R7 = 10.0;
        b.S1 = 1;
    }
    linkAll(sections, s, LINK_SURFACE_SKIN);
    linkAll(guides, s, LINK_SURFACE_GUIDECURVE);
    return create(s, kUndoSkin, created);
}

ASurfClass* SURFCREATE_Cover(const std::vector<EntData*>& boundary, const std::vector<EntData*>& created)
{
    std::vector<EntData*> made = created;
    // Null entries and entities that are neither curves nor polygons are left out of the checks
    // below. If nothing remains, the refusal is silent.
    std::vector<EntData*> list;
    for (EntData* e : boundary)
        if (e != nullptr && (e->ClassType() == 1 || e->ClassType() == ENT_POLYGON)) list.push_back(e);
    if (list.empty()) {
        discardCreated(made);
        return nullptr;
    }
    qozList curves = asList(list);
    if (CURVE_CheckForOverlaps(&curves, 1) != 0) {
        discardCreated(made);
        alert(kOverlap, kOverlapTitle);
        return nullptr;
    }
    if (PROF_CheckCurvesClosed(&curves, nullptr) == 0) {
        // The gaps are shown before the edge curves are discarded, because `curves` still refers
        // to them.
        AskShowCurveGaps(&curves);
        discardCreated(made);
        return nullptr;
    }
    qozList sorted;
    CURVE_SortList(&curves, &sorted, kChainTolerance, 1);
    std::vector<EntData*> chain = listed(sorted);
    const bool allCurves = std::all_of(boundary.begin(), boundary.end(),
                                       [](EntData* e) { return e != nullptr && e->ClassType() == 1; });
    // If sorting changes the number of entities and the boundary is all curves, the picked order
    // is linked instead: five picked curves that sort to four are linked as the five. With a
    // polygon in the boundary the sorted chain is kept.
    if (chain.size() != boundary.size() && allCurves) chain = boundary;
    ASurfClass* s = newSurface(ASURF_COVER);
    if (s == nullptr) return nullptr;
    linkAll(chain, s, LINK_COONS_SURF);
    return create(s, kUndoCover, created, kCoverFailed, kCoverFailedTitle);
}

ASurfClass* SURFCREATE_Branched(const std::vector<EntData*>& main, const std::vector<EntData*>& second,
                                const std::vector<EntData*>& third, const std::vector<EntData*>& created)
{
    ASurfClass* s = newSurface(ASURF_BRANCHED);
    if (s == nullptr) return nullptr;
    KernelSurfaceBlock& b = s->Block();
    // The main set's size goes to S1 and the others' to R1 and R2. The sets are linked in the same
    // order, so sizes 2, 3 and 2 divide seven links into 1-2, 3-5 and 6-7.
    b.S1 = static_cast<short>(main.size());
    b.S2 = 2;
    b.R1 = static_cast<double>(second.size());
    b.R2 = static_cast<double>(third.size());
    for (const std::vector<EntData*>* set : {&main, &second, &third}) {
        qozList curves = asList(*set);
        AddBranchLinks(s, curves);
    }
    // The command is opened only for a surface that was built, and only a
    // command that was opened is closed.
    return create(s, kUndoBranched, created);
}

// ------------------------------------------------------------------ tools

void net_uio()
{
    while (NewOption == 0) {
        std::vector<EntData*> created;
        ASurfClass* made = nullptr;
        if (pickWith(curveRequest(true, false, false, true, true), 1463)) {
            const std::vector<EntData*> first = selectionCurves(created, true);
            // The first set is already copied to `first`; clearing the selection keeps it out of
            // the second pick.
            deselectAll();
            if (pickWith(curveRequest(true, false, false, true, true), 1464)) {
                const std::vector<EntData*> cross = selectionCurves(created, true);
                made = SURFCREATE_Net(first, cross, created);
                // The builder has taken over the edge curves, so the pointers are dropped before
                // discardCreated() below could remove curves of a finished surface. If the second
                // pick fails, they are still listed and are discarded.
                created.clear();
            }
        }
        discardCreated(created);
        endTurn(made);
    }
}

void RuledSurfaceUIO()
{
    SURF_SetOptionHook(nullptr);
    while (NewOption == 0) {
        ASurfClass* made = nullptr;
        if (pickWith(curveRequest(true, true, true, true, true, 2), 4710)) {
            ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
            qozList sections;
            std::vector<EntData*> created;
            // A refused set needs no cleaning up here: ValidSkinCurves() has discarded its edge
            // curves and left `created` empty.
            if (ValidSkinCurves(&sections, 0, &created) != 0) made = SURFCREATE_Ruled(listed(sections), created);
        }
        endTurn(made);
    }
}

void SURF_SkinUIO(short guides)
{
    // The hook depends on the method and stays in place for the whole loop, through the end of
    // this function.
    SurfaceOptionHookScope hook(guides == 1 ? SkinWithGuideOptionsCallback : SkinOptionsCallback);
    while (NewOption == 0) {
        ASurfClass* made = nullptr;
        std::vector<EntData*> created;
        qozList sections;
        if (pickWith(curveRequest(true, true, true, true, true, 2), 1466)) {
            ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
            if (ValidSkinCurves(&sections, guides, &created) != 0) {
                std::vector<EntData*> guideCurves;
                bool go = true;
                if (guides == 1) {
                    // The checked sections are held in `sections`, so the selection is free to be
                    // cleared and reused for the guides.
                    deselectAll();
                    go = pickWith(curveRequest(true, true, true, true, true), 1465);
                    if (go) {
                        for (long i = 0; i < gSelect->Count(); ++i) guideCurves.push_back(gSelect->Record(i).ent);
                        go = !guideCurves.empty();
                    }
                }
                // Draft angles cannot be given between two lines.
                if (go && SURF_ToolValues().gUseDraft != 0 && gSelect->Count() > 0 &&
                    gSelect->Record(0).ent->m_flags.type == ENT_LINE &&
                    gSelect->Record(gSelect->Count() - 1).ent->m_flags.type == ENT_LINE) {
                    alert(kDraftLines, kSectionTitle);
                    go = false;
                }
                // Only this path hands the edge curves to the builder. On every other way out they
                // stay in `created` and are discarded at the end of the turn.
                if (go) {
                    made = SURFCREATE_Skin(listed(sections), guideCurves, created);
                    created.clear();
                }
            }
        }
        discardCreated(created);
        endTurn(made);
    }
}

namespace surfcreate {

void methodChoice(uint8_t& choice, const short* pictures, const unsigned* help, void (*method)(uint8_t))
{
    // The byte can come from the last-tools store, so it is brought into range before it is used
    // as a slot; a stored 7 becomes 0.
    if (choice > 1) choice = 0;
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 2; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, pictures[slot], 0, "", text(help[slot]).c_str());
        Prompt->Close();
        Prompt->pickedSlot = choice;
        Prompt->Draw();
    }
    // The method returns once NewOption is set. The picked slot is read before CheckNewOption(),
    // and the loop goes round with the new choice only if NewOption is 0 again after that call.
    while (NewOption == 0) {
        method(choice);
        if (Prompt != nullptr && Prompt->pickedSlot <= 1) choice = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

} // namespace surfcreate

void SkinUIO()
{
    static constexpr short kPictures[2] = {5039, 5040};
    static constexpr unsigned kHelp[2] = {1516, 1517};
    // The lambda captures nothing, so it converts to the plain function pointer methodChoice()
    // takes; it also widens the byte to the short SURF_SkinUIO() expects.
    methodChoice(SURFCREATE_Values().LastSkinSelect, kPictures, kHelp, [](uint8_t guides) { SURF_SkinUIO(guides); });
}

void CoverUIO()
{
    while (NewOption == 0) {
        ASurfClass* made = nullptr;
        // The first argument is false: points are taken out of the mask, unlike in the other curve
        // tools here.
        if (pickWith(curveRequest(false, true, true, true, true), 1462)) {
            ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
            std::vector<EntData*> created;
            const std::vector<EntData*> boundary = selectionCurves(created, true);
            made = SURFCREATE_Cover(boundary, created);
        }
        endTurn(made);
    }
}

void BranchedSurfaceUIO()
{
    SURF_SetOptionHook(nullptr);
    static constexpr unsigned kPicks[3] = {4809, 4810, 4811};
    while (NewOption == 0) {
        // One list gathers the edge curves of all three sets. If the second or third set fails,
        // those of the earlier sets are still in it and are discarded below.
        std::vector<EntData*> created;
        std::vector<EntData*> sets[3];
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
            deselectAll();
            ok = pickWith(curveRequest(true, true, true, true, true), kPicks[i]);
            if (!ok) break;
            ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
            qozList set;
            // A set that passes the check but holds no curves also ends the turn, so the builder
            // gets three filled sets.
            ok = ValidSkinCurves(&set, kBranchedCheck, &created) != 0 && set.Count() > 0;
            sets[i] = listed(set);
        }
        ASurfClass* made = nullptr;
        if (ok) {
            made = SURFCREATE_Branched(sets[0], sets[1], sets[2], created);
            created.clear();
        }
        discardCreated(created);
        endTurn(made);
    }
}
