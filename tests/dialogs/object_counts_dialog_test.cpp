// The object counts dialog: the rows of a fixture document in the five
// modes, the byte size texts, and the remembered mode.
#include <memory>
#include <string>

#include "base/ini_file.h"
#include "dialogs/object_counts_dialog.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "ui/list_controls.h"
#include "verify_fixture.h"

namespace {

using verify_testing::VerifyTest;

// Builds a small document whose objects each differ in layer, visibility, selection or grouping,
// then compares the object counts of all five modes with hand-worked numbers. Each test installs
// its own layer table in the global layerlist and puts the former one back afterwards. The enum
// values index the counts array, and the dialog places the field of a row at kFirstCountId plus
// twice that index. The dialog tests also go through the ini file, where the chosen mode is stored
// as its label text, so what they write must be on disk before the dialog that reads it is
// constructed.
enum Row { kArcs = 0, kGroups = 7, kLines = 9, kPoints = 12, kSolids = 15 };

class ObjectCountsTest : public VerifyTest {
protected:
    void SetUp() override
    {
        VerifyTest::SetUp();
        layers = std::make_unique<LayerClass>(1);
        // The global holds a raw pointer and does not own the table, so the former pointer is kept
        // here for TearDown.
        savedLayers = layerlist;
        layerlist = layers.get();
        work = layers->AddLayerUser("Work", 0, 0);
        other = layers->AddLayerUser("Other", 0, 0);
        hidden = layers->AddLayerUser("Hidden", 0, 0);
        layers->SetWork(work);
        layers->SetVisible(hidden, 0);
    }
    void TearDown() override
    {
        // The order matters: the entities go while the layer table they were numbered against is
        // still installed, and the global is pointed back before the table is destroyed, so it
        // never refers to a dead table.
        doc.FreeList(1);
        layerlist = savedLayers;
        layers.reset();
        VerifyTest::TearDown();
    }
    // Returns its argument with the concrete type kept, so the call can wrap a maker and still
    // give access to members such as m_flags.
    template <class T>
    T* on(uint16_t layer, T* e)
    {
        e->SetLayerId(layer);
        return e;
    }
    // A line and a circle on the work layer, a group of two lines, a point
    // hidden with the hide tools, a selected block on another layer, and a
    // shown line on a hidden layer.
    void fixture()
    {
        on(work, line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        on(work, add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0.0, 360.0)));
        LineClass* m1 = on(work, line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
        LineClass* m2 = on(work, line(Pt3D(0, 2, 0), Pt3D(1, 2, 0)));
        // The document gets four lines in all, but these two become group members. Mode 0
        // therefore expects two lines and one group, not four lines.
        qozList members;
        members.Add(m1);
        members.Add(m2);
        GroupClass* g = GROUP_CreateFromList(members);
        // A fatal assertion in a helper ends only this helper, so a test would go on with the
        // objects inserted up to here.
        ASSERT_NE(g, nullptr);
        doc.Insert(on(work, g));
        // This hides the object itself while its layer stays visible. The line at the end is the
        // reverse case, and only this kind of hiding counts for mode 4.
        on(work, point(Pt3D(5, 5, 5)))->m_flags.shown = 0;
        SolidClass* s = block(Pt3D(0, 0, 0), 1, 1, 1);
        s->CalcFacets();
        // The layer is visible but is not the work layer, so the block appears in modes 0, 2 and 3
        // and is absent from mode 1.
        s->SetLayerId(other);
        s->m_flags.SetSelected(1);
        on(hidden, line(Pt3D(0, 3, 0), Pt3D(1, 3, 0)));
    }

