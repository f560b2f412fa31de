// The ordinate dimensions (kinds 96 to 98): a feature's distance from a
// common origin along one axis, written at the end of a leader from the
// feature to the text: the value, the layout of the texts at the leader's
// end, the leader's display points, drawing, editing and the lines of an
// explosion. Definition points: 0 the origin, 1 the feature, 2 the text.
#pragma once

#include "dimensions/dimension.h"

class Matrix4;

enum : unsigned char {
    DIMKIND_OrdinateX = 96,
    DIMKIND_OrdinateY = 97,
    DIMKIND_OrdinateZ = 98,
};
inline bool DIMEN_IsOrdinateKind(unsigned char k) { return k >= 96 && k <= 98; }

class OrdinateDim : public DimenClass {
public:
    // An ordinate dimension of kind 96 from the settings; the caller sets
    // the kind.
    explicit OrdinateDim(const DimenStruct* settings);
    ~OrdinateDim() override = default;

    // The first offset doubles as the ordinate's width.
    void SetWidth(double w) { m_settings.firstOffset = w; }
    double GetWidth() const { return m_settings.firstOffset; }
};

// The distance of the feature from the origin along the kind's axis (x for
// 96 and 98, y for 97), never negative; 0 for an ordinate at the origin
// itself. The origin is that of the base parent (link kind 46) when it has
// one.
double GetOrdValue(DimenClass& dim);
// Composes the texts, turns them and lays them out at the leader's end;
// always 1.
short RegenOrdinate(DimenClass& dim);
// The text direction and angle by placement and kind.
void OrdGetTextAngle(const DimenClass& dim, Pt3D* direction, double* angle);
// The texts at the leader's end: value, fraction, tolerances, suffix,
// prefix, then over or under the leader.
void OrdPositionText(DimenClass& dim);
// Deviation or limit texts beside the value of an ordinate.
void OrdPositionToleranceText(DimenClass& dim);
// The leader as one polyline and the frame or underline of tolerance
// types 7 and 8.
void DrawOrdinate(DimenClass& dim, short mode);
// Mode 1 moves the picked definition points; other modes transform the
// whole dimension. Regenerated; dependants are not marked.
void OrdModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);

// The leader leaves the feature one witness gap along the leader direction,
// runs a quarter of the way, jogs across to the text's line and ends one
// gap short of the text; fewer than three definition points keep the
// display points as they are.
void OrdCalcDisplayPts(DimenClass& dim, short arg, double parameter);
// The three leader segments as lines.
void OrdinateExplode(DimenClass& dim, qozList& out);
