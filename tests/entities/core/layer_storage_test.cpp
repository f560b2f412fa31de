// The layer list in documents: the current and the legacy form written and
// read back with ids remapped, merging, import and unassigned layers,
// damaged records refused, and layer presets.
#include "entities/core/layers.h"

#include <functional>
#include <string>
#include <vector>

#include "entities/core/entity_flags.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "layer_test_support.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;
using layer_testing::LayerTest;
using layer_testing::TestEntity;

namespace {

// A view record that remembers a number, so that presets show which view
// they hold.
class NumberedView : public LAYViewRecord {
public:
    explicit NumberedView(int n = 0) : number(n) {}
    // The copy carries the number along, so a preset that is copied through Clone still shows
    // which view it was given.
    std::unique_ptr<LAYViewRecord> Clone() const override { return std::make_unique<NumberedView>(number); }
    short Write(FileStream file, char kind) const override
    {
        FILEIO_write_short(file, kind, 1);
        FILEIO_write_int(file, kind, number);
        return 1;
    }
    short Read(FileStream file, char kind) override
    {
        // A version below 1 is refused before the number is touched: the member keeps its old
        // value and the stream stands just behind the short. Write puts out version 1, so its own
        // records pass.
        if (FILEIO_read_short(file, kind) < 1) return 0;
        number = FILEIO_read_int(file, kind);
        return 1;
    }
    int number;
};

// Stands for the view on screen. The view hooks below capture nothing, so the value has to live
// outside the fixture; SetUp puts it back to 0 so that no test starts with the view of an earlier
// one.
int g_currentView = 0;

// The legacy record's head in binary: two bytes, the work slot, two shorts.
void writeLegacyHead(FileStream f)
{
    FILEIO_write_char(f, 2, 0);
    FILEIO_write_char(f, 2, 0);
    for (int i = 0; i < 3; ++i) FILEIO_write_short(f, 2, 0);
}

class LayerStorageTest : public LayerTest {
protected:
    void SetUp() override
    {
        // The base fixture replaces the whole hook table and builds m_layers, so it has to run
        // before the hooks here are set; run afterwards, it would wipe them.
        LayerTest::SetUp();
        g_currentView = 0;
        LayerHooks& h = LAYER_Hooks();
        h.makeViewRecord = [] { return std::unique_ptr<LAYViewRecord>(std::make_unique<NumberedView>()); };
        h.haveDrawView = [] { return true; };
        // The cast to NumberedView holds because makeViewRecord above makes no other kind of
        // record, and the one view a test hands to a preset itself is a NumberedView too.
        h.getViewData = [](LAYViewRecord& into) { static_cast<NumberedView&>(into).number = g_currentView; };
        h.setViewData = [](const LAYViewRecord& from) {
            g_currentView = static_cast<const NumberedView&>(from).number;
        };
        // The base fixture built the list, with its default preset, before these hooks were in
        // place. Making the preset anew gives it a view record from makeViewRecord.
        m_layers->ClearPresets();
        m_layers->AddDefaultPreset();
    }

    // Writes the document's layers at `level`, then reads them into a list
    // cleared of every layer, as opening a document does.
    short roundTrip(char kind, short level = 10, EntData* lastBefore = nullptr)
    {
        Stream s;
        // The call without a stream comes first and settles the numbers the file will use. At a
        // legacy level such as 5 the real write returns 0 without it; at level 10 other tests
        // write directly.
        m_layers->WriteLayers(nullptr, kind, level);
        m_layers->WriteLayers(s.get(), kind, level);
        s.rewind();
        // Only the root is left, so the ids still held by the entities are those of the file and
        // name no layer of the document until ReadLayers maps them.
        m_layers->Clear(0);
        // The document's entities stand for the ones just read: clearing
        // the list marked them deleted.
        for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next()) el->Data()->SetDeleted(0);
        // Entities up to and including lastBefore count as older than the read and keep their
        // layers; with null the whole document is mapped. The final 1 asks for the remapping.
        return m_layers->ReadLayers(s.get(), kind, lastBefore, level, nullptr, 1);
    }

    // Every entity of the document lies on a layer that exists.
    void expectNoDanglingLayers() const
    {
        // (A parked symbol part names no layer on purpose.)
        for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->LayerId() != LAYER_LegacyOtherLayers || el->Data()->m_flags.ownerKind == 0) {
                // Both conditions have to hold for an entity to be passed over: it lies on
                // LAYER_LegacyOtherLayers and has an owner. An entity without an owner on that id
                // is still checked, and fails.
                EXPECT_TRUE(m_layers->LayerExists(el->Data()->LayerId())) << el->Data()->LayerId();
            }
        EXPECT_TRUE(m_layers->LayerExists(m_layers->GetWork()));
    }
};

