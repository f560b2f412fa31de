// CircleClass: full circles and circular arcs (entity type 10). The
// sub-kind says how the definition points are read; Regen derives from them
// the analytic description (centre, radius, normal, X axis, sweep, start and
// end angle) that the rest of the program reads; the kernel edge of a circle
// that has none yet is made when it is first asked for (GEI_GetEntity).
//
// Sub-kinds and their definition points (indices from 0):
//   1 centre; 2 centre, point on it; 3 three points on it;
//   4 and 8 arc start, a point on it, end; 5 centre, start (sweep stored);
//   6 and 9 centre, start, a point on the end direction;
//   7 the two ends of a diameter; 10 start, a point on the start tangent, end.
// Sub-kind 0 and anything above 10 are defined by the fields alone.
//
// Angles are in degrees, measured from the X axis counter-clockwise about
// the normal. Also the construction functions that build circles from other
// geometry and the circle's analytic questions (CIRCLE_).
#pragma once

#include "entities/curves/curve.h"

class qozList;

// A full circle's sweep may miss 360 by this much.
inline constexpr double CIRCLE_FULL_TOLERANCE = 3.6e-5;

class CircleClass : public CurveClass {
  public:
    // The circle data, copied whole by CopyData, Copy and undo.
    struct CircleStruct {
        double Angle = 360.0;
        Pt3D XAxis;
        Pt3D Normal;
        double Radius = 1.0;
        Pt3D Center;
        unsigned char ReverseNormals = 0;
        double StartAngle = 0.0;
        double EndAngle = 360.0;
    };

    // Sweep 360, X axis (1, 0, 0), normal (0, 0, 1), radius 1 at the
    // origin; no sub-kind and no definition points; not regenerated.
    CircleClass();
    // The file filters' form: sub-kinds 3, 8 and 10 take (start, mid, end),
    // 2 and 9 (centre, start, end) as definition points. Regenerated.
    CircleClass(unsigned char kind, const Pt3D& mid, const Pt3D& centre, const Pt3D& start, const Pt3D& end,
                const Pt3D& normal);
    // A centre arc (sub-kind 9) from the fields. Regenerated.
    CircleClass(Pt3D centre, Pt3D normal, Pt3D xAxis, double radius, double startAngle, double endAngle);
    // A full circle by centre and a point (sub-kind 2). Regenerated.
    CircleClass(const Pt3D& centre, double radius, const Pt3D& normal);
    CircleClass(const Pt3D& centre, double radius);
    ~CircleClass() override = default;

    // Accessors; setters never regenerate.
    double Angle() const { return m_data.Angle; }
    double Radius() const { return m_data.Radius; }
    double StartAngle() const { return m_data.StartAngle; }
    double EndAngle() const { return m_data.EndAngle; }
    Pt3D XAxis() const { return m_data.XAxis; }
    Pt3D Normal() const { return m_data.Normal; }
    Pt3D Center() const { return m_data.Center; }
    // Sweeps below 1e-4 in magnitude are ignored.
    void Angle(double sweep)
    {
        if (std::fabs(sweep) >= 1e-4) m_data.Angle = sweep;
    }
    void Radius(double r) { m_data.Radius = r; }
    void StartAngle(double a) { m_data.StartAngle = a; }
    void EndAngle(double a) { m_data.EndAngle = a; }
    void XAxis(const Pt3D& v) { m_data.XAxis = v; }
    void Normal(const Pt3D& v) { m_data.Normal = v; }
    void Center(const Pt3D& v) { m_data.Center = v; }
    // Normal = n, X axis the first axis GEOMU_AxisFromNormal gives.
    void SetAxis(Pt3D normal);
    // frame: X, Y, Z; null does nothing.
    void SetAxis(const Pt3D* frame);
    unsigned char ReverseNormals() const { return m_data.ReverseNormals; }
    void ReverseNormals(unsigned char on) { m_data.ReverseNormals = on; }
    void CopyData(const CircleClass* from);
    void CopyData(const long* block);
    const CircleStruct& Data() const { return m_data; }
    void GetInfo(Pt3D* centre, Pt3D* normal, double* radius, double* startAngle, double* endAngle) const;
    bool IsFull() const { return std::fabs(m_data.Angle - 360.0) <= CIRCLE_FULL_TOLERANCE; }
    unsigned char SubKind() const { return m_flags.subType; }

