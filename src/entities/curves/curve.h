// CurveClass: the common base of every curve entity (lines, points, circles
// and arcs, conics, ellipses, splines, B-splines and kernel curves). It adds
// to the entity the ids of the solid edge and faces a curve was taken from,
// a cached render primitive, the trim arrows of the solid trimming tool and
// the curve operations. The base versions work on the defining points
// directly (points and lines) or hand the curve to the kernel bridge, so
// that a kind overrides only what it can do better analytically.
#pragma once

#include "entities/core/entity.h"
#include "kernel/kernel.h"

class qozList;

// The two pieces of the last EntBreak of any curve (null where there is
// none); trimming and chamfering read them right after the break.
struct CurveBreakPieces {
    EntData* first = nullptr;
    EntData* second = nullptr;
};
extern CurveBreakPieces EntList;

// The entity category of curves in the display preferences' resolutions.
inline constexpr short CURVE_RESOLUTION_CATEGORY = 1;

class CurveClass : public EntData, public CurveRecordExtras {
public:
    CurveClass();
    CurveClass(const CurveClass& other);
    ~CurveClass() override;

    // Entity slots the base replaces.
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void SetResolution(unsigned char level) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    void Modify(short kind, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short Copy(EntData* from) override;
    short Regen() override;
    void ChangeDirection() override { Direction(0); }
    CurveRecordExtras* CurveExtras() override { return this; }

    // The curve operations. t runs from 0 at the start to 1 at the end.
    short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent) override;
    // The curve's plane (CURVE_GetPlane): 1 from the curve, 2 when the
    // construction plane's normal stood in.
    short GetPlane(Pt3D* normal, Pt3D* point) override;
    // The closest point; *t holding exactly -10 on entry asks for the
    // kernel's own parameter, unclamped.
    virtual short ProjectPoint(short extend, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t);
    virtual void EntBreak(short mode, double value, const Pt3D& at);
    virtual double GetCurveLength(double from, double to);
    virtual short CalcPointAtLength(double length, Pt3D* point, Pt3D* tangent, double* t);
    // CalcOnePoint at n parameters spaced evenly from `from` to `to`, the
    // last exactly at `to`, into points[n] and tangents[n]. The answers are
    // CalcOnePoint's own; a line gives them in one pass.
    virtual void CalcEvenPoints(short mode, double from, double to, long n, Pt3D* points, Pt3D* tangents);
    // A new curve at the distance, or null; modes 1 and 3 take the side
    // from `side` (mode 1 also the distance).
    virtual CurveClass* Offset(short mode, double ignored, double distance, const Pt3D& normal, const Pt3D& side);
    virtual short TrimCurve(const Pt3D& at, short mode);
    virtual void globalToLocal(double global, double* local, short* index);
    // 0 reverses the curve, 1 draws its direction.
    virtual void Direction(short mode);
    virtual CurveClass* ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short mode);
    virtual short TangentPoints(Pt3D from, Pt3D* points, short* count);
    virtual void Break(Pt3D* points, long kind, qozList* pieces);
    virtual void DrawCurvature(short mode);
    virtual void DrawDirection(short marker);
    short WriteOtherCurve(FileStream file, char kind, short level) override;
    short ReadOtherCurve(FileStream file, char kind) override;

    // The reference direction that a reversal turns along with the curve
    // (a two-point conic's X axis); the base has none.
    virtual bool ReversalAxis(Pt3D*) const { return false; }
    virtual void SetReversalAxis(const Pt3D&) {}

    bool IsClosed();
    // The mark of the curve's shape (shape_mark.h): the mark of its points
    // mixed with its sub-kind and the fields its kind keeps the rest of its
    // shape in. It
    // changes whenever the points may have been written (a curve whose
    // shape lives elsewhere, a kernel curve's body, recomputes its display
    // points on every change of it) or those fields hold other values.
    uint64_t ShapeMark() const;
    void SetEvenDistribution(short on);
    bool QryEvenDistribution() const { return m_flags.ChkBitFlag(FLAG_EvenDistribution, 0) != 0; }
    void SetTrimArrowsOn(short on, const Pt3D* direction);
    bool TrimArrowsOn() const { return m_trimArrowsOn != 0; }
    const Pt3D* TrimArrowDirection() const { return m_trimArrowDirection; }
    void _RepaintTrimArrows();
    bool GetDegree(short& degree);

    // The solid edge and faces the curve was taken from (0: none); the
    // edge id is the one stored in documents.
    EdgeCurveIds& Ids() { return m_ids; }
    long EdgeId() const { return m_ids.edgeId; }
    void SetEdgeId(long id) { m_ids.edgeId = id; }

    void* RenderPrimitive() const { return m_renderPrimitive; }
    void SetRenderPrimitive(void* primitive) { m_renderPrimitive = primitive; }
    // The slot itself, for the renderer that fills and empties it.
    void** RenderPrimitiveSlot() { return &m_renderPrimitive; }
    // Hands the cached primitive back to the renderer and forgets it.
    void FreeRenderPrimitive();

protected:
    // Adds the fields beyond the points that the kind's shape depends on;
    // the base has none.
    virtual void AddShapeFields(ShapeDigest&) const {}

    EdgeCurveIds m_ids{0, 0, 0};
    void* m_renderPrimitive = nullptr;
    int16_t m_trimArrowsOn = 0;
    Pt3D* m_trimArrowDirection = nullptr;
};
