// The bill-of-materials table, its record and rebuild, the balloons and the
// export.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "annotation/text.h"
#include "base/math/vector_geometry.h"
#include "bom_fixture.h"
#include "dimensions/balloon_dimension.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "support/temp_dir.h"

using bom_testing::BomTest;
using drawing_testing::DrawingUndoScope;

namespace {

// Builds bill-of-materials tables from small sets attached to lines, then checks their geometry,
// rebuild, balloons, undo, export and storage. A test usually attaches copies of one definition to
// parts, has BOM_CreateBOMWith build the table, and lists the returned pieces itself with
// insertAll before doing more. The record ties it together: its child links of kind
// LINK_ATT_BOM_TABLE lead to the drawn pieces, while a part that joins later is linked as a parent
// of the record with the same kind. Alerts and the export path live in static storage, where hooks
// without captures can reach them.
class BomTableTest : public BomTest {
protected:
    void SetUp() override
    {
        // The base SetUp puts an empty BomHooks in place, so the alert hook has to be set after
        // it. The base TearDown puts the earlier hooks back.
        BomTest::SetUp();
        BOM_Hooks().alert = [](const char* text) { alerts().push_back(text); };
        // The vector is static and outlives a test, so messages of an earlier test in the same
        // process would otherwise be counted here.
        alerts().clear();
    }
    static std::string& exportTarget()
    {
        static std::string path;
        return path;
    }
    static std::vector<std::string>& alerts()
    {
        static std::vector<std::string> shown;
        return shown;
    }
    // Three fields; parts with the given part names (identical names make
    // one item through the quantity).
    std::unique_ptr<AttributeClass> parts(std::vector<std::string> names)
    {
        // The index and quantity columns are left to the table to work out. The attached sets
        // carry an empty text for Item and the name for Part.
        auto d = definition("Parts", {{"Item", ATT_KindIndex}, {"Part", ATT_KindString}, {"Qty", ATT_KindQty}});
        double y = 0;
        for (const std::string& n : names) {
            attach(line(Pt3D(0, y, 0), Pt3D(1, y, 0)), *d, {}, {"", n});
            y += 1;
        }
        return d;
    }
    static std::vector<EntData*> pieces(const qozList& list)
    {
        std::vector<EntData*> out;
        for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
        return out;
    }
    // The live pieces of a record's table.
    static std::vector<EntData*> tableOf(AttributeClass* record)
    {
        // Walks the record's child links and leaves out pieces flagged deleted, since a rebuilt or
        // undone piece can still exist as an object. Parts linked to the record by the same kind
        // are its parents and do not turn up in this direction.
        std::vector<EntData*> out;
        EntData* child = nullptr;
        for (SmartStruct* r = LINK_GetNextLink(record, nullptr, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE, &child);
             r != nullptr; r = LINK_GetNextLink(record, r, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE, &child))
            if (child != nullptr && child->m_flags.deleted == 0) out.push_back(child);
        return out;
    }
    struct Box {
        // The limits start inverted so that the first line replaces them all. A table without
        // lines keeps them inverted, and its corners mean nothing.
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        long vertical = 0, horizontal = 0;
    };
    static Box boxOf(const std::vector<EntData*>& table)
    {
        Box b;
        for (EntData* e : table) {
            // Texts are left out, so the box is that of the ruling alone and the counts are those
            // of the ruled lines.
            if (e->m_flags.type != ENT_LINE) continue;
            const Pt3D p = e->GetPts(0), q = e->GetPts(1);
            (std::fabs(p.x - q.x) < 1e-12 ? b.vertical : b.horizontal) += 1;
            for (const Pt3D& v : {p, q}) {
                b.minX = std::min(b.minX, v.x), b.maxX = std::max(b.maxX, v.x);
                b.minY = std::min(b.minY, v.y), b.maxY = std::max(b.maxY, v.y);
            }
        }
        return b;
    }
    // Corners are numbered clockwise from the upper left: 1 upper left, 2 upper right, 3 lower
    // right, 4 lower left. Any other number is taken as 1.
    static Pt3D cornerOf(const Box& b, short corner)
    {
        switch (corner) {
        case 2: return Pt3D(b.maxX, b.maxY, 0);
        case 3: return Pt3D(b.maxX, b.minY, 0);
        case 4: return Pt3D(b.minX, b.minY, 0);
        default: return Pt3D(b.minX, b.maxY, 0);
        }
    }
    void insertAll(const qozList& made)
    {
        for (EntData* e : pieces(made)) list.Insert(e);
    }
};

// Fixes the drawing order as well as the looks: the width vectors are compared in the order the
// pieces were made, verticals from left to right and horizontals from the bottom up.
TEST_F(BomTableTest, DefaultTableHangsFromThePickedPointWithItsLineWidths)
{
    auto d = parts({"Pin", "Bolt"});
    qozList made;
    const Pt3D anchor(10, 20, 0);
    AttributeClass* record = BOM_CreateBOMWith(d.get(), anchor, BomLayout{}, made);
    ASSERT_NE(record, nullptr);
    insertAll(made);
    std::vector<float> verticalWidths, horizontalWidths;
    std::vector<EntData*> texts;
    for (EntData* e : pieces(made)) {
        if (e->m_flags.type == ENT_TEXT) {
            texts.push_back(e);
            continue;
        }
        const bool vertical = std::fabs(e->GetPts(0).x - e->GetPts(1).x) < 1e-12;
        (vertical ? verticalWidths : horizontalWidths).push_back(e->m_flags.pen.GetWidth());
    }
    // Three columns need 4 verticals, and a header with two rows needs 4 horizontals.
    ASSERT_EQ(verticalWidths.size(), 4u);
    ASSERT_EQ(horizontalWidths.size(), 4u);
    // The inner lines should have whatever width a new line gets, so it is read from one instead
    // of being written as a number.
    const float plain = LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)).m_flags.pen.GetWidth();
    EXPECT_EQ(verticalWidths, (std::vector<float>{2, plain, plain, 2}));
    EXPECT_EQ(horizontalWidths, (std::vector<float>{2, plain, 3, 2})) << "bottom, row, under the header, top";
    // The first piece is the left border, and its second point is the upper end. The default
    // layout puts the anchor there.
    const Pt3D upperLeft = pieces(made)[0]->GetPts(1);
    EXPECT_NEAR(upperLeft.x, anchor.x, 1e-9);
    EXPECT_NEAR(upperLeft.y, anchor.y, 1e-9);
    // The header and both rows (the first item directly under the header).
    ASSERT_EQ(texts.size(), 3u + 3u + 3u);
    // Texts come row by row, three to a row: 0 to 2 are the header, 3 starts the first item and 6
    // the second.
    auto* firstItem = static_cast<TextClass*>(texts[3]);
    EXPECT_STREQ(firstItem->GetText(), "1");
    EXPECT_GT(firstItem->GetPts(0).y, static_cast<TextClass*>(texts[6])->GetPts(0).y);
    EXPECT_EQ(record->m_flags.subType, ATT_SubBomRecord);
    EXPECT_EQ(record->fieldCount, 3 + ATT_LayoutValues);
    // The record keeps its layout values behind the three field values. The one at offset 3 counts
    // the item rows without the header, here 2.
    EXPECT_EQ(record->Value(3 + 3), 2) << "item rows";
}

