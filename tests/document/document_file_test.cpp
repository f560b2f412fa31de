// The native document writer and reader: round trips at every flavour in
// both forms, unknown kinds kept, newer documents refused, damaged and
// truncated documents refused with nothing changed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "document_fixture.h"
#include "base/edition.h"
#include "base/prefs.h"
#include "document/document_file.h"
#include "support/scoped_prefs.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "kernel/kernel.h"
#include "display/markers.h"
#include "entities/core/entity_list_ops.h"

using doc_testing::DocumentTest;
using doc_testing::ForeignEntity;

namespace {

class DocIOFileTest : public DocumentTest {
protected:
    // The types and first defining points of the document's entities.
    std::vector<std::pair<int, double>> shape() const
    {
        std::vector<std::pair<int, double>> out;
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
            EntData* d = e->Data();
            const auto* generic = dynamic_cast<const GenericClass*>(d);
            out.emplace_back(generic != nullptr ? static_cast<int>(generic->HeldType()) : static_cast<int>(d->m_flags.type),
                             d->GetNumDefPts() > 0 ? d->GetPts(0).x : -1.0);
        }
        return out;
    }
    static long layerCount() { return static_cast<long>(layerlist->FindAll(LAYER_AnyType, 1, LAYER_None).size()); }
    void populate()
    {
        for (int i = 0; i < 5; ++i) addLine(i);
        thelist->Insert(new ForeignEntity);
    }
    // The bytes of a populated document saved in `kind` (empty when the save
    // failed); the current document then holds one line at x = 42.
    std::string savedAndReplaced(char kind)
    {
        clearEntities();
        populate();
        const std::string whole = save(kind) ? bytes() : std::string();
        clearEntities();
        addLine(42);
        return whole;
    }
};

// Which sections each flavour writes: its master version gates them.
struct FlavourCase {
    short flavour;
    short master;
    const char* headerVersion;
    const char* magic;
};
constexpr FlavourCase kFlavours[] = {
    {10, 5, "8.77", "Modeling"}, {9, 5, "8.40", "Modeling"}, {8, 2, "6.15", "Modeling"}, {7, 2, "4.36", "BRNV-PRO"},
    {6, 2, "4.36", "BRNV-PRO"},  {5, 1, "3.77", "BRNV-PRO"}, {3, 1, "3.07", "BRNV-PRO"}, {2, 1, "8.77", "BRNV-PRO"},
    {1, 0, "8.77", "BRNV-PRO"},  {0, 0, "8.77", "BRNV-PRO"},
};

TEST_F(DocIOFileTest, EmptyAndPopulatedDocumentsRoundTripAtEveryFlavourInBothForms)
{
    for (bool populated : {false, true}) {
        for (const FlavourCase& c : kFlavours) {
            for (char kind : {char(1), char(2)}) {
                SCOPED_TRACE(testing::Message() << "flavour " << c.flavour << " kind " << int(kind) << " populated "
                                                << populated);
                clearEntities();
                if (populated) populate();
                const auto before = shape();
                ASSERT_TRUE(save(kind, c.flavour));
                const std::string file = bytes();
                if (kind == 2) {
                    EXPECT_EQ(file.substr(0, 8), c.magic);
                    EXPECT_EQ(file.substr(15, 4), c.headerVersion);
                } else {
                    EXPECT_EQ(file.substr(0, 4), c.headerVersion);
                }
                clearEntities();
                ASSERT_TRUE(load(kind)) << FILEIO_LastDocumentError();
                EXPECT_EQ(m_flags.masterVersion, c.master);
                EXPECT_EQ(shape(), before);
                EXPECT_EQ(FILEIO_GetEntityCount(), 4 * static_cast<long>(before.size()));
                // Written back, the document reads the same again.
                ASSERT_TRUE(save(kind, c.flavour));
                clearEntities();
                ASSERT_TRUE(load(kind));
                EXPECT_EQ(shape(), before);
            }
        }
    }
}

