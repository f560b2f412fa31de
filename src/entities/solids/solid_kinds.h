// The kinds of solid by sub-type: the one table of their classifications
// (primitive, feature, feature class, closed by construction) and the
// strings entries of their display names.
#pragma once

#include <string>

class SolidClass;

// The row of a sub-type: the classification bits and the strings entry of
// its name (0: the default name, "Object" and the number).
struct SolidKind {
    bool primitive = false;
    bool feature = false;
    short featureClass = 5;
    bool closedByKind = false;
    unsigned name = 0;
};
SolidKind SOLID_Kind(unsigned char subType);

// The display name of a solid's kind, composed as its sub-type says (some
// read option word 1, instances their own name).
std::string SOLID_KindName(SolidClass& solid);