// The label is the longest entry, 7 characters against 3 for "abc". The expected width adds room
// for 3 more: 10 characters of 0.25 * 0.7 = 0.175 each, 1.75 in all.
TEST_F(BomTableTest, ColumnOfSevenCharactersIsTenCharacterWidths)
{
    auto d = definition("Parts", {{"Seven77", ATT_KindString}});
    attach(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), *d, {}, {"abc"});
    qozList parts, sets;
    BOM_Compute("Parts", 0, true, parts, sets);
    std::vector<double> widths;
    ASSERT_EQ(AutoCalculateColumnWidth(sets, 0.25, widths), 1);
    EXPECT_DOUBLE_EQ(widths[0], 10 * 0.25 * 0.7);
}

// Equal parts are merged in the table and the export but not in the balloons: each of the three
// parts gets its own, all showing item number 1.
TEST_F(BomTableTest, ThreeIdenticalPartsGiveOneRowThreeBalloonsAndOneExportLine)
{
    auto d = parts({"Pin", "Pin", "Pin"});
    qozList made;
    ASSERT_NE(BOM_CreateBOMWith(d.get(), Pt3D(0, 0, 0), BomLayout{}, made), nullptr);
    long horizontal = 0;
    std::vector<std::string> texts;
    for (EntData* e : pieces(made)) {
        if (e->m_flags.type == ENT_TEXT) texts.push_back(static_cast<TextClass*>(e)->GetText());
        else if (std::fabs(e->GetPts(0).y - e->GetPts(1).y) < 1e-12) ++horizontal;
    }
    // A header with one row has a top line, one under the header and a bottom line. Three separate
    // rows would give 5.
    EXPECT_EQ(horizontal, 3) << "header and one row";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3"), texts.end()) << "quantity 3";
    insertAll(made);

    // The undo list starts after the table has been made, so the count of 1 below belongs to the
    // balloons alone.
    DrawingUndoScope undoScope;
    const long before = list.Count();
    EXPECT_EQ(BOM_AttachBalloons(d.get()), 3);
    std::vector<std::string> numbers;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (auto* b = dynamic_cast<BalloonDim*>(el->Data()))
            numbers.push_back(b->GetTextPtr(0) != nullptr ? b->GetTextPtr(0)->GetText() : "");
    EXPECT_EQ(list.Count(), before + 3);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(undoScope.list.UndoCount(), 1) << "one command";

    std::string error;
    const std::string path = m_home.file("three.tsv");
    ASSERT_EQ(BOM_WriteExport(d.get(), path, error), 1) << error;
    // A tab follows every field, the last one too, and the labels form the first line.
    EXPECT_EQ(testing_support::readFile(path), "Item\tPart\tQty\t\n1\tPin\t3\t\n");
}