// The progress display the link reader shows is closed when the read ends,
// read or refused, in both forms (it stayed up over the drawing).
TEST_F(DocIOFileTest, TheReadsProgressDisplayIsClosedWhenTheReadEnds)
{
    static std::vector<bool> shown;
    const EntHooks saved = ENT_Hooks();
    ENT_Hooks().showStatus = [](const char* text, long, long) { shown.push_back(text != nullptr); };
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        for (int i = 0; i < 10; ++i) addLine(i);
        ASSERT_TRUE(save(kind));
        const std::string whole = bytes();
        for (bool damaged : {false, true}) {
            SCOPED_TRACE(damaged ? "cut short" : "whole");
            shown.clear();
            clearEntities();
            if (damaged) putBytes(whole.substr(0, whole.size() * 3 / 4));
            else putBytes(whole);
            EXPECT_EQ(load(kind), !damaged);
            ASSERT_FALSE(shown.empty());
            EXPECT_FALSE(shown.back()) << "the display is left up";
        }
        clearEntities();
    }
    ENT_Hooks() = saved;
}

// A long document reports the progress of its links a few hundred times,
// not once for every entity (each report looks its text up and may draw
// the display), while a short one still reports at every entity; the first
// report of each is at its start.
TEST_F(DocIOFileTest, AReadReportsItsProgressAFewHundredTimesHoweverLong)
{
    static std::vector<long> counters;
    const EntHooks saved = ENT_Hooks();
    ENT_Hooks().showStatus = [](const char* text, long, long counter) {
        if (text != nullptr) counters.push_back(counter);
    };
    struct Case {
        int lines;
        size_t fewest;
        size_t most;
    };
    const Case cases[] = {{10, 10, 40}, {20000, 50, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        clearEntities();
        for (int i = 0; i < c.lines; ++i) addLine(i);
        ASSERT_TRUE(save(2));
        clearEntities();
        counters.clear();
        ASSERT_TRUE(load(2));
        EXPECT_GE(counters.size(), c.fewest);
        EXPECT_LE(counters.size(), c.most);
        ASSERT_FALSE(counters.empty());
        EXPECT_EQ(counters.front(), 0);
    }
    clearEntities();
    ENT_Hooks() = saved;
}

TEST_F(DocIOFileTest, AReadWithoutAssociativityLetsTheDrawingViewsGiveWayFirst)
{
    static int flattened;
    const DocumentHooks saved = DOC_Hooks();
    DOC_Hooks().flattenViews = [] { ++flattened; };
    addLine(0);
    ASSERT_TRUE(save(1));
    struct Case {
        const char* name;
        bool assoc;
        int calls;
    } cases[] = {{"an edition with associativity", true, 0}, {"an edition without", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozRTInfo edition = rtiKestro;
        if (!c.assoc) edition.RemoveTool(RTI_Assoc);
        ASSERT_EQ(rtiMgr.PushRuntimeFlavor(edition), 1);
        flattened = 0;
        clearEntities();
        EXPECT_TRUE(load(1));
        EXPECT_EQ(flattened, c.calls);
        rtiMgr.PopRuntimeFlavor();
    }
    DOC_Hooks() = saved;
}

TEST_F(DocIOFileTest, RepaintsAreHeldWhileADocumentIsReadAndEnabledAfterwards)
{
    static std::vector<int> seen;
    const EntHooks saved = ENT_Hooks();
    ENT_Hooks().showStatus = [](const char*, long, long) { seen.push_back(globals->repaintEnabled); };
    for (int i = 0; i < 10; ++i) addLine(i);
    ASSERT_TRUE(save(2));
    const std::string whole = bytes();
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "cut short" : "whole");
        seen.clear();
        clearEntities();
        putBytes(damaged ? whole.substr(0, whole.size() * 3 / 4) : whole);
        EXPECT_EQ(load(2), !damaged);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 0) << "a repaint was allowed while reading";
        EXPECT_EQ(globals->repaintEnabled, 1) << "repaints stay held after the read";
    }
    clearEntities();
    ENT_Hooks() = saved;
}

