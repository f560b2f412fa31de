// Long blocks of curve entities read on several threads: every outcome is
// that of the same block read on the calling thread alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/fileio.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/polygon.h"
#include "entities/curves/spline.h"
#include "line_point_support.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using RecordStream = entity_testing::Stream;

constexpr char kBinary = 2;
// A kind registered without the promise that its reader is plain: read on
// the calling thread only. Its class is the generic entity's.
constexpr EntType kGuardedKind = static_cast<EntType>(61);
// A code nobody registers: read as a generic entity.
constexpr EntType kUnknownKind = static_cast<EntType>(77);

// One record as the block holds it: the type code and the entity's header
// (the entity is freed). One stream serves every record of a test.
std::string recordOf(EntData* entity)
{
    static std::FILE* file = std::tmpfile();
    EntListClass list;
    list.Insert(entity);
    std::rewind(file);
    EXPECT_EQ(ftruncate(fileno(file), 0), 0);
    ENTLIST_WriteEntities(file, kBinary, list, -1);
    std::fflush(file);
    const long size = std::ftell(file);
    std::string bytes(static_cast<size_t>(size > 4 ? size - 4 : 0), '\0');
    std::fseek(file, 4, SEEK_SET);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    return bytes;
}

std::string bigEndian32(uint32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    return out;
}

// A generic entity of `code` holding `raw` as its bytes.
std::string genericRecord(EntType code, const std::string& raw, int32_t id)
{
    RecordStream head;
    GenericClass probe;
    probe.m_flags.type = code;
    probe.SetId(id);
    probe.WriteBinaryHeader(head.get(), kBinary, -1);
    FILEIO_write_long(head.get(), kBinary, static_cast<long>(raw.size()) + 4);
    if (!raw.empty()) FILEIO_write_rawdata(head.get(), kBinary, raw.data(), static_cast<long>(raw.size()));
    std::string code2(2, '\0');
    code2[0] = static_cast<char>((code >> 8) & 0xff);
    code2[1] = static_cast<char>(code & 0xff);
    return code2 + head.bytes();
}

// A block: its records, where each begins, and what follows the block.
struct Block {
    std::vector<std::string> records;
    std::string tail = std::string(4096, '\x5a');

    std::string bytes(size_t cutAt = std::string::npos) const
    {
        std::string out = bigEndian32(static_cast<uint32_t>(records.size()));
        for (const std::string& r : records)
            out += r;
        out += tail;
        return cutAt == std::string::npos ? out : out.substr(0, cutAt);
    }
    // Where record i begins in bytes().
    size_t offset(size_t i) const
    {
        size_t at = 4;
        for (size_t k = 0; k < i; ++k)
            at += records[k].size();
        return at;
    }
};

Pt3D along(long i, double z = 0)
{
    return Pt3D(0.5 * static_cast<double>(i), 1.25 + static_cast<double>(i % 7), z);
}

// What a read gave: the result, the messages, the counter after it, what it
// told, and the entities read, written back.
struct Outcome {
    short result = 0;
    std::vector<std::string> messages;
    int32_t curId = 0;
    ENT_RecordsFound found;
    size_t entities = 0;
    std::string written;
    long endsAt = -1;
    // What the read told the list of each entity, and whether each note is
    // what its entity holds; the standings the list took.
    std::vector<std::array<int64_t, 3>> notes;
    bool notesHeld = true;
    std::vector<uint32_t> standings;
    // Whether the list, once it took them, follows every entity's id as it
    // changes, and lets go of an entity taken out: it counts itself among
    // what holds each.
    bool idsFollowed = true;
};

class EntityBlockReadTest : public CurveEntityTest {
  protected:
    void SetUp() override
    {
        CurveEntityTest::SetUp();
        CIRCLE_InstallKind();
        ELLIPSE_InstallKind();
        CONIC_InstallKind();
        BSPLINE_InstallKind();
        SPLINE_InstallKind();
        POLY_InstallKind();
        ENT_RegisterKind(kGuardedKind, [] { return static_cast<EntData*>(new GenericClass()); });
        m_threadsBefore = ENTLIST_SetReadThreads(0);
    }
    void TearDown() override
    {
        ENTLIST_SetReadThreads(m_threadsBefore);
        for (EntType t :
             {ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_BSPLINE, ENT_SPLINE, ENT_POLYGON, kGuardedKind})
            ENT_RegisterKind(t, nullptr);
        CurveEntityTest::TearDown();
    }

