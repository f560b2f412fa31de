// BSplClass: the general spline curve entity. One class holds four kinds,
// told apart by the sub-kind:
//   1 through-point B-spline: m through points, then the start slope point
//     (index m) and the end slope point (index m + 1). A slope point lies
//     on the tangent at its end; its distance from the end is the slope's
//     magnitude. The kernel curve is a cubic interpolating the through
//     points within the fit tolerance.
//   2 Bezier polygon spline: 3k + 1 control points (anchor, two inner
//     controls, anchor, ...), cubic segments joined end to end.
//   3 vector spline: the control polygon of a B-spline; with S4 = 10 of
//     the entity's own degree, knots and weights, else a clamped uniform
//     cubic. Always made non-rational.
//   4 Bezier spline: m through points, then m handle points (the handle of
//     point i at index m + i).
// The entity keeps only its defining points and a few parameters; its
// exact geometry is the kernel curve that every regeneration builds from
// them (kept in the entity's kernel slot, never copied to another entity).
#pragma once

#include <cstdint>
#include <vector>

#include "entities/curves/curve.h"

class qozList;

inline constexpr unsigned char BSPL_THROUGH = 1;
inline constexpr unsigned char BSPL_BEZIER_POLYGON = 2;
inline constexpr unsigned char BSPL_VECTOR = 3;
inline constexpr unsigned char BSPL_BEZIER = 4;

// S4: the entity's own degree, knots and weights define its vector spline.
inline constexpr int16_t BSPL_OWN_NURBS = 10;
// S4 while a display-only regeneration started by Draw runs.
inline constexpr int16_t BSPL_DISPLAY_REGEN = 12;

inline constexpr double BSPL_DEFAULT_TOLERANCE = 0.0005;

class BSplClass : public CurveClass {
public:
    // Sub-kind 1, no points.
    BSplClass();
    // The given sub-kind. A vector spline takes exactly `count` points; any
    // other kind gets count + 2 points, the last two (the slope points of a
    // through-point B-spline) left to the first regeneration.
    BSplClass(const Pt3D* pts, long count, unsigned char subKind);
    // A vector spline with its own NURBS data (S4 = 10): points, weights
    // (none for a null list) and knots (required) as qozLists of Pt3D and
    // of doubles.
    BSplClass(short degree, qozList* points, qozList* weights, qozList* knots);
    // The same from vectors.
    BSplClass(short degree, const std::vector<Pt3D>& points, const std::vector<double>& weights,
              const std::vector<double>& knots);
    ~BSplClass() override;

    // The "BSpline" record (version 4, or 3 without the NURBS section for
    // export flavours below 2).
    short WriteOther(FileStream file, char kind, short flavour) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short GetResolution() override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    void Direction(short mode) override;

    // Slopes and handles.
    double AutoBezMagnitude(long i) const;
    short BezAutoSlopes(short assign);
    short UpdateSlopes(short);
    void FreeSlope(long index, short regen);
    double StartAngle() const;
    double EndAngle() const;
    void ModifyStartAngle(double degrees);
    void ModifyEndAngle(double degrees);
    double Tolerance() const { return m_r[6]; }
    void Tolerance(double tol) { m_r[6] = tol; }
    void ReverseNormals(short on) { m_reverseNormals = static_cast<unsigned char>(on); }

    // Points.
    void AddOnePoint(const Pt3D* p);
    void RemovePoint(const Pt3D& p);

    unsigned char SubKind() const { return m_flags.subType; }
    // The number of through points (SlopeStart once known).
    long ThroughCount() const;
    bool Failed() const { return (m_displayMethod & 1) != 0; }
    // 0 automatic, 1 explicit; 0 where there is no status.
    unsigned char SlopeStatus(int end) const
    {
        return static_cast<size_t>(end) < m_slopeStatus.size() ? m_slopeStatus[end] : 0;
    }
    // Sets the status of the start (0) or end (1) slope, making room for it.
    void SetSlopeStatus(int end, unsigned char status)
    {
        if (end < 0) return;
        if (m_slopeStatus.size() <= static_cast<size_t>(end)) m_slopeStatus.resize(static_cast<size_t>(end) + 1, 0);
        m_slopeStatus[static_cast<size_t>(end)] = status;
    }

    // The stored fields, by their record names.
    int16_t m_slopeStart = 0;                  // index of the first slope or handle point; 0 unknown
    std::vector<unsigned char> m_slopeStatus;  // start then end status for sub-kind 1
    int16_t m_s1 = 0, m_s2 = 0, m_s3 = 0;      // carried along, interpreted by nothing
    int16_t m_s4 = 0;                          // BSPL_OWN_NURBS, BSPL_DISPLAY_REGEN or 0
    double m_r[7] = {0, 0, 0, 0, 0, 0, BSPL_DEFAULT_TOLERANCE};  // R1..R6 carried along; R7 the fit tolerance
    unsigned char m_reverseNormals = 0;
    unsigned char m_displayMethod = 0;  // bit 0: the last regeneration failed
    int16_t m_degree = 3;
    std::vector<double> m_knots;
    std::vector<double> m_weights;

protected:
    void AddShapeFields(ShapeDigest& d) const override;

private:
    void copyFields(const BSplClass& from);
    void defaultSlopeData();
    short pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info);
};

// Through-point B-spline: inserts a through point after through point
// `after` (-1 at the start, -2 at the end of the through points); no
// regeneration.
void AddPt(BSplClass* spline, Pt3D p, long after);
// Bezier spline: inserts a point with its handle along `tangent`.
void AddBezPt(BSplClass* spline, Pt3D p, long after, Pt3D tangent);
// Through-point B-spline: removes the through point at p.
void RemoveBSPLPoint(BSplClass* spline, const Pt3D& p);
// Fixes one end slope at an angle in degrees about the construction plane's
// normal from its X axis: index SlopeStart the start slope, SlopeStart + 1
// the end slope.
void ExplicitSlope(BSplClass* spline, long index, double angle);
// Among the through points of a Bezier spline, the nearest to p.
bool FindNearestBezierCrvPt(BSplClass* spline, const Pt3D& p, long& index, Pt3D* nearest);

// Undo restore of the flat snapshot: 1 restored, 0 refused.
short RestoreBSpline(EntData* entity, long* snapshot, long size);

// A new curve one degree higher with the same shape: 1 made (a new kernel
// curve in control-point form, in no list), 0 when the curve cannot be read
// or elevated, -1 when its degree exceeds 21.
short SURFU_ElevateCurve(CurveClass* curve, CurveClass** elevated);

// Registers the kind, its kernel readers and its maker.
void BSPLINE_InstallKind();
