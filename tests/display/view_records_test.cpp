// The view records: the layer presets' view record, the view entity's
// record and the document's view block, in the text and binary forms.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "display/view.h"
#include "view_test_support.h"

using view_testing::kAllKinds;
using view_testing::Stream;
using view_testing::ViewTest;

namespace {

// Views are written to a Stream, which is rewound and read back, and most checks repeat over
// kAllKinds so that every file form keeps the same rules. Three layers are exercised: ViewData's
// Write and Read, the entity calls of ViewClass, and the block calls VIEW_WriteViews and
// VIEW_ReadViews. The block calls take their views from the globals viewlist and curDrawView, so a
// test points these at its own lists and views first and clears them before those go out of scope.
// Cut or altered streams show that a failed read leaves its target alone.
class ViewRecordsTest : public ViewTest {};

// A view whose every field differs from the defaults.
void fillView(ViewData& d, const char* name)
{
    d.SetName(name);
    d.viewMatrix = Matrix4(3, 30.0);
    d.viewMatrix.translate(1, 2, 3);
    // The inverse is computed from the matrix just built, so the two stored matrices belong
    // together. It has to come after the rotation and the translation.
    d.viewMatrix.Invert4x4(&d.viewInverse);
    d.spare1 = 7;
    d.spare2 = -3;
    d.eyePt = Pt3D(1.5, -2.25, 3);
    d.refPt = Pt3D(0.125, 4, -5);
    d.upPt = Pt3D(0, 0.6, 0.8);
    d.viewNorm = Pt3D(0.8, -0.6, 0);
    d.viewMin = Pt3D(-12.5, -7, -300);
    d.viewMax = Pt3D(42, 33.75, 250);
    d.sMinX = 3;
    d.sMaxX = 812;
    d.sMinY = 21;
    d.sMaxY = 640;
    d.xScale = d.yScale = 14.5;
    d.depth = 0.25;
    for (int slot = 0; slot < VIEW_RingSize; ++slot)
        for (int c = 0; c < 3; ++c) {
            // Each axis and slot gets its own number, so swapped indices show up. Slot 3 on axis 2
            // holds -3.2 in the minimum and 103.2 in the maximum.
            d.oldViewMin[c][slot] = -slot - c / 10.0;
            d.oldViewMax[c][slot] = slot + c / 10.0 + 100;
        }
    d.zMin = -4;
    d.zMax = 6;
    d.fieldOfView = 45;
    d.perspDist = 250;
    d.inDrawingView = 1;
    d.oldIndex = 5;
    d.spareScale = 2.5;
    d.hiddenLineFlag = 1;
}

// Compares the fields that both the preset record and the entity record carry. It leaves out
// inDrawingView, oldIndex, spareScale and hiddenLineFlag, so a caller that expects those to
// survive has to check them itself.
void expectSameView(const ViewData& a, const ViewData& b, bool ringSlotZeroOnly, const std::string& what)
{
    EXPECT_STREQ(a.name, b.name) << what;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Matrix elements may differ by a few units in the last place.
            EXPECT_DOUBLE_EQ(a.viewMatrix.m[i][j], b.viewMatrix.m[i][j]) << what;
            EXPECT_DOUBLE_EQ(a.viewInverse.m[i][j], b.viewInverse.m[i][j]) << what;
        }
    EXPECT_EQ(a.spare1, b.spare1) << what;
    EXPECT_EQ(a.spare2, b.spare2) << what;
    EXPECT_EQ(a.eyePt, b.eyePt) << what;
    EXPECT_EQ(a.refPt, b.refPt) << what;
    EXPECT_EQ(a.upPt, b.upPt) << what;
    EXPECT_EQ(a.viewNorm, b.viewNorm) << what;
    EXPECT_EQ(a.viewMin, b.viewMin) << what;
    EXPECT_EQ(a.viewMax, b.viewMax) << what;
    EXPECT_EQ(a.sMinX, b.sMinX) << what;
    EXPECT_EQ(a.sMaxX, b.sMaxX) << what;
    EXPECT_EQ(a.sMinY, b.sMinY) << what;
    EXPECT_EQ(a.sMaxY, b.sMaxY) << what;
    EXPECT_EQ(a.xScale, b.xScale) << what;
    EXPECT_EQ(a.yScale, b.yScale) << what;
    EXPECT_EQ(a.depth, b.depth) << what;
    for (int slot = 0; slot < VIEW_RingSize; ++slot)
        for (int c = 0; c < 3; ++c) {
            // With ringSlotZeroOnly every slot of b is held against slot 0 of a. For a filled
            // view, slot 5 on axis 1 must then read -0.1 and 100.1 rather than -5.1 and 105.1.
            const int from = ringSlotZeroOnly ? 0 : slot;
            EXPECT_EQ(a.oldViewMin[c][from], b.oldViewMin[c][slot]) << what << " slot " << slot;
            EXPECT_EQ(a.oldViewMax[c][from], b.oldViewMax[c][slot]) << what << " slot " << slot;
        }
    EXPECT_EQ(a.zMin, b.zMin) << what;
    EXPECT_EQ(a.zMax, b.zMax) << what;
    EXPECT_EQ(a.fieldOfView, b.fieldOfView) << what;
    EXPECT_EQ(a.perspDist, b.perspDist) << what;
}

