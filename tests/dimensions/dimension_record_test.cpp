// The dimension record at every file level in both forms, its old
// numberings, the standard label, damaged records that leave the stream in
// step, the GD&T frame block, and the undo copy of the settings.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "annotation/text.h"
#include "base/fileio.h"
#include "base/math/transforms.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_record.h"
#include "dimensions/gdt_frame.h"
#include "document/document_file.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/test_stream.h"
#include "entities/solids/feature_clues.h"

namespace {

using entity_testing::Stream;

// Each test writes dimensions into a temporary stream with the record writers, sometimes edits the
// raw bytes, and reads them back into a fresh object to compare. The shared pieces are a table of
// nine built-in standards that the global gDimStdDefs points at, a dimension with distinctive
// values in its fields, and a write-and-read helper that puts a marker number behind the record.
// The marker shows whether the reader used up exactly the record, which matters because the next
// entity in a document starts right there. The undo tests further down build on the same set-up
// with an undo list and entity list of their own.
class DimensionRecordTest : public DimensionTest {
protected:
    // The base set-up runs first, then ids 1 to 9 are entered with their built-in labels. Both
    // number and label have to be in the table, since the label test finds standard 3 by its text
    // alone.
    void SetUp() override
    {
        DimensionTest::SetUp();
        DIMEN_RegisterRecord();
        for (unsigned short id = 1; id <= 9; ++id) {
            DimStdDefItem item;
            DIMEN_InitDimenStruct(&item.data, id);
            item.data.SetDimStdLabel(DIMEN_BuiltInStandardLabel(id).c_str());
            m_table._Add(item);
        }
        gDimStdDefs = &m_table;
    }

    // A dimension with every field set apart from its defaults.
    static std::unique_ptr<DimenClass> full(unsigned char kind)
    {
        // The values are picked so that a swapped, narrowed or skipped field shows up. The id
        // 70000 does not fit in 16 bits and would come back as 4464 if stored as a short, -2
        // checks the sign, and neighbouring lengths differ by 0.01 so that two exchanged doubles
        // are noticed.
        auto d = std::make_unique<DimenClass>(&gDimenData);
        d->m_flags.SetSubType(kind);
        DimenStruct& s = d->Settings();
        s.SetDimStandard(3);
        s.witnessOver = 0.11;
        s.witnessGap = 0.12;
        s.textOffset = 0.13;
        s.nextOffset = 0.14;
        s.firstOffset = 0.15;
        s.toleranceType = 13;
        s.dimNumDecimals = 4;
        s.tolNumDecimals = 2;
        s.textPlacement = 3;
        s.dimLeadingZeros = 1;
        s.dimTrailingZeros = 0;
        s.tolLeadingZeros = 1;
        s.tolTrailingZeros = 1;
        s.displayUnits = 4;
        s.arrowType = 7;
        s.arrowLeader = 0.21;
        s.arrowHeight = 0.22;
        s.arrowWidth = 0.23;
        s.tolTextPercent = 0.7;
        s.tolUpper = 0.02;
        s.tolLower = -0.03;
        s.dimLineInside = 1;
        s.witnessStart = 0;
        s.witnessEnd = 1;
        s.xAxis = Pt3D(0, 1, 0);
        s.yAxis = Pt3D(-1, 0, 0);
        s.normal = Pt3D(0, 0, 1);
        s.font = 32000;
        s.style = 5;
        s.textHeight = 0.3;
        s.autoText = 1;
        s.dimFlags = DIMFLAG_InPlane | DIMFLAG_ScaleWithText;
        s.sectionStyle = 2;
        s.leaderPresent = 1;
        d->SetTextStr(DIMEN_ItemValue, "1.2345");
        d->SetTextStr(40, "forty");
        // Each point differs from the others: index 2 gives the witness point (2, 4, 0) and the
        // leader point (-2, 3, 2), so a wrong order or a mixed-up array fails the comparison.
        for (int i = 0; i < 4; ++i) d->witnessPts[i] = Pt3D(i, 2 * i, 0);
        for (int i = 0; i < 4; ++i) d->leaderPts[i] = Pt3D(-i, 3, i);
        d->parentId1 = 70000;
        d->parentId2 = 12;
        d->pointId1 = -2;
        d->pointId2 = 3;
        d->param1 = 0.25;
        d->param2 = 0.75;
        d->clues1 = new FeatureClues();
        d->clues1->clue.point1 = Pt3D(1, 2, 3);
        d->clues1->clue.neighbour1 = 5;
        d->clues1->clue.value = 2.5;
        d->clues1->clue.id = 70000;
        d->clues2 = new FeatureClues();
        d->clues2->clue.point4 = Pt3D(0, 0, 1);
        d->clues2->clue.type = 3;
        return d;
    }