// The links' save shows its progress ("Saving the links...") from three
// objects on; the write closes it, also when only the selection is written
// (a copy to the clipboard).
TEST_F(DocIOFileTest, TheWritesProgressDisplayIsClosedWhenTheWriteEnds)
{
    static std::vector<bool> shown;
    const EntHooks saved = ENT_Hooks();
    ENT_Hooks().showStatus = [](const char* text, long, long) { shown.push_back(text != nullptr); };
    for (int i = 0; i < 10; ++i) addLine(i);
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        shown.clear();
        ASSERT_TRUE(save(kind));
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), true) != shown.end()) << "no progress was shown";
        EXPECT_FALSE(shown.back()) << "the display is left up";
    }
    ENT_Hooks() = saved;
}

TEST_F(DocIOFileTest, AnUnknownEntityKindIsKeptAndWrittenBackUnderItsOwnKind)
{
    for (char kind : {char(1), char(2)}) {
        clearEntities();
        thelist->Insert(new ForeignEntity);
        ASSERT_TRUE(save(kind));
        clearEntities();
        ASSERT_TRUE(load(kind));
        auto* generic = dynamic_cast<GenericClass*>(thelist->GetFirstData());
        ASSERT_NE(generic, nullptr);
        EXPECT_EQ(generic->HeldType(), 30);
        ASSERT_EQ(generic->RawSize(), 5);
        EXPECT_EQ(std::memcmp(generic->RawData(), "abcde", 5), 0);
        ASSERT_TRUE(save(kind));
        clearEntities();
        ASSERT_TRUE(load(kind));
        generic = dynamic_cast<GenericClass*>(thelist->GetFirstData());
        ASSERT_NE(generic, nullptr);
        EXPECT_EQ(generic->HeldType(), 30);
        EXPECT_EQ(generic->RawSize(), 5);
    }
}

TEST_F(DocIOFileTest, ADocumentOfANewerVersionIsRefusedWithItsMessage)
{
    for (char kind : {char(1), char(2)}) {
        clearEntities();
        addLine(1);
        ASSERT_TRUE(save(kind));
        std::string file = bytes();
        const size_t at = kind == 2 ? 15 : 0;
        ASSERT_EQ(file.substr(at, 4), "8.77");
        file.replace(at, 4, "9.00");
        putBytes(file);
        clearEntities();
        addLine(7);
        EXPECT_FALSE(load(kind));
        EXPECT_NE(FILEIO_LastDocumentError().find(m_strings.Str(3768)), std::string::npos);
        EXPECT_NE(FILEIO_LastDocumentError().find("(900 / 877)"), std::string::npos);
        EXPECT_EQ(thelist->Count(), 1);
        // A version far beyond any integer is named as it stands.
        std::string far = file;
        far.replace(at, 4, "9e99");
        putBytes(far);
        EXPECT_FALSE(load(kind));
        const std::string said = FILEIO_LastDocumentError();
        EXPECT_NE(said.find("(9"), std::string::npos) << said;
        EXPECT_EQ(said.find('-'), std::string::npos) << said;
        EXPECT_EQ(thelist->Count(), 1);
        // The current version is read.
        file.replace(at, 4, "8.77");
        putBytes(file);
        clearEntities();
        EXPECT_TRUE(load(kind));
        EXPECT_TRUE(FILEIO_LastDocumentError().empty());
    }
}

