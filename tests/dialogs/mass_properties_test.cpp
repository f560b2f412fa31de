// Mass properties of solids made through the kernel: closed forms of the
// primitives, units, solids taken together, the material copy and its undo,
// and the highlight.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/mass_properties.h"
#include "entities/solids/regen_fixture.h"
#include "kernel/kernel.h"

namespace {

using solid_testing::RegenTest;
constexpr double kPi = std::numbers::pi;

// Within 1e-9 of the expected value, relative to `scale`.
void expectNear(double got, double want, double scale, const char* what)
{
    // The floor of 1 turns the bound into a plain 1e-9 for small scales, so an expected zero can
    // still be met. A volume of 24 is held to 2.4e-8.
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(scale))) << what;
}

// A 3x3 matrix as the six tensor entries xx, yy, zz, yz, zx, xy.
struct Tensor {
    // Starts at zero because turnedAboutX adds into it and a diagonal tensor fills in just three
    // entries.
    double m[3][3] = {};
    // k runs from 0 to 5 in the order tensorOf returns its values; k = 4 picks row 2, column 0,
    // which is zx.
    double entry(int k) const
    {
        static const int rows[6][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {2, 0}, {0, 1}};
        return m[rows[k][0]][rows[k][1]];
    }
};

// R · diag(a, b, c) · Rᵀ for a turn by `degrees` about the x axis.
Tensor turnedAboutX(double a, double b, double c, double degrees)
{
    const double t = degrees * kPi / 180, cs = std::cos(t), sn = std::sin(t);
    const double r[3][3] = {{1, 0, 0}, {0, cs, -sn}, {0, sn, cs}};
    const double d[3] = {a, b, c};
    Tensor out;
    // Entry (i, j) sums r[i][k] · d[k] · r[j][k]. At 30 degrees yy becomes 0.75b + 0.25c and yz
    // becomes (b − c) · 0.433, so the expected products carry the sign of the tensor's own
    // off-diagonal entries.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) out.m[i][j] += r[i][k] * d[k] * r[j][k];
    return out;
}

// Lists the values in the order of Tensor::entry, so both can be compared index by index; `u` is
// the unit code handed to each getter.
std::vector<double> tensorOf(const CMassPropObj& o, short u)
{
    return {o.IxIyIzX(u), o.IxIyIzY(u), o.IxIyIzZ(u), o.IyzIzxIxyX(u), o.IyzIzxIxyY(u), o.IyzIzxIxyZ(u)};
}

class MassPropertiesTest : public RegenTest {};