TEST_F(LayerStorageTest, ReadingRenumbersLayersEntitiesAndPresetsInTreeOrder)
{
    for (short level : {6, 9, 10})
    for (char kind : kAllKinds) {
        SCOPED_TRACE(testing::Message() << "level " << level << " kind " << int(kind));
        m_layers->Clear(0);
        // The ids follow the order of adding: A 1, Gone 2, B 3, C 4, D 5. Tree order differs,
        // since C and D hang below A, and deleting Gone leaves a hole at 2. Reading therefore maps
        // 1 to 1, 4 to 2, 5 to 3 and 3 to 4, so an id that is not mapped shows up as a wrong
        // layer.
        const uint16_t a = m_layers->AddLayerUser("A", 0, 0);
        const uint16_t gone = m_layers->AddLayerUser("Gone", 0, 0);
        const uint16_t b = m_layers->AddLayerUser("B", 0, 0);
        const uint16_t c = m_layers->AddLayerUser("C", a, 0);
        const uint16_t d = m_layers->AddLayerSketch("D", c, 0);
        m_layers->DeleteLayer(gone, 0, 0);
        m_layers->SetWork(a);
        m_layers->SetColor(b, (RGB8{1, 2, 3}));
        m_layers->SetLocked(b, 1);
        m_layers->SetDimLayer(b);
        LAYPreset preset("P");
        preset.SetVisible(b, true);
        preset.SetWork(a);
        m_layers->AddPreset(preset);
        // Frees the entities of the previous pass, whose layers were cleared, so that just the two
        // added next are mapped.
        m_doc.FreeList(1);
        TestEntity* onB = add(b);
        TestEntity* onD = add(d);
        // The test rests on B changing its number from 3 to 4; with another starting id the
        // expectations below would prove less.
        ASSERT_EQ(b, 3);

        ASSERT_EQ(roundTrip(kind, level), 1);
        // Pre-order: A 1, C 2, D 3, B 4.
        EXPECT_EQ(m_layers->FindByNameUser("A", 0, 0), 1);
        EXPECT_EQ(m_layers->FindByNameUser("C", 0, 1), 2);
        EXPECT_EQ(m_layers->FindByNameSketch("D", 0, 2), 3);
        EXPECT_EQ(m_layers->FindByNameUser("B", 0, 0), 4);
        EXPECT_EQ(onB->LayerId(), 4);
        EXPECT_EQ(onD->LayerId(), 3);
        EXPECT_EQ(m_layers->GetWork(), 1);
        // The dimension layer travels from level 9, presets from level 10.
        EXPECT_EQ(m_layers->GetDimLayer(), level >= 9 ? 4 : LAYER_None);
        EXPECT_TRUE(m_layers->IsLocked(4));
        RGB8 colour;
        m_layers->GetColor(4, colour);
        // The parentheses around the colour keep the commas of the brace list from being taken as
        // separators of macro arguments.
        EXPECT_EQ(colour, (RGB8{1, 2, 3}));
        // Type 255 matches any type, 1 takes in the sub-layers, and LAYER_None starts at the top.
        // The root is not counted, which leaves A, B, C and D.
        EXPECT_EQ(m_layers->LayerQty(255, 1, LAYER_None), 4);
        const int at = m_layers->FindPreset("P");
        if (level < 10) {
            EXPECT_EQ(at, -1);
            continue;
        }
        ASSERT_GE(at, 0);
        EXPECT_TRUE(m_layers->Presets()[at].GetVisible(4));
        // B had id 3 when the preset was filled, and 3 is now D. A preset read without mapping
        // would show D in place of B.
        EXPECT_FALSE(m_layers->Presets()[at].GetVisible(3));
        EXPECT_EQ(m_layers->Presets()[at].GetWork(), 1);
        (void)c;
    }
}

TEST_F(LayerStorageTest, AFileLayerMergesIntoTheSameNamedLayerOfTheDocument)
{
    for (char kind : kAllKinds) {
        m_layers->Clear(1);
        m_layers->SetLocked(1, 1);
        m_layers->SetColor(1, (RGB8{9, 9, 9}));
        Stream s;
        m_layers->WriteLayers(s.get(), kind, 10);
        s.rewind();
        // Builds fresh default layers, so the lock and the colour found on layer 1 after the read
        // can only have come from the file.
        m_layers->Clear(1);
        ASSERT_EQ(m_layers->ReadLayers(s.get(), kind, nullptr, 10, nullptr, 1), 1);
        EXPECT_EQ(m_layers->LayerQty(255, 1, LAYER_None), 3) << "nothing added: every layer merged";
        EXPECT_TRUE(m_layers->IsLocked(1));
        RGB8 colour;
        m_layers->GetColor(1, colour);
        EXPECT_EQ(colour, (RGB8{9, 9, 9}));
        EXPECT_EQ(m_layers->GetWork(), 3);
        EXPECT_EQ(m_layers->LayerQty(255, 1, LAYER_None), 3);
        // Counts the work flag over the whole tree, because GetWork names one id and would not
        // reveal a second layer still flagged. A merge that left the flag on two layers would give
        // 2 here.
        int workBits = 0;
        for (uint16_t id : m_layers->FindAll(255, 1, LAYER_None)) workBits += m_layers->GetLayerBit(id, LAYER_Work);
        EXPECT_EQ(workBits, 1);
    }
}

