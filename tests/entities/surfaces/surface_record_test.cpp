// The free-form surface's record: versions by file level, compact files,
// damaged and foreign records, bodies from the document's kernel block, and
// a second save that writes what the first one did.
#include <memory>
#include <string>

#include "base/prefs.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "surface_test_support.h"

namespace {

// Preferences of the test's own, with "CompactFile" as given.
class Prefs {
public:
    // Swaps the global prefs for an own set for as long as this object lives. The old pointer is
    // saved in the initialiser, before the body replaces it.
    explicit Prefs(bool compact) : m_saved(prefs)
    {
        m_own = std::make_unique<UserPrefs>();
        m_own->fileGroup->current.CompactFile = compact;
        prefs = m_own.get();
    }
    // The body runs before m_own is destroyed, so prefs has left the own set by the time that set
    // is freed.
    ~Prefs() { prefs = m_saved; }

private:
    UserPrefs* m_saved;
    std::unique_ptr<UserPrefs> m_own;
};

// The record's fields up to the facets, as the reader sees them.
struct Head {
    // Kept in the order in which readHead takes them from the stream: a short, then three longs.
    short version = 0;
    long vertices = 0, normals = 0, facets = 0;
};

// Reads only the start of the record and rewinds before and after, so the same stream can then go
// to a full read. The size comes first and has to be consumed before the version.
Head readHead(RecordStream& s, char kind)
{
    s.rewind();
    Head h;
    FILEIO_GetDataSize(s.get(), kind);
    h.version = FILEIO_read_short(s.get(), kind);
    h.vertices = FILEIO_read_long(s.get(), kind);
    h.normals = FILEIO_read_long(s.get(), kind);
    h.facets = FILEIO_read_long(s.get(), kind);
    s.rewind();
    return h;
}

// Writes the surface's record then the marker 4321.
void writeRecord(ASurfClass& s, RecordStream& out, char kind, short level)
{
    // An ASSERT leaves only this helper, which is why the function returns nothing. The calling
    // test carries on after a failure here.
    ASSERT_EQ(s.WriteOther(out.get(), kind, level), ENT_IO_DONE);
    FILEIO_write_short(out.get(), kind, 4321);
    out.rewind();
}

// Reads the surface, then the marker. The 4321 comes out right only if the reader stopped exactly
// at the record's end, so each use also checks the length consumed.
short readRecord(ASurfClass& s, RecordStream& in, char kind)
{
    const short result = s.ReadOther(in.get(), kind);
    EXPECT_EQ(FILEIO_read_short(in.get(), kind), 4321) << "the next record does not read";
    return result;
}

}  // namespace

TEST_F(SurfaceTest, EachFileLevelWritesItsRecordVersionAndFacetForm)
{
    Prefs p(false);
    const struct {
        short level;
        short version;
        // Whether the reader takes the facets. A level 2 file does contain them, as the count in
        // its head shows, but reading it back gives a surface with none.
        bool facetsKept;
        bool bodyInRecord;
    } cases[] = {{2, 1, false, false}, {4, 2, true, false}, {6, 3, true, true}};
    for (const auto& c : cases)
        for (char kind : kRecordKinds) {
            auto s = bicubicSurface();
            ASSERT_EQ(s->CalcFacets(), 1);
            // Noted from the surface that is written, to compare with what is read back.
            const long faces = s->Facets()->NumFaces();
            RecordStream out;
            writeRecord(*s, out, kind, c.level);
            const Head h = readHead(out, kind);
            EXPECT_EQ(h.version, c.version) << "level " << c.level << " kind " << int(kind);
            EXPECT_GT(h.facets, 0);
            ASurfClass back;
            EXPECT_EQ(readRecord(back, out, kind), ENT_IO_DONE);
            EXPECT_EQ(back.Facets()->NumFaces(), c.facetsKept ? faces : 0) << "level " << c.level;
            // Bodies travel in the document streams, whose records are sized.
            const bool body = c.bodyInRecord && (kind == 1 || kind == 2);
            EXPECT_EQ(GEI_GetEntity(&back) != nullptr, body) << "level " << c.level << " kind " << int(kind);
            // Pending means that the body is still to come from elsewhere. It depends on the
            // record's version alone: at level 6 it is false in every stream kind, also in those
            // where no body was read.
            EXPECT_EQ(back.Surf().bodyPending, !c.bodyInRecord) << "level " << c.level;
        }
}

