// The link section of documents: written, read back and resolved by id in
// both forms, inserted files renumbered, damaged sections refused, and the
// repairs of validation.
#include "entities/core/link_storage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/math/matrix4.h"
#include "entities/core/links.h"
#include "entity_test_support.h"
#include "ui/dialog.h"

using entity_testing::EntityTest;
using entity_testing::kAllKinds;
using entity_testing::Stream;
using entity_testing::TestEntity;

namespace {

// Works with two lists: links are written from m_doc and read into m_read, whose entities are made
// by copiesForReading. The global thelist names the list in use and has to be switched between
// writing and reading.
class LinkStorageTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        thelist = &m_doc;
    }
    void TearDown() override
    {
        // Both lists are freed before thelist is reset, whichever of them it points at when the
        // test ends.
        m_doc.FreeList(1);
        m_read.FreeList(1);
        thelist = nullptr;
        EntityTest::TearDown();
    }
    TestEntity* add(EntType type = ENT_LINE)
    {
        auto* e = new TestEntity(type);
        m_doc.Insert(e);
        return e;
    }
    // Fresh entities with the ids, types and link counts of the document's,
    // after `existing` entities already in the reading list.
    std::vector<EntData*> copiesForReading(int existing = 0)
    {
        // Frees the copies of an earlier call, so pointers returned by that call must not be used
        // any more.
        m_read.FreeList(1);
        for (int i = 0; i < existing; ++i) m_read.Insert(new TestEntity(ENT_POINT));
        std::vector<EntData*> out;
        for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next()) {
            auto* c = new TestEntity(el->Data()->m_flags.type, el->Data()->m_flags.subType);
            // Records name their partners by id, so the copies need the ids of the originals for
            // the links to resolve.
            c->SetId(el->Data()->m_flags.id);
            // The reader learns from scratchMark how many records belong to an entity. An entity
            // with two links announces 2, and a wrong number makes the section unreadable.
            c->m_flags.scratchMark = static_cast<int16_t>(LINK_CountLinks(el->Data()));
            m_read.Insert(c);
            out.push_back(c);
        }
        return out;
    }
    // Leaves thelist on m_read. A test that goes on writing from m_doc has to set it back itself.
    short readBack(Stream& s, char kind, EntData* after, short master = 1)
    {
        thelist = &m_read;
        return LINK_ReadLinks(s.get(), kind, after, master, 10.0);
    }
    // Flattens the chain to six numbers per record, in chain order. Partner pointers are left out
    // because they differ between the original and its copy, and of the data only the length is
    // compared, not the bytes.
    static std::vector<int> shape(const EntData* e)
    {
        std::vector<int> out;
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
            out.insert(out.end(), {r->kind, r->direction, r->linkClass, r->order, r->partnerId, r->dataLength});
        return out;
    }
    EntListClass m_doc;
    EntListClass m_read;
};

TEST_F(LinkStorageTest, LinksRoundTripInEveryFormAndResolveByIdAndMatrixData)
{
    // The flavour goes to the writer, and the reader is told about it through its master argument:
    // 0 for flavour 0 and 1 for flavour 2.
    for (short flavour : {0, 2}) {
        for (char kind : kAllKinds) {
            m_doc.FreeList(1);
            thelist = &m_doc;
            TestEntity* curve = add();
            TestEntity* solid = add(ENT_SOLID);
            TestEntity* inst = add(ENT_SOLID);
            TestEntity* lone = add();
            LINK_AddPCLink(curve, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
            LINK_AddPCLink(lone, curve, LINK_HATCH, 7, 2);
            SmartStruct pattern;
            // A record added to inst alone, pointing at solid as parent, with a matrix as its
            // data.
            pattern.kind = LINK_COPY;
            pattern.direction = LINK_DIR_PARENT;
            Matrix4 m(3, 30.0);
            m.Origin(Pt3D(1, 2, 3));
            unsigned char image[LINK_MatrixImageSize];
            std::memset(image, 0, sizeof image);
            // The sixteen doubles go in row by row, eight bytes apiece, so m[2][1] starts at byte
            // 8 * (4 * 2 + 1) = 72. They fill bytes 0 to 127 and the type follows at 128.
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) std::memcpy(image + 8 * (4 * i + j), &m.m[i][j], 8);
            const int16_t type = m.Type();
            std::memcpy(image + 128, &type, 2);
            pattern.data = image;
            pattern.dataLength = LINK_MatrixImageSize;
            LINK_AddOneLink(inst, solid, pattern);
            pattern.kind = LINK_DATA;
            // The second record uses the first five bytes of the same image, a length that is no
            // multiple of a number's size, so that plain data is covered next to the matrix.
            pattern.dataLength = 5;
            LINK_AddOneLink(inst, solid, pattern);
            Stream s;
            LINK_WriteLinks(1, s.get(), kind, flavour);
            s.rewind();
            std::vector<EntData*> read = copiesForReading();
            // The bool result alone would not name the failing form, so kind is printed with it.
            ASSERT_EQ(readBack(s, kind, nullptr, flavour >= 2 ? 1 : 0), 1) << int(kind);
            EXPECT_EQ(shape(read[0]), shape(curve)) << int(kind) << " " << flavour;
            EXPECT_EQ(shape(read[1]), shape(solid)) << int(kind);
            EXPECT_EQ(shape(read[3]), shape(lone)) << int(kind);
            // Partners must be entities of the reading list, found by id, and not the originals in
            // m_doc.
            EXPECT_EQ(read[0]->Links()->partner, read[1]);
            EXPECT_EQ(read[3]->Links()->partner, read[0]);
            // The one-way records of the instance have no counterpart and are
            // repaired away by validation; the matrix survives until then.
            EXPECT_EQ(LINK_CountLinks(read[2]), 0);
            // One-way records must go before their partner is destroyed.
            LINK_RemovePCLink(inst, solid);
        }
    }
}