    // Reads `bytes` from a file held in memory, on `threads` threads.
    Outcome read(const std::string& bytes, int threads)
    {
        const std::string path = m_dir.file("block.dat");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ENTLIST_SetReadThreads(threads);
        ENTU_ResetCurId();
        Outcome o;
        FileStream file = FILEIO_OpenInMemory(path.c_str(), false);
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return o;
        std::vector<std::unique_ptr<EntData>> entities;
        {
            testing_support::LogCapture log;
            o.result = ENTLIST_ReadEntityRecords(file, kBinary, entities, &o.found);
            o.messages = log.lines();
        }
        o.curId = ENTU_ExchangeCurId(1);
        o.endsAt = FILEIO_Tell(file);
        o.entities = entities.size();
        std::fclose(file);
        for (const EntListNote& n : o.found.notes) o.notes.push_back({n.id, n.standing, n.type});
        if (o.found.notesComplete && o.found.notes.size() == entities.size())
            for (size_t i = 0; i < entities.size(); ++i) {
                const EntData* e = entities[i].get();
                const EntListNote& n = o.found.notes[i];
                o.notesHeld = o.notesHeld && n.id == e->m_flags.id && n.standing == EntListClass::StandingOf(e) &&
                              n.type == e->m_flags.type;
            }
        else
            o.notesHeld = false;
        EntListClass list;
        ENTLIST_AppendRead(list, entities, &o.found);
        o.standings = list.Standings();
        RecordStream s;
        ENTLIST_WriteEntities(s.get(), kBinary, list, -1);
        o.written = s.bytes();
        std::vector<EntData*> held;
        for (EntListElement* e = list.GetFirst(); e != nullptr; e = e->Next()) held.push_back(e->Data());
        for (size_t i = 0; i < held.size(); ++i) {
            // Ids of their own, whatever ids the block held twice.
            const auto id = static_cast<int32_t>(20000000 + 2 * i);
            held[i]->SetId(id);
            o.idsFollowed = o.idsFollowed && list.FindById(id) == held[i];
            if (i % 3 == 0) {
                list.Remove(held[i]);
                held[i]->SetId(id + 1);
                o.idsFollowed = o.idsFollowed && list.FindById(id) == nullptr && list.FindById(id + 1) == nullptr;
                delete held[i];
            }
        }
        list.FreeList(1);
        return o;
    }

    // The block read alone and on eight threads gives the same outcome.
    void expectSameAsAlone(const std::string& bytes, const std::string& what)
    {
        const Outcome alone = read(bytes, 1);
        const Outcome parallel = read(bytes, 8);
        EXPECT_EQ(parallel.result, alone.result) << what;
        EXPECT_EQ(parallel.messages, alone.messages) << what;
        EXPECT_EQ(parallel.curId, alone.curId) << what;
        EXPECT_EQ(parallel.found.largestId, alone.found.largestId) << what;
        EXPECT_EQ(parallel.found.anyLinks, alone.found.anyLinks) << what;
        EXPECT_EQ(parallel.found.anyPlanes, alone.found.anyPlanes) << what;
        EXPECT_EQ(parallel.found.anyMayNeedRepair, alone.found.anyMayNeedRepair) << what;
        EXPECT_TRUE(parallel.found.layers == alone.found.layers) << what << ": the layers told differ";
        EXPECT_EQ(parallel.notes, alone.notes) << what;
        EXPECT_TRUE(alone.notesHeld) << what;
        EXPECT_TRUE(parallel.notesHeld) << what;
        EXPECT_TRUE(alone.idsFollowed) << what;
        EXPECT_TRUE(parallel.idsFollowed) << what;
        EXPECT_EQ(parallel.standings, alone.standings) << what;
        EXPECT_EQ(parallel.entities, alone.entities) << what;
        EXPECT_EQ(parallel.endsAt, alone.endsAt) << what;
        EXPECT_TRUE(parallel.written == alone.written) << what << ": the entities read differ";
    }

    // `count` lines, ids from 1000.
    Block lines(long count)
    {
        Block block;
        for (long i = 0; i < count; ++i) {
            auto* line = new LineClass(along(i), along(i + 1, 2.0));
            line->SetId(static_cast<int32_t>(1000 + i));
            block.records.push_back(recordOf(line));
        }
        return block;
    }