    // The dimension read back from what it wrote at the level, and the
    // stream's marker after it.
    static std::unique_ptr<DimenClass> roundTrip(DimenClass& d, char form, short level, short* status = nullptr)
    {
        Stream s;
        d.WriteOther(s.get(), form, level);
        // The marker is written in the same form as the record. If ReadOther took too few or too
        // many bytes, the short read afterwards would not be 4321.
        FILEIO_write_short(s.get(), form, 4321);
        s.rewind();
        auto back = std::make_unique<DimenClass>();
        // The kind is set by hand before reading, because only the part from WriteOther is in the
        // stream and the entity header is not. A frame and a linear dimension are read
        // differently, so the kind must be known first.
        back->m_flags.SetSubType(d.Kind());
        const short r = back->ReadOther(s.get(), form);
        if (status != nullptr) *status = r;
        // EXPECT is needed here, as the ASSERT macros return without a value and compile only in
        // functions returning void.
        EXPECT_EQ(FILEIO_read_short(s.get(), form), 4321) << "the stream stands after the record";
        return back;
    }

    // The global gDimStdDefs holds just the address of this table, so it is a member and lives as
    // long as the test that reads through it.
    DimStdDefs m_table;
};

TEST_F(DimensionRecordTest, EveryFieldReadsBackAtLevelNineInBothForms)
{
    for (char form : entity_testing::kAllKinds) {
        auto d = full(DIMKIND_Horizontal);
        short status = 0;
        auto b = roundTrip(*d, form, 9, &status);
        // A failed read ends the test at once, since the field checks below would then only
        // compare defaults.
        ASSERT_EQ(status, ENT_IO_DONE) << int(form);
        const DimenStruct& x = d->Settings();
        const DimenStruct& y = b->Settings();
        EXPECT_EQ(y.dimStandard, 3);
        // full() sets just the number 3, so the label expected here is the one that belongs to
        // that standard.
        EXPECT_STREQ(y.stdLabel, DIMEN_BuiltInStandardLabel(3).c_str());
        EXPECT_DOUBLE_EQ(y.witnessOver, x.witnessOver);
        EXPECT_DOUBLE_EQ(y.witnessGap, x.witnessGap);
        EXPECT_DOUBLE_EQ(y.textOffset, x.textOffset);
        EXPECT_DOUBLE_EQ(y.nextOffset, x.nextOffset);
        EXPECT_DOUBLE_EQ(y.firstOffset, x.firstOffset);
        EXPECT_EQ(y.toleranceType, 13);
        EXPECT_EQ(y.dimNumDecimals, 4);
        EXPECT_EQ(y.tolNumDecimals, 2);
        EXPECT_EQ(y.textPlacement, 3);
        EXPECT_EQ(y.dimLeadingZeros, 1);
        EXPECT_EQ(y.dimTrailingZeros, 0);
        EXPECT_EQ(y.displayUnits, 4);
        EXPECT_EQ(y.arrowType, 7);
        EXPECT_DOUBLE_EQ(y.arrowLeader, 0.21);
        EXPECT_DOUBLE_EQ(y.arrowHeight, 0.22);
        EXPECT_DOUBLE_EQ(y.arrowWidth, 0.23);
        EXPECT_DOUBLE_EQ(y.tolTextPercent, 0.7);
        EXPECT_DOUBLE_EQ(y.tolUpper, 0.02);
        EXPECT_DOUBLE_EQ(y.tolLower, -0.03);
        EXPECT_EQ(y.dimLineInside, 1);
        EXPECT_EQ(y.witnessStart, 0);
        EXPECT_EQ(y.witnessEnd, 1);
        EXPECT_EQ(y.xAxis, x.xAxis);
        EXPECT_EQ(y.yAxis, x.yAxis);
        EXPECT_EQ(y.font, 32000);
        EXPECT_EQ(y.style, 5);
        EXPECT_DOUBLE_EQ(y.textHeight, 0.3);
        EXPECT_EQ(y.autoText, 1);
        EXPECT_EQ(y.dimFlags, x.dimFlags);
        EXPECT_EQ(y.sectionStyle, 2);
        EXPECT_EQ(y.leaderPresent, 1);
        ASSERT_NE(b->GetTextPtr(DIMEN_ItemValue), nullptr);
        EXPECT_STREQ(b->GetTextPtr(DIMEN_ItemValue)->GetText(), "1.2345");
        ASSERT_NE(b->GetTextPtr(40), nullptr);
        EXPECT_STREQ(b->GetTextPtr(40)->GetText(), "forty");
        // Slot 1 was not filled by full(), so it must stay null; an empty slot may not come back
        // as an empty text.
        EXPECT_EQ(b->GetTextPtr(1), nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(b->witnessPts[i], d->witnessPts[i]);
            EXPECT_EQ(b->leaderPts[i], d->leaderPts[i]);
        }
        EXPECT_EQ(b->parentId1, 70000);
        EXPECT_EQ(b->parentId2, 12);
        EXPECT_EQ(b->pointId1, -2);
        EXPECT_EQ(b->pointId2, 3);
        EXPECT_DOUBLE_EQ(b->param1, 0.25);
        EXPECT_DOUBLE_EQ(b->param2, 0.75);
        ASSERT_NE(b->clues1, nullptr);
        ASSERT_NE(b->clues2, nullptr);
        EXPECT_EQ(b->clues1->clue.point1, Pt3D(1, 2, 3));
        EXPECT_EQ(b->clues1->clue.neighbour1, 5);
        EXPECT_DOUBLE_EQ(b->clues1->clue.value, 2.5);
        EXPECT_EQ(b->clues1->clue.id, 70000);
        EXPECT_EQ(b->clues2->clue.point4, Pt3D(0, 0, 1));
        EXPECT_EQ(b->clues2->clue.type, 3);
        EXPECT_EQ(b->regenPending, 1) << "regenerated at its first drawing";
    }
}

TEST_F(DimensionRecordTest, OldLevelsConvertToleranceTypesLowerTolerancesAndUnits)
{
    struct Case {
        short type;
        double upper, lower;
        short level;
        short readType;
        double storedLower, readLower;
    };
    // In the rows of level 6, types 2 and 3 store the lower tolerance with its sign turned, so
    // -0.01 is 0.01 in the bytes and -0.01 again after reading. Type 3 comes back as 1 and type 13
    // as 4, while type 4 and the level 9 row pass unchanged. Both the stored and the read value
    // are listed, because a writer and reader wrong in the same way would cancel out.
    const Case cases[] = {
        {4, 0.01, -0.01, 6, 4, -0.01, -0.01},
        {2, 0.01, -0.01, 6, 2, 0.01, -0.01},
        {3, 0.01, -0.01, 6, 1, 0.01, -0.01},
        {13, 0.01, -0.02, 6, 4, -0.02, -0.02},
        {5, 0.01, -0.01, 9, 5, -0.01, -0.01},
    };
    for (const Case& c : cases) {
        auto d = ofKind(DIMKIND_Horizontal);
        d->ToleranceType(c.type);
        d->TolUpper(c.upper);
        d->TolLower(c.lower);
        Stream s;
        d->WriteOther(s.get(), 2, c.level);
        const std::string bytes = s.bytes();
        double stored = 0;
        // Size (4), version (2), five doubles, three shorts, five chars, two
        // shorts, four doubles, then the upper and lower tolerance.
        const size_t at = 4 + 2 + 40 + 6 + 5 + 4 + 32 + 8;
        // The offset adds up to 101: the upper tolerance starts at 93 and the last 8 steps over it
        // to the lower one.
        ASSERT_GT(bytes.size(), at + 8);
        unsigned char be[8];
        std::memcpy(be, bytes.data() + at, 8);
        uint64_t u = 0;
        // Form 2 stores the high byte first. Shifting the bytes into an integer gives the right
        // bit pattern whatever the byte order of the machine, and the copy below turns it into a
        // double.
        for (unsigned char b : be) u = (u << 8) | b;
        std::memcpy(&stored, &u, 8);
        EXPECT_DOUBLE_EQ(stored, c.storedLower) << c.type;
        // The dimension is written a second time into a stream of its own, so looking at the raw
        // bytes does not disturb the reading.
        auto b = roundTrip(*d, 2, c.level);
        EXPECT_EQ(b->ToleranceType(), c.readType) << c.type;
        EXPECT_DOUBLE_EQ(b->TolLower(), c.readLower) << c.type;
    }
    auto d = ofKind(DIMKIND_Horizontal);
    // At level 2 the display units -1 are stored as 0, and the reader must turn 0 back into -1.
    // The value is a short at offset 57, so both of its bytes are checked.
    d->SetDisplayUnits(-1);
    Stream s;
    d->WriteOther(s.get(), 2, 2);
    const std::string bytes = s.bytes();
    const size_t unitsAt = 4 + 2 + 40 + 6 + 5;
    EXPECT_EQ(bytes[unitsAt], 0);
    EXPECT_EQ(bytes[unitsAt + 1], 0) << "stored 0";
    EXPECT_EQ(roundTrip(*d, 2, 2)->Settings().displayUnits, -1);
}

TEST_F(DimensionRecordTest, TheLabelNamesTheStandardIgnoringCaseAndAnUnknownOneIsKept)
{
    for (char form : entity_testing::kAllKinds) {
        auto d = ofKind(DIMKIND_Horizontal);
        // With the number set to 0xFFFF, the label is the only thing left that can lead the reader
        // to standard 3.
        d->Settings().SetDimStandard(0xFFFF);
        std::string upper = DIMEN_BuiltInStandardLabel(3);
        // Every letter changes its case, small to capital and the reverse, so the label matches
        // only if the comparison ignores case.
        for (char& c : upper) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
        // A label without letters would come through the swap unchanged, and the test would then
        // prove nothing about case.
        ASSERT_NE(upper, DIMEN_BuiltInStandardLabel(3)) << "the test needs a label with letters";
        d->Settings().SetDimStdLabel(upper.c_str());
        EXPECT_EQ(roundTrip(*d, form, 10)->Settings().dimStandard, 3);

        // A label that is not in the table leaves the number at 0xFFFF but keeps its text. The
        // second trip starts from the dimension just read, so a label lost on the first reading
        // cannot be hidden by the original.
        d->Settings().SetDimStdLabel("Our Workshop");
        auto b = roundTrip(*d, form, 10);
        EXPECT_EQ(b->Settings().dimStandard, 0xFFFF);
        EXPECT_STREQ(b->Settings().stdLabel, "Our Workshop");
        EXPECT_STREQ(roundTrip(*b, form, 10)->Settings().stdLabel, "Our Workshop") << "written back unchanged";
    }
}

// Where the slot count stands in a binary record: after the size, the
// version and the sixteen fields.
constexpr size_t kSlotCountAt = 4 + 2 + 40 + 6 + 5 + 4 + 32 + 16 + 3 + 72 + 2 + 1 + 8;

// Stores the size high byte first, filling from the last of the four bytes backwards: 300, which
// is 0x012C, becomes 00 00 01 2C. The string must already reach at least four bytes past the
// position, as nothing is inserted.
void putSize(std::string& b, size_t at, uint32_t size)
{
    for (int i = 3; i >= 0; --i) {
        b[at + static_cast<size_t>(i)] = static_cast<char>(size & 0xFF);
        size >>= 8;
    }
}

// The reverse of putSize. The cast to unsigned char is needed because a plain char may be signed,
// and a byte of 0x80 or more would then set all the higher bits of the result.
uint32_t getSize(const std::string& b, size_t at)
{
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size = (size << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return size;
}

TEST_F(DimensionRecordTest, DamagedRecordsLeaveTheNextEntityReadable)
{
    // A document of a dimension and a text behind it, the dimension's
    // record damaged after writing (binary form, where offsets are plain).
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes, size_t record);
    };
    // Each damage gets the offset where the dimension's record begins. The version is a 16-bit
    // value behind the 4-byte size, so its low byte is at 5, and the slot count has its low byte
    // at kSlotCountAt + 1. The last case makes the count 0x7F00, or 32512 slots, far more than the
    // block can hold.
    const Case cases[] = {
        {"version 14", [](std::string& b, size_t r) { b[r + 5] = 14; }},
        {"60 text slots", [](std::string& b, size_t r) { b[r + kSlotCountAt + 1] = 60; }},
        {"a cut block", [](std::string& b, size_t r) {
             // The block ends 30 bytes early: what it lost is gone.
             const uint32_t size = getSize(b, r);
             b.erase(r + size - 30, 30);
             // The size field shrinks by the same 30 bytes, so 500 would become 470. The size
             // therefore still leads to the text behind, and it is the contents that fall short.
             putSize(b, r, size - 30);
         }},
        {"a slot count beyond the block", [](std::string& b, size_t r) {
             b[r + kSlotCountAt] = 0x7F;
             b[r + kSlotCountAt + 1] = 0x00;
         }},
    };
    for (const Case& c : cases) {
        EntListClass list;
        // release() gives the pointer up to the list, and d stays usable for measuring below until
        // the list is freed at the end of the pass.
        auto* d = full(DIMKIND_Horizontal).release();
        list.Insert(d);
        list.Insert(new TextClass(Pt3D(1, 1, 0), "after"));
        Stream whole, record;
        d->WriteHeader(whole.get(), 2, 10);
        d->WriteOther(record.get(), 2, 10);
        // One stream holds header and record, the other the record alone, so the difference is the
        // length of the header.
        const size_t headerBytes = whole.bytes().size() - record.bytes().size();
        Stream s;
        ENTLIST_WriteEntities(s.get(), 2, list, 10);
        std::string bytes = s.bytes();
        // Six bytes stand before the first entity's header in the written list, so the record
        // starts at 6 plus the header length.
        c.damage(bytes, 4 + 2 + headerBytes);
        Stream damaged;
        Stream::fill(damaged, bytes);
        EntListClass read;
        ASSERT_EQ(ENTLIST_ReadEntities(damaged.get(), 2, read), 1) << c.what;
        EntData* last = nullptr;
        // Only the last entity is looked at, so it does not matter here whether the damaged
        // dimension was kept. What counts is that the reader found its way to the text behind it.
        for (EntListElement* el = read.GetFirst(); el != nullptr; el = el->Next()) last = el->Data();
        ASSERT_NE(last, nullptr) << c.what;
        // The type is checked before the cast below, which does no checking of its own.
        ASSERT_EQ(last->m_flags.type, ENT_TEXT) << c.what;
        EXPECT_STREQ(static_cast<TextClass*>(last)->GetText(), "after") << c.what;
        read.FreeList(1);
        list.FreeList(1);
    }
}