TEST_F(LinkStorageTest, DataBlocksAndMatricesKeepTheirBytesBeforeValidation)
{
    for (char kind : kAllKinds) {
        m_doc.FreeList(1);
        thelist = &m_doc;
        TestEntity* a = add(ENT_SOLID);
        TestEntity* b = add(ENT_SOLID);
        // Both links are two-way, so validation at the end of the read leaves them and their data
        // can be examined.
        LINK_AddPCLink(a, b, LINK_COPY, 0, 1);
        LINK_AddPCLink(a, b, LINK_DATA, 0, 1);
        Matrix4 m(2, 45.0);
        m.Scale(2.5);
        // The empty parentheses zero the image, which gives the bytes after the last field a
        // defined value for the comparison.
        auto* image = new unsigned char[LINK_MatrixImageSize]();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) std::memcpy(image + 8 * (4 * i + j), &m.m[i][j], 8);
        const int16_t type = m.Type();
        std::memcpy(image + 128, &type, 2);
        const double scale = 2.5;
        // The scale lies at byte 132, leaving two zero bytes after the two-byte type at 128.
        std::memcpy(image + 132, &scale, 8);
        for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
            SmartStruct* r = e->Links();
            // Each record gets a block of its own from new[], since the data is released per
            // record. The two ends must not share one.
            r->data = new unsigned char[LINK_MatrixImageSize];
            std::memcpy(r->data, image, LINK_MatrixImageSize);
            r->dataLength = LINK_MatrixImageSize;
            // The second record in the chain is the LINK_DATA one, because links were added in
            // that order.
            r->next->data = new unsigned char[3]{9, 8, 7};
            r->next->dataLength = 3;
        }
        delete[] image;
        Stream s;
        LINK_WriteLinks(1, s.get(), kind, 2);
        s.rewind();
        std::vector<EntData*> read = copiesForReading();
        ASSERT_EQ(readBack(s, kind, nullptr), 1);
        const SmartStruct* r = read[1]->Links();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->dataLength, LINK_MatrixImageSize);
        // read[1] is the copy of b, yet comparing with a is valid because both ends were given the
        // same image.
        EXPECT_EQ(std::memcmp(r->data, a->Links()->data, LINK_MatrixImageSize), 0) << int(kind);
        ASSERT_EQ(r->next->dataLength, 3);
        EXPECT_EQ(r->next->data[2], 7);
    }
}

TEST_F(LinkStorageTest, AnInsertedFileMovesItsIdsAboveTheDocuments)
{
    TestEntity* p = add();
    TestEntity* c = add();
    LINK_AddPCLink(p, c, LINK_SPATIAL, 0, 1);
    Stream s;
    LINK_WriteLinks(1, s.get(), 11, 2);
    s.rewind();
    std::vector<EntData*> read = copiesForReading(2);
    // The second of the two entities already in the list. Those behind it are the ones being read.
    EntData* last = m_read.GetFirst()->Next()->Data();
    // CurId is the document's id counter. Moving by 500 turns a file id of 3, for example, into
    // 503, above the ids given out so far.
    CurId = 500;
    const int32_t pid = p->m_flags.id;
    ASSERT_EQ(readBack(s, 11, last), 1);
    EXPECT_EQ(read[0]->m_flags.id, pid + 500);
    // The id from the file is kept in m_fileId, so the entity can still be found under its old
    // number.
    EXPECT_EQ(read[0]->m_fileId, pid);
    // Partner ids move by the same amount as the entities, otherwise the records would point at
    // ids of the document.
    EXPECT_EQ(read[1]->Links()->partnerId, pid + 500);
    EXPECT_EQ(read[1]->Links()->partner, read[0]);
    // The counter ends one above the highest id read, so the next new entity cannot repeat one.
    EXPECT_EQ(CurId, read[1]->m_flags.id + 1);
}

