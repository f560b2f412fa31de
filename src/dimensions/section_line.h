// The section line dimension (kinds 99, 100 and 101): the cutting-plane
// line of a section view, a straight line between two ends with a viewing
// arrow and the section's label at each end; a label of up to three
// characters also names the section view.
#pragma once

#include "dimensions/dimension.h"

class TextClass;

class SectionDimen : public DimenClass {
public:
    // Kind 100, not flipped.
    SectionDimen();
    // Kind 100 with the settings of the record, not flipped, on the
    // dimension layer.
    explicit SectionDimen(const DimenStruct* settings);
    ~SectionDimen() override = default;

    short SetFlipDirection(short flip);
    short DirectionIsFlipped() const;
};

// The flip of any section kind (the aligned one too), kept in toleranceType
// since a section has no tolerance: the old state.
short SECTION_SetFlip(DimenClass& dim, short flip);
inline short SECTION_IsFlipped(const DimenClass& dim) { return dim.Settings().toleranceType != 0 ? 1 : 0; }

// The operations of kinds 99 to 101, for any dimension of those kinds.
void SectionCalcDisplayPts(DimenClass& dim, short arg);
short RegenSectionDimen(DimenClass& dim);
void SectionPositionHorizontalText(DimenClass& dim);
void SectionPositionVerticalText(DimenClass& dim);
void SectionPosition2PtText(DimenClass& dim);
void DrawSection(DimenClass& dim, short mode);
void SectionModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points);
void SectionExplode(DimenClass& dim, qozList& out);

// The six display points in full precision; false without three
// definition points.
bool SECTION_Points(const DimenClass& dim, Pt3D* pts);
// The view linked as the section's child named from the label, when the
// label has at most three characters.
void SECTION_NameView(DimenClass& dim);
// The reference point of a label beside the end E of a cutting line whose
// arrows stand across it along -s·u; the label's angle becomes 0.
Pt3D SECTION_LabelBeside(TextClass* label, const Pt3D& end, double s, double offset, const Pt3D& u);
// Gives both labels their reference points and regenerates them.
void SECTION_PlaceLabels(DimenClass& dim, const Pt3D& first, const Pt3D& second);
