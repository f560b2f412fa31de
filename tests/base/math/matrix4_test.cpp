// Matrix4: construction, the description rule of products, inversion and the
// array transforms.
#include "base/math/matrix4.h"

#include "math_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Plain numbers, so that the check does not rest on the constructor it is meant to test.
constexpr double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// Sets the description alone; the entries stay the identity. Scale and y axis are equal in all
// results, so they cannot tell two of them apart, while type, angle, x axis and origin can.
Matrix4 Described(short type, double angle, const Pt3D& axis, const Pt3D& origin)
{
    Matrix4 m;
    m.Type(type);
    m.Angle(angle);
    m.Scale(3.0);
    m.XAxis(axis);
    m.YAxis(Pt3D(0, 1, 0));
    m.Origin(origin);
    return m;
}

TEST(Matrix4, StartsAsTheIdentityWithAFreshDescription)
{
    const Matrix4 m;
    EXPECT_TRUE(EntriesNear(m, kIdentity, 0.0));
    EXPECT_EQ(m.Type(), 32);
    EXPECT_EQ(m.Scale(), 1.0);
    EXPECT_EQ(m.Angle(), 0.0);
    EXPECT_TRUE(PointNear(m.XAxis(), Pt3D(), 0.0));
    EXPECT_TRUE(PointNear(m.Origin(), Pt3D(), 0.0));
    // Points are row vectors and stand on the left of the matrix.
    EXPECT_TRUE(PointNear(Pt3D(1, 2, 3) * m, Pt3D(1, 2, 3), 0.0));
}

TEST(Matrix4, TranslateAndScaleActAfterTheExistingTransform)
{
    Matrix4 m;
    m.translate(1, 2, 3);
    EXPECT_TRUE(PointNear(Pt3D(0, 0, 0) * m, Pt3D(1, 2, 3)));
    EXPECT_EQ(m.Type(), 32) << "translate keeps the type";
    // The scaling acts on the translation already present: the origin went to (1, 2, 3) and now
    // goes to (2, 4, 6). The point (1, 0, 0) goes through (2, 2, 3) to (4, 4, 6).
    m.scale(2.0);
    EXPECT_TRUE(PointNear(Pt3D(0, 0, 0) * m, Pt3D(2, 4, 6)));
    EXPECT_TRUE(PointNear(Pt3D(1, 0, 0) * m, Pt3D(4, 4, 6)));
    EXPECT_EQ(m.Scale(), 2.0);
    m.scale(1.0, 10.0, 100.0);
    EXPECT_TRUE(PointNear(Pt3D(0, 0, 0) * m, Pt3D(2, 40, 600)));
    EXPECT_EQ(m.Scale(), 1.0) << "the scale field takes the x factor";
    m.id();
    EXPECT_TRUE(EntriesNear(m, kIdentity, 0.0));
    EXPECT_EQ(m.Scale(), 1.0);
}