TEST_F(DimensionRecordTest, ARecordOfSixtySlotsDropsTheExtraTextsAndStaysInStep)
{
    // Written by hand: the record of 55 slots rewritten with 60, the five
    // last present.
    auto d = ofKind(DIMKIND_Horizontal);
    d->SetTextStr(0, "kept");
    Stream s;
    d->WriteOther(s.get(), 2, 10);
    std::string bytes = s.bytes();
    const size_t countAt = kSlotCountAt;
    // Confirms that kSlotCountAt, which adds up to 195, really points at the count before any
    // bytes are changed on the strength of it.
    ASSERT_EQ(static_cast<unsigned char>(bytes[countAt + 1]), 55);
    bytes[countAt + 1] = 60;
    // After the slots: five extra present texts, taken from another record.
    TextClass extra(Pt3D(0, 0, 0), "dropped");
    Stream e;
    extra.WriteHeader(e.get(), 2, 10);
    const std::string text = e.bytes();
    // Where the 55 slots end: skip slot 0 (marker and text) and 54 markers.
    Stream probe;
    d->GetTextPtr(0)->WriteHeader(probe.get(), 2, 10);
    // The slots end at 195 for the count's position, 2 for the count, 4 for the marker of slot 0,
    // the length of its text, and 216 for 54 empty markers of 4 bytes: 417 plus the text length.
    const size_t slotsEnd = countAt + 2 + 4 + probe.bytes().size() + 54 * 4;
    std::string extras;
    // The length 4 is given because the literal begins with zero bytes, where a plain C string
    // would end. The value 1 marks a slot as present, and the text follows it.
    for (int i = 0; i < 5; ++i) extras += std::string("\x00\x00\x00\x01", 4) + text;
    bytes.insert(slotsEnd, extras);
    // The block size grows by what was inserted.
    putSize(bytes, 0, getSize(bytes, 0) + static_cast<uint32_t>(extras.size()));
    // The bytes 10 E1 are 4321 with the high byte first, the same marker as in roundTrip. They are
    // not counted in the block size, so they stand for whatever follows the record.
    bytes += std::string("\x10\xE1", 2);
    Stream r;
    Stream::fill(r, bytes);
    DimenClass back;
    back.m_flags.SetSubType(DIMKIND_Horizontal);
    ASSERT_EQ(back.ReadOther(r.get(), 2), ENT_IO_DONE);
    ASSERT_NE(back.GetTextPtr(0), nullptr);
    EXPECT_STREQ(back.GetTextPtr(0)->GetText(), "kept");
    EXPECT_EQ(FILEIO_read_short(r.get(), 2), 0x10E1) << "in step after the record";
}

