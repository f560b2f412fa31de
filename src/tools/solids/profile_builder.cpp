// The profile builder: what the user picked (closed planar curves, a face
// of a solid or surface, a sketch, a TrueType text) made one profile entity
// that becomes the first parent of the new solid.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "commands/quickbar.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "input/pick_loop.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/curve_gaps.h"
#include "tools/solids/profile_tool_support.h"
#include "tools/solids/profile_tools.h"
#include "ui/dialog.h"

using namespace profiletools;

namespace {

constexpr unsigned kNotTrueType = 5023, kNotTrueTypeTitle = 5024;
constexpr unsigned kNotPlanar = 5021, kNotPlanarMore = 5717, kNotPlanarTitle = 5022;
constexpr unsigned kOverlap = 1018, kOverlapTitle = 1019;
constexpr unsigned kNextCurve = 6242;
// The planar region's profile mode: one face from the sorted chains first,
// else one face per closed chain with the inner chains as holes.
constexpr short kRegionMode = 10;
constexpr unsigned char kOriginMarkerArrow = 12;

bool isCurveLike(const EntData* e)
{
    return e->ClassType() == 1 || e->m_flags.type == ENT_POLYGON || e->m_flags.type == ENT_GROUP ||
           e->m_flags.type == ENT_TEXT;
}
bool isBody(const EntData* e) { return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE; }

bool trueType(EntData* text)
{
    auto check = SOLID_RegenHooks().textIsTrueType;
    return check != nullptr && check(text);
}

// The curves of a sketch, through the sketches' reader (none without it).
void sketchCurves(EntData* sketch, qozList& out)
{
    std::vector<EntData*> curves;
    if (KERNEL_CurveReaders().sketchCurves != nullptr) KERNEL_CurveReaders().sketchCurves(sketch, curves);
    for (EntData* c : curves) out.Add(c);
}

// A copy of the picked face, in the document, as the child of its body; 0
// (and the copy gone) when the face cannot be copied.
short faceCopy(EntData* body, long faceId, EntData** profile)
{
    auto* copy = new ASurfClass();
    copy->m_flags.subType = ASURF_FACE_COPY;
    copy->SetOwnerKind(kDerived);
    copy->Block().R1 = static_cast<double>(faceId);
    LINK_AddPCLink(body, copy, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    if (thelist != nullptr) thelist->Insert(copy);
    if (thelist == nullptr || GEI_CopyFace(body, faceId, copy) == 0) {
        LINK_RemoveLinks(copy, 0, 0);
        copy->SetDeleted(kDeletedBySystem);
        if (thelist == nullptr) delete copy;
        return 0;
    }
    *profile = copy;
    return 1;
}

// The planar region over the curves; 0 (nothing left) when none is made.
short planarRegion(qozList& curves, EntData** profile)
{
    auto* region = new ASurfClass();
    region->m_flags.subType = ASURF_PROFILE;
    region->Block().S1 = kRegionMode;
    long ignored = 0;
    if (PROF_MakePlanarSurface(&curves, region, &ignored, 0) == 0) {
        delete region;
        return 0;
    }
    region->SetOwnerKind(kDerived);
    if (thelist == nullptr) {
        delete region;
        return 0;
    }
    thelist->Insert(region);
    *profile = region;
    return 1;
}

// Two straight lines that meet at an end and leave it on opposite sides of
// a right angle cannot lie on one another: the overlap test counts a point
// of one on the other only where it projects inside the other, and past
// the first of its 33 samples every point of each projects behind the
// shared end. A loop of many lines is mostly such pairs.
bool linesLeaveOneEnd(EntData* a, EntData* b)
{
    constexpr double kMeet = 1e-5;
    constexpr int kSteps = 32;
    if (a->m_flags.type != ENT_LINE || b->m_flags.type != ENT_LINE || a->GetNumDefPts() != 2 || b->GetNumDefPts() != 2)
        return false;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            const Pt3D p = a->GetPts(i), q = b->GetPts(k);
            const Pt3D along = a->GetPts(1 - i) - p, away = b->GetPts(1 - k) - q;
            const double gap = length(q - p), la = length(along), lb = length(away);
            if (gap > kMeet || la == 0 || lb == 0) continue;
            const double turn = dot(along, away) / (la * lb);
            return turn < 0 && -turn * std::min(la, lb) / kSteps > 2 * gap;
        }
    return false;
}

// The selection as a chain of curves: every record a curve, a polygon or a
// group (groups stand for their curves). False when anything else is
// selected, or nothing.
bool selectedChain(qozList& chain)
{
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || e->m_flags.deleted != 0) continue;
        if (e->ClassType() != 1 && e->m_flags.type != ENT_POLYGON && e->m_flags.type != ENT_GROUP) return false;
        chain.Add(e);
    }
    return chain.Count() > 0;
}

