// The DXF import into the active document: line types, layers, blocks,
// layouts, the ties of angular dimensions, the dimension kinds, units,
// the removal of empty layers and the import log with its offer, on
// drawings our ezdxf script writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/text.h"
#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "base/upcalls.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_record.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/length_dimension.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "document/undo.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/test_stream.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "dxf_convert_fixture.h"
#include "exchange/dxf_db_dumper.h"
#include "dxf/writer.h"
#include "exchange/dxf_reader.h"

using dxfconvert_testing::DxfConvertTest;

namespace {

// The folder of the import's drawings, made once for all test processes.
const std::string& importFixtures()
{
    // The lambda runs once per process. The folder name carries a hash of the script's text, so an
    // edited script gets a folder of its own and drawings made by the older text are not picked up
    // again.
    static const std::string folder = [] {
        const std::string script = dxf_testing::script("make_import_fixtures.py");
        char name[64];
        std::snprintf(name, sizeof name, "dxf-import-%016zx",
                      std::hash<std::string>{}(testing_support::readFile(script)));
        const std::filesystem::path target = std::filesystem::current_path() / name;
        if (!std::filesystem::exists(target / "done")) {
            // mkdtemp replaces the six X's in place, so each process fills a folder that no other
            // process knows. The finished folder then takes its shared name by a rename in one
            // step, so a half-written set of drawings does not appear under that name.
            std::string pattern = (std::filesystem::current_path() / "dxf-import-new-XXXXXX").string();
            // An empty name means no folder could be made. SetUp asserts on it, and because the
            // result is static it stays empty for the rest of the process.
            if (!::mkdtemp(pattern.data())) return std::string();
            dxf_testing::runScript("make_import_fixtures.py", {pattern});
            // The marker is written after the script has run and before the rename. The temporary
            // stream closes at the end of this statement, so the marker is already in the folder
            // when the folder moves.
            std::ofstream(pattern + "/done") << "made\n";
            std::error_code ec;
            // Renaming onto a folder that already has files in it fails. This process then drops
            // its own copy, and the name returned below leads to the copy that was there first.
            std::filesystem::rename(pattern, target, ec);
            if (ec) std::filesystem::remove_all(pattern, ec);  // another process was first
        }
        return target.string();
    }();
    return folder;
}

// What the offer of the import log was asked and answered.
std::vector<std::string> gOffers;
// These three are globals because the upcalls set in SetUp are lambdas without captures and cannot
// reach the fixture's members. SetUp resets them before each test, and tests that import in a loop
// clear them again themselves.
std::vector<std::string> gShown;
short gAnswer = 0;  // No

constexpr double kMmPerInch = 25.4;

// The tolerance is a distance between the points, not a limit for each coordinate, and a distance
// equal to it still counts as near.
bool near(Pt3D a, Pt3D b, double tolerance = 1e-9) { return (a - b).length() <= tolerance; }

// A converter that fails for every entity of its kind.
class FailingDumper : public EntityDumper {
public:
    // The result carries no entity and the reason "test". The object has no state, so one static
    // instance can serve a whole import.
    DumpResult dump(DxfImportContext&, const dxf::Entity&) const override { return DumpResult{nullptr, true, "test"}; }
};

// The tests work on the global document, that is on thelist, layerlist, the pattern table and the
// dimension settings. SetUp swaps in known settings and recording upcalls, and TearDown puts the
// old ones back. A test normally calls import or importDatabase and then looks at the document
// through the static helpers, which walk the entity list in its own order. Several tests rely on
// that order being the order of the drawing.
class DxfImportTest : public DxfConvertTest {
protected:
    void SetUp() override
    {
        DxfConvertTest::SetUp();
        // A failed ASSERT in the base class returns only from the base SetUp, so it has to be
        // asked for here before more state is touched.
        if (HasFatalFailure()) return;
        // The settings are copied before the next line overwrites them. Tests may change
        // gDimenData freely because TearDown writes this copy back.
        savedDimensions = gDimenData;
        DIMEN_InitDimenStruct(&gDimenData, 3);
        LFM_InitTable();
        // This is a copy by value, taken before the two assignments below write into the same
        // structure that BASE_Upcalls returns.
        savedUpcalls = BASE_Upcalls();
        gOffers.clear();
        gShown.clear();
        gAnswer = 0;
        // The message box records the question and gives the answer the test chose, so no dialog
        // waits for a user. A gAnswer of 1 stands for Yes and 0 for No; only after a 1 is
        // displayDataFile expected to be called.
        BASE_Upcalls().messageBox = [](const char* text, const char*, short) -> short {
            gOffers.push_back(text != nullptr ? text : "");
            return gAnswer;
        };
        BASE_Upcalls().displayDataFile = [](const char* path) -> short {
            gShown.push_back(path != nullptr ? path : "");
            return 1;
        };
        ASSERT_FALSE(importFixtures().empty());
        ASSERT_NE(thelist, nullptr);
        ASSERT_NE(layerlist, nullptr);
    }
    // The program's state is put back before the base class tears down what it set up, the reverse
    // of the order in SetUp.
    void TearDown() override
    {
        BASE_Upcalls() = savedUpcalls;
        LFM_CleanUp();
        gDimenData = savedDimensions;
        DxfConvertTest::TearDown();
    }

    // A units value of -1 leaves the choice to the drawing, while a code such as 4 overrides it.
    // The return value is the importer's own verdict, so tests of refused files expect false here.
    bool import(const std::string& file, short units = -1, bool createLayers = true, bool keepEmpty = false,
                bool displayAll = true, bool progress = false)
    {
        FileNameSpec spec;
        // A bare name such as "layers.dxf" is looked up in the folder of generated drawings. A
        // name with a slash in it is taken as a full path, which is how tests pass files they
        // wrote themselves.
        spec.SetFullName(file.find('/') == std::string::npos ? importFixtures() + "/" + file : file);
        DxfReader reader;
        reader.showProgress = progress;
        const bool done = reader.StartImport(&spec, units, createLayers, keepEmpty, displayAll, false);
        // The links are checked after every import, also after one that was refused, because an
        // import that stops part way must not leave links to entities that did not arrive.
        expectLinksInside();
        return done;
    }
    // The same for a drawing already read (and changed) by the test.
    bool importDatabase(const dxf::Database& db)
    {
        DxfReader reader;
        reader.showProgress = false;
        // The arguments match the defaults of import. This route starts no log file in the helper,
        // so a test that wants to read Import.txt has to call LOGGER_StartLog before and
        // LOGGER_EndLog after.
        const bool done = reader.ImportDatabase(db, -1, true, false, true, false);
        expectLinksInside();
        return done;
    }
    static std::string importLog() { return testing_support::readFile(FILE_BuildTempFile("Import.txt")); }
    static int count(const std::string& text, const std::string& part)
    {
        int n = 0;
        // The search goes on one character after each match, so overlapping matches are counted
        // too: "aa" is found twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    // An entity can be flagged as deleted and still stand in the list, so the flag decides, not
    // membership. The result keeps the list's order, which tests use to pair entities by index.
    static std::vector<EntData*> live()
    {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) out.push_back(el->Data());
        return out;
    }
    static std::vector<EntData*> ofType(EntType type)
    {
        std::vector<EntData*> out;
        for (EntData* e : live())
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }
    // A name the document does not have gives LAYER_None, and tests use exactly that value to show
    // that a layer was not made or was removed.
    static uint16_t layerNamed(const char* name) { return layerlist->FindByNameUser(name, 1, LAYER_None); }
    static std::vector<EntData*> onLayer(const char* name)
    {
        std::vector<EntData*> out;
        // The id is compared with LAYER_None below so that an unknown layer name gives an empty
        // result and does not match entities that carry LAYER_None themselves.
        const uint16_t id = layerNamed(name);
        for (EntData* e : live())
            if (id != LAYER_None && e->m_flags.layerId == id) out.push_back(e);
        return out;
    }
    // Gives the first dimension on the layer in list order. Null means either that the layer does
    // not exist or that no dimension lies on it, so callers assert before using the result.
    static DimenClass* dimensionOn(const char* layer)
    {
        for (EntData* e : onLayer(layer))
            if (DimenClass* d = DIMEN_Cast(e)) return d;
        return nullptr;
    }
    static long layerCount() { return layerlist->LayerQtyUser(1, LAYER_None); }
    static std::vector<EntData*> parents(DimenClass* d)
    {
        std::vector<EntData*> out;
        // Links are asked for by number starting at 1, and the first number without a partner ends
        // the walk. An untied dimension therefore gives an empty vector.
        for (long n = 1;; ++n) {
            EntData* p = nullptr;
            if (LINK_GetPLink(d->Links(), LINK_DIMENSION, n, &p) == 0 || p == nullptr) break;
            out.push_back(p);
        }
        return out;
    }
    // Every link of every entity names an entity of the document.
    static void expectLinksInside()
    {
        // Each entity's chain of links is walked to its end. A link without a partner is passed
        // over, since it names nothing that could lie outside the document.
        for (EntData* e : live())
            for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
                if (r->partner != nullptr) {
                    EXPECT_TRUE(thelist->Contains(r->partner)) << "a link leaves the document";
                }
    }

