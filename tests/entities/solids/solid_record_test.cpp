// The solid's record: versions by export flavour, the fields of each
// version, compact files, old records, damaged sizes and kernel blocks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/prefs.h"
#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "solid_fixture.h"

namespace {

using solid_testing::SolidTest;

// Writes solids to temporary streams and reads them back, at every version the flavours select and
// at some versions written directly. fullSolid fills the fields with distinct values, so a field
// that is lost or read out of its place shows up against the expected defaults. The later tests
// patch the bytes of a finished record, its version, a count or the body's mark, and check that
// the reader refuses, skips or carries on and where it leaves the stream. File preferences are
// swapped for the fixture's own, with compact files off unless a test turns them on.
class SolidRecordTest : public SolidTest {
protected:
    void SetUp() override
    {
        SolidTest::SetUp();
        savedPrefs = prefs;
        prefs = &ownPrefs;
        setCompact(false);
    }
    void TearDown() override
    {
        // Put back before the fixture goes, because ownPrefs is a member and dies with it.
        prefs = savedPrefs;
        SolidTest::TearDown();
    }
    void setCompact(bool on) { ownPrefs.fileGroup->current.CompactFile = on; }

    // A stream holding what `write` put there, read back from its start.
    struct Stream {
        FILE* f = std::tmpfile();
        // The stream closes its file when it goes out of scope, and a temporary file is then
        // removed. Pass it by reference: a copy would close the same file twice.
        ~Stream() { std::fclose(f); }
        // The seek also does duty between writing and reading, since C requires a positioning call
        // when a stream changes from one to the other.
        void rewind() { std::fseek(f, 0, SEEK_SET); }
    };
    // Steps over the size field, which comes first in the record, to the version behind it. Leaves
    // the stream at its start, ready for readBack.
    static short versionOf(Stream& s, char kind)
    {
        s.rewind();
        FILEIO_GetDataSize(s.f, kind);
        const short v = FILEIO_read_short(s.f, kind);
        s.rewind();
        return v;
    }
    // A plain solid (sub-type 16) with a block's body and every kind of
    // field filled.
    std::unique_ptr<SolidClass> fullSolid()
    {
        auto s = block(Pt3D(1, 2, 3), 2, 3, 4, 16);
        SolidStruct& d = s->data;
        d.firstRefId = 11, d.secondRefId = 12;
        for (int i = 0; i < 6; ++i) d.options[i] = static_cast<int16_t>(i + 1);
        // Replaces the 2, 3 and 4 that the block was made from; the body is already built, so its
        // volume stays 24.
        for (int i = 0; i < 10; ++i) d.values[i] = 0.5 + i;
        d.longs[0] = 21, d.longs[1] = 22, d.longs[2] = 23, d.longs[3] = 24;
        // The points differ in every coordinate, which makes an exchange of two of them visible.
        for (int i = 0; i < 4; ++i) d.points[i] = Pt3D(i, i + 0.25, i + 0.5);
        d.isoU = 3, d.isoV = 4;
        auto& r = *(d.misc = std::make_unique<std::vector<SolidMiscClass>>());
        SolidMiscClass m;
        m.id = 5, m.values[0] = 1, m.values[1] = 2, m.values[2] = 3, m.values[3] = 4, m.values[4] = 5;
        m.longs[2] = 7, m.flags[0] = 1, m.flags[1] = -1;
        r.push_back(m);
        FeatureClues c;
        c.clue.point1 = Pt3D(1, 2, 3), c.clue.value = 4.5, c.clue.type = 1, c.clue.id = 99, c.clue.count = 6;
        AddClues(s.get(), c);
        // Five letters and the terminator.
        d.text1.reset(new char[6]), std::strcpy(d.text1.get(), "first");
        d.materialId = 7, d.density = 2.5;
        d.faceColours[3] = RGB8{10, 20, 30};
        return s;
    }
    // The sub-type is set before the read because it steers what ReadOther does, as the sweep
    // profile and hole tests show. The stream is left where the reader stopped, so callers can
    // check that position.
    static std::unique_ptr<SolidClass> readBack(Stream& s, char kind, short* result, unsigned char subType = 16)
    {
        s.rewind();
        auto r = std::make_unique<SolidClass>();
        r->m_flags.SetSubType(subType);
        *result = r->ReadOther(s.f, kind);
        return r;
    }
    // Gives -1 when the bridge reports no closed volume, so that a missing body cannot pass as an
    // empty one.
    static double volume(const SolidClass* s)
    {
        double v = 0;
        return GEI_ClosedVolume(s, &v) ? v : -1;
    }