TEST_F(DocIOFileTest, TruncatedDocumentsAreRefusedAndChangeNothing)
{
    for (char kind : {char(1), char(2)}) {
        const std::string whole = savedAndReplaced(kind);
        ASSERT_FALSE(whole.empty());
        const long layers = layerCount();
        const long views = viewlist->Count();
        // Cuts spread over the document, and every cut in its last bytes.
        std::vector<size_t> cuts;
        for (size_t cut = 20; cut < whole.size(); cut += whole.size() / 120 + 1) cuts.push_back(cut);
        for (size_t back = 1; back <= 40 && back < whole.size(); ++back) cuts.push_back(whole.size() - back);
        for (size_t cut : cuts) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " cut at " << cut << " of " << whole.size());
            putBytes(whole.substr(0, cut));
            ASSERT_FALSE(load(kind, kReadInsert));
            EXPECT_FALSE(FILEIO_LastDocumentError().empty());
            ASSERT_EQ(thelist->Count(), 1);
            EXPECT_EQ(thelist->GetFirstData()->GetPts(0).x, 42);
            EXPECT_EQ(layerCount(), layers);
            EXPECT_EQ(viewlist->Count(), views);
        }
    }
}

TEST_F(DocIOFileTest, DamagedDocumentsAreReadWholeOrRefusedWithNothingChanged)
{
    for (char kind : {char(1), char(2)}) {
        const std::string whole = savedAndReplaced(kind);
        ASSERT_FALSE(whole.empty());
        for (size_t at = 20; at < whole.size(); at += whole.size() / 100 + 1) {
            for (unsigned char value : {0x00, 0xFF, 0x7F}) {
                std::string damaged = whole;
                damaged[at] = static_cast<char>(value);
                putBytes(damaged);
                const long before = thelist->Count();
                if (load(kind, kReadInsert)) {
                    EXPECT_GE(thelist->Count(), before);
                    while (thelist->Count() > 1) {
                        EntData* last = thelist->GetLastData();
                        thelist->Remove(last);
                        delete last;
                    }
                    // Each insert brings its import layer: start afresh. The
                    // new table's set-up notifies the current one, so none
                    // may be current while it is made.
                    delete layerlist;
                    layerlist = nullptr;
                    layerlist = new LayerClass(1, nullptr);
                } else {
                    EXPECT_FALSE(FILEIO_LastDocumentError().empty());
                    ASSERT_EQ(thelist->Count(), 1) << "damage at " << at;
                }
            }
        }
    }
}

TEST_F(DocIOFileTest, AFileWithoutMagicAndAWrongKernelMarkerAreRefused)
{
    putBytes("not a document at all");
    EXPECT_FALSE(load(2));
    EXPECT_EQ(FILEIO_LastDocumentError(), m_strings.Str(5112));

    // An old layout whose marker is neither 2000 nor -2000.
    clearEntities();
    ASSERT_TRUE(save(2, 1));
    std::string file = bytes();
    ASSERT_EQ(static_cast<unsigned char>(file[file.size() - 2]), 0xF8);  // -2000 = F830
    file[file.size() - 2] = 0;
    file[file.size() - 1] = 7;
    putBytes(file);
    addLine(3);
    EXPECT_FALSE(load(2, kReadInsert));
    EXPECT_EQ(thelist->Count(), 1);
}

TEST_F(DocIOFileTest, Version805SetsTheRepairFlagForTheRead)
{
    ASSERT_TRUE(save(1));
    std::string file = bytes();
    file.replace(0, 4, "8.05");
    putBytes(file);
    ASSERT_TRUE(load(1));
    EXPECT_TRUE(FILE_Fix805806());
    EXPECT_DOUBLE_EQ(FILE_GetLastOpenedBuild(), 8.05);
    ASSERT_TRUE(save(1));
    ASSERT_TRUE(load(1));
    EXPECT_FALSE(FILE_Fix805806());
}

}  // namespace

namespace {

TEST_F(DocIOFileTest, ASelectionSaveWritesTheSelectedEntitiesOnly)
{
    for (char kind : {char(1), char(2)}) {
        clearEntities();
        for (int i = 0; i < 4; ++i) addLine(i)->m_flags.selected = i % 2;
        FileStream file = FILEIO_open_file(kind, 21, m_path.c_str(), nullptr, true);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(FILEIO_writedatabase(nullptr, true, file, kind));
        EXPECT_EQ(GEI_GetFileMode(), 1) << "the filing method goes back to the whole document";
        clearEntities();
        ASSERT_TRUE(load(kind));
        ASSERT_EQ(thelist->Count(), 2);
        EXPECT_EQ(thelist->GetFirstData()->GetPts(0).x, 1);
        EXPECT_EQ(thelist->GetLastData()->GetPts(0).x, 3);
        EXPECT_EQ(FILEIO_GetEntityCount(), 8);
    }
}

}  // namespace