// What a record writer of the given kind puts before the rest of the record
// for a version and an empty name.
std::string prefixBytes(char kind)
{
    // The length of these bytes depends on the kind, so it is measured by writing them to a fresh
    // stream instead of being assumed.
    Stream s;
    FILEIO_write_short(s.get(), kind, 1);
    FILEIO_write_nstring(s.get(), kind, "");
    return s.bytes();
}

} // namespace

TEST_F(ViewRecordsTest, ThePresetViewRecordKeepsEveryFieldInEveryForm)
{
    for (char kind : kAllKinds) {
        ViewData d;
        fillView(d, "Plan at level 2");
        Stream s;
        ASSERT_EQ(d.Write(s.get(), kind), 1);
        FILEIO_write_short(s.get(), kind, 4242);  // what follows the record
        s.rewind();
        ViewData back;
        ASSERT_EQ(back.Read(s.get(), kind), 1) << int(kind);
        expectSameView(d, back, false, "kind " + std::to_string(kind));
        // expectSameView passes over these four fields, and the preset record has to keep them
        // too.
        EXPECT_EQ(back.inDrawingView, 1);
        EXPECT_EQ(back.oldIndex, 5);
        EXPECT_EQ(back.spareScale, 2.5);
        EXPECT_EQ(back.hiddenLineFlag, 1);
        // Getting the marker back proves that Read consumed exactly what Write produced. One byte
        // too many or too few would spoil this number.
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << int(kind);
    }
}

TEST_F(ViewRecordsTest, ThePresetViewRecordRefusesNoFileOldVersionsAndCutRecords)
{
    ViewData d;
    fillView(d, "Kept");
    EXPECT_EQ(d.Write(nullptr, 11), 0);
    EXPECT_EQ(d.Read(nullptr, 11), 0);
    for (char kind : kAllKinds) {
        Stream old;
        FILEIO_write_short(old.get(), kind, 0);
        FILEIO_write_short(old.get(), kind, 77);
        old.rewind();
        // The target starts as a copy of the filled view, so the name "Kept" afterwards shows that
        // the refused version 0 overwrote nothing.
        ViewData v = d;
        EXPECT_EQ(v.Read(old.get(), kind), 0);
        EXPECT_EQ(FILEIO_read_short(old.get(), kind), 77) << "only the version word is read";
        EXPECT_STREQ(v.name, "Kept");

        Stream whole;
        d.Write(whole.get(), kind);
        const std::string bytes = whole.bytes();
        Stream cut;
        // Two thirds of the bytes include the version and the name, which stand at the front. A
        // reader that stored fields as they arrived would already have changed the name, so the
        // check below requires the record to be complete before anything is assigned.
        Stream::fill(cut, bytes.substr(0, bytes.size() * 2 / 3));
        ViewData c;
        EXPECT_EQ(c.Read(cut.get(), kind), 0) << int(kind);
        EXPECT_STREQ(c.name, ViewData().name) << "a cut record changes nothing";
        EXPECT_EQ(c.viewMin, ViewData().viewMin);
    }
}

