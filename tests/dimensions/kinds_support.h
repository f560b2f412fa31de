// Shared by the tests of the dimension kinds: point comparisons in full
// and in display precision, points by angle, the lines of an explosion,
// and a labelled stick-font text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annotation/text.h"
#include "base/math/dpt3d.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "entities/curves/line.h"

namespace kinds_testing {

// Geometry is compared in full precision; display points are kept in
// single precision.
inline constexpr double kTol = 1e-9;
inline constexpr double kDisplayTol = 1e-5;

inline ::testing::AssertionResult near(const Pt3D& a, const Pt3D& b, double tol = kTol)
{
    if ((a - b).length() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ") within " << tol;
}

// The point at radius r and the angle in degrees about the origin.
inline Pt3D polar(double r, double degrees)
{
    const double a = degrees * M_PI / 180;
    return Pt3D(r * std::cos(a), r * std::sin(a), 0);
}

inline Pt3D displayPt(const EntData& e, long i) { return Pt3D(e.DisplayPts()[i]); }

// The exploded entities, owned by the test.
struct Exploded {
    qozList list;
    ~Exploded()
    {
        for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
    }
    EntData* at(long i) const { return static_cast<EntData*>(list.Data(i)); }
    long count(EntType type) const
    {
        long n = 0;
        for (long i = 0; i < list.Count(); ++i) n += at(i)->m_flags.type == type ? 1 : 0;
        return n;
    }
    // The points of every line, in order.
    std::vector<std::vector<Pt3D>> lines() const
    {
        std::vector<std::vector<Pt3D>> out;
        for (long i = 0; i < list.Count(); ++i) {
            if (at(i)->m_flags.type != ENT_LINE) continue;
            std::vector<Pt3D> pts;
            for (long k = 0; k < at(i)->GetNumDefPts(); ++k) pts.push_back(at(i)->GetPts(k));
            out.push_back(pts);
        }
        return out;
    }
};

// Gives the dimension a stick-font label in the slot.
inline TextClass* label(DimenClass& dim, short slot, const char* text, double height = 0.25)
{
    dim.Settings().font = 32000;
    dim.Settings().textHeight = height;
    TextClass* t = dim.SetTextStr(slot, text);
    t->Regen();
    return t;
}

}  // namespace kinds_testing
