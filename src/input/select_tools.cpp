// Chain selection, the expansions of the selection table, the questions
// tools ask of the selection, and the end markers of selected objects.
#include "input/select_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/ellipse.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/message_box.h"

namespace {

// The title of the selection's notes.
constexpr unsigned kSelectionTitle = 913;

bool inActiveDrawingView(const EntData* e)
{
    const EntHooks& h = ENT_Hooks();
    return h.inActiveDrawingView == nullptr || h.inActiveDrawingView(const_cast<EntData*>(e));
}

void makeDrawingWindowCurrent()
{
    if (globals != nullptr && globals->curWindowId != -1) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

// The curve's points at parameter 0 and 1.
bool curveEnds(EntData* e, Pt3D ends[2])
{
    return e->CalcOnePoint(1, 0.0, &ends[0], nullptr) != 0 && e->CalcOnePoint(1, 1.0, &ends[1], nullptr) != 0;
}

bool within(const Pt3D& a, const Pt3D& b, double tol) { return (a - b).length() < tol; }

// The curve ends of the chain candidates, hashed by cells much wider than
// the tolerance, so that the ends near a point are found without walking
// the document again: they lie in the cells that the point's tolerance box
// overlaps, mostly a single one.
class EndGrid {
public:
    // Cells of an odd width, with zero in the middle of one: drawings put
    // ends on round coordinates, and a round width would put those on the
    // cells' borders, where a lookup has to read the cells on both sides.
    EndGrid(double tolerance, size_t ends) : m_tolerance(tolerance), m_cell(16.18033988749895 * tolerance)
    {
        // Open addressing in one block, at most half full: a lookup reads
        // one or two neighbouring slots.
        size_t size = 16;
        while (size < 2 * ends) size <<= 1;
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
    }

    void add(const Pt3D& p, long candidate)
    {
        const uint64_t key = keyOf(index(p.x), index(p.y), index(p.z));
        size_t i = key & m_mask;
        while (m_slots[i].candidate != -1) i = (i + 1) & m_mask;
        m_slots[i] = {key, candidate};
    }

    template <typename Fn>
    void near(const Pt3D& p, Fn fn) const
    {
        int64_t lo[3], hi[3];
        const double v[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = index(v[a] - m_tolerance);
            hi[a] = index(v[a] + m_tolerance);
        }
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    // Every end of the cell lies in the run of slots from
                    // its key's home to the next empty slot.
                    const uint64_t key = keyOf(x, y, z);
                    for (size_t i = key & m_mask; m_slots[i].candidate != -1; i = (i + 1) & m_mask)
                        if (m_slots[i].key == key) fn(m_slots[i].candidate);
                }
    }

private:
    struct Slot {
        uint64_t key = 0;
        long candidate = -1;
    };
    // Coordinates beyond the range of the cell numbers share the outermost
    // cells; the exact distance test after the lookup keeps that sound.
    int64_t index(double v) const
    {
        const double q = std::floor(v / m_cell + 0.5);
        if (!(q > -1e15)) return -1000000000000000LL;
        if (!(q < 1e15)) return 1000000000000000LL;
        return static_cast<int64_t>(q);
    }
    // Distinct cells may share a key: their ends are told apart by the
    // distance test.
    static uint64_t mix(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    static uint64_t keyOf(int64_t x, int64_t y, int64_t z)
    {
        return mix(static_cast<uint64_t>(x) ^ mix(static_cast<uint64_t>(y) ^ mix(static_cast<uint64_t>(z))));
    }

    double m_tolerance;
    double m_cell;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

// A record of `ent` as a curve of a segment pick: part id 0, no part held.
SelectInfoStruct curveRecord(EntData* ent)
{
    SelectInfoStruct rec;
    SelectClass::InitDefaultInfo(&rec);
    rec.ent = ent;
    rec.kind = PICK_KIND_SEGMENT;
    rec.drawNow = 0;
    return rec;
}

// Appends a copy of `rec` without changing its object's selected state or
// drawing it: the expansions rewrite the table, not the selection.
bool appendQuietly(SelectInfoStruct rec)
{
    rec.drawNow = 0;
    const long before = gSelect->Count();
    const unsigned char state = rec.ent != nullptr ? rec.ent->m_flags.selected : 0;
    gSelect->entsel_AddSelect(0, &rec, state, 1);
    return gSelect->Count() > before;
}

// A part-id array of one slot, for records built here before they are
// copied into the table.
struct OnePartId {
    long id = -1;
    void attach(SelectInfoStruct& rec, long value)
    {
        id = value;
        rec.partIds = &id;
        rec.partCapacity = 1;
    }
};

bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1; }

void drawEndPair(const Pt3D& first, const Pt3D& second, short mode)
{
    DoOnePoint(first, mode);
    const Pt3D d = second - first;
    if (std::fabs(d.x) >= 1e-6 || std::fabs(d.y) >= 1e-6 || std::fabs(d.z) >= 1e-6) DoOnePoint(second, mode);
}

// The ends of an object without a rule of its own: its first and last
// display points, else its first and last defining points.
void drawPlainEnds(EntData* ent, short mode)
{
    const long n = ent->NumDisplayPts();
    if (n > 0 && ent->DisplayPts() != nullptr) {
        drawEndPair(Pt3D(ent->DisplayPts()[0]), Pt3D(ent->DisplayPts()[n - 1]), mode);
        return;
    }
    const long defs = ent->GetNumDefPts();
    if (defs > 0 && ent->AllocatedPts()) drawEndPair(ent->GetPts(0), ent->GetPts(defs - 1), mode);
}

// Defining points 0 and `last` (both inside the array), else the plain ends.
void drawDefinedEnds(EntData* ent, long last, short mode)
{
    const long defs = ent->GetNumDefPts();
    if (!ent->AllocatedPts() || defs <= 0 || last < 0 || last >= defs) {
        drawPlainEnds(ent, mode);
        return;
    }
    drawEndPair(ent->GetPts(0), ent->GetPts(last), mode);
}

void drawFirstDefiningPoint(EntData* ent, short mode)
{
    if (ent->AllocatedPts() && ent->GetNumDefPts() > 0) DoOnePoint(ent->GetPts(0), mode);
}

// A plane surface: the first and last points of its first packed polyline
// (entry 0 counts the polylines, entry 1 the first one's points, which
// follow), checked against the array.
void drawSurfaceEnds(EntData* ent, short mode)
{
    const DPt3D* dp = ent->DisplayPts();
    const long n = ent->NumDisplayPts();
    if (dp == nullptr || n <= 0) {
        drawPlainEnds(ent, mode);
        return;
    }
    const double count = dp[1 < n ? 1 : 0].x;
    if (n < 3 || !(count >= 1) || count > static_cast<double>(n - 2)) return;
    const long points = static_cast<long>(count);
    drawEndPair(Pt3D(dp[2]), Pt3D(dp[points + 1]), mode);
}

// Every defining point that the object's snap cache holds.
void drawCachedDefiningPoints(EntData* ent, short mode)
{
    SCObjectData* cache = SNAP_GetSCData(ent, 0);
    if (cache == nullptr) return;
    long count = 0;
    const Pt3D* pts = SNAP_GetSCPoints(cache, SK_DefPoint, nullptr, &count);
    if (pts == nullptr) return;
    for (long i = 0; i < count; ++i) DoOnePoint(pts[i], mode);
}

bool firstDisplayPoint(EntData* ent, Pt3D* p)
{
    if (ent->NumDisplayPts() <= 0 || ent->DisplayPts() == nullptr) return false;
    *p = Pt3D(ent->DisplayPts()[0]);
    return true;
}

} // namespace

// ---- Chain selection ----

short SelectClass::ChainSelect()
{
    ENTSEL_NotifySelect(1);
    makeDrawingWindowCurrent();
    if (thelist != nullptr) {
        // The curves that may continue a chain, in document order, with
        // their ends: gathered once, so that each record costs a lookup
        // instead of a walk of the document.
        struct Candidate {
            EntData* curve;
            Pt3D ends[2];
        };
        std::vector<Candidate> candidates;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (!isCurve(e) || !e->CheckFlags() || e->m_flags.locked || !inActiveDrawingView(e) ||
                !ENTSEL_CheckMask(e, LastSelect, 0))
                continue;
            Candidate c{e, {}};
            if (curveEnds(e, c.ends)) candidates.push_back(c);
        }
        EndGrid grid(ENTSEL_ChainTolerance, 2 * candidates.size());
        for (size_t at = 0; at < candidates.size(); ++at) {
            grid.add(candidates[at].ends[0], static_cast<long>(at));
            grid.add(candidates[at].ends[1], static_cast<long>(at));
        }
        // The objects tabled at the start; candidates appended on the way
        // are marked by their index.
        std::unordered_set<const EntData*> tabledAtStart;
        for (long i = 0; i < Count(); ++i) tabledAtStart.insert(Record(i).ent);
        std::vector<char> tabled(candidates.size(), 0);
        for (size_t at = 0; at < candidates.size(); ++at)
            if (tabledAtStart.count(candidates[at].curve) != 0) tabled[at] = 1;
        // The candidate each record holds, -1 for the records of the start.
        std::vector<long> recordCandidate(static_cast<size_t>(Count()), -1);

        // Records appended on the way are walked too: the chain grows
        // through them, one curve per record.
        for (long i = 0; i < Count(); ++i) {
            EntData* e = Record(i).ent;
            const long own = recordCandidate[static_cast<size_t>(i)];
            Pt3D ends[2];
            if (own >= 0) {
                ends[0] = candidates[static_cast<size_t>(own)].ends[0];
                ends[1] = candidates[static_cast<size_t>(own)].ends[1];
            } else if (!isCurve(e) || !curveEnds(e, ends)) {
                continue;
            }
            long first = -1;
            for (const Pt3D& end : ends)
                grid.near(end, [&](long at) {
                    const Candidate& c = candidates[static_cast<size_t>(at)];
                    if ((first != -1 && at >= first) || tabled[static_cast<size_t>(at)] || c.curve == e) return;
                    if (within(c.ends[0], end, ENTSEL_ChainTolerance) || within(c.ends[1], end, ENTSEL_ChainTolerance))
                        first = at;
                });
            if (first == -1) continue;
            SelectInfoStruct rec;
            InitDefaultInfo(&rec);
            OnePartId part;
            part.attach(rec, -1);
            rec.ent = candidates[static_cast<size_t>(first)].curve;
            const long before = Count();
            entsel_AddSelect(0, &rec, 1, 0);
            if (Count() == before) break; // the table could not take it
            tabled[static_cast<size_t>(first)] = 1;
            recordCandidate.resize(static_cast<size_t>(Count()), -1);
            recordCandidate[static_cast<size_t>(Count() - 1)] = first;
        }
    }
    ENTSEL_NotifySelect(2);
    return 1;
}