// A damaged file's ids that the move above the document's would carry past
// the largest id: the entities are numbered afresh above the document's and
// keep their partners.
TEST_F(LinkStorageTest, AnInsertedFileWhoseIdsCannotMoveIsNumberedAfresh)
{
    TestEntity* p = add();
    TestEntity* c = add();
    // Adding 500 to either id would overflow a 32-bit integer, which rules out the common shift.
    p->SetId(INT32_MAX - 1);
    c->SetId(INT32_MAX);
    LINK_AddPCLink(p, c, LINK_SPATIAL, 0, 1);
    Stream s;
    LINK_WriteLinks(1, s.get(), 11, 2);
    s.rewind();
    std::vector<EntData*> read = copiesForReading(2);
    EntData* last = m_read.GetFirst()->Next()->Data();
    CurId = 500;
    ASSERT_EQ(readBack(s, 11, last), 1);
    // Numbering starts right above the counter's 500 and follows list order, giving 501 and 502.
    EXPECT_EQ(read[0]->m_flags.id, 501);
    EXPECT_EQ(read[1]->m_flags.id, 502);
    EXPECT_EQ(read[0]->m_fileId, INT32_MAX - 1);
    EXPECT_EQ(read[1]->Links()->partner, read[0]);
    // The records were resolved through the old ids and then have to be rewritten to the new ones,
    // on both sides of the link.
    EXPECT_EQ(read[1]->Links()->partnerId, 501);
    EXPECT_EQ(read[0]->Links()->partnerId, 502);
}

TEST_F(LinkStorageTest, RecordsToMissingPartnersAreDroppedWithOneMessage)
{
    static int messages;
    messages = 0;
    // Counts prompts with string 923 and no others, so an unrelated message does not disturb the
    // result.
    DLGC_Hooks().promptMessage = [](short, short, const char* t) { messages += std::string(t) == "#923"; };
    SS = entity_testing::makeStrings();
    TestEntity* p = add();
    TestEntity* c = add();
    LINK_AddPCLink(p, c, LINK_SPATIAL, 0, 1);
    LINK_AddPCLink(p, c, LINK_HATCH, 0, 2);
    // No entity has the id 9999, so both records of c lose their partner while the records of p
    // stay intact in the stream.
    for (SmartStruct* r = c->Links(); r != nullptr; r = r->next) r->partnerId = 9999;
    Stream s;
    LINK_WriteLinks(1, s.get(), 10, 2);
    s.rewind();
    std::vector<EntData*> read = copiesForReading();
    ASSERT_EQ(readBack(s, 10, nullptr), 1);
    // Two records are dropped but the user is told once for the whole read.
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(LINK_CountLinks(read[1]), 0);
    // The parent's records lost their counterparts: validation removes them.
    EXPECT_EQ(LINK_CountLinks(read[0]), 0);
}

TEST_F(LinkStorageTest, ADamagedSectionIsRefusedAndChangesNothing)
{
    TestEntity* p = add();
    TestEntity* c = add();
    LINK_AddPCLink(p, c, LINK_SPATIAL, 0, 1);
    for (char kind : kAllKinds) {
        Stream good;
        LINK_WriteLinks(1, good.get(), kind, 2);
        const std::string bytes = good.bytes();
        struct Case {
            const char* what;
            std::string data;
            // Added to the number of records the second entity announces, to make it disagree with
            // the bytes.
            int16_t extraCount;
        } cases[] = {
            {"cut short", bytes.substr(0, bytes.size() / 2), 0},
            {"a count beyond the file", bytes, 30000},
            {"a negative count", bytes, -32000},
            {"empty", std::string(), 0},
        };
        for (const Case& k : cases) {
            std::vector<EntData*> read = copiesForReading();
            // A chain the reader must leave alone when it refuses.
            LINK_AddPCLink(read[0], read[1], LINK_GROUP, 3, 1);
            // The entity announces one record, so the cases make this 1 + 30000 = 30001 or 1 -
            // 32000 = -31999. Both fit in 16 bits.
            read[1]->m_flags.scratchMark = static_cast<int16_t>(read[1]->m_flags.scratchMark + k.extraCount);
            Stream s;
            Stream::fill(s, k.data);
            // Emptied for each case, so that the message found below comes from this read and not
            // from an earlier one.
            m_logged.clear();
            EXPECT_EQ(readBack(s, kind, nullptr), 0) << k.what << " " << int(kind);
            EXPECT_TRUE(loggedContains("damaged link section")) << k.what;
            // An assertion, because the next line follows the first record without testing for
            // null.
            ASSERT_EQ(LINK_CountLinks(read[0]), 1) << k.what;
            EXPECT_EQ(read[0]->Links()->kind, LINK_GROUP);
            // The batch opened for reading must be closed on the refusing path too, or later
            // markings would be taken as part of it.
            EXPECT_EQ(ENT_State().linkBatchState, 0);
            // The next kind is written from m_doc again.
            thelist = &m_doc;
        }
    }
    // A record of an impossible direction.
    p->Links()->direction = 9;
    Stream s;
    LINK_WriteLinks(1, s.get(), 11, 2);
    s.rewind();
    p->Links()->direction = LINK_DIR_CHILD;
    copiesForReading();
    EXPECT_EQ(readBack(s, 11, nullptr), 0);
}

