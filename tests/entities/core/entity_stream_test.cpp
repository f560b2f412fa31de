// Blocks of entities and the registry of entity kinds.
#include "entities/core/entity_stream.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "entity_test_support.h"
#include "support/sanitizer.h"

using namespace entity_testing;

namespace {

class EntityStreamTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        ENT_RegisterKind(ENT_LINE, [] { return static_cast<EntData*>(new TestCurve()); });
    }
    void TearDown() override
    {
        ENT_RegisterKind(ENT_LINE, nullptr);
        EntityTest::TearDown();
    }

    // A list of two lines and one entity of an unknown kind, written at `level`.
    std::string writeSample(char kind, short level)
    {
        EntListClass list;
        for (int i = 0; i < 2; ++i) {
            auto* line = new TestCurve();
            const Pt3D ends[] = {Pt3D(i, 0, 0), Pt3D(i, 1, 0)};
            line->AssignPts(ends, 2);
            line->curveValue = static_cast<short>(10 + i);
            line->SetId(100 + i);
            list.Insert(line);
        }
        Stream foreign;
        TestEntity(static_cast<EntType>(45)).WriteBinaryHeader(foreign.get(), kind, level);
        FILEIO_write_long(foreign.get(), kind, 7);
        FILEIO_write_rawdata(foreign.get(), kind, "abc", 3);
        foreign.rewind();
        auto* generic = new GenericClass();
        EXPECT_EQ(generic->ReadHeader(foreign.get(), kind), ENT_IO_DONE);
        generic->SetId(300);
        list.Insert(generic);
        Stream s;
        EXPECT_EQ(ENTLIST_WriteEntities(s.get(), kind, list, level), 1);
        return s.bytes();
    }
};

TEST_F(EntityStreamTest, ListsRoundTripInBothFormsWithUnknownKindsKept)
{
    for (char kind : kAllKinds) {
        for (short level : {1, 5, 9}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            const std::string bytes = writeSample(kind, level);
            Stream s;
            Stream::fill(s, bytes);
            EntListClass list;
            CurId = 1;
            ASSERT_EQ(ENTLIST_ReadEntities(s.get(), kind, list), 1);
            auto* first = dynamic_cast<TestCurve*>(list.GetFirstData());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->m_flags.id, 100);
            EXPECT_EQ(first->curveValue, level >= 2 ? 10 : 0);
            auto* generic = dynamic_cast<GenericClass*>(list.GetLastData());
            ASSERT_NE(generic, nullptr);
            EXPECT_EQ(generic->HeldType(), 45);
            EXPECT_EQ(CurId, 301) << "ids read raise the document's counter";

            Stream again;
            ENTLIST_WriteEntities(again.get(), kind, list, level);
            EXPECT_EQ(again.bytes(), bytes) << "read and written back unchanged";
        }
    }
}

// An entity's flags record names its type again; a record made for one
// kind that names another is left out, and the entities after it read.
// A block's read tells the largest id among its entities and whether any
// of them announces link records, in both forms: an empty block, ids in
// any order, a negative id, one announcing entity at either end or in the
// middle, a damaged (negative) count.
TEST_F(EntityStreamTest, ABlocksReadTellsItsLargestIdAndWhetherAnyEntityHasLinks)
{
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
        std::vector<int16_t> linkCounts;
        int32_t largest;
        bool anyLinks;
    };
    const Case cases[] = {
        {"empty", {}, {}, INT32_MIN, false},
        {"no links", {5, 900, 3}, {0, 0, 0}, 900, false},
        {"negative id", {-7}, {0}, -7, false},
        {"first", {1, 2, 3}, {2, 0, 0}, 3, true},
        {"middle", {40, 2, 30}, {0, 1, 0}, 40, true},
        {"last", {1, 2, 3}, {0, 0, 5}, 3, true},
        {"damaged count", {8, 9}, {0, -3}, 9, true},
    };
    for (char kind : kAllKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " " << c.what);
            EntListClass list;
            for (size_t i = 0; i < c.ids.size(); ++i) {
                auto* line = new TestCurve();
                const Pt3D ends[] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
                line->AssignPts(ends, 2);
                line->SetId(c.ids[i]);
                line->m_flags.scratchMark = c.linkCounts[i];
                list.Insert(line);
            }
            Stream s;
            ASSERT_EQ(ENTLIST_WriteEntities(s.get(), kind, list, 9), 1);
            list.FreeList(1);
            s.rewind();
            std::vector<std::unique_ptr<EntData>> read;
            ENT_RecordsFound found;
            found.anyLinks = !c.anyLinks;
            ASSERT_EQ(ENTLIST_ReadEntityRecords(s.get(), kind, read, &found), 1);
            EXPECT_EQ(read.size(), c.ids.size());
            EXPECT_EQ(found.largestId, c.largest);
            EXPECT_EQ(found.anyLinks, c.anyLinks);
        }
    }
}