// ---- Expansions ----

short ENTSEL_ExpandPIdSelects()
{
    if (gSelect == nullptr) return 1;
    const long start = gSelect->Count();
    for (long r = 0; r < start; ++r) {
        // Copied out: appending may move the table.
        const SelectInfoStruct& from = gSelect->Record(r);
        const long parts = std::min(from.partCount, from.partCapacity);
        if (parts < 2 || from.partIds == nullptr) continue;
        std::vector<long> ids(from.partIds, from.partIds + parts);
        std::vector<Pt3D> points(from.points, from.points + SelectInfoStruct::kPointCount);
        EntData* ent = from.ent;
        const unsigned char kind = from.kind;
        for (long k = 1; k < parts; ++k) {
            SelectInfoStruct rec;
            SelectClass::InitDefaultInfo(&rec);
            OnePartId part;
            part.attach(rec, ids[static_cast<size_t>(k)]);
            rec.ent = ent;
            rec.kind = kind;
            rec.partCount = 1;
            if (k < SelectInfoStruct::kPointCount) rec.points[0] = points[static_cast<size_t>(k)];
            if (!appendQuietly(rec)) return 0;
        }
    }
    return 1;
}

short ExpandCurveList(qozList* curves, long append, long index, long edgeId)
{
    if (gSelect == nullptr || curves == nullptr) return 0;
    CurveClass* found = nullptr;
    for (long i = 0; i < curves->Count() && found == nullptr; ++i) {
        auto* c = dynamic_cast<CurveClass*>(LINK_ListEntity(curves, i));
        if (c != nullptr && c->EdgeId() == edgeId) found = c;
    }
    if (found == nullptr) return 0;
    if (append != 0) {
        SelectInfoStruct rec = curveRecord(found);
        OnePartId part;
        part.attach(rec, 0);
        return appendQuietly(rec) ? 1 : 0;
    }
    if (index < 0 || index >= gSelect->Count()) return 0;
    gSelect->ReplaceRecordEntity(index, found);
    SelectInfoStruct& rec = gSelect->Record(index);
    rec.kind = PICK_KIND_SEGMENT;
    if (rec.partIds != nullptr && rec.partCapacity > 0) rec.partIds[0] = 0;
    return 1;
}