    DimenStruct savedDimensions;
    BaseUpcalls savedUpcalls;
};

// ---- Line types

TEST_F(DxfImportTest, LineTypesBecomePatternsByTheirExactNamesWithAtMostNineDashes)
{
    ASSERT_TRUE(import("linetypes.dxf"));
    const short twelve = LFM_FindFontIdExact("TWELVE");
    ASSERT_GE(twelve, 0);
    // Slot 0 takes the number of dashes and nine slots remain for the dashes themselves, which is
    // why a longer line type has to arrive cut to nine.
    double params[10];
    LFM_GetParams(twelve, 1.0, params);
    EXPECT_EQ(params[0], 9);
    EXPECT_LT(LFM_FindFontIdExact("NODASH"), 0) << "a line type without dashes adds no pattern";
    // DASH is the beginning of DASHDOT, so a lookup by prefix could give the same pattern for
    // both. The exact lookup must keep them apart.
    const short dash = LFM_FindFontIdExact("DASH"), dashdot = LFM_FindFontIdExact("DASHDOT");
    ASSERT_GE(dash, 0);
    ASSERT_GE(dashdot, 0);
    EXPECT_NE(dash, dashdot);
    // Each layer takes the pattern of its own line type, never one that
    // merely begins with its name.
    EXPECT_EQ(layerlist->GetFont(layerNamed("L_DASH")).GetLineStyle(), dash);
    EXPECT_EQ(layerlist->GetFont(layerNamed("L_DASHDOT")).GetLineStyle(), dashdot);
    EXPECT_EQ(layerlist->GetFont(layerNamed("L_TWELVE")).GetLineStyle(), twelve);
    // A name longer than a pattern keeps is found by what it keeps.
    EXPECT_EQ(layerlist->GetFont(layerNamed("L_LONGLINETYPENAME_ALIKE_AA")).GetLineStyle(),
              LFM_FindFontIdExact("LONGLINETYPENAME_AL"));
}

TEST_F(DxfImportTest, TwoNamesAlikeInTheirFirstNineteenCharactersAreReportedOnce)
{
    ASSERT_TRUE(import("linetypes.dxf"));
    // A pattern keeps 19 characters, so LONGLINETYPENAME_ALIKE_AA and LONGLINETYPENAME_ALIKE_BB
    // both come down to LONGLINETYPENAME_AL. One pattern serves that name, and the log has to
    // mention the name that found it taken, once.
    EXPECT_GE(LFM_FindFontIdExact("LONGLINETYPENAME_AL"), 0);
    const std::string log = importLog();
    EXPECT_EQ(count(log, "LONGLINETYPENAME_ALIKE_BB"), 1) << log;
    EXPECT_EQ(count(log, "the same in their first 19 characters"), 1) << log;
}

TEST_F(DxfImportTest, ALineTypeWithATextIsListedOnceBetweenItsTextsAndKeepsItsDashes)
{
    ASSERT_TRUE(import("linetypes.dxf"));
    EXPECT_GE(LFM_FindFontIdExact("GAS"), 0);
    const std::string log = importLog();
    // The expected piece runs from the opening text through GAS to the closing text without a gap.
    // A second name listed between them, or GAS listed twice, would break the match.
    const std::string expected = ISTR_Text(5731) + "\rGAS\r" + ISTR_Text(5732);
    EXPECT_EQ(count(log, expected), 1) << log;
    // The offer of the log was made, and declined.
    ASSERT_EQ(gOffers.size(), 1u);
    EXPECT_EQ(gOffers[0], ISTR_Text(5766));
    EXPECT_TRUE(gShown.empty());
}

TEST_F(DxfImportTest, TheLogIsOfferedOnlyWhenItHasLinesAndShownWhenTheUserSaysYes)
{
    const struct {
        const char* file;
        short answer;
        size_t offers;
        size_t shown;
    } cases[] = {{"linetypes.dxf", 1, 1, 1}, {"linetypes.dxf", 0, 1, 0}, {"layouts.dxf", 1, 0, 0}};
    // The document is not emptied between the cases, so the second import of linetypes.dxf meets
    // the layers and patterns of the first and must still make its offer. For layouts.dxf the
    // answer is Yes as well, but its log has no lines, so no question is asked and nothing is
    // shown.
    for (const auto& c : cases) {
        gOffers.clear();
        gShown.clear();
        gAnswer = c.answer;
        ASSERT_TRUE(import(c.file)) << c.file;
        EXPECT_EQ(gOffers.size(), c.offers) << c.file << " " << c.answer;
        ASSERT_EQ(gShown.size(), c.shown) << c.file << " " << c.answer;
        if (c.shown != 0) {
            EXPECT_EQ(gShown[0], FILE_BuildTempFile("Import.txt"));
        }
    }
}

TEST_F(DxfImportTest, AFullPatternTableTakesNoMorePatterns)
{
    char name[16];
    // The loop ends only when the table is full, so each round has to add a pattern. The changing
    // number keeps the names different, and the ASSERT stops the loop if an addition is refused.
    for (int k = 0; LFM_GetTableSize() < LFM_MaxPatterns; ++k) {
        std::snprintf(name, sizeof name, "FILL%d", k);
        const double dashes[2] = {0.5, -0.5};
        ASSERT_EQ(LFM_AddFont(name, "", 2, dashes), 1);
    }
    ASSERT_TRUE(import("linetypes.dxf"));
    EXPECT_EQ(LFM_GetTableSize(), LFM_MaxPatterns);
    EXPECT_LT(LFM_FindFontIdExact("TWELVE"), 0);
}

// ---- Layers

TEST_F(DxfImportTest, OffAndFrozenLayersShowAsTheSwitchSays)
{
    const struct {
        bool displayAll;
        bool offShown;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        // A layer the document already has keeps its own visibility through an import. Without
        // deleting both layers first, the second case would see the states the first one left
        // behind.
        for (const char* name : {"OffLayer", "FrozenLayer"})
            if (const uint16_t id = layerNamed(name); id != LAYER_None) layerlist->DeleteLayer(id, 0, 0);
        thelist->FreeList(1);
        // Empty layers are kept here, so that the states of the layers can be looked at whether or
        // not an entity lies on them.
        ASSERT_TRUE(import("layers.dxf", -1, true, true, c.displayAll));
        EXPECT_EQ(layerlist->IsVisible(layerNamed("OffLayer")), c.offShown) << c.displayAll;
        EXPECT_FALSE(layerlist->IsVisible(layerNamed("FrozenLayer"))) << c.displayAll;
        EXPECT_TRUE(layerlist->IsLocked(layerNamed("LockedRed")));
    }
}

TEST_F(DxfImportTest, ALayerTheDocumentHasKeepsItsStatesAndTakesTheDrawingsPen)
{
    const uint16_t existing = layerlist->AddLayerUser("Existing", 0, 0);
    ASSERT_NE(existing, LAYER_None);
    // Visibility, lock and colour are set by hand so that they can be told from the drawing's.
    // They must outlast the import, while the line width checked below comes from the drawing.
    layerlist->SetVisible(existing, 0);
    layerlist->SetLocked(existing, 1);
    const RGB8 mine{10, 20, 30};
    layerlist->SetColor(existing, mine);
    ASSERT_TRUE(import("layers.dxf"));
    EXPECT_EQ(layerNamed("Existing"), existing);
    EXPECT_FALSE(layerlist->IsVisible(existing));
    EXPECT_TRUE(layerlist->IsLocked(existing));
    RGB8 colour{};
    layerlist->GetColor(existing, colour);
    EXPECT_TRUE(colour == mine);
    // The drawing's weight of 35 counts hundredths of a millimetre: 0.35 / 25.4 is about 0.01378
    // inch. The pen holds such a width as a negative number.
    EXPECT_NEAR(layerlist->GetFont(existing).GetWidth(), -(35 / 100.0 / kMmPerInch), 1e-6);
    EXPECT_EQ(onLayer("Existing").size(), 1u);
}

TEST_F(DxfImportTest, ALineWeightOfZeroGivesAMessageAndTheDefaultWidth)
{
    testing_support::LogCapture log;
    ASSERT_TRUE(import("layers.dxf"));
    EXPECT_TRUE(log.contains("Incorrect line weight value"));
    // The width is compared with that of the program's own line pen, so the test follows the
    // default if that is changed.
    EXPECT_FLOAT_EQ(layerlist->GetFont(layerNamed("Weight0")).GetWidth(), kxLineFont().GetWidth());
}

TEST_F(DxfImportTest, AMissingLineTypeIsReportedButContinuousIsNot)
{
    const struct {
        const char* linetype;
        bool reported;
    } cases[] = {{"Continuous", false}, {"NOSUCHTYPE", true}};
    for (const auto& c : cases) {
        auto db = dxf::Database::createDatabase();
        dxf::Layer layer;
        layer.name = std::string("Layer_") + c.linetype;
        // The layer refers to its line type through the id the database gives for the name. No
        // dashes are defined for NOSUCHTYPE, so no pattern can be found for it. The layer itself
        // has to be made in both cases.
        layer.linetype = db->linetypeNamed(c.linetype);
        db->layers.add(layer);
        // The capture is made anew for each case, so a message from one case cannot count for the
        // next.
        testing_support::LogCapture log;
        DbDumper dumper;
        dumper.showProgress = false;
        ASSERT_TRUE(dumper.dump(*db, false).ok());
        EXPECT_EQ(log.contains("Cannot find font"), c.reported) << c.linetype;
        EXPECT_NE(layerNamed(layer.name.c_str()), LAYER_None);
    }
}

TEST_F(DxfImportTest, WithoutCreateLayersNothingIsMadeButPatternsAreAdded)
{
    const long before = layerCount();
    ASSERT_TRUE(import("linetypes.dxf", -1, false));
    EXPECT_EQ(layerCount(), before);
    EXPECT_EQ(layerNamed("L_DASH"), LAYER_None);
    EXPECT_GE(LFM_FindFontIdExact("DASH"), 0);
    // The entities arrive all the same. Only the making of layers was switched off, so the layer
    // names cannot be used to find them.
    EXPECT_EQ(ofType(ENT_LINE).size(), 5u);
}

TEST_F(DxfImportTest, ADrawingLayerLeftEmptyGoesWhileAnEmptyLayerOfTheDocumentStays)
{
    const uint16_t mine = layerlist->AddLayerUser("DocumentsEmpty", 0, 0);
    ASSERT_NE(mine, LAYER_None);
    ASSERT_TRUE(import("layers.dxf"));
    EXPECT_EQ(layerNamed("EmptyDrawingLayer"), LAYER_None);
    // The same id, not merely the same name, shows that the layer was left alone and not removed
    // and made again.
    EXPECT_EQ(layerNamed("DocumentsEmpty"), mine);
    EXPECT_NE(layerNamed("Weight0"), LAYER_None);
}

TEST_F(DxfImportTest, KeepingEmptyLayersOrMakingNoneRemovesNothing)
{
    ASSERT_TRUE(import("layers.dxf", -1, true, true));
    EXPECT_NE(layerNamed("EmptyDrawingLayer"), LAYER_None);
    // EmptyDrawingLayer was kept by the first import and now belongs to the document. The count
    // taken below includes it together with DocumentsEmpty, so the second import would be caught
    // removing either of them although its switch for keeping empty layers is off.
    const uint16_t mine = layerlist->AddLayerUser("DocumentsEmpty", 0, 0);
    const long before = layerCount();
    ASSERT_TRUE(import("layers.dxf", -1, false, false));
    EXPECT_EQ(layerCount(), before);
    EXPECT_EQ(layerNamed("DocumentsEmpty"), mine);
}

// ---- Blocks and layouts

TEST_F(DxfImportTest, BlocksBecomeDefinitionsOnlyWhenNamedOrReferenced)
{
    ASSERT_TRUE(import("blocks.dxf"));
    // Definitions are collected by name and instances only counted, since both are entities of the
    // type ENT_SYMBOL and are told apart only by asking the symbol.
    std::map<std::string, SymbolClass*> definitions;
    int instances = 0;
    for (EntData* e : ofType(ENT_SYMBOL)) {
        auto* s = static_cast<SymbolClass*>(e);
        if (s->IsDefinition()) definitions[s->SymbolName()] = s;
        if (s->IsInstance()) ++instances;
    }
    // EmptyBlock, Bolt and the anonymous block a reference uses (and the
    // arrowhead block the dimensions' graphics name); none of the nine
    // dimensions' own blocks.
    ASSERT_EQ(definitions.count("EmptyBlock"), 1u);
    ASSERT_EQ(definitions.count("Bolt"), 1u);
    EXPECT_EQ(definitions.count("*U10"), 1u);
    for (const auto& [name, s] : definitions) EXPECT_NE(name.rfind("*D", 0), 0u) << name;
    // The members of a definition hang on it by symbol links in the parent direction, so this
    // count is the number of members: none for EmptyBlock and two for Bolt.
    EXPECT_EQ(LINK_CountLinks(definitions["EmptyBlock"], LINK_DIR_PARENT, LINK_SYMBOL), 0);
    EXPECT_EQ(LINK_CountLinks(definitions["Bolt"], LINK_DIR_PARENT, LINK_SYMBOL), 2);
    EXPECT_EQ(instances, 3);
    EXPECT_EQ(ofType(ENT_DIMENSION).size(), 9u);
}

// References among blocks, made in the drawing by name.
dxf::EntityId insertInto(dxf::Database& db, dxf::BlockId into, const std::string& name, Pt3D at = Pt3D(0, 0, 0))
{
    // The reference names its block by text and not by id. The block can therefore come later in
    // the drawing or be the very block that is being filled, which the tests of cycles and of late
    // definitions need.
    dxf::Entity e = db.newEntity(dxf::Kind::BlockReference);
    e.data().name = name;
    e.p[0] = at;
    e.p[1] = Pt3D(1, 1, 1);
    return db.appendEntity(into, std::move(e));
}

dxf::EntityId lineInto(dxf::Database& db, dxf::BlockId into, Pt3D from, Pt3D to, const char* linetype = nullptr)
{
    dxf::Entity e = db.newEntity(dxf::Kind::Line);
    e.setStartPoint(from);
    e.setEndPoint(to);
    // Without a name the entity keeps the line type that newEntity gave it. A name such as
    // "ByBlock" goes through the same lookup as a real line type.
    if (linetype != nullptr) e.linetype = db.linetypeNamed(linetype);
    return db.appendEntity(into, std::move(e));
}

TEST_F(DxfImportTest, ABlockThatInsertsItselfIsRefusedWithAMessageAndTheDocumentKeptAsItWas)
{
    // Each block by name with the blocks it inserts, in file order.
    const std::vector<std::vector<std::pair<std::string, std::vector<std::string>>>> cases = {
        {{"Self", {"Self"}}},
        {{"A", {"B"}}, {"B", {"A"}}},
        {{"A", {"B"}}, {"B", {"C"}}, {"C", {"A"}}},
        {{"Fine", {}}, {"A", {"Fine", "B"}}, {"B", {"Fine", "A"}}},
    };
    for (const auto& blocks : cases) {
        SCOPED_TRACE(blocks.front().first);
        auto db = dxf::Database::createDatabase();
        dxf::Layer layer;
        layer.name = "MadeByTheDrawing";
        db->layers.add(layer);
        for (const auto& [name, inserted] : blocks) {
            // The blocks come into being in the order of the table, because the first call for a
            // name makes the block. In the case of A and B, A already names B before B has been
            // made.
            const dxf::BlockId id = db->blockNamed(name);
            lineInto(*db, id, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
            for (const std::string& other : inserted) insertInto(*db, id, other, Pt3D(2, 0, 0));
        }
        // In the first three cases the block placed in the model space is part of the cycle. In
        // the last it is Fine, which inserts nothing, so the cycle of A and B has to be found
        // although no reference in the model space leads to it.
        insertInto(*db, db->modelSpaceId(), blocks.front().first);
        const size_t before = live().size();
        const long layers = layerCount();
        testing_support::LogCapture log;
        // The log is opened by hand because the import starts from a database here and not from a
        // file. It is closed again before importLog reads it.
        ASSERT_TRUE(LOGGER_StartLog(FILE_BuildTempFile("Import.txt")));
        EXPECT_FALSE(importDatabase(*db));
        LOGGER_EndLog();
        EXPECT_EQ(live().size(), before) << "nothing of the drawing arrives";
        EXPECT_EQ(layerCount(), layers) << "not even its layers";
        EXPECT_EQ(layerNamed("MadeByTheDrawing"), LAYER_None);
        const std::string why = importLog();
        EXPECT_NE(why.find("inserts itself"), std::string::npos) << why;
        // The last block of each case lies on its cycle: Self, B, C and B. Fine is listed first
        // and is never the one looked for.
        EXPECT_NE(why.find(blocks.back().first), std::string::npos) << "the message names the cycle: " << why;
    }
}

TEST_F(DxfImportTest, ABlockInsertingOneDefinedLaterInTheFileKeepsItsReference)
{
    auto db = dxf::Database::createDatabase();
    const dxf::BlockId outer = db->blockNamed("Outer");
    // The reference to Inner is put into Outer before Inner exists, so a converter that goes
    // through the blocks in file order meets the reference before its definition.
    insertInto(*db, outer, "Inner", Pt3D(3, 0, 0));
    const dxf::BlockId inner = db->blockNamed("Inner");
    lineInto(*db, inner, Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    insertInto(*db, db->modelSpaceId(), "Outer", Pt3D(10, 0, 0));
    testing_support::LogCapture log;
    ASSERT_TRUE(importDatabase(*db));
    std::map<std::string, SymbolClass*> definitions;
    for (EntData* e : ofType(ENT_SYMBOL))
        if (auto* s = static_cast<SymbolClass*>(e); s->IsDefinition()) definitions[s->SymbolName()] = s;
    ASSERT_EQ(definitions.count("Outer"), 1u);
    ASSERT_EQ(definitions.count("Inner"), 1u);
    // Outer's one member is an instance of Inner.
    std::vector<EntData*> members;
    // The callback is a plain function without captures, so the vector that collects the members
    // travels through the untyped pointer.
    LINK_ForEachChild(definitions["Outer"], LINK_SYMBOL, [](EntData* m, void* out) -> short {
        static_cast<std::vector<EntData*>*>(out)->push_back(m);
        return 1;
    }, &members);
    ASSERT_EQ(members.size(), 1u) << log.all();
    auto* member = dynamic_cast<SymbolClass*>(members[0]);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->IsInstance());
    // It is not enough that the member is an instance. It has to lead back to the one definition
    // of Inner that the document holds.
    EXPECT_EQ(SYMBOL_DefinitionOf(member), definitions["Inner"]);
    EXPECT_FALSE(log.contains("does not define")) << log.all();
}

TEST_F(DxfImportTest, TheLineTypeByBlockTakesTheReferencesLineTypeWithoutAnError)
{
    auto db = dxf::Database::createDatabase();
    dxf::Linetype dashed;
    dashed.name = "DASHED";
    dashed.dashes.resize(2);
    dashed.dashes[0].length = 0.5;
    dashed.dashes[1].length = -0.25;
    db->linetypes.add(dashed);
    const dxf::BlockId block = db->blockNamed("Part");
    lineInto(*db, block, Pt3D(0, 0, 0), Pt3D(1, 0, 0), "ByBlock");
    const dxf::EntityId reference = insertInto(*db, db->modelSpaceId(), "Part");
    // insertInto gives back only an id, so the reference is opened for writing to set its line
    // type afterwards. The line in the block keeps "ByBlock" and has nothing else to take a
    // pattern from.
    dxf::Entity* placed = nullptr;
    ASSERT_TRUE(db->openEntityForWrite(reference, &placed).ok());
    placed->linetype = db->linetypeNamed("DASHED");
    testing_support::LogCapture log;
    ASSERT_TRUE(importDatabase(*db));
    EXPECT_FALSE(log.contains("ByBlock")) << log.all();
    const short pattern = LFM_FindFontIdExact("DASHED");
    ASSERT_GE(pattern, 0);
    bool found = false;
    // This goes over the whole list without asking for the deleted flag, so a line inside the
    // block's definition is looked at too. The variable found keeps the test from passing when
    // there is no line at all.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_LINE) {
            EXPECT_EQ(el->Data()->m_flags.pen.GetLineStyle(), pattern) << "the member takes the reference's line type";
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(DxfImportTest, PaperSpaceEntitiesFollowTheModelSpaceOnes)
{
    ASSERT_TRUE(import("layouts.dxf"));
    const auto lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    // The first two lines are those of the model space and the third is the one of the paper
    // space. Their start points tell them apart.
    EXPECT_TRUE(near(lines[0]->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(lines[1]->GetPts(0), Pt3D(0, 1, 0)));
    EXPECT_TRUE(near(lines[2]->GetPts(0), Pt3D(5, 5, 0)));
}

TEST_F(DxfImportTest, AConverterThatFailsLosesOnlyItsEntityWithOneMessage)
{
    // The object is static because only its address is handed over, and it has to live for as long
    // as the import may use it.
    static const FailingDumper failing;
    ASSERT_TRUE(DXF_SetDumper(dxf::Kind::Circle, &failing));
    testing_support::LogCapture log;
    ASSERT_TRUE(import("blocks.dxf"));
    EXPECT_EQ(count(log.all(), "Bad entity: OdDbCircle"), 1) << log.all();
    EXPECT_TRUE(ofType(ENT_CIRCLE).empty());
    // Bolt's line, the anonymous block's line and the dimensions arrive.
    EXPECT_EQ(ofType(ENT_LINE).size(), 2u);
    EXPECT_EQ(ofType(ENT_DIMENSION).size(), 9u);
}

// ---- Ties of angular dimensions

TEST_F(DxfImportTest, AnAngularDimensionIsTiedToTheDrawingsLinesWhateverTheirDirection)
{
    ASSERT_TRUE(import("tie_reversed.dxf"));
    const auto dims = ofType(ENT_DIMENSION);
    ASSERT_EQ(dims.size(), 1u);
    const auto p = parents(DIMEN_Cast(dims[0]));
    ASSERT_EQ(p.size(), 2u);
    const auto lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // The parents are compared as sets, since the order in which the two lines are tied does not
    // matter here.
    EXPECT_EQ(std::set<EntData*>(p.begin(), p.end()), std::set<EntData*>(lines.begin(), lines.end()));
    EXPECT_NEAR(DIMEN_Cast(dims[0])->GetDimValue(), 90, 1e-6);
}

TEST_F(DxfImportTest, ATieTakesTheFirstLinesWithinAMillionthWhereverTheEndsFall)
{
    // Each case a corner of two lines and an angular dimension whose lines
    // are those shifted by (dx, dy): the ends by and across the edges of
    // the ties' index cells (2e-6 wide), and at a cell's middle.
    struct Case {
        // The first pair moves the corner itself off the round coordinates, and the second moves
        // the dimension's lines away from the corner. So the place within a cell and the distance
        // to the line can be varied separately.
        double vx, vy, dx, dy;
        bool tied;
    };
    // The limit holds for each coordinate by itself. Shifts of 0.95e-6 in both x and y lie about
    // 1.34e-6 apart and still tie, while 1.1e-6 in x alone or 1.2e-6 in y alone does not.
    const Case cases[] = {
        {0, 0, 0, 0, true},
        {2e-6, 0, 0.9e-6, 0, true},
        {2e-6, 4e-6, -0.9e-6, -0.9e-6, true},
        {1e-6, 1e-6, 0.95e-6, -0.95e-6, true},
        {-3e-6, 1e-6, 0, 0.99e-6, true},
        {2e-6, 0, 1.1e-6, 0, false},
        {0, 0, 0, -1.2e-6, false},
    };
    auto db = dxf_testing::readOrFail(importFixtures() + "/tie_none_lines.dxf");
    ASSERT_NE(db, nullptr);
    // Only the surroundings of the drawing are wanted. Its own entities leave the model space, so
    // that the indices used below count just the lines and dimensions made here.
    db->blocks.get(db->modelSpaceId())->entities.clear();
    auto line = [&db](Pt3D a, Pt3D b) {
        dxf::Entity l = db->newEntity(dxf::Kind::Line);
        l.setStartPoint(a);
        l.setEndPoint(b);
        db->appendEntity(db->modelSpaceId(), std::move(l));
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        // The corners stand 50 apart and their lines are 4 long, so no dimension comes near the
        // lines of another case. For k = 1 the corner is at (50.000002, 7) and the dimension's
        // vertex at x = 50.0000029.
        const Pt3D v(50.0 * k + c.vx, 7 + c.vy, 0), d(c.dx, c.dy, 0);
        line(v, v + Pt3D(4, 0, 0));
        line(v + Pt3D(0, 4, 0), v);  // reversed
        line(v, v + Pt3D(4, 0, 0));  // a later copy of the first, never taken
        dxf::Entity dim = db->newEntity(dxf::Kind::AngularDimension);
        // In a two-line angular dimension the points 13 and 14 give the first line, 15 and 10 the
        // second, and 16 a point on the arc.
        dim.setDimPoint(13, v + d);
        dim.setDimPoint(14, v + d + Pt3D(4, 0, 0));
        dim.setDimPoint(15, v + d);
        dim.setDimPoint(10, v + d + Pt3D(0, 4, 0));
        // The arc passes between the two lines, so the angle measured is the one of 90 degrees
        // they enclose and not one of its neighbours.
        dim.setDimPoint(16, v + Pt3D(2, 2, 0));
        dim.setTextPosition(v + Pt3D(2, 2, 0));
        db->appendEntity(db->modelSpaceId(), std::move(dim));
    }
    ASSERT_TRUE(importDatabase(*db));
    const auto dims = ofType(ENT_DIMENSION);
    const auto lines = ofType(ENT_LINE);
    ASSERT_EQ(dims.size(), std::size(cases));
    ASSERT_EQ(lines.size(), 3 * std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto p = parents(DIMEN_Cast(dims[k]));
        if (!cases[k].tied) {
            EXPECT_TRUE(p.empty()) << "case " << k;
            continue;
        }
        // Three lines were made for each case, so those of case k start at index 3k. The copy at
        // 3k + 2 lies exactly on the first line and would fit just as well, but the earlier line
        // has to win.
        EXPECT_EQ(std::set<EntData*>(p.begin(), p.end()), (std::set<EntData*>{lines[3 * k], lines[3 * k + 1]}))
            << "case " << k;
        EXPECT_NEAR(DIMEN_Cast(dims[k])->GetDimValue(), 90, 1e-4) << "case " << k;
    }
}

TEST_F(DxfImportTest, AnAngularDimensionInsideATableIsTiedToTheTablesLines)
{
    // The drawing's lines and dimension moved into the block of a table,
    // which arrives as a group of its pieces; the block, shown by no block
    // reference, makes no definition.
    auto db = dxf_testing::readOrFail(importFixtures() + "/tie_reversed.dxf");
    ASSERT_NE(db, nullptr);
    dxf::BlockRecord cells;
    cells.name = "*T1";
    cells.flags = 1;
    const dxf::BlockId block = db->blocks.add(cells);
    dxf::BlockRecord* model = db->blocks.get(db->modelSpaceId());
    ASSERT_NE(model, nullptr);
    std::vector<dxf::EntityId> moved;
    // The swap takes all ids out of the model space and leaves it empty. The entities stay in the
    // database, and only the block that lists them changes.
    moved.swap(model->entities);
    db->blocks.get(block)->entities = moved;
    dxf::Entity table = db->newEntity(dxf::Kind::Table);
    table.data().name = "*T1";
    // The table is added after the swap. Added earlier, it would have moved into its own block
    // together with the lines.
    db->appendEntity(db->modelSpaceId(), std::move(table));
    ASSERT_TRUE(importDatabase(*db));
    const auto dims = ofType(ENT_DIMENSION);
    ASSERT_EQ(dims.size(), 1u);
    const auto p = parents(DIMEN_Cast(dims[0]));
    const auto lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::set<EntData*>(p.begin(), p.end()), std::set<EntData*>(lines.begin(), lines.end()));
    EXPECT_EQ(ofType(ENT_GROUP).size(), 1u);
}

TEST_F(DxfImportTest, UntiedDimensionsKeepNoParentsAndDeleteCleanly)
{
    const char* files[] = {"tie_off.dxf", "tie_block.dxf"};
    for (const char* file : files) {
        thelist->FreeList(1);
        ASSERT_TRUE(import(file));
        const auto dims = ofType(ENT_DIMENSION);
        ASSERT_EQ(dims.size(), 1u) << file;
        EXPECT_TRUE(parents(DIMEN_Cast(dims[0])).empty()) << file;
        // The angle still comes out as 90, because an untied dimension measures from the points it
        // carries itself.
        EXPECT_NEAR(DIMEN_Cast(dims[0])->GetDimValue(), 90, 1e-6) << file;
        // A dimension that leans on nothing goes without touching anything.
        thelist->Remove(dims[0]);
        // The dimension leaves the list and gives up its links before its memory is freed. The
        // check below then shows that no remaining entity still points to it.
        LINK_RemoveLinks(dims[0], 0, 0);
        delete dims[0];
        expectLinksInside();
    }
}

TEST_F(DxfImportTest, DeletingAnImportedDimensionIsUndoneAndRedoneWithItsTies)
{
    UNDO_InstallHooks();
    UndoList history;
    // The program reaches its history through the global pointer undo, so it is turned to a local
    // list for this test and put back at the end, before that list goes out of scope.
    UndoList* const before = undo;
    undo = &history;
    for (const char* file : {"tie_reversed.dxf", "tie_off.dxf"}) {
        thelist->FreeList(1);
        ASSERT_TRUE(import(file));
        DimenClass* dim = DIMEN_Cast(ofType(ENT_DIMENSION).at(0));
        const auto tied = parents(dim);
        ASSERT_EQ(history.InitList("Delete", 1), 1);
        // The deletion is recorded between InitList and CloseList, so that one PerformUndo takes
        // back the dimension and its ties together.
        ENTU_SaveWhichFlag(dim, 1);
        history.CloseList();
        EXPECT_TRUE(ofType(ENT_DIMENSION).empty()) << file;
        expectLinksInside();
        history.PerformUndo(0);
        ASSERT_EQ(ofType(ENT_DIMENSION).size(), 1u) << file;
        // The same pointer is asked again after the undo. The entity was only put aside and not
        // destroyed, and its parents have to come back in the same order as before.
        EXPECT_EQ(parents(dim), tied) << file;
        expectLinksInside();
        history.PerformRedo(0);
        EXPECT_TRUE(ofType(ENT_DIMENSION).empty()) << file;
        expectLinksInside();
        // The history is emptied before the next round frees the document, since its steps refer
        // to entities of this round.
        history.Clear();
    }
    undo = before;
}

TEST_F(DxfImportTest, ATiedSymbolMemberStaysAMemberAndTakesItsBlocksLines)
{
    ASSERT_TRUE(import("tie_member.dxf"));
    const auto dims = ofType(ENT_DIMENSION);
    ASSERT_EQ(dims.size(), 1u);
    DimenClass* d = DIMEN_Cast(dims[0]);
    // A symbol link in the child direction shows that the dimension belongs to a block. Tying it
    // must add to this link and not replace it.
    EXPECT_NE(LINK_FirstPartnerOfKind(d, LINK_DIR_CHILD, LINK_SYMBOL), nullptr);
    const auto p = parents(d);
    ASSERT_EQ(p.size(), 2u);
    for (EntData* line : p) {
        EXPECT_EQ(line->m_flags.type, ENT_LINE);
        EXPECT_NE(LINK_FirstPartnerOfKind(line, LINK_DIR_CHILD, LINK_SYMBOL), nullptr) << "a line of the block";
    }
}

// ---- Dimension kinds

TEST_F(DxfImportTest, DimensionsArriveWithTheirKindsAndMeasures)
{
    ASSERT_TRUE(import("dimensions.dxf"));
    // A rotated dimension measures the distance along its own direction. For points 3 apart in x
    // and 1 apart in y, the direction of 30 degrees gives 3 * 0.866 + 1 * 0.5, about 3.098, while
    // 0 degrees gives 3 and 90 degrees gives 1.
    const double along30 = 3 * std::cos(M_PI / 6) + 1 * std::sin(M_PI / 6);
    const struct {
        const char* layer;
        unsigned char kind;
        double value;
    } cases[] = {
        {"rotated0", DIMKIND_Horizontal, 3},   {"rotated180", DIMKIND_Horizontal, 3},
        {"rotated90", DIMKIND_Vertical, 1},    {"rotated270", DIMKIND_Vertical, 1},
        {"rotated30", DIMKIND_Parallel, along30}, {"aligned", DIMKIND_Parallel, 5},
        {"radial", DIMKIND_RadiusOut, 2},      {"diameter", DIMKIND_DiameterOut, 10},
        {"ordinatex", DIMKIND_OrdinateX, 3},   {"ordinatey", DIMKIND_OrdinateY, 4},
        {"twolines", DIMKIND_Angular, 90},     {"opposite", DIMKIND_Angular, 90},
        {"threepoint", DIMKIND_Angular, 90},
    };
    for (const auto& c : cases) {
        DimenClass* d = dimensionOn(c.layer);
        ASSERT_NE(d, nullptr) << c.layer;
        EXPECT_EQ(d->Kind(), c.kind) << c.layer;
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-6) << c.layer;
    }
    EXPECT_EQ(dimensionOn("parallel"), nullptr) << "parallel lines make no angle";
    // The three-point angle runs from the centre to its two points.
    DimenClass* three = dimensionOn("threepoint");
    // The points go in pairs of vertex and end: 0 and 2 are the vertex, 1 and 3 the ends of the
    // two sides.
    ASSERT_GE(three->GetNumDefPts(), 4);
    EXPECT_TRUE(near(three->GetPts(0), Pt3D(0, 0, 0)) && near(three->GetPts(2), Pt3D(0, 0, 0)));
    EXPECT_EQ((std::set<std::pair<long, long>>{{std::lround(three->GetPts(1).x), std::lround(three->GetPts(1).y)},
                                                {std::lround(three->GetPts(3).x), std::lround(three->GetPts(3).y)}}),
              (std::set<std::pair<long, long>>{{2, 0}, {0, 2}}));
    // The arc length keeps what it measured on its arc, which is gone.
    DimenClass* arc = dimensionOn("arclength");
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->Kind(), DIMKIND_Length);
    EXPECT_EQ(LINK_CountLinks(arc), 0);
    // With no links left, the dimension has no arc to measure, so the length has to stand in its
    // value text.
    ASSERT_NE(arc->GetTextPtr(DIMEN_ItemValue), nullptr);
    EXPECT_EQ(std::string(arc->GetTextPtr(DIMEN_ItemValue)->GetText()).rfind("7.85", 0), 0u)
        << arc->GetTextPtr(DIMEN_ItemValue)->GetText();
}

TEST_F(DxfImportTest, RadialDimensionsCarryTheirPrefixesAndTheirText)
{
    ASSERT_TRUE(import("dimensions.dxf"));
    DimenClass* radius = dimensionOn("radial");
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(radius->GetTextPtr(DIMEN_ItemPrefix), nullptr);
    EXPECT_STREQ(radius->GetTextPtr(DIMEN_ItemPrefix)->GetText(), "R ");
    DimenClass* diameter = dimensionOn("diameter");
    ASSERT_NE(diameter, nullptr);
    // Point 0 is the centre and point 1 lies on the circle of radius 5. Either end of the diameter
    // is accepted, since both describe the same measure.
    ASSERT_EQ(diameter->GetNumDefPts(), 3);
    EXPECT_TRUE(near(diameter->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(diameter->GetPts(1), Pt3D(5, 0, 0)) || near(diameter->GetPts(1), Pt3D(-5, 0, 0)));
    ASSERT_NE(diameter->GetTextPtr(DIMEN_ItemPrefix), nullptr);
    // The byte AF is the program's diameter sign, the same one that DXF_DimensionText gives for
    // the code %%c.
    EXPECT_STREQ(diameter->GetTextPtr(DIMEN_ItemPrefix)->GetText(), "\xAF ");
    char text[256];
    dimensionOn("rtext")->GetText(text);
    EXPECT_STREQ(text, "R#");
}

TEST_F(DxfImportTest, AnArcInTheOppositeAngleReflectsBothLinesThroughTheVertex)
{
    ASSERT_TRUE(import("dimensions.dxf"));
    DimenClass* d = dimensionOn("opposite");
    ASSERT_NE(d, nullptr);
    ASSERT_GE(d->GetNumDefPts(), 4);
    // The drawing's lines run along +x and +y from the vertex; measured
    // about the arc at (-2, -2) they run along -x and -y.
    std::set<std::pair<long, long>> ends;
    // With the vertex at the origin, a reflection turns each end into its negative, so an end at 4
    // on an axis becomes one at -4. Rounding into a set leaves out the order of the sides and tiny
    // differences.
    for (int k : {1, 3}) ends.insert({std::lround(d->GetPts(k).x), std::lround(d->GetPts(k).y)});
    EXPECT_EQ(ends, (std::set<std::pair<long, long>>{{-4, 0}, {0, -4}}));
}

TEST_F(DxfImportTest, ATwoLineAngularDimensionAtTwoDecimalsShowsFour)
{
    // The document's setting has to be changed before the import, which takes the number of
    // decimals from it. The fixture restores the setting afterwards.
    gDimenData.dimNumDecimals = 2;
    ASSERT_TRUE(import("dimensions.dxf"));
    ASSERT_NE(dimensionOn("twolines"), nullptr);
    EXPECT_EQ(dimensionOn("twolines")->DimNumDecimals(), 4);
}

TEST(DxfDimensionText, TheDrawingsValueMarkBecomesTheProgramsAndCodesAreRewritten)
{
    // The value mark <> becomes # and %%c becomes the byte AF, so "%%c<>" gives two bytes. Text
    // without any mark, and empty text, come back unchanged.
    const struct {
        const char* drawing;
        const char* program;
    } cases[] = {{"R<>", "R#"}, {"%%c<>", "\xAF#"}, {"<> mm", "# mm"}, {"", ""}, {"fixed", "fixed"}};
    for (const auto& c : cases) EXPECT_EQ(DXF_DimensionText(c.drawing, "ANSI_1252"), c.program) << c.drawing;
}

// ---- Units

TEST_F(DxfImportTest, MillimetresArriveInInchesWithDimensionsInTheDocumentsUnits)
{
    ASSERT_TRUE(import("units_mm.dxf"));
    bool found = false;
    for (EntData* e : ofType(ENT_LINE))
        if (near(e->GetPts(0), Pt3D(1, 2, 0))) {
            found = true;
            EXPECT_TRUE(near(e->GetPts(1), Pt3D(3, 4, 0.5)));
        }
    EXPECT_TRUE(found);
    const auto dims = ofType(ENT_DIMENSION);
    ASSERT_EQ(dims.size(), 1u);
    // A value of -1 means that the dimension has no display unit of its own and follows the
    // document.
    EXPECT_EQ(DIMEN_Cast(dims[0])->Settings().displayUnits, -1);
    // The value is measured on points that were already scaled, so it is 3 in inches and not 76.2
    // in the drawing's millimetres.
    EXPECT_NEAR(DIMEN_Cast(dims[0])->GetDimValue(), 3, 1e-9);
}

// A polyline's group takes its box from its new lines and arcs as they
// stand: the same boxes as a regeneration that works every member's out
// again, whether the import scaled the members or not.
TEST_F(DxfImportTest, APolylinesGroupHasTheBoxesAFullRegenerationGivesIt)
{
    ASSERT_TRUE(import("polylines_inch.dxf"));
    ASSERT_TRUE(import("polylines_mm.dxf"));
    const auto groups = ofType(ENT_GROUP);
    ASSERT_EQ(groups.size(), 4u);
    // The boxes are compared exactly and without a tolerance, since the import is meant to arrive
    // at the same numbers as the regeneration.
    auto same = [](const EntExtents* a, const EntExtents& b) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->modelMin, b.modelMin);
        EXPECT_EQ(a->modelMax, b.modelMax);
        EXPECT_EQ(a->viewMin, b.viewMin);
        EXPECT_EQ(a->viewMax, b.viewMax);
        EXPECT_EQ(a->winMinX, b.winMinX);
        EXPECT_EQ(a->winMaxY, b.winMaxY);
    };
    for (EntData* g : groups) {
        ASSERT_NE(g->Extents(), nullptr);
        // This is a copy, because Regen below overwrites the group's box in place.
        const EntExtents imported = *g->Extents();
        EXPECT_LT(imported.modelMin.x, imported.modelMax.x);
        qozList members;
        static_cast<GroupClass*>(g)->Members(members);
        ASSERT_GE(members.Count(), 2);
        for (long i = 0; i < members.Count(); ++i) {
            EntData* m = LINK_ListEntity(&members, i);
            ASSERT_NE(m->Extents(), nullptr);
            const EntExtents before = *m->Extents();
            // Every member's box is worked out again before the group is regenerated, so that the
            // group's new box rests on fresh members and not on those the import left.
            m->CalcExtents(17);
            same(m->Extents(), before);
        }
        g->Regen();
        same(g->Extents(), imported);
    }
}

