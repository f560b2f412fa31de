// The flag block, its record and the entity id counter.
#include "entities/core/entity_flags.h"

#include "entity_test_support.h"

using namespace entity_testing;

namespace {

class FlagDataTest : public EntityTest {};

// The flags of an entity given `id` (a block's id changes with its entity's).
FlagData flagsWithId(int32_t id)
{
    TestEntity e;
    e.SetId(id);
    // The block is returned by value, so it stays usable after the temporary entity is gone.
    return e.m_flags;
}

TEST_F(FlagDataTest, QueriesAnswerTheStoredValueOrZero)
{
    FlagData f;
    f.SetType(ENT_LINE);
    // ENT_NONE asks for the stored type itself; any other argument is compared and gives the type
    // on a match or ENT_NONE otherwise.
    EXPECT_EQ(f.IsType(ENT_NONE), ENT_LINE);
    EXPECT_EQ(f.IsType(ENT_CIRCLE), ENT_NONE);
    EXPECT_EQ(f.IsType(ENT_LINE), ENT_LINE);

    f.SetSubType(0);
    EXPECT_EQ(f.IsSubType(0), 0);  // the same as a mismatch
    EXPECT_EQ(f.IsSubType(FLAG_Stored), 0);

    f.SetDeleted(2);
    // FLAG_Stored gives the stored value, here 2, while a comparison that matches answers 1 and
    // not the value compared.
    EXPECT_EQ(f.IsDeleted(FLAG_Stored), 2);
    EXPECT_EQ(f.IsDeleted(1), 0);
    EXPECT_EQ(f.IsDeleted(2), 1);

    f.SetBitFlag(FLAG_EvenDistribution);
    // One of the two bits is set. With 1 as the second argument all the bits asked for must be
    // set, so the answer is 0; with 0 any one of them is enough.
    EXPECT_EQ(f.ChkBitFlag(FLAG_EvenDistribution | FLAG_TextHorizontal, 1), 0);
    EXPECT_EQ(f.ChkBitFlag(FLAG_EvenDistribution | FLAG_TextHorizontal, 0), 1);
    f.ClrBitFlag(FLAG_EvenDistribution);
    EXPECT_EQ(f.ChkBitFlag(FLAG_EvenDistribution, 0), 0);
}

TEST_F(FlagDataTest, NewFlagsTakeTheCurrentPenWorkLayerAndNextId)
{
    // The current pen and the show-points setting are only taken over when globals exists; the
    // next test sets the same state without it and gets the defaults.
    globals = new GlobalClass();
    ENT_State().linePen.SetWidth(3.0f);
    ENT_State().showPoints = 1;
    LayerClass layers;
    layers.SetWork(7);
    layerlist = &layers;
    // The counter holds the next id to give, so the new block takes 40 and leaves 41.
    CurId = 40;

    FlagData f;
    ENTU_InitFlags(&f);
    EXPECT_EQ(f.id, 40);
    EXPECT_EQ(CurId, 41);
    EXPECT_EQ(f.layerId, 7);
    EXPECT_FLOAT_EQ(f.pen.GetWidth(), 3.0f);
    EXPECT_EQ(f.displayFlags, 1);
    EXPECT_EQ(f.resolution, 2);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.displayed, 1);
    EXPECT_EQ(f.type, ENT_NONE);

    // A null block is ignored and uses up no id.
    ENTU_InitFlags(nullptr);
    EXPECT_EQ(CurId, 41);
}

TEST_F(FlagDataTest, WithoutGlobalsNewFlagsKeepTheDefaultPenAndHideThePoints)
{
    ENT_State().linePen.SetWidth(3.0f);
    ENT_State().showPoints = 1;
    FlagData f;
    ENTU_InitFlags(&f);
    // The pen width of 3 and the show-points setting are both passed over, and without a layer
    // list the layer is 0.
    EXPECT_FLOAT_EQ(f.pen.GetWidth(), 1.0f);
    EXPECT_EQ(f.displayFlags, 0);
    EXPECT_EQ(f.layerId, 0);
}

