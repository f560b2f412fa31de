// The radial dimensions (kinds 92 to 95): the radius or diameter of a
// circle, an arc, an ellipse or a drawing-view curve of a circular model
// edge, drawn as a leader from the circle along the radius to a knee and on
// horizontally to the text. Like every kind, a dimension read from a
// document is a plain DimenClass, so the operations take any dimension of
// these kinds.
#pragma once

#include "dimensions/dimension.h"

enum : unsigned char {
    DIMKIND_RadiusOut = 92,
    DIMKIND_RadiusIn = 93,
    DIMKIND_DiameterOut = 94,
    DIMKIND_DiameterIn = 95,
};
// The link kind from the measured curve to its radial or angular dimension.
inline constexpr short RADIAL_ParentLink = 11;

class RadialDimen : public DimenClass {
public:
    RadialDimen();
    // Kind 92 from the settings; the caller sets the kind 92 to 95.
    explicit RadialDimen(const DimenStruct* settings);
    ~RadialDimen() override = default;
};

// The centre and radius of the measured curve: a circle's own; an
// ellipse's centre and its distance to where the ray towards `ref` meets it
// (ref then becomes that point); a drawing-view curve's circular model edge,
// whose axis goes to `axis` when asked. 0 when none can be found.
short RADIAL_GetRadiusCenter(EntData* curve, Pt3D* centre, Pt3D& ref, double* radius, Pt3D* axis = nullptr);
// The knee: where the radius meets the horizontal run through the text
// point; the circle point when the radius runs within 0.99 of the
// horizontal or the lines do not meet.
Pt3D RADIAL_GetIntersection(const DimenClass& dim);
// Where the leader meets the text.
Pt3D RADIAL_GetTextStart(DimenClass& dim, short mode);
// The three definition points (centre, circle point, text point) completed
// from what the dimension holds.
void RADIAL_AutoDimPts(DimenClass& dim);
// Moves definition point `which` by t and keeps the others in step.
void RADIAL_ModifyOnePoint(DimenClass& dim, long which, const Pt3D& t);
// With three definition points, firstOffset and nextOffset from them.
void RADIAL_UpdateOffsets(DimenClass& dim);
// The diameter sign (kinds 94 and 95) or "R" put before the text, which
// holds DIMEN_TextRoom bytes.
void RADIAL_PrefixDiameterSymb(const DimenClass& dim, char* text);
void RADIAL_PositionText(DimenClass& dim);

// The kind's operations (the kind table's row).
short RegenRadialDimen(DimenClass& dim, short full);
void RadialCalcDisplayPts(DimenClass& dim, short arg, double parameter);
void DrawRadial(DimenClass& dim, short mode);
void RadialModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
double GetRadialValue(DimenClass& dim);
void RadialExplode(DimenClass& dim, qozList& out);