    // Every curve kind in turn, with names, class data, generic entities of
    // an unknown kind and entities of a kind read on the calling thread only.
    Block mixed(long count)
    {
        Block block;
        for (long i = 0; i < count; ++i) {
            const int32_t id = static_cast<int32_t>(5000 + i);
            EntData* e = nullptr;
            Pt3D pts[4] = {along(i), along(i + 1, 1.0), along(i + 2, -1.0), along(i + 3, 0.5)};
            switch (i % 11) {
            case 0:
                e = new LineClass(pts[0], pts[1]);
                break;
            case 1:
                e = new PointClass(pts[0]);
                break;
            case 2:
                e = new CircleClass(pts[0], 1.0 + static_cast<double>(i % 5));
                break;
            case 3:
                e = new EllipseClass();
                break;
            case 4:
                e = new ConicClass();
                break;
            case 5:
                e = new SplineClass(pts, 4, 0);
                break;
            case 6:
                e = new BSplClass(pts, 4, BSPL_THROUGH);
                break;
            case 7:
                e = new PolyClass();
                break;
            case 8:
                block.records.push_back(
                    genericRecord(kUnknownKind, std::string(static_cast<size_t>(i % 40), 'u'), id));
                continue;
            case 9:
                // Rarely: a kind whose reader runs on the calling thread.
                if (i % 3000 == 9) {
                    block.records.push_back(genericRecord(kGuardedKind, "guarded", id));
                    continue;
                }
                e = new LineClass(pts[1], pts[2]);
                e->SetName(("line " + std::to_string(i)).c_str());
                break;
            default:
                e = new LineClass(pts[2], pts[3]);
                e->AllocateMiscData(3 + i % 9);
                for (long k = 0; k < e->MiscDataSize(); ++k)
                    e->MiscData()[k] = static_cast<unsigned char>(i + k);
                break;
            }
            e->SetId(id);
            block.records.push_back(recordOf(e));
        }
        return block;
    }

    testing_support::TempDir m_dir;
    int m_threadsBefore = 0;
};

TEST_F(EntityBlockReadTest, ALongBlockIsReadInPartsOnOtherThreads)
{
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor";
    const Block block = lines(30000);
    // A part no thread has started when this one reaches it is read here:
    // on a busy machine one read may take none.
    int most = 0;
    for (int attempt = 0; attempt < 5 && most == 0; ++attempt) {
        EXPECT_EQ(read(block.bytes(), 8).result, 1);
        most = std::max(most, ENTLIST_LastReadParts());
    }
    EXPECT_GT(most, 0);
    EXPECT_EQ(read(block.bytes(), 1).result, 1);
    EXPECT_EQ(ENTLIST_LastReadParts(), 0);
}

TEST_F(EntityBlockReadTest, ALongBlockOfLinesReadsAsOnOneThread)
{
    for (long count : {30000L, 100000L}) {
        const Block block = lines(count);
        expectSameAsAlone(block.bytes(), "lines " + std::to_string(count));
    }
}

TEST_F(EntityBlockReadTest, ALongBlockOfEveryKindReadsAsOnOneThread)
{
    const Block block = mixed(60000);
    const Outcome alone = read(block.bytes(), 1);
    EXPECT_EQ(alone.result, 1);
    EXPECT_EQ(alone.entities, 60000u);
    expectSameAsAlone(block.bytes(), "every kind");
}

TEST_F(EntityBlockReadTest, KindsReadOnTheCallingThreadOnlyMayLieAtEveryPlace)
{
    // The guarded kind at the start of each eighth of the block and just
    // before and after, where the parts begin.
    Block block = lines(40000);
    const size_t n = block.records.size();
    for (size_t k = 1; k < 8; ++k)
        for (long d : {-1L, 0L, 1L}) {
            const size_t i = n * k / 8 + static_cast<size_t>(static_cast<long>(k) * 3 + d);
            block.records[i] =
                genericRecord(kGuardedKind, "g" + std::to_string(i), static_cast<int32_t>(900000 + i));
        }
    expectSameAsAlone(block.bytes(), "guarded kinds at the parts");
}

// A damaged record at index `at` of a block of lines.
struct Damage {
    const char* name;
    // Changes the bytes of the block whose record `at` begins at `offset`;
    // a cut leaves the bytes before the offset and some of the record.
    void (*apply)(std::string& bytes, size_t offset, size_t recordSize);
};