TEST_F(DxfImportTest, AChosenUnitOverridesTheDrawingsOwn)
{
    // The code 4 stands for millimetres and wins over the unit in the drawing, so its coordinates
    // 1, 2 and 3 are divided by 25.4.
    ASSERT_TRUE(import("units_inch.dxf", 4));
    const auto lines = ofType(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(near(lines[0]->GetPts(0), Pt3D(1 / kMmPerInch, 2 / kMmPerInch, 3 / kMmPerInch)));
}

TEST_F(DxfImportTest, FarUnitsTakeTheirTrueFactorsAndTheModellersRangeIsReportedOnce)
{
    // Factors are given in inches to one unit of the drawing. A metre has 1 / 0.0254, about 39.37
    // inches, so the kilometre of code 7 comes to about 39370.
    const double metre = 1 / 0.0254;
    const struct {
        int code;
        double factor;
        bool outOfRange;
    } cases[] = {
        {7, 1000 * metre, false},  {8, 1e-6, false},  {11, 1e-10 * metre, false}, {12, 1e-9 * metre, false},
        {13, 1e-6 * metre, false}, {17, 1e9 * metre, true}, {18, 149597870700.0 * metre, true},
    };
    for (const auto& c : cases) {
        thelist->FreeList(1);
        EXPECT_DOUBLE_EQ(DxfReader::UnitFactor(-1, c.code), c.factor) << c.code;
        import("units_" + std::to_string(c.code) + ".dxf");
        const std::string log = importLog();
        EXPECT_EQ(count(log, ISTR_Text(6531)), c.outOfRange ? 1 : 0) << c.code;
        if (c.outOfRange) continue;
        const auto lines = ofType(ENT_LINE);
        ASSERT_EQ(lines.size(), 1u) << c.code;
        // The coordinate is divided by its factor before it is compared. The smallest factor here
        // is about 4e-9, and against so small a length a fixed tolerance of 1e-9 would hardly show
        // an error.
        EXPECT_NEAR(lines[0]->GetPts(1).x / c.factor, 1.0, 1e-9) << c.code;
    }
    EXPECT_DOUBLE_EQ(DxfReader::UnitFactor(3, 4), 1.0) << "feet and inches keep the numbers";
    // A unit chosen in the first argument wins over the drawing's code in the second: with feet
    // chosen the factor is 12, although the code 4 says millimetres.
    EXPECT_DOUBLE_EQ(DxfReader::UnitFactor(2, 4), 12.0);
}

// ---- Failures

TEST_F(DxfImportTest, AFileThatIsNoDrawingIsRefusedWithOneLineAndTheOffer)
{
    const std::string folder = FILE_BuildTempFile("");
    // The first file breaks off after a group code whose value is missing. The other two contain
    // zero bytes, so their strings are built with explicit lengths, 22 for the binary header,
    // because a plain literal would end at the first zero.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n"},
        {"drawing.dwg", std::string("AC1015") + std::string(64, '\0')},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(32, '\x01')},
    };
    for (const auto& c : cases) {
        gOffers.clear();
        const std::string path = folder + c.name;
        filecmd_testing::writeBytes(path, c.bytes);
        const size_t before = live().size();
        EXPECT_FALSE(import(path)) << c.name;
        EXPECT_EQ(live().size(), before) << c.name;
        const std::string log = importLog();
        EXPECT_EQ(count(log, "An error occured during import. Reason: "), 1) << c.name << ": " << log;
        EXPECT_EQ(gOffers.size(), 1u) << c.name;
        EXPECT_TRUE(gShown.empty());
    }
}

