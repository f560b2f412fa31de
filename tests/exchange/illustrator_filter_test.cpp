// The Illustrator filter: the reader's three options, and imports that add
// one undoable command or open a drawing of their own.
#include "exchange/illustrator_filter.h"

#include "base/ini_file.h"
#include "document/undo.h"
#include "entities/curves/point.h"
#include "exchange/filter_catalogue.h"
#include "exchange_fixture.h"
#include "ui/standard_controls.h"

using namespace exchange_testing;

namespace {

// What the Illustrator reader was given.
struct ReaderSeen {
    int calls = 0;
    // The value -1 marks an option the reader never received, so a later 0 shows that the filter
    // passed the option as off and not that nothing arrived.
    short group = -1, fills = -1, bezier = -1;
    // Set by a test before the import: adds is the number of entities the hooked reader inserts,
    // and result is what it answers.
    int adds = 0;
    short result = 1;
};

class IllustratorFilterTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The hook below captures nothing, so it reaches this test's record through the static
        // pointer, which has to be set before an import runs.
        seen = &reader;
        EXCH_IllustratorHooks().read = [](FileNameSpec&, qozAIFilterC* f) -> short {
            ++seen->calls;
            if (f != nullptr) {
                seen->group = f->groupCurveSegs;
                seen->fills = f->createPolyFromFills;
                seen->bezier = f->keepBezier;
            }
            for (int i = 0; i < seen->adds; ++i)
                thelist->Insert(new entity_testing::TestEntity(ENT_POINT, (unsigned char)(10 + i)));
            return seen->result;
        };
        // A bare header line is enough, because the hooked reader ignores the file it is given.
        filecmd_testing::writeBytes(pathOf("art.ai"), "%!PS-Adobe-3.0\n");
    }
    void TearDown() override
    {
        // The hooks outlive the test. They are emptied before the pointer is cleared, so no later
        // import can run this reader with seen at null.
        EXCH_IllustratorHooks() = IllustratorHooks{};
        seen = nullptr;
        ExchangeTest::TearDown();
    }
    static inline ReaderSeen* seen = nullptr;
    ReaderSeen reader;
};

TEST_F(IllustratorFilterTest, WithAllOptionsOffTheReaderIsAskedForNone)
{
    qozAIFilterC filter(nullptr, nullptr, "*.AI");
    filter.groupCurveSegs = filter.createPolyFromFills = filter.keepBezier = 0;
    filter.optionFlag = 1;
    FileNameSpec in = specFor("art.ai");
    EXPECT_EQ(filter.Import(&in), 1);
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(reader.group, 0);
    EXPECT_EQ(reader.fills, 0);
    EXPECT_EQ(reader.bezier, 0);
}

TEST_F(IllustratorFilterTest, AMergeThatAddsNothingLeavesNoUndoCommand)
{
    qozAIFilterC filter(nullptr, nullptr, "*.AI");
    // With the flag set the import merges into the current drawing. The last import test leaves it
    // alone and gets a new window.
    filter.optionFlag = 1;
    FileNameSpec in = specFor("art.ai");
    EXPECT_EQ(filter.Import(&in), 1);
    EXPECT_EQ(undo->TopUndoCmd(), nullptr);
    // One that adds is one command taking back exactly what came.
    reader.adds = 2;
    EXPECT_EQ(filter.Import(&in), 1);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), filecmd::text(770) + " art.ai");
    // The drawing was empty before the merge, so undoing that one command must take out both
    // entities and leave no tags.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(tags().empty());
}

TEST_F(IllustratorFilterTest, WithoutTheFlagTheFileOpensInANewWindowAndTheReadersResultIsReturned)
{
    // One entity stands in the first drawing, so a count of exactly two afterwards shows that the
    // points went into a list of their own.
    addEntities({1});
    qozWindowClass* before = current();
    qozAIFilterC filter(nullptr, nullptr, "*.AI");
    // Points far outside the new window's first view.
    EXCH_IllustratorHooks().read = [](FileNameSpec&, qozAIFilterC*) -> short {
        for (double d : {0.0, 100.0}) {
            Pt3D far(5000 + d, 4000 + d, 0);
            auto* p = new PointClass(far);
            p->Regen();
            thelist->Insert(p);
        }
        // A result of 0 differs from the 1 the fixture's reader gives, so the check below can tell
        // that the value was passed through and not made up.
        return 0;
    };
    FileNameSpec in = specFor("art.ai");
    EXPECT_EQ(filter.Import(&in), 0) << "the reader's result";
    EXPECT_NE(current(), before);
    EXPECT_EQ(thelist->Count(), 2);
    // The view was zoomed to what was read: the point lies inside it.
    ASSERT_NE(curDrawView, nullptr);
    double wx = 0, wy = 0;
    curDrawView->ModToWin(5000.0, 4000.0, 0.0, &wx, &wy);
    EXPECT_GE(wx, curDrawView->data.sMinX);
    EXPECT_LE(wx, curDrawView->data.sMaxX);
    EXPECT_GE(wy, curDrawView->data.sMinY);
    EXPECT_LE(wy, curDrawView->data.sMaxY);
}

TEST_F(IllustratorFilterTest, TheTwoListedInstancesKeepTheirOptionsApart)
{
    qozImportExportDlgC dialog(nullptr, 1, 0, 0);
    std::vector<qozAIFilterC*> both;
    // Data gives an untyped pointer, so it is cast to the filter base first; only then can
    // dynamic_cast pick out the Illustrator filters.
    for (qozList* list : {&dialog.Formats(), &dialog.Software()})
        for (long i = 0; i < list->Count(); ++i)
            if (auto* f = dynamic_cast<qozAIFilterC*>(static_cast<qozFileFilterC*>(list->Data(i)))) both.push_back(f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_STREQ(both[0]->TagLine(), "*.AI");
    EXPECT_STREQ(both[1]->TagLine(), "Adobe Illustrator 8");
    both[0]->Activate(1);
    // The change travels from the check box through the OK event into the filter's field, and
    // SaveSettings then writes it to the section named after the tag line.
    both[0]->Box(qozAIFilterC::kKeepBezier)->SetChecked(0);
    qozEvent ok(EVT_PUSHBTN_HIT, 0);
    both[0]->DispatchEvent(SYS_OID_OK, ok);
    both[0]->SaveSettings();
    IniFile ini(DLGC_DialogsIniPath(), false);
    // Both reads default to true. The false must therefore have been stored for the first
    // instance, and the true shows that it did not spill into the second one's section.
    EXPECT_FALSE(ini.GetBool("*.AI", "KeepBezier", true));
    EXPECT_TRUE(ini.GetBool("Adobe Illustrator 8", "KeepBezier", true));
    both[1]->Activate(1);
    EXPECT_EQ(both[1]->keepBezier, 1);
}

TEST_F(IllustratorFilterTest, WithoutTheReaderTheIllustratorRowsAreNotListedForImport)
{
    EXCH_IllustratorHooks() = IllustratorHooks{};
    qozAIFilterC filter(nullptr, nullptr, "*.AI");
    EXPECT_EQ(filter.QueryTagLine(1), nullptr);
}

}  // namespace
