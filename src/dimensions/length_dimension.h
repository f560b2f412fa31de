// The length dimension (kind 105): the distance along a curve between two of
// its points, drawn as the curve's piece between them offset sideways and
// sampled into segments, with a witness line at each end, an arrowhead at
// each end and the value text on the dimension line. A dimension read from a
// document is a plain DimenClass of this kind, so every operation takes the
// dimension as it is and reaches it through the kind table.
#pragma once

#include "dimensions/dimension.h"

class CurveClass;

// The link kind from the measured curve to its length dimension.
inline constexpr short LENGTH_ParentLink = 78;

class LengthDimen : public DimenClass {
public:
    LengthDimen();
    explicit LengthDimen(const DimenStruct* settings);
    // From the current defaults, measuring the curve from p1 to p2 in the
    // plane of `normal`; `unused` is not read. When either point lies 0.001
    // or more off the curve the dimension gets no definition points (see
    // IsDefined). The caller links it to the curve.
    LengthDimen(CurveClass* curve, const Pt3D& p1, const Pt3D& p2, const Pt3D& unused, const Pt3D& normal);
    ~LengthDimen() override = default;

    void SetResolution(unsigned char level) override;
    // Whether construction found both points on the curve.
    bool IsDefined() const { return GetNumDefPts() > 0; }
};

// The curve of the kind-78 link; without one, the dimension keeps its last
// display points as fixed definition points and the result is null.
CurveClass* LENGTH_GetParent(DimenClass& dim);
void LENGTH_ConvertNoLinks(DimenClass& dim);
// The start and end parameters: a point that lies on a definition point of
// the curve follows that point.
double LENGTH_GetStartT(DimenClass& dim);
double LENGTH_GetEndT(DimenClass& dim);
// The direction in which the dimension line is offset at t, writing the
// curve point into `point`; (0, 0, 1) without a curve.
Pt3D LENGTH_GetNormalPt(DimenClass& dim, double t, Pt3D& point);
// The index of the curve's first definition point within 0.0001 of p; 0.
long LENGTH_GetId(CurveClass* curve, const Pt3D& p);

// The kind's operations (the kind table's row).
double GetLengthValue(DimenClass& dim);
void LengthCalcDisplayPts(DimenClass& dim, short arg, double parameter);
void DrawLength(DimenClass& dim, short mode);
void LengthModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
short RegenLengthDimen(DimenClass& dim);
void LengthExplode(DimenClass& dim, qozList& out);
// Places the value text at the dimension-line point and resets the
// definition points to the two curve points and that point.
void LENGTH_PositionText(DimenClass& dim);
void LENGTH_PositionFractionText(DimenClass& dim);
// firstOffset and the flipped bit from definition point 2.
void LENGTH_UpdateFirstOffset(DimenClass& dim);
void LENGTH_SetFlipFlags(DimenClass& dim);
// Point i for drawing and exploding: a display point while the dimension
// follows its curve, a definition point once it has lost it; out of range
// the origin, with ok cleared.
Pt3D LENGTH_GetLengthPt(DimenClass& dim, long i, short& ok);
// The number of points LENGTH_GetLengthPt serves.
long LENGTH_PointCount(const DimenClass& dim);
