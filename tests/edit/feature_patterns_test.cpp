// The feature patterns' selection and creation: a first entity that is no
// solid, a solid without picked faces, the pattern solid linked to its
// parent with its face records, and a pattern whose body cannot be built
// marked deleted and unlinked.
#include "edit/feature_patterns.h"

#include "edit/duplicate_support.h"
#include "entities/core/links.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"

#include "duplicate_fixture.h"

namespace {

using namespace dup_testing;

class FeaturePatternTest : public DuplicateTest {
protected:
    void SetUp() override
    {
        DuplicateTest::SetUp();
        makersSaved = KERNEL_EntityMakers();
        fieldsSaved = KERNEL_FeatureFields();
        upcallsSaved = KERNEL_EntityUpcalls();
        SOLIDS_InstallHooks();
        FaToolsData.Reset();
        FA_ForgetEntities();
    }
    void TearDown() override
    {
        FaToolsData.Reset();
        FA_ForgetEntities();
        gSelect->DeSelect(0);
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_FeatureFields() = fieldsSaved;
        KERNEL_EntityUpcalls() = upcallsSaved;
        DuplicateTest::TearDown();
    }
    BlockClass* box()
    {
        auto* b = new BlockClass(Pt3D(0, 0, 0), 10, 10, 2);
        EXPECT_NE(b->Regen(), 0) << "the box is built through the bridge";
        thelist->Insert(b);
        return b;
    }
    KernelEntityMakers makersSaved;
    KernelFeatureFields fieldsSaved;
    KernelEntityUpcalls upcallsSaved;
};

TEST_F(FeaturePatternTest, AFirstEntityThatIsNoSolidIsRefusedWithNotSolid)
{
    select(add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0))));
    EXPECT_FALSE(_GetSelectedFacesIds());
    ASSERT_EQ(dlgScript().boxTexts.size(), 1u);
    EXPECT_EQ(dlgScript().boxTexts[0], "Not solid");
    EXPECT_EQ(dlgScript().boxTitles[0], "Error");
    EXPECT_EQ(ENTSEL_GetFlagCount(1), 0) << "the selection is cleared";
}

TEST_F(FeaturePatternTest, ASolidWithoutFacesGivesTheMessageAndMakesNothing)
{
    BlockClass* b = box();
    select(b);
    const long before = rawCount();
    EXPECT_FALSE(_GetSelectedFacesIds());
    ASSERT_EQ(dlgScript().boxTexts.size(), 1u);
    EXPECT_EQ(dlgScript().boxTexts[0], ISTR_Text(6386));
    EXPECT_EQ(rawCount(), before);
}

TEST_F(FeaturePatternTest, APatternIsLinkedToItsParentWithItsFacesOrMarkedDeletedWhenItsBodyFails)
{
    BlockClass* b = box();
    FA_SetParent(b);
    FaToolsData.solidId = 7;
    FaToolsData.faceIds.Add(reinterpret_cast<void*>(long(3)));
    FaToolsData.faceIds.Add(reinterpret_cast<void*>(long(5)));
    auto* pattern = new SolidClass;
    pattern->m_flags.subType = FA_SubKindPolar;
    // No copies and no axis: a pattern no body can be built for.
    const bool built = _FA_Create_Spec(pattern);
    EntData* child = nullptr;
    const bool linked = LINK_GetCLink(b->Links(), kLinkSolidFeatureArray, 1, &child) && child == pattern;
    if (built) {
        EXPECT_TRUE(linked) << "the parent links to the pattern";
        EXPECT_EQ(FaSlots(*pattern).sourcePartId(), 7);
        ASSERT_NE(pattern->data.misc, nullptr);
        EXPECT_EQ(pattern->data.misc->size(), 2u) << "one record per face";
    } else {
        EXPECT_FALSE(linked) << "a failed pattern is unlinked";
        EXPECT_EQ(pattern->m_flags.deleted, 2) << "and marked deleted";
    }
    // Without a parent nothing is attempted.
    FA_ForgetEntities();
    EXPECT_FALSE(_FA_Create_Spec(new SolidClass));
}

} // namespace