TEST_F(LayerStorageTest, EntitiesOnLayersTheFileLacksGoToOneUnassignedLayer)
{
    // Inserted first and handed to roundTrip as the last entity before the read, so the mapping
    // starts with the next one in the list.
    TestEntity* existing = add(1);
    // The file holds just the default layers 1 to 3, so 7, 8 and 9 are ids it does not know.
    TestEntity* seven = add(7);
    TestEntity* sevenToo = add(7);
    TestEntity* nine = add(9);
    TestEntity* owned = add(8);
    owned->SetOwnerKind(1);
    TestEntity* parked = add(LAYER_LegacyOtherLayers);
    parked->SetOwnerKind(1);
    ASSERT_EQ(roundTrip(2, 10, existing), 1);
    EXPECT_EQ(existing->LayerId(), 1) << "entities before the read keep their layer";
    const uint16_t unassigned = m_layers->FindByNameUser("Unassigned", 0, 0);
    ASSERT_NE(unassigned, LAYER_None);
    // One sub-layer for each missing id, not for each entity: 7 and 9 make two. Id 8 adds none,
    // because its only entity is owned and goes to the work layer instead.
    EXPECT_EQ(m_layers->LayerQtyUser(0, unassigned), 2);
    EXPECT_EQ(seven->LayerId(), m_layers->FindByNameUser("Unassigned_Layer_7", 0, unassigned));
    EXPECT_EQ(sevenToo->LayerId(), seven->LayerId());
    EXPECT_EQ(nine->LayerId(), m_layers->FindByNameUser("Unassigned_Layer_9", 0, unassigned));
    EXPECT_EQ(owned->LayerId(), m_layers->GetWork()) << "owned entities go to the work layer";
    EXPECT_EQ(parked->LayerId(), LAYER_LegacyOtherLayers) << "a parked symbol part stays out of sight";
    // Four entities lay on missing layers, yet the read beeps once for all of them.
    EXPECT_EQ(m_calls.beeps, 1);
    expectNoDanglingLayers();
}

// What the read of the entities told (their layers, whether any is more
// than plain geometry) lets the layers' read leave them alone only where the
// walk would have changed nothing: each case read both ways from the same
// bytes and the same entities ends with the same layers.
TEST_F(LayerStorageTest, WhatTheEntityReadFoundGivesTheLayersAWalkGives)
{
    struct Case {
        const char* name;
        bool deleteFirst;  // a deleted layer renumbers those after it
        uint16_t stray;    // an entity on a layer the file lacks (0: none)
        // Gives the second entity, which lies on B, an owner, so that it may need the repair which
        // an unowned entity without links does not.
        bool owned;
    };
    const Case cases[] = {
        {"every layer keeps its number", false, 0, false},
        {"renumbered", true, 0, false},
        {"a layer the file lacks", false, 9, false},
        {"an owned entity", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc.FreeList(1);
        m_layers->Clear(0);
        // Gone, A and B get the ids 1, 2 and 3. While Gone exists, the read leaves these numbers
        // alone; once it is deleted, A is read as 1 and B as 2, and the entities go from 2, 3, 3,
        // 2 to 1, 2, 2, 1.
        const uint16_t gone = m_layers->AddLayerUser("Gone", 0, 0);
        const uint16_t a = m_layers->AddLayerUser("A", 0, 0);
        const uint16_t b = m_layers->AddLayerUser("B", 0, 0);
        if (c.deleteFirst) m_layers->DeleteLayer(gone, 0, 0);
        m_layers->SetWork(a);
        std::vector<TestEntity*> entities{add(a), add(b), add(b), add(a)};
        if (c.stray != 0) entities.push_back(add(c.stray));
        if (c.owned) entities[1]->SetOwnerKind(1);
        std::vector<uint16_t> before;
        // Filled by hand with what a read of these entities would report: the set of layer ids
        // met, and whether at least one entity may need its links or owner looked at. One such
        // entity is enough, hence the flag stays true once set.
        ENT_RecordsFound found;
        for (TestEntity* e : entities) {
            before.push_back(e->LayerId());
            found.layers.set(e->LayerId());
            found.anyMayNeedRepair = found.anyMayNeedRepair || LINK_MayNeedRepair(*e);
        }
        Stream s;
        m_layers->WriteLayers(nullptr, 2, 10);
        m_layers->WriteLayers(s.get(), 2, 10);
        std::vector<uint16_t> after[2];
        for (int way = 0; way < 2; ++way) {
            // Both ways have to start from the same state. The read before has given the entities
            // new ids and filled the list, so the stream, the list, the ids and the deleted marks
            // are all put back first.
            s.rewind();
            m_layers->Clear(0);
            for (size_t i = 0; i < entities.size(); ++i) {
                entities[i]->m_flags.layerId = before[i];
                entities[i]->SetDeleted(0);
            }
            // The first way passes what was found, which allows the read to skip its walk over the
            // entities; the second passes null, which forces the walk.
            ASSERT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 10, nullptr, 1, way == 0 ? &found : nullptr), 1);
            for (TestEntity* e : entities) after[way].push_back(e->LayerId());
        }
        EXPECT_EQ(after[0], after[1]);
        // Two equal results could still be wrong alike, so the layers the entities ended on are
        // also checked to exist.
        expectNoDanglingLayers();
    }
}