short ENTSel_ExpandEdgeSelects(short, short family)
{
    if (gSelect == nullptr) return 1;
    const SelectToolHooks& hooks = ENTSEL_ToolHooks();
    const long start = gSelect->Count();
    for (long r = 0; r < start; ++r) {
        const SelectInfoStruct& rec = gSelect->Record(r);
        EntData* ent = rec.ent;
        if (ent == nullptr) continue;
        const EntType type = ent->m_flags.type;
        const bool surfaceEdges = type == ENT_FREEFORM_SURFACE && family == ENT_FREEFORM_SURFACE &&
                                  (rec.kind == PICK_KIND_EDGE || rec.kind == PICK_KIND_SEGMENT);
        const bool solidEdges = type == ENT_SOLID && family == ENT_SOLID && rec.kind == PICK_KIND_EDGE;
        if (surfaceEdges || solidEdges) {
            if (hooks.displayCurves == nullptr || rec.partIds == nullptr) continue;
            // The ids are read before the record is rewritten.
            const long parts = std::min(rec.partCount, rec.partCapacity);
            const std::vector<long> ids(rec.partIds, rec.partIds + std::max(parts, 0L));
            for (long i = 0; i < static_cast<long>(ids.size()); ++i)
                for (short which = 0; which < 2; ++which)
                    ExpandCurveList(hooks.displayCurves(ent, which), i, r, ids[static_cast<size_t>(i)]);
        } else if (type == ENT_GROUP && family == ENT_GROUP) {
            qozList members;
            GROUP_Expand(ent, &members, 1, nullptr);
            bool replaced = false;
            for (long m = 0; m < members.Count(); ++m) {
                EntData* member = LINK_ListEntity(&members, m);
                if (!isCurve(member)) continue;
                if (!replaced) {
                    gSelect->ReplaceRecordEntity(r, member);
                    SelectInfoStruct& first = gSelect->Record(r);
                    first.kind = PICK_KIND_SEGMENT;
                    if (first.partIds != nullptr && first.partCapacity > 0) first.partIds[0] = 0;
                    replaced = true;
                    continue;
                }
                SelectInfoStruct more = curveRecord(member);
                OnePartId part;
                part.attach(more, 0);
                if (!appendQuietly(more)) break;
            }
        }
    }
    return 1;
}