TEST_F(FlagDataTest, CopiedFlagsTakeANewIdAndAreNeverSelected)
{
    FlagData f = flagsWithId(41);
    f.selected = 1;
    f.layerId = 3;
    CurId = 100;
    FlagData copy = ENTU_CopyFlags(&f);
    EXPECT_EQ(copy.id, 100);
    EXPECT_EQ(CurId, 101);
    EXPECT_EQ(copy.selected, 0);
    EXPECT_EQ(copy.layerId, 3);

    // While a symbol is being edited, a copy goes to the layer the hook names instead of the layer
    // of its source.
    ENT_State().editingSymbol = true;
    ENT_Hooks().symbolConLayer = [] { return static_cast<unsigned short>(9); };
    EXPECT_EQ(ENTU_CopyFlags(&f).layerId, 9);
    // The copy above took id 101. A null source still yields a block with an id of its own, so
    // this one is 102.
    EXPECT_EQ(ENTU_CopyFlags(nullptr).id, 102);
}

TEST_F(FlagDataTest, EachDocumentKeepsItsOwnIdCounter)
{
    // Document A makes three entities, then document B becomes active.
    ENTU_ResetCurId();
    TestEntity a1, a2, a3;
    // The three entities took ids 1 to 3, so the exchange hands back 4 as document A's counter and
    // installs 1 for B.
    int32_t savedA = ENTU_ExchangeCurId(1);
    TestEntity b1;
    EXPECT_EQ(b1.m_flags.id, 1);
    // Closing B starts no counter over for A: A's is swapped back in.
    int32_t savedB = ENTU_ExchangeCurId(savedA);
    // B made one entity, so its counter stood at 2. Putting A's 4 back lets a4 carry on from there
    // without repeating an id of A.
    EXPECT_EQ(savedB, 2);
    TestEntity a4;
    EXPECT_EQ(a4.m_flags.id, 4);
    EXPECT_NE(a4.m_flags.id, a1.m_flags.id);

    // A file's ids raise the counter, never lower it.
    ENTU_RaiseCurId(50);
    // The argument is the largest id in use, so the counter goes one past it.
    EXPECT_EQ(CurId, 51);
    ENTU_RaiseCurId(10);
    EXPECT_EQ(CurId, 51);
    // A damaged file's largest id stops the counter instead of overflowing it.
    ENTU_RaiseCurId(INT32_MAX);
    EXPECT_EQ(CurId, INT32_MAX);
    // At the limit the entity still gets an id but the counter stays put, since adding one would
    // overflow a signed integer. From then on ids are no longer unique.
    EXPECT_EQ(TestEntity().m_flags.id, INT32_MAX);
    EXPECT_EQ(CurId, INT32_MAX);
    // A new document starts at 1.
    ENTU_ResetCurId();
    EXPECT_EQ(TestEntity().m_flags.id, 1);
}

// Which record version each file level writes, and whether the bit flags and
// the pen style travel.
struct LevelCase {
    // File level passed to Write; -1 gives the same record as the newest levels.
    short level;
    short version;
    bool bitFlags;
    bool penStyle;
};
// The record changes at levels 2 and 6: version 4 brings the bit flags, version 5 the pen style.
// Levels 1, 2, 5 and 6 stand on either side of those steps.
constexpr LevelCase kLevels[] = {
    {0, 3, false, false}, {1, 3, false, false}, {2, 4, true, false}, {5, 4, true, false},
    {6, 5, true, true},   {9, 5, true, true},   {-1, 5, true, true},
};

FlagData sampleFlags()
{
    FlagData f = flagsWithId(987654);
    f.type = ENT_DIMENSION;
    f.subType = 7;
    f.resolution = 4;
    f.groupSubType = 3;
    // Too large for one byte or for 16 bits, so a record that narrowed the owning view would not
    // give it back.
    f.owningViewId = 123456;
    f.regenDue = 1;
    f.pickMark = 2;
    f.ownerKind = 2;
    f.scratchMark = -5;
    // Needs all 16 bits of an unsigned layer id.
    f.layerId = 0xFFFE;
    f.shown = 0;
    f.deleted = 2;
    // Set on purpose: the round trip expects 0 back, which only means something if the written
    // block was selected.
    f.selected = 1;
    f.displayed = 1;
    f.locked = 1;
    f.pen.SetRGB((RGB8{10, 20, 30}));
    f.pen.SetLineStyle(5);
    f.pen.SetWidth(-0.02f);
    f.pen.SetScale(2.5f);
    // Has its top bit set, so it would turn negative if it were carried as a signed char and
    // widened.
    f.pen.SetArrowStartByte(0x83);
    f.pen.SetArrowLength(0.75f);
    f.pen.SetArrowWidth(0.375f);
    f.pen.SetPenStyleId(4);
    f.displayFlags = 5;
    f.bitFlags = FLAG_TextHorizontal | FLAG_EvenDistribution;
    return f;
}

