// The degree and knot edits of free-form surfaces over the record-level
// edits of the NURBS kit.
#include "entities/surfaces/surface_knots.h"

#include <memory>

#include "base/math/nurbs_elevate.h"
#include "base/math/nurbs_surface_record.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {

// The record's counts agree with its arrays: every count read here is
// checked before a table is indexed.
bool recordIsWhole(const NURBSurfaceDataStruct& r)
{
    // The arrays may be longer than the counts say but not shorter; NurbToASurf copies by the
    // counts and ignores the surplus.
    if (r.ctrlCountU < 1 || r.ctrlCountV < 1 || r.knotCountU < 1 || r.knotCountV < 1) return false;
    if (static_cast<int>(r.knotsU.size()) < r.knotCountU || static_cast<int>(r.knotsV.size()) < r.knotCountV)
        return false;
    if (static_cast<int>(r.ctrlPts.size()) < r.ctrlCountU) return false;
    // Rows are separate vectors and can differ in length, so a 4 by 3 net needs four rows of at
    // least 3 points. Weights are tested only for a rational record, and the row's existence is
    // tested before its length is read.
    for (int i = 0; i < r.ctrlCountU; ++i) {
        if (static_cast<int>(r.ctrlPts[static_cast<size_t>(i)].size()) < r.ctrlCountV) return false;
        if (r.rational && (static_cast<int>(r.weights.size()) <= i ||
                           static_cast<int>(r.weights[static_cast<size_t>(i)].size()) < r.ctrlCountV))
            return false;
    }
    return true;
}

} // namespace

// Answers 1 with a new surface the caller owns, or 0 with the result set to null. The forms and
// poles are pairs, u first and then v; a null pair leaves the net's own codes as they are.
short NurbToASurf(const NURBSurfaceDataStruct& record, const short* forms, const short* poles, ASurfClass** result)
{
    if (result == nullptr) return 0;
    *result = nullptr;
    if (!recordIsWhole(record)) return 0;
    NurbSurfClass net;
    // The tables are sized here, so this must come before any knot, point or weight is written.
    if (!net.Allocate(record.ctrlCountU, record.ctrlCountV, record.knotCountU, record.knotCountV)) return 0;
    net.uDegree = static_cast<int16_t>(record.degreeU);
    net.vDegree = static_cast<int16_t>(record.degreeV);
    net.uRational = net.vRational = static_cast<int16_t>(record.rational);
    if (forms != nullptr) net.uCodeA = forms[0], net.vCodeA = forms[1];
    if (poles != nullptr) net.uCodeB = poles[0], net.vCodeB = poles[1];
    for (int i = 0; i < record.knotCountU; ++i) net.uKnots[i] = record.knotsU[static_cast<size_t>(i)];
    for (int j = 0; j < record.knotCountV; ++j) net.vKnots[j] = record.knotsV[static_cast<size_t>(j)];
    for (int i = 0; i < record.ctrlCountU; ++i)
        for (int j = 0; j < record.ctrlCountV; ++j) {
            const PT3D& p = record.ctrlPts[static_cast<size_t>(i)][static_cast<size_t>(j)];
            net.Point(i, j) = Pt3D(p.x, p.y, p.z);
            // A record that is not rational may have no weight table at all, so it is not read and
            // the weight is 1.
            net.Weight(i, j) =
                record.rational ? record.weights[static_cast<size_t>(i)][static_cast<size_t>(j)] : 1.0;
        }
    // Held by the smart pointer until the end, so a failed conversion deletes the surface; it is
    // released only after Regen.
    auto made = std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_PLAIN));
    if (!made || !GEI_ControlPtsToSurf(&net, made.get())) return 0;
    made->m_flags.subType = ASURF_PLAIN;
    made->Regen();
    *result = made.release();
    return 1;
}

short SURFU_ElevateSurface(EntData* surface, ASurfClass** result)
{
    if (result == nullptr) return 0;
    *result = nullptr;
    NURBSurfaceDataStruct record;
    short forms[2] = {0, 0}, poles[2] = {0, 0};
    if (surface == nullptr || !FillNurbData(surface, -1, &record, nullptr, forms, poles)) return 0;
    NURBSurfaceDataStruct raised;
    const int done = elevateSurfaceRecord(record, raised);
    // A negative outcome is passed on as -1 and any other failure as 0, with the result still null
    // in both cases.
    if (done != 1) return static_cast<short>(done < 0 ? -1 : 0);
    // The forms and poles read from the source surface are carried over to the raised one.
    return NurbToASurf(raised, forms, poles, result);
}

short SURFU_InsertKnot(EntData* surface, short direction, double value, ASurfClass** result)
{
    if (result == nullptr) return 0;
    *result = nullptr;
    if (direction != 0 && direction != 1) return 0;
    NURBSurfaceDataStruct record;
    short forms[2] = {0, 0}, poles[2] = {0, 0};
    if (surface == nullptr || !FillNurbData(surface, -1, &record, nullptr, forms, poles)) return 0;
    NURBSurfaceDataStruct knotted;
    const int done = insertSurfaceKnotRecord(record, direction, value, knotted);
    // Outcome 2 is passed on with no surface made, so callers must compare with 1 and not merely
    // test for nonzero.
    if (done != 1) return static_cast<short>(done == 2 ? 2 : 0);
    return NurbToASurf(knotted, forms, poles, result);
}