TEST_F(LayerStorageTest, ATemplateReadWithoutRemappingLeavesNoLayersAndPutsEntitiesOnTheWorkLayer)
{
    for (char kind : kAllKinds) {
        m_doc.FreeList(1);
        m_layers->Clear(1);
        // Gets id 4, the first after the defaults. The second Clear(1) below removes it, so the
        // entity added on 4 names a layer known to the file alone.
        m_layers->AddLayerUser("Template", 0, 0);
        Stream s;
        m_layers->WriteLayers(s.get(), kind, 10);
        s.rewind();
        m_layers->Clear(1);
        TestEntity* e = add(4);
        // The last 0 turns the remapping off. The layers of the file are read but not kept, even
        // though a name is given: the three defaults remain, and the entity goes from 4 to the
        // work layer 3.
        ASSERT_EQ(m_layers->ReadLayers(s.get(), kind, nullptr, 10, "drawing", 0), 1);
        EXPECT_EQ(m_layers->LayerQty(255, 1, LAYER_None), 3);
        EXPECT_EQ(e->LayerId(), 3);
        EXPECT_EQ(m_layers->GetWork(), 3);
    }
}

TEST_F(LayerStorageTest, AnImportNameGathersTheFileLayersUnderANewLayer)
{
    Stream s;
    m_layers->WriteLayers(s.get(), 2, 10);
    s.rewind();
    // No entity is named as the last before the read, so both count as coming from the file: 3
    // means the file's Layer1 and 0 its root.
    TestEntity* e = add(3);
    TestEntity* onRoot = add(0);
    ASSERT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 10, "Part", 1), 1);
    const uint16_t part = m_layers->FindByNameUser("Part", 0, 0);
    ASSERT_NE(part, LAYER_None);
    // The document already has these three names directly under the root, yet nothing merges with
    // them: below Part the names are new, so three layers are added there.
    EXPECT_EQ(m_layers->LayerQtyUser(0, part), 3);
    EXPECT_EQ(m_layers->GetParent(e->LayerId()), part);
    EXPECT_EQ(onRoot->LayerId(), part) << "the file's root maps to the import layer";
    EXPECT_EQ(m_layers->GetWork(), 3) << "the document keeps its work layer";
}

TEST_F(LayerStorageTest, ALegacyWriteNumbersUserLayersWithoutChangingTheEntities)
{
    m_layers->Clear(0);
    std::vector<uint16_t> users;
    // The list was cleared down to the root, so users[i] has id i + 1 and the default name Layer
    // followed by i + 1. More layers are made than a legacy record has slots for.
    for (int i = 0; i < 300; ++i) users.push_back(m_layers->AddLayerUser(nullptr, 0, 0));
    const uint16_t symbol = m_layers->AddLayerSymbol("Sym", 0, 0);
    const uint16_t sketch = m_layers->AddLayerSketch("Sk", 0, 0);
    m_layers->SetWork(users[5]);
    TestEntity* early = add(users[0]);
    TestEntity* late = add(users[299]);
    TestEntity* onSymbol = add(symbol);
    add(sketch);

    Stream s;
    EXPECT_EQ(m_layers->WriteLayers(nullptr, 2, 5), 1);
    // Legacy slots count from 0 in tree order. The first 253 user layers get slots 0 to 252 of
    // their own; the other 47, users[253] to users[299], share the overflow slot.
    EXPECT_EQ(LAYER_FileLayerId(users[0]), 0);
    EXPECT_EQ(LAYER_FileLayerId(users[252]), 252);
    EXPECT_EQ(LAYER_FileLayerId(users[253]), LAYER_LegacyOverflowSlot);
    EXPECT_EQ(LAYER_FileLayerId(late->LayerId()), LAYER_LegacyOverflowSlot);
    EXPECT_EQ(LAYER_FileLayerId(symbol), LAYER_LegacyOtherLayers);
    EXPECT_EQ(LAYER_FileLayerId(sketch), LAYER_LegacyOtherLayers);
    // The entity's flags are written between the two WriteLayers calls, because the slot numbers
    // hold only in that span. The slot goes into the file while the entity keeps its real layer
    // id.
    late->m_flags.Write(s.get(), 2, 5);
    EXPECT_EQ(late->LayerId(), users[299]) << "the entity itself keeps its layer";
    EXPECT_EQ(m_layers->WriteLayers(s.get(), 2, 5), 1);
    EXPECT_EQ(LAYER_FileLayerId(users[299]), users[299]) << "the numbering ends with the write";

    s.rewind();
    // The flags were written ahead of the layer record, so they have to be read first to bring the
    // stream to the start of that record.
    FlagData written;
    written.Read(s.get(), 2);
    EXPECT_EQ(written.layerId, LAYER_LegacyOverflowSlot);
    m_layers->Clear(0);
    // Sets by hand the id that reading this entity from the file would give: users[0] was written
    // as slot 0, which comes back as Layer1.
    early->SetLayerId(0);
    onSymbol->SetLayerId(0);
    ASSERT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 5, nullptr, 1), 1);
    // One layer for each of the slots 0 to 252. The 47 that shared the overflow slot do not come
    // back as layers of their own.
    EXPECT_EQ(m_layers->LayerQtyUser(1, LAYER_None), 253);
    // The work layer was users[5], written as slot 5 and read back under its name, Layer6.
    EXPECT_STREQ(m_layers->GetName(m_layers->GetWork()), "Layer6");
    EXPECT_STREQ(m_layers->GetName(early->LayerId()), "Layer1");
    expectNoDanglingLayers();
}