// ---- Questions tools ask ----

bool ENTSEL_CurvesArePreselected(short allowText, qozList* list)
{
    if (thelist == nullptr) return false;
    // Every selected object must qualify: a mixed selection is not taken
    // as curves, whatever the order of its objects.
    std::vector<EntData*> curves;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags() || e->m_flags.selected == 0) continue;
        if (!isCurve(e) && !(allowText != 0 && e->m_flags.type == ENT_TEXT)) return false;
        curves.push_back(e);
    }
    if (curves.empty()) return false;
    if (list != nullptr)
        for (EntData* e : curves) LINK_ListAdd(*list, e);
    return true;
}

bool ENTSel_PreSelectsExist(const char* message)
{
    if (ENTSEL_GetFlagCount(1) != 0) return true;
    SYS_Beep(7);
    const std::string title = ISTR_Text(kSelectionTitle);
    SYS_AlertDialog(1, message, title.c_str());
    if (ENTSEL_ToolHooks().setArrowTool != nullptr) ENTSEL_ToolHooks().setArrowTool();
    return false;
}

void ENTSEL_RedrawSelects()
{
    if (gSelect == nullptr) return;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e != nullptr && e->CheckFlags()) e->DrawAllWindows(5);
    }
}

// ---- End markers ----

void DoOnePoint(Pt3D point, short mode)
{
    short kind = 0;
    switch (mode) {
    case 0: kind = 1; break;
    case 1: kind = 2; break;
    case 2:
    case -2:
    case 10:
    case -10: kind = 3; break;
    default: return;
    }
    if (curview == nullptr) return;
    short x = 0, y = 0;
    curview->ModToWin(point, &x, &y);
    const ViewData& v = curview->data;
    if (x <= v.sMinX || x >= v.sMaxX || y <= v.sMinY || y >= v.sMaxY) return;
    G2D_rect(kind, static_cast<short>(x - 2), static_cast<short>(y - 2), static_cast<short>(x + 2),
             static_cast<short>(y + 2), 0);
}