TEST_F(DimensionRecordTest, ACutRecordIsRefusedWithoutReadingPastIt)
{
    for (char form : entity_testing::kAllKinds) {
        auto d = full(DIMKIND_Horizontal);
        Stream s;
        d->WriteOther(s.get(), form, 10);
        const std::string bytes = s.bytes();
        // In the binary form, 3 bytes end inside the size field and 20 inside the leading doubles.
        // The other two cuts lose half of the record and just its tail. Any status but ENT_IO_DONE
        // counts as a refusal.
        for (size_t keep : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 3}) {
            Stream r;
            Stream::fill(r, bytes.substr(0, keep));
            DimenClass back;
            EXPECT_NE(back.ReadOther(r.get(), form), ENT_IO_DONE) << int(form) << " " << keep;
        }
    }
}

TEST_F(DimensionRecordTest, AFramesBlockHoldsTheDefaultRecordAsCheckedByHand)
{
    GDTDim frame;
    Stream s;
    ASSERT_EQ(frame.WriteGDTData(s.get(), 10, 10), ENT_IO_DONE);
    // Opened in binary mode so that no line ends are converted, since the comparison below is byte
    // for byte.
    std::ifstream golden(std::string(KESTRO_TEST_DATA) + "/dimensions/default_frame.txt", std::ios::binary);
    // Without this check a missing file would give an empty string, and the failure would look
    // like a wrong record.
    ASSERT_TRUE(golden.good());
    std::stringstream want;
    want << golden.rdbuf();
    EXPECT_EQ(s.bytes(), want.str());
}