    UserPrefs ownPrefs;
    UserPrefs* savedPrefs = nullptr;
};

// Pairs an export flavour with the record version it must produce.
struct FlavourCase {
    short flavour;
    short version;
};

TEST_F(SolidRecordTest, EachFlavourWritesItsVersionAndReadsBackEqual)
{
    // Several flavours share a version: 6, 8 and the negative ones give 11, while 9 and 10 give
    // 17. Versions 8 and 12 come from no flavour listed here; OldVersionsReadTheirOwnFields writes
    // them directly.
    const FlavourCase cases[] = {{0, 3},  {1, 4},  {2, 6},  {3, 9},  {4, 10},  {5, 10},
                                 {6, 11}, {8, 11}, {-1, 11}, {-7, 11}, {9, 17}, {10, 17}};
    for (char kind : {char(1), char(2)}) {
        for (const FlavourCase& c : cases) {
            auto s = fullSolid();
            Stream out;
            ASSERT_EQ(s->WriteOther(out.f, kind, c.flavour), ENT_IO_DONE);
            // The writer's end position. The reader must stop at the same place, or whatever
            // follows the record in a file would be read from the wrong offset.
            const long end = std::ftell(out.f);
            ASSERT_EQ(versionOf(out, kind), c.version) << "flavour " << c.flavour;
            short result = 0;
            auto r = readBack(out, kind, &result);
            const std::string what = "flavour " + std::to_string(c.flavour) + " kind " + std::to_string(kind);
            ASSERT_EQ(result, ENT_IO_DONE) << what;
            EXPECT_EQ(std::ftell(out.f), end) << what << ": the reader stands at the record's end";
            // From here on each check names the first version that holds the field; below it the
            // reader must leave the default. Flavour 3 writes version 9, so options[5], which
            // starts at 12, reads back as 0, while the clues, which start at 6, are there.
            const short v = c.version;
            EXPECT_EQ(r->data.firstRefId, 11) << what;
            EXPECT_EQ(r->data.options[3], 4) << what;
            EXPECT_EQ(r->data.values[6], 6.5) << what;
            EXPECT_EQ(r->data.options[5], v >= 12 ? 6 : 0) << what;
            EXPECT_EQ(r->data.longs[2], v >= 13 ? 23 : 0) << what;
            EXPECT_EQ(r->data.faceColours.size(), v >= 15 ? 1u : 0u) << what;
            EXPECT_EQ(r->data.values[9], v >= 16 ? 9.5 : 0) << what;
            // The default of this field is -1 and not 0.
            EXPECT_EQ(r->data.longs[0], v >= 17 ? 21 : -1) << what;
            ASSERT_EQ(r->MiscCount(), 1) << what;
            EXPECT_EQ(r->data.misc->front().flags[1], -1) << what;
            EXPECT_EQ(r->data.misc->front().values[4], v >= 9 ? 5 : 0) << what;
            EXPECT_EQ(r->data.faceIds, v >= 4 ? s->data.faceIds : std::vector<long>{}) << what;
            EXPECT_EQ(r->data.clues ? r->data.clues->size() : 0u, v >= 6 ? 1u : 0u) << what;
            if (v >= 6) {
                EXPECT_EQ(r->data.clues->front().id, 99) << what;
            }
            EXPECT_EQ(r->data.text1 != nullptr, v >= 8) << what;
            if (v >= 8) {
                EXPECT_STREQ(r->data.text1.get(), "first") << what;
            }
            EXPECT_EQ(r->data.materialId, v >= 10 ? 7 : 0xFFFF) << what;
            EXPECT_EQ(GEI_GetEntity(r.get()) != nullptr, v >= 11) << what;
            if (v >= 11) {
                // The body is the block of 2 by 3 by 4.
                EXPECT_NEAR(volume(r.get()), 24, 1e-9) << what;
            }
        }
    }
}

TEST_F(SolidRecordTest, FlavourZeroRegeneratesTheSolidParentsFirst)
{
    auto parent = block(Pt3D(0, 0, 0), 2, 2, 2);
    auto child = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    LINK_AddPCLink(parent.get(), child.get(), LINK_SOLID_FILLET, 1, LINK_CLASS_ORDINARY);
    // Takes the parent's body away and marks it due, so that a body found after the write can only
    // have been built during it.
    GEI_Delete(parent.get());
    parent->m_flags.SetRegenDue(1);
    Stream out;
    // The record itself is not read back; what counts is the effect of the write on the parent.
    child->WriteOther(out.f, 2, 0);
    EXPECT_NE(GEI_GetEntity(parent.get()), nullptr) << "the parent was rebuilt";
    EXPECT_EQ(parent->m_flags.regenDue, 0);
    // The link is taken out while both solids still exist.
    LINK_RemoveLinks(child.get(), 0, 0);
}

TEST_F(SolidRecordTest, CompactFilesLeaveOutFacetsAndPrimitiveBodies)
{
    setCompact(true);
    auto plain = block(Pt3D(0, 0, 0), 1, 2, 3, 16);
    auto primitive = block(Pt3D(0, 0, 0), 1, 2, 3);
    // Both get facets first, so that the zero counts below come from the compact setting and not
    // from a lack of facets.
    for (SolidClass* s : {plain.get(), primitive.get()}) s->CalcFacets();
    ASSERT_NE(plain->data.facets, nullptr);
    for (SolidClass* s : {plain.get(), primitive.get()}) {
        Stream out;
        s->WriteOther(out.f, 2, 10);
        out.rewind();
        // The size and the version are stepped over to reach the three facet counts behind them.
        FILEIO_GetDataSize(out.f, 2);
        FILEIO_read_short(out.f, 2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(FILEIO_read_long(out.f, 2), 0) << "facet count " << i;
        short result = 0;
        auto r = readBack(out, 2, &result, s->SubType());
        ASSERT_EQ(result, ENT_IO_DONE);
        EXPECT_TRUE(r->data.facets == nullptr || r->data.facets->NumFaces() == 0) << "facet marker 0";
        // A primitive's body can be built again from its definition, so a compact file drops it;
        // the plain solid has no such definition here and keeps its body.
        EXPECT_EQ(GEI_GetEntity(r.get()) != nullptr, s == plain.get()) << int(s->SubType());
    }
    // The same primitive written in full, to show that both facets and body come back when compact
    // files are off.
    setCompact(false);
    Stream out;
    primitive->WriteOther(out.f, 2, 10);
    short result = 0;
    auto r = readBack(out, 2, &result, primitive->SubType());
    ASSERT_NE(r->data.facets, nullptr);
    EXPECT_EQ(r->data.facets->NumFaces(), primitive->data.facets->NumFaces()) << "the facet list read back";
    EXPECT_EQ(r->data.facetDue, primitive->data.facetDue);
    EXPECT_NE(GEI_GetEntity(r.get()), nullptr);
}

TEST_F(SolidRecordTest, OldVersionsReadTheirOwnFields)
{
    struct Case {
        short version;
        bool texts, material, fourthValues, points, longs56;
    };
    // longs56 is false in every row because those values start at version 13. From 8 to 9 the
    // fourth values are added, and by 12 the material, the points and the later options.
    const Case cases[] = {{8, true, false, false, false, false},
                          {9, true, false, true, false, false},
                          {12, true, true, true, true, false}};
    for (char kind : {char(1), char(2)}) {
        for (const Case& c : cases) {
            auto s = fullSolid();
            Stream out;
            // Calls the record writer itself, since WriteOther chooses the version from a flavour
            // and has none for 8 or 12.
            SOLID_WriteRecord(s.get(), out.f, kind, c.version);
            short result = 0;
            auto r = readBack(out, kind, &result);
            ASSERT_EQ(result, ENT_IO_DONE) << c.version;
            EXPECT_EQ(r->data.text1 != nullptr, c.texts) << c.version;
            EXPECT_EQ(r->data.materialId != 0xFFFF, c.material) << c.version;
            // fullSolid puts 4 here, so a zero means that the version did not hold the value.
            EXPECT_EQ(r->data.misc->front().values[3] != 0, c.fourthValues) << c.version;
            EXPECT_EQ(r->data.points[3] == s->data.points[3], c.points) << c.version;
            EXPECT_EQ(r->data.options[4] == 5, c.points) << c.version;
            EXPECT_EQ(r->data.longs[2] == 23, c.longs56) << c.version;
        }
    }
}

// Collects the failed expressions in a static list, because the handler below captures nothing and
// needs somewhere to put them.
std::vector<std::string>& assertions()
{
    static std::vector<std::string> seen;
    return seen;
}

TEST_F(SolidRecordTest, ASweepProfileGetsAValidSecondWord)
{
    QOZ_SetAssertionHandler([](const char*, unsigned, const char* e) { assertions().push_back(e); });
    // The word 0 becomes 1 silently, 7 becomes 1 with one assertion, and 2 is a valid word and
    // stays.
    for (short word : {0, 7, 2}) {
        // Cleared before the write, so the count below covers writing and reading together.
        assertions().clear();
        auto s = fullSolid();
        s->m_flags.SetSubType(3);
        s->data.options[1] = word;
        Stream out;
        s->WriteOther(out.f, 2, 10);
        short result = 0;
        auto r = readBack(out, 2, &result, 3);
        EXPECT_EQ(r->data.options[1], word == 2 ? 2 : 1) << word;
        EXPECT_EQ(assertions().size(), word == 7 ? 1u : 0u) << word;
        if (word == 7) {
            EXPECT_EQ(assertions().front(), "data.S2 == 0");
        }
    }
    // The handler is process-wide, so it is taken out again before other tests run.
    QOZ_SetAssertionHandler(nullptr);
}

TEST_F(SolidRecordTest, AnOldHoleGoesUpToTheNextFace)
{
    auto s = fullSolid();
    s->m_flags.SetSubType(213);
    s->data.options[2] = 0;
    Stream out;
    s->WriteOther(out.f, 2, 10);
    out.rewind();
    // Read without readBack, because the creation build has to be set on the solid before
    // ReadOther looks at it.
    SolidClass r;
    r.m_flags.SetSubType(213);
    r.m_creationBuild = 80;
    ASSERT_EQ(r.ReadOther(out.f, 2), ENT_IO_DONE);
    EXPECT_EQ(r.data.options[2], 2);
    // After the conversion the solid counts as made by the current build, so the change is not
    // applied to it a second time.
    EXPECT_EQ(r.m_creationBuild, ModelingVersion);
}

TEST_F(SolidRecordTest, PerFaceCountsAreCheckedBeforeAnythingIsAllocated)
{
    // A bodiless solid with n records; the count field is found as the
    // 32-bit value n directly before the first record's three doubles.
    struct Case {
        long written;   // records written
        long claimed;   // the count the record says
        short result;
    };
    // A million records are accepted when they are really there. The others fail in three ways:
    // one more than a million, a count below that limit but far beyond the two records present,
    // and a negative count.
    const Case cases[] = {{1000000, 1000000, ENT_IO_DONE}, {1, 1000001, ENT_IO_FAILED}, {2, 900000, ENT_IO_FAILED},
                          {2, -3, ENT_IO_FAILED}};
    for (const Case& c : cases) {
        SolidClass s;
        s.m_flags.SetSubType(16);
        // The vector makes default records; only the first gets the marker value, so the search
        // below can find only the start of the list.
        s.data.misc = std::make_unique<std::vector<SolidMiscClass>>(static_cast<size_t>(c.written));
        (*s.data.misc)[0].values[0] = 12345.5;
        Stream out;
        SOLID_WriteRecord(&s, out.f, 2, 17);
        std::fflush(out.f);
        std::fseek(out.f, 0, SEEK_END);
        std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(out.f)));
        out.rewind();
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.f), bytes.size());
        // The first record's first value, big-endian.
        double marker = 12345.5;
        uint64_t m;
        std::memcpy(&m, &marker, 8);
        m = __builtin_bswap64(m);
        size_t at = 0;
        // Starts at 4 so that the count, four bytes before the marker, is still inside the buffer.
        // Offset 0 holds the record's size field and can't be the count, which is why 0 can stand
        // for not found.
        for (size_t i = 4; i + 8 <= bytes.size(); ++i)
            if (std::memcmp(&bytes[i], &m, 8) == 0) {
                at = i - 4;
                break;
            }
        ASSERT_NE(at, 0u);
        // Swapped because this kind of stream is big-endian; a claim of -3 goes in as 0xFFFFFFFD.
        const uint32_t claimed = __builtin_bswap32(static_cast<uint32_t>(c.claimed));
        std::memcpy(&bytes[at], &claimed, 4);
        out.rewind();
        // The patched copy has the same length, so the record's size field still agrees with the
        // bytes present.
        std::fwrite(bytes.data(), 1, bytes.size(), out.f);
        short result = 0;
        auto r = readBack(out, 2, &result);
        EXPECT_EQ(result, c.result) << "claimed " << c.claimed;
        if (c.result == ENT_IO_DONE) {
            EXPECT_EQ(r->MiscCount(), c.claimed);
        }
    }
}

