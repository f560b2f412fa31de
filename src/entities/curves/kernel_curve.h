// ACurveClass: the curve entity whose geometry is a kernel edge rather than
// an analytic shape. Forms (sub-kinds): 0 a kernel curve held as it stands;
// 1 an edge curve following the edge PId of its parent body (with S4 = 1 an
// exploded-edge recipe); 2 an interpolated cubic (points 0 to n-3 passed
// through, n-2 and n-1 the start and end tangent handles); 5 with S4 = 1 a
// space-curve recipe; 10 a helix (axis start, axis end, a point on the start
// direction); 20 the control-point form, a NURBS whose control points are
// the defining points.
#pragma once

#include <memory>

#include "entities/curves/curve.h"

class qozList;

class ACurveClass : public CurveClass {
public:
    ACurveClass();
    // The control-point form holding its own copy of the description.
    explicit ACurveClass(const NURBCurveClass* nurbs);
    // The points and the form, regenerated.
    ACurveClass(const Pt3D* pts, long n, unsigned char subKind);
    ~ACurveClass() override = default;

    short WriteHeader(FileStream file, char kind, short level) override;
    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short GetResolution() override;
    void CalcDisplayPts(short mode, double step) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short Copy(EntData* from) override;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    short RemoveLinks(short withUndo, short mode) override;
    void ChangeDirection() override { Direction(0); }
    short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent) override;
    void Direction(short mode) override;

    // Control-point form: the defining points from the description (read
    // from the kernel curve when there is none); 0 otherwise.
    short CalcControlPoints();
    // Control-point form with a description: the defining points into its
    // control points; 0 otherwise.
    short MoveControlPoint();
    // Point editing of the interpolated and control-point forms.
    void AddOnePoint(const Pt3D* p);
    void RemovePoint(Pt3D p);
    // Draws the control polygon; whether the curve is in control-point form.
    short ShowControlPoints();
    void ReverseNormals(short);

    // The helix form's values, as its tool writes them: pitch and diameter
    // (inches), helix angle (degrees), length (inches; 0 when the helix has
    // no fixed length) and hand (nonzero for the checked hand).
    double HelixPitch() const { return m_r[0]; }
    void HelixPitch(double pitch) { m_r[0] = pitch; }
    double HelixDiameter() const { return m_r[1]; }
    void HelixDiameter(double diameter) { m_r[1] = diameter; }
    double HelixAngle() const { return m_r[2]; }
    void HelixAngle(double degrees) { m_r[2] = degrees; }
    double HelixLength() const { return m_r[3]; }
    void HelixLength(double length) { m_r[3] = length; }
    int16_t HelixHand() const { return m_s1; }
    void HelixHand(int16_t hand) { m_s1 = hand; }

    const NURBCurveClass* Nurbs() const { return m_nurbs.get(); }
    void SetNurbs(std::unique_ptr<NURBCurveClass> nurbs) { m_nurbs = std::move(nurbs); }
    bool Failed() const { return (m_displayMethod & 1) != 0; }

    // The stored members, by their record names.
    void* m_surfacesPtr = nullptr;
    int32_t m_pid = 0;
    int16_t m_s1 = 0, m_s2 = 0, m_s3 = 0, m_s4 = 0;
    double m_r[7] = {0, 0, 0, 0, 0, 0, 0};
    unsigned char m_reverseNormals = 0;
    unsigned char m_displayMethod = 0;  // bit 0: the last regeneration failed
    unsigned char m_bodyState = 0;

protected:
    void AddShapeFields(ShapeDigest& d) const override;

private:
    // EntSelect past the box rejection, out of line so that a miss pays for
    // no saved registers.
    short pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info);
    short regenByForm();
    short replaceChild(EntData* child, EntData* made);
    void placeHandles();
    void copyMembers(const ACurveClass& from);

    std::unique_ptr<NURBCurveClass> m_nurbs;
};

// The description's record "NurbDataClass" (after a leading short 1) and
// its reading: 101 done, 102 failed (a damaged record or counts the stream
// cannot hold); a leading short other than 1 leaves the description empty.
short NURB_Write(const NURBCurveClass& nurbs, FileStream file, char kind);
short NURB_Read(NURBCurveClass& nurbs, FileStream file, char kind);
// A non-rational clamped uniform cubic through the curve's first
// GetNumDefPts() points of pts as control points, as the curve's new
// description.
void UpdateNurbData(ACurveClass* c, const Pt3D* pts);
// Kernel curves into the control-point form: 1 for a kernel curve.
short CURVE_ConvertACurve(CurveClass* c);
long CURVE_ConvertACurves(qozList& curves);
// An edge curve following edge `edgeId` of a surface or solid; in no list.
ACurveClass* CURVE_EdgeToCurve(EntData* body, long edgeId);
// The free curve of the edge, kept up to date by a recipe that goes back
// through `recipe`; both are appended to the document's list.
EntData* CURVE_EdgeToExplodedCurve(EntData* body, EntData** recipe, long edgeId);

// Registers the kernel-curve kind, its form reader and its maker.
void ACURVE_InstallKind();