TEST_F(FlagDataTest, RecordRoundTripsAtEveryLevelInBothForms)
{
    for (char kind : kAllKinds) {
        for (const LevelCase& c : kLevels) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << c.level);
            EXPECT_EQ(FlagData::VersionForLevel(c.level), c.version);
            const FlagData written = sampleFlags();
            Stream s;
            // Twice: the first record is read from a stream whose buffer is
            // still empty, the second from one whose buffer holds it whole.
            for (int copy = 0; copy < 2; ++copy) {
                ASSERT_EQ(written.Write(s.get(), kind, c.level), 1);
                // Reading 77 back after each record proves that Read consumed the record exactly,
                // neither stopping short nor running into what follows.
                FILEIO_write_short(s.get(), kind, 77);  // something after the record
            }
            s.rewind();
            FILEIO_read_start(s.get(), kind);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), c.version) << "first field is the version";
            s.rewind();
            for (int copy = 0; copy < 2; ++copy) {
                SCOPED_TRACE(testing::Message() << "copy " << copy);
                FlagData read;
                // The target starts with values that differ from the written ones. A field missing
                // from the record can then be told from one that was read: at level 5 the pen
                // style stays 9, at level 6 it becomes 4.
                read.pen.SetPenStyleId(9);
                read.bitFlags = FLAG_SelectedWhole;
                ASSERT_EQ(read.Read(s.get(), kind), 1);
                EXPECT_EQ(FILEIO_read_short(s.get(), kind), 77);

                EXPECT_EQ(read.type, written.type);
                EXPECT_EQ(read.subType, written.subType);
                EXPECT_EQ(read.resolution, written.resolution);
                EXPECT_EQ(read.groupSubType, written.groupSubType);
                EXPECT_EQ(read.owningViewId, written.owningViewId);
                EXPECT_EQ(read.regenDue, written.regenDue);
                EXPECT_EQ(read.pickMark, written.pickMark);
                EXPECT_EQ(read.ownerKind, written.ownerKind);
                EXPECT_EQ(read.id, written.id);
                EXPECT_EQ(read.scratchMark, written.scratchMark);
                EXPECT_EQ(read.layerId, written.layerId);
                EXPECT_EQ(read.shown, written.shown);
                EXPECT_EQ(read.deleted, written.deleted);
                EXPECT_EQ(read.selected, 0) << "selection is never read";
                EXPECT_EQ(read.displayed, written.displayed);
                EXPECT_EQ(read.locked, written.locked);
                EXPECT_EQ(read.displayFlags, written.displayFlags);
                EXPECT_EQ(read.pen.GetRGB(), written.pen.GetRGB());
                EXPECT_EQ(read.pen.GetLineStyle(), 5);
                EXPECT_FLOAT_EQ(read.pen.GetWidth(), -0.02f);
                EXPECT_FLOAT_EQ(read.pen.GetScale(), 2.5f);
                EXPECT_EQ(read.pen.ArrowStartByte(), 0x83);
                EXPECT_EQ(read.pen.ArrowEndByte(), written.pen.ArrowEndByte());
                EXPECT_FLOAT_EQ(read.pen.GetArrowLength(), 0.75f);
                EXPECT_FLOAT_EQ(read.pen.GetArrowWidth(), 0.375f);
                EXPECT_EQ(read.pen.GetPenStyle(), c.penStyle ? 4 : 9);
                if (c.bitFlags) {
                    // A record with bit flags replaces the whole set, so the preset
                    // FLAG_SelectedWhole has to be gone.
                    EXPECT_EQ(read.bitFlags, written.bitFlags);
                } else {
                    // A record without bit flags keeps the preset ones, and Read adds
                    // FLAG_IgnoreViewScale to them.
                    EXPECT_EQ(read.bitFlags, FLAG_SelectedWhole | FLAG_IgnoreViewScale);
            }
            }
        }
    }
}

