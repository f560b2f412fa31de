// SplineClass: the slope spline, a chain of cubic Bezier segments through m
// points. The defining points are the through points P0 .. P(m-1), then
// their slope points S0 .. S(m-1) (S i at index m + i): the end of the
// point's outgoing handle. Each point also has a slope record: its kind
// (explicit, or automatic and recomputed on regeneration of sub-kind 3) and
// the length of its incoming handle, whose direction is the outgoing one
// reversed. Segment i runs P i, S i, left(P(i+1)), P(i+1); the curve's
// parameter runs 0 to 1 in m - 1 equal steps, one per segment.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/curves/curve.h"

inline constexpr unsigned char SLOPE_EXPLICIT = 1;
inline constexpr unsigned char SLOPE_AUTO = 2;

// Sub-kind whose automatic slopes are recomputed on every regeneration.
inline constexpr unsigned char SPLINE_AUTO_KIND = 3;

struct SlopeData {
    unsigned char kind = SLOPE_AUTO;
    double magnitude = 1.0;  // length of the incoming handle; unused for point 0
};

class SplineClass : public CurveClass {
public:
    SplineClass();
    // The points become the through points of a sub-kind 3 spline with
    // automatic slopes, regenerated.
    SplineClass(const Pt3D* pts, long count, short unused);
    ~SplineClass() override = default;

    // m through points; the slope points are left to the next regeneration;
    // the records copied from data, or all automatic with magnitude 1.
    void AssignSplineData(long m, const Pt3D* pts, const SlopeData* data);
    // Explicit slopes along m direction vectors.
    void AssignSplineData(long m, const Pt3D* pts, const Pt3D* slopes);
    long ThroughCount() const { return GetNumDefPts() / 2; }
    Pt3D GetControlSlope(long i) const;
    const std::vector<SlopeData>& Slopes() const { return m_slopes; }
    std::vector<SlopeData>& Slopes() { return m_slopes; }
    long FreeSlopes();
    short Normal(Pt3D* normal);
    // The menu-command hook the B-spline creator installs: 1 for the Undo
    // item (menu 130, item 1) before it runs (phase 0), else 0.
    static short HandleUndo(short menu, short item, short phase) { return menu == 130 && item == 1 && phase == 0; }

    void CalcAutoSlopes();
    long CalcBezierPts(short mode, const SlopeData* data);
    Pt3D GetCircleSlope(short which, const Pt3D* a, const Pt3D* b, const Pt3D* c) const;

    void globalToLocal(double t, double* u, short* segment) override;
    short OldCalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent);
    // The four control points of segment i.
    void SegmentControls(long i, Pt3D out[4]) const;

    void AddOnePoint(const Pt3D* p);
    void RemovePoint(Pt3D p);
    short TrimCurve(const Pt3D& p, short side) override;
    void EntBreak(short mode, double t, const Pt3D& at) override;
    CurveClass* ProjectCurve(const Pt3D& planePoint, const Pt3D& direction, short mode) override;

    // The "Spline" record (version 1).
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;

protected:
    void AddShapeFields(ShapeDigest& d) const override;

private:
    std::vector<SlopeData> m_slopes;
};

// A fitted spline of any curve; null when it cannot be made.
CurveClass* SPLINE_FromCurve(CurveClass* curve);
// P minus the vector S - P rescaled to length f.
Pt3D SPLINE_GetLeftBPoint(const Pt3D& p, const Pt3D& s, double f);
// De Casteljau at u: out = Q0, R0, R1, Q2.
void SPLINE_SplitSegment(double u, const Pt3D* controls, Pt3D* out);
// The start or end part at curve parameter t: new arrays the caller owns.
void SplitStartCurve(SplineClass* spline, double t, std::vector<Pt3D>& points, std::vector<SlopeData>& records);
void SplitEndCurve(SplineClass* spline, double t, std::vector<Pt3D>& points, std::vector<SlopeData>& records);
// Undo restore of the slope records: 1 restored, 0 refused.
short RestoreSplineData(EntData* entity, long* snapshot, long size);

// Registers the kind and its kernel reader.
void SPLINE_InstallKind();