namespace {

// How many entities of kind 30 the reader made.
int gForeignMade = 0;

// A document is made once from its file, whatever it holds: the entities of
// the first pass, which only checks, are the ones the document gets, with
// their links, ids and order as a single read gives them.
TEST_F(DocIOFileTest, EachEntityOfADocumentIsMadeOnceAndKeepsItsLinksAndIds)
{
    ENT_RegisterKind(static_cast<EntType>(30), [] {
        ++gForeignMade;
        return static_cast<EntData*>(new GenericClass());
    });
    struct Unregister {
        ~Unregister() { ENT_RegisterKind(static_cast<EntType>(30), nullptr); }
    } unregister;
    for (short mode : {kReadOpen, kReadInsert}) {
        for (char kind : {char(1), char(2)}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " mode " << mode);
            clearEntities();
            LineClass* parent = addLine(1);
            LineClass* child = addLine(2);
            for (int i = 0; i < 3; ++i) thelist->Insert(new ForeignEntity);
            ASSERT_TRUE(LINK_AddPCLink(parent, child, LINK_COPY, 0, LINK_CLASS_ORDINARY));
            ASSERT_TRUE(save(kind));
            clearEntities();
            if (mode == kReadInsert) addLine(42);
            const long before = thelist->Count();
            gForeignMade = 0;
            ASSERT_TRUE(load(kind, mode)) << FILEIO_LastDocumentError();
            EXPECT_EQ(gForeignMade, 3);
            ASSERT_EQ(thelist->Count(), before + 5);
            EntData* readParent = thelist->SetCurrent(before > 0 ? thelist->GetFirstData() : nullptr)->Data();
            EntData* readChild = thelist->SetCurrent(readParent)->Data();
            EXPECT_EQ(readParent->GetPts(0).x, 1);
            EXPECT_EQ(readChild->GetPts(0).x, 2);
            EXPECT_EQ(LINK_FirstPartnerOfKind(readChild, LINK_DIR_PARENT, LINK_COPY), readParent);
            // Every id is its own, found by the list, and below the counter.
            std::vector<int32_t> ids;
            for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
                ids.push_back(e->Data()->m_flags.id);
                EXPECT_EQ(thelist->FindById(e->Data()->m_flags.id), e->Data());
                EXPECT_LT(e->Data()->m_flags.id, CurId);
            }
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
        }
    }
}

// The entities the walk after a read entered into the spatial index, in turn.
std::vector<const EntData*> gEntered;

// What a read leaves of the walk over the entities it read: each entity's
// kind and extents (bit for bit, so that a -0 is not a 0), the entities
// entered into the spatial index by their places in the document, and the
// document's box with its flags.
struct ReadWalkOutcome {
    std::vector<std::pair<int, std::vector<unsigned char>>> entities;
    std::vector<long> entered;
    std::vector<unsigned char> box;
    int extentsChanged = 0;
    int extentsDirty = 0;
    // How many entities the view maps onto the window.
    long windowed = 0;
    bool operator==(const ReadWalkOutcome&) const = default;
};

class DocReadWalkTest : public DocIOFileTest {
protected:
    void SetUp() override
    {
        DocIOFileTest::SetUp();
        m_hooks = ENT_Hooks();
        ENT_Hooks().snapEnterRead = [](EntData* e) { gEntered.push_back(e); };
        ENT_Hooks().boxViewExtents = DSP_BoxViewExtents;
        m_threadsBefore = ENTLIST_SetReadThreads(0);
        ENT_RegisterKind(static_cast<EntType>(30), [] { return static_cast<EntData*>(new GenericClass()); });
    }
    void TearDown() override
    {
        ENT_RegisterKind(static_cast<EntType>(30), nullptr);
        VIEW_SetCurviewPtr(nullptr);
        m_view.reset();
        ENTLIST_SetReadThreads(m_threadsBefore);
        ENT_Hooks() = m_hooks;
        gEntered.clear();
        DocIOFileTest::TearDown();
    }

