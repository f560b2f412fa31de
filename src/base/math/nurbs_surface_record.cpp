/*
 * Manages the storage of a NURBS surface record, checks its contents, converts flat knots to runs
 * and back, and moves a record to and from bytes. Allocate sets counts and arrays together, so
 * copying and reading both go through it and then fill in the fields it has reset. The checks run
 * from cheap to costly: the three integers of a direction are tested before the arrays are read,
 * then knots, runs and points are scanned. Writing validates nothing, while reading ends with the
 * full test and leaves either a valid record or a cleared one.
 */
#include "base/math/nurbs_surface_record.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/safe_memory.h"

namespace {

// The cast gives arrays of doubles and of points one path to SafeFree. A null block is skipped, so
// a partly allocated record can be cleared.
void freeBlock(void* block)
{
    if (block) SafeFree(static_cast<long*>(block));
}

constexpr long kRecordTag = 0x4E555253; // "NURS"

// The header of the byte form: 4 + 2 + 2 + 4 + 4 + 6 x 2 + 4 + 4 bytes.
constexpr size_t kHeaderBytes = 36;

// The width written is that of T, so a value passed with another type than its field would shift
// everything behind it.
template <class T> void put(std::vector<uint8_t>& out, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Moves the caller's pointer on and checks no bound: the length must be proved first. memcpy also
// copes with misaligned data, as the doubles start at offset 36, which is no multiple of 8.
template <class T> T take(const uint8_t*& p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

// The largest coordinate or knot a record may hold, and the range of its
// weights: the kernel's evaluation squares and divides by them, and values
// far outside any model overflow it.
constexpr double kLargestValue = 1e15, kSmallestWeight = 1e-12, kLargestWeight = 1e12;

// Equal neighbours pass, a decrease does not. Since the values are ordered, comparing the last
// with the first is enough to refuse a vector whose knots all coincide.
bool knotsValid(const double* knots, long count)
{
    for (long k = 0; k < count; ++k) {
        if (!std::isfinite(knots[k]) || std::fabs(knots[k]) > kLargestValue || (k > 0 && knots[k] < knots[k - 1]))
            return false;
    }
    return count > 0 && knots[count - 1] > knots[0];
}

// The knot tolerance of a vector: relative to its largest magnitude.
double knotTolerance(const double* flat, long count)
{
    // Starting from 1.0 keeps the tolerance at 1e-12 or more for small knots; a vector that
    // reaches 5000 gets 5e-9.
    double scale = 1.0;
    for (long k = 0; k < count; ++k)
        scale = std::fmax(scale, std::fabs(flat[k]));
    return 1e-12 * scale;
}

} // namespace

NurbSurfClass::~NurbSurfClass()
{
    Clear();
}

void NurbSurfClass::Clear()
{
    freeBlock(weights);
    freeBlock(uKnots);
    freeBlock(vKnots);
    freeBlock(controlPoints);
    // Null pointers and zero counts make a second Clear harmless, as happens when a failed
    // Allocate is followed by the destructor.
    weights = uKnots = vKnots = nullptr;
    controlPoints = nullptr;
    code0 = 0;
    uRational = vRational = uCodeA = vCodeA = uCodeB = vCodeB = uDegree = vDegree = 0;
    uCount = vCount = uKnotCount = vKnotCount = 0;
}

bool NurbSurfClass::Allocate(int32_t nu, int32_t nv, int32_t nuKnots, int32_t nvKnots)
{
    // This also resets degrees, codes and rational flags, so a caller has to set those after
    // Allocate, not before.
    Clear();
    // The product is formed in 64 bits because two counts of 2^20 each pass their own limit, yet
    // multiply to 2^40.
    if (nu <= 0 || nv <= 0 || nuKnots <= 0 || nvKnots <= 0 || nu > NURB_MAX_RECORD_COUNT ||
        nv > NURB_MAX_RECORD_COUNT || nuKnots > NURB_MAX_RECORD_COUNT + NURB_MAX_DEGREE + 1 ||
        nvKnots > NURB_MAX_RECORD_COUNT + NURB_MAX_DEGREE + 1 ||
        static_cast<int64_t>(nu) * nv > NURB_MAX_RECORD_COUNT)
        return false;
    const long points = static_cast<long>(nu) * nv;
    weights = static_cast<double*>(SafeMalloc(points * static_cast<long>(sizeof(double)), kRecordTag));
    uKnots = static_cast<double*>(SafeMalloc(nuKnots * static_cast<long>(sizeof(double)), kRecordTag));
    vKnots = static_cast<double*>(SafeMalloc(nvKnots * static_cast<long>(sizeof(double)), kRecordTag));
    controlPoints = static_cast<Pt3D*>(SafeMalloc(points * static_cast<long>(sizeof(Pt3D)), kRecordTag));
    // The counts are still zero here, and Clear releases whichever blocks did succeed.
    if (!weights || !uKnots || !vKnots || !controlPoints) {
        Clear();
        return false;
    }
    // The blocks are raw memory, so each point is constructed in place before anything is assigned
    // to it.
    for (long k = 0; k < points; ++k) {
        weights[k] = 1.0;
        new (&controlPoints[k]) Pt3D();
    }
    std::memset(uKnots, 0, sizeof(double) * static_cast<size_t>(nuKnots));
    std::memset(vKnots, 0, sizeof(double) * static_cast<size_t>(nvKnots));
    uCount = nu, vCount = nv, uKnotCount = nuKnots, vKnotCount = nvKnots;
    return true;
}

NurbSurfClass* NurbSurfClass::Copy() const
{
    auto* copy = new (std::nothrow) NurbSurfClass();
    if (copy == nullptr) return nullptr;
    // A record without points is copied as plain fields, since Allocate would refuse its zero
    // counts.
    if (uCount > 0 && vCount > 0 && controlPoints != nullptr) {
        if (!copy->Allocate(uCount, vCount, uKnotCount, vKnotCount)) {
            delete copy;
            return nullptr;
        }
        const size_t points = static_cast<size_t>(uCount) * static_cast<size_t>(vCount);
        // An array missing in the source leaves Allocate's defaults in the copy: weights of 1.0
        // and zero knots.
        if (weights) std::memcpy(copy->weights, weights, points * sizeof(double));
        if (uKnots) std::memcpy(copy->uKnots, uKnots, static_cast<size_t>(uKnotCount) * sizeof(double));
        if (vKnots) std::memcpy(copy->vKnots, vKnots, static_cast<size_t>(vKnotCount) * sizeof(double));
        for (size_t k = 0; k < points; ++k) copy->controlPoints[k] = controlPoints[k];
    }
    // These follow Allocate because it clears them. The counts are not repeated here, as Allocate
    // has set them already.
    copy->code0 = code0;
    copy->uRational = uRational, copy->vRational = vRational;
    copy->uCodeA = uCodeA, copy->vCodeA = vCodeA, copy->uCodeB = uCodeB, copy->vCodeB = vCodeB;
    copy->uDegree = uDegree, copy->vDegree = vDegree;
    return copy;
}

bool NURB_RecordDirectionIsValid(long degree, long count, long knotCount)
{
    if (degree < 1 || degree > NURB_MAX_DEGREE || count < degree + 1 || count > NURB_MAX_RECORD_COUNT)
        return false;
    // Degree 3 with 4 points takes 8 knots (full) or 6 (inner); 7 is refused.
    return knotCount == count + degree + 1 || knotCount == count + degree - 1;
}

bool NURB_RecordIsValid(const NurbSurfClass& r)
{
    if (!NURB_RecordDirectionIsValid(r.uDegree, r.uCount, r.uKnotCount) ||
        !NURB_RecordDirectionIsValid(r.vDegree, r.vCount, r.vKnotCount))
        return false;
    const int64_t points = static_cast<int64_t>(r.uCount) * r.vCount;
    if (points > NURB_MAX_RECORD_COUNT || !r.uKnots || !r.vKnots || !r.controlPoints) return false;
    const bool rational = r.uRational || r.vRational;
    if (rational && !r.weights) return false;
    if (!knotsValid(r.uKnots, r.uKnotCount) || !knotsValid(r.vKnots, r.vKnotCount)) return false;
    // The runs are thrown away; the conversion is called for its limits on multiplicities, which
    // knotsValid does not test.
    NurbKnotRuns runs;
    if (!NURB_FlatToKnotRuns(r.uDegree, r.uCount, r.uKnots, r.uKnotCount, &runs) ||
        !NURB_FlatToKnotRuns(r.vDegree, r.vCount, r.vKnots, r.vKnotCount, &runs))
        return false;
    for (int64_t k = 0; k < points; ++k) {
        const Pt3D& p = r.controlPoints[k];
        for (double c : {p.x, p.y, p.z})
            if (!std::isfinite(c) || std::fabs(c) > kLargestValue) return false;
        // Weights that are present must be finite even in a non-rational record, but the range
        // limits apply to rational ones alone.
        if (r.weights && (!std::isfinite(r.weights[k]) ||
                          (rational && (r.weights[k] < kSmallestWeight || r.weights[k] > kLargestWeight))))
            return false;
    }
    return true;
}

bool NURB_FlatToKnotRuns(int degree, int count, const double* flat, long flatCount, NurbKnotRuns* runs)
{
    runs->knots.clear();
    runs->mults.clear();
    if (!flat || !NURB_RecordDirectionIsValid(degree, count, flatCount) || !knotsValid(flat, flatCount))
        return false;
    const bool inner = flatCount == count + degree - 1;
    const double tol = knotTolerance(flat, flatCount);
    for (long k = 0; k < flatCount; ++k) {
        // The distance is taken from the first knot of the run, not from the previous knot, so a
        // chain of tiny steps cannot drift into one long run.
        if (!runs->knots.empty() && flat[k] - runs->knots.back() <= tol)
            ++runs->mults.back();
        else
            runs->knots.push_back(flat[k]), runs->mults.push_back(1);
    }
    // Degree 3 with inner knots 0 0 0 1 1 1 gives multiplicities 3 and 3, raised here to 4 and 4;
    // their total of 8 is the full count 4 + 3 + 1.
    if (inner) ++runs->mults.front(), ++runs->mults.back();
    const size_t last = runs->knots.size() - 1;
    long total = 0;
    for (size_t k = 0; k <= last; ++k) {
        const int limit = (k == 0 || k == last) ? degree + 1 : degree;
        if (runs->mults[k] > limit) {
            runs->knots.clear(), runs->mults.clear();
            return false;
        }
        total += runs->mults[k];
    }
    // One single run is left when the whole range lies within the tolerance, even though the last
    // knot exceeds the first. The output is emptied on failure so that no partial runs reach the
    // caller.
    if (last < 1 || total != count + degree + 1) {
        runs->knots.clear(), runs->mults.clear();
        return false;
    }
    return true;
}

std::vector<double> NURB_KnotRunsToFlat(const NurbKnotRuns& runs)
{
    std::vector<double> flat;
    // Stops at the shorter list and writes no copy for a multiplicity below one. Knots 0 and 1
    // with multiplicities 4 and 4 give eight values.
    for (size_t k = 0; k < runs.knots.size() && k < runs.mults.size(); ++k)
        flat.insert(flat.end(), static_cast<size_t>(runs.mults[k] > 0 ? runs.mults[k] : 0), runs.knots[k]);
    return flat;
}

std::vector<uint8_t> NURB_WriteRecordBytes(const NurbSurfClass& r)
{
    std::vector<uint8_t> out;
    // The order and widths of these calls are the format; NURB_ReadRecordBytes mirrors them and
    // has to change with them.
    put(out, r.code0);
    put(out, r.uRational);
    put(out, r.vRational);
    put(out, r.uCount);
    put(out, r.vCount);
    put(out, r.uCodeA);
    put(out, r.vCodeA);
    put(out, r.uCodeB);
    put(out, r.vCodeB);
    put(out, r.uDegree);
    put(out, r.vDegree);
    put(out, r.uKnotCount);
    put(out, r.vKnotCount);
    const long points = static_cast<long>(r.uCount) * r.vCount;
    // Absent weights are written as 1.0, so the layout does not depend on whether the record has
    // any.
    for (long k = 0; k < points; ++k)
        put(out, r.weights ? r.weights[k] : 1.0);
    for (long k = 0; r.uKnots && k < r.uKnotCount; ++k)
        put(out, r.uKnots[k]);
    for (long k = 0; r.vKnots && k < r.vKnotCount; ++k)
        put(out, r.vKnots[k]);
    for (long k = 0; r.controlPoints && k < points; ++k) {
        put(out, r.controlPoints[k].x);
        put(out, r.controlPoints[k].y);
        put(out, r.controlPoints[k].z);
    }
    return out;
}

bool NURB_ReadRecordBytes(const uint8_t* data, size_t size, NurbSurfClass* record)
{
    record->Clear();
    if (!data || size < kHeaderBytes) return false;
    const uint8_t* p = data;
    // The header waits in a local record because Allocate clears the target's fields.
    NurbSurfClass head;
    head.code0 = take<int32_t>(p);
    head.uRational = take<int16_t>(p);
    head.vRational = take<int16_t>(p);
    const int32_t nu = take<int32_t>(p);
    const int32_t nv = take<int32_t>(p);
    head.uCodeA = take<int16_t>(p);
    head.vCodeA = take<int16_t>(p);
    head.uCodeB = take<int16_t>(p);
    head.vCodeB = take<int16_t>(p);
    head.uDegree = take<int16_t>(p);
    head.vDegree = take<int16_t>(p);
    const int32_t nuKnots = take<int32_t>(p);
    const int32_t nvKnots = take<int32_t>(p);
    // Every count is checked against the others and against the bytes left
    // before a single array is touched.
    if (!NURB_RecordDirectionIsValid(head.uDegree, nu, nuKnots) ||
        !NURB_RecordDirectionIsValid(head.vDegree, nv, nvKnots))
        return false;
    // Both counts are known to be positive by now, so the casts to unsigned keep their values.
    const uint64_t points = static_cast<uint64_t>(nu) * static_cast<uint64_t>(nv);
    if (points > static_cast<uint64_t>(NURB_MAX_RECORD_COUNT)) return false;
    const uint64_t doubles = points * 4 + static_cast<uint64_t>(nuKnots) + static_cast<uint64_t>(nvKnots);
    // The equality refuses surplus bytes as well as missing ones. A 2 x 2 patch of degree 1 with 4
    // + 4 knots needs 4 x 4 + 8 = 24 doubles, so 36 + 192 = 228 bytes.
    if (doubles * sizeof(double) != size - kHeaderBytes) return false;
    if (!record->Allocate(nu, nv, nuKnots, nvKnots)) return false;
    for (uint64_t k = 0; k < points; ++k)
        record->weights[k] = take<double>(p);
    for (int32_t k = 0; k < nuKnots; ++k)
        record->uKnots[k] = take<double>(p);
    for (int32_t k = 0; k < nvKnots; ++k)
        record->vKnots[k] = take<double>(p);
    for (uint64_t k = 0; k < points; ++k) {
        record->controlPoints[k].x = take<double>(p);
        record->controlPoints[k].y = take<double>(p);
        record->controlPoints[k].z = take<double>(p);
    }
    record->code0 = head.code0;
    record->uRational = head.uRational, record->vRational = head.vRational;
    record->uCodeA = head.uCodeA, record->vCodeA = head.vCodeA;
    record->uCodeB = head.uCodeB, record->vCodeB = head.vCodeB;
    record->uDegree = head.uDegree, record->vDegree = head.vDegree;
    // Up to here just sizes were checked; this looks at the values that were read.
    if (!NURB_RecordIsValid(*record)) {
        record->Clear();
        return false;
    }
    return true;
}