TEST_F(EntityStreamTest, ARecordNamingAnotherTypeThanItsKindIsLeftOut)
{
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        ENT_RegisterKind(ENT_POINT, [] { return static_cast<EntData*>(new TestEntity(ENT_POINT)); });
        EntListClass list;
        for (int i = 0; i < 3; ++i) {
            EntData* e = i == 1 ? static_cast<EntData*>(new TestEntity(ENT_POINT)) : new TestCurve();
            const Pt3D ends[] = {Pt3D(i, 0, 0), Pt3D(i, 1, 0)};
            e->AssignPts(ends, 2);
            e->SetId(100 + i);
            list.Insert(e);
        }
        Stream s;
        ASSERT_EQ(ENTLIST_WriteEntities(s.get(), kind, list, 9), 1);
        // The reading program makes the points' records as entities of
        // another type: each such record now names a type its class is not.
        ENT_RegisterKind(ENT_POINT, [] { return static_cast<EntData*>(new TestEntity(ENT_CIRCLE)); });
        Stream in;
        Stream::fill(in, s.bytes());
        EntListClass back;
        EXPECT_EQ(ENTLIST_ReadEntities(in.get(), kind, back), 1);
        ENT_RegisterKind(ENT_POINT, nullptr);
        std::vector<int> ids;
        for (EntListElement* at = back.GetFirst(); at != nullptr; at = back.GetNext(at)) {
            ids.push_back(at->Data()->m_flags.id);
            EXPECT_NE(dynamic_cast<TestCurve*>(at->Data()), nullptr) << at->Data()->m_flags.id;
        }
        EXPECT_EQ(ids, (std::vector<int>{100, 102}));
    }
}

// The count in front of a block is the number of entities written after
// it: frames (dimensions of kind 104) are left out below level 4, and an
// emptied element writes nothing.
TEST_F(EntityStreamTest, ABlockIsItsCountThenEachEntitysCodeAndHeader)
{
    // Long enough for the block's wider buffer, with a named curve, an
    // unnamed one and an entity of an unknown kind among them.
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        EntListClass list;
        for (int i = 0; i < 600; ++i) {
            EntData* e = i % 3 == 2 ? static_cast<EntData*>(new TestEntity(static_cast<EntType>(45)))
                                    : new TestCurve();
            const Pt3D ends[] = {Pt3D(i * -0.5, -0.0, 1e300), Pt3D(123456789.5 + i, 1e-300, -3)};
            e->AssignPts(ends, 2);
            if (i % 3 == 0) e->SetName("Edge");
            list.Insert(e);
        }
        Stream block, byEntity;
        ASSERT_EQ(ENTLIST_WriteEntities(block.get(), kind, list, 9), 1);
        FILEIO_write_long(byEntity.get(), kind, 600);
        list.ForEachData([&](EntData* e) {
            FILEIO_write_short(byEntity.get(), kind, static_cast<short>(e->m_flags.type));
            e->WriteHeader(byEntity.get(), kind, 9);
        });
        EXPECT_EQ(block.bytes(), byEntity.bytes());
    }
}

namespace {

// An entity's binary record as the file form lays it out, field by field
// through the typed functions: the type code, the header's counts, the flags
// record, the points, the misc data, two null pointers, the name's length
// and the name, a curve's own fields, then transparency and build.
void writeRecordByFields(FileStream f, char kind, EntData& e, const char* name, short level)
{
    const short version = EntData::HeaderVersionForLevel(level);
    const long count = e.GetNumDefPts();
    const long misc = e.MiscData() != nullptr ? e.MiscDataSize() : 0;
    FILEIO_write_short(f, kind, static_cast<short>(e.m_flags.type));
    FILEIO_write_short(f, kind, version);
    FILEIO_write_long(f, kind, count);
    FILEIO_write_long(f, kind, misc);
    FILEIO_write_short(f, kind, e.DisplayPtKind());
    e.m_flags.Write(f, kind, level);
    for (long i = 0; i < count; ++i) {
        const Pt3D p = e.GetPts(i);
        FILEIO_write_double(f, kind, p.x);
        FILEIO_write_double(f, kind, p.y);
        FILEIO_write_double(f, kind, p.z);
    }
    for (long i = 0; i < misc; ++i) FILEIO_write_char(f, kind, static_cast<char>(e.MiscData()[i]));
    FILEIO_write_pointer(f, kind, 0);
    FILEIO_write_pointer(f, kind, 0);
    const short nameLength = name != nullptr ? static_cast<short>(std::strlen(name) + 1) : 0;
    FILEIO_write_short(f, kind, nameLength);
    if (nameLength > 0) FILEIO_write_string(f, kind, name, nameLength);
    if (version >= 3 && e.ClassType() == 1 && e.CurveExtras() != nullptr)
        e.CurveExtras()->WriteOtherCurve(f, kind, level);
    if (version >= 4) FILEIO_write_char(f, kind, static_cast<char>(e.m_transparent));
    if (version >= 6) FILEIO_write_float(f, kind, static_cast<float>(e.m_creationBuild));
}

}  // namespace