    // A document of `count` entities, mostly lines and points (whose walk
    // may go to the threads), with entities of other kinds among them, at
    // the borders of the threads' ranges too: entities of no modelled kind,
    // construction lines, entities of a drawing view; lines on a hidden
    // layer, on the layer the walk passes over, owned ones, deleted ones
    // (which the read's compaction deletes). Coordinates of 0 and -0 tie at
    // the document box's edges, so that the box tells the order in which
    // the entities were taken.
    void build(long count)
    {
        const uint16_t hidden = layerlist->AddLayerUser("Hidden", 0, 0);
        layerlist->SetVisible(hidden, false);
        auto border = [](long i) { return i % 512 == 0 || i % 512 == 511 || i % 1024 == 1; };
        for (long i = 0; i < count; ++i) {
            if (border(i) || i % 131 == 0) {
                thelist->Insert(new ForeignEntity);
                continue;
            }
            // The construction lines, which the calling thread takes, reach
            // the box's edge at -0 after lines at 0.
            const bool construction = i % 89 == 0;
            const double zero = construction || i % 3 == 0 ? -0.0 : 0.0;
            EntData* e;
            if (i % 97 == 0) {
                Pt3D at(zero, double(i % 50), zero);
                e = new PointClass(at);
            } else {
                e = new LineClass(Pt3D(zero, double(i % 40), zero), Pt3D(double(i % 600), zero, double(i % 7)));
            }
            if (construction) e->m_flags.subType = 3;
            if (i % 211 == 0) e->m_flags.owningViewId = 7;
            if (i % 53 == 0) e->SetLayerId(hidden);
            if (i % 151 == 0) e->SetLayerId(30000);
            // Deleted in either state: the compaction marks the second.
            if (i % 173 == 0) e->m_flags.deleted = i % 2 == 0 ? 1 : 2;
            if (i % 190 == 0) e->SetOwnerKind(1);
            thelist->Insert(e);
        }
    }

    // A current view that maps the model onto a window. (Its changes leave
    // the window boxes pending, so that an open then walks the document
    // again for its box.)
    void setView()
    {
        m_view = std::make_unique<ViewClass>();
        m_view->SetWinLimits(0, 0, 800, 600);
        m_view->UpdateExtents(Pt3D(-50, -50, -50), Pt3D(700, 500, 50));
        VIEW_SetCurviewPtr(m_view.get());
    }

    // Reads the test file on `threads` threads (into a document that holds
    // one line first when `insert`) and tells what the walk left.
    ReadWalkOutcome readOn(int threads, bool insert)
    {
        ReadWalkOutcome out;
        clearEntities();
        if (insert) addLine(-5)->CalcExtents(17);
        gEntered.clear();
        // No window boxes pending, so that an open keeps the box its walk
        // gathered.
        globals->extentsChanged = 0;
        globals->extentsDirty = 0;
        ENTLIST_SetReadThreads(threads);
        EXPECT_TRUE(load(2, insert ? kReadInsert : kReadOpen)) << FILEIO_LastDocumentError();
        std::vector<const EntData*> order;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            const EntData* e = el->Data();
            order.push_back(e);
            std::vector<unsigned char> extents;
            if (const EntExtents* x = e->Extents()) {
                const auto* b = reinterpret_cast<const unsigned char*>(x);
                extents.assign(b, b + sizeof(EntExtents));
                if (x->winMaxX != 0) ++out.windowed;
            }
            out.entities.emplace_back(static_cast<int>(e->m_flags.type), std::move(extents));
        }
        for (const EntData* e : gEntered)
            out.entered.push_back(static_cast<long>(std::find(order.begin(), order.end(), e) - order.begin()));
        const auto* lo = reinterpret_cast<const unsigned char*>(&globals->modelExtentsMin);
        const auto* hi = reinterpret_cast<const unsigned char*>(&globals->modelExtentsMax);
        out.box.assign(lo, lo + sizeof(Pt3D));
        out.box.insert(out.box.end(), hi, hi + sizeof(Pt3D));
        out.extentsChanged = globals->extentsChanged;
        out.extentsDirty = globals->extentsDirty;
        return out;
    }

    EntHooks m_hooks;
    int m_threadsBefore = 0;
    std::unique_ptr<ViewClass> m_view;
};