// A drawing that gives nothing is refused as one that cannot be read is: the
// offer of the log says, naming the file, that nothing was imported and why
// (an array insert, which is not converted; a file that is no drawing).
TEST_F(DxfImportTest, ADrawingThatGivesNothingSaysSoInTheOfferNamingTheFile)
{
    const std::string folder = FILE_BuildTempFile("");
    // The model space inserted into itself as an array: nothing else.
    const std::string modelArray = "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\n*Model_Space\n 10\n0\n 20\n0\n"
                                   " 70\n4\n 71\n2\n 44\n1\n 45\n1\n  0\nENDSEC\n  0\nEOF\n";
    // The array's group codes 70 and 71 give 4 columns and 2 rows, which the message has to
    // repeat. The second file is well formed but has no entities, and the third cannot be read,
    // yet all three must begin their offer in the same way.
    const struct {
        const char* name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"array.dxf", modelArray, "An array insert of the block *Model_Space (4 columns by 2 rows) was left out"},
        {"empty.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", ISTR_Text(6603)},
        {"broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n", "The file ends inside a section or record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gOffers.clear();
        filecmd_testing::writeBytes(folder + c.name, c.bytes);
        const size_t before = live().size();
        EXPECT_FALSE(import(folder + c.name));
        EXPECT_EQ(live().size(), before);
        ASSERT_EQ(gOffers.size(), 1u);
        const std::string head = std::string("Nothing of ") + c.name + " was imported. " + c.why;
        // The offer has to start with the reason. The usual question whether to see the log
        // follows it in the same text, so the user is asked once and not twice.
        EXPECT_EQ(gOffers[0].rfind(head, 0), 0u) << gOffers[0];
        EXPECT_NE(gOffers[0].find(ISTR_Text(5766)), std::string::npos) << gOffers[0];
        EXPECT_NE(importLog().find(head), std::string::npos) << importLog();
    }
}

