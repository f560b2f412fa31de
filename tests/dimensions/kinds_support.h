// Shared by the tests of the dimension kinds: point comparisons in full
// and in display precision, points by angle, the lines of an explosion,
// and a labelled stick-font text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annotation/outline_compare.h"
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

// Two dimensions laid out alike, bit for bit: their definition and display
// points, their model boxes, and each text's characters, outlines and box.
inline void expectSameLayout(DimenClass& a, DimenClass& b, const char* label)
{
    auto same = [](const Pt3D& p, const Pt3D& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    ASSERT_EQ(a.GetNumDefPts(), b.GetNumDefPts()) << label;
    for (long i = 0; i < a.GetNumDefPts(); ++i) EXPECT_TRUE(same(a.GetPts(i), b.GetPts(i))) << label << " point " << i;
    ASSERT_EQ(a.NumDisplayPts(), b.NumDisplayPts()) << label;
    for (long i = 0; i < a.NumDisplayPts(); ++i)
        EXPECT_TRUE(same(displayPt(a, i), displayPt(b, i))) << label << " display point " << i;
    ASSERT_TRUE(a.Extents() != nullptr && b.Extents() != nullptr) << label;
    EXPECT_TRUE(same(a.Extents()->modelMin, b.Extents()->modelMin)) << label;
    EXPECT_TRUE(same(a.Extents()->modelMax, b.Extents()->modelMax)) << label;
    for (short slot = 0; slot < DIMEN_TextSlots; ++slot) {
        TextClass* s = a.GetTextPtr(slot);
        TextClass* t = b.GetTextPtr(slot);
        ASSERT_EQ(s == nullptr, t == nullptr) << label << " slot " << slot;
        if (s == nullptr) continue;
        EXPECT_STREQ(s->GetText(), t->GetText()) << label;
        EXPECT_TRUE(same(s->GetPts(0), t->GetPts(0))) << label;
        outline_testing::expectSameOutlines(s->Info(), t->Info(), 0, 0, label);
        ASSERT_TRUE(s->Extents() != nullptr && t->Extents() != nullptr) << label;
        EXPECT_TRUE(same(s->Extents()->modelMin, t->Extents()->modelMin)) << label;
        EXPECT_TRUE(same(s->Extents()->modelMax, t->Extents()->modelMax)) << label;
    }
}

// The dimension regenerated twice, then in the other of inches and
// millimetres and back, and its box taken again outside a regeneration:
// its layout stays that of `fresh`, made afterwards as it was.
template <typename Make>
void expectStableThroughRegenerations(DimenClass& dim, Make fresh, const char* label)
{
    dim.Regen();
    dim.Regen();
    const short units = dim.Settings().displayUnits;
    dim.SetDisplayUnits(units == 4 ? 1 : 4);
    dim.Regen();
    dim.SetDisplayUnits(units);
    dim.Regen();
    auto made = fresh();
    expectSameLayout(dim, *made, label);
    const EntExtents box = *dim.Extents();
    dim.CalcExtents(17);
    EXPECT_EQ(box.modelMin.x, dim.Extents()->modelMin.x) << label << ": the box from the display points themselves";
    EXPECT_EQ(box.modelMax.y, dim.Extents()->modelMax.y) << label;
}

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