// Builds a table of solids with hand-derived values, then measures each one at density 1, where
// mass equals volume and the moments need no further factor.
TEST_F(MassPropertiesTest, ThePrimitivesMeetTheirClosedForms)
{
    struct Case {
        const char* what;
        std::unique_ptr<SolidClass> solid;
        double volume, area;
        Pt3D centroid;
        Tensor tensor;
    };
    // Three different edges, so values given for the wrong axis would not match.
    const double a = 2, b = 3, c = 4;
    const double r = 1.5, h = 5, vc = kPi * r * r * h;
    const double rs = 2, vs = 4 * kPi * rs * rs * rs / 3;
    const double R = 5, t = 1.5, vt = 2 * kPi * kPi * R * t * t;
    auto diagonal = [](double x, double y, double z) {
        Tensor d;
        d.m[0][0] = x, d.m[1][1] = y, d.m[2][2] = z;
        return d;
    };
    // Moments about the centroid, not the base: across the axis V(3r² + h²)/12, along it Vr²/2.
    // With r = 1.5 and h = 5 that is about 93.5 and 39.8.
    const double cylXX = vc * (3 * r * r + h * h) / 12, cylZZ = vc * r * r / 2;
    std::vector<Case> cases;
    // The block is given by its centre: (2, 3.5, 5) less half of 2, 3 and 4 puts the low corner at
    // (1, 2, 3). The factor 24 is the volume, which gives moments of 50, 40 and 26.
    cases.push_back({"box with a corner at (1, 2, 3)", block(Pt3D(2, 3.5, 5), a, b, c), a * b * c,
                     2 * (a * b + b * c + c * a), Pt3D(2, 3.5, 5),
                     diagonal(24 * (b * b + c * c) / 12, 24 * (a * a + c * c) / 12, 24 * (a * a + b * b) / 12)});
    cases.push_back({"cylinder on the z axis", cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, h), r), vc, 2 * kPi * r * (r + h),
                     Pt3D(0, 0, h / 2), diagonal(cylXX, cylXX, cylZZ)});
    cases.push_back({"sphere at (1, 2, 3)", sphere(Pt3D(1, 2, 3), rs), vs, 4 * kPi * rs * rs, Pt3D(1, 2, 3),
                     diagonal(2 * vs * rs * rs / 5, 2 * vs * rs * rs / 5, 2 * vs * rs * rs / 5)});
    // Solid torus about its centre: V(R²/2 + 5t²/8) across the axis and V(R² + 3t²/4) along it,
    // with t the tube radius.
    const double torXX = vt * (R * R / 2 + 5 * t * t / 8), torZZ = vt * (R * R + 3 * t * t / 4);
    cases.push_back({"torus about z", torus(Pt3D(0, 0, 0), R, t), vt, 4 * kPi * kPi * R * t, Pt3D(0, 0, 0),
                     diagonal(torXX, torXX, torZZ)});
    // Moved by (10, 0, 0), then turned 30 degrees about the x axis by its transform.
    auto turned = cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, h), r);
    // The shift runs along the axis of the later turn, so x stays 10 while the centroid height of
    // 2.5 turns into y = -1.25 and z = 2.165.
    ASSERT_EQ(GEI_Translate(turned.get(), Pt3D(10, 0, 0)), 1);
    ASSERT_EQ(GEI_Rotate(turned.get(), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 30), 1);
    const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;
    // The table takes over the solid here, so `turned` is empty from now on and both transforms
    // have to come before this line.
    cases.push_back({"cylinder moved and turned", std::move(turned), vc, 2 * kPi * r * (r + h),
                     Pt3D(10, -h / 2 * s30, h / 2 * c30), turnedAboutX(cylXX, cylXX, cylZZ, 30)});

    // By reference, since a Case holds a unique_ptr and cannot be copied; the table keeps each
    // solid alive while `o` measures it.
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        CMassPropObj o(k.solid.get());
        ASSERT_EQ(o.Valid(), 1);
        o.SetDensity(1);
        expectNear(o.Volume(0), k.volume, k.volume, "volume");
        double area = 0;
        ASSERT_EQ(GEI_SurfaceArea(k.solid.get(), &area), 1);
        expectNear(area, k.area, k.area, "area");
        const Pt3D g = o.CofG(0);
        // Coordinates may be zero, so they are held to an absolute 1e-9 by passing a scale of 1.
        expectNear(g.x, k.centroid.x, 1, "centroid x");
        expectNear(g.y, k.centroid.y, 1, "centroid y");
        expectNear(g.z, k.centroid.z, 1, "centroid z");
        const std::vector<double> got = tensorOf(o, 0);
        // The products of inertia are often expected to be zero, so all six entries are judged
        // against the largest diagonal moment.
        const double scale = std::max({k.tensor.m[0][0], k.tensor.m[1][1], k.tensor.m[2][2]});
        const char* names[6] = {"Ixx", "Iyy", "Izz", "Iyz", "Izx", "Ixy"};
        for (int i = 0; i < 6; ++i) expectNear(got[size_t(i)], k.tensor.entry(i), scale, names[i]);
    }
}