// A block of a hundred thousand records, most of them plain lines but with
// single points, no points, misc data, names, curve fields and varied flags
// among them, is the same bytes as its records written field by field: the
// records the stream's buffer holds whole, those that cross its end, and
// those with a name or curve fields between their fields alike.
TEST_F(EntityStreamTest, ALongBinaryBlockIsItsRecordsFieldByField)
{
    constexpr int kCount = 100000;
    for (char kind : {char(11), char(2)}) {
        for (short level : {short(9), short(5), short(3)}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
            EntListClass list;
            std::vector<const char*> names;
            for (int i = 0; i < kCount; ++i) {
                EntData* e = i % 13 == 5 ? static_cast<EntData*>(new TestCurve()) : new TestEntity(ENT_LINE);
                const Pt3D ends[] = {Pt3D(i * 0.5, 1.25, -3.0), Pt3D(i * 0.5 + 10.0, 7.5, 1e-300 * i)};
                e->AssignPts(ends, i % 7 == 3 ? 1 : i % 17 == 4 ? 0 : 2);
                if (i % 11 == 2) e->AllocateMiscData(3 + i % 5);
                if (e->MiscData() != nullptr)
                    for (long k = 0; k < e->MiscDataSize(); ++k) e->MiscData()[k] = static_cast<unsigned char>(i + k);
                const char* name = i % 19 == 7 ? "Edge" : nullptr;
                if (name != nullptr) e->SetName(name);
                names.push_back(name);
                e->SetId(1000 + i);
                e->m_transparent = static_cast<unsigned char>(i % 4);
                e->m_flags.pen.SetRGB(RGB8{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7});
                e->m_flags.pen.SetWidth(static_cast<float>(i % 3));
                e->m_flags.displayFlags = static_cast<unsigned char>(i % 2);
                list.Insert(e);
            }
            Stream block, byFields;
            ASSERT_EQ(ENTLIST_WriteEntities(block.get(), kind, list, level), 1);
            FILEIO_write_long(byFields.get(), kind, kCount);
            long at = 0;
            list.ForEachData([&](EntData* e) { writeRecordByFields(byFields.get(), kind, *e, names[at++], level); });
            const std::string written = block.bytes(), expected = byFields.bytes();
            ASSERT_EQ(written.size(), expected.size());
            EXPECT_TRUE(written == expected);
            list.FreeList(1);
        }
    }
}

TEST_F(EntityStreamTest, ABlockCountsTheEntitiesItWrites)
{
    struct Case {
        int frames, dimensions;
        bool emptied;
        short level;
        long written;
    };
    const Case cases[] = {
        {0, 0, false, 3, 3}, {0, 0, true, 9, 2}, {2, 0, false, 3, 3}, {2, 0, false, 4, 5},
        {2, 1, true, 1, 3},  {0, 2, false, 3, 5}, {1, 0, false, -1, 4},
    };
    for (char kind : kAllKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " frames " << c.frames << " level " << c.level);
            EntListClass list;
            for (int i = 0; i < 3; ++i) list.Insert(new TestCurve());
            for (int i = 0; i < c.frames + c.dimensions; ++i) {
                auto* dimension = new TestEntity(ENT_DIMENSION);
                dimension->m_flags.subType = i < c.frames ? 104 : 1;
                list.Insert(dimension);
            }
            if (c.emptied) list.GetFirst()->SetData(nullptr, true);
            Stream s;
            ASSERT_EQ(ENTLIST_WriteEntities(s.get(), kind, list, c.level), 1);
            s.rewind();
            EXPECT_EQ(FILEIO_read_long(s.get(), kind), c.written);
            long types = 0;
            for (long i = 0; i < c.written; ++i) {
                const short type = FILEIO_read_short(s.get(), kind);
                types += type == ENT_LINE || type == ENT_DIMENSION;
                TestCurve line;
                TestEntity dimension(ENT_DIMENSION);
                EntData& skipped = type == ENT_LINE ? static_cast<EntData&>(line) : dimension;
                ASSERT_NE(skipped.ReadBinaryHeader(s.get(), kind), 0) << "entity " << i;
            }
            EXPECT_EQ(types, c.written);
            EXPECT_LT(FILEIO_read_short(s.get(), kind), 1) << "nothing follows the counted entities";
            list.FreeList(1);
        }
    }
}