// Curves picked that close no region yet: every further pick, with Shift or
// without, adds to them until they close; Return takes them as they stand.
// False when the user left the pick (another tool, Escape) or unpicked all.
bool collectChain(SelectStruct request)
{
    request.minCount = 1;
    request.maxCount = 32000;
    while (NewOption == 0) {
        qozList chain;
        if (!selectedChain(chain) || PROF_CheckCurvesClosed(&chain, nullptr) != 0) return true;
        instruct(kNextCurve);
        const short picked = ENTSEL_CollectPick(request);
        if (picked < 0) return false;
        if (picked == 0) return true;
    }
    return false;
}

} // namespace

// Whether any two of the curves lie partly on one another. Only curves
// whose boxes meet are compared, found by a sweep along X over the boxes
// of their sampled points (widened, so that a curve between its samples
// stays inside; a straight line's box is that of its ends): a large
// profile costs about its size, not its square.
bool ProfileCurvesOverlap(qozList& curves)
{
    struct Box {
        Pt3D lo, hi;
        EntData* curve;
    };
    constexpr int kSamples = 33;
    std::vector<Box> boxes;
    boxes.reserve(static_cast<size_t>(curves.Count()));
    for (long i = 0; i < curves.Count(); ++i) {
        EntData* e = LINK_ListEntity(&curves, i);
        if (e == nullptr) continue;
        Box b{Pt3D(1e300, 1e300, 1e300), Pt3D(-1e300, -1e300, -1e300), e};
        const bool straight = e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2;
        const int samples = straight ? 2 : kSamples;
        for (int k = 0; k < samples; ++k) {
            Pt3D p;
            if (straight) p = e->GetPts(k);
            else if (e->CalcOnePoint(1, static_cast<double>(k) / (kSamples - 1), &p, nullptr) == 0) continue;
            b.lo = Pt3D(std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z));
            b.hi = Pt3D(std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z));
        }
        if (b.lo.x > b.hi.x) {
            // No point to be had: compared with everything.
            b.lo = Pt3D(-1e300, -1e300, -1e300);
            b.hi = Pt3D(1e300, 1e300, 1e300);
        } else {
            const double pad = 0.1 * length(b.hi - b.lo) + 1e-4;
            b.lo = Pt3D(b.lo.x - pad, b.lo.y - pad, b.lo.z - pad);
            b.hi = Pt3D(b.hi.x + pad, b.hi.y + pad, b.hi.z + pad);
        }
        boxes.push_back(b);
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t k = i + 1; k < boxes.size() && boxes[k].lo.x <= boxes[i].hi.x; ++k) {
            const Box& a = boxes[i];
            const Box& b = boxes[k];
            if (a.lo.y > b.hi.y || b.lo.y > a.hi.y || a.lo.z > b.hi.z || b.lo.z > a.hi.z) continue;
            if (linesLeaveOneEnd(a.curve, b.curve)) continue;
            qozList pair;
            pair.Add(a.curve);
            pair.Add(b.curve);
            if (CURVE_CheckForOverlaps(&pair, 1) != 0) return true;
        }
    return false;
}

short CurvesArePreselected()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return 0;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || !e->CheckFlags()) continue;
        if (!isCurveLike(e)) return 0;
    }
    return 1;
}

short CheckValidInputExtrude()
{
    if (gSelect == nullptr) return 0;
    long curves = 0, bodies = 0, others = 0;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || !e->CheckFlags()) continue;
        if (isCurveLike(e)) ++curves;
        else if (isBody(e)) ++bodies;
        else ++others;
    }
    if (curves > 0) return bodies == 0 && others == 0 ? 1 : 0;
    return bodies > 0 ? 1 : 0;
}

short SelectProfile(SelectStruct* request, EntData** profile, long* faceId, short allowText, short askNonPlanar)
{
    if (request == nullptr || profile == nullptr || faceId == nullptr || gSelect == nullptr) return 0;
    *profile = nullptr;
    *faceId = 0;
    *request = curvesRequest(true, true);
    ENTSEL_SetMask(request->typeMask, ENT_SOLID, 1);
    ENTSEL_SetMask(request->typeMask, ENT_FREEFORM_SURFACE, 1);
    if (allowText) ENTSEL_SetMask(request->typeMask, ENT_TEXT, 1);
    request->pickParts = PICK_PART_OBJECTS | PICK_PART_FACES;
    if (CheckValidInputExtrude() == 0) deselectAll();
    const bool preselected = CurvesArePreselected() != 0;
    if (!preselected && !pick(*request, 1, 32000)) return 0;
    if (!preselected && !collectChain(*request)) {
        deselectAll();
        return 0;
    }
    if (CheckValidInputExtrude() == 0) {
        deselectAll();
        return 0;
    }
    QBAR_Hilite(short(0));
    return BuildProfile(profile, faceId, preselected ? 1 : 0, askNonPlanar);
}