TEST_F(DimensionRecordTest, AFrameReadsBackWithItsDatumLettersCutToThree)
{
    for (char form : entity_testing::kAllKinds) {
        GDTDim frame;
        GDTDimData& g = *frame.Settings().gdtData;
        g.tolFormat = 5;
        g.value = 2.5;
        g.featureRows[0].geomCharac = 8;
        g.featureRows[1].datums[2].layout = 2;
        std::strcpy(g.featureRows[1].datums[2].ref2, "ABC");
        g.symbolWidth = 3;
        Stream s;
        frame.WriteOther(s.get(), form, 10);
        std::string bytes = s.bytes();
        // These two forms store a string as a 16-bit length, the letters and a closing zero, so a
        // longer one can be patched in. The literal is split after \x03 because A, B and C are hex
        // digits and would otherwise be taken into the escape.
        if (form == 2 || form == 11) {
            // Four letters where the writer put three: the length grows by one.
            const size_t at = bytes.rfind(std::string("\x00\x03" "ABC\x00", 6));
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, 6, std::string("\x00\x04" "ABCD\x00", 7));
            // Form 2 also has the size in front of its block, which must grow with the extra
            // letter; for form 11 the string's own length is the only one changed.
            if (form == 2) putSize(bytes, 0, getSize(bytes, 0) + 1);
        }
        Stream r;
        Stream::fill(r, bytes);
        DimenClass back;
        back.m_flags.SetSubType(DIMKIND_GDT);
        ASSERT_EQ(back.ReadOther(r.get(), form), ENT_IO_DONE) << int(form);
        const GDTDimData* b = back.Settings().gdtData;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tolFormat, 5);
        EXPECT_DOUBLE_EQ(b->value, 2.5);
        EXPECT_EQ(b->featureRows[0].geomCharac, 8);
        EXPECT_EQ(b->featureRows[1].datums[2].layout, 2);
        // In the patched forms the stream held ABCD, so the fourth letter has been dropped; in the
        // others ABC returns as written.
        EXPECT_STREQ(b->featureRows[1].datums[2].ref2, "ABC");
        // The frame was given 3 before writing, so 0 shows that the value did not travel with the
        // record.
        EXPECT_EQ(b->symbolWidth, 0) << "layout results are not stored";
    }
}

