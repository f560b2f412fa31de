// The linear dimensions (kinds 76 to 79): horizontal, vertical and parallel
// distances between two measured points. Their basic operations: the two
// measured points, the measuring and extension directions, the first offset
// derived from the definition points, and the explosion into lines. Their
// regeneration and layout live with the linear and ordinate kinds.
#pragma once

#include "dimensions/dimension.h"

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

private:
    void initLinear();
};

// The measuring direction and the direction in which the dimension line is
// offset (always to the left of start to end); other kinds leave both.
// Any dimension of a linear kind may be asked, whatever class made it.
void HVP_GetExtensionAxis(DimenClass* dim, Pt3D* axis, Pt3D* extension);
// firstOffset from the three definition points: the signed distance of the
// dimension line from the nearer measured point (ties take the second).
void DIMEN_UpdateFirstOffset(HVPDim* dim);
// The lines of a linear dimension of any class (the kind table's row).
void HVP_ExplodeLines(DimenClass& dim, qozList& out);
