// The aligned section line dimension (kind 106): the cutting line of an
// aligned section view, a path bent at each of its points, with a viewing
// arrow across the first and the last segment and the section's label
// beside each; it follows the section line in everything else.
#pragma once

#include "dimensions/dimension.h"

class AlignedSectionDimen : public DimenClass {
public:
    // Kind 106, flipped.
    AlignedSectionDimen();
    // Kind 106 with the settings of the record, flipped, on the dimension
    // layer.
    explicit AlignedSectionDimen(const DimenStruct* settings);
    ~AlignedSectionDimen() override = default;

    short SetFlipDirection(short flip);
    short DirectionIsFlipped() const;
};

// The operations of kind 106, for any dimension of that kind.
void AlignedSectionCalcDisplayPts(DimenClass& dim, short arg);
short RegenAlignedSectionDimen(DimenClass& dim);
void AlignedSectionPosition2PtText(DimenClass& dim);
void DrawAlignedSection(DimenClass& dim, short mode);
void AlignedSectionModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
void AlignedSectionExplode(DimenClass& dim, qozList& out);

// The four display points in full precision; false without a path of two
// points (the last two definition points are carried, not drawn).
bool ALIGNEDSECTION_Points(const DimenClass& dim, Pt3D* pts);
// The number of path points: the definition points but the last two.
long ALIGNEDSECTION_PathCount(const DimenClass& dim);