TEST_F(LinkStorageTest, OldMatrixImagesInTheOtherByteOrderAreRepaired)
{
    TestEntity* a = add();
    TestEntity* b = add();
    LINK_AddPCLink(a, b, LINK_COPY, 0, 1);
    // Type 0x0200 is 0x0002 with its two bytes exchanged and marks an image to be turned round.
    // 0x00ff is not recognised that way and must come through untouched.
    struct Case {
        int16_t type;
        bool swapped;
    } cases[] = {{0x0200, true}, {0x00ff, false}};
    for (const Case& k : cases) {
        for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
            SmartStruct* r = e->Links();
            // Releases the block of the previous round before a new one takes its place. On an
            // empty pointer delete[] does nothing.
            delete[] r->data;
            r->data = new unsigned char[LINK_MatrixImageSize]();
            r->dataLength = LINK_MatrixImageSize;
            const double one = 1.0;
            std::memcpy(r->data, &one, 8);
            // Reversing the first eight bytes is enough, because the other numbers in the image
            // are zero and read the same in either order.
            if (k.swapped) std::reverse(r->data, r->data + 8);
            std::memcpy(r->data + 128, &k.type, 2);
        }
        Stream s;
        // Form 2 with flavour 0 and a reader's master of 0 is the combination in which the images
        // are examined for their byte order.
        LINK_WriteLinks(1, s.get(), 2, 0);
        s.rewind();
        std::vector<EntData*> read = copiesForReading();
        ASSERT_EQ(readBack(s, 2, nullptr, 0), 1);
        double first;
        std::memcpy(&first, read[0]->Links()->data, 8);
        int16_t type;
        std::memcpy(&type, read[0]->Links()->data + 128, 2);
        // In the swapped case 1.0 comes back only if the doubles were turned as well as the type.
        // In the other case it comes back only if nothing was turned.
        EXPECT_EQ(first, 1.0) << k.type;
        EXPECT_EQ(type, k.swapped ? 0x0002 : 0x00ff);
        thelist = &m_doc;
    }
    // Exchanging the bytes twice has to give the point back.
    EXPECT_EQ(byteSwapPt3D(byteSwapPt3D(Pt3D(1.5, -2, 3))).y, -2);
}

TEST_F(LinkStorageTest, ValidationRepairsGroupsAndBodiesWithoutParents)
{
    // A group without any links, which validation marks deleted.
    TestEntity* empty = add(ENT_GROUP);
    TestEntity* g = add(ENT_GROUP);
    TestEntity* h = add(ENT_GROUP);
    TestEntity* member = add();
    // g and h contain each other. Validation has to break the circle by taking both links, while
    // the plain member keeps its link to g.
    LINK_AddPCLink(g, h, LINK_GROUP, 0, 1);
    LINK_AddPCLink(h, g, LINK_GROUP, 0, 1);
    LINK_AddPCLink(member, g, LINK_GROUP, 0, 1);
    // The owner mark on h has to go together with the link that justified it.
    h->m_flags.ownerKind = 2;
    // A solid and a freeform surface without parents have nothing to be rebuilt from, so their
    // subtypes are changed to 16 and 225.
    TestEntity* orphan = add(ENT_SOLID);
    TestEntity* surface = add(ENT_FREEFORM_SURFACE);
    surface->m_flags.SetSubType(4);
    TestEntity* oneSided = add();
    TestEntity* other = add();
    LINK_AddOneLink(oneSided, other, 0, LINK_SPATIAL);
    // Two child records against one parent record, and a two-way record
    // without its counterpart.
    TestEntity* twice = add();
    TestEntity* once = add();
    LINK_AddPCLink(twice, once, LINK_HATCH, 0, 2);
    LINK_AddOneLink(twice, once, 0, LINK_HATCH);
    // Builds a complete link and then removes one side, which leaves a record that its partner
    // does not answer.
    LINK_AddFALink(twice, other, LINK_SPATIAL, 0, 1);
    LINK_RemoveOneWayLink(twice, other);
    LINK_ValidateLinks(nullptr, 10.0);
    for (EntData* e : {static_cast<EntData*>(twice), static_cast<EntData*>(once)})
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
            // Counts how many records e has to this partner in this direction, and how many the
            // partner has back. Before the repair twice has two against one for once. The test
            // asks for equal numbers and leaves open which record is dropped.
            long mine = 0, theirs = 0;
            for (const SmartStruct* q = e->Links(); q != nullptr; q = q->next)
                mine += q->partner == r->partner && q->direction == r->direction;
            // Directions 1 and 2 are each other's reverse, and other values answer themselves. A
            // child record is thus matched with a parent record.
            const unsigned char back = r->direction == 1 ? 2 : r->direction == 2 ? 1 : r->direction;
            for (const SmartStruct* q = r->partner->Links(); q != nullptr; q = q->next)
                theirs += q->partner == e && q->direction == back;
            EXPECT_EQ(mine, theirs);
        }
    EXPECT_EQ(LINK_GetLinkFromObjects(twice, other), nullptr);
    EXPECT_EQ(empty->m_flags.deleted, 1);
    EXPECT_EQ(LINK_GetLinkFromObjects(g, h), nullptr);
    EXPECT_EQ(LINK_GetLinkFromObjects(h, g), nullptr);
    EXPECT_EQ(h->m_flags.ownerKind, 0);
    EXPECT_NE(LINK_GetLinkFromObjects(member, g), nullptr);
    EXPECT_EQ(orphan->m_flags.subType, 16);
    EXPECT_EQ(surface->m_flags.subType, 225);
    EXPECT_EQ(LINK_CountLinks(oneSided), 0);
}