// The walk after a read of many entities shares the lines and points among
// the read threads: each entity's extents, the spatial index's entries in
// their order, the document's box and its flags are those of the walk on
// the calling thread alone, for an open and for an insert, and for a read
// too short to be shared.
TEST_F(DocReadWalkTest, TheWalkAfterAReadGivesTheSameOutcomeOnOneThreadAndOnEight)
{
    struct Case {
        long count;
        bool insert;
        bool view;
    };
    constexpr Case kCases[] = {{6000, false, false}, {6000, false, true}, {6000, true, true}, {300, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.count << " entities, insert " << c.insert << ", view " << c.view);
        VIEW_SetCurviewPtr(nullptr);
        if (c.view) setView();
        clearEntities();
        build(c.count);
        ASSERT_TRUE(save(2));
        const ReadWalkOutcome alone = readOn(1, c.insert);
        const ReadWalkOutcome shared = readOn(8, c.insert);
        // What the walk must have done, whichever thread did it.
        ASSERT_GT(alone.entities.size(), static_cast<size_t>(c.count / 2));
        EXPECT_GT(alone.entered.size(), static_cast<size_t>(c.count / 2));
        long withExtents = 0;
        for (const auto& [type, extents] : alone.entities) withExtents += extents.empty() ? 0 : 1;
        EXPECT_GE(withExtents, static_cast<long>(alone.entered.size()));
        // Without a view the open keeps the box its walk gathered.
        if (!c.view) {
            EXPECT_EQ(alone.extentsDirty, 0);
        } else {
            EXPECT_GT(alone.windowed, c.count / 2);
        }
        EXPECT_EQ(alone.entities.size(), shared.entities.size());
        for (size_t i = 0; i < std::min(alone.entities.size(), shared.entities.size()); ++i)
            ASSERT_EQ(alone.entities[i], shared.entities[i]) << "entity " << i;
        EXPECT_EQ(alone.entered, shared.entered);
        // The spatial index takes the entities in document order, each once.
        EXPECT_TRUE(std::adjacent_find(alone.entered.begin(), alone.entered.end(),
                                       [](long a, long b) { return a >= b; }) == alone.entered.end());
        EXPECT_LT(alone.entered.empty() ? 0 : alone.entered.back(), static_cast<long>(alone.entities.size()));
        EXPECT_EQ(alone.box, shared.box);
        EXPECT_EQ(alone.extentsChanged, shared.extentsChanged);
        EXPECT_EQ(alone.extentsDirty, shared.extentsDirty);
        EXPECT_EQ(alone.windowed, shared.windowed);
    }
}