TEST_F(LayerStorageTest, ALegacyRecordKeepsFullNamesVisibilityLockAndColour)
{
    for (char kind : kAllKinds) {
        m_layers->Clear(0);
        const uint16_t top = m_layers->AddLayerUser("Top", 0, 0);
        const uint16_t low = m_layers->AddLayerUser("Low", top, 0);
        m_layers->AddLayerUser("Work", 0, 0);
        m_layers->SetWork(low);
        // Lock and colour are set on Top alone. A legacy record has no tree, so what Low takes
        // from its parent has to be written as Low's own, or it would be lost with the parent
        // link.
        m_layers->SetLocked(top, 1);
        // The cast picks the overload that takes an index into the colour table; the other one
        // takes an RGB8.
        m_layers->SetColor(top, static_cast<unsigned char>(4));
        // This layer is hidden while Low is the work layer. Hiding the work layer itself would not
        // show, since that one is always visible.
        m_layers->SetLayerBit(m_layers->FindByNameUser("Work", 0, 0), 0, LAYER_Visible);
        Stream s;
        m_layers->WriteLayers(nullptr, kind, 5);
        m_layers->WriteLayers(s.get(), kind, 5);
        s.rewind();
        m_layers->Clear(0);
        ASSERT_EQ(m_layers->ReadLayers(s.get(), kind, nullptr, 5, nullptr, 1), 1) << int(kind);
        // The legacy list is flat, so the path becomes the name: the layer Low below Top is found
        // directly under the root as Top/Low.
        const uint16_t readLow = m_layers->FindByNameUser("Top/Low", 0, 0);
        ASSERT_NE(readLow, LAYER_None);
        EXPECT_EQ(m_layers->GetWork(), readLow) << "the work slot";
        EXPECT_TRUE(m_layers->IsLocked(readLow)) << "locked by its parent when written";
        unsigned char index = 0;
        m_layers->GetColor(readLow, index);
        EXPECT_EQ(index, 4);
        EXPECT_FALSE(m_layers->IsVisible(m_layers->FindByNameUser("Work", 0, 0)));
    }
}

TEST_F(LayerStorageTest, ALegacyWriteWithoutItsFirstCallBeepsAndWritesNothing)
{
    Stream s;
    // Without the call that settles the slots there are no numbers to write. The refusal comes
    // before the first byte, so the stream stays empty instead of holding half a record.
    EXPECT_EQ(m_layers->WriteLayers(s.get(), 2, 5), 0);
    EXPECT_EQ(m_calls.beeps, 1);
    EXPECT_TRUE(s.bytes().empty());
}

TEST_F(LayerStorageTest, AMissingWorkLayerFallsBackToTheFirstUserLayerOrANewOne)
{
    // The file names work layer 3 but holds only layer 1, a sketch layer.
    m_layers->Clear(0);
    m_layers->AddLayerSketch("Sk", 0, 0);
    Stream s;
    m_layers->WriteLayers(s.get(), 2, 10);
    s.rewind();
    m_layers->Clear(0);
    ASSERT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 10, nullptr, 1), 1);
    // No user layer is there to fall back on. A sketch layer that exists is taken before a new
    // layer would be made.
    EXPECT_EQ(m_layers->GetWork(), 1) << "the first sketch layer";

    // A legacy record without any layer: a new work layer, with a beep.
    m_layers->Clear(0);
    Stream empty;
    writeLegacyHead(empty.get());
    for (int i = 0; i < 2 * 256; ++i) FILEIO_write_char(empty.get(), 2, 0);
    // These marks tell which slots bring a name. All are 0, so the record is complete and well
    // formed but yields no layer at all.
    for (int i = 0; i < 256; ++i) FILEIO_write_pointer(empty.get(), 2, 0);
    for (int i = 0; i < 2 * 256; ++i) FILEIO_write_char(empty.get(), 2, 0);
    for (int i = 0; i < 256; ++i) FILEIO_write_short(empty.get(), 2, 0);
    empty.rewind();
    // Drops the beeps of the first half, so the count below belongs to the legacy read alone.
    m_calls.beeps = 0;
    ASSERT_EQ(m_layers->ReadLayers(empty.get(), 2, nullptr, 5, nullptr, 1), 1);
    EXPECT_STREQ(m_layers->GetName(m_layers->GetWork()), "Work");
    EXPECT_EQ(m_calls.beeps, 1);
}