TEST_F(SolidRecordTest, CountsAndLengthsBeyondTheRecordFail)
{
    // Each count is found by the bytes that follow it (a marker value
    // written for the purpose) and replaced by one the record cannot hold.
    struct Case {
        // Names the case in failure messages.
        const char* what;
        std::vector<unsigned char> pattern;  // the count 1 and what follows
        // Unsigned so that it can hold any bit pattern: 0xFFFFFFFE is -2 when read as a signed
        // length.
        uint32_t claimed;
        // The record's size field claims only its first bytes, so that the
        // count is read past the end of the block.
        bool shortBlock = false;
    };
    // The two clue rows differ in kind: 1000001 is too large by itself, while 5000 is refused only
    // because the record holds a single clue.
    const Case cases[] = {
        {"text length", {0, 0, 0, 4, 'a', 'b', 'c'}, 0x7FFFFFF0u},
        {"negative text length", {0, 0, 0, 4, 'a', 'b', 'c'}, 0xFFFFFFFEu},
        {"clue count", {0, 0, 0, 1, 0, 1, 0x40, 0x0c}, 1000001u},
        {"clue count beyond the record", {0, 0, 0, 1, 0, 1, 0x40, 0x0c}, 5000u},
        {"edge id count", {0, 0, 0, 1, 0x7A, 0x7A, 0x7A, 0x7A}, 100000000u},
        {"face colour count", {0, 0, 0, 1, 0x5B, 0x5B, 0x5B, 0x5B}, 300000u},
        {"text length past the block's end", {0, 0, 0, 4, 'a', 'b', 'c'}, 0x7FFFFFF0u, true},
    };
    for (const Case& c : cases) {
        auto s = fullSolid();
        // Without a body its block is not in the record, so the search for a pattern runs over the
        // solid's own fields only.
        GEI_Delete(s.get());
        s->data.text1.reset(new char[4]), std::strcpy(s->data.text1.get(), "abc");
        s->data.clues->front().point1 = Pt3D(3.5, 0, 0);  // 0x400c... in the file
        // One id made of four equal bytes, which is easy to find and reads the same in either byte
        // order; the colour key below works in the same way.
        s->data.edgeIds = {0x7A7A7A7A};
        s->data.faceColours.clear();
        s->data.faceColours[0x5B5B5B5B] = RGB8{1, 2, 3};
        Stream out;
        SOLID_WriteRecord(s.get(), out.f, 2, 17);
        std::fflush(out.f);
        const long size = std::ftell(out.f);
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        out.rewind();
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.f), bytes.size());
        // Takes the first match, so a pattern has to be rare enough not to turn up earlier in the
        // record.
        const auto at = std::search(bytes.begin(), bytes.end(), c.pattern.begin(), c.pattern.end());
        ASSERT_NE(at, bytes.end()) << c.what;
        const uint32_t claimed = __builtin_bswap32(c.claimed);
        // Only the four bytes of the count are replaced; the marker behind it stays as written.
        std::memcpy(&*at, &claimed, 4);
        if (c.shortBlock) {
            const uint32_t small = __builtin_bswap32(16u);
            std::memcpy(bytes.data(), &small, 4);
        }
        out.rewind();
        std::fwrite(bytes.data(), 1, bytes.size(), out.f);
        short result = 0;
        // The solid is dropped at once, which also exercises freeing one that was only partly
        // read.
        readBack(out, 2, &result);
        EXPECT_EQ(result, ENT_IO_FAILED) << c.what;
    }
}