TEST_F(SurfaceTest, AnOldRecordTakesItsBodyFromTheDocumentsKernelBlockAndFacetsFromIt)
{
    Prefs p(false);
    for (char kind : {char(1), char(2)}) {
        EntListClass written;
        auto* original = bicubicSurface().release();
        original->CalcFacets();
        written.Insert(original);
        RecordStream out;
        // The record goes first and the kernel block second. The reading half below takes them in
        // that same order from one stream.
        original->WriteOther(out.get(), kind, 2);
        GEI_EmbedAcisData(out.get(), kind, written, 1);
        out.rewind();

        EntListClass* savedList = thelist;
        EntListClass loaded;
        // The kernel block's read is given no list, so the list with the waiting surface is made
        // the current one first.
        thelist = &loaded;
        auto* back = new ASurfClass();
        ASSERT_EQ(back->ReadOther(out.get(), kind), ENT_IO_DONE);
        // After the record alone there is no body, only the note that one is pending. The surface
        // must be in the list before the block is read.
        EXPECT_EQ(GEI_GetEntity(back), nullptr) << "the marker is never a body";
        EXPECT_TRUE(back->Surf().bodyPending);
        loaded.Insert(back);
        ASSERT_EQ(GEI_ReadEmbeddedAcisData(out.get(), kind, nullptr), 1);
        ASSERT_NE(GEI_GetEntity(back), nullptr) << int(kind);
        EXPECT_EQ(back->CheckDisplayStatus(), 1);
        EXPECT_EQ(back->Surf().kernelState, 0);
        // The record had facets, but they are not used at this level. The surface stays without
        // any until CalcFacets makes them from the body that arrived.
        EXPECT_EQ(back->Facets()->NumFaces(), 0) << "the file's facets were not taken";
        EXPECT_EQ(back->CalcFacets(), 1) << "the facets are made from the body";
        // Put back before loaded goes out of scope at the end of the turn, as thelist would
        // otherwise point to a dead list.
        thelist = savedList;
    }
}

TEST_F(SurfaceTest, AnOldRecordWhoseBodyNeverCameIsMarkedUnbuiltAndNotRegenerated)
{
    Prefs p(false);
    auto s = bicubicSurface();
    RecordStream out;
    // Level 4 gives a version 2 record, which leaves its body pending, and no kernel block follows
    // it here.
    writeRecord(*s, out, 2, 4);
    ASurfClass back;
    ASSERT_EQ(readRecord(back, out, 2), ENT_IO_DONE);
    // Asking for display points is what settles the matter: the surface goes from pending to state
    // 3, and no body is made for it.
    back.CalcDisplayPts(1, 0);
    EXPECT_EQ(back.Surf().kernelState, 3);
    EXPECT_FALSE(back.Surf().bodyPending);
    EXPECT_EQ(GEI_GetEntity(&back), nullptr);
}