// With no index column there is no item number to show, yet the balloon is still made. A balloon
// without a text object and one with an empty text are both accepted.
TEST_F(BomTableTest, BalloonOfASetWithoutIndexHasAnEmptyText)
{
    auto d = definition("Parts", {{"Part", ATT_KindString}});
    attach(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), *d, {}, {"Pin"});
    EXPECT_EQ(BOM_AttachBalloons(d.get()), 1);
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        if (auto* b = dynamic_cast<BalloonDim*>(el->Data())) {
            EXPECT_STREQ(b->GetTextPtr(0) != nullptr ? b->GetTextPtr(0)->GetText() : "", "");
        }
    }
}

// The table must grow away from the corner it hangs by. If a rebuild measured from a fixed corner
// instead, the other three settings would shift as rows are added and the column widens.
TEST_F(BomTableTest, RebuildAddsRowsAndKeepsTheAnchoredCornerOfEverySetting)
{
    for (short corner = 1; corner <= 4; ++corner) {
        auto d = parts({"Pin"});
        BomLayout layout;
        layout.corner = corner;
        const Pt3D anchor(5, 7, 0);
        qozList made;
        AttributeClass* record = BOM_CreateBOMWith(d.get(), anchor, layout, made);
        ASSERT_NE(record, nullptr);
        insertAll(made);
        Box first = boxOf(tableOf(record));
        EXPECT_NEAR(V3Dist2Pts(cornerOf(first, corner), anchor), 0, 1e-9) << "corner " << corner;
        // Two new, longer parts join the table.
        for (const char* name : {"Washer plate", "Long bracket"}) {
            // Attaching a set does not by itself bring a part into an existing table. The link
            // from part to record does, and it must be there before the rebuild.
            LineClass* part = line(Pt3D(0, 9, 0), Pt3D(1, 9, 0));
            attach(part, *d, {}, {"", name});
            LINK_AddPCLink(part, record, LINK_ATT_BOM_TABLE, 0, 3);
        }
        BOM_RegenBOM(record);
        const Box rebuilt = boxOf(tableOf(record));
        // One row gives 3 horizontals, and two differently named parts add one line each.
        EXPECT_EQ(rebuilt.horizontal, 3 + 2) << "corner " << corner;
        EXPECT_GT(rebuilt.maxX - rebuilt.minX, first.maxX - first.minX) << "corner " << corner;
        EXPECT_NEAR(V3Dist2Pts(cornerOf(rebuilt, corner), anchor), 0, 1e-9) << "corner " << corner;
        // Empties the document before the next corner, whose table would otherwise also collect
        // this round's sets of the same name.
        list.FreeList(1);
    }
}