const Damage kDamages[] = {
    {"cut short", [](std::string& b, size_t at, size_t size) { b.resize(at + size / 2); }},
    {"bad header version", [](std::string& b, size_t at, size_t) { b[at + 3] = 9; }},
    {"bad point count",
     [](std::string& b, size_t at, size_t) { b.replace(at + 4, 4, bigEndian32(0x7fffffff)); }},
    {"bad flags version", [](std::string& b, size_t at, size_t) { b[at + 2 + 2 + 4 + 4 + 2 + 1] = 7; }},
    {"another type named",
     [](std::string& b, size_t at, size_t) { b[at + 2 + 2 + 4 + 4 + 2 + 2] = ENT_POINT; }},
    // The curve record near the end (its version behind its size field,
    // then the edge id, the transparency and the build): passed over.
    {"unknown curve record version", [](std::string& b, size_t at, size_t size) { b[at + size - 10] = 99; }},
};

TEST_F(EntityBlockReadTest, DamageFailsWithTheSameMessageAndIndexInEveryPart)
{
    const Block block = lines(40000);
    const size_t n = block.records.size();
    for (const Damage& damage : kDamages)
        for (size_t at : {size_t{10}, size_t{300}, n / 8 + 2, n / 2, n * 7 / 8 - 1, n - 1}) {
            std::string bytes = block.bytes();
            damage.apply(bytes, block.offset(at), block.records[at].size());
            expectSameAsAlone(bytes, std::string(damage.name) + " at " + std::to_string(at));
        }
}

TEST_F(EntityBlockReadTest, ABlockCutShortFailsAtTheSameEntityWhereverItEnds)
{
    const Block block = lines(40000);
    const std::string whole = block.bytes();
    for (size_t cut : {whole.size() / 3, whole.size() / 2 + 7, whole.size() - block.tail.size() - 1,
                       whole.size() - block.tail.size()}) {
        const Outcome alone = read(whole.substr(0, cut), 1);
        EXPECT_EQ(alone.result, cut == whole.size() - block.tail.size() ? 1 : 0) << cut;
        expectSameAsAlone(whole.substr(0, cut), "cut at " + std::to_string(cut));
    }
}

TEST_F(EntityBlockReadTest, RecordsHiddenInsideOthersDoNotMisleadTheRead)
{
    // Every other entity is a generic one whose bytes are themselves valid
    // line records, and between them are points whose three coordinates
    // spell the start of a line record: a part that begins inside either
    // finds records there that read cleanly but are not the block's.
    const Block inner = lines(24);
    std::string hidden;
    for (const std::string& r : inner.records)
        hidden += r;
    std::string fakeStart;
    fakeStart += std::string{'\0', static_cast<char>(ENT_LINE), '\0', '\x06'};
    fakeStart +=
        bigEndian32(2) + bigEndian32(0) + std::string{'\0', '\0', '\0', '\x05', static_cast<char>(ENT_LINE)};
    fakeStart.resize(24, '\0');
    Pt3D fake;
    double coords[3];
    for (int c = 0; c < 3; ++c) {
        uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits = bits << 8 | static_cast<unsigned char>(fakeStart[static_cast<size_t>(8 * c + b)]);
        std::memcpy(&coords[c], &bits, sizeof bits);
    }
    fake = Pt3D(coords[0], coords[1], coords[2]);
    Block block;
    for (long i = 0; i < 8000; ++i) {
        if (i % 2 == 0) {
            block.records.push_back(genericRecord(kUnknownKind, hidden, static_cast<int32_t>(70000 + i)));
        } else {
            auto* point = new PointClass(fake);
            point->SetId(static_cast<int32_t>(70000 + i));
            block.records.push_back(recordOf(point));
        }
    }
    const Outcome alone = read(block.bytes(), 1);
    EXPECT_EQ(alone.result, 1);
    EXPECT_EQ(alone.entities, 8000u);
    expectSameAsAlone(block.bytes(), "hidden records");
}

TEST_F(EntityBlockReadTest, AReadOnOneThreadStaysOnIt)
{
    // The setting reads back, and a block read with it gives its entities.
    EXPECT_EQ(ENTLIST_SetReadThreads(1), 0);
    EXPECT_EQ(ENTLIST_SetReadThreads(8), 1);
    const Block block = lines(5000);
    const Outcome o = read(block.bytes(), 1);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.entities, 5000u);
}

} // namespace