TEST_F(DxfImportTest, ADatabaseErrorPartWayAppendsNothingAndStillRemovesEmptyLayers)
{
    const uint16_t mine = layerlist->AddLayerUser("DocumentsEmpty", 0, 0);
    auto db = dxf_testing::readOrFail(importFixtures() + "/linetypes.dxf");
    ASSERT_NE(db, nullptr);
    dxf::BlockRecord* model = db->blocks.get(db->modelSpaceId());
    ASSERT_NE(model, nullptr);
    ASSERT_GE(model->entities.size(), 2u);
    // The id 999999 names no entity. Placed second, it lets one entity be converted before the
    // error occurs, so the test shows that what was already converted is not added to the document
    // either.
    model->entities.insert(model->entities.begin() + 1, dxf::EntityId{999999});
    const size_t before = live().size();
    ASSERT_TRUE(LOGGER_StartLog(FILE_BuildTempFile("Import.txt")));
    EXPECT_FALSE(importDatabase(*db));
    LOGGER_EndLog();
    EXPECT_EQ(live().size(), before);
    EXPECT_GE(LFM_FindFontIdExact("DASH"), 0) << "patterns made before the error stay";
    EXPECT_EQ(layerNamed("L_DASH"), LAYER_None) << "the layers left empty go";
    EXPECT_EQ(layerNamed("DocumentsEmpty"), mine);
    EXPECT_EQ(count(importLog(), "An error occured during import. Reason: "), 1);
}