TEST_F(ViewRecordsTest, ALongNameFromAnotherWriterIsCutTo254Characters)
{
    const std::string longName(300, 'n');
    for (char kind : kAllKinds) {
        ViewData d;
        Stream full;
        d.Write(full.get(), kind);
        // Dropping the version and the empty name leaves the tail of a valid record, to which a
        // longer name can be joined. This works only while a default ViewData has an empty name,
        // since the prefix is measured for one.
        const std::string rest = full.bytes().substr(prefixBytes(kind).size());
        Stream crafted;
        FILEIO_write_short(crafted.get(), kind, 1);
        FILEIO_write_nstring(crafted.get(), kind, longName.c_str());
        std::fwrite(rest.data(), 1, rest.size(), crafted.get());
        crafted.rewind();
        ViewData back;
        ASSERT_EQ(back.Read(crafted.get(), kind), 1) << int(kind);
        // 254 of the 300 characters are kept. The other 46 still stand in the stream before the
        // remaining fields, so the reader has to get past them for the record to read as valid.
        EXPECT_EQ(std::string(back.name), longName.substr(0, 254)) << int(kind);
    }
}

TEST_F(ViewRecordsTest, DamagedValuesAreRepairedSoTheTransformsStaySound)
{
    for (char kind : kAllKinds) {
        ViewData d;
        fillView(d, "Damaged");
        d.xScale = 0;
        d.yScale = NAN;
        d.perspDist = 0;
        // A ring index beyond the last slot is wrapped, not refused: 203 is 25 times 8 plus 3, so
        // 3 comes back.
        d.oldIndex = 203;
        // One infinite element costs the whole matrix. The checks below find 1 on the diagonal and
        // 0 in row 3 of both the matrix and its inverse, so the two are replaced together.
        d.viewMatrix.m[1][1] = INFINITY;
        Stream s;
        d.Write(s.get(), kind);
        s.rewind();
        ViewData back;
        ASSERT_EQ(back.Read(s.get(), kind), 1);
        // A zero scale and a scale that is not a number both become 1, so later divisions by the
        // scale have a usable value.
        EXPECT_EQ(back.xScale, 1);
        EXPECT_EQ(back.yScale, 1);
        EXPECT_EQ(back.perspDist, -100);
        EXPECT_EQ(back.oldIndex, 203 % 8);
        EXPECT_EQ(back.viewMatrix.m[1][1], 1);
        EXPECT_EQ(back.viewMatrix.m[3][0], 0);
        EXPECT_EQ(back.viewInverse.m[3][0], 0);
    }
    // This is asked once after the loop, so a message logged for any one kind satisfies it.
    EXPECT_TRUE(loggedContains("degenerate view matrix"));
}

TEST_F(ViewRecordsTest, TheEntityRecordKeepsTheViewAndSpreadsRingSlotZero)
{
    for (char kind : kAllKinds) {
        // Only the writer is told the level. ReadHeader gets just the stream and the kind, and
        // must cope with whatever that level wrote.
        for (short level : {1, 5, 9, -1}) {
            ViewClass v;
            fillView(v.data, "Side");
            // A new view has the subtype VIEW_KindNew, so a subtype lost on the way would be
            // noticed in the view read back.
            v.m_flags.SetSubType(VIEW_KindUser);
            Stream s;
            ASSERT_EQ(v.WriteHeader(s.get(), kind, level), ENT_IO_DONE);
            FILEIO_write_short(s.get(), kind, 4242);
            s.rewind();
            ViewClass back;
            ASSERT_EQ(back.ReadHeader(s.get(), kind), ENT_IO_DONE) << int(kind) << " level " << level;
            const std::string what = "kind " + std::to_string(kind) + " level " + std::to_string(level);
            // The entity record does not bring back the whole ring: slot 0 of the written view
            // must appear in each slot of the one read.
            expectSameView(v.data, back.data, true, what);
            EXPECT_EQ(back.m_flags.subType, VIEW_KindUser) << what;
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << what;
        }
    }
}

