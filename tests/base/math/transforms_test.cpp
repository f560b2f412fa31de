// Rotation senses, direction-to-direction rotations, mirrors and frame
// transforms.
#include "base/math/transforms.h"

#include "base/math/geometry_utils.h"
#include "base/math/math_upcalls.h"
#include "math_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Transforms, EachRotationBuilderHasItsOwnSense)
{
    // The rot and inv builders take the cosine and sine themselves, so these entries are exact.
    const double c = 0.0, s = 1.0;  // a quarter turn
    // Points are row vectors, p * m, and in a product the left matrix acts first. For the line off
    // the origin, (2, 0, 0) lies at (1, 0, 0) from the center, turns by -90 to (0, -1, 0) and ends
    // at (1, -1, 0).
    struct Case {
        const char* what;
        Matrix4 m;
        Pt3D in, out;
    } const cases[] = {
        {"Matrix4(3, 90) turns by -90 about z", Matrix4(short(3), 90.0), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {"Matrix4(1, 90) turns by -90 about x", Matrix4(short(1), 90.0), Pt3D(0, 1, 0), Pt3D(0, 0, -1)},
        {"Matrix4(2, 90) turns by -90 about y", Matrix4(short(2), 90.0), Pt3D(0, 0, 1), Pt3D(-1, 0, 0)},
        {"Matrix4(4, 90) is the identity", Matrix4(short(4), 90.0), Pt3D(1, 2, 3), Pt3D(1, 2, 3)},
        {"rotX turns by +90", Matrix4().rotX(c, s), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {"rotZ turns by +90", Matrix4().rotZ(c, s), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {"rotY turns by -90 like Matrix4(2, 90)", Matrix4().rotY(c, s), Pt3D(0, 0, 1), Pt3D(-1, 0, 0)},
        {"invX undoes rotX", Matrix4().rotX(c, s) * Matrix4().invX(c, s), Pt3D(0, 1, 2), Pt3D(0, 1, 2)},
        {"invY undoes rotY", Matrix4().rotY(c, s) * Matrix4().invY(c, s), Pt3D(3, 1, 2), Pt3D(3, 1, 2)},
        {"rotate about z turns by -90", Matrix4().rotate(Pt3D(), Pt3D(0, 0, 1), 90.0), Pt3D(1, 0, 0),
         Pt3D(0, -1, 0)},
        {"rotate about -z turns by +90", Matrix4().rotate(Pt3D(), Pt3D(0, 0, -3), 90.0), Pt3D(1, 0, 0),
         Pt3D(0, 1, 0)},
        {"rotate about a line off the origin", Matrix4().rotate(Pt3D(1, 0, 0), Pt3D(0, 0, 1), 90.0),
         Pt3D(2, 0, 0), Pt3D(1, -1, 0)},
        {"rotate about (1, 1, 1) by 120 permutes the axes backwards",
         Matrix4().rotate(Pt3D(), Pt3D(1, 1, 1), 120.0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(PointNear(k.in * k.m, k.out, 1e-12)) << k.what;
    EXPECT_EQ(Matrix4(short(3), 90.0).Type(), 2);
    // The constructor marks the matrix as a rotation but does not record the angle, so Angle()
    // can't be used to recover the 90 degrees.
    EXPECT_EQ(Matrix4(short(3), 90.0).Angle(), 0.0);
    const Matrix4 r = Matrix4().rotate(Pt3D(1, 2, 3), Pt3D(1, 1, 0), 33.0);
    EXPECT_EQ(r.Type(), 2);
    // rotate doesn't record its center either: Origin() stays at zero although the turn was about
    // (1, 2, 3).
    EXPECT_TRUE(PointNear(r.Origin(), Pt3D(), 0.0));
}

TEST(Transforms, RotateArbAxisTurnsRightHandedAndRecordsItsDescription)
{
    Matrix4 m;
    ASSERT_EQ(MAT_RotateArbAxis(Pt3D(), Pt3D(0, 0, 1), 90.0, &m), 1);
    // Compared without a tolerance. A cosine taken from a rounded pi / 2 would leave about 6e-17
    // in x.
    const Pt3D quarter = Pt3D(1, 0, 0) * m;
    EXPECT_EQ(quarter.x, 0.0);
    EXPECT_EQ(quarter.y, 1.0) << "an exact quarter turn";

    // The axis has length 2 and must be normalized first, or the turn would also scale. From the
    // center, (1, 0, 0) goes to (0, 1, 0), which lands on (1, 1, 0).
    ASSERT_EQ(MAT_RotateArbAxis(Pt3D(1, 0, 0), Pt3D(0, 0, 2), 90.0, &m), 1);
    EXPECT_TRUE(PointNear(Pt3D(2, 0, 0) * m, Pt3D(1, 1, 0)));
    EXPECT_EQ(m.Type(), 2);
    // Unlike rotate, this function stores the angle, the center as Origin() and the unit axis as
    // XAxis().
    EXPECT_EQ(m.Angle(), 90.0);
    EXPECT_EQ(m.Scale(), 1.0);
    EXPECT_TRUE(PointNear(m.Origin(), Pt3D(1, 0, 0), 0.0));
    EXPECT_TRUE(PointNear(m.XAxis(), Pt3D(0, 0, 1), 0.0));

    ASSERT_EQ(MAT_RotateArbAxis(Pt3D(), Pt3D(1, 1, 1), 90.0, &m), 1);
    // The parts are 1/3, 1/3 + 1/sqrt(3) and 1/3 - 1/sqrt(3). The expected values are written to
    // eight decimals, hence the wider tolerance.
    EXPECT_TRUE(PointNear(Pt3D(1, 0, 0) * m, Pt3D(0.33333333, 0.91068360, -0.24401694), 1e-7));

    ASSERT_EQ(MAT_RotateArbAxis(Pt3D(), Pt3D(-1, 0, 0), 90.0, &m), 1);
    // About +x the y axis would turn to +z; the reversed axis sends it to -z.
    EXPECT_TRUE(PointNear(Pt3D(0, 1, 0) * m, Pt3D(0, 0, -1))) << "about -x, through the small-d branch";
}

TEST(Transforms, RotateTurnsOppositeToRotateArbAxis)
{
    const Pt3D center(1, -1, 2);
    // None of the axes but one has unit length, and their signs are mixed, so both functions must
    // normalize and agree in every direction.
    const Pt3D axes[] = {Pt3D(1, 2, 3), Pt3D(0, -1, 0), Pt3D(-2, 0, 1), Pt3D(0.3, -0.2, -5)};
    for (const Pt3D& axis : axes) {
        Matrix4 arb;
        // The angle is negated here and not in rotate below; swapping one function for the other
        // needs this change of sign.
        ASSERT_EQ(MAT_RotateArbAxis(center, axis, -40.0, &arb), 1);
        const Matrix4 r = Matrix4().rotate(center, axis, 40.0);
        for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(3, 1, -2), Pt3D(-1, 5, 4)})
            EXPECT_TRUE(PointNear(p * r, p * arb, 1e-12)) << axis.x << " " << axis.y << " " << axis.z;
    }
}

TEST(Transforms, RotateArbAxisRefusesANullAxis)
{
    Matrix4 m;
    // The matrix starts as a known translation, so a refusal that still wrote to it would be
    // noticed.
    m.translate(1, 2, 3);
    // The axis length 1e-9 is treated as null: it has no usable direction, and dividing by it
    // would only magnify noise.
    EXPECT_EQ(MAT_RotateArbAxis(Pt3D(5, 5, 5), Pt3D(0, 0, 1e-9), 45.0, &m), 0);
    EXPECT_TRUE(PointNear(Pt3D() * m, Pt3D(1, 2, 3), 0.0)) << "the output is left as it was";
    EXPECT_EQ(m.Type(), 32);
}

TEST(Transforms, DirectionToDirectionRotatesOrMirrors)
{
    const Matrix4 quarter(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    EXPECT_TRUE(PointNear(Pt3D(1, 0, 0) * quarter, Pt3D(0, 1, 0)));
    // One image doesn't fix a rotation, so the perpendicular direction is followed as well: y goes
    // to -x.
    EXPECT_TRUE(PointNear(Pt3D(0, 1, 0) * quarter, Pt3D(-1, 0, 0)));
    EXPECT_EQ(quarter.Type(), 2);

    const Matrix4 general(Pt3D(1, 2, 3), Pt3D(-2, 0.5, 1));
    EXPECT_TRUE(PointNear(Pt3D(1, 2, 3).normal() * general, Pt3D(-2, 0.5, 1).normal()));
    // The inputs aren't unit vectors. Determinant 1 shows that their lengths don't enter the
    // matrix and that it is no mirror, which would give -1.
    EXPECT_NEAR(general.Determinate(), 1.0, 1e-12);

    // Parallel directions of different length give the exact identity, yet the type still says
    // rotation.
    const Matrix4 same(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_TRUE(EntriesNear(same, identity, 0.0));
    EXPECT_EQ(same.Type(), 2);

    // Opposite directions have no unique rotation axis, so the result is a mirror in the plane
    // across the direction: type 8, with that direction in XAxis(). Code that expects a proper
    // rotation has to allow for the determinant -1.
    const Matrix4 flipX(Pt3D(1, 0, 0), Pt3D(-1, 0, 0));
    EXPECT_TRUE(EntriesNear(flipX, Diagonal(-1, 1, 1).m, 0.0));
    EXPECT_EQ(flipX.Type(), 8);
    EXPECT_TRUE(PointNear(flipX.XAxis(), Pt3D(1, 0, 0), 0.0));
    EXPECT_TRUE(EntriesNear(Matrix4(Pt3D(0, 0, 1), Pt3D(0, 0, -1)), Diagonal(1, 1, -1).m, 0.0));

    const Pt3D d = Pt3D(1, 1, 0).normal();
    const Matrix4 flipDiagonal(d, d.neg());
    EXPECT_TRUE(PointNear(d * flipDiagonal, d.neg()));
    EXPECT_EQ(flipDiagonal.Type(), 8);
}

TEST(Transforms, MirrorPlaneReflectsForAnyNormalLength)
{
    // The reflection is p - 2 (p . n) n / (n . n). For n = (1, 1, 0) and p = (1, 0, 0) that is (1,
    // 0, 0) - (1, 1, 0) = (0, -1, 0). Without the division the long and the short normal would
    // give wrong images.
    struct Case {
        const char* what;
        Pt3D n;
        Pt3D in, out;
    } const cases[] = {
        {"exact z axis", Pt3D(0, 0, -1), Pt3D(1, 2, 3), Pt3D(1, 2, -3)},
        {"a long z normal, general branch", Pt3D(0, 0, 2), Pt3D(1, 2, 3), Pt3D(1, 2, -3)},
        {"a short x normal", Pt3D(0.001, 0, 0), Pt3D(1, 2, 3), Pt3D(-1, 2, 3)},
        {"a diagonal normal", Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
    };
    for (const Case& c : cases) {
        Matrix4 m;
        EXPECT_EQ(MAT_MirrorPlane(c.n, &m), 1) << c.what;
        EXPECT_TRUE(PointNear(c.in * m, c.out)) << c.what;
    }
    Matrix4 general;
    MAT_MirrorPlane(Pt3D(0, 0, 2), &general);
    // The general branch gives the right mirror but type 0, so the type alone doesn't tell whether
    // a matrix reflects.
    EXPECT_EQ(general.Type(), 0);

    Matrix4 untouched;
    untouched.translate(4, 0, 0);
    // A refused normal returns 0 and leaves the earlier translation in place: (1, 1, 1) still
    // moves to (5, 1, 1).
    EXPECT_EQ(MAT_MirrorPlane(Pt3D(1e-8, 0, 0), &untouched), 0) << "a null normal";
    EXPECT_TRUE(PointNear(Pt3D(1, 1, 1) * untouched, Pt3D(5, 1, 1), 0.0));
}

TEST(Transforms, MirrorMatReflectsAboutALineInAPlane)
{
    Matrix4 m;
    // The arguments after the matrix are a point on the line, the line's direction and the plane's
    // normal. The mirror contains the line and the normal, so here only y changes sign and z is
    // kept.
    MAT_MirrorMat(&m, Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    EXPECT_TRUE(PointNear(Pt3D(1, 1, 0) * m, Pt3D(1, -1, 0)));
    EXPECT_TRUE(PointNear(Pt3D(0, 0, 5) * m, Pt3D(0, 0, 5)));

    MAT_MirrorMat(&m, Pt3D(0, 2, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    // The distance to the line is reversed: y = 3 is 1 above 2 and becomes 1.
    EXPECT_TRUE(PointNear(Pt3D(3, 3, 0) * m, Pt3D(3, 1, 0))) << "about the line y = 2";

    MAT_MirrorMat(&m, Pt3D(1, 1, 1), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    // The line runs along z through y = 1, so y = 3 becomes -1 while z = 7 stays.
    EXPECT_TRUE(PointNear(Pt3D(1, 3, 7) * m, Pt3D(1, -1, 7), 1e-12)) << "a vertical plane";
}

TEST(Transforms, CoordXFormCarriesOneFrameOntoAnother)
{
    Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Matrix4 m;
    // The source origin and axes come first, the target's after them. With equal axes only the
    // move between the origins is left.
    ASSERT_EQ(MAT_BuildCoordXForm(Pt3D(), world, Pt3D(5, 0, 0), world, &m), 1);
    Matrix4 move;
    move.translate(5, 0, 0);
    EXPECT_TRUE(EntriesNear(m, move.m));

    // Two axes are reversed, which keeps the frame right-handed; reversing one alone would make it
    // a mirror.
    Pt3D flipped[3] = {Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, -1)};
    ASSERT_EQ(MAT_BuildCoordXForm(Pt3D(), world, Pt3D(), flipped, &m), 1);
    EXPECT_TRUE(EntriesNear(m, Diagonal(1, -1, -1).m)) << "a half turn about X, not a mirror";

    // A general frame: its origin and axes land on the target's.
    const Pt3D z = Pt3D(1, 2, 2).normal();
    Pt3D x, y;
    // Fills in x and y so that x, y and z form a perpendicular unit frame, which serves as the
    // target below.
    GEOMU_AxisFromNormal(z, &x, &y);
    Pt3D tilted[3] = {x, y, z};
    ASSERT_EQ(MAT_BuildCoordXForm(Pt3D(1, 1, 1), world, Pt3D(-3, 0, 2), tilted, &m), 1);
    // The origin and one unit step along each source axis fix the whole transform, so these four
    // points are enough.
    EXPECT_TRUE(PointNear(Pt3D(1, 1, 1) * m, Pt3D(-3, 0, 2)));
    EXPECT_TRUE(PointNear(Pt3D(2, 1, 1) * m, Pt3D(-3, 0, 2) + x));
    EXPECT_TRUE(PointNear(Pt3D(1, 2, 1) * m, Pt3D(-3, 0, 2) + y));
    EXPECT_TRUE(PointNear(Pt3D(1, 1, 2) * m, Pt3D(-3, 0, 2) + z));

    // The XY variant gets the same frames and must place the steps along x and y in the same way.
    ASSERT_EQ(MAT_BuildCoordXFormXY(Pt3D(1, 1, 1), world, Pt3D(-3, 0, 2), tilted, &m), 1);
    EXPECT_TRUE(PointNear(Pt3D(2, 1, 1) * m, Pt3D(-3, 0, 2) + x));
    EXPECT_TRUE(PointNear(Pt3D(1, 2, 1) * m, Pt3D(-3, 0, 2) + y));
}

TEST(Transforms, AxesFromANormalFollowTheirRules)
{
    // For a tilted normal x is (-n.y, n.x, 0) at unit length, which is always horizontal. On the z
    // axis that would be null, so x is (1, 0, 0) there. In every row y is n ^ x, which makes the
    // frame right-handed: for n = (0, 0, -1) it is (0, -1, 0).
    struct Case {
        Pt3D n, x, y;
    } const cases[] = {
        {Pt3D(0, 0, -5), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {Pt3D(1, 1, 1), Pt3D(-1, 1, 0).normal(), (Pt3D(1, 1, 1).normal() ^ Pt3D(-1, 1, 0).normal())},
    };
    for (const Case& c : cases) {
        Pt3D x, y;
        EXPECT_EQ(GEOMU_AxisFromNormal(c.n, &x, &y), 1);
        EXPECT_TRUE(PointNear(x, c.x)) << c.n.x << " " << c.n.y << " " << c.n.z;
        EXPECT_TRUE(PointNear(y, c.y)) << c.n.x << " " << c.n.y << " " << c.n.z;
    }
}

TEST(Transforms, MatrixFromAxisTakesThePlaneFrameOntoTheWorld)
{
    const Pt3D n = Pt3D(0, -1, 1).normal();
    Pt3D x, y;
    Matrix4 m;
    // This function returns 0 here although it fills in both axes and the matrix, so its result
    // can't be read like the 1 of the builders above.
    EXPECT_EQ(MAT_MatrixFromAxis(n, &x, &y, &m, 0), 0);
    EXPECT_TRUE(PointNear(x * m, Pt3D(1, 0, 0)));
    EXPECT_TRUE(PointNear(y * m, Pt3D(0, 1, 0)));
    EXPECT_TRUE(PointNear(n * m, Pt3D(0, 0, 1)));
    Matrix4 back;
    // Both axis pointers may be null. The last argument 1 asks for the transpose, which for a
    // rotation is its inverse.
    MAT_MatrixFromAxis(n, nullptr, nullptr, &back, 1);
    EXPECT_TRUE(PointNear(Pt3D(0, 0, 1) * back, n)) << "transposed: the world onto the frame";

    // A normal pointing down, not of unit length: still a rotation.
    MAT_MatrixFromAxis(Pt3D(0, 0, -0.5), &x, &y, &m, 0);
    // A normal used at its length of 0.5 would halve the determinant.
    EXPECT_NEAR(m.Determinate(), 1.0, 1e-12);
    EXPECT_TRUE(PointNear(Pt3D(0, 0, -1) * m, Pt3D(0, 0, 1)));
}

TEST(Transforms, ArbitraryAxisRuleSwitchesNearTheZAxis)
{
    Pt3D x, y;
    Matrix4 m;
    EXPECT_EQ(oldMAT_MatrixFromAxis(Pt3D(0, 0, 1), &x, &y, &m, 0), 0);
    EXPECT_TRUE(PointNear(x, Pt3D(1, 0, 0)));
    EXPECT_TRUE(PointNear(y, Pt3D(0, 1, 0)));
    EXPECT_EQ(m.Type(), 0);

    // The switch lies at 1/64 = 0.015625. With 0.02 the x axis comes from the world z axis crossed
    // with n; with 0.01 below it comes from the world y axis, because z ^ n gets too short near
    // the z axis.
    const Pt3D n(0.02, 0, 1);  // |n.x| above 1/64
    // The matrix pointer may be null when only the axes are needed.
    oldMAT_MatrixFromAxis(n, &x, &y, nullptr, 0);
    EXPECT_TRUE(PointNear(x, (Pt3D(0, 0, 1) ^ n).normal()));
    const Pt3D near(0.01, 0, 1);  // below 1/64
    oldMAT_MatrixFromAxis(near, &x, &y, &m, 1);
    EXPECT_TRUE(PointNear(x, (Pt3D(0, 1, 0) ^ near).normal()));
    EXPECT_EQ(m.m[0][0], x.x) << "transposed: the axes are rows";

    // A normal of length 3 is accepted, and x still maps to x at unit length.
    ASSERT_EQ(MAT_Arb_Matrix(Pt3D(0, 0, 3), &m), 1);
    EXPECT_TRUE(PointNear(Pt3D(1, 0, 0) * m, Pt3D(1, 0, 0)));
    // 0.001 is far below 1/64 but above 1e-4, so this function still builds x from the world z
    // axis. The x axis fills column 0, and m[2][0] is its z part.
    ASSERT_EQ(MAT_Arb_Matrix(Pt3D(0.001, 0, 1), &m), 1);
    EXPECT_NEAR(m.m[2][0], 0.0, 1e-12) << "above the 1e-4 threshold the x axis is horizontal";
}

TEST(Transforms, TranslateMatrixPushesByTheDistanceTowardsTheTarget)
{
    // want is the push itself: (3, 4, 0) has length 5, and brought to distance 10 it is (6, 8, 0).
    // When both points are the same there is no direction, and the construction plane's x axis
    // takes its place, so the second row gives (2, 0, 0).
    struct Case {
        Pt3D from, to;
        double distance;
        Pt3D plane, want;
    } const cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 10, {1, 0, 0}, {6, 8, 0}},
        {{1, 1, 1}, {1, 1, 1}, 2, {1, 0, 0}, {2, 0, 0}},
        {{5, 5, 0}, {5, 5.00005, 0}, 2, {0, 1, 0}, {0, 2, 0}},
        {{0, 0, 0}, {0, 0, -2}, 0.5, {1, 0, 0}, {0, 0, -0.5}},
    };
    // The upcalls are shared by the whole program, so they are copied here and put back after the
    // loop. The loop uses only EXPECT checks, which carry on after a failure, so the restore is
    // still reached.
    const MathUpcalls saved = MATH_Upcalls();
    for (const Case& c : cases) {
        // Being static, it can be used in the lambda without a capture. Its initializer would run
        // only once, so each case assigns it separately.
        static Pt3D plane;
        plane = c.plane;
        MATH_Upcalls().constructionXAxis = [] { return plane; };
        Pt3D v;
        // The point overload stores the push vector alone; the matrix overload below must move any
        // point by the same amount.
        MAT_TranslateMatrix(&v, c.from, c.to, c.distance);
        EXPECT_NEAR((v - c.want).length(), 0, 1e-12) << c.to.x << "," << c.to.y << "," << c.to.z;
        Matrix4 m;
        MAT_TranslateMatrix(&m, c.from, c.to, c.distance);
        EXPECT_EQ(m.Type(), MAT_TYPE_TRANSLATION);
        EXPECT_NEAR((Pt3D(1, 2, 3) * m - (Pt3D(1, 2, 3) + c.want)).length(), 0, 1e-12);
    }
    MATH_Upcalls() = saved;
}

TEST(Transforms, TranslateMatrixAppliesThePushBeforeTheMatrix)
{
    // The order shows in the result: push then double gives (1 + 1) * 2 = 4, while double then
    // push would give 1 * 2 + 1 = 3.
    Matrix4 m;
    m.scale(2.0);
    MAT_TranslateMatrix(&m, Pt3D(0, 0, 0), Pt3D(1, 0, 0), 1);
    // (1, 0, 0) pushed to (2, 0, 0), then doubled.
    EXPECT_NEAR((Pt3D(1, 0, 0) * m - Pt3D(4, 0, 0)).length(), 0, 1e-12);
}

} // namespace