TEST(Matrix4, AxesBecomeColumns)
{
    const Matrix4 same(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_TRUE(EntriesNear(same, kIdentity, 0.0));
    EXPECT_EQ(same.Type(), 0);
    // The first column is (0, 1, 0), so the new x is the old y, and (1, 2, 3) becomes (2, 1, 3).
    const Matrix4 swapped(Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    EXPECT_TRUE(PointNear(Pt3D(1, 2, 3) * swapped, Pt3D(2, 1, 3)));
    EXPECT_TRUE(PointNear(swapped * Pt3D(1, 2, 3), Pt3D(2, 1, 3))) << "operand order does not matter";

    double r[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    // The constructor takes an array of row pointers, not the two-dimensional array itself.
    double* rows[4] = {r[0], r[1], r[2], r[3]};
    Matrix4 fromRows(rows);
    EXPECT_TRUE(EntriesNear(fromRows, r, 0.0));
    EXPECT_EQ(fromRows.Type(), 0);
    fromRows.transpose();
    EXPECT_EQ(fromRows.m[0][3], 13.0);
    EXPECT_EQ(fromRows.m[3][0], 4.0);
}

TEST(Matrix4, ProductsCarryTheDescriptionOfTheRightTransform)
{
    const Pt3D axis(0, 0, 1), origin(1, 1, 1);
    // In these rows the left description survives where the right type is 1 or 32 and the left one
    // is 0, 2, 4 or 8. In all the others the product takes the right one, also when both types are
    // equal.
    struct Case {
        short typeA, typeB;
        bool keepsA;
    } const cases[] = {
        {2, 1, true},   {8, 32, true},  {4, 1, true},  {0, 32, true}, {1, 2, false},
        {2, 2, false},  {32, 1, false}, {1, 1, false}, {64, 32, false}, {2, 0, false},
    };
    for (const Case& c : cases) {
        // The angles 45 and 10 differ along with the axes and origins, so the source can be told
        // even in the rows where both types match.
        const Matrix4 a = Described(c.typeA, 45.0, axis, origin);
        const Matrix4 b = Described(c.typeB, 10.0, Pt3D(1, 0, 0), Pt3D(5, 5, 5));
        const Matrix4 p = a * b;
        const Matrix4& source = c.keepsA ? a : b;
        EXPECT_EQ(p.Type(), source.Type()) << c.typeA << " then " << c.typeB;
        EXPECT_EQ(p.Angle(), source.Angle()) << c.typeA << " then " << c.typeB;
        EXPECT_TRUE(PointNear(p.XAxis(), source.XAxis(), 0.0)) << c.typeA << " then " << c.typeB;
        EXPECT_TRUE(PointNear(p.Origin(), source.Origin(), 0.0)) << c.typeA << " then " << c.typeB;
    }
}

TEST(Matrix4, ProductAppliesTheLeftTransformFirst)
{
    Matrix4 scale = Diagonal(2, 2, 2);
    Matrix4 move;
    move.translate(1, 0, 0);
    // Scaling first gives 1 * 2 + 1 = 3, moving first gives (1 + 1) * 2 = 4.
    EXPECT_TRUE(PointNear(Pt3D(1, 0, 0) * (scale * move), Pt3D(3, 0, 0)));
    EXPECT_TRUE(PointNear(Pt3D(1, 0, 0) * (move * scale), Pt3D(4, 0, 0)));
}

TEST(Matrix4, SumsAndDifferencesAreEntryWise)
{
    // The left operand has type 2 and an angle of 30, and neither may show up in the sum. All 16
    // entries are added, so the lower right one becomes 2 as well.
    const Matrix4 sum = Described(2, 30, Pt3D(1, 0, 0), Pt3D(1, 1, 1)) + Matrix4();
    const double twice[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}};
    EXPECT_TRUE(EntriesNear(sum, twice, 0.0));
    EXPECT_EQ(sum.Type(), 32) << "a fresh description";
    EXPECT_EQ(sum.Angle(), 0.0);
    const Matrix4 zero = Matrix4() - Matrix4();
    EXPECT_EQ(zero.m[2][2], 0.0);
    // The identity plus itself minus itself leaves the identity, so just the description could
    // differ.
    Matrix4 acc = Described(4, 0, Pt3D(), Pt3D());
    acc += Matrix4();
    acc -= Diagonal(1, 1, 1, 1);
    EXPECT_TRUE(EntriesNear(acc, kIdentity, 0.0));
    EXPECT_EQ(acc.Type(), 4) << "in-place sums keep the description";
}

TEST(Matrix4, InverseUndoesTheTransformAndNegatesTheOrigin)
{
    // The transform takes x to 2x + 1, so the inverse takes it to x / 2 - 0.5. That is where the
    // last row -0.5, -0.25, -0.125 comes from.
    Matrix4 m = Diagonal(2, 4, 8);
    m.translate(1, 1, 1);
    m.Type(4);
    m.Scale(2.0);
    m.Angle(12.0);
    m.Origin(Pt3D(1, 2, 3));
    m.XAxis(Pt3D(0, 0, 1));
    // Neither 0 nor 1, so the expected flag must have been written by the call.
    short ok = 7;
    const Matrix4 returned = m.inverse(&ok);
    EXPECT_EQ(ok, 1);
    const double expected[4][4] = {{0.5, 0, 0, 0}, {0, 0.25, 0, 0}, {0, 0, 0.125, 0}, {-0.5, -0.25, -0.125, 1}};
    EXPECT_TRUE(EntriesNear(m, expected));
    EXPECT_TRUE(EntriesNear(returned, expected));
    // The description is not inverted field by field: the type stays, scale and angle go back to 1
    // and 0, the x axis is cleared, and the origin changes sign.
    EXPECT_EQ(m.Type(), 4);
    EXPECT_EQ(m.Scale(), 1.0);
    EXPECT_EQ(m.Angle(), 0.0);
    EXPECT_TRUE(PointNear(m.Origin(), Pt3D(-1, -2, -3), 0.0));
    EXPECT_TRUE(PointNear(m.XAxis(), Pt3D(), 0.0));

    // A general matrix with pivoting: M times its inverse is the identity.
    double r[4][4] = {{0, 2, 1, 0}, {1, 0, 3, 0}, {4, 1, 0, 0}, {7, -2, 5, 1}};
    double* rows[4] = {r[0], r[1], r[2], r[3]};
    const Matrix4 g(rows);
    Matrix4 inv;
    ASSERT_EQ(MAT_InverseMatrix(g, &inv), 1);
    EXPECT_TRUE(EntriesNear(g * inv, kIdentity, 1e-14));
    EXPECT_TRUE(EntriesNear(g, r, 0.0)) << "MAT_InverseMatrix leaves its argument";
    Matrix4 adj;
    ASSERT_TRUE(g.Invert4x4(&adj));
    EXPECT_TRUE(EntriesNear(adj, inv.m, 1e-14)) << "both inversions agree";
    EXPECT_NEAR(g.Determinate4x4(), g.Determinate(), 1e-12) << "an affine matrix";
    EXPECT_NEAR(g.Determinate(), 25.0, 1e-12);
}

TEST(Matrix4, SingularMatricesAreReportedAndLeftUnchanged)
{
    double zeroColumn[4][4] = {{0, 2, 3, 0}, {0, 1, 4, 0}, {0, 5, 6, 0}, {0, 1, 1, 1}};
    // Rows 0 and 1 are dependent up to rounding: 0.1 * 3 is not exactly 0.3.
    double nearlyDependent[4][4] = {{0.1, 0.2, 0.7, 0}, {0.3, 0.6, 2.1, 0}, {1, 0, 2, 0}, {0, 0, 0, 1}};
    double zeroRow[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    struct Case {
        const char* what;
        // A pointer to rows of four, so that one table can refer to the three arrays above.
        double (*entries)[4];
    } const cases[] = {
        {"a zero first column", zeroColumn},
        {"rows dependent up to rounding", nearlyDependent},
        {"a flattening to a plane", zeroRow},
    };
    for (const Case& c : cases) {
        double* rows[4] = {c.entries[0], c.entries[1], c.entries[2], c.entries[3]};
        Matrix4 m(rows);
        // Gives the matrix a description of its own, to show that a failed inversion leaves this
        // alone too and not just the entries.
        m.Type(2);
        m.Origin(Pt3D(1, 2, 3));
        short ok = 7;
        m.inverse(&ok);
        EXPECT_EQ(ok, 0) << c.what;
        double copy[4][4];
        // EntriesNear wants a reference to a whole 4x4 array, and the pointer in the table no
        // longer carries the number of rows.
        std::memcpy(copy, c.entries, sizeof copy);
        EXPECT_TRUE(EntriesNear(m, copy, 0.0)) << c.what;
        EXPECT_EQ(m.Type(), 2) << c.what;
        EXPECT_TRUE(PointNear(m.Origin(), Pt3D(1, 2, 3), 0.0)) << c.what;
        Matrix4 out;
        EXPECT_EQ(MAT_InverseMatrix(Matrix4(rows), &out), 0) << c.what;
    }
    double* rows[4] = {zeroColumn[0], zeroColumn[1], zeroColumn[2], zeroColumn[3]};
    Matrix4 out = Diagonal(5, 5, 5);
    EXPECT_FALSE(Matrix4(rows).Invert4x4(&out));
    EXPECT_EQ(out.m[0][0], 5.0) << "Invert4x4 leaves its output";
}

TEST(Matrix4, InverseKeepsTinyButRegularScales)
{
    // The determinant is about 1e-27 although the matrix is perfectly regular, so singularity must
    // not be judged by a fixed bound on its size. The inverse scale of 1e9 turns the translation
    // of 1e6 into -1e15.
    Matrix4 m = Diagonal(1e-9, 1e-9, 1e-9);
    m.translate(1e6, -1e6, 5e5);
    Matrix4 inv;
    ASSERT_EQ(MAT_InverseMatrix(m, &inv), 1);
    EXPECT_DOUBLE_EQ(inv.m[0][0], 1e9);
    EXPECT_DOUBLE_EQ(inv.m[2][2], 1e9);
    EXPECT_DOUBLE_EQ(inv.m[3][0], -1e15);
    EXPECT_DOUBLE_EQ(inv.m[3][1], 1e15);
    EXPECT_DOUBLE_EQ(inv.m[3][2], -5e14);
}

TEST(Matrix4, ArrayTransformsWorkInPlace)
{
    // The quarter turn about z takes (1, 0, 0) to (0, -1, 0), and the translation after it gives
    // (10, -1, 0). In the same way (0, 1, 0) goes to (1, 0, 0) and then to x = 11.
    Matrix4 m(short(3), 90.0);
    m.translate(10, 0, 0);
    Pt3D pts[2] = {Pt3D(1, 0, 0), Pt3D(0, 0, 1)};
    MAT_MultPts(2, pts, m);
    EXPECT_TRUE(PointNear(pts[0], Pt3D(10, -1, 0)));
    EXPECT_TRUE(PointNear(pts[1], Pt3D(10, 0, 1)));
    // A null array must be passed over even with a count of 2; the check is that the call returns.
    MAT_MultPts(2, nullptr, m);

    DPt3D dpts[1] = {DPt3D(1, 0, 0)};
    MAT_MultDPts(1, dpts, m);
    EXPECT_FLOAT_EQ(dpts[0].x, 10.0f);
    EXPECT_FLOAT_EQ(dpts[0].y, -1.0f);
    const DPt3D single = DPt3D(0, 1, 0) * m;
    EXPECT_FLOAT_EQ(single.x, 11.0f);

    Matrix4 stretch = Diagonal(3, 1, 1);
    stretch.translate(100, 100, 100);
    // The second normal has no length to divide by and must stay zero. The third is unchanged by
    // the stretch along x and is brought from length 2 to 1.
    Pt3D normals[3] = {Pt3D(1, 1, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 2)};
    MAT_MultNormals(3, normals, stretch);
    EXPECT_TRUE(PointNear(normals[0], Pt3D(3, 1, 0).normal())) << "no translation, normalized";
    EXPECT_TRUE(PointNear(normals[1], Pt3D(), 0.0));
    EXPECT_TRUE(PointNear(normals[2], Pt3D(0, 0, 1)));
    DPt3D snormals[1] = {DPt3D(0, 5, 0)};
    MAT_MultSNormals(1, snormals, m);
    EXPECT_FLOAT_EQ(snormals[0].x, 1.0f);
    // An absolute bound is needed here, since the cosine of 90 degrees may leave a tiny remainder
    // where 0 is expected.
    EXPECT_NEAR(snormals[0].y, 0.0f, 1e-7);
}

TEST(Matrix4, HomogeneousTransformDividesOnlyByAUsableW)
{
    Matrix4 m;
    // This makes w = 0.5 * x + 1, so the three points below get w = 2, 1 and 0.
    m.m[0][3] = 0.5;
    Pt3D p[3] = {Pt3D(2, 0, 0), Pt3D(0, 5, 0), Pt3D(-2, 4, 0)};
    Mat_MultPtsW(3, p, m);
    EXPECT_TRUE(PointNear(p[0], Pt3D(1, 0, 0))) << "w = 2";
    EXPECT_TRUE(PointNear(p[1], Pt3D(0, 5, 0))) << "w exactly 1";
    EXPECT_TRUE(PointNear(p[2], Pt3D(-2, 4, 0))) << "w = 0 is not divided by";
}

// Entries with short decimal forms, so that the text form (16 decimals)
// gives them back exactly.
Matrix4 SampleTransform()
{
    Matrix4 m = Diagonal(0.6, 0.8, -1.0);
    m.m[0][1] = -0.8;
    m.m[1][0] = 0.6;
    m.translate(1.5, -2.25, 1e-7);
    // A non-zero entry in the fourth column shows that the whole matrix is stored, not just its
    // affine part.
    m.m[0][3] = 0.125;
    m.Type(8);
    m.Scale(2.5);
    m.Angle(-33.75);
    m.XAxis(Pt3D(0.1, 0.2, 0.3));
    m.YAxis(Pt3D(-1, 0, 1e10));
    m.Origin(Pt3D(7, 8, 9));
    return m;
}

// All comparisons are exact, so it suits values that are expected to survive unrounded.
void ExpectSameDescription(const Matrix4& a, const Matrix4& b)
{
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_EQ(a.Scale(), b.Scale());
    EXPECT_EQ(a.Angle(), b.Angle());
    EXPECT_TRUE(PointNear(a.XAxis(), b.XAxis(), 0.0));
    EXPECT_TRUE(PointNear(a.YAxis(), b.YAxis(), 0.0));
    EXPECT_TRUE(PointNear(a.Origin(), b.Origin(), 0.0));
}

class Matrix4Records : public RecordStream {};

TEST_P(Matrix4Records, TransformsComeBackIdenticalPlainOrNamed)
{
    const Matrix4 m = SampleTransform();
    EXPECT_EQ(m.Write(file, kind()), 1);
    EXPECT_EQ(m.Write(file, kind(), "transform"), 1);
    // Back at 0, so each record that was opened has also been closed.
    EXPECT_EQ(ASC_Depth(), 0);

    startReading();
    Matrix4 plain, named;
    EXPECT_EQ(plain.Read(file, kind()), 1);
    // The stored name is "transform"; reading under another one succeeds, so the name does not
    // identify the record.
    EXPECT_EQ(named.Read(file, kind(), "not checked"), 1);
    for (const Matrix4* r : {&plain, &named}) {
        EXPECT_TRUE(EntriesNear(*r, m.m, 0.0));
        ExpectSameDescription(*r, m);
    }
}

TEST_P(Matrix4Records, ComputedEntriesComeBackWithinTheTextFormsPrecision)
{
    const Matrix4 m(short(3), 30.0);
    m.Write(file, kind());
    startReading();
    Matrix4 r;
    r.Read(file, kind());
    // The sine and cosine of 30 degrees include a number without a short decimal form. Text rounds
    // it at the 16th decimal, whereas binary must return the same bits.
    EXPECT_TRUE(EntriesNear(r, m.m, kind() == 1 ? 1e-15 : 0.0));
    // A new matrix has type 32, so the 2 can only have come from the file.
    EXPECT_EQ(r.Type(), 2);
}

TEST_P(Matrix4Records, OldTransformsWithoutAxesKeepTheAxesTheyHad)
{
    // Writes the older layout by hand: four rows and one record with type, scale and angle, after
    // which the stream ends.
    for (int i = 0; i < 4; ++i) {
        FILEIO_write_start(file, kind(), "row");
        for (int j = 0; j < 4; ++j)
            FILEIO_write_double(file, kind(), i == j ? 2.0 : 0.0);
        FILEIO_write_end(file, kind());
    }
    FILEIO_write_start(file, kind(), "type, scalar, angle");
    FILEIO_write_short(file, kind(), 4);
    FILEIO_write_double(file, kind(), 2.0);
    FILEIO_write_double(file, kind(), 0.0);
    FILEIO_write_end(file, kind());

    startReading();
    // Starts from a filled matrix, so that axes and origin kept from before can be told from ones
    // reset to zero.
    Matrix4 m = SampleTransform();
    EXPECT_EQ(m.Read(file, kind()), 1);
    EXPECT_EQ(m.Type(), 4);
    EXPECT_EQ(m.Scale(), 2.0);
    EXPECT_EQ(m.Angle(), 0.0);
    EXPECT_EQ(m.m[3][3], 2.0);
    EXPECT_TRUE(PointNear(m.Origin(), Pt3D(7, 8, 9), 0.0)) << "axes and origin are not in old files";
    EXPECT_TRUE(PointNear(m.XAxis(), Pt3D(0.1, 0.2, 0.3), 0.0));
}

// Runs each Matrix4Records test once per document form, and formName turns the parameter into a
// readable suffix.
INSTANTIATE_TEST_SUITE_P(DocumentForms, Matrix4Records, ::testing::Values(char(1), char(2)), RecordStream::formName);

TEST(Matrix4, TextFormNamesEveryRecord)
{
    FileStream file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASC_ResetDepth();
    SampleTransform().Write(file, 1);
    std::rewind(file);
    std::string text;
    // The character is held as an int because EOF lies outside the range of valid characters.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    for (const char* name : {"row 1", "row 2", "row 3", "row 4", "type, scalar, angle", "XAxis", "YAxis", "Origin"})
        EXPECT_NE(text.find(std::string("# ") + name), std::string::npos) << name;
}

TEST(Matrix4, NullFilesAreNeitherWrittenNorRead)
{
    // Without a file all four calls must return 0, and the failed reads must leave entries and
    // description as they were.
    Matrix4 m = SampleTransform();
    EXPECT_EQ(m.Write(nullptr, 1), 0);
    EXPECT_EQ(m.Write(nullptr, 1, "m"), 0);
    EXPECT_EQ(m.Read(nullptr, 2), 0);
    EXPECT_EQ(m.Read(nullptr, 2, "m"), 0);
    EXPECT_TRUE(EntriesNear(m, SampleTransform().m, 0.0));
    ExpectSameDescription(m, SampleTransform());
}

} // namespace
