// The shared pick tests of the entities.
#include "input/entity_pick_tests.h"

#include <algorithm>
#include <cmath>

#include "base/math/vector_geometry.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"

namespace {

// Clips the segment p + s (q - p), s in [0, 1], to the box in x and y:
// false when no piece lies inside, else the piece's parameters.
bool clipToBox(const Pt3D& p, const Pt3D& q, const double* box, double* s0, double* s1)
{
    double lo = 0.0, hi = 1.0;
    const double d[2] = {q.x - p.x, q.y - p.y};
    const double start[2] = {p.x, p.y};
    const double mins[2] = {box[0], box[1]};
    const double maxs[2] = {box[2], box[3]};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (start[axis] < mins[axis] || start[axis] > maxs[axis]) return false;
            continue;
        }
        double a = (mins[axis] - start[axis]) / d[axis];
        double b = (maxs[axis] - start[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        if (lo > hi) return false;
    }
    *s0 = lo;
    *s1 = hi;
    return true;
}

}  // namespace

short ENTSEL_AddPId(SelectInfoStruct* rec, EntData* ent, long partId, Pt3D point, const double* params,
                    unsigned char kind)
{
    if (rec == nullptr) return 0;
    rec->ent = ent;
    rec->kind = kind;
    rec->params[0] = params != nullptr ? params[0] : 0.0;
    rec->params[1] = params != nullptr ? params[1] : 0.0;
    if (rec->partIds == nullptr || rec->partCount >= rec->partCapacity) return 0;
    if (rec->partCount < SelectInfoStruct::kPointCount) rec->points[rec->partCount] = point;
    rec->partIds[rec->partCount++] = partId;
    return 1;
}

short ENTSEL_SegInBox(const Pt3D& a, const Pt3D& b, const double* box, double& t)
{
    if (curview == nullptr || box == nullptr) return 0;
    // View coordinates: the window is the same picture at one scale in x
    // and y, so the relative position along the segment is the same.
    Pt3D ends[2] = {a, b};
    curview->ModToView(2, ends);
    double s0 = 0, s1 = 0;
    if (!clipToBox(ends[0], ends[1], box, &s0, &s1)) return 0;
    const bool point = ends[0].x == ends[1].x && ends[0].y == ends[1].y;
    t = point ? 0.0 : 0.5 * (s0 + s1);
    return 1;
}

short ENTSEL_CheckPtSegInBox(EntData* ent, const SelectStruct& req, double* box, SelectInfoStruct* rec)
{
    if (ent == nullptr || rec == nullptr || !ent->AllocatedPts()) return 0;
    const long n = ent->GetNumDefPts();
    const long step = ent->m_flags.type == ENT_LINE && ent->m_flags.subType == 2 ? 2 : 1;
    short hit = 0;
    for (long i = 0; i + 1 < n && rec->partCount < rec->partCapacity; i += step) {
        const Pt3D p = ent->GetPts(i), q = ent->GetPts(i + 1);
        double t = 0;
        if (!ENTSEL_SegInBox(p, q, box, t)) continue;
        const Pt3D at = V3AffComb(t, p, q);
        rec->points[0] = at;
        ENTSEL_AddPId(rec, ent, -1, at, nullptr, PICK_KIND_SEGMENT);
        hit = 1;
        if (!req.multiHit) return 1;
    }
    return hit;
}

void ENTSEL_InstallPickTests() { ENT_Hooks().checkPtSegInBox = ENTSEL_CheckPtSegInBox; }