TEST_F(ViewRecordsTest, AFieldOfViewOutsideItsRangeReadsAsSixty)
{
    // The limits follow from the pairs: 180 is still accepted and 200 is not, while 1e-7 is
    // refused although it is positive. Refused values, including one that is not a number, give 60
    // and do not fail the record.
    struct Case {
        double stored;
        double read;
    } cases[] = {{0, 60}, {200, 60}, {180, 180}, {1e-7, 60}, {NAN, 60}, {35, 35}};
    for (char kind : kAllKinds) {
        for (const Case& c : cases) {
            ViewClass v;
            v.data.fieldOfView = c.stored;
            Stream s;
            v.WriteOther(s.get(), kind, 0);
            s.rewind();
            ViewClass back;
            ASSERT_EQ(back.ReadOther(s.get(), kind), ENT_IO_DONE);
            EXPECT_EQ(back.data.fieldOfView, c.read) << c.stored << " kind " << int(kind);
        }
    }
}

TEST_F(ViewRecordsTest, AnEmptyNameIsWrittenAsCountOneAndItsTerminator)
{
    ViewClass v;
    // The stored count includes the terminator, which is why an empty name gives 1 and not 0. The
    // expected bytes below are built with an explicit length of 5, because a string made from the
    // bare literal would end at its first zero byte.
    v.data.SetName("");
    Stream s;
    v.WriteOther(s.get(), 11, 0);
    const std::string bytes = s.bytes();
    // Version 1, then n = 1 and the single zero byte.
    EXPECT_EQ(bytes.substr(0, 5), std::string("\0\1\0\1\0", 5));
}

TEST_F(ViewRecordsTest, OtherVersionsAndKindFourAreSkippedAndDamagedRecordsFail)
{
    // Kind 4 is turned away before the file is touched, so even a null file gives the skipped
    // result.
    EXPECT_EQ(ViewClass().ReadOther(nullptr, 4), ENT_IO_SKIPPED);
    for (char kind : kAllKinds) {
        Stream s;
        // The position is taken before the record and handed to FILEIO_SetDataSize once the record
        // is complete. The order matters, because the size covers what was written in between:
        // here the unknown version 2 and one double.
        const long position = FILEIO_GetDataPos(s.get(), kind);
        FILEIO_write_short(s.get(), kind, 2);
        FILEIO_write_double(s.get(), kind, 1.5);
        FILEIO_SetDataSize(s.get(), kind, position);
        FILEIO_write_short(s.get(), kind, 4242);
        s.rewind();
        ViewClass v;
        EXPECT_EQ(v.ReadOther(s.get(), kind), ENT_IO_SKIPPED);
        // Only for these two kinds is the reader expected to stand behind the skipped record. For
        // the others just the result is checked.
        if (kind == 1 || kind == 2) {
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4242) << "the record is passed over";
        }

        ViewClass w;
        Stream whole;
        w.WriteOther(whole.get(), kind, 0);
        const std::string bytes = whole.bytes();
        Stream cut;
        Stream::fill(cut, bytes.substr(0, bytes.size() / 2));
        ViewClass c;
        // A name that differs from the default makes it visible whether the failed read assigned
        // anything.
        c.data.SetName("untouched");
        EXPECT_EQ(c.ReadOther(cut.get(), kind), ENT_IO_FAILED) << int(kind);
        EXPECT_STREQ(c.data.name, "untouched");
    }
}

// ---- The document's view block ----

namespace {

// Allocates a view and hands it to the list. The box's low x serves as a tag by which a test
// recognises the view later, and the returned pointer lets the caller set further flags.
ViewClass* addView(EntListClass& list, const char* name, unsigned char subKind, double boxX)
{
    auto* v = new ViewClass;
    v->data.SetName(name);
    v->m_flags.SetSubType(subKind);
    v->data.viewMin.x = boxX;
    list.Insert(v);
    return v;
}

// Counts every element of the list, deleted ones and those that are not views included.
int countViews(EntListClass& list)
{
    int n = 0;
    for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next()) ++n;
    return n;
}

} // namespace