TEST_F(SurfaceTest, ACompactFileLeavesOutOnlyTheBodiesItCanRebuild)
{
    Prefs p(true);
    const struct {
        const char* what;
        // The body is left out only when everything agrees: a parent, no child, a kind other than
        // plain, state 0 and no regeneration due. Each row after the first breaks one of these and
        // must keep its body.
        bool parent, child;
        unsigned char subKind;
        unsigned char kernelState;
        unsigned char regenDue;
        bool bodyKept;
    } cases[] = {
        {"one parent and no child", true, false, ASURF_SKIN, 0, 0, false},
        {"parents and a child", true, true, ASURF_SKIN, 0, 0, true},
        {"a plain surface", true, false, ASURF_PLAIN, 0, 0, true},
        {"the last regeneration failed", true, false, ASURF_SKIN, 3, 0, true},
        {"due for regeneration", true, false, ASURF_SKIN, 0, 1, true},
        {"no parent", false, false, ASURF_SKIN, 0, 0, true},
    };
    for (const auto& c : cases)
        for (char kind : {char(1), char(2)}) {
            auto s = bicubicSurface();
            s->CalcFacets();
            // The body is always the bicubic's. Only the flags and links set here differ, and the
            // writer decides by them.
            s->m_flags.subType = c.subKind;
            s->Surf().kernelState = c.kernelState;
            s->m_flags.regenDue = c.regenDue;
            // Two lines serve as parent and child, since the cases turn on whether such links
            // exist and not on the geometry.
            LineClass parent(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), child(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
            if (c.parent) LINK_AddPCLink(&parent, s.get(), LINK_DATA, 0, 1);
            if (c.child) LINK_AddPCLink(s.get(), &child, LINK_DATA, 0, 1);
            RecordStream out;
            writeRecord(*s, out, kind, 6);
            const Head h = readHead(out, kind);
            // The facets were calculated above, so counts of zero show that they were left out on
            // purpose and not merely missing. A sum is enough, as counts are not negative.
            EXPECT_EQ(h.vertices + h.normals + h.facets, 0) << c.what << ": a compact file has no facets";
            ASurfClass back;
            EXPECT_EQ(readRecord(back, out, kind), ENT_IO_DONE) << c.what;
            EXPECT_EQ(GEI_GetEntity(&back) != nullptr, c.bodyKept) << c.what << " kind " << int(kind);
            EXPECT_EQ(back.Facets()->NumFaces(), 0) << c.what;
            // A body left out is no failure. State 0 tells it apart from the state 3 of a surface
            // whose body was lost.
            if (!c.bodyKept) {
                EXPECT_EQ(back.Surf().kernelState, 0) << c.what << ": rebuilt at its regeneration";
            }
            // The links go before the line and surface objects at their ends do, so none of them
            // is destroyed with a link still attached.
            LINK_RemoveLinks(s.get(), 0, 0);
            LINK_RemoveLinks(&parent, 0, 0);
            LINK_RemoveLinks(&child, 0, 0);
        }
}

TEST_F(SurfaceTest, ARecordOfAnUnknownVersionIsSkippedAndTheNextRecordReads)
{
    // The versions written at the file levels are 1 to 3, so 0, 4 and 99 lie on both sides of that
    // range.
    for (char kind : kRecordKinds)
        for (short version : {0, 4, 99}) {
            RecordStream out;
            // Marks where the record starts. Its size can be filled in only after the contents
            // have been written.
            const long at = FILEIO_GetDataPos(out.get(), kind);
            FILEIO_write_short(out.get(), kind, version);
            FILEIO_write_double(out.get(), kind, 1.5);
            FILEIO_SetDataSize(out.get(), kind, at);
            FILEIO_write_short(out.get(), kind, 4321);
            out.rewind();
            ASurfClass back;
            // Only these two kinds have sized records, which lets the reader jump over contents it
            // cannot interpret. For the others the result is checked, but not the position of the
            // next record.
            if (kind == 1 || kind == 2) {
                EXPECT_EQ(readRecord(back, out, kind), ENT_IO_SKIPPED) << version;
            } else {
                EXPECT_EQ(back.ReadOther(out.get(), kind), ENT_IO_SKIPPED) << version;
            }
            // The record held 1.5 after its version. R7 still at its default shows that an unknown
            // version is refused before its values reach the surface.
            EXPECT_DOUBLE_EQ(back.Block().R7, 1e-6) << "the surface keeps its defaults";
        }
}

TEST_F(SurfaceTest, ABodyBlockOfAnotherKernelOrDamagedLeavesTheSurfaceUnbuiltAndTheNextRecordReads)
{
    Prefs p(false);
    const struct {
        const char* what;
        const char* block;
    } cases[] = {
        {"another kernel's text", "700 0 1 0\n@7 unknown 14 ACIS 7.0 NT 24\nbody $1 -1 $-1 $2 $-1 $-1 #\n"},
        {"damaged bytes", "\x01\x02garbage that is no body block at all"},
    };
    for (const auto& c : cases)
        for (char kind : {char(1), char(2)}) {
            auto s = bicubicSurface();
            RecordStream out;
            // The record as the writer makes it, the body block swapped for
            // a foreign or damaged one of its own size field.
            const long at = FILEIO_GetDataPos(out.get(), kind);
            // Fields 1 to 18 of a version 3 record without facets.
            FILEIO_write_short(out.get(), kind, 3);
            // The counts of vertices, normals and facets, all zero, so no facet data follows.
            for (int i = 0; i < 3; ++i) FILEIO_write_long(out.get(), kind, 0);
            FILEIO_write_long(out.get(), kind, 0);
            FILEIO_write_long(out.get(), kind, -1);
            for (int i = 0; i < 4; ++i) FILEIO_write_long(out.get(), kind, 0);
            Pt3D(1, 0, 0).Write(out.get(), kind);
            Pt3D(0, 1, 0).Write(out.get(), kind);
            // Seven equal values, R7 among them. The 0.25 differs from the default of 1e-6, so
            // finding it at the end proves that the parameters were read.
            for (int i = 0; i < 7; ++i) FILEIO_write_double(out.get(), kind, 0.25);
            FILEIO_write_char(out.get(), kind, 0);
            FILEIO_write_char(out.get(), kind, 2);
            FILEIO_write_char(out.get(), kind, 1);
            FILEIO_write_pointer(out.get(), kind, 0);
            FILEIO_write_pointer(out.get(), kind, 1);
            FILEIO_write_char(out.get(), kind, 0);
            FILEIO_write_short(out.get(), kind, 1);
            // The body block has its own size inside the record's. A reader that cannot use the
            // block can then still find the end of it.
            const long body = FILEIO_GetDataPos(out.get(), kind);
            FILEIO_write_string(out.get(), kind, std::string(c.block));
            // The inner size is closed first, then the outer one, which has to cover the block as
            // well.
            FILEIO_SetDataSize(out.get(), kind, body);
            FILEIO_SetDataSize(out.get(), kind, at);
            FILEIO_write_short(out.get(), kind, 4321);
            out.rewind();
            ASurfClass back;
            EXPECT_EQ(readRecord(back, out, kind), ENT_IO_DONE) << c.what;
            // The read itself succeeds and the loss shows only in the state: 3, no body, and the
            // parameters still in place.
            EXPECT_EQ(back.Surf().kernelState, 3) << c.what;
            EXPECT_EQ(GEI_GetEntity(&back), nullptr) << c.what;
            EXPECT_DOUBLE_EQ(back.Block().R7, 0.25) << c.what << ": the parameters are kept";
        }
}

TEST_F(SurfaceTest, SavedReopenedAndSavedAgainTheRecordKeepsItsFaceIdsAndColours)
{
    Prefs p(false);
    for (char kind : {char(1), char(2)}) {
        auto s = bicubicSurface();
        s->CalcFacets();
        RecordStream first;
        ASSERT_EQ(s->WriteOther(first.get(), kind, 6), ENT_IO_DONE);
        first.rewind();
        ASurfClass back;
        ASSERT_EQ(back.ReadOther(first.get(), kind), ENT_IO_DONE);
        RecordStream second;
        ASSERT_EQ(back.WriteOther(second.get(), kind, 6), ENT_IO_DONE);
        // Compares the two streams byte for byte, so a field that is read but not written back, or
        // written differently, shows up even if no test names it.
        EXPECT_TRUE(first.bytes() == second.bytes()) << "the second save differs, kind " << int(kind);
        qozList a(static_cast<long>(sizeof(long)), 10), b(static_cast<long>(sizeof(long)), 10);
        GEI_GetEntityIds(s.get(), 1, &a);
        GEI_GetEntityIds(&back, 1, &b);
        // The counts must agree before the loop, which uses positions of the first list in both.
        // Ids are compared in order, not just as a set.
        ASSERT_EQ(a.Count(), b.Count());
        for (long i = 0; i < a.Count(); ++i)
            EXPECT_EQ(*static_cast<long*>(a.Data(i)), *static_cast<long*>(b.Data(i)));
    }
}

TEST_F(SurfaceTest, FacetCountsBeyondTheRecordAreRefusedAndTheRecordPassedOver)
{
    for (char kind : {char(1), char(2)}) {
        RecordStream out;
        const long at = FILEIO_GetDataPos(out.get(), kind);
        FILEIO_write_short(out.get(), kind, 1);
        // The counts claim a hundred million vertices, one normal and one facet, while only twelve
        // floats follow at the end of the record.
        for (long n : {100000000L, 1L, 1L}) FILEIO_write_long(out.get(), kind, n);
        for (int i = 0; i < 6; ++i) FILEIO_write_long(out.get(), kind, 0);
        Pt3D(1, 0, 0).Write(out.get(), kind);
        Pt3D(0, 1, 0).Write(out.get(), kind);
        for (int i = 0; i < 7; ++i) FILEIO_write_double(out.get(), kind, 0.5);
        for (int i = 0; i < 3; ++i) FILEIO_write_char(out.get(), kind, 0);
        for (int i = 0; i < 12; ++i) FILEIO_write_float(out.get(), kind, 1.0f);
        FILEIO_SetDataSize(out.get(), kind, at);
        FILEIO_write_short(out.get(), kind, 4321);
        out.rewind();
        ASurfClass back;
        // The read still ends as done and the marker reads. The wrong counts cost the surface its
        // facets and its body, not the rest of the file.
        EXPECT_EQ(readRecord(back, out, kind), ENT_IO_DONE);
        EXPECT_EQ(back.Surf().kernelState, 3);
        EXPECT_EQ(back.Facets()->NumFaces(), 0);
    }
}