TEST_F(SolidRecordTest, UnknownVersionsAndUnreadableBodiesKeepTheStreamInStep)
{
    for (char kind : {char(1), char(2)}) {
        // 18 lies past the newest version written here, and 0 and -2 lie below the versions in
        // use. 17 is left valid and has its body damaged instead.
        for (short version : {short(18), short(0), short(-2), short(17)}) {
            auto s = fullSolid();
            Stream out;
            SOLID_WriteRecord(s.get(), out.f, kind, 17);
            const long end = std::ftell(out.f);
            // A value right behind the record. It can be read back correctly only if the reader
            // has moved on by exactly the record's length.
            FILEIO_write_long(out.f, kind, 4242);
            // The version field follows the size field.
            out.rewind();
            FILEIO_GetDataSize(out.f, kind);
            const long at = std::ftell(out.f);
            // The position does not change; the call is there because C requires one between
            // reading from a stream and writing to it.
            std::fseek(out.f, at, SEEK_SET);
            FILEIO_write_short(out.f, kind, version);
            if (version == 17) {
                // Damage the body block's own mark instead: another kernel's data.
                std::fseek(out.f, 0, SEEK_END);
                std::vector<char> bytes(static_cast<size_t>(std::ftell(out.f)));
                out.rewind();
                ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.f), bytes.size());
                std::string all(bytes.begin(), bytes.end());
                // The body block is marked in one of two ways, so the second text is searched for
                // when the first is not found.
                const size_t mark = all.find("BRep");
                const size_t mark2 = mark == std::string::npos ? all.find("CAS") : mark;
                ASSERT_NE(mark2, std::string::npos) << "the body block's form";
                std::fseek(out.f, static_cast<long>(mark2), SEEK_SET);
                // Overwrites in place, so the lengths and everything after the mark keep their
                // positions.
                std::fputs("XXXX", out.f);
            }
            short result = 0;
            auto r = readBack(out, kind, &result);
            const std::string what = "version " + std::to_string(version) + " kind " + std::to_string(kind);
            // An unknown version skips the record as a whole, while an unreadable body costs only
            // the body and the rest of the solid is still read.
            EXPECT_EQ(result, version == 17 ? ENT_IO_DONE : ENT_IO_SKIPPED) << what;
            EXPECT_EQ(std::ftell(out.f), end) << what;
            EXPECT_EQ(FILEIO_read_long(out.f, kind), 4242) << what << ": the next value read from its place";
            if (version == 17) {
                // State 3 records that a body was in the file but could not be read; a record
                // written without one leaves 0, as the next test shows.
                EXPECT_EQ(r->data.featureState, 3) << what;
                EXPECT_EQ(GEI_GetEntity(r.get()), nullptr) << what;
            }
        }
    }
}

TEST_F(SolidRecordTest, ABodyTheBridgeCannotWriteGetsFlagZeroAndCounts)
{
    auto s = fullSolid();
    // The failure count outlives a test, so it is zeroed here to make the count of 1 below exact,
    // and again at the end for the tests that follow.
    GEI_ResetKernelWriteFailures();
    Stream out;
    // The bridge writes bodies only into document streams (kinds 1 and 2).
    ASSERT_EQ(SOLID_WriteRecord(s.get(), out.f, 11, 17), ENT_IO_DONE);
    // The failure shows in this counter only; the writer still reports the record as done.
    EXPECT_EQ(GEI_KernelWriteFailures(), 1);
    const long end = std::ftell(out.f);
    out.rewind();
    SolidClass r;
    r.m_flags.SetSubType(16);
    ASSERT_EQ(r.ReadOther(out.f, 11), ENT_IO_DONE);
    // The record stays whole without its body, so the reader ends where the writer did.
    EXPECT_EQ(std::ftell(out.f), end);
    EXPECT_EQ(GEI_GetEntity(&r), nullptr) << "flag 0: no body";
    EXPECT_EQ(r.data.featureState, 0);
    GEI_ResetKernelWriteFailures();
}

}  // namespace