TEST_F(LayerStorageTest, DamagedRecordsAreRefusedAndLeaveNoDanglingIds)
{
    // A becomes layer 4 below the work layer and B layer 5 below the root, so the record has a
    // nested branch, and each of the three entities lies on a different layer.
    m_layers->AddLayerUser("A", 3, 0);
    m_layers->AddLayerUser("B", 0, 0);
    add(3);
    add(4);
    add(5);
    for (char kind : kAllKinds) {
        Stream whole;
        m_layers->WriteLayers(whole.get(), kind, 10);
        const std::string bytes = whole.bytes();
        // Every cut of the record: refused or read, never a crash, and the
        // entities always on existing layers.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            Stream s;
            Stream::fill(s, bytes.substr(0, cut));
            LayerClass other(0);
            // The global has to name the list being read into, since entities and layers find each
            // other through it. It is set back before the pass ends, because `other` is destroyed
            // there and the pointer would dangle.
            layerlist = &other;
            // The result is left unchecked, as a cut may be refused or read. What has to hold in
            // both cases is the check on the entities that follows.
            other.ReadLayers(s.get(), kind, nullptr, 10, nullptr, 1);
            for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next())
                EXPECT_TRUE(other.LayerExists(el->Data()->LayerId())) << int(kind) << " cut " << cut;
            layerlist = m_layers.get();
            // The read gave the entities ids of the other list. They go back to layer 3, which
            // exists in m_layers, before the next cut is tried.
            for (EntListElement* el = m_doc.GetFirst(); el != nullptr; el = el->Next())
                el->Data()->SetLayerId(3);
        }
    }
}

// A binary current-form record by hand: the mark, version, work, dimension,
// then `body`.
std::string binaryRecord(short version, const std::function<void(FileStream)>& body)
{
    Stream s;
    FILEIO_write_char(s.get(), 2, static_cast<char>(255));
    FILEIO_write_short(s.get(), 2, version);
    FILEIO_write_long(s.get(), 2, 1);
    FILEIO_write_long(s.get(), 2, 1);
    body(s.get());
    return s.bytes();
}

void writeItem(FileStream f, short version, const char* name, bool next, bool child)
{
    FILEIO_write_short(f, 2, version);
    FILEIO_write_string(f, 2, std::string(name));
    FILEIO_write_long(f, 2, 1);
    // Four marks, each 1 for a link that is there: the first is always set, the second never, then
    // whether a sibling and whether a child follows. The reader relies on the last two to know
    // which items come next.
    for (bool link : {true, false, next, child}) FILEIO_write_pointer(f, 2, link ? 1 : 0);
    RGB8_Write(RGB8(), f, 2);
    qozBitField flags;
    flags.value = LAYER_Visible | 0xFF;  // an invalid type byte
    flags.Write(f, 2);
    FILEIO_write_string(f, 2, std::string());
}