TEST_F(DimensionRecordTest, TheSectionOptionIsReadByRecordVersionAndTheBuildThatSavedIt)
{
    // full() sets the section style to 2, so 2 means the stored option was read, 3 that the
    // appended one was, and 0 or 1 that the reader fell back. Levels 10, 8 and 6 give versions 12,
    // 10 and 8. The three rows of version 10 are written by the same calls, so only the build
    // decides between them. For version 8, a known build settles the matter, while a build of 0 or
    // 2000 leaves it to whether the block holds more.
    struct Case {
        const char* what;
        short level;
        double build;
        bool appended;  // a 16-bit 3 added at the end of the block
        short expected;
    } cases[] = {
        {"version 12 of this build", 10, 8.77, false, 2},
        {"version 12, build untold", 10, 0, false, 2},
        {"version 10 of a build that wrote it without the option", 8, 8.05, false, 0},
        {"version 10 of build 6.1", 8, 6.1, false, 0},
        {"version 10 of build 6.2", 8, 6.2, false, 2},
        {"version 8 of this build", 6, 8.77, false, 1},
        {"version 8, build untold, nothing more in its block", 6, 0, false, 1},
        {"version 8, build untold, the option in its block", 6, 0, true, 3},
        {"version 8 of this build, more in its block", 6, 8.77, true, 1},
        {"version 8, build beyond 1000, the option in its block", 6, 2000, true, 3},
    };
    // The last opened build is a global, so it is saved here and put back by the destructor, which
    // runs however the test ends.
    struct BuildKept {
        double saved = FILE_GetLastOpenedBuild();
        ~BuildKept() { FILE_SetLastOpenedBuild(saved); }
    } kept;
    for (const Case& c : cases) {
        for (char form : {char(2), char(1)}) {
            // The appended option is two raw binary bytes plus a corrected block size, which makes
            // sense only in form 2.
            if (c.appended && form != 2) continue;
            auto d = full(DIMKIND_SectionHorizontal);
            Stream s;
            d->WriteOther(s.get(), form, c.level);
            std::string bytes = s.bytes();
            if (c.appended) {
                bytes.append("\x00\x03", 2);
                putSize(bytes, 0, getSize(bytes, 0) + 2);
            }
            Stream r;
            // The edited record goes in as raw bytes, then the marker is written in the form under
            // test, so that it lies directly behind the enlarged block.
            std::fwrite(bytes.data(), 1, bytes.size(), r.get());
            FILEIO_write_short(r.get(), form, 4321);
            r.rewind();
            // The build has to be set before ReadOther, because it takes part in deciding how the
            // section option is read.
            FILE_SetLastOpenedBuild(c.build);
            DimenClass back;
            back.m_flags.SetSubType(DIMKIND_SectionHorizontal);
            EXPECT_EQ(back.ReadOther(r.get(), form), ENT_IO_DONE) << c.what << " form " << int(form);
            EXPECT_EQ(back.Settings().sectionStyle, c.expected) << c.what << " form " << int(form);
            EXPECT_EQ(FILEIO_read_short(r.get(), form), 4321) << c.what << " form " << int(form);
        }
    }
}