TEST_F(MassPropertiesTest, ValuesComeInTheAskedUnit)
{
    auto cube = block(Pt3D(0.5, 0.5, 0.5), 1, 1, 1);
    CMassPropObj o(cube.get());
    o.SetDensity(0.3);
    EXPECT_NEAR(o.Volume(1), 1, 1e-12);
    EXPECT_NEAR(o.Weight(1), 0.3, 1e-12);
    // 25.4³ cubic millimetres to the cubic inch. The weight under the same code is in kilograms:
    // 0.3 · 0.45359237 = 0.136077711.
    EXPECT_NEAR(o.Volume(4), 16387.064, 16387.064 * 1e-12);
    EXPECT_NEAR(o.Weight(4), 0.136077711, 1e-12);
    o.SetDensity(1);
    EXPECT_NEAR(o.Density(6), 27679.904710203125, 1e-8);

    // A 2 x 3 x 4 body at unit density, inches to foot, centimetre and metre.
    auto box = block(Pt3D(2, 3.5, 5), 2, 3, 4);
    CMassPropObj b(box.get());
    b.SetDensity(0.25);
    // Each row holds the factors that take inch and pound values to its unit. Codes 2 and 3 both
    // give feet and keep pounds, while 4 to 6 also turn pounds into kilograms, so their moment
    // factor is length squared times 0.45359237.
    struct Case {
        short unit;
        double length, volume, density, moment;
    } cases[] = {
        {2, 1.0 / 12, 1.0 / 1728, 1728, 1.0 / 144},
        {3, 1.0 / 12, 1.0 / 1728, 1728, 1.0 / 144},
        {4, 25.4, 16387.064, 0.45359237 / 16387.064, 645.16 * 0.45359237},
        {5, 2.54, 16.387064, 0.45359237 / 16.387064, 6.4516 * 0.45359237},
        {6, 0.0254, 1.6387064e-5, 27679.904710203125, 0.00064516 * 0.45359237},
    };
    // The edges across x are 3 and 4, so Ixx is 50 at unit density and 12.5 at 0.25; in feet that
    // is 12.5 / 144, about 0.0868.
    const double volume = 24, ixx = 24 * (9 + 16) / 12.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        expectNear(b.Volume(c.unit), volume * c.volume, volume * c.volume, "volume");
        expectNear(b.CofGY(c.unit), 3.5 * c.length, 3.5 * c.length, "centre");
        expectNear(b.Density(c.unit), 0.25 * c.density, 0.25 * c.density, "density");
        // Weight must agree with density times volume in the same unit, a check that does not rest
        // on the table's factors.
        expectNear(b.Weight(c.unit), b.Density(c.unit) * b.Volume(c.unit), b.Weight(c.unit), "weight");
        expectNear(b.IxIyIzX(c.unit), ixx * 0.25 * c.moment, ixx * 0.25 * c.moment, "moment");
    }
}