TEST_F(EntityStreamTest, DamagedOrCutBlocksLeaveTheListUnchanged)
{
    for (char kind : kAllKinds) {
        const std::string bytes = writeSample(kind, 9);
        for (size_t cut = 0; cut < bytes.size(); cut += 3) {
            Stream s;
            Stream::fill(s, bytes.substr(0, cut));
            EntListClass list;
            TestEntity kept;
            list.Insert(&kept);
            m_logged.clear();
            EXPECT_EQ(ENTLIST_ReadEntities(s.get(), kind, list), 0) << "kind " << int(kind) << " cut " << cut;
            EXPECT_EQ(list.GetFirstData(), &kept);
            EXPECT_EQ(list.GetLastData(), &kept);
            EXPECT_FALSE(m_logged.empty()) << "a clear error";
            list.FreeList(0);
        }
        // A count far beyond the data is refused before anything is made.
        Stream s;
        FILEIO_write_long(s.get(), kind, 1000000);
        s.rewind();
        EntListClass list;
        EXPECT_EQ(ENTLIST_ReadEntities(s.get(), kind, list), 0);
        EXPECT_EQ(list.GetFirst(), nullptr);
    }
}

TEST_F(EntityStreamTest, ACountFromAPipeTakesNoRoomTheDataDoesNotBring)
{
    // A pipe tells no length, so its count of 0x7fffffff could not be checked
    // against the bytes left; it once reserved 16 GiB before the read failed.
    // The child runs under an address-space limit that such a reservation
    // breaks (the allocation throws and the child aborts). AddressSanitizer's
    // shadow memory alone is far beyond any such limit, so the sanitizer
    // build runs the child without it (the other builds catch the
    // reservation).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!testing_support::kAddressSanitizer) {
            const rlimit limit{1ul << 31, 1ul << 31};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        int fds[2];
        if (::pipe(fds) != 0) ::_exit(3);
        const unsigned char bytes[] = {0x7f, 0xff, 0xff, 0xff, 0, 1};
        if (::write(fds[1], bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) ::_exit(3);
        ::close(fds[1]);
        std::FILE* in = ::fdopen(fds[0], "rb");
        EntListClass list;
        const short result = ENTLIST_ReadEntities(in, 11, list);
        ::_exit(result == 0 && list.GetFirst() == nullptr ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the read died (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read of a cut pipe must fail cleanly";
}

// The kind made for a type code follows every registration, replacement and
// removal, for codes of every range a file can hold (a code is a short):
// an unknown or removed kind makes a generic entity holding it.
TEST_F(EntityStreamTest, KindsMadeFollowTheRegistryForEveryCode)
{
    const int codes[] = {0, 1, 33, 127, 128, 255, 256, 300, 32767, -1, -128, -32768};
    auto made = [](int code) {
        EntData* e = ENT_MakeEntity(static_cast<EntType>(code));
        const bool test = dynamic_cast<TestEntity*>(e) != nullptr;
        const bool generic = dynamic_cast<GenericClass*>(e) != nullptr;
        delete e;
        return test ? 'T' : generic ? 'G' : '?';
    };
    for (int code : codes) {
        SCOPED_TRACE(code);
        const auto type = static_cast<EntType>(code);
        EXPECT_EQ(made(code), 'G') << "unknown";
        ENT_RegisterKind(type, [] { return static_cast<EntData*>(new TestEntity(ENT_POINT)); });
        EXPECT_EQ(made(code), 'T') << "registered";
        ENT_RegisterKind(type, [] { return static_cast<EntData*>(new GenericClass()); });
        EXPECT_EQ(made(code), 'G') << "replaced";
        ENT_RegisterKind(type, nullptr);
        EXPECT_EQ(made(code), 'G') << "removed";
        // A neighbour's kind is not this code's.
        ENT_RegisterKind(static_cast<EntType>(code + 1), [] { return static_cast<EntData*>(new TestEntity(ENT_POINT)); });
        EXPECT_EQ(made(code), 'G') << "a neighbour registered";
        ENT_RegisterKind(static_cast<EntType>(code + 1), nullptr);
        // Nor is the kind of the code with its low byte alone.
        const int lowByte = code & 0xFF;
        if (lowByte != code) {
            ENT_RegisterKind(static_cast<EntType>(lowByte), [] { return static_cast<EntData*>(new TestEntity(ENT_POINT)); });
            EXPECT_EQ(made(code), 'G') << "its low byte registered";
            ENT_RegisterKind(static_cast<EntType>(lowByte), nullptr);
        }
    }
    EXPECT_EQ(made(ENT_LINE), '?') << "the fixture's line kind is neither";
}

}  // namespace
