// The linear dimensions (kinds 76 to 79): horizontal, vertical and parallel
// distances between two measured points. The two measured points, the
// measuring and extension directions, the first offset derived from the
// definition points, the extension lines and the dimension line, the value,
// extents, drawing, editing and the explosion into lines. The layout of
// their texts and the fitting of text and arrowheads are in linear_layout.
#pragma once

#include "dimensions/dimension.h"

class Matrix4;

class HVPDim : public DimenClass {
public:
    // An empty linear dimension; its creator sets the kind.
    HVPDim();
    explicit HVPDim(const DimenStruct* settings);
    ~HVPDim() override = default;

    // Definition point 0 or 1; the origin when the dimension has none.
    Pt3D StartPt() const;
    Pt3D EndPt() const;
    // The two arrowed segments of the dimension line (leaderPts 0-1 and
    // 2-3) and the switched-on witness lines, as plain lines.
    void HVPExplode(qozList& out);

    // The kind table's operations under their class names.
    short RegenHVP(short updateLinks);
    short CalcLeadersExtensions();
    double GetHVPValue();
    void GetHVPExtents(short mode, Pt3D* min, Pt3D* max);
    void DrawHVP(short mode);
    short HVPModify(short mode, Matrix4 m, Pt3D* ref);

private:
    void initLinear();
};

// The measuring direction and the direction in which the dimension line is
// offset (always to the left of start to end); other kinds leave both.
// Any dimension of a linear kind may be asked, whatever class made it.
void HVP_GetExtensionAxis(DimenClass* dim, Pt3D* axis, Pt3D* extension);
// firstOffset from the three definition points: the signed distance of the
// dimension line from the nearer measured point (ties take the second).
void DIMEN_UpdateFirstOffset(DimenClass* dim);
// The lines of a linear dimension of any class (the kind table's row).
void HVP_ExplodeLines(DimenClass& dim, qozList& out);

// Regeneration in its fixed order: with `updateLinks` the measured points
// follow the linked curves, then the extension and leader points, the texts
// composed, placed and fitted, and the stick-font texts of a drawing view
// turned for reading. Always 1.
short HVP_Regen(DimenClass& dim, short updateLinks);
// The extension-line points and the leader points from the definition
// points; a dimension of two points gets its location point on the middle
// of the dimension line. Always 1.
short HVP_CalcLeadersExtensions(DimenClass& dim);
// After the leader points are recomputed: the parameter of the location
// point along the dimension line (0 at leader point 0, 1 at leader point
// 1); outside 0 to 1 beyond the extension lines. 0 for a line of no length.
double HVP_GetTextPercent(DimenClass& dim);
// The same parameter on the leader points as they stand, for a caller that
// has just computed them (the regeneration, which would otherwise compute
// them a second time).
double HVP_TextPercentOnLeaders(const DimenClass& dim);
// The distance between the arrow tips, in the dimension's plane.
double HVP_GetValue(DimenClass& dim);
// Grows the box by the extension-line points and leader points 0 to 3 (in
// view coordinates with mode bit 4); arrow type 6 then widens it by a tenth
// of its size on every side.
void HVP_GetExtents(DimenClass& dim, short mode, Pt3D* min, Pt3D* max);
// The arrowheads, the leader lines, the switched-on extension lines and the
// frame or underline of tolerance types 7 and 8.
void HVP_Draw(DimenClass& dim, short mode);
// Mode 1 moves the picked points (or the location point alone); modes 2
// and 3 transform the whole dimension; the dimension is regenerated and
// its dependants marked due unless the mode is 3.
void HVP_Modify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* ref);
