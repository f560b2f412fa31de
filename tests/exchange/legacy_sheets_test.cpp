// Legacy named views and sheets read into the document: named views but
// the standard five, sheet views as standard drawing views framed, scaled
// and named from the file on their model's layer, holding copies of their
// model's entities by view tag, symbol definitions kept out of them, and
// later models' tagged entities hidden in model space once a sheet view is
// read.
#include <algorithm>
#include <cstring>
#include <optional>

#include "annotation/symbol.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/links.h"
#include "exchange/legacy_read.h"
#include "legacy_read_fixture.h"

using namespace legacy_testing;

namespace {

// Each test writes a small drawing through the fixture, reads it back and inspects the entities
// that came of it. Lines stand in for model content: a line's y is its number, so the sorted y
// values of the copies held by a drawing view tell which entities reached it. What links a copy to
// its view is owningViewId, which is 0 for entities in model space. Sheets are built so that the
// last view of the last sheet gives no drawing view, and the expected counts are one below the
// views written.
class LegacySheetsTest : public LegacyReadTest {
protected:
    void readFile(std::vector<Model> models, const std::vector<SheetSpec>& sheets)
    {
        // A test may read several files in a loop. Marking what earlier reads left as deleted lets
        // the later counts cover this read alone.
        for (EntData* e : live()) e->m_flags.deleted = 1;
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
        // after a failed read.
        ASSERT_EQ(read(writeFile("sheets.srx", std::move(models), false, 12, sheetsOf(sheets))), 1);
    }
    static std::vector<AuxViewClass*> drawingViews()
    {
        std::vector<AuxViewClass*> out;
        for (EntData* e : ofType(ENT_DRAWING_VIEW)) out.push_back(static_cast<AuxViewClass*>(e));
        return out;
    }
    // The copies a drawing view holds: the starts of the lines copied.
    static std::vector<double> copiedLines(const AuxViewClass* dv)
    {
        std::vector<double> out;
        for (EntData* e : live())
            if (e->m_flags.owningViewId == dv->m_flags.id && e != dv) {
                // The layer is checked on copies of every type, before lines are picked out, so
                // each call also tests that copies lie on their view's layer.
                EXPECT_EQ(e->LayerId(), dv->LayerId());
                if (e->m_flags.type == ENT_LINE) out.push_back(e->GetPts(0).y);
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    // One line per entry, at y = its number, with its view tag.
    static Model lines(const std::vector<std::pair<int, uint8_t>>& at)
    {
        Model m{"M", {}};
        for (const auto& [y, tag] : at) m.records.push_back(lineRecord({0, double(y), 0}, {1, double(y), 0}, tagged(tag)));
        return m;
    }
};

TEST_F(LegacySheetsTest, NamedViewsOtherThanTheStandardFiveAreMade)
{
    struct Case {
        const char* name;
        size_t made;
    };
    // The match is on the whole name and its case: "Top" is skipped, while "top" and "Top View"
    // are each made.
    for (const Case& c : {Case{"Top", 0}, Case{"top", 1}, Case{"Top View", 1}, Case{"Trimetric", 0}}) {
        SCOPED_TRACE(c.name);
        writeAll(pathOf("views.srx"), viewsFile({c.name}));
        // The list may not exist before the first read, and views from earlier cases may still be
        // in it, so only the growth is compared.
        const size_t before = viewlist != nullptr ? viewlist->Count() : 0;
        read(pathOf("views.srx"));
        ASSERT_NE(viewlist, nullptr);
        EXPECT_EQ(viewlist->Count(), before + c.made);
    }
}

TEST_F(LegacySheetsTest, EachSheetGivesTheViewsItReads)
{
    struct Case {
        const char* what;
        std::vector<SheetSpec> sheets;
        size_t views;
    };
    const ViewSpec v;
    const std::vector<Case> cases = {
        {"one sheet of one view", {{{v}, {}}}, 0},
        {"two sheets of three views", {{{v, v, v}, {}}, {{v, v, v}, {}}}, 5},
        // The sheets after them are read whole.
        {"a view count of 0", {{{}, 0}, {{v, v}, {}}}, 1},
        {"a view count of -1", {{{}, -1}, {{v, v}, {}}}, 1},
        {"a view count of 100000", {{{}, 100000}, {{v, v}, {}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readFile({lines({{1, 0}})}, c.sheets);
        EXPECT_EQ(drawingViews().size(), c.views);
    }
    // Of two sheets of three views, the first gives three and the last two.
    ViewSpec first, second;
    // The total of 5 can't show which sheet came up one short; a title per sheet can.
    first.title = "First";
    second.title = "Second";
    readFile({lines({{1, 0}})}, {{{first, first, first}, {}}, {{second, second, second}, {}}});
    int ofFirst = 0, ofSecond = 0;
    for (const AuxViewClass* v : drawingViews()) {
        ofFirst += std::strcmp(v->StoredName(), "First") == 0 ? 1 : 0;
        ofSecond += std::strcmp(v->StoredName(), "Second") == 0 ? 1 : 0;
    }
    EXPECT_EQ(ofFirst, 3);
    EXPECT_EQ(ofSecond, 2);
}

TEST_F(LegacySheetsTest, ADrawingViewTakesItsFrameScaleNameAndLayerFromTheFile)
{
    ViewSpec named;
    named.title = "Front detail";
    named.window[0] = 1, named.window[1] = 6, named.window[2] = 5, named.window[3] = 3;
    named.scale = 0.5;
    named.headScale = 2;
    named.offset[0] = 0.25, named.offset[1] = -1;
    named.model = 2;
    ViewSpec unnamed;
    unnamed.title = "";
    readFile({lines({{1, 0}}), lines({{2, 0}}), lines({{3, 0}})}, {{{named, unnamed, ViewSpec{}}, {}}});
    const auto views = drawingViews();
    // Three views are written; the plain third one is there to be the last, so that both views
    // under test are made.
    ASSERT_EQ(views.size(), 2u);
    const AuxViewClass* a = views[0];
    EXPECT_EQ(a->m_flags.subType, AUXVIEW_Standard);
    EXPECT_EQ(a->Scale(), 0.5);
    // Each edge is the window's less the offset: left 1 - 0.25 = 0.75, right 5 - 0.25 = 4.75, top
    // 6 + 1 = 7, bottom 3 + 1 = 4.
    EXPECT_EQ(a->frameLeft, 0.75);
    EXPECT_EQ(a->frameRight, 4.75);
    EXPECT_EQ(a->frameTop, 7);
    EXPECT_EQ(a->frameBottom, 4);
    EXPECT_EQ(a->active, 0);
    EXPECT_EQ(a->showFrame, 1);
    EXPECT_EQ(a->drawName, 1);
    EXPECT_STREQ(a->StoredName(), "Front detail");
    // Model numbers in a view count from 0, so model 2 is the third one, with layer "Model 3" and
    // the line at y = 3.
    EXPECT_EQ(a->LayerId(), layerNamed("Model 3"));
    EXPECT_EQ(copiedLines(a), std::vector<double>({3}));
    const AuxViewClass* b = views[1];
    EXPECT_EQ(b->drawName, 0);
    // A missing name and an empty one are both accepted for an untitled view.
    EXPECT_TRUE(b->StoredName() == nullptr || b->StoredName()[0] == 0);
    EXPECT_EQ(b->LayerId(), layerNamed("Model 1"));
    EXPECT_EQ(copiedLines(b), std::vector<double>({1}));
}

TEST_F(LegacySheetsTest, EntitiesAreCopiedIntoTheViewsOfTheirModelAndTag)
{
    ViewSpec all, five, second, seven;
    five.tag = 5;
    second.model = 1;
    seven.tag = 7;
    // Four views counted: the first sheet's entities tagged 4 lose their
    // tag, the second model's keep it.
    readFile({lines({{1, 0}, {2, 5}, {3, 4}, {4, 3}}), lines({{11, 0}, {12, 5}, {13, 4}})},
             {{{all, five, second, seven}, {}}, {{ViewSpec{}}, {}}});
    const auto views = drawingViews();
    // The second sheet's single view is the last, so all four of the first sheet are made.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(copiedLines(views[0]), std::vector<double>({1, 3}));
    EXPECT_EQ(copiedLines(views[1]), std::vector<double>({1, 2, 3}));
    EXPECT_EQ(copiedLines(views[2]), std::vector<double>({11}));
    EXPECT_EQ(copiedLines(views[3]), std::vector<double>({1, 3}));
    // A copy is tied to its view, and the view to the entity copied.
    for (EntData* e : live())
        if (e->m_flags.owningViewId == views[0]->m_flags.id && e != views[0]) {
            EXPECT_NE(LINK_GetLinkFromObjects(e, views[0]), nullptr);
        }
}

TEST_F(LegacySheetsTest, LaterModelsTaggedEntitiesHideOnlyWhenASheetViewWasRead)
{
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView);
        // One view alone is the last and gives no drawing view; with two, the first is made.
        std::vector<SheetSpec> sheets = {{{ViewSpec{}}, {}}};
        if (withView) sheets = {{{ViewSpec{}, ViewSpec{}}, {}}};
        readFile({lines({{1, 3}}), lines({{2, 3}, {3, 0}})}, sheets);
        for (EntData* e : ofType(ENT_LINE)) {
            // Copies held by a view are passed over, as only the originals in model space are
            // judged.
            if (e->m_flags.owningViewId != 0) continue;
            const double y = e->GetPts(0).y;
            const bool derived = withView && y == 2;
            EXPECT_EQ(e->m_flags.ownerKind, derived ? 1 : 0) << "line " << y;
        }
    }
}

TEST_F(LegacySheetsTest, ASymbolDefinitionStaysOneAndOutOfTheViews)
{
    gSymbols = {{"Bolt", {lineRecord({0, 9, 0}, {1, 9, 0})}, {0, 0, 0}}};
    // The identity but for its fourth number, 5, which in a matrix laid out by rows is a shift
    // along x.
    const double identity[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Model m = lines({{1, 0}});
    m.records.push_back(instanceRecord("Bolt", 1, identity));
    readFile({m}, {{{ViewSpec{}, ViewSpec{}}, {}}});
    int definitions = 0;
    for (EntData* e : ofType(ENT_SYMBOL)) {
        if (static_cast<SymbolClass*>(e)->IsDefinition()) {
            ++definitions;
            EXPECT_EQ(e->m_flags.owningViewId, 0);
        }
    }
    EXPECT_EQ(definitions, 1);
    const auto views = drawingViews();
    ASSERT_EQ(views.size(), 1u);
    // The line at y = 9 belongs to the symbol's definition and must not turn up as a loose line in
    // the view.
    EXPECT_EQ(copiedLines(views[0]), std::vector<double>({1}));
}

}  // namespace

namespace {

TEST_F(LegacySheetsTest, DamagedDrawingsOfTextsDimensionsVolumesAndSheetsReadWithoutFault)
{
    SurfaceSpec trimmedPlane;
    trimmedPlane.points = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    trimmedPlane.regions = {{0, square(0.25, 0.75)}};
    ViewSpec plan, side;
    side.model = 1;
    side.tag = 2;
    // The undamaged drawing must read first; its file then supplies the bytes to damage. It mixes
    // many record kinds, and two sheets, so that damage can fall in any of them.
    readFile({{"One",
               {textRecord({{"a", 0.25f, 0}, {"b", 0.5f, 1}}, 4, kAtOrigin),
                linearRecord("x#y", 4, {0, 0, 0}, {2, 0, 0}, {1, 1, 0}),
                radialRecord(1, {0, 0, 0}, {1, 0, 0}, {2, 2, 0}),
                angularRecord({Pt3D(2, 1, 0), {4, 0, 0}, {3, 3, 0}, {}, {}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
                surfaceRecord(trimmedPlane), volumeRecord(unitCube())}},
              lines({{1, 2}})},
             {{{plan, side}, {}}, {{plan, side, ViewSpec{}}, {}}});
    DamagedCopies copies(readAll(pathOf("sheets.srx")), 4242, 5);
    for (int copy = 0; copy < 200; ++copy) {
        writeAll(pathOf("damaged.srx"), copies.make(copy));
        // The result is ignored, since a damaged copy may be refused or read in part; either way
        // the document must stay consistent.
        read(pathOf("damaged.srx"));
        // Whatever was read keeps its links inside the document.
        for (EntData* e : live())
            for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
                ASSERT_TRUE(r->partner == nullptr || thelist->Contains(r->partner)) << copy;
    }
}

}  // namespace