TEST_F(DxfImportTest, ADrawingCutAnywhereIsRefusedOrReadWithoutLinksLeavingTheDocument)
{
    const std::string whole = testing_support::readFile(importFixtures() + "/tie_member.dxf");
    ASSERT_GT(whole.size(), 1000u);
    const std::string path = FILE_BuildTempFile("cut.dxf");
    for (size_t k = 1; k <= 40; ++k) {
        thelist->FreeList(1);
        // The pieces run from 1/41 to 40/41 of the file. Even the longest lacks more than 24
        // bytes, since the file has over 1000, so the end mark is missing from every piece.
        filecmd_testing::writeBytes(path, whole.substr(0, whole.size() * k / 41));
        EXPECT_FALSE(import(path)) << k;
        EXPECT_TRUE(live().empty()) << k;
    }
}

// ---- Saved and read again

TEST_F(DxfImportTest, AnImportSavedAndReadAgainKeepsItsEntitiesPensAndTies)
{
    // Both kinds are registered before anything is read back, since the document contains symbols
    // and dimensions that the reader has to be able to make.
    SYMBOL_InstallKind();
    DIMEN_RegisterRecord();
    ASSERT_TRUE(import("tie_reversed.dxf"));
    ASSERT_TRUE(import("tie_off.dxf"));
    ASSERT_TRUE(import("blocks.dxf"));
    ASSERT_TRUE(import("dimensions.dxf"));
    const std::vector<EntData*> before = live();
    for (char kind : {char(10), char(1)}) {
        // What the document writer does first: each entity's link count in its work field.
        for (EntData* e : before) e->m_flags.scratchMark = static_cast<int16_t>(LINK_CountLinks(e));
        entity_testing::Stream s;
        // The entities are written first and the links after them, and reading follows the same
        // order, because a link can only be joined to entities that already exist.
        ASSERT_EQ(ENTLIST_WriteEntities(s.get(), kind, *thelist, 9), 1);
        LINK_WriteLinks(1, s.get(), kind, 2);
        s.rewind();
        EntListClass read;
        ASSERT_EQ(ENTLIST_ReadEntities(s.get(), kind, read), 1) << int(kind);
        EntListClass* document = thelist;
        // LINK_ReadLinks is given no list, so the global one has to be the list just read while
        // the links are joined. Otherwise they would be looked for among the entities of the first
        // document.
        thelist = &read;
        EXPECT_EQ(LINK_ReadLinks(s.get(), kind, nullptr, 1, 10.0), 1) << int(kind);
        std::vector<EntData*> after;
        for (EntListElement* el = read.GetFirst(); el != nullptr; el = el->Next()) after.push_back(el->Data());
        ASSERT_EQ(after.size(), before.size()) << int(kind);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i]->m_flags.type, before[i]->m_flags.type) << i;
            EXPECT_EQ(after[i]->m_flags.layerId, before[i]->m_flags.layerId) << i;
            EXPECT_EQ(after[i]->m_flags.pen.GetRGB(), before[i]->m_flags.pen.GetRGB()) << i;
            EXPECT_EQ(after[i]->m_flags.pen.GetLineStyle(), before[i]->m_flags.pen.GetLineStyle()) << i;
            ASSERT_EQ(after[i]->GetNumDefPts(), before[i]->GetNumDefPts()) << i;
            for (long k = 0; k < before[i]->GetNumDefPts(); ++k)
                EXPECT_TRUE(near(after[i]->GetPts(k), before[i]->GetPts(k))) << i << " point " << k;
            EXPECT_EQ(LINK_CountLinks(after[i]), LINK_CountLinks(before[i])) << i;
        }
        // The tied dimension leans on the lines read with it.
        expectLinksInside();
        // The document's own list is put back before the list that was read is freed, so that the
        // next round and TearDown work on the document again.
        thelist = document;
        read.FreeList(1);
    }
}