TEST_F(ViewRecordsTest, TheViewBlockCarriesTheUserViewsThenTheCurrentView)
{
    // The hook is a lambda without captures, so the level it reports has to live in a static
    // variable. The same holds for the name recorded further down.
    static short flavour = 0;
    VIEW_Hooks().exportFlavor = [] { return flavour; };
    for (char kind : kAllKinds) {
        for (short level : {1, 5, 9, -1}) {
            flavour = level;
            EntListClass written;
            viewlist = &written;
            addView(written, "Top", VIEW_KindTop, 1);
            addView(written, "Detail A", VIEW_KindUser, 2);
            // Neither this deleted view nor the standard view "Top" may reach the block, which
            // leaves two of the four.
            addView(written, "Gone", VIEW_KindUser, 3)->m_flags.SetDeleted(1);
            addView(written, "Detail B", VIEW_KindUser, 4);
            ViewClass current;
            current.data.SetName("Top");
            current.data.viewMin = Pt3D(-5, -5, 0);
            current.data.viewMax = Pt3D(5, 5, 0);
            curDrawView = &current;
            Stream s;
            ASSERT_EQ(VIEW_WriteViews(s.get(), kind), 1);
            s.rewind();

            // Reading goes into a second, empty list, so what is found there came from the block.
            EntListClass read;
            viewlist = &read;
            ViewClass window;
            window.SetWinLimits(0, 0, 300, 200);
            curDrawView = &window;
            static std::string chosen;
            chosen.clear();
            // The hook records the name but leaves the window alone, so the box checked below was
            // set by the reader itself.
            VIEW_Hooks().setViewByName = [](const char* name, short) {
                chosen = name;
                return short(1);
            };
            ASSERT_EQ(VIEW_ReadViews(s.get(), kind, 1), 1) << int(kind) << " level " << level;
            ASSERT_EQ(countViews(read), 2);
            auto* a = dynamic_cast<ViewClass*>(read.GetFirstData());
            auto* b = dynamic_cast<ViewClass*>(read.GetLastData());
            ASSERT_TRUE(a != nullptr && b != nullptr);
            EXPECT_STREQ(a->data.name, "Detail A");
            EXPECT_STREQ(b->data.name, "Detail B");
            EXPECT_EQ(a->data.viewMin.x, 2);
            EXPECT_EQ(a->m_flags.type, ENT_VIEW);
            EXPECT_EQ(a->data.sMaxX, 300) << "read views take the window's rectangle";
            // The current view is stored by name and box. On reading, its name goes through the
            // hook and it is not added to the list.
            EXPECT_EQ(chosen, "Top");
            // The current view is fitted to the stored current box.
            EXPECT_NEAR((window.data.viewMin.x + window.data.viewMax.x) / 2, 0, 1e-9);
            // The stored box is 10 by 10 and the window 300 by 200, so the height decides: 200 /
            // 10 gives a scale of 20, and the width grows to 15 around the same centre.
            EXPECT_NEAR(window.data.viewMax.y - window.data.viewMin.y, 10, 1e-9);
            VIEW_Hooks().setViewByName = nullptr;
            read.FreeList(1);
            written.FreeList(1);
            // Both globals point at objects local to this pass and must be cleared before those go
            // out of scope.
            viewlist = nullptr;
            curDrawView = nullptr;
        }
    }
}