// A read repairs the entities that need it wherever they lie among plain
// ones, and leaves the plain ones as they were: an owned entity, a group and
// an entity of a drawing view without links go, render properties are no
// longer due, a solid without parents becomes a plain body, a one-sided
// link goes, and a two-way link between plain lines stays.
TEST_F(LinkStorageTest, AReadRepairsTheEntitiesNeedingItAmongPlainOnes)
{
    struct Case {
        EntType type;
        unsigned char ownerKind;
        int32_t viewId;
        bool regenDue;
    };
    const Case cases[] = {
        {ENT_LINE, 2, 0, false},    {ENT_GROUP, 0, 0, false}, {ENT_LINE, 0, 7, false},
        {ENT_RENDER_PROPS, 0, 0, true}, {ENT_SOLID, 0, 0, false},
    };
    // The plain entities lie before, between and after the special ones, so a repair that works in
    // stretches of the list must notice a needy entity inside a long plain one.
    constexpr int kPlainBetween = 40;
    for (int i = 0; i < kPlainBetween; ++i) add();
    for (const Case& c : cases) {
        add(c.type);
        for (int i = 0; i < kPlainBetween; ++i) add();
    }
    TestEntity* oneSided = add();
    TestEntity* target = add();
    LINK_AddOneLink(oneSided, target, 0, LINK_SPATIAL);
    TestEntity* left = add();
    TestEntity* right = add();
    LINK_AddPCLink(left, right, LINK_SPATIAL, 0, 1);
    Stream s;
    LINK_WriteLinks(1, s.get(), 10, 2);
    s.rewind();
    std::vector<EntData*> read = copiesForReading();
    // The plain lines carry a due regeneration that no repair clears.
    for (EntData* e : read) e->m_flags.regenDue = 1;
    std::vector<EntData*> special;
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Forty plain entities come first and each case takes one place plus forty more, so case k
        // lies at 40 + 41k: 40, 81, 122, 163 and 204.
        EntData* e = read[kPlainBetween + k * (kPlainBetween + 1)];
        e->m_flags.ownerKind = cases[k].ownerKind;
        e->m_flags.owningViewId = cases[k].viewId;
        // Replaces the general 1 set above, so among the special entities the render properties
        // alone are due before the read.
        e->m_flags.regenDue = cases[k].regenDue ? 1 : 0;
        special.push_back(e);
    }
    ASSERT_EQ(readBack(s, 10, nullptr), 1);
    EXPECT_EQ(special[0]->m_flags.deleted, 1);
    EXPECT_EQ(special[1]->m_flags.deleted, 1);
    EXPECT_EQ(special[2]->m_flags.deleted, 1);
    EXPECT_EQ(special[3]->m_flags.regenDue, 0);
    EXPECT_EQ(special[4]->m_flags.subType, 16);
    const size_t n = read.size();
    // The last four entities are oneSided, target, left and right, so n - 4 has lost its record
    // while n - 2 and n - 1 keep theirs.
    EXPECT_EQ(LINK_CountLinks(read[n - 4]), 0);
    EXPECT_EQ(LINK_CountLinks(read[n - 2]), 1);
    EXPECT_EQ(LINK_CountLinks(read[n - 1]), 1);
    long plainTouched = 0;
    for (EntData* e : read)
        if (std::find(special.begin(), special.end(), e) == special.end())
            plainTouched += e->m_flags.deleted != 0 || e->m_flags.regenDue != 1 || e->m_flags.subType != 0;
    EXPECT_EQ(plainTouched, 0);
}