// The drawing's circles and arcs, blocks' and polylines' included, arrive
// without kernel edges; each edge, made when first asked for, is sound and
// measures the circle's own radius and sweep from its start point.
TEST_F(DxfImportTest, ImportedCirclesMakeTheirEdgesWhenFirstAskedFor)
{
    ASSERT_TRUE(import(dxf_testing::fixtureFolder() + "/AC1015.dxf"));
    const std::vector<EntData*> circles = ofType(ENT_CIRCLE);
    ASSERT_GE(circles.size(), 4u);
    // All circles are asked in a loop of their own before the first edge is requested, because
    // GEI_GetEntity below makes the edge it is asked for.
    for (EntData* e : circles) EXPECT_FALSE(e->HoldsKernelEntity());
    int arcs = 0;
    for (EntData* e : circles) {
        auto* c = static_cast<CircleClass*>(e);
        ENTITY* edge = GEI_GetEntity(c);
        ASSERT_NE(edge, nullptr);
        EXPECT_NE(GEI_CheckEntity(edge), 0);
        double length = 0;
        ASSERT_EQ(GEI_GetCurveLength(c, 0.01, &length, 0, 1), 1);
        // The sweep is in degrees and may be negative, so its absolute value is turned into
        // radians: a radius of 2 and a sweep of -90 give about 3.1416.
        EXPECT_NEAR(length, c->Radius() * std::fabs(c->Angle()) * M_PI / 180, 1e-9);
        Pt3D from;
        ASSERT_NE(GEI_CurveEvalPoint(c, 0, &from, nullptr), 0);
        EXPECT_TRUE(near(from, c->StartPt())) << c->Radius();
        arcs += c->IsFull() ? 0 : 1;
    }
    EXPECT_GE(arcs, 2);
}