TEST_F(MassPropertiesTest, SolidsTakenTogetherSumAboutTheirCommonCentreOfGravity)
{
    // Two unit cubes whose centres lie 2 apart along x.
    auto left = block(Pt3D(0, 0, 0), 1, 1, 1), right = block(Pt3D(2, 0, 0), 1, 1, 1);
    // `all` has no solid of its own; its values come from the objects merged into it.
    CMassPropObj all(nullptr), a(left.get()), b(right.get());
    all.MergeMPObj(&a);
    all.MergeMPObj(&b);
    all.MergeMPObj(&b);
    EXPECT_EQ(all.Members().size(), 2u) << "a member is taken once";
    all.SetDensity(1);
    EXPECT_NEAR(all.Volume(0), 2, 1e-12);
    EXPECT_NEAR(all.CofGX(0), 1, 1e-12);
    // Each cube has 1/6 about its own centre. The offsets lie along x, so Ixx is just 2/6, while
    // Iyy and Izz gain 1 · 1² per cube: 2 · (1/6 + 1) = 7/3.
    EXPECT_NEAR(all.IxIyIzX(0), 1.0 / 3, 1e-12);
    EXPECT_NEAR(all.IxIyIzY(0), 7.0 / 3, 1e-12);
    EXPECT_NEAR(all.IxIyIzZ(0), 7.0 / 3, 1e-12);
    EXPECT_EQ(all.PrIX(0), 0);
    EXPECT_EQ(all.PrIZ(0), 0);

    // An L turned 30 degrees about z by its transform, with a box, against
    // the two bodies measured as one.
    auto arm = block(Pt3D(1.5, 0.5, 0.5), 3, 1, 1), leg = block(Pt3D(0.5, 1, 0.5), 1, 2, 1);
    auto ell = std::make_unique<SolidClass>();
    ell->m_flags.SetSubType(1);
    qozList parts;
    parts.Add(arm.get());
    parts.Add(leg.get());
    ASSERT_EQ(GEI_UnionSolid(nullptr, &parts, ell.get()), 1);
    ASSERT_EQ(GEI_Rotate(ell.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30), 1);
    auto box = block(Pt3D(6, 1, 2), 1, 2, 3);
    auto ellCopy = std::make_unique<SolidClass>(), boxCopy = std::make_unique<SolidClass>();
    // Copied after the turn, so the union sees the same placement as the pair; `ell` and `box`
    // themselves stay out of the union and can be measured separately below.
    GEI_CopyEntity(ell.get(), ellCopy.get(), 0);
    GEI_CopyEntity(box.get(), boxCopy.get(), 0);
    auto both = std::make_unique<SolidClass>();
    qozList two;
    two.Add(ellCopy.get());
    two.Add(boxCopy.get());
    ASSERT_EQ(GEI_UnionSolid(nullptr, &two, both.get()), 1);
    double record[23] = {};
    ASSERT_EQ(GEI_CentroidalMassProperties(both.get(), record), 1);
    // The record holds the volume first, then the centroid, and from index 4 the six tensor
    // entries in the order of tensorOf.
    const Pt3D g(record[1], record[2], record[3]);
    const double v = record[0];
    const double* expected = record + 4;

    CMassPropObj pair(nullptr), l(ell.get()), k(box.get());
    pair.MergeMPObj(&l);
    pair.MergeMPObj(&k);
    pair.SetDensity(1);
    EXPECT_NEAR(pair.Volume(0), v, 1e-9 * v);
    const Pt3D centre = pair.CofG(0);
    EXPECT_NEAR(centre.x, g.x, 1e-9);
    EXPECT_NEAR(centre.y, g.y, 1e-9);
    EXPECT_NEAR(centre.z, g.z, 1e-9);
    const std::vector<double> got = tensorOf(pair, 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[size_t(i)], expected[i], 1e-9 * record[4]) << i;
    // With a product near zero, a combined tensor that lost its off-diagonal terms could still
    // pass the loop above.
    EXPECT_GT(std::fabs(got[5]), 1.0) << "the turned L has a product of inertia";
}

TEST_F(MassPropertiesTest, AMaterialOrDensityThatDiffersAmongTheMembersIsMixed)
{
    // Densities 1e-7 apart count as equal and the first member's value is returned, not a mean.
    // Truly different densities give 0 and differing ids give 0xFFFF, each with its flag set, and
    // one being mixed leaves the other untouched.
    struct Case {
        double first, second;
        unsigned short firstId, secondId;
        double density;
        short densityMixed;
        unsigned short id;
        short idMixed;
    } cases[] = {
        {0.283, 0.283 + 1e-7, 0x0101, 0x0101, 0.283, 0, 0x0101, 0},
        {0.283, 0.098, 0x0101, 0x0101, 0, 1, 0x0101, 0},
        {0.283, 0.283, 0x0101, 0x0102, 0.283, 0, 0xFFFF, 1},
    };
    auto one = block(Pt3D(0, 0, 0), 1, 1, 1), two = block(Pt3D(3, 0, 0), 1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        CMassPropObj all(nullptr), a(one.get()), b(two.get());
        all.MergeMPObj(&a);
        all.MergeMPObj(&b);
        // Set after the merge, so the combined object has to read its members as they are now, not
        // as they were when merged.
        a.SetDensity(c.first), b.SetDensity(c.second);
        a.SetMatId(c.firstId), b.SetMatId(c.secondId);
        // Starts at a value that is neither answer, so a flag left unwritten fails the check.
        short mixed = -1;
        EXPECT_NEAR(all.Density(0, &mixed), c.density, 1e-12);
        EXPECT_EQ(mixed, c.densityMixed);
        EXPECT_EQ(all.MatId(&mixed), c.id);
        EXPECT_EQ(mixed, c.idMixed);
        EXPECT_EQ(a.MatId(&mixed), c.firstId);
        EXPECT_EQ(mixed, 0) << "a single object is never mixed";
    }
    // Setting the material of the combined object sets every member's.
    CMassPropObj all(nullptr), a(one.get()), b(two.get());
    all.MergeMPObj(&a);
    all.MergeMPObj(&b);
    all.SetDensity(0.5);
    all.SetMatId(0x0203);
    for (const CMassPropObj* m : {&a, &b}) {
        EXPECT_EQ(m->Density(0), 0.5);
        EXPECT_EQ(m->MatId(), 0x0203);
    }
}