TEST_F(DimensionRecordTest, ACopiedFrameIsAPlainDimensionOwningItsOwnRecord)
{
    auto frame = std::make_unique<GDTDim>();
    GDTDimData& g = *frame->Settings().gdtData;
    // The frame's format follows the dimension's tolerance type.
    g.tolFormat = 2;
    frame->ToleranceType(2);
    g.tol1 = 0.05;
    g.featureRows[0].geomCharac = 6;
    std::strcpy(g.featureRows[0].datums[0].ref1, "A");
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    frame->AssignPts(pts, 2);

    // The first copy is moved by 5 in x, so its first point goes from (0, 0, 0) to x = 5. The
    // second copy uses a default matrix and is expected to keep that 5.
    std::unique_ptr<EntData> first(frame->Copy(MAT_Translation(Pt3D(5, 0, 0))));
    ASSERT_NE(first, nullptr);
    // A copy of the copy, made once the first frame has gone: each holds
    // only what it owns.
    frame.reset();
    std::unique_ptr<EntData> second(first->Copy(Matrix4()));
    for (EntData* e : {first.get(), second.get()}) {
        auto* copy = dynamic_cast<DimenClass*>(e);
        ASSERT_NE(copy, nullptr);
        // dynamic_cast would accept a GDTDim as well, so typeid is compared to make sure that the
        // copy is exactly a DimenClass.
        EXPECT_EQ(typeid(*copy), typeid(DimenClass)) << "a frame's behaviour follows its kind, not its class";
        EXPECT_EQ(copy->Kind(), DIMKIND_GDT);
        const GDTDimData* c = copy->Settings().gdtData;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tolFormat, 2);
        EXPECT_DOUBLE_EQ(c->tol1, 0.05);
        EXPECT_EQ(c->featureRows[0].geomCharac, 6);
        EXPECT_STREQ(c->featureRows[0].datums[0].ref1, "A");
        EXPECT_NEAR(copy->GetPts(0).x, 5, 1e-12);
    }
    auto* a = static_cast<DimenClass*>(first.get());
    auto* b = static_cast<DimenClass*>(second.get());
    // Equal contents are not enough: if both copies pointed to one record or one text, deleting
    // the first would leave the second with a dangling pointer.
    EXPECT_NE(a->Settings().gdtData, b->Settings().gdtData);
    // Slots empty in the first copy are passed over, since two null pointers would compare equal
    // and fail the check.
    for (short i = 0; i < DIMEN_TextSlots; ++i)
        if (a->GetTextPtr(i) != nullptr) EXPECT_NE(a->GetTextPtr(i), b->GetTextPtr(i)) << "slot " << i;
    a->Settings().gdtData->tol1 = 0.5;
    EXPECT_DOUBLE_EQ(b->Settings().gdtData->tol1, 0.05) << "editing one copy leaves the other";

    // The copy goes into a document and comes back a frame.
    Stream s;
    ASSERT_EQ(b->WriteOther(s.get(), 2, 10), ENT_IO_DONE);
    s.rewind();
    DimenClass back;
    back.m_flags.SetSubType(DIMKIND_GDT);
    ASSERT_EQ(back.ReadOther(s.get(), 2), ENT_IO_DONE);
    ASSERT_NE(back.Settings().gdtData, nullptr);
    EXPECT_STREQ(back.Settings().gdtData->featureRows[0].datums[0].ref1, "A");
}

TEST_F(DimensionRecordTest, FilesOfLevelThreeHoldNoFramesButTheOtherDimensions)
{
    EntListClass list;
    // The frame goes in ahead of the horizontal dimension, so finding the latter at both levels
    // also shows that leaving out or reading the frame does not upset what follows.
    list.Insert(new GDTDim());
    list.Insert(full(DIMKIND_Horizontal).release());
    for (short level : {3, 4}) {
        Stream s;
        ENTLIST_WriteEntities(s.get(), 2, list, level);
        s.rewind();
        EntListClass read;
        ASSERT_EQ(ENTLIST_ReadEntities(s.get(), 2, read), 1);
        int frames = 0, others = 0;
        for (EntListElement* el = read.GetFirst(); el != nullptr; el = el->Next()) {
            const DimenClass* d = DIMEN_Cast(el->Data());
            ASSERT_NE(d, nullptr) << "a dimension, not a generic entity";
            (d->Kind() == DIMKIND_GDT ? frames : others)++;
        }
        EXPECT_EQ(frames, level == 3 ? 0 : 1) << level;
        EXPECT_EQ(others, 1) << level;
        // The entities read are freed on each pass, but the source list only after the loop,
        // because both levels are written from it.
        read.FreeList(1);
    }
    list.FreeList(1);
}

