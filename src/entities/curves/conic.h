// ConicClass: a planar arc of a conic section from its start P0 to its end
// P1, shaped by the slope control point (where the end tangents meet) and a
// shoulder point, or equally by rho. Forms (sub-kinds): 1 two points with
// rho and the start tangent (X axis) given; 2 three points, P2 the slope
// control; 3 four points, P2 the slope control and P3 the shoulder, from
// which rho is derived.
#pragma once

#include "entities/curves/curve.h"

// The conic's block, copied and saved for undo as one unit.
struct ConicStruct {
    double rho = 0;
    Pt3D slopeCtl;
    Pt3D should;
    Pt3D xAxis{1, 0, 0};
};

class ConicClass : public CurveClass {
public:
    ConicClass();
    ~ConicClass() override = default;

    double Rho() const { return m_data.rho; }
    void Rho(double rho) { m_data.rho = rho; }
    const Pt3D& SlopeCtl() const { return m_data.slopeCtl; }
    void SlopeCtl(const Pt3D& p) { m_data.slopeCtl = p; }
    const Pt3D& Should() const { return m_data.should; }
    void Should(const Pt3D& p) { m_data.should = p; }
    const Pt3D& XAxis() const { return m_data.xAxis; }
    void XAxis(const Pt3D& axis) { m_data.xAxis = axis; }
    void CopyData(const ConicClass* from);
    void CopyData(const long* block);
    const ConicStruct& Data() const { return m_data; }

    // The shoulder that rho gives with this conic's ends and slope control.
    Pt3D CalcShld(double rho);
    // Rho from the shoulder, kept between 0.501 and 0.999.
    double CalcRhoValue();
    // Values at or below 0.5 become 0.501, at or above 1 0.999; not a
    // number: 0 and no change. Form 3 moves its shoulder point instead.
    short ModifyRho(double rho);

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    void EntBreak(short mode, double t, const Pt3D& at) override;
    short TrimCurve(const Pt3D& at, short side) override;
    CurveClass* ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short mode) override;
    // The X axis (start tangent) of a two-point conic turns with a reversal.
    bool ReversalAxis(Pt3D* axis) const override
    {
        if (axis != nullptr) *axis = m_data.xAxis;
        return true;
    }
    void SetReversalAxis(const Pt3D& axis) override { m_data.xAxis = axis; }

protected:
    void AddShapeFields(ShapeDigest& d) const override;

private:
    ConicStruct m_data;
};

// With Q = A + B - S, the shoulder Q + rho (S - Q): the chord's midpoint M
// plus (2 rho - 1)(S - M).
Pt3D CONIC_CalcShoulder(double rho, const Pt3D& a, const Pt3D& b, const Pt3D& s);
// New conics, regenerated and in no list; null when regeneration fails.
ConicClass* CONIC_Create3Pt(const Pt3D pts[3], double rho);
ConicClass* CONIC_Create4Pt(const Pt3D pts[4]);
// Copies a saved block back: 1, or 0 for a null entity or block, a short
// block, or an entity that is not a conic.
short RestoreConicData(EntData* entity, long* data, long size);

// Registers the conic kind and fills its kernel readers.
void CONIC_InstallKind();
