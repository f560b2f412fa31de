// The plain NURBS surface record that the kernel bridge, the surface tools and
// the exchange filters hand each other, its byte form, and the one converter
// between flat knot vectors and distinct knots with multiplicities.
//
// Conventions of a record's contents:
//  - point (i, j), u index i and v index j, is element i * vCount + j (v runs
//    fastest); the weights follow the same order;
//  - each knot vector is flat, non-decreasing, in the full form (count +
//    degree + 1 knots, the end knots repeated degree + 1 times) as the
//    bridge writes it; the inner form of the NURBS kit (count + degree - 1,
//    see nurbs_records.h) is accepted wherever a record is read;
//  - the four arrays are SafeMalloc blocks owned by the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"

struct NurbSurfClass {
    int32_t code0 = 0; // carried, never read
    int16_t uRational = 0;
    int16_t vRational = 0;
    int32_t uCount = 0;
    int32_t vCount = 0;
    int16_t uCodeA = 0; // further codes: carried, never read
    int16_t vCodeA = 0;
    int16_t uCodeB = 0;
    int16_t vCodeB = 0;
    int16_t uDegree = 0;
    int16_t vDegree = 0;
    int32_t uKnotCount = 0;
    int32_t vKnotCount = 0;
    double* weights = nullptr;
    double* uKnots = nullptr;
    double* vKnots = nullptr;
    Pt3D* controlPoints = nullptr;

    NurbSurfClass() = default;
    ~NurbSurfClass();
    NurbSurfClass(const NurbSurfClass&) = delete;
    NurbSurfClass& operator=(const NurbSurfClass&) = delete;

    // Frees the arrays and clears every field.
    void Clear();
    // Replaces the four arrays by blocks of the given sizes (weights 1.0,
    // knots and points 0) and sets the four counts; false, the record
    // cleared, when the sizes are out of range or memory ran out.
    bool Allocate(int32_t uCount, int32_t vCount, int32_t uKnotCount, int32_t vKnotCount);
    // A new record with every field and all four arrays duplicated (the
    // caller owns it); null when memory ran out.
    NurbSurfClass* Copy() const;
    // The point (i, j) and its weight; no range check.
    Pt3D& Point(int i, int j) { return controlPoints[static_cast<size_t>(i) * vCount + j]; }
    double& Weight(int i, int j) { return weights[static_cast<size_t>(i) * vCount + j]; }
};

// The largest degree and the largest number of control points in one
// direction that a record may hold.
inline constexpr int NURB_MAX_DEGREE = 25;
inline constexpr int32_t NURB_MAX_RECORD_COUNT = 1 << 20;

// Whether the counts of one direction agree: a degree of 1 to NURB_MAX_DEGREE,
// at least degree + 1 points, and a knot count of the full or inner form.
bool NURB_RecordDirectionIsValid(long degree, long count, long knotCount);
// Whether a whole record can be built: both directions valid, the product of
// the counts in range, the arrays present (weights may be absent when
// neither direction is rational), knots non-decreasing and spanning a
// non-empty range, weights positive and all values finite.
bool NURB_RecordIsValid(const NurbSurfClass& record);

// One direction of a knot vector as distinct values and multiplicities.
struct NurbKnotRuns {
    std::vector<double> knots;
    std::vector<int> mults;
};

// The flat vector (`flatCount` knots of the full or inner form for `count`
// points of `degree`) as distinct knots with multiplicities: an inner-form
// vector gains one copy of each end knot; knots closer than a relative 1e-12
// are one knot. False when the counts disagree, the knots decrease, the range
// is empty or a multiplicity exceeds degree + 1 at an end or degree inside.
bool NURB_FlatToKnotRuns(int degree, int count, const double* flat, long flatCount, NurbKnotRuns* runs);
// Distinct knots with multiplicities as the full-form flat vector.
std::vector<double> NURB_KnotRunsToFlat(const NurbKnotRuns& runs);

// The byte form of a record, as the exchange filters and the tests move it:
// the thirteen fields in their order, little-endian, at their widths (the
// 16-bit fields as two bytes), then the weights (uCount x vCount doubles),
// the u knots, the v knots and the points (three doubles each).
std::vector<uint8_t> NURB_WriteRecordBytes(const NurbSurfClass& record);
// Reads a record from bytes; false, the record cleared, when the counts do
// not agree with each other or with the bytes there are, or the record is
// not valid. Nothing is read beyond `size`.
bool NURB_ReadRecordBytes(const uint8_t* data, size_t size, NurbSurfClass* record);