// The undo side: a real undo list.
class DimensionUndoTest : public DimensionRecordTest {
protected:
    void SetUp() override
    {
        DimensionRecordTest::SetUp();
        // The global entity list and undo list are put aside and replaced, so that a test's
        // commands and entities stay out of anything that existed before.
        m_savedList = thelist;
        thelist = new EntListClass;
        m_undo = undo;
        undo = new UndoList;
        UNDO_InstallHooks();
    }
    void TearDown() override
    {
        // The undo list is deleted while the entities its history was recorded from are still in
        // thelist. Both saved globals are back in place before the base class tears down.
        delete undo;
        undo = m_undo;
        thelist->FreeList(1);
        delete thelist;
        thelist = m_savedList;
        DimensionRecordTest::TearDown();
    }
    EntListClass* m_savedList = nullptr;
    UndoList* m_undo = nullptr;
};

TEST_F(DimensionUndoTest, UndoingASettingsChangeBringsBackTextsAndFrame)
{
    auto* frame = new GDTDim();
    frame->SetTextStr(0, "before");
    frame->Settings().gdtData->repeatQty = 4;
    thelist->Insert(frame);
    ASSERT_EQ(undo->InitList("Dimension ", 1), 1);
    // The settings are recorded between InitList and CloseList and before any edit, as the saved
    // copy must hold the old state: a repeat quantity of 4 and nothing in slot 9.
    frame->Undo(6, 0);
    undo->CloseList();
    frame->SetTextStr(0, "after");
    frame->SetTextStr(9, "new");
    frame->Settings().gdtData->repeatQty = 7;
    frame->Settings().tolUpper = 0.5;
    UNDO_UndoCmd(0);
    // A frame rebuilds its texts from the restored record.
    ASSERT_NE(frame->GetTextPtr(0), nullptr);
    // The text is neither "before" nor "after" but is made from the restored repeat quantity, 4,
    // giving "4X ". It therefore proves that the frame record itself came back.
    EXPECT_STREQ(frame->GetTextPtr(0)->GetText(), "4X ");
    EXPECT_EQ(frame->GetTextPtr(9), nullptr);
    ASSERT_NE(frame->Settings().gdtData, nullptr);
    EXPECT_EQ(frame->Settings().gdtData->repeatQty, 4);
    EXPECT_NE(frame->Settings().tolUpper, 0.5);
    // Redo gives the change back, then the history goes: every copy is
    // deleted once (the sanitizer build checks that nothing leaks or is
    // deleted twice).
    UNDO_RedoCmd(0);
    // After redo the quantity is 7 again, and the text follows it as "7X ".
    EXPECT_STREQ(frame->GetTextPtr(0)->GetText(), "7X ");
    EXPECT_EQ(frame->Settings().gdtData->repeatQty, 7);
    undo->Clear();
    EXPECT_TRUE(undo->UndoStackIsEmpty());
}

TEST_F(DimensionUndoTest, TheHistoryDroppedUnrestoredReleasesTheCopies)
{
    auto* d = ofKind(DIMKIND_Horizontal).release();
    d->SetTextStr(0, "a");
    thelist->Insert(d);
    ASSERT_EQ(undo->InitList("Dimension ", 1), 1);
    d->Undo(6, 0);
    undo->CloseList();
    // The history is cleared with no undo in between, so the saved copies were never handed back
    // to the dimension and have to be released by the history itself.
    undo->Clear();
    EXPECT_TRUE(undo->UndoStackIsEmpty());
    // A saved block released twice holds nothing the second time.
    DimenUndoBlock b = SaveDimData(*d);
    // The block is passed as a pointer to long with its size in bytes, which is why it needs the
    // cast. The first call must also set the pointers to null, or the second would delete the same
    // texts again.
    ReleaseDimData(d, reinterpret_cast<long*>(&b), static_cast<long>(sizeof b));
    ReleaseDimData(d, reinterpret_cast<long*>(&b), static_cast<long>(sizeof b));
    EXPECT_EQ(b.texts[0], nullptr);
}

TEST_F(DimensionUndoTest, AnActionOutsideItsRangeRecordsNothing)
{
    auto* d = ofKind(DIMKIND_Horizontal).release();
    thelist->Insert(d);
    ASSERT_EQ(undo->InitList("Dimension ", 1), 1);
    // The casts let numbers through that are refused as actions, one at 0 and one at 16. The
    // command is open at this point, so an empty result comes from the refusal and not from a
    // missing InitList.
    d->Undo(static_cast<UndoActionType>(0), 0);
    d->Undo(static_cast<UndoActionType>(16), 0);
    EXPECT_EQ(undo->CloseList(), 0) << "an empty command: nothing was recorded";
}

}  // namespace
