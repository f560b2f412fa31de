// EllipseClass: ellipses and elliptical arcs. The shape is held twice: as
// defining points, which depend on how the ellipse was drawn (its form, the
// sub-kind), and as the parameter block (radii, angles, centre, axes) from
// which the kernel edge is built.
//
// Forms: 1 two opposite corners of the axis-aligned box; 2 centre, the end
// of a semi-diameter and a point whose offset from it is the conjugate
// semi-diameter; 4 three consecutive corners of a circumscribed
// parallelogram; 5 the centre only (radii, axes and angles stored; the arcs
// that breaking makes); 6 centre and a corner of the axis-aligned box.
//
// Angles are the ellipse's own parameter (the eccentric angle, the angle on
// the major circle) in degrees, counter-clockwise about X axis x Y axis, as
// the kernel edge is built from them; every operation here measures points
// in that one convention, so that pieces of a break meet where they should.
#pragma once

#include "entities/curves/curve.h"

class qozList;

// The parameter block, copied, saved for undo and restored as one unit.
struct EllipseStruct {
    double majorRadius = 0;  // along the X axis
    double minorRadius = 0;  // along the Y axis
    double startAngle = 0;   // degrees
    double endAngle = 360;   // a sweep above 359.999 is a full ellipse
    Pt3D center;
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    unsigned char reverseNormals = 0;
};

class EllipseClass : public CurveClass {
public:
    EllipseClass();
    // A parameter ellipse (form 5), regenerated: the Y axis is normal x
    // majorAxis; minor radius = ratio x major.
    EllipseClass(Pt3D centre, Pt3D majorAxis, Pt3D normal, double major, double ratio, double start, double end,
                 unsigned char resolution);
    // The same with major = the length of majorAxis.
    EllipseClass(Pt3D centre, Pt3D majorAxis, Pt3D normal, double ratio, double start, double end,
                 unsigned char resolution);
    ~EllipseClass() override = default;

    // The record "Ellipse" (version 2 from file level 10 on, else 1).
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    // Display points in closed form (ellipse_display.cpp) for every form
    // whose edge is the ellipse of the parameter block; the kernel edge is
    // sampled for the others and for evenly spread points.
    void CalcDisplayPts(short mode, double tolerance) override;
    void Draw(short mode) override;
    short ProjectPoint(short mode, Pt3D in, Pt3D* out, Pt3D* tangent, double* param) override;
    void EntBreak(short mode, double t, const Pt3D& at) override;
    short TrimCurve(const Pt3D&, short) override { return 0; }
    void Direction(short mode) override;
    CurveClass* ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short mode) override;
    short TangentPoints(Pt3D from, Pt3D* points, short* count) override;
    void Break(Pt3D* points, long count, qozList* pieces) override;

    // Derives centre, radii and (forms 2 and 4) the axes from the defining
    // points; 0 when they give no ellipse. `reset` first clears the block
    // for forms 2 and 4 (old records).
    short CalcEllipseParameters(bool reset);
    short GetInfo(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major, double* minor) const;
    void GetQuadrants(Pt3D* points, short* count);

    const Pt3D& Center() const { return m_data.center; }
    const Pt3D& XAxis() const { return m_data.xAxis; }
    const Pt3D& YAxis() const { return m_data.yAxis; }
    double MajorRadius() const { return m_data.majorRadius; }
    double MinorRadius() const { return m_data.minorRadius; }
    double StartAngle() const { return m_data.startAngle; }
    double EndAngle() const { return m_data.endAngle; }
    unsigned char ReverseNormals() const { return m_data.reverseNormals; }
    // X axis x Y axis, not normalised.
    Pt3D Normal() const { return m_data.xAxis ^ m_data.yAxis; }
    void XAxis(const Pt3D& axis) { m_data.xAxis = axis; }
    void YAxis(const Pt3D& axis) { m_data.yAxis = axis; }
    void StartAngle(double degrees) { m_data.startAngle = degrees; }
    void EndAngle(double degrees) { m_data.endAngle = degrees; }
    void ReverseNormals(unsigned char on) { m_data.reverseNormals = on; }
    // Set a radius and move the defining points to match; a value that
    // counts as zero changes nothing.
    void MajorRadius(double radius);
    void MinorRadius(double radius);
    // Null is ignored; else the X axis is axes[0] and the Y axis axes[1].
    void SetAxis(const Pt3D* axes);
    // Moves the centre and the defining points with it (no regeneration).
    void Center(const Pt3D& centre);
    // The point at angle 0 (centre + major x X axis) and the end point.
    Pt3D StartPt() const;
    Pt3D EndPt();
    // Form 5 only: the start or end angle becomes the angle of the point.
    void StartPt(const Pt3D& point);
    void EndPt(const Pt3D& point);
    void CopyData(const EllipseClass* from);
    void CopyData(const long* block);
    const EllipseStruct& Data() const { return m_data; }

    bool IsFull() const { return std::fabs(m_data.endAngle - m_data.startAngle) > 359.999; }
    // The ellipse's own angle of a point (degrees, 0 to 360).
    double AngleOf(const Pt3D& point) const;

protected:
    void AddShapeFields(ShapeDigest& d) const override;

private:
    // EntSelect past the box rejection, out of line so that a miss pays for
    // no saved registers.
    short pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info);
    void setRadius(bool major, double radius);
    void DrawDirectionMarks();
    short parallelogramParameters(unsigned char form);
    bool analyticDisplayPts();

    EllipseStruct m_data;
};

// The block copied into one static scratch ellipse for the undo list.
EllipseStruct* SaveEllipseData(const EllipseClass* ellipse);
// Copies a saved block back: 1, or 0 for a null entity or block, a block
// shorter than the parameter block, or an entity that is not an ellipse.
short RestoreEllipseData(EntData* entity, long* data, long size);
// A piece of e from `from` to `to` (form 5), regenerated and appended to
// pieces; null when the two are 1e-4 or less apart.
EllipseClass* BreakOneSegment(EllipseClass* e, Pt3D from, Pt3D to, qozList* pieces);
// The angle on the major circle to the polar angle of the ellipse's point
// on the same side of the major axis: 1, or 0 with result = angle.
short ELL_ConvertCircleAngle(EllipseClass* e, double angle, double& result);

// Registers the ellipse kind and fills its kernel readers and maker.
void ELLIPSE_InstallKind();