void ENTSEL_DrawEnds(EntData* ent, short mode)
{
    if (ent == nullptr || ent->m_flags.regenDue) return;
    const long defs = ent->AllocatedPts() ? ent->GetNumDefPts() : 0;
    switch (static_cast<int>(ent->m_flags.type)) {
    case ENT_SURFACE:
        if (ent->m_flags.subType == 10)
            drawFirstDefiningPoint(ent, mode);
        else
            drawSurfaceEnds(ent, mode);
        return;
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE: drawCachedDefiningPoints(ent, mode); return;
    case ENT_TEXT:
    case 6:
    case ENT_POINT:
    case ENT_SYMBOL: drawFirstDefiningPoint(ent, mode); return;
    case ENT_POLYGON: drawDefinedEnds(ent, ent->m_flags.subType == 5 ? defs - 2 : defs - 1, mode); return;
    case ENT_LINE:
        if (defs >= 3) {
            drawDefinedEnds(ent, defs - 2, mode);
            return;
        }
        break;
    case ENT_CIRCLE:
        if (auto* c = dynamic_cast<CircleClass*>(ent); c != nullptr && c->IsFull()) {
            Pt3D on;
            if (firstDisplayPoint(ent, &on)) drawEndPair(c->Center(), on, mode);
            else DoOnePoint(c->Center(), mode);
            return;
        }
        break;
    case ENT_ELLIPSE:
        if (auto* e = dynamic_cast<EllipseClass*>(ent);
            e != nullptr && e->StartAngle() == 0.0 && e->EndAngle() == 360.0) {
            Pt3D on;
            if (firstDisplayPoint(ent, &on)) drawEndPair(e->Center(), on, mode);
            else DoOnePoint(e->Center(), mode);
            return;
        }
        break;
    case ENT_PICTURE: {
        const SelectToolHooks& h = ENTSEL_ToolHooks();
        const bool framed = h.pictureDisplayMode != nullptr && h.pictureDisplayMode(ent) == 1;
        if (framed && defs >= 2) drawEndPair(ent->GetPts(0), ent->GetPts(1), mode);
        else drawFirstDefiningPoint(ent, mode);
        return;
    }
    default: break;
    }
    drawPlainEnds(ent, mode);
}

// ---- Table upkeep of the expansions ----

void SelectClass::ReplaceRecordEntity(long i, EntData* ent)
{
    if (i < 0 || i >= Count()) return;
    // Closed up, record i is raw slot i; the object index follows the change.
    Records();
    indexRemove(i);
    --m_typeCount[m_slotType[i]];
    records[i].ent = ent;
    setSlotType(i, ent);
    indexAdd(i);
}

// ---- Hooks ----

SelectToolHooks& ENTSEL_ToolHooks()
{
    static SelectToolHooks hooks;
    return hooks;
}

void ENTSEL_InstallToolHooks()
{
    ENT_Hooks().drawEnds = ENTSEL_DrawEnds;
}
