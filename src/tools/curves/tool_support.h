// Small services the curve tools share: strings-file texts, the prompt
// line's instruction, the construction plane's axes and the per-coordinate
// comparison of points.
#pragma once

#include <cmath>
#include <string>

#include "base/international_strings.h"
#include "base/math/pt3d.h"
#include "commands/prompt.h"
#include "entities/core/construction_plane.h"

namespace curvetools {

inline std::string text(unsigned id) { return ISTR_Text(id); }
inline void prompt(const std::string& instruction) { PROMPT_Message(1, 0, instruction.c_str()); }

inline Pt3D planeNormal() { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); }
inline Pt3D planeXAxis() { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); }
inline Pt3D planeYAxis() { return cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0); }
inline Pt3D planeOrigin() { return cp != nullptr ? cp->CurLoc() : Pt3D(0, 0, 0); }

// Points differ when some coordinate differs by the tolerance or more.
inline bool differ(const Pt3D& a, const Pt3D& b, double tolerance = 1e-6)
{
    return std::fabs(a.x - b.x) >= tolerance || std::fabs(a.y - b.y) >= tolerance ||
           std::fabs(a.z - b.z) >= tolerance;
}

inline double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace curvetools