TEST_F(LinkStorageTest, WithoutAssociativityOnlyStructuralLinksRemain)
{
    // Reports that associativity is unavailable, the condition under which the file's links are
    // thinned out.
    ENT_Hooks().hasAssoc = [] { return false; };
    TestEntity* curve = add();
    TestEntity* solid = add(ENT_SOLID);
    TestEntity* boundary = add();
    TestEntity* hatch = add(ENT_HATCH);
    TestEntity* group = add(ENT_GROUP);
    LINK_AddPCLink(curve, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    LINK_AddPCLink(boundary, hatch, LINK_HATCH, 0, 2);
    LINK_AddPCLink(curve, group, LINK_GROUP, 0, 1);
    LINK_RemoveFileLinks();
    EXPECT_EQ(LINK_CountLinks(solid), 0);
    // Losing its parent link turns the solid into a plain body, the same subtype 16 that
    // validation gives an orphan.
    EXPECT_EQ(solid->m_flags.subType, 16);
    EXPECT_EQ(LINK_CountLinks(hatch), 1);
    // curve began with two records, to solid and to group, and the group link is the one left.
    EXPECT_EQ(LINK_CountLinks(curve), 1);
    EXPECT_EQ(LINK_CountLinks(group), 1);
}

// Gives an empty string when the file cannot be opened, which then fails the comparison with the
// expected dump.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Takes up to four strings for patterns that use three or four. printf functions evaluate surplus
// arguments and ignore them, so the entity lines can share this with the link lines. Longer
// results are cut at 511 characters.
std::string format(const char* pattern, int a, const char* b = "", const char* c = "", const char* d = "",
                   const char* e = "")
{
    char line[512];
    std::snprintf(line, sizeof line, pattern, a, b, c, d, e);
    return line;
}

TEST_F(LinkStorageTest, TheLinkDumpListsEveryEntityWithItsRecordsAndTheIdCounter)
{
    SS = entity_testing::makeStrings();
    TestEntity* edge = add(ENT_LINE);
    TestEntity* bundle = add(ENT_GROUP);
    TestEntity* gone = add(ENT_SOLID);
    edge->SetName("Edge");
    bundle->SetName("Bundle");
    gone->SetName("Gone");
    gone->m_flags.SetDeleted(1);
    LINK_AddPCLink(edge, bundle, LINK_GROUP, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(bundle, gone, LINK_SOLID_FILLET, 0, LINK_CLASS_HISTORY);
    // A record with neither partner nor direction, printed with id -1 and NULL. Its kind has no
    // name in the dump and appears as its number, 127.
    SmartStruct unnamed;
    unnamed.kind = LINK_LIGHT_DIRECTION;
    unnamed.direction = LINK_DIR_NONE;
    LINK_AddOneLink(edge, nullptr, unnamed);
    SmartStruct odd;
    odd.kind = LINK_SPATIAL;
    // Outside the known directions, so the dump must print the number with UNKNOWN instead of a
    // name.
    odd.direction = 7;
    LINK_AddOneLink(edge, bundle, odd);

    const std::string path = FILE_BuildAppFile(2, "Link.Map");
    // Passes the folder part of the path, up to and including the last slash, so the dump has a
    // place to go.
    CheckPathExist(path.substr(0, path.rfind('/') + 1));
    LINK_DUMPMap("_test");
    const std::string dumped = fileText(path + "_test");
    // Removed before anything is compared, so that a failing test leaves no file behind.
    std::remove((path + "_test").c_str());

    const int e = edge->m_flags.id, b = bundle->m_flags.id, g = gone->m_flags.id;
    std::string expected;
    // Lines are expected in list order, each entity followed by its records in chain order. The
    // one-way records of edge therefore show up under edge and not under bundle.
    expected += format("\n[%5d]   %sName: %s (%s,", e, "", "Edge", "#3617") + "0)\n";
    expected += format("[%5d]%s %sLink: %s => %s", b, "  ", "", "Parent->Child", "Bundle") + " (LINK_GROUP)\n";
    expected += format("[%5d]%s %sLink: %s => %s", -1, "  ", "", "none", "NULL") + " (127 other)\n";
    expected += format("[%5d]%s %sLink: %s => %s", b, "  ", "", "7 UNKNOWN", "Bundle") + " (LINK_SPATIAL)\n";
    expected += format("\n[%5d]   %sName: %s (%s,", b, "", "Bundle", "#3626") + "0)\n";
    expected += format("[%5d]%s %sLink: %s => %s", e, "  ", "", "Child->Parent", "Edge") + " (LINK_GROUP)\n";
    // A history link is marked -h on the side that leads to the child and -H on the side that
    // leads to the parent, while other links have two blanks. DELETED here speaks of the partner,
    // not of the entity whose record it is.
    expected += format("[%5d]%s %sLink: %s => %s", g, "-h", "DELETED ", "Parent->Child", "Gone") +
                " (LINK_SOLID_FILLET)\n";
    expected += format("\n[%5d]   %sName: %s (%s,", g, "DELETED\t", "Gone", "#3621") + "0)\n";
    expected += format("[%5d]%s %sLink: %s => %s", b, "-H", "", "Child->Parent", "Bundle") +
                " (LINK_SOLID_FILLET)\n";
    // The counter is read after the dump, so this line also requires that dumping hands out no
    // ids.
    expected += "CURID:  " + std::to_string(CurId) + " \n";
    EXPECT_EQ(dumped, expected);
}

TEST_F(LinkStorageTest, TheLinkDumpRefusesASuffixNamingAnotherFolder)
{
    add(ENT_LINE);
    const std::string path = FILE_BuildAppFile(2, "Link.Map");
    CheckPathExist(path.substr(0, path.rfind('/') + 1));
    LINK_DUMPMap("/../../escaped");
    // Looks at the very path that simple appending would have produced, in addition to the logged
    // refusal.
    EXPECT_FALSE(std::ifstream(path + "/../../escaped").good());
    EXPECT_TRUE(loggedContains("LINK_DUMPMap -- a suffix with a folder in it is refused"));
}

// A check's records stand in for the section only where they are its own:
// the same entities at the same place in the stream. There the read takes
// them (a stream whose section was damaged since reads as checked); for
// other entities or another place it reads the stream, and either way the
// check's records are gone afterwards.
TEST_F(LinkStorageTest, ACheckedSectionIsTakenOnlyForItsOwnEntitiesAtItsOwnPlace)
{
    struct Case {
        const char* name;
        bool sameEntities;
        long offset;  // where the damaged stream stands when read
        bool taken;
    };
    const Case cases[] = {
        {"its own entities at its place", true, 0, true},
        {"other entities", false, 0, false},
        {"another place", true, 1, false},
    };
    for (char kind : kAllKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(int(kind)));
            m_doc.FreeList(1);
            thelist = &m_doc;
            TestEntity* curve = add();
            TestEntity* solid = add(ENT_SOLID);
            TestEntity* lone = add();
            LINK_AddPCLink(curve, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
            LINK_AddPCLink(lone, curve, LINK_HATCH, 7, 2);
            Stream section;
            LINK_WriteLinks(1, section.get(), kind, 2);
            const std::string bytes = section.bytes();
            section.rewind();
            std::vector<EntData*> read = copiesForReading();
            LINK_SectionRead checked;
            // The check parses the section for these entities and keeps the result in checked
            // without building any links yet.
            ASSERT_EQ(LINK_CheckLinks(section.get(), kind, read, 1, &checked), 1);
            EXPECT_EQ(checked.entities, read);
            // The section began at offset 0, so its end equals the number of bytes written.
            EXPECT_EQ(checked.end, static_cast<long>(bytes.size()));
            // The new copies have the same ids and types, but they are different objects, and the
            // check's records belong to the objects it was given.
            if (!c.sameEntities) read = copiesForReading();
            // The same length of bytes that no reader takes for records.
            Stream damaged;
            // With offset 1 a single newline stands in front, which moves the start of the section
            // away from where the check saw it.
            Stream::fill(damaged, std::string(static_cast<size_t>(c.offset), '\n') + std::string(bytes.size(), '\xff'));
            std::fseek(damaged.get(), c.offset, SEEK_SET);
            thelist = &m_read;
            const short result = LINK_ReadLinks(damaged.get(), kind, nullptr, 1, 10.0, &checked);
            // The bytes themselves are unreadable, so 1 can come only from the check's records and
            // 0 shows that the stream was really read.
            EXPECT_EQ(result, c.taken ? 1 : 0);
            EXPECT_TRUE(checked.chains.empty());
            EXPECT_TRUE(checked.entities.empty());
            if (c.taken) {
                // Although no byte was read, the stream has to stand behind the section, because
                // whatever follows it in a document is read from there.
                EXPECT_EQ(std::ftell(damaged.get()), static_cast<long>(bytes.size())) << "past the section";
                EXPECT_EQ(shape(read[0]), shape(curve));
                EXPECT_EQ(shape(read[2]), shape(lone));
                EXPECT_EQ(read[0]->Links()->partner, read[1]);
            }
            thelist = &m_doc;
        }
    }
}

// A read that takes a check's section, with records or without (a document
// of plain geometry, whose entities announce none), leaves every entity as
// a read of the stream does: the same file ids, ids, records, repairs and
// id counter, into an empty list or behind entities already there.
TEST_F(LinkStorageTest, ATakenSectionWithOrWithoutRecordsReadsAsTheStreamDoes)
{
    struct Case {
        const char* name;
        bool links;
        // Handed to LINK_CheckLinks as its last argument. The first two cases have the same
        // entities without records and differ in this flag alone.
        bool announced;
        int existing;  // entities of the list before those read
    };
    const Case cases[] = {
        {"no records, none announced", false, false, 0},
        {"no records, announced", false, true, 0},
        {"records", true, true, 0},
        {"no records behind the document's", false, false, 2},
        {"records behind the document's", true, true, 2},
    };
    // What a read leaves of an entity.
    auto outcome = [this](const std::vector<EntData*>& read) {
        std::vector<std::vector<int>> out;
        for (const EntData* e : read) {
            std::vector<int> row = shape(e);
            row.insert(row.end(), {e->m_fileId, e->m_flags.id, e->m_flags.deleted, e->m_flags.subType,
                                   e->m_flags.ownerKind, e->m_flags.regenDue});
            out.push_back(row);
        }
        out.push_back({static_cast<int>(CurId)});
        return out;
    };
    // The one-way record goes before its partner is destroyed.
    EntData* oneWay = nullptr;
    // Called at the start of each round, before m_doc is freed, and once after the loops, before
    // TearDown frees it. Resetting oneWay makes a call without such a record do nothing.
    auto dropOneWay = [&] {
        if (oneWay != nullptr) LINK_RemoveLinks(oneWay, 0, 0);
        oneWay = nullptr;
    };
    for (char kind : kAllKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(int(kind)));
            thelist = &m_doc;
            dropOneWay();
            m_doc.FreeList(1);
            // Thirty plain lines occupy places 0 to 29, the group is 30, owned is 31 and the solid
            // 32. The index 31 used in prepare depends on this order.
            for (int i = 0; i < 30; ++i) add();
            add(ENT_GROUP);
            TestEntity* owned = add();
            add(ENT_SOLID);
            if (c.links) {
                TestEntity* parent = add();
                TestEntity* child = add(ENT_SOLID);
                LINK_AddPCLink(parent, child, LINK_SOLID_EXTRUDE_VEC, 0, 1);
                oneWay = add();
                // No counterpart is added to owned, so both reads have a one-sided link to repair.
                LINK_AddOneLink(oneWay, owned, 0, LINK_SPATIAL);
            }
            for (int i = 0; i < 30; ++i) add();
            Stream section;
            LINK_WriteLinks(1, section.get(), kind, 2);
            // Each read into copies of the document's entities, made alike.
            auto prepare = [&] {
                std::vector<EntData*> read = copiesForReading(c.existing);
                // Ownership is not carried over by copiesForReading, so it is set on the copy of
                // owned to give the reads an owned entity without a valid owner.
                read[31]->m_flags.ownerKind = 2;
                // Both reads must begin with the same counter, since the ids given to inserted
                // entities and the final counter are compared.
                CurId = 3;
                return read;
            };
            section.rewind();
            std::vector<EntData*> read = prepare();
            EntData* after = c.existing != 0 ? m_read.GetFirst()->Next()->Data() : nullptr;
            thelist = &m_read;
            ASSERT_EQ(LINK_ReadLinks(section.get(), kind, after, 1, 10.0), 1);
            const auto streamed = outcome(read);

            thelist = &m_doc;
            read = prepare();
            // Looked up again because prepare has replaced the entities of the reading list.
            after = c.existing != 0 ? m_read.GetFirst()->Next()->Data() : nullptr;
            section.rewind();
            LINK_SectionRead checked;
            ASSERT_EQ(LINK_CheckLinks(section.get(), kind, read, 1, &checked, c.announced), 1);
            EXPECT_EQ(checked.anyRecords, c.links);
            // The checked section is taken: a stream damaged since is not read.
            Stream damaged;
            // As long as the checked section, so the stream can be moved to its end, but
            // unreadable if the read should turn to it.
            Stream::fill(damaged, std::string(static_cast<size_t>(checked.end), '\xff'));
            thelist = &m_read;
            // Set once more after the check, so that the second read starts exactly where the
            // first did.
            CurId = 3;
            ASSERT_EQ(LINK_ReadLinks(damaged.get(), kind, after, 1, 10.0, &checked), 1);
            EXPECT_EQ(outcome(read), streamed);
            EXPECT_TRUE(checked.chains.empty());
            EXPECT_FALSE(checked.anyRecords);
            // With nothing in front of them the entities keep the ids of the file. Behind existing
            // ones the ids move, and the two numbers differ.
            if (c.existing == 0) {
                for (const EntData* e : read) EXPECT_EQ(e->m_fileId, e->m_flags.id);
            }
            thelist = &m_doc;
        }
    }
    dropOneWay();
}

}  // namespace