    Pt3D StartPt() const { return EndOf(false); }
    Pt3D EndPt() const { return EndOf(true); }
    // c + R·X rotated about the axis through c along N by `degrees`.
    Pt3D PointAtAngle(double degrees) const;
    // The angle of p (from X about N), in [0, 360).
    double AngleOf(const Pt3D& p) const;

    // Editing: fields and definition points only; the caller regenerates.
    void ModifyStartPt(const Pt3D& p);
    void ModifyEndPt(const Pt3D& p);
    void ModifyCenter(const Pt3D& p);
    void ModifyRadius(double r);
    void ModifyStartAngle(double a);
    void ModifyEndAngle(double a);
    // The quadrant points on the circle or arc; `points` holds 4.
    void GetQuadrants(Pt3D* points, short* count);

    // Entity slots.
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    using CurveClass::Copy;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short CursorSelect(short x, short y, short size) override;
    short Regen() override;
    void Draw(short mode) override;
    short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent) override;
    short GetPlane(Pt3D* normal, Pt3D* point) override;

    // Curve slots.
    short ProjectPoint(short extend, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t) override;
    void EntBreak(short mode, double t, const Pt3D& at) override;
    double GetCurveLength(double from, double to) override;
    CurveClass* Offset(short mode, double ignored, double distance, const Pt3D& normal,
                       const Pt3D& side) override;
    short TrimCurve(const Pt3D& at, short end) override;
    void Direction(short mode) override;
    // The result of the reversal (mode 0): that of Regen.
    short Reverse();
    CurveClass* ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short report) override;
    short TangentPoints(Pt3D from, Pt3D* points, short* count) override;
    void Break(Pt3D* points, long count, qozList* pieces) override;

    // The extents, and the view box of what can be picked.
    void CalcExtents(short how) override;
    // Whether Draw writes one PostScript circle instead of the polyline.
    bool DrawsAsPostScriptCircle() const;

  protected:
    void AddShapeFields(ShapeDigest& d) const override;

  private:
    // EntSelect past the box rejection, out of line so that a miss pays for
    // no saved registers.
    short pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info);
    Pt3D EndOf(bool end) const;
    // Derives the fields from the definition points by sub-kind; false when
    // the points define no circle (the fields are then left as they were).
    bool deriveFields();
    CircleStruct m_data;
    // The view box of what can be picked, in view coordinates: the view
    // extents with the definition points; set with the extents.
    Pt3D m_pickMin, m_pickMax;
    bool m_havePickBox = false;
};

// What circles call above their folder: the PostScript output's circle
// (centre, radius, start and end angle in degrees). Empty: none is written.
struct CircleHooks {
    void (*psCircle)(const Pt3D& centre, double radius, double startAngle, double endAngle) = nullptr;
};
CircleHooks& CIRCLE_Hooks();

// A rotation by an angle about the line through a centre along an axis
// (right-hand rule), built once and applied to many points.
struct CircleRotation {
    CircleRotation(const Pt3D& centre, const Pt3D& axis, double degrees);
    Pt3D Apply(const Pt3D& p) const
    {
        const double x = p.x - c.x, y = p.y - c.y, z = p.z - c.z;
        return Pt3D(c.x + m[0][0] * x + m[0][1] * y + m[0][2] * z,
                    c.y + m[1][0] * x + m[1][1] * y + m[1][2] * z,
                    c.z + m[2][0] * x + m[2][1] * y + m[2][2] * z);
    }
    Pt3D c;
    double m[3][3];
};