    std::unique_ptr<LayerClass> layers;
    LayerClass* savedLayers = nullptr;
    uint16_t work = 0, other = 0, hidden = 0;
};

TEST_F(ObjectCountsTest, EachModeCountsItsObjectsAndAGroupOnceWithoutItsMembers)
{
    fixture();
    struct Case {
        short mode;
        long lines, arcs, groups, points, solids;
    };
    // Columns follow the struct: lines, arcs, groups, points, solids. In mode 2, for example, four
    // lines exist, two are covered by their group and one lies on the hidden layer, which leaves
    // 1.
    const Case cases[] = {
        {0, 2, 1, 1, 1, 1},  // every object, the shown line on a hidden layer included
        {1, 1, 1, 1, 0, 0},  // the work layer's shown objects
        {2, 1, 1, 1, 0, 1},  // visible layers: not the line on the hidden layer, not the hidden point
        {3, 0, 0, 0, 0, 1},  // the selected block
        {4, 0, 0, 0, 1, 0},  // only the hidden point
    };
    for (const Case& c : cases) {
        // A fresh row for each mode keeps the counts of one pass out of the next.
        ObjectCountRow row;
        OBJCOUNT_Count(c.mode, row);
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(row.counts[kLines], c.lines);
        EXPECT_EQ(row.counts[kArcs], c.arcs);
        EXPECT_EQ(row.counts[kGroups], c.groups);
        EXPECT_EQ(row.counts[kPoints], c.points);
        EXPECT_EQ(row.counts[kSolids], c.solids);
    }
    ObjectCountRow all;
    OBJCOUNT_Count(0, all);
    EXPECT_GT(all.facets, 0u) << "the block's facets";
    EXPECT_GT(all.machineMemory, 0u);
}

TEST_F(ObjectCountsTest, SizeTextsChangeUnitAtTheKibibyteAndTwoMebibytesAndHoldEightGibibytes)
{
    struct Case {
        uint64_t bytes, count;
        const char* text;
    };
    // The number is padded to five characters, and a count of zero drops the parentheses. 1536 /
    // 1024 gives 1.5 K. 2097151 is one byte short of the change to M, so it stays in K and rounds
    // up to 2048.0. The last count does not fit in 32 bits.
    const Case cases[] = {
        {0, 0, "  0.0 Bytes"},
        {512, 0, "512.0 Bytes"},
        {1023, 0, "1023.0 Bytes"},
        {1024, 0, "  1.0 K"},
        {1536, 12, "  1.5 K(12)"},
        {2097151, 0, "2048.0 K"},
        {2097152, 0, "  2.0 M"},
        {3145728, 0, "  3.0 M"},
        {8ull << 30, 5000000000ull, "8192.0 M(5000000000)"},
    };
    for (const Case& c : cases) EXPECT_EQ(OBJCOUNT_MemoryText(c.bytes, c.count), c.text) << c.bytes;
}

TEST_F(ObjectCountsTest, AnEmptyDocumentShowsZerosDisabledAndTheStoredModeIsChosenByItsLabel)
{
    struct Case {
        const char* stored;
        short mode;
    };
    // A missing entry and a text that matches no label both give mode 0.
    const Case cases[] = {{nullptr, 0}, {"Hidden Objects", 4}, {"Objets cachés", 0}, {"Selected Objects", 3}};
    for (const Case& c : cases) {
        {
            // The probe serves only to supply the ini path. Its block closes before the tested
            // dialog is constructed, because the mode is checked without Manage ever running.
            qozObjectCountDlgC probe(0, 0);
            IniFile ini(probe.QueryIniFolderFile(nullptr, 0), true);
            // The entry is purged explicitly, since an earlier run may have left one in the file.
            if (c.stored != nullptr) ini.PutStr("Object Counts", "CntMode", c.stored);
            else ini.PurgeEntry("Object Counts", "CntMode");
            ASSERT_TRUE(ini.Write());
        }
        qozObjectCountDlgC dialog(0, 0);
        EXPECT_EQ(dialog.CurrentMode(), c.mode) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(field(dialog, qozObjectCountDlgC::kFirstCountId), "0");
        EXPECT_FALSE(controlEnabled(dialog, qozObjectCountDlgC::kFirstCountId));
        EXPECT_EQ(field(dialog, qozObjectCountDlgC::kFacetsId), "  0.0 Bytes");
        EXPECT_EQ(field(dialog, qozObjectCountDlgC::kPointsId), "  0.0 Bytes");
    }
}

TEST_F(ObjectCountsTest, OkRemembersTheChosenModeAndARowIsCountedOnce)
{
    fixture();
    qozObjectCountDlgC dialog(0, QOZ_DLG_MODAL);
    auto* modes = dynamic_cast<qozDropDownControl*>(dialog.FindControl(qozObjectCountDlgC::kModeId));
    ASSERT_NE(modes, nullptr);
    answer({[&](qozDialog& d) {
        modes->SetCurItem(4u);
        // The selection event is sent by hand after the item is set, so the handler finds item 4
        // already current.
        qozEvent change(EVT_LIST_SELCHANGE, EVTGRP_LIST);
        d.DispatchEvent(qozObjectCountDlgC::kModeId, change);
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_EQ(dialog.CurrentMode(), 4);
    // The point row has index 12, so its field is kFirstCountId + 24.
    EXPECT_EQ(field(dialog, qozObjectCountDlgC::kFirstCountId + 2 * kPoints), "1");
    EXPECT_TRUE(dialog.Row(0).computed);
    EXPECT_FALSE(dialog.Row(2).computed) << "a mode never chosen is never counted";
    const IniFile ini(dialog.QueryIniFolderFile(nullptr, 0), false);
    // An absent entry would leave the empty default here and fail the comparison with the label.
    char stored[65] = "";
    ini.GetStr("Object Counts", "CntMode", "", stored, sizeof stored);
    EXPECT_EQ(std::string(stored), text(3004));
}

}  // namespace