TEST_F(DxfImportTest, TheProgressDialogComesAndGoesWithTheImport)
{
    // The last argument turns the progress dialog on, which the other tests leave off. The same
    // nine dimensions must arrive with it.
    ASSERT_TRUE(import("blocks.dxf", -1, true, false, true, true));
    EXPECT_EQ(ofType(ENT_DIMENSION).size(), 9u);
}

// ---- The whole drawings of every version

// What the document holds, an entity a line: its kind, layer, owner kind
// and points.
std::vector<std::string> documentSummary()
{
    // The lines follow the list's order, so comparing two summaries also compares the order of the
    // entities. Deleted entities are left out.
    std::vector<std::string> out;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        const EntData* e = el->Data();
        if (e->m_flags.deleted != 0) continue;
        char line[128];
        std::snprintf(line, sizeof line, "%d %u %d:", int(e->m_flags.type), unsigned(e->m_flags.layerId),
                      int(e->m_flags.ownerKind));
        std::string text = line;
        for (long k = 0; k < e->GetNumDefPts(); ++k) {
            const Pt3D p = e->GetPts(k);
            // Nine significant digits are printed, so two documents count as equal when their
            // points differ only beyond that.
            std::snprintf(line, sizeof line, " %.9g,%.9g,%.9g", p.x, p.y, p.z);
            text += line;
        }
        out.push_back(text);
    }
    return out;
}

TEST_F(DxfImportTest, AnImportFreeingTheDrawingAsItGoesGivesWhatAKeptDrawingGives)
{
    // The blocks' drawing (symbols, references, dimensions with their
    // blocks) with several chunks of lines, circles and texts after it.
    std::unique_ptr<dxf::Database> db;
    ASSERT_TRUE(dxf::readFile(importFixtures() + "/blocks.dxf", &db).ok());
    // Lines, circles and texts take turns, 300 of each, so that neighbouring entities are of
    // different kinds.
    for (int k = 0; k < 900; ++k) {
        dxf::Entity e = db->newEntity(k % 3 == 0 ? dxf::Kind::Line : k % 3 == 1 ? dxf::Kind::Circle : dxf::Kind::Text);
        e.p[0] = Pt3D(k, 2.0 * k, 0);
        e.p[1] = Pt3D(k + 1.0, 2.0 * k, 0);
        e.d[0] = 0.5;
        if (e.kind == dxf::Kind::Text) e.setTextString("T" + std::to_string(k));
        ASSERT_TRUE(db->appendEntity(db->modelSpaceId(), std::move(e))) << k;
    }
    const std::string path = FILE_BuildTempFile("freed_as_converted.dxf");
    // The enlarged drawing goes through a file, so that both routes start from the same bytes:
    // first the import by path, then a database that the test reads and holds on to.
    ASSERT_TRUE(dxf::writeFile(*db, path, dxf::Version::AC1015).ok());
    ASSERT_TRUE(import(path));
    const std::vector<std::string> freed = documentSummary();
    thelist->FreeList(1);
    std::unique_ptr<dxf::Database> kept;
    ASSERT_TRUE(dxf::readFile(path, &kept).ok());
    ASSERT_TRUE(importDatabase(*kept));
    // The summaries contain layer ids as well, so the second import has to put its entities on the
    // same layers as the first.
    EXPECT_EQ(documentSummary(), freed);
    // Two empty summaries would be equal too. The count shows that the 900 added entities arrived
    // together with those of the blocks.
    EXPECT_GT(freed.size(), 900u);
    EXPECT_GE(ofType(ENT_SYMBOL).size(), 3u);
}

TEST_F(DxfImportTest, EveryVersionGivesTheSameEntitiesForTheKindsItHas)
{
    const char* versions[] = {"AC1009", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};
    std::map<std::string, std::map<int, int>> byVersion;
    for (const char* v : versions) {
        thelist->FreeList(1);
        ASSERT_TRUE(import(dxf_testing::fixtureFolder() + "/" + v + ".dxf")) << v;
        for (EntData* e : live()) ++byVersion[v][e->m_flags.type];
    }
    // The kinds no converter takes are counted in one line of the log.
    const std::string log = importLog();
    // The log is read after the last of the seven imports, the one of AC1032, and the line has to
    // be in it once. Only the start of the text is compared, and the kinds it counts are looked
    // for separately.
    EXPECT_EQ(count(log, ISTR_Text(6529).substr(0, 20)), 1) << log;
    EXPECT_NE(log.find("LEADER 1"), std::string::npos) << log;
    EXPECT_NE(log.find("MESH 1"), std::string::npos) << log;
    for (const char* v : versions) {
        EXPECT_EQ(byVersion[v][ENT_DIMENSION], 8) << v;
        EXPECT_EQ(byVersion[v][ENT_POINT], 1) << v;
        EXPECT_GE(byVersion[v][ENT_SYMBOL], 2) << v;
        // AC1009 is held only to the three counts above. The later versions must match AC1015 in
        // every kind of entity and in its number.
        if (std::strcmp(v, "AC1009") != 0) {
            EXPECT_EQ(byVersion[v], byVersion["AC1015"]) << v;
        }
    }
}

}  // namespace