TEST_F(ViewRecordsTest, ADocumentWithoutUserViewsWritesOneAndRestoresTheCurrentBox)
{
    for (char kind : kAllKinds) {
        ViewClass current;
        current.data.viewMin = Pt3D(10, 20, 0);
        current.data.viewMax = Pt3D(30, 40, 0);
        curDrawView = &current;
        Stream s;
        VIEW_WriteViews(s.get(), kind);
        s.rewind();
        // The block opens with its view count, which is 1 even though no user view exists. The
        // reader adds nothing to the list for it, as the null first element below shows.
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 1);
        s.rewind();
        EntListClass read;
        viewlist = &read;
        ViewClass window;
        // A square window has the aspect of the stored 20 by 20 box, so the fit returns exactly
        // its corners.
        window.SetWinLimits(0, 0, 100, 100);
        curDrawView = &window;
        ASSERT_EQ(VIEW_ReadViews(s.get(), kind, 1), 1);
        EXPECT_EQ(read.GetFirst(), nullptr);
        EXPECT_NEAR(window.data.viewMin.x, 10, 1e-9);
        EXPECT_NEAR(window.data.viewMax.y, 40, 1e-9);
        viewlist = nullptr;
        curDrawView = nullptr;
    }
    // Without a current view a stand-in keeps the block readable.
    Stream s;
    VIEW_WriteViews(s.get(), 11);
    s.rewind();
    EXPECT_EQ(VIEW_ReadViews(s.get(), 11, 1), 1);
}

TEST_F(ViewRecordsTest, AReadUserViewNamedLikeAnExistingViewIsDropped)
{
    for (char kind : kAllKinds) {
        EntListClass doc;
        viewlist = &doc;
        addView(doc, "Plan", VIEW_KindUser, 111);
        addView(doc, "Plan ", VIEW_KindUser, 5);  // names compare byte for byte
        Stream s;
        VIEW_WriteViews(s.get(), kind);
        s.rewind();
        EntListClass existing;
        viewlist = &existing;
        // The existing view is a standard one, so the clash is decided by name and not by kind.
        // Its low x of -1 tells it from the read view's 111 and shows which of the two stayed.
        addView(existing, "Plan", VIEW_KindTop, -1);
        ASSERT_EQ(VIEW_ReadViews(s.get(), kind, 0), 1);
        ASSERT_EQ(countViews(existing), 2);
        EXPECT_EQ(static_cast<ViewClass*>(existing.GetFirstData())->data.viewMin.x, -1);
        EXPECT_STREQ(static_cast<ViewClass*>(existing.GetLastData())->data.name, "Plan ");
        viewlist = nullptr;
    }
}

TEST_F(ViewRecordsTest, ImplausibleCountsAndDamagedBlocksLeaveTheViewListAsItWas)
{
    static int menus = 0;
    VIEW_Hooks().updateUserMenu = [] { ++menus; };
    for (char kind : kAllKinds) {
        EntListClass doc;
        viewlist = &doc;
        addView(doc, "Mine", VIEW_KindUser, 1);
        // One count is too large and one negative. Both are refused from the count alone, as
        // nothing follows it in the stream.
        for (short count : {short(10001), short(-5)}) {
            Stream s;
            FILEIO_write_short(s.get(), kind, count);
            s.rewind();
            menus = 0;
            EXPECT_EQ(VIEW_ReadViews(s.get(), kind, 1), 0) << count;
            EXPECT_EQ(menus, 1) << "the menus are rebuilt";
        }
        Stream empty;
        FILEIO_write_short(empty.get(), kind, 0);
        empty.rewind();
        // A count of zero is valid, unlike the two above, and the read succeeds.
        EXPECT_EQ(VIEW_ReadViews(empty.get(), kind, 1), 1);

        EntListClass source;
        viewlist = &source;
        addView(source, "One", VIEW_KindUser, 1);
        addView(source, "Two", VIEW_KindUser, 2);
        Stream whole;
        VIEW_WriteViews(whole.get(), kind);
        const std::string bytes = whole.bytes();
        viewlist = &doc;
        // Even a block that lacks only its last three bytes adds nothing. Views read earlier from
        // the block must be held back until the whole of it has arrived, or "One" would join
        // "Mine" in the list.
        for (size_t cutAt : {bytes.size() / 3, bytes.size() * 2 / 3, bytes.size() - 3}) {
            Stream cut;
            Stream::fill(cut, bytes.substr(0, cutAt));
            EXPECT_EQ(VIEW_ReadViews(cut.get(), kind, 1), 0) << int(kind) << " cut at " << cutAt;
            EXPECT_EQ(countViews(doc), 1);
        }
        viewlist = nullptr;
        source.FreeList(1);
    }
    EXPECT_EQ(VIEW_ReadViews(nullptr, 4, 1), ENT_IO_SKIPPED);
}
