// The ordinate dimensions (kinds 96 to 98): a feature's distance from a
// common origin along one axis, written at the end of a leader from the
// feature to the text. Here the leader: its four display points and its
// lines. Definition points: 0 the origin, 1 the feature, 2 the text.
#pragma once

#include "dimensions/dimension.h"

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
};

// The leader leaves the feature one witness gap along the leader direction,
// runs a quarter of the way, jogs across to the text's line and ends one
// gap short of the text; fewer than three definition points keep the
// display points as they are.
void OrdCalcDisplayPts(DimenClass& dim, short arg, double parameter);
// The three leader segments as lines.
void OrdinateExplode(DimenClass& dim, qozList& out);