// Guards against pieces or links piling up in the saved document. The size after the first rebuild
// is the measure, and nine more must not exceed it.
TEST_F(BomTableTest, TenRebuildsSaveNoLargerThanOne)
{
    auto d = parts({"Pin", "Bolt"});
    qozList made;
    AttributeClass* record = BOM_CreateBOMWith(d.get(), Pt3D(0, 0, 0), BomLayout{}, made);
    insertAll(made);
    // Writes the whole document list to a memory stream and returns its length, so leftovers of
    // any listed entity show up in the number.
    const auto saved = [&] {
        entity_testing::Stream s;
        ENTLIST_WriteEntities(s.get(), 2, list, 9);
        return s.bytes().size();
    };
    BOM_RegenBOM(record);
    const size_t afterOne = saved();
    for (int i = 0; i < 9; ++i) BOM_RegenBOM(record);
    EXPECT_LE(saved(), afterOne);
    EXPECT_EQ(boxOf(tableOf(record)).horizontal, 4);
}

// The joined part is listed before the command opens, so undoing the command takes back its link
// and the rebuild but not the part.
TEST_F(BomTableTest, RecordedRebuildIsUndoneWhole)
{
    auto d = parts({"Pin"});
    DrawingUndoScope undoScope;
    qozList made;
    AttributeClass* record = BOM_CreateBOMWith(d.get(), Pt3D(0, 0, 0), BomLayout{}, made);
    insertAll(made);
    const Box before = boxOf(tableOf(record));
    // A part joins the table in the same command as its rebuild.
    LineClass* joined = line(Pt3D(0, 9, 0), Pt3D(1, 9, 0));
    attach(joined, *d, {}, {"", "Bolt"});
    ASSERT_EQ(undoScope.list.InitList("Update", 1), 1);
    // The links of both ends are saved before the new link is added, so that undo has their
    // earlier state to return to.
    undoScope.list.SaveLinks(joined);
    undoScope.list.SaveLinks(record);
    LINK_AddPCLink(joined, record, LINK_ATT_BOM_TABLE, 0, 3);
    {
        // The scope has to enclose the rebuild and end before the list is closed, so that the
        // replaced and new pieces fall in this command.
        BomRecordingScope recording;
        BOM_RegenBOM(record);
    }
    undoScope.list.CloseList();
    // Collected before the undo, because afterwards tableOf gives the restored pieces instead. The
    // undone ones are flagged deleted and can still be read.
    const std::vector<EntData*> rebuilt = tableOf(record);
    EXPECT_EQ(boxOf(rebuilt).horizontal, before.horizontal + 1);
    undoScope.list.PerformUndo(0);
    for (EntData* e : rebuilt) EXPECT_NE(e->m_flags.deleted, 0) << "the rebuilt pieces are gone";
    const Box after = boxOf(tableOf(record));
    EXPECT_EQ(after.horizontal, before.horizontal) << "the table has its earlier rows";
    EXPECT_NEAR(after.minX, before.minX, 1e-9);
    EXPECT_NEAR(after.maxY, before.maxY, 1e-9);
}

// A table belongs to the sheet even if a view is active when it is made: its pieces carry owner id
// 0 and the view has no link to them.
TEST_F(BomTableTest, PiecesMadeWhileAViewIsEditedBelongToNoView)
{
    auto d = parts({"Pin"});
    AuxViewClass* view = frame(100, 600, 500, 200);
    ENT_State().activeAuxView = view;
    ENT_State().activeDrawingViewId = view->m_flags.id;
    qozList made;
    AttributeClass* record = BOM_CreateBOMWith(d.get(), Pt3D(0, 0, 0), BomLayout{}, made);
    // The view state is process-wide. It is cleared before the first assertion, which could leave
    // the test early.
    ENT_State().activeAuxView = nullptr;
    ENT_State().activeDrawingViewId = 0;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_flags.owningViewId, 0);
    for (EntData* e : pieces(made)) {
        EXPECT_EQ(e->m_flags.owningViewId, 0);
        EXPECT_EQ(LINK_GetLinkFromObjects(view, e), nullptr);
    }
    insertAll(made);
}