// The angle in degrees from direction a to direction b counter-clockwise
// about n, in [0, 360): V3_3PtAngle(c + a, c, c + b, n) by one atan2 in
// place of a rotation, for regeneration's sake.
double CIRCLE_AngleAbout(const Pt3D& a, const Pt3D& b, const Pt3D& n);

// The record's and the kind's numbers.
inline constexpr short CIRCLE_RECORD_VERSION = 2;

// Registers the circle kind with the document reader and fills the kernel
// bridge's circle readers and its newCircle maker.
void CIRCLE_InstallKind();

// Undo support: a snapshot of the circle data (process-wide holder,
// overwritten by the next snapshot) and its restore.
long* SaveCircleData(CircleClass* circle);
short RestoreCircleData(EntData* entity, long* block, long size);

short CIRCLE_GetDXFAngles(CircleClass* circle, double* startAngle, double* endAngle);
void CIRCLE_GetStartEndPoints(CircleClass* circle, Pt3D* start, Pt3D* end);

// Geometry of Regen and of the constructions.
short Circle3Pts(Pt3D* pts, Pt3D* centre, double* radius, Pt3D* normal);
short CIRCLE_Calc3PtRadius(Pt3D normal, Pt3D p, Pt3D q, Pt3D s, Pt3D* centre, double* radius);
short CIRCLE_PtTangent(Pt3D start, Pt3D end, Pt3D tangent, Pt3D* centre);
double getangle(const Pt3D& a, const Pt3D& b, const Pt3D& centre, short wrap);
double circle_FindNumDegrees(Pt3D a, const Pt3D& mid, Pt3D b, const Pt3D& centre);

// Editing helpers.
short OffsetByRadius(CircleClass* circle, double r);
void BreakOneSegment(CircleClass* circle, Pt3D s, Pt3D e, qozList* pieces);
Pt3D CheckTolerance(Pt3D v);

// Construction. Every creator returns a new circle in no list, or null.
CircleClass* CIRCLE_CreateCenterPtOn(Pt3D* pts);
// mode 1 circle, 2 arc, 5 centre and point; refills `circle` when given.
CircleClass* CIRCLE_Create3Pt(Pt3D* pts, short mode, CircleClass* circle, Pt3D* normal);
CircleClass* CIRCLE_Create2PtAngle(Pt3D* pts, const Pt3D& normalHint, const Pt3D& xDirection, double sweep,
                                   unsigned char resolution);
CircleClass* CIRCLE_SplineToCircle(CurveClass* curve, double tolerance);
CircleClass* CIRCLE_2Tangents(double radius, EntData** curves, Pt3D pick, short arc);
// Appends at most `capacity` candidates to out.
void CIRCLE_2Tangents_variants(double radius, EntData** curves, Pt3D pick, short unused, CircleClass** out,
                               long* count, long capacity = 8);
CircleClass* CIRCLE_3Tangents(EntData** curves, Pt3D* picks, short arc);
CircleClass* CIRCLE_1Tangent(EntData* curve, Pt3D* pts, short arc);
CircleClass* CIRCLE_2TanPtOn(CurveClass* first, CurveClass* second, Pt3D* pts, short arc);
short GetProjPt(CurveClass* curve, Pt3D centre, Pt3D near, Pt3D& out);
short PointOnCircle(CircleClass* circle, const Pt3D& point, double* t, short checkRadius);
short CIRCLE_Intersect(CircleClass* a, CircleClass* b, long* count, Pt3D* points);
short CIRCLE_LineIntersect(CircleClass* circle, Pt3D* line, short extend, long* count, Pt3D* points);
void CIRCLE_CalcPts(const Pt3D& centre, double radius, const Pt3D& normal, long count, Pt3D* out);
void CIRCLE_CalcPtsAngles(const Pt3D& centre, const Pt3D& first, short count, double angle, const Pt3D& axis,
                          Pt3D* out);