TEST_F(LayerStorageTest, BadVersionsDeepNestingAndHugeCountsFailTheRead)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"list version 0", binaryRecord(0, [](FileStream) {})},
        {"item version 0", binaryRecord(2, [](FileStream f) { writeItem(f, 0, "A", false, false); })},
        {"nesting without end", binaryRecord(2,
                                             [](FileStream f) {
                                                 // Each item announces a child, so the chain goes
                                                 // five levels deeper than LAYER_MaxReadDepth allows.
                                                 // The read has to give up at the limit instead of
                                                 // following the nesting down.
                                                 for (int i = 0; i < LAYER_MaxReadDepth + 5; ++i)
                                                     writeItem(f, 1, "N", false, true);
                                             })},
        {"preset count", binaryRecord(3,
                                      [](FileStream f) {
                                          // One sound layer comes first so that the read gets
                                          // through the tree and reaches the presets, which a list
                                          // of version 3 carries behind it: the current preset's
                                          // name, then the count.
                                          writeItem(f, 1, "A", false, false);
                                          FILEIO_write_string(f, 2, std::string("P"));
                                          // Announces 2147483647 presets with no byte behind them.
                                          // Memory set aside by this count alone would be
                                          // enormous.
                                          FILEIO_write_int(f, 2, 0x7FFFFFFF);
                                      })},
        {"visible count", binaryRecord(3,
                                       [](FileStream f) {
                                           writeItem(f, 1, "A", false, false);
                                           FILEIO_write_string(f, 2, std::string("P"));
                                           FILEIO_write_int(f, 2, 1);
                                           FILEIO_write_short(f, 2, 1);
                                           FILEIO_write_string(f, 2, std::string("P"));
                                           FILEIO_write_long(f, 2, 1);
                                           // The preset itself is well formed up to here: version,
                                           // name and work layer. Then it announces a hundred
                                           // million visible layers and ends.
                                           FILEIO_write_int(f, 2, 100000000);
                                       })},
    };
    for (const auto& c : cases) {
        Stream s;
        Stream::fill(s, c.bytes);
        m_layers->Clear(0);
        EXPECT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 10, nullptr, 1), 0) << c.what;
    }

    // An invalid type byte in the flags leaves the layer a user layer.
    Stream s;
    Stream::fill(s, binaryRecord(2, [](FileStream f) { writeItem(f, 1, "A", false, false); }));
    m_layers->Clear(0);
    ASSERT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 10, nullptr, 1), 1);
    EXPECT_EQ(m_layers->GetType(1), LAYER_TypeUser);
    EXPECT_TRUE(m_layers->GetLayerBit(1, LAYER_Visible));
}

// The hook hands out a pointer to this array and the read changes the ids in place, so the test
// sees the result here.
uint16_t g_sketchIds[4];

TEST_F(LayerStorageTest, ASketchsOwnLayerIdsAreMappedAndUnknownOnesBecomeNone)
{
    LAYER_Hooks().sketchLayerIds = [](EntData*) { return g_sketchIds; };
    m_layers->Clear(0);
    // A, Gone and B get 1, 2 and 3. With Gone deleted the file numbers B as 2, so the sketch's
    // four ids go from 3, 1, 40, 3 to 2, 1, LAYER_None, 2.
    m_layers->AddLayerUser("A", 0, 0);
    const uint16_t gone = m_layers->AddLayerUser("Gone", 0, 0);
    const uint16_t b = m_layers->AddLayerSketch("B", 0, 0);
    m_layers->DeleteLayer(gone, 0, 0);
    TestEntity* sketch = add(b, ENT_SOLID);
    sketch->m_flags.SetSubType(237);
    g_sketchIds[0] = b;
    g_sketchIds[1] = 1;
    g_sketchIds[2] = 40;
    g_sketchIds[3] = b;
    ASSERT_EQ(roundTrip(2), 1);
    EXPECT_EQ(sketch->LayerId(), 2);
    EXPECT_EQ(g_sketchIds[0], 2);
    EXPECT_EQ(g_sketchIds[1], 1);
    EXPECT_EQ(g_sketchIds[2], LAYER_None) << "an id the file does not hold names no layer";
    EXPECT_EQ(g_sketchIds[3], 2) << "the fourth id, the construction layer's, is mapped too";
}

TEST_F(LayerStorageTest, DimensionsOfDrawingViewsOnTheRootFollowTheirLinkedChild)
{
    TestEntity* dimension = add(0, ENT_DIMENSION);
    // The dimension belongs to a drawing view but lies on the root, and this pairing makes the
    // read look for a better layer through its links. The target on layer 2 supplies it.
    dimension->m_flags.owningViewId = 5;
    TestEntity* target = add(2);
    LINK_AddPCLink(dimension, target, LINK_AUXVIEW_DIMENSION, 0, 1);
    ASSERT_EQ(roundTrip(2), 1);
    EXPECT_EQ(target->LayerId(), 2);
    EXPECT_EQ(dimension->LayerId(), 2) << "on the layer of its first drawing-view child";
    // The link joins two entities of the document, so it is taken off before TearDown frees them.
    LINK_RemoveLinks(dimension, 0, 0);
}

TEST_F(LayerStorageTest, AFailedImportIntoAListWithoutWorkLayerStillLeavesEntitiesOnLayers)
{
    delete SS;
    SS = nullptr;  // no strings: generated names
    m_layers->Clear(0);
    TestEntity* e = add(3);
    Stream s;
    // A single zero byte cannot make a layer record, so the read fails almost at once. Layer 3 is
    // gone by then, and even so the entity has to end on a real layer other than the root, and the
    // list with a work layer.
    Stream::fill(s, std::string(1, '\0'));
    EXPECT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 1, "import", 1), 0);
    EXPECT_TRUE(m_layers->LayerExists(e->LayerId()));
    EXPECT_NE(e->LayerId(), 0);
    EXPECT_TRUE(m_layers->LayerExists(m_layers->GetWork()));
}