// Each entity the walk after a read gives extents ends as CalcExtents makes
// them afresh in the same view, whichever thread did it; only the entities
// the walk entered have extents (none is left to a line on a hidden layer,
// a passed-over or an owned line), and a model box was noted. On one thread
// and on eight, for an open and an insert, with and without a view.
TEST_F(DocReadWalkTest, EachEntitysExtentsAfterAReadAreThoseMadeAfreshInTheSameView)
{
    struct Case {
        int threads;
        bool insert;
        bool view;
    };
    constexpr Case kCases[] = {{1, false, true}, {8, false, true}, {8, false, false}, {8, true, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, insert " << c.insert << ", view " << c.view);
        VIEW_SetCurviewPtr(nullptr);
        if (c.view) setView();
        clearEntities();
        build(6000);
        ASSERT_TRUE(save(2));
        const ReadWalkOutcome read = readOn(c.threads, c.insert);
        EXPECT_EQ(read.extentsChanged, 1);
        std::set<const EntData*> entered(gEntered.begin(), gEntered.end());
        long lines = 0, checked = 0;
        bool first = true;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next(), first = false) {
            EntData* e = el->Data();
            // The line an insert's document held before is not the read's.
            if (c.insert && first) continue;
            if (e->m_flags.type == ENT_LINE || e->m_flags.type == ENT_POINT) ++lines;
            SCOPED_TRACE(testing::Message() << "entity " << e->m_flags.id << " of type " << int(e->m_flags.type));
            EXPECT_EQ(e->Extents() != nullptr, entered.count(e) == 1);
            if (e->Extents() == nullptr) continue;
            const EntExtents kept = *e->Extents();
            e->CalcExtents(17);
            const EntExtents& fresh = *e->Extents();
            ASSERT_EQ(std::memcmp(&kept, &fresh, sizeof(EntExtents)), 0);
            ++checked;
        }
        EXPECT_GT(lines, 5000);
        EXPECT_GT(checked, 5000);
    }
}

// A document of plain lines without links is read without a walk of its
// entities for their file ids: each still keeps the id it had in the file,
// an open keeps the ids and an insert moves them above the document's, and
// the counter stays above every id. Long enough for the read on several
// threads in the binary form.
TEST_F(DocIOFileTest, APlainDocumentsEntitiesKeepTheirFileIds)
{
    for (short mode : {kReadOpen, kReadInsert}) {
        for (char kind : {char(1), char(2)}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " mode " << mode);
            clearEntities();
            for (int i = 0; i < 6000; ++i) addLine(i);
            std::vector<int32_t> saved;
            for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
                saved.push_back(e->Data()->m_flags.id);
            ASSERT_TRUE(save(kind));
            clearEntities();
            EntData* existing = mode == kReadInsert ? addLine(42) : nullptr;
            ASSERT_TRUE(load(kind, mode)) << FILEIO_LastDocumentError();
            ASSERT_EQ(thelist->Count(), static_cast<long>(saved.size()) + (existing != nullptr ? 1 : 0));
            size_t k = 0;
            for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
                EntData* d = e->Data();
                EXPECT_LT(d->m_flags.id, CurId);
                if (d == existing) continue;
                ASSERT_LT(k, saved.size());
                EXPECT_EQ(d->m_fileId, saved[k]);
                if (existing == nullptr) EXPECT_EQ(d->m_flags.id, saved[k]);
                else EXPECT_GT(d->m_flags.id, existing->m_flags.id);
                EXPECT_EQ(thelist->FindById(d->m_flags.id), d);
                ++k;
            }
        }
    }
    clearEntities();
}

TEST_F(DocIOFileTest, ABackgroundInTheFileFlagsBecomesThePreferencesBackgroundAndRedraws)
{
    testing_support::ScopedPrefs store;
    static int redraws;
    redraws = 0;
    const PrefsUpcalls saved = PREFS_Upcalls();
    PREFS_Upcalls().backgroundChanged = [] { ++redraws; };
    FileFlags flags;
    flags.backRed = 10, flags.backGreen = 20, flags.backBlue = 30;
    flags.ProcessFlags();
    EXPECT_EQ(PREFS_Background(), (RGB8{255, 255, 255})) << "no background flag";
    EXPECT_EQ(redraws, 0);
    flags.backgroundFlag = 1;
    flags.ProcessFlags();
    EXPECT_EQ(PREFS_Background(), (RGB8{10, 20, 30}));
    EXPECT_EQ(redraws, 1);
    PREFS_Upcalls() = saved;
}

}  // namespace