// Older versions: 1 and 2 have a one-byte owning view, 1 no display flags.
void writeOldRecord(FileStream file, char kind, short version)
{
    // The fields have no tags, so this order is the format itself and has to stay in step with
    // what Read expects for versions 1 and 2.
    FILEIO_write_start(file, kind, "FlagData");
    FILEIO_write_short(file, kind, version);
    for (char c : {char(ENT_LINE), char(3), char(1), char(0)}) FILEIO_write_char(file, kind, c);
    // A negative value checks the sign: the byte must widen to -2, not to 254.
    FILEIO_write_char(file, kind, char(-2));  // owning view as a char
    for (char c : {char(0), char(0), char(0)}) FILEIO_write_char(file, kind, c);
    FILEIO_write_long(file, kind, 55);
    FILEIO_write_short(file, kind, 0);
    FILEIO_write_short(file, kind, 4);
    for (char c : {char(1), char(0), char(1), char(1), char(0)}) FILEIO_write_char(file, kind, c);
    kxLineFont().Write(file, kind, 5);
    if (version >= 2) FILEIO_write_char(file, kind, 1);
    FILEIO_write_end(file, kind);
    FILEIO_write_short(file, kind, 77);
}

TEST_F(FlagDataTest, OldRecordsReadWithACharOwningViewAndWithoutDisplayFlags)
{
    for (char kind : kAllKinds) {
        for (short version : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " version " << version);
            Stream s;
            writeOldRecord(s.get(), kind, version);
            s.rewind();
            FlagData f;
            // A preset unlike the written 1 shows the difference between the versions: version 2
            // overwrites it with 1, version 1 has no such field and leaves the 4.
            f.displayFlags = 4;
            ASSERT_EQ(f.Read(s.get(), kind), 1);
            EXPECT_EQ(f.owningViewId, -2);
            EXPECT_EQ(f.id, 55);
            EXPECT_EQ(f.layerId, 4);
            EXPECT_EQ(f.displayFlags, version >= 2 ? 1 : 4);
            EXPECT_TRUE(f.ChkBitFlag(FLAG_IgnoreViewScale, 1));
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 77);
        }
    }
}

TEST_F(FlagDataTest, BadVersionsAndCutRecordsFailWithEveryFieldUnchanged)
{
    for (char kind : kAllKinds) {
        // Versions 1 to 5 can be read, so 0 and 6 lie just outside the range on either side.
        for (short version : {0, 6, -1}) {
            Stream s;
            FILEIO_write_start(s.get(), kind, "FlagData");
            FILEIO_write_short(s.get(), kind, version);
            FILEIO_write_end(s.get(), kind);
            s.rewind();
            FlagData f = sampleFlags();
            EXPECT_EQ(f.Read(s.get(), kind), 0);
            EXPECT_EQ(f.id, sampleFlags().id);
        }
        Stream whole;
        // Level 9 writes version 5, so both the pen style and the bit flags are in the record that
        // gets cut.
        sampleFlags().Write(whole.get(), kind, 9);
        const std::string bytes = whole.bytes();
        // Cut in the fixed fields, in the pen and in the last fields: the
        // fields read before the cut are given back too.
        for (size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 12}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " cut at " << cut);
            Stream s;
            Stream::fill(s, bytes.substr(0, cut));
            // The fields set here differ from those in sampleFlags, for example id 3 against
            // 987654, so any value left over from the failed read would show.
            FlagData f = flagsWithId(3);
            f.type = ENT_CIRCLE;
            f.layerId = 12;
            f.owningViewId = -4;
            f.scratchMark = 9;
            f.pen.SetRGB((RGB8{1, 2, 3}));
            f.pen.SetLineStyle(2);
            f.displayFlags = 0;
            f.bitFlags = FLAG_SelectedWhole;
            const FlagData before = f;
            // A failed Read must be all or nothing: the caller's block keeps its own values even
            // for fields that were complete before the cut.
            EXPECT_EQ(f.Read(s.get(), kind), 0);
            EXPECT_EQ(f.id, 3);
            EXPECT_EQ(f.type, before.type);
            EXPECT_EQ(f.layerId, before.layerId);
            EXPECT_EQ(f.owningViewId, before.owningViewId);
            EXPECT_EQ(f.scratchMark, before.scratchMark);
            EXPECT_EQ(f.ownerKind, before.ownerKind);
            EXPECT_EQ(f.pen.GetRGB(), before.pen.GetRGB());
            EXPECT_EQ(f.pen.GetLineStyle(), 2);
            EXPECT_EQ(f.displayFlags, 0);
            EXPECT_EQ(f.bitFlags, FLAG_SelectedWhole);
        }
    }
    FlagData f;
    // A null stream makes both calls report failure with 0.
    EXPECT_EQ(f.Write(nullptr, 11, 9), 0);
    EXPECT_EQ(f.Read(nullptr, 11), 0);
}

}  // namespace
