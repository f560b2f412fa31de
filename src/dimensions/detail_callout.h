// The detail callout (dimension kind 102): the circle drawn around the
// region a detail view enlarges, with the detail's label centred below it
// unless the user has moved the label.
#pragma once

#include <vector>

#include "dimensions/dimension.h"

// dimFlags bits of a label the user moved; it then stays where it was put.
inline constexpr uint16_t DETAIL_LabelMoved = 0x3;

class DetailDimen : public DimenClass {
public:
    DetailDimen();
    explicit DetailDimen(const DimenStruct* settings);
    ~DetailDimen() override = default;
};

// The operations of kind 102, for any dimension of that kind.
short RegenDetailDimen(DimenClass& dim);
void DetailPositionText(DimenClass& dim);
void DetailCalcDisplayPts(DimenClass& dim, short arg);
void DrawDetail(DimenClass& dim, short mode);
void DetailModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
void DetailExplode(DimenClass& dim, qozList& out);

// The closed outline of the circle at the dimension's resolution; empty
// without a centre and an edge point.
std::vector<Pt3D> DETAIL_Outline(const DimenClass& dim);