TEST_F(LayerStorageTest, ALegacyNameLongerThanTheFileFailsTheRead)
{
    Stream s;
    writeLegacyHead(s.get());
    for (int i = 0; i < 2 * 256; ++i) FILEIO_write_char(s.get(), 2, 0);
    // Only slot 0 is marked as having a name, so the reader goes on to expect exactly one behind
    // the tables.
    for (int i = 0; i < 256; ++i) FILEIO_write_pointer(s.get(), 2, i == 0 ? 1 : 0);
    for (int i = 0; i < 2 * 256; ++i) FILEIO_write_char(s.get(), 2, 0);
    // Announces 30000 characters where 6 bytes follow, the word and its terminator. The read has
    // to report failure instead of taking a name that the file does not hold.
    FILEIO_write_short(s.get(), 2, 30000);
    FILEIO_write_string(s.get(), 2, "short", 6);
    s.rewind();
    m_layers->Clear(0);
    EXPECT_EQ(m_layers->ReadLayers(s.get(), 2, nullptr, 5, nullptr, 1), 0);
}

TEST_F(LayerStorageTest, ABitFieldRecordOfAnotherVersionLeavesTheValue)
{
    Stream s;
    // The version is 2, which this reader does not take. It returns 0 and keeps 7, although a
    // value follows that could have been read.
    FILEIO_write_short(s.get(), 2, 2);
    FILEIO_write_long(s.get(), 2, 0x1234);
    s.rewind();
    qozBitField field;
    field.value = 7;
    EXPECT_EQ(field.Read(s.get(), 2), 0);
    EXPECT_EQ(field.value, 7u);
}

TEST_F(LayerStorageTest, LoadingAPresetRestoresVisibilityWorkLayerAndView)
{
    const uint16_t other = m_layers->AddLayerUser("Other", 0, 0);
    // No layer is made visible in this preset, so loading it hides all but its work layer, which
    // always shows.
    LAYPreset only("Only");
    only.SetWork(other);
    only.SetViewData(NumberedView(42));
    m_layers->AddPreset(only);
    g_currentView = 7;
    // With true the views are exchanged too: the current one, 7, is stored in the preset being
    // left, Default, and then the 42 of the loaded preset is put on screen.
    m_layers->LoadPreset("Only", true);
    EXPECT_EQ(m_layers->CurrentPreset(), "Only");
    EXPECT_EQ(m_layers->GetWork(), other);
    EXPECT_FALSE(m_layers->IsVisible(1));
    EXPECT_EQ(g_currentView, 42);
    const int def = m_layers->FindPreset("Default");
    EXPECT_EQ(static_cast<const NumberedView&>(m_layers->Presets()[def].ViewData()).number, 7)
        << "the preset being left keeps the view";

    g_currentView = 5;
    m_layers->LoadPreset("Only", true);
    EXPECT_EQ(g_currentView, 5) << "the current preset again changes nothing";
    m_layers->LoadPreset("Missing", true);
    EXPECT_TRUE(loggedContains("Layer Preset index is invalid (= -1)"));

    // With false the view is left alone; the layers return to what Default holds, with layer 1
    // shown and 3 as the work layer.
    m_layers->LoadPreset("Default", false);
    EXPECT_TRUE(m_layers->IsVisible(1));
    EXPECT_EQ(m_layers->GetWork(), 3);

    // An unknown name is passed over, so both presets stay. Renaming the current preset then has
    // to carry the current name along, or it would point at a preset that is gone.
    m_layers->DeletePreset("Nothing");
    EXPECT_EQ(m_layers->Presets().size(), 2u);
    m_layers->RenamePreset("Only", "Single");
    EXPECT_EQ(m_layers->CurrentPreset(), "Single");
    m_layers->DeletePreset("Default");
    ASSERT_EQ(m_layers->Presets().size(), 1u);
    EXPECT_EQ(m_layers->CurrentPreset(), "Single");
    m_layers->ClearPresets();
    // An empty list logs its own message, not the one about an invalid index that an unknown name
    // gives.
    m_layers->LoadPreset("Single", false);
    EXPECT_TRUE(loggedContains("Layer Preset List is empty"));
}

TEST_F(LayerStorageTest, APresetDropsLayersThatNoLongerExist)
{
    const uint16_t gone = m_layers->AddLayerUser("Gone", 0, 0);
    LAYPreset p("P");
    p.SetVisible(gone, true);
    p.SetVisible(LAYER_None, true);
    p.SetWork(gone);
    m_layers->DeleteLayer(gone, 0, 0);
    // Gone was layer 4. Update drops 4 and LAYER_None from the visible set, replaces the lost work
    // layer by the document's, 3, and makes that one visible, so the set ends as 3 alone.
    p.Update();
    EXPECT_FALSE(p.GetVisible(gone));
    EXPECT_EQ(p.GetWork(), 3);
    EXPECT_TRUE(p.GetVisible(3));
    EXPECT_EQ(p.Visible().size(), 1u);
}

}  // namespace
