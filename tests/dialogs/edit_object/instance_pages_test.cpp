// The instance pages, driven through the dialog: which selections get them,
// and the transform an Apply leaves on the instance's link, in an inch and a
// millimetre document.
#include "dialogs/edit_object/instance_pages.h"

#include <gtest/gtest.h>

#include "base/math/transforms.h"
#include "edit_object_fixture.h"
#include "entities/core/instances.h"
#include "entities/solids/solid.h"

using namespace edit_object_testing;

namespace {

class InstancePagesTest : public EditObjectUnitsTest {
  protected:
    long commands() const { return undoList.UndoCount(); }

    // An instance of a block under m, in the document.
    SolidClass* instance(const Matrix4& m)
    {
        SolidClass* source = block(Pt3D(0, 0, 0), 1, 1, 1);
        EntData* made = nullptr;
        EXPECT_EQ(INST_MakeInstance(source, &made, m, 0, 0), 1);
        EXPECT_NE(made, nullptr);
        doc.Insert(made);
        return static_cast<SolidClass*>(made);
    }
    static Matrix4 stored(EntData* e)
    {
        Matrix4 m;
        INST_GetXFormType(e, &m, nullptr);
        return m;
    }
};

INSTANTIATE_TEST_SUITE_P(Units, InstancePagesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Millimetres" : "Inches"; });

TEST_P(InstancePagesTest, OnlyASingleInstanceGetsItsPageAndANewOriginMovesItByTheDifference)
{
    using T = qozInstTransEditPage;
    SolidClass* a = instance(MAT_Translation(Pt3D(1, 2, 3)));
    SolidClass* b = instance(MAT_Translation(Pt3D(4, 0, 0)));
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({a, b});
    EXPECT_FALSE(shows<T>()) << "two instances";
    select({a, l});
    EXPECT_FALSE(shows<T>()) << "an instance with another object";
    select({a});
    ASSERT_TRUE(shows<T>());
    EXPECT_FALSE(shows<qozInstScaleEditPage>());
    chooseTab(0);
    EXPECT_NEAR(number(*pTheEntEditDlg, T::kX) / scale(), 1, 1e-9);
    typeLen(T::kX, 5);
    const long before = commands();
    apply();
    EXPECT_EQ(commands(), before + 1);
    const Matrix4 m = stored(a);
    EXPECT_NEAR(m.m[3][0], 5, 1e-9) << "moved by 4 in X";
    EXPECT_NEAR(m.m[3][1], 2, 1e-9) << "and not in Y";
    EXPECT_NEAR(m.m[3][2], 3, 1e-9);
    EXPECT_EQ(m.Type(), MAT_TYPE_TRANSLATION);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(stored(a).m[3][0], 1, 1e-12) << "undo restores the link's transform";
}

TEST_P(InstancePagesTest, AUniformScaleShowsOneFactorScalesAllAxesAndRefusesZero)
{
    using S = qozInstScaleEditPage;
    Matrix4 twice;
    twice.scale(2, 2, 2);
    twice.Type(MAT_TYPE_SCALING);
    twice.Scale(2);
    SolidClass* a = instance(twice);
    select({a});
    ASSERT_TRUE(shows<S>());
    chooseTab(0);
    EXPECT_EQ(page<S>()->Uniform(), 1);
    EXPECT_EQ(field(*pTheEntEditDlg, S::kFactorLabel), text(873));
    EXPECT_FALSE(visible(S::kY));
    EXPECT_FALSE(visible(S::kZ));
    EXPECT_NEAR(number(*pTheEntEditDlg, S::kX), 2, 1e-9);

    std::vector<std::string> notes;
    answer({readBox(notes)});
    typeInto(S::kX, "0");
    const long before = commands();
    apply();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], text(2387));
    EXPECT_EQ(commands(), before) << "nothing changed";
    EXPECT_NEAR(stored(a).m[0][0], 2, 1e-12);

    typeInto(S::kX, "3");
    apply();
    const Matrix4 m = stored(a);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(m.m[i][i], 3, 1e-9) << "axis " << i;
    EXPECT_EQ(m.Type(), MAT_TYPE_SCALING);
}

TEST_P(InstancePagesTest, ARotationTakesANewAngleAboutItsAxis)
{
    using R = qozInstRotateEditPage;
    Matrix4 turn;
    ASSERT_EQ(MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30, &turn), 1);
    SolidClass* a = instance(turn);
    select({a});
    ASSERT_TRUE(shows<R>());
    chooseTab(0);
    typeInto(R::kAngle, "90");
    apply();
    Matrix4 want;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90, &want);
    const Matrix4 m = stored(a);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m.m[i][j], want.m[i][j], 1e-9) << i << "," << j;
    EXPECT_NEAR(m.Angle(), 90, 1e-9);
}

} // namespace