TEST_F(MassPropertiesTest, AChangedMaterialReachesTheSolidAsOneUndoStep)
{
    // The material lives on the part's history container, not on the feature.
    SolidClass* feature = box();
    SolidClass* s = SOLIDU_GetHistoryContainer(feature, 1);
    ASSERT_NE(s, nullptr);
    // Given to the solid before `o` is made, so `o` starts out equal to it and reports no change.
    s->SetDensity(0.25);
    s->SetMaterialId(0x0001);
    CMassPropObj o(feature);
    EXPECT_EQ(o.GetHistContainer(), s);
    EXPECT_EQ(o.QryMaterialChanged(), 0);
    o.SetDensity(0.25 + 5e-7);
    EXPECT_EQ(o.QryMaterialChanged(), 0) << "below the tolerance";
    o.SetDensity(0.098);
    o.SetMatId(0x0102);
    EXPECT_EQ(o.QryMaterialChanged(), 1);

    // The change has to fall between InitList and CloseList; density and id then come back
    // together with a single PerformUndo.
    undoList.InitList("material");
    o.ApplyMaterialChange(1);
    undoList.CloseList();
    EXPECT_NEAR(s->GetDensity(), 0.098, 1e-7);
    EXPECT_EQ(s->GetMaterialId(), 0x0102);
    undoList.PerformUndo(0);
    EXPECT_NEAR(s->GetDensity(), 0.25, 1e-7);
    EXPECT_EQ(s->GetMaterialId(), 0x0001);
}

TEST_F(MassPropertiesTest, TheHighlightThickensThePenOnceAndPutsItBack)
{
    SolidClass* s = box();
    s->m_flags.pen.SetWidth(2);
    s->m_flags.pen.SetPenStyleId(3);
    s->m_flags.SetSelected(1);
    CMassPropObj o(s);
    // Switching off without a highlight before it must not restore a pen or selection that was
    // never saved.
    o.HilightIt(0);
    EXPECT_EQ(s->m_flags.pen.GetWidth(), 2) << "never highlighted";
    EXPECT_TRUE(s->m_flags.IsSelected(1));
    o.HilightIt(1);
    // The second call must leave the width at 6. If it thickened again, or saved the thick pen as
    // the one to restore, the checks below would fail.
    o.HilightIt(1);
    EXPECT_EQ(s->m_flags.pen.GetWidth(), 6);
    EXPECT_FALSE(s->m_flags.IsSelected(1));
    o.HilightIt(0);
    EXPECT_EQ(s->m_flags.pen.GetWidth(), 2);
    EXPECT_EQ(s->m_flags.pen.GetPenStyle(), 3) << "the pen still follows its style";
    EXPECT_TRUE(s->m_flags.IsSelected(1));
}

TEST_F(MassPropertiesTest, WithoutABodyEveryValueIsZero)
{
    // This solid has no body, so Valid() is 0 and the getters answer 0 even with a density set.
    SolidClass* bare = add(1);
    CMassPropObj o(bare);
    o.SetDensity(1);
    EXPECT_EQ(o.Valid(), 0);
    EXPECT_EQ(o.Volume(4), 0);
    EXPECT_EQ(o.Weight(1), 0);
    EXPECT_EQ(o.IxIyIzX(1), 0);
    CMassPropObj none(nullptr);
    // With neither solid nor members the id is 0xFFFF, the same value that stands for mixed ids.
    EXPECT_EQ(none.MatId(), 0xFFFF);
    EXPECT_EQ(none.QryMaterialChanged(), 0);
}

}  // namespace
