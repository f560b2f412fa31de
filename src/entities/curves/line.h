// LineClass: the entity of straight geometry, type 9. The sub-kind says how
// the defining points are read: 1 a line or polyline (points joined in
// order), 2 separate segments (pairs 0-1, 2-3, ...), 3 a construction line
// (an infinite line through its two points, drawn across the window), 7 a
// midpoint line (start, end and, third, the middle point that Regen
// recomputes). A line keeps no record of its own: it is stored through the
// entity and curve records. It builds no kernel edge of its own: Regen drops
// the cached edge and the bridge makes a new one when it is first asked.
#pragma once

#include "entities/curves/curve.h"

enum : unsigned char {
    LINE_SUBKIND_LINE = 1,
    LINE_SUBKIND_SEGMENTS = 2,
    LINE_SUBKIND_CONSTRUCTION = 3,
    LINE_SUBKIND_MIDPOINT = 7,
};

class LineClass : public CurveClass {
public:
    LineClass();
    LineClass(const Pt3D& a, const Pt3D& b);
    LineClass(Pt3D* pts, long n);
    ~LineClass() override = default;

    // A midpoint line holding three points reports two: the middle point is
    // derived, not a point to edit.
    long GetNumDefPts() const override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void Modify(short mode, Matrix4 m, Pt3D* points) override;
    // A transformed copy with a fresh id, in no list; null when its points
    // cannot be allocated.
    EntData* Copy(const Matrix4& m) override;
    using CurveClass::Copy;
    // The pick test; `box` is the pick box in view coordinates (xmin, ymin,
    // xmax, ymax). A line whose view extents miss the box is rejected first.
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short CursorSelect(short x, short y, short size) override;
    // 1 when the line and its dependants were updated, 0 when a parent failed.
    short Regen() override;
    void Draw(short mode) override;

    short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent) override;
    void EntBreak(short mode, double t, const Pt3D& at) override;
    double GetCurveLength(double from, double to) override;
    void CalcEvenPoints(short mode, double from, double to, long n, Pt3D* points, Pt3D* tangents) override;
    CurveClass* Offset(short type, double ignored, double distance, const Pt3D& normal, const Pt3D& through) override;
    // Side 2 keeps the part from the start to the cut, any other the part
    // from the cut to the end. 0, the line unchanged, when the point's foot
    // lies on no segment of a polyline.
    short TrimCurve(const Pt3D& at, short side) override;
    CurveClass* ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short mode) override;
    void Break(Pt3D* points, long kind, qozList* pieces) override;

    // Turns the line into a construction line: sub-kind 3, magenta, on the
    // "Construction" layer when that layer exists and is visible.
    void SetConstruct();
    // The length as the sub-kind reads the points.
    double Length() const;
    // Sets the length (a polyline: its first segment; a midpoint line: about
    // its middle) and marks the dependants due; the caller regenerates.
    short Length(double length);
    // The angle of point 1 - point 0 from the construction plane's X axis,
    // counter-clockwise about its normal, 0 up to 360 degrees.
    double Angle() const;
    short Angle(double degrees);
};

// Removes consecutive duplicate points (closer than 1e-6 in every
// coordinate) and regenerates the line; the number of points kept.
short CheckForDuplicatePts(LineClass* line);
// Splits the polyline at the segment nearest to p into two new lines that
// meet at p, appended to `out`; nothing when no segment holds the foot of p.
void BreakLine(Pt3D& p, Pt3D* points, long count, qozList* out);
// A new line between the two points, appended to `out`, when they are more
// than 1e-4 apart: 1; else 0.
short MakeBreakLine(Pt3D* twoPoints, qozList* out);

// A new line of sub-kind 1 appended to the document's list (when there is
// one), given the points and regenerated. No undo is recorded.
LineClass* LINE_Create(Pt3D* pts, short n);
// A new empty construction line, in no list.
LineClass* GetConstructionLine();
// Stretches the two points of a construction line in place across twice
// the current view's width: type 1 along their own direction, 2 along the
// construction plane's X axis, 3 along its Y axis. Nothing without a view
// or for other types.
void AdjustInfinite(Pt3D* pts, short type);
// Deletes every visible construction line of the document as one undoable
// command; no command when there is none.
void LINE_DeleteContructions();

// Registers the line with the document reader and installs the kernel
// bridge's line maker.
void LINE_InstallKind();