short BuildProfile(EntData** profile, long* faceId, short preselected, short askNonPlanar)
{
    if (profile == nullptr || faceId == nullptr || gSelect == nullptr) return 0;
    *profile = nullptr;
    *faceId = 0;
    ENTSel_ExpandEdgeSelects(0, ENT_GROUP);
    // A lone open curve chosen beforehand is no profile; nothing to ask.
    if (preselected && gSelect->Count() == 1) {
        EntData* only = gSelect->Record(0).ent;
        if (only != nullptr && only->ClassType() == 1 && only->m_flags.deleted == 0) {
            qozList one;
            one.Add(only);
            if (PROF_CheckCurvesClosed(&one, nullptr) == 0) {
                deselectAll();
                return 0;
            }
        }
    }
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || e->m_flags.deleted != 0) continue;
        if (e->m_flags.type == ENT_TEXT) {
            *profile = e;
            if (trueType(e)) return 1;
            note(kNotTrueType, kNotTrueTypeTitle);
            *profile = nullptr;
            deselectAll();
            return 0;
        }
        if (!isBody(e)) continue;
        *faceId = firstPartOf(i);
        if (isSketch(e)) {
            qozList curves;
            sketchCurves(e, curves);
            if (curves.Count() > 0 && PROF_CheckCurvesClosed(&curves, nullptr) == 0) {
                AskShowCurveGaps(&curves);
                return 0;
            }
            *profile = e;
            return 1;
        }
        if (*faceId == 0) return 0;
        return faceCopy(e, *faceId, profile);
    }
    // The curves and polygons, each once (a curve may be selected by more
    // than one record).
    qozList curves;
    std::unordered_set<const EntData*> taken;
    taken.reserve(static_cast<size_t>(gSelect->Count()));
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || e->m_flags.deleted != 0) continue;
        if ((e->ClassType() == 1 || e->m_flags.type == ENT_POLYGON) && taken.insert(e).second) curves.Add(e);
    }
    if (curves.Count() == 0) return 0;
    if (PROF_CheckCurvesClosed(&curves, nullptr) == 0) {
        if (preselected) deselectAll();
        else AskShowCurveGaps(&curves);
        return 0;
    }
    if (CURVE_CheckForSamePlane(&curves, 1) == 0) {
        if (askNonPlanar == 0) {
            deselectAll();
            return 0;
        }
        const std::string text = ISTR_Text(kNotPlanar) + "\r" + ISTR_Text(kNotPlanarMore);
        if (!ask(text.c_str(), kNotPlanarTitle)) {
            deselectAll();
            return 0;
        }
    }
    // Curves lying partly on one another bound no region the user meant:
    // refused before a region is made of them.
    if (ProfileCurvesOverlap(curves)) {
        note(kOverlap, kOverlapTitle);
        deselectAll();
        return 0;
    }
    if (planarRegion(curves, profile) != 0) return 1;
    if (preselected) deselectAll();
    return 0;
}

void CleanUpProfile(EntData* profile)
{
    if (profile == nullptr || isSketch(profile) || profile->m_flags.type == ENT_TEXT) return;
    LINK_RemoveLinks(profile, 0, 0);
    profile->SetDeleted(kDeletedBySystem);
}

void AddProfileLinks(EntData* profile, qozList& picked)
{
    if (profile == nullptr || isSketch(profile) || gSelect == nullptr) return;
    const bool linked = profile->m_flags.type != ENT_TEXT &&
                        !(profile->m_flags.type == ENT_FREEFORM_SURFACE && profile->m_flags.subType == ASURF_FACE_COPY);
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr) continue;
        picked.Add(e);
        if (linked && e != profile) LINK_AddPCLink(e, profile, LINK_PROFILE, 0, LINK_CLASS_ORDINARY);
    }
}

void LockProfiles(qozList& entities, unsigned char value)
{
    for (long i = 0; i < entities.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&entities, i)) e->m_flags.locked = value;
}

EntData* AddSweepOrigin(EntData* solid, Pt3D point)
{
    if (solid == nullptr || thelist == nullptr) return nullptr;
    auto* marker = new PointClass(point);
    thelist->Insert(marker);
    marker->SetPts(0, point);
    marker->Regen();
    marker->SetOwnerKind(kDerived);
    marker->m_flags.pen.SetArrowStart(kOriginMarkerArrow);
    LINK_AddPCLink(marker, solid, LINK_ORIGIN_MARKER, 0, LINK_CLASS_ORDINARY);
    return marker;
}
