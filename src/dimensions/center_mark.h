// The centre mark (dimension kind 82): a small cross on the centre of a
// circle and four axis lines running out past it, regenerated from its
// circle (or the circular model edge a drawing-view line draws) whenever
// that changes.
#pragma once

#include "dimensions/dimension.h"

class CenterMark : public DimenClass {
public:
    // Kind 82 with an axis overlap of 1.
    CenterMark();
    // The settings copied from the record (without its text items).
    explicit CenterMark(const DimenStruct* settings);
    ~CenterMark() override = default;

    // The overlap is kept non-negative, divided by the base scale unless raw.
    void AxisOverlap(double overlap, short raw);
    double AxisOverlap(short raw) const;
};

// The operations of kind 82, for any dimension of that kind.
short RegenCenterMark(DimenClass& dim);
void CenterCalcDisplayPts(DimenClass& dim, short arg);
void DrawCenter(DimenClass& dim, short mode);
void CenterModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
void CenterExplode(DimenClass& dim, qozList& out);

// The 13 points d0..d12 of the mark from its centre, radius (firstOffset)
// and overlap (nextOffset) as stored; 0 without a centre.
short CENTER_MarkPoints(const DimenClass& dim, Pt3D* pts);