TEST_F(BomTableTest, ExportMatchesTheGoldenFile)
{
    auto d = definition("Parts", {{"Item", ATT_KindIndex}, {"Part", ATT_KindString}, {"Qty", ATT_KindQty},
                                  {"Mass", ATT_KindFloat}, {"Count", ATT_KindInteger}});
    // Values and texts go by field position, so the leading zeros stand in for Item, Part and Qty,
    // ahead of Mass 1.5 and Count 4.
    for (int i = 0; i < 3; ++i) attach(line(Pt3D(0, i, 0), Pt3D(1, i, 0)), *d, {0, 0, 0, 1.5, 4}, {"", "Pin"});
    // A tab inside a text, and the program's Mac Roman "e acute".
    attach(line(Pt3D(0, 5, 0), Pt3D(1, 5, 0)), *d, {0, 0, 0, 2.25, 1}, {"", "Caf\x8E\tplate"});
    std::string error;
    const std::string path = m_home.file("parts.tsv");
    ASSERT_EQ(BOM_WriteExport(d.get(), path, error), 1) << error;
    EXPECT_EQ(testing_support::readFile(path), testing_support::readFile(KESTRO_TEST_DATA "/bom/export_golden.tsv"));
    // The export is written under a temporary name first, and nothing may be left under it after
    // success.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// Covers three ways to export nothing: no matching sets, a folder without write access, and a
// temporary file that cannot be made. Each returns 0 and raises one alert, and an existing file
// keeps its contents.
TEST_F(BomTableTest, ExportThatWritesNothingSaysSo)
{
    auto d = definition("Nothing", {{"Part", ATT_KindString}});
    std::string path = m_home.file("none.tsv");
    BOM_Hooks().exportPath = [](std::string& p) {
        p = exportTarget();
        return true;
    };
    exportTarget() = path;
    EXPECT_EQ(BOM_ExportBOM(d.get()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(alerts().size(), 1u);

    // A folder that cannot be written: the old file stays.
    auto parts = this->parts({"Pin"});
    // From here on the local variable hides the method of the same name, which is why the call
    // above went through this.
    const std::string folder = m_home.file("locked");
    std::filesystem::create_directories(folder);
    path = folder + "/parts.tsv";
    { std::ofstream(path) << "old"; }
    exportTarget() = path;
    ::chmod(folder.c_str(), 0500);
    // Root may write in spite of the mode, so the check is made on actual access and skipped when
    // the folder is still writable.
    if (::access(folder.c_str(), W_OK) != 0) {
        EXPECT_EQ(BOM_ExportBOM(parts.get()), 0) << "a folder without write access";
        EXPECT_EQ(testing_support::readFile(path), "old");
        EXPECT_EQ(alerts().size(), 2u);
    }
    ::chmod(folder.c_str(), 0700);
    // The same failure where modes do not stop the writer (run as root): a
    // folder holds the temporary name the export writes first.
    const size_t before = alerts().size();
    std::filesystem::create_directories(path + ".part");
    EXPECT_EQ(BOM_ExportBOM(parts.get()), 0) << "the temporary file cannot be made";
    EXPECT_EQ(testing_support::readFile(path), "old");
    EXPECT_EQ(alerts().size(), before + 1);
}

// The record must come back from every stream kind with the same field count and exactly equal
// values, layout values included, as they are what describes the table.
TEST_F(BomTableTest, RecordSurvivesAFileRoundTrip)
{
    auto d = parts({"Pin", "Bolt"});
    qozList made;
    AttributeClass* record = BOM_CreateBOMWith(d.get(), Pt3D(1, 2, 0), BomLayout{}, made);
    insertAll(made);
    for (char kind : entity_testing::kAllKinds) {
        entity_testing::Stream s;
        record->WriteOther(s.get(), kind, 9);
        // Writing leaves the stream at its end, so it is rewound before the fresh record reads it.
        s.rewind();
        AttributeClass read;
        ASSERT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE);
        EXPECT_EQ(read.fieldCount, record->fieldCount);
        for (int32_t i = 0; i < record->fieldCount; ++i) EXPECT_EQ(read.Value(i), record->Value(i)) << i;
    }
}

}  // namespace
