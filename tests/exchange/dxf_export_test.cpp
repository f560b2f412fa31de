// The DXF export: the filler's tables (line types, layers with clean and
// unique names, blocks with their members), the properties of every entity
// (true colours, layers, line types, line weights), the converters of
// geometry, text, dimensions and composites, the scale, and the driver's
// versions, units and failures. What is written is read back by ezdxf
// through our script, which audits it and prints what it holds.
#include "exchange/dxf_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/qoz_list.h"
#include "base/upcalls.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/length_dimension.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "drawing/auxview.h"
#include "dxf/dxf_testing.h"
#include "dxf/geometry.h"
#include "dxf/writer.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/core/face_list.h"
#include "entities/solids/solid_utilities.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/dxf_dumpers.h"
#include "exchange/entity_creation.h"
#include "exchange/entity_queries.h"
#include "dxf_convert_fixture.h"
#include "exchange_fixture.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "support/log_capture.h"
#include "ui/dialog.h"
#include "ui/progress_dialog.h"

using namespace exchange_testing;

namespace {

// What ezdxf read of one export, line by line.
struct Facts {
    std::vector<std::string> lines;
    // Compares whole lines, so a caller gives the line exactly as the script prints it; with() is
    // the one for beginnings.
    bool has(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    // The lines that begin with the prefix, without it.
    std::vector<std::string> with(const std::string& prefix) const
    {
        // A prefix should end in the blank that follows it in the line: "block Bolt_ " picks the
        // block Bolt_ alone, while without the blank it would take Bolt__ as well.
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }
    // The entity lines: "<i> <DXFTYPE> layer=... ".
    std::vector<std::string> entities() const { return with("entity "); }
    // Reads the number from the first line of the form "count block kind n". A missing line counts
    // as 0, so an expected 0 is met both when the block lacks the kind and when there is no such
    // block.
    int count(const std::string& block, const std::string& kind) const
    {
        for (const std::string& l : with("count " + block + " " + kind + " ")) return std::stoi(l);
        return 0;
    }
    std::string all() const
    {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

std::vector<double> numbers(const std::string& text)
{
    // Keeps the words that are numbers from end to end and drops the rest. "Bolt 5.0 0.0" gives 5
    // and 0: stod throws on Bolt, and a word such as 30deg fails the test on used. An index into
    // the result therefore counts numbers, not words.
    std::istringstream in(text);
    std::vector<double> out;
    std::string word;
    while (in >> word) {
        try {
            size_t used = 0;
            const double v = std::stod(word, &used);
            if (used == word.size()) out.push_back(v);
        } catch (...) {
        }
    }
    return out;
}

// Every point that ezdxf evaluated on a written curve ("x y z" lines, more
// than ten) lies within the tolerance of the document's curve.
void expectOnCurve(EntData* curve, const std::vector<std::string>& points, double tolerance)
{
    // With no points the loop would pass without comparing anything, hence a fatal check.
    ASSERT_GT(points.size(), 10u);
    for (const std::string& l : points) {
        const std::vector<double> p = numbers(l);
        ASSERT_EQ(p.size(), 3u) << l;
        Pt3D foot;
        double t = 0;
        // The distance is taken to the projected point and not to the point at an equal parameter,
        // since a fitted spline may run along the curve at another pace.
        ASSERT_TRUE(GEI_CurveProjectPoint(curve, Pt3D(p[0], p[1], p[2]), &foot, nullptr, &t)) << l;
        EXPECT_LE((foot - Pt3D(p[0], p[1], p[2])).length(), tolerance) << l;
    }
}

std::string hexOf(const std::string& utf8)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes above 127 shift to an index from 0 to 15; as
    // signed chars they would index before the digits. The bytes C3 A9 give "c3a9".
    for (unsigned char c : utf8) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// The document's entities, layers and symbols, to compare before and after.
std::vector<std::string> documentSnapshot();

// The offers to read the export log, answered "no", and the last one's
// question and title.
int gLogOffers = 0;
// These live outside the fixture because the message box function that SetUp installs captures
// nothing.
std::string gLogQuestion, gLogTitle;

// The converters' world (kernel hooks, the stick font, the import
// converters installed for reading written files back) with the line
// patterns, the facetter, dimension settings and a colour table.
class DxfExportTest : public dxfconvert_testing::DxfConvertTest {
protected:
    void SetUp() override
    {
        DxfConvertTest::SetUp();
        if (HasFatalFailure()) return;
        GEI_InitFacetter(1);
        LFM_InitTable();
        // What SetUp changes outside the fixture is saved first: the dimension settings here, the
        // upcalls below. Both are shared by the whole process, so a test that left them altered
        // would affect the tests after it.
        savedDimension = gDimenData;
        DIMEN_InitDimenStruct(&gDimenData, 3);
        gDimenData.textHeight = 0.25;
        gDimenData.font = 32000;
        // The colour table is made only where there is none, and ownTable remembers that, so
        // TearDown deletes no table that this fixture did not make.
        if (rgbTable == nullptr) {
            rgbTable = new RGBTableClass;
            ownTable = true;
        }
        savedUpcalls = BASE_Upcalls();
        gLogOffers = 0;
        gLogQuestion.clear();
        gLogTitle.clear();
        BASE_Upcalls().messageBox = [](const char* text, const char* title, short) -> short {
            ++gLogOffers;
            // A null pointer becomes an empty string, because assigning null to a std::string is
            // undefined.
            gLogQuestion = text != nullptr ? text : "";
            gLogTitle = title != nullptr ? title : "";
            return 2;
        };
    }
    void TearDown() override
    {
        BASE_Upcalls() = savedUpcalls;
        if (ownTable) {
            delete rgbTable;
            rgbTable = nullptr;
        }
        gDimenData = savedDimension;
        DxfConvertTest::TearDown();
    }

    // Layer 0xFFFF means that the entity keeps the layer it has. The pen gets width 1 because the
    // filler counts and logs a width of 0, which would disturb tests that look at the log. Insert
    // hands the entity to thelist; the returned pointer serves further set-up.
    template <class T>
    T* add(T* e, uint16_t layer = 0xFFFF)
    {
        if (layer != 0xFFFF) e->SetLayerId(layer);
        e->m_flags.pen.SetWidth(1.0f);
        thelist->Insert(e);
        return e;
    }
    // A member of the symbol, in the list as the program's members are (the
    // link alone leaves it to nobody).
    int member(SymbolClass* def, EntData* e)
    {
        thelist->Insert(e);
        return kx_SymbolAdd(def, e);
    }
    // A dimension of the kind through the points, showing the text, drawn.
    template <class D>
    D* dimension(D* d, unsigned char kind, const std::vector<Pt3D>& points, const char* text, uint16_t layer = 0xFFFF)
    {
        add(d, layer);
        d->m_flags.SetSubType(kind);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->AssignPts(points.data(), long(points.size()));
        d->SetText(text);
        // Regen comes last because it draws the dimension from the sub type, axes, points and text
        // given above.
        d->Regen();
        return d;
    }
    // A symbol "Bolt" of one circle, and an instance of it at (4, 4, 0).
    SymbolClass* boltInstance(Pt3D scale, Pt3D rotation, uint16_t layer)
    {
        SymbolClass* def = nullptr;
        EXPECT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "Bolt"), 1);
        // The checks here are EXPECTs, since the function returns a value, so a null definition
        // has to be turned away by hand before it is used.
        if (def == nullptr) return nullptr;
        // The member lives in the document, as a read symbol's members do.
        auto* member = new CircleClass(Pt3D(0, 0, 0), 0.5);
        thelist->Insert(member);
        EXPECT_EQ(kx_SymbolAdd(def, member), 0);
        const Pt3D at(4, 4, 0);
        SymbolClass* instance = SYMBOL_CreateInstance(def, 1, &at, 0, scale, rotation);
        EXPECT_NE(instance, nullptr);
        return instance != nullptr ? add(instance, layer) : nullptr;
    }
    // A drawing view at scale 2 looking down on the model, framed at the
    // sheet point (300, 500), holding the model line (0,0,5)-(10,0,5).
    AuxViewClass* drawingView(uint16_t layer = 0xFFFF)
    {
        // Both views look straight down the Z axis with Y up, the sheet from z = 10 and the model
        // view below from z = 100, so the model's X and Y keep their directions on the sheet.
        sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        sheet.SetWinLimits(0, 0, 1000, 1000);
        sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(1000, 1000, 1000));
        // The frame runs from (100, 700) to (500, 300), which puts its middle at (300, 500). At
        // scale 2 the model line of length 10 takes up 20 on the sheet.
        Pt3D corners[2] = {Pt3D(100, 700, 0), Pt3D(500, 300, 0)};
        auto* view = new AuxViewClass(&sheet, corners, 0);
        view->Scale(2.0);
        view->m_flags.SetSubType(AUXVIEW_Standard);
        view->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        add(view, layer);
        AUXVIEW_UpdateWindowFrame(view);
        auto* child = new LineClass(Pt3D(0, 0, 5), Pt3D(10, 0, 5));
        // The view's id marks the line as a piece of that view, which keeps it from being exported
        // by itself; the link at the end joins it to the view.
        child->m_flags.owningViewId = view->m_flags.id;
        child->m_flags.pen.SetWidth(1.0f);
        if (layer != 0xFFFF) child->SetLayerId(layer);
        thelist->Insert(child);
        LINK_AddPCLink(view, child, LINK_AUXVIEW_CHILD, 0, 1);
        return view;
    }
    LineClass* line(Pt3D a, Pt3D b, uint16_t layer = 0xFFFF)
    {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_Line(a, b, &l), 0);
        return add(l, layer);
    }
    uint16_t layer(const char* name) { return layerlist->AddLayerUser(name, 0, 0); }

    // The filler's database of the document.
    std::unique_ptr<dxf::Database> fill(double scale = 1.0, dxf::Version v = dxf::Version::AC1015, short mode = 2,
                                        DbFiller* use = nullptr)
    {
        auto db = dxf::Database::createDatabase();
        // A caller passes a filler of its own when it wants to read it afterwards, as for
        // zeroWidthCount(); otherwise the local one does. The database is returned on its own and
        // outlives the local filler.
        DbFiller own;
        DbFiller& filler = use != nullptr ? *use : own;
        filler.scaleFactor = scale;
        filler.version = v;
        filler.showProgress = false;
        // Mode 2 takes the whole document and mode 3 the selection, which is empty unless a test
        // selects something.
        filler.fillDatabase(db.get(), mode, false);
        return db;
    }
    std::vector<const dxf::Entity*> model(const dxf::Database& db) { return dxf_testing::modelEntities(db); }

    // Exports through the driver and reads the file back with ezdxf.
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // The order of choice, units and which differs from that of StartExport. As they are all
    // shorts, two of them exchanged would still compile, so the call below has to be checked by
    // name after a change.
    bool exportTo(const std::string& file, short choice = 3, short units = 1, short which = 2, bool asDxf = true)
    {
        DxfWriter writer;
        writer.showProgress = false;
        FileNameSpec spec(file);
        return writer.StartExport(&spec, which, asDxf, units, choice);
    }
    Facts read(const std::string& file)
    {
        Facts f;
        f.lines = dxf_testing::lines(dxf_testing::runScript("export_check.py", {file}));
        return f;
    }
    Facts exported(short choice = 3, short units = 1, short which = 2)
    {
        // The file is named after the version choice alone, so a second export with the same
        // choice replaces the first, and a test can open out-3.dxf again after exported(3).
        const std::string file = path("out-" + std::to_string(choice) + ".dxf");
        EXPECT_TRUE(exportTo(file, choice, units, which));
        return read(file);
    }

    ViewClass sheet;
    DimenStruct savedDimension;
    BaseUpcalls savedUpcalls;
    bool ownTable = false;
};

// ---- Conversions that need no document

TEST(DxfExportTables, PenWidthsBecomeTheNearestLineWeight)
{
    // Results are hundredths of a millimetre from the format's fixed list. Width 1 counts as a
    // point: 25.4 / 72 = 0.353 mm, hence 35. A negative width is in inches: -0.01 is 0.254 mm,
    // hence 25, and -14 / 2540 is 0.14 mm, midway between 13 and 15, where the lower wins. Width 6
    // would be 2.117 mm and stops at 211, the highest weight; NAN gives 0.
    struct Case {
        double width;
        int weight;
    } cases[] = {{1, 35}, {0.5, 18}, {3, 106}, {6, 211}, {-0.01, 25}, {0, 0}, {-14.0 / 2540.0, 13}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(DbFiller::_ConvertLineWeight(c.width), c.weight) << c.width;
}

// A layer called "0" would collide with the one that the format reserves, so it becomes "0_",
// while "00" is left alone. In the third name the slash, the blank and the byte 8E become one
// underscore each, which gives "Walls_Doors__".
TEST(DxfExportTables, LayerNamesKeepOnlyWhatTheFormatAllows)
{
    struct Case {
        const char* name;
        const char* clean;
    } cases[] = {{"0", "0_"}, {"00", "00"}, {"Walls/Doors \x8E", "Walls_Doors__"}, {"A/B", "A_B"}, {"a$-_9", "a$-_9"}};
    for (const Case& c : cases) EXPECT_EQ(DbFiller::cleanLayerName(c.name), c.clean) << c.name;
    // A table that compares names without regard to case, as the drawing's do.
    std::set<std::string> table = {dxf::tableKey("Bolt_5")};
    const auto taken = [&](const std::string& name) { return table.count(dxf::tableKey(name)) != 0; };
    DbFiller::NameCounters counters;
    // The second Bolt takes one underscore, so the given Bolt_ moves to two, and BOLT, equal
    // without regard to case, to three. After that come numbers: the next Bolt is Bolt_4, and the
    // last one passes over Bolt_5, which the table held from the start, to Bolt_6.
    const char* given[] = {"Bolt", "Bolt", "Bolt_", "BOLT", "Bolt", "Bolt", "Nut"};
    const char* unique[] = {"Bolt", "Bolt_", "Bolt__", "BOLT___", "Bolt_4", "Bolt_6", "Nut"};
    for (int k = 0; k < 7; ++k) {
        const std::string name = DbFiller::uniqueName(given[k], counters, taken);
        EXPECT_EQ(name, unique[k]) << k;
        // uniqueName learns what is taken through the callback and does not enter the name itself,
        // so the caller does that before asking for the next.
        table.insert(dxf::tableKey(name));
    }
    // Block names lose their refused characters instead of getting underscores, so different names
    // can fall together here and have to be made unique afterwards.
    EXPECT_EQ(DbFiller::cleanBlockName("a<b>c/d\\e:f;g?h*i|j,k=l'm\"n"), "abcdefghijklmn");
    // Names of at most 8 bytes: cut, the counter within them, and never
    // inside a character (é is two bytes).
    table.clear();
    DbFiller::NameCounters short8;
    // Partition has 9 bytes and is cut to 8. Partitioned is cut to the same, so it gives up one
    // more byte for the underscore. In the third name bytes 8 and 9 are the second é, so a cut at
    // 8 would split a character and falls back to 7. The fourth then has room for the underscore
    // as byte 8.
    const char* longGiven[] = {"Partition", "Partitioned", "Parti\xC3\xA9\xC3\xA9s", "Parti\xC3\xA9\xC3\xA9t"};
    const char* longUnique[] = {"Partitio", "Partiti_", "Parti\xC3\xA9", "Parti\xC3\xA9_"};
    for (int k = 0; k < 4; ++k) {
        const std::string name = DbFiller::uniqueName(longGiven[k], short8, taken, 8);
        EXPECT_EQ(name, longUnique[k]) << k;
        table.insert(dxf::tableKey(name));
    }
}

TEST(DxfExportTables, TextsTurnTheProgramsSignsIntoCodesAndKeepEveryOtherCharacter)
{
    // Style 4 puts the underline code in front, whereas 5, which contains the same bit, does not.
    // The bytes A1, AF and B1 are the degree, diameter and plus-minus signs of Mac Roman. A pair
    // of percent signs is doubled because the format reads a pair as the start of a code; a single
    // one stays.
    struct Case {
        unsigned char style;
        std::string text;
        std::string utf8;
    } cases[] = {
        {4, "a", "%%ua"},
        {5, "a", "a"},
        {0, "\xA1\xAF\xB1", "%%D%%C%%P"},
        {0, "\x8E", "\xC3\xA9"},           // é, Mac Roman 142
        {0, "\xBD", "\xCE\xA9"},           // Ω
        {0, "50%%", "50%%%%"},
        {0, "50%", "50%"},
        {0, "a\rb", "a\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(DbFiller::_ParseText(c.style, c.text), c.utf8) << c.text;
    // A long text is written whole.
    const std::string high(254, '\x8E');
    // The byte 8E becomes the two bytes C3 A9, so 254 characters make 508 bytes, more than a
    // string with a one-byte length could carry.
    EXPECT_EQ(DbFiller::_ParseText(0, high).size(), 254u * 2);
}

TEST(DxfExportTables, DimensionTextsPutThePlaceholderWhereTheValueStands)
{
    // The # stands for the measured value and becomes <>. A text of # alone is written empty,
    // which the format reads the same way. With diameter set, the sign and blank before the value
    // go as well, because the receiver draws the sign itself; without it the sign is kept as %%C.
    struct Case {
        std::string text;
        bool diameter;
        std::string out;
    } cases[] = {
        {"#", false, ""},        {"R#mm", false, "R<>mm"},
        {"\xAF #", true, "<>"},  {"\xAF#", false, "%%C<>"},     {"no value", false, "no value"},
        {"#", true, ""},         {"# \x8E", false, "<> \xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(DbFiller::dimensionText(c.text, c.diameter), c.out) << c.text;
}

TEST(DxfExportTables, UnitsAndVersionChoicesFollowTheirTables)
{
    // The document is in inches, so code 4 multiplies by 25.4 for millimetres, 5 by 2.54 and 6 by
    // 0.0254. Codes 2 and 3 share 1/12, and the unlisted -1 leaves lengths as they are.
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(4), 25.4);
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(5), 2.54);
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(6), 0.0254);
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(2), 1.0 / 12);
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(3), 1.0 / 12);
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(1), 1.0);
    EXPECT_DOUBLE_EQ(DXF_ExportFactor(-1), 1.0);
    // A choice beyond the table, here 9, gives the last version in it, AC1021.
    const char* stamps[] = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1021"};
    const short choices[] = {0, 1, 2, 3, 4, 5, 9};
    for (int k = 0; k < 7; ++k) EXPECT_STREQ(dxf::versionStamp(DXF_ExportVersion(choices[k])), stamps[k]);
}

// ---- Tables

TEST_F(DxfExportTest, AnEmptyDocumentGivesOnlyTheLineTypes)
{
    // In a dash pattern a positive length is drawn and a negative one is a gap. No entity uses
    // Dashy, so finding it shows that line types are written whether used or not.
    const double dash[2] = {0.25, -0.125};
    LFM_AddFont("Dashy", "- -", 2, dash);
    auto db = fill();
    EXPECT_TRUE(model(*db).empty());
    EXPECT_TRUE(db->linetypes.find("Dashy"));
    EXPECT_EQ(db->layers.size(), 1u) << "layer 0 alone";
}

TEST_F(DxfExportTest, LayerNamesAreMadeUniqueAfterCleaningAndEmptyLayersStayOut)
{
    // The names are picked to clash after cleaning: "A/B" becomes "A_B", so the real "A_B" has to
    // move on to "A_B_". The plain "0" among the wanted names is the format's own layer and not
    // the document's, which is "0_".
    const char* names[] = {"0", "00", "Walls/Doors \x8E", "A/B", "A_B"};
    for (const char* name : names) line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), layer(name));
    const uint16_t empty = layer("Empty");
    // Being the work layer does not save an empty layer from being left out.
    layerlist->SetWork(empty);
    auto db = fill();
    std::set<std::string> written;
    for (const dxf::Layer& l : db->layers) written.insert(l.name);
    for (const char* want : {"0", "0_", "00", "Walls_Doors__", "A_B", "A_B_"}) EXPECT_EQ(written.count(want), 1u) << want;
    EXPECT_EQ(written.count("Empty"), 0u);
    // Every line keeps a layer of its own.
    std::set<std::string> used;
    // Five lines on five different names show that an entity is mapped by the layer it is on and
    // not by the cleaned name, which two of them share.
    for (const dxf::Entity* e : model(*db)) used.insert(db->layerNameOf(*e));
    EXPECT_EQ(used.size(), 5u);
}

TEST_F(DxfExportTest, LayerColoursLineTypesAndVisibility)
{
    const double dash[2] = {0.25, -0.125};
    ASSERT_EQ(LFM_AddFont("Dashy", "- -", 2, dash), 1);
    const short dashed = LFM_FindFontIdExact("Dashy");
    const uint16_t loose = layer("Loose"), red = layer("Red"), dashedLayer = layer("Dashed"), off = layer("Off");
    // Loose and Red hold the same colour number, and the flag set by SetUseColor decides. Without
    // it the layer gets index 7, the format's neutral black or white, and with it index 1, red.
    layerlist->SetColor(loose, static_cast<unsigned char>(2));
    layerlist->SetColor(red, static_cast<unsigned char>(2));
    layerlist->SetUseColor(red, 1);
    layerlist->SetUseColor(loose, 0);
    // The layer's pen is fetched as a copy, so it has to be set back after the change; altering
    // the copy alone would leave the layer as it was.
    kxLineFont pen = layerlist->GetFont(dashedLayer);
    pen.SetLineStyle(static_cast<unsigned char>(dashed));
    layerlist->SetFont(dashedLayer, pen);
    layerlist->SetVisible(off, 0);
    for (uint16_t id : {loose, red, dashedLayer, off}) line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), id);
    // A solid line on the dashed layer stays solid.
    LineClass* solid = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), dashedLayer);
    // Style 0 has to be written as an explicit CONTINUOUS. Left to follow its layer, this line,
    // which is entities[4], would come out dashed.
    solid->m_flags.pen.SetLineStyle(0);
    auto db = fill();
    auto layerOf = [&](const char* name) { return db->layers.get(db->layers.find(name)); };
    ASSERT_NE(layerOf("Loose"), nullptr);
    EXPECT_EQ(layerOf("Loose")->colorIndex, 7);
    EXPECT_EQ(layerOf("Red")->colorIndex, 1);
    EXPECT_EQ(db->linetypes.get(layerOf("Dashed")->linetype)->name, "Dashy");
    EXPECT_EQ(dxf::tableKey(db->linetypes.get(layerOf("Red")->linetype)->name), "CONTINUOUS");
    EXPECT_TRUE(layerOf("Off")->isOff());
    EXPECT_EQ(db->linetypes.get(db->linetypes.find("Dashy"))->dashes.size(), 2u);
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_EQ(dxf::tableKey(db->linetypeNameOf(*entities[4])), "CONTINUOUS");
}

TEST_F(DxfExportTest, PensGiveLineWeightsWhereTheVersionHoldsThemAndZeroWidthsAreLoggedOnce)
{
    const float widths[] = {1, 0.5f, 3, 6, -0.01f, 0, 0};
    // The width is set after line(), because add() has already given the pen width 1.
    for (float w : widths) line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->m_flags.pen.SetWidth(w);
    testing_support::LogCapture log;
    // This filler is handed to fill() so that its count of zero widths can be read once the
    // database is done.
    DbFiller filler;
    auto db = fill(1.0, dxf::Version::AC1015, 2, &filler);
    // Both zero widths fall back to the layer's weight and are counted, but the log gets one line
    // for the whole export and not one for each pen.
    const int want[] = {35, 18, 106, 211, 25, dxf::kLineWeightByLayer, dxf::kLineWeightByLayer};
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 7u);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(entities[k]->lineWeight, want[k]) << k;
    EXPECT_EQ(filler.zeroWidthCount(), 2);
    int logged = 0;
    for (const std::string& l : log.lines()) logged += l.find("Error width found") != std::string::npos;
    EXPECT_EQ(logged, 1) << log.all();
    // AC1012 has no line weights, so there even a width of 6 ends as by layer.
    auto old = fill(1.0, dxf::Version::AC1012);
    for (const dxf::Entity* e : model(*old)) EXPECT_EQ(e->lineWeight, dxf::kLineWeightByLayer);
}

TEST_F(DxfExportTest, EntityColoursAreTrueColoursWithTheirNearestIndex)
{
    // True colours entered the format with AC1018. The AC1015 file therefore carries index 1
    // alone, and the script prints "-" where there is no rgb value.
    line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->Color(255, 0, 0);
    const Facts at15 = exported(3);
    const Facts at18 = exported(4);
    ASSERT_EQ(at15.entities().size(), 1u) << at15.all();
    EXPECT_NE(at15.entities()[0].find("color=1 rgb=-"), std::string::npos) << at15.all();
    ASSERT_EQ(at18.entities().size(), 1u) << at18.all();
    EXPECT_NE(at18.entities()[0].find("color=1 rgb=255,0,0"), std::string::npos) << at18.all();
}

TEST_F(DxfExportTest, SymbolDefinitionsBecomeBlocksWithTheirMembersAndInstancesReferences)
{
    SymbolClass* def = nullptr;
    // The base point is not the origin, so that the block line checks it too: "2 1.0 1.0 0.0" is
    // the number of members and then the base. The second Bolt is written as Bolt_, which pushes
    // the symbol really called Bolt_ on to Bolt__.
    ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(1, 1, 0), "Bolt"), 1);
    ASSERT_EQ(member(def, new CircleClass(Pt3D(1, 1, 0), 0.5)), 0);
    ASSERT_EQ(member(def, new TextClass(Pt3D(1, 2, 0), "M6")), 0);
    SymbolClass* twin = nullptr;
    ASSERT_EQ(SYMBOL_NewSymbol(&twin, Pt3D(0, 0, 0), "Bolt"), 1);
    SymbolClass* third = nullptr;
    ASSERT_EQ(SYMBOL_NewSymbol(&third, Pt3D(0, 0, 0), "Bolt_"), 1);
    const Pt3D at1(5, 0, 0), at2(0, 5, 0);
    // The two instances differ in place and in the fourth argument, the mirror flag. They are the
    // model's entities 0 and 1, since the definitions go to blocks and not to the model.
    SymbolClass* a = SYMBOL_CreateInstance(def, 1, &at1, 0, Pt3D(2, 2, 2), Pt3D(0, 0, 30));
    SymbolClass* b = SYMBOL_CreateInstance(def, 1, &at2, 1, Pt3D(2, 2, 2), Pt3D(0, 0, 30));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    thelist->Insert(a);
    thelist->Insert(b);
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    EXPECT_EQ(f.count("Bolt", "CIRCLE"), 1) << f.all();
    EXPECT_EQ(f.count("Bolt", "TEXT"), 1) << f.all();
    EXPECT_EQ(f.with("block Bolt_ ").size(), 1u) << f.all();
    EXPECT_EQ(f.with("block Bolt__ ").size(), 1u) << f.all();
    EXPECT_EQ(f.with("block Bolt 2 1.0 1.0 0.0").size(), 1u) << f.all();
    const auto inserts = f.with("0 insert ");
    ASSERT_EQ(inserts.size(), 1u) << f.all();
    // numbers() passes over the block's name, which leaves seven values: the position, the three
    // scales and the rotation.
    const std::vector<double> plain = numbers(inserts[0]);
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(inserts[0].substr(0, 5), "Bolt ");
    const double want[7] = {5, 0, 0, 2, 2, 2, 30};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(plain[k], want[k], 1e-9) << k;
    const auto mirrored = f.with("1 insert ");
    ASSERT_EQ(mirrored.size(), 1u) << f.all();
    const std::vector<double> v = numbers(mirrored[0]);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_DOUBLE_EQ(v[3], -2.0) << "a mirror is a negative x scale";
    EXPECT_DOUBLE_EQ(v[4], 2.0);
    EXPECT_NEAR(v[6], 30.0, 1e-9);
}

TEST_F(DxfExportTest, SymbolsThatHoldThemselvesLoseOnlyTheReferencesThatCloseTheLoop)
{
    auto definition = [&](const char* name) {
        SymbolClass* def = nullptr;
        EXPECT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), name), 1);
        EXPECT_EQ(member(def, new CircleClass(Pt3D(0, 0, 0), 1.0)), 0);
        return def;
    };
    // The lambda returns nothing because it uses fatal assertions. It builds an instance of one
    // symbol and makes it a member of another, or of the same one, which is how the loops arise.
    auto place = [&](SymbolClass* in, SymbolClass* of) {
        const Pt3D at(1, 1, 0);
        SymbolClass* instance = SYMBOL_CreateInstance(of, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        ASSERT_NE(instance, nullptr);
        thelist->Insert(instance);
        ASSERT_EQ(kx_SymbolAdd(in, instance), 0);
    };
    SymbolClass* self = definition("Self");
    SymbolClass* ping = definition("Ping");
    SymbolClass* pong = definition("Pong");
    SymbolClass* outer = definition("Outer");
    SymbolClass* inner = definition("Inner");
    // Self holds itself, Ping and Pong hold each other, and Outer holds Inner without a loop.
    // Dropping one reference from each of the two loops is enough, hence the 2 instances in the
    // log, and the reference to Inner survives.
    place(self, self);
    place(ping, pong);
    place(pong, ping);
    place(outer, inner);
    testing_support::LogCapture log;
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    for (const char* name : {"Self", "Ping", "Pong", "Outer", "Inner"})
        EXPECT_EQ(f.count(name, "CIRCLE"), 1) << name << "\n" << f.all();
    EXPECT_EQ(f.count("Self", "INSERT"), 0) << f.all();
    EXPECT_EQ(f.count("Ping", "INSERT") + f.count("Pong", "INSERT"), 1) << "one of the two is kept\n" << f.all();
    EXPECT_EQ(f.count("Outer", "INSERT"), 1) << f.all();
    int logged = 0;
    for (const std::string& l : log.lines()) logged += l.find("Symbols contain themselves (2 instances)") != std::string::npos;
    EXPECT_EQ(logged, 1) << log.all();
}

// ---- Scale

TEST_F(DxfExportTest, TheScaleFactorScalesEveryPieceOnce)
{
    // A piece inside a composite could be scaled twice, by its container and by itself: x = 1
    // would then land at 25.4 * 25.4 = 645.16 instead of 25.4. The three entities are the plain
    // line, the group's member and the hatch line.
    line(Pt3D(0, 0, 0), Pt3D(1, 2, 0));
    auto* group = add(new GroupClass);
    LineClass* member = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(1, 1, 0), Pt3D(2, 1, 0), &member), 0);
    thelist->Insert(member);
    LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
    member->SetOwnerKind(2);
    auto* hatch = add(new HatchClass);
    const Pt3D segs[2] = {Pt3D(0, 3, 0), Pt3D(1, 3, 0)};
    hatch->AssignPts(segs, 2);
    auto db = fill(25.4);
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 3u);
    auto near = [](Pt3D a, Pt3D b) { return (a - b).length() <= 1e-9; };
    EXPECT_TRUE(near(entities[0]->endPoint(), Pt3D(25.4, 50.8, 0)));
    EXPECT_TRUE(near(entities[1]->startPoint(), Pt3D(25.4, 25.4, 0)));
    EXPECT_TRUE(near(entities[2]->endPoint(), Pt3D(25.4, 76.2, 0)));
    // Dash lengths are drawing lengths too, so the header's line type scale has to grow by the
    // same factor.
    EXPECT_DOUBLE_EQ(db->header.ltScale, 25.4);
}

// ---- Geometry

TEST_F(DxfExportTest, CirclesWithinAThousandthOfAFullTurnAreCirclesAndDownNormalsTurnUp)
{
    // The first sweep is 0.0005 degrees short of a full turn and becomes a CIRCLE; the second,
    // 0.002 short, stays an ARC.
    add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0.0, 359.9995));
    add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0.0, 359.998));
    // With the normal down, the Y axis is the normal crossed with X, here (0, -1, 0), so an angle
    // a of the document is -a seen from above. The arc from 10 to 80 becomes -80 to -10, that is
    // 280 to 350, about the normal (0, 0, 1).
    auto* down = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 2.0, 10.0, 80.0));
    auto* tilted = add(new CircleClass(Pt3D(1, 2, 3), Pt3D(0.01, 0, -0.99995), Pt3D(0.99995, 0, 0.01), 2.0, 10.0, 80.0));
    const Facts f = exported(3);
    const auto kinds = f.entities();
    ASSERT_EQ(kinds.size(), 4u) << f.all();
    EXPECT_EQ(kinds[0].substr(0, 8), "0 CIRCLE");
    EXPECT_EQ(kinds[1].substr(0, 5), "1 ARC");
    const auto arc = f.with("2 arc ");
    ASSERT_EQ(arc.size(), 1u);
    const std::vector<double> v = numbers(arc[0]);
    // Of the nine numbers, indexes 4 and 5 are the start and end angle, and 8 is the z of the
    // normal.
    ASSERT_EQ(v.size(), 9u);
    EXPECT_NEAR(v[4], 280.0, 1e-9);
    EXPECT_NEAR(v[5], 350.0, 1e-9);
    EXPECT_NEAR(v[8], 1.0, 1e-12);
    // The ends that ezdxf computes are the arc's own.
    for (CircleClass* c : {down, tilted}) {
        const long index = c == down ? 2 : 3;
        const auto ends = f.with(std::to_string(index) + " arcends ");
        ASSERT_EQ(ends.size(), 1u);
        const std::vector<double> e = numbers(ends[0]);
        // The arc's own axes and angles, as the entity holds them.
        auto unit = [](Pt3D v) {
            const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            return Pt3D(v.x / l, v.y / l, v.z / l);
        };
        const Pt3D x = unit(c->XAxis()), n = unit(c->Normal());
        // Y is the normal crossed with X, which gives a right-handed frame about the arc's own
        // normal, whichever way that points.
        const Pt3D y(n.y * x.z - n.z * x.y, n.z * x.x - n.x * x.z, n.x * x.y - n.y * x.x);
        auto at = [&](double deg) {
            const double a = deg * M_PI / 180;
            const Pt3D centre(index == 2 ? 0 : 1, index == 2 ? 0 : 2, index == 2 ? 0 : 3);
            const double r = 2.0;
            return Pt3D(centre.x + r * (std::cos(a) * x.x + std::sin(a) * y.x), centre.y + r * (std::cos(a) * x.y + std::sin(a) * y.y),
                        centre.z + r * (std::cos(a) * x.z + std::sin(a) * y.z));
        };
        // Turned up, the arc runs from the document's end to its start.
        const Pt3D s = at(c->EndAngle()), t = at(c->StartAngle());
        EXPECT_NEAR(e[0], s.x, 1e-9) << index;
        EXPECT_NEAR(e[1], s.y, 1e-9) << index;
        EXPECT_NEAR(e[2], s.z, 1e-9) << index;
        EXPECT_NEAR(e[3], t.x, 1e-9) << index;
        EXPECT_NEAR(e[4], t.y, 1e-9) << index;
        EXPECT_NEAR(e[5], t.z, 1e-9) << index;
    }
}

TEST_F(DxfExportTest, LinesFollowTheirSubKindAndPointsStayPoints)
{
    // Sub type 2 takes the points in pairs: five points give 0-1 and 2-3, and the fifth has no
    // partner. Sub type 1 joins each point to the next, which gives four lines. With the point
    // entity that makes 2 + 4 + 1.
    Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0)};
    auto* pairs = add(new LineClass(pts, 5));
    pairs->m_flags.SetSubType(2);
    auto* chain = add(new LineClass(pts, 5));
    chain->m_flags.SetSubType(1);
    PointClass* p = nullptr;
    ASSERT_EQ(kx_Point(Pt3D(7, 8, 9), &p), 0);
    add(p);
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 2u + 4u + 1u);
    EXPECT_EQ(entities[0]->startPoint().x, 0.0);
    EXPECT_EQ(entities[1]->startPoint().x, 2.0);
    EXPECT_EQ(entities[1]->endPoint().x, 3.0);
    EXPECT_EQ(entities[6]->kind, dxf::Kind::Point);
    EXPECT_EQ(entities[6]->position().z, 9.0);
}

TEST_F(DxfExportTest, PolygonsAreFilledSolidsOrClosedPolylinesAndMeshesFaces)
{
    const Pt3D rect[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
    PolyClass* solid = nullptr;
    ASSERT_EQ(kx_ArbPoly(rect, 4, &solid), 0);
    add(solid);
    const Pt3D five[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0), Pt3D(1, 2, 0), Pt3D(-1, 1, 0)};
    PolyClass* outline = nullptr;
    ASSERT_EQ(kx_ArbPoly(five, 5, &outline), 0);
    add(outline);
    PolyClass* other = nullptr;
    ASSERT_EQ(kx_ArbPoly(rect, 4, &other), 0);
    // A polygon of sub type 3 is not written, whereas the mesh of sub type 5 below is. Of the five
    // entities four remain, so index 2 is the first mesh and 3 the second.
    other->m_flags.SetSubType(3);
    add(other);
    const Pt3D tri[3] = {Pt3D(0, 0, 5), Pt3D(1, 0, 5), Pt3D(0, 1, 5)};
    add(new MeshClass(tri, 3));
    auto* kind5 = add(new MeshClass(tri, 3));
    kind5->m_flags.SetSubType(5);
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    const auto kinds = f.entities();
    ASSERT_EQ(kinds.size(), 4u) << f.all();
    // ezdxf gives a SOLID's corners in drawing order: the rectangle's own.
    const auto corners = f.with("0 vertex ");
    ASSERT_EQ(corners.size(), 4u) << f.all();
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> v = numbers(corners[k]);
        EXPECT_NEAR(v[0], rect[k].x, 1e-12) << k;
        EXPECT_NEAR(v[1], rect[k].y, 1e-12) << k;
    }
    EXPECT_EQ(f.with("1 polyline closed 1").size(), 1u) << f.all();
    const auto face = f.with("2 vertex ");
    ASSERT_EQ(face.size(), 4u);
    EXPECT_EQ(face[3], face[0]) << "a triangle's fourth corner repeats its first";
    EXPECT_EQ(kinds[3].substr(0, 8), "3 3DFACE");
}

TEST_F(DxfExportTest, EllipsesAndSplines)
{
    add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 360.0, 2));
    // The full ellipse has an entity of its own in the format, while the quarter goes out as a
    // fitted spline and is therefore measured against the arc.
    auto* quarter = add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 90.0, 2));
    const std::vector<Pt3D> ctrl = {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    // These make an exact quarter of the unit circle: 3 points of degree 2 need 3 + 2 + 1 = 6
    // knots, and the middle weight is the cosine of 45 degrees. If the weights were lost, the
    // middle of the curve would lie at (0.75, 0.75), 1.06 from the origin.
    const std::vector<double> weights = {1, std::sqrt(0.5), 1}, knots = {0, 0, 0, 1, 1, 1};
    auto* rational = add(new BSplClass(2, ctrl, weights, knots));
    rational->Regen();
    const Facts f = exported(3);
    const auto kinds = f.entities();
    ASSERT_EQ(kinds.size(), 3u) << f.all();
    EXPECT_EQ(kinds[0].substr(0, 9), "0 ELLIPSE");
    EXPECT_EQ(kinds[1].substr(0, 8), "1 SPLINE");
    // The fitted spline keeps to the elliptical arc.
    expectOnCurve(quarter, f.with("1 curve "), 1e-4);
    EXPECT_EQ(f.with("2 spline degree 2 control 3 knots 6 weights 3 fit 0").size(), 1u) << f.all();
    const auto w = f.with("2 weight ");
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NEAR(std::stod(w[1]), std::sqrt(0.5), 1e-12);
    for (const std::string& l : f.with("2 curve ")) {
        const std::vector<double> p = numbers(l);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-9) << l;
    }
    // At AC1009 the full ellipse goes out as a polyline.
    const Facts old = exported(0);
    EXPECT_EQ(old.count("*Model_Space", "ELLIPSE"), 0) << old.all();
    EXPECT_GE(old.count("*Model_Space", "POLYLINE"), 1) << old.all();
}

TEST_F(DxfExportTest, ConicsAreFittedSplinesThatKeepToTheCurve)
{
    // The conic comes out as one SPLINE whose control points have no counterpart in the document,
    // so the two are compared by distance.
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 3, 0)};
    ConicClass* conic = CONIC_Create3Pt(pts, 0.7);
    ASSERT_NE(conic, nullptr);
    add(conic);
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    ASSERT_EQ(f.count("*Model_Space", "SPLINE"), 1) << f.all();
    expectOnCurve(conic, f.with("0 curve "), 1e-4);
}

TEST_F(DxfExportTest, SolidsAreFacesAtTheOldVersionsAndBodiesFromAc1015On)
{
    EntData* box = KERNEL_EntityMakers().newSolid();
    GEI_AssignBody(box, test_bodies::box(1, 2, 3), 0);
    box->Regen();
    add(box);
    for (dxf::Version v : {dxf::Version::AC1009, dxf::Version::AC1014}) {
        auto db = fill(1.0, v);
        // The faces are checked through their total area, which a missing or doubled face would
        // change: for the box 1 x 2 x 3 it is 2 * (2 + 6 + 3) = 22.
        double area = 0;
        for (const dxf::Entity* e : model(*db)) {
            ASSERT_EQ(e->kind, dxf::Kind::Face);
            auto tri = [](Pt3D a, Pt3D b, Pt3D c) {
                const Pt3D u = b - a, w = c - a;
                return 0.5 * std::sqrt(std::pow(u.y * w.z - u.z * w.y, 2) + std::pow(u.z * w.x - u.x * w.z, 2) +
                                       std::pow(u.x * w.y - u.y * w.x, 2));
            };
            area += tri(e->p[0], e->p[1], e->p[2]);
            // A face whose fourth corner repeats its first is a triangle and has no second half;
            // otherwise the quadrilateral is split along the diagonal from corner 0 to corner 2.
            if ((e->p[3] - e->p[0]).length() > 0) area += tri(e->p[0], e->p[2], e->p[3]);
        }
        EXPECT_NEAR(area, 2 * (1 * 2 + 2 * 3 + 1 * 3), 1e-6) << dxf::versionStamp(v);
    }
    const std::string temp = SYS_GetTempDirectory();
    // Counts the files whose names begin with the prefix; rfind with position 0 looks at the start
    // of the name alone.
    auto bodies = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp))
            n += entry.path().filename().string().rfind("dxf-export-body-", 0) == 0;
        return n;
    };
    for (short choice : {3, 4, 5}) {
        const Facts f = exported(choice);
        EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
        EXPECT_EQ(f.with("0 body faces 6").size(), 1u) << f.all();
    }
    EXPECT_EQ(bodies(), 0) << "no body file is left behind";
}

// The header's $EXTMIN or $EXTMAX point of a written drawing.
Pt3D headerPoint(const std::string& text, const std::string& variable)
{
    // The drawing is a sequence of line pairs, a group code and then its value. After the
    // variable's name come 10, 20 and 30 with x, y and z, six lines in all, so k moves in steps of
    // two and stops before i + 7. Codes may be padded with blanks, which are cut off for the
    // comparison.
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    // If the variable is missing the point stays at -1e300, far from the solid's box, and the
    // caller's comparison fails.
    Pt3D p(-1e300, -1e300, -1e300);
    for (size_t i = 0; i + 6 < lines.size(); ++i)
        if (lines[i] == variable) {
            for (size_t k = i + 1; k + 1 < lines.size() && k < i + 7; k += 2) {
                const double v = std::stod(lines[k + 1]);
                if (lines[k] == "10") p.x = v;
                if (lines[k] == "20") p.y = v;
                if (lines[k] == "30") p.z = v;
            }
            break;
        }
    return p;
}

TEST_F(DxfExportTest, TheHeadersExtentsAreTheSolidsBoxAtEveryVersionWritten)
{
    EntData* box = KERNEL_EntityMakers().newSolid();
    GEI_AssignBody(box, test_bodies::box(1, 2, 3), 0);
    box->Regen();
    add(box);
    // The box starts inside out, so the assertion on lo.x and hi.x makes sure that the kernel
    // measured something before the headers are compared with it.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    GEI_GetExtents(box, 0, &lo, &hi);
    ASSERT_LT(lo.x, hi.x);
    for (dxf::Version v : {dxf::Version::AC1009, dxf::Version::AC1012, dxf::Version::AC1014, dxf::Version::AC1015,
                           dxf::Version::AC1018, dxf::Version::AC1021}) {
        SCOPED_TRACE(dxf::versionStamp(v));
        ASSERT_TRUE(dxf::versionIsWritable(v));
        auto db = fill(1.0, v);
        std::string text;
        ASSERT_TRUE(dxf::writeBuffer(*db, v, &text).ok());
        const Pt3D min = headerPoint(text, "$EXTMIN"), max = headerPoint(text, "$EXTMAX");
        EXPECT_NEAR((min - lo).length(), 0, 1e-6) << min.x << " " << min.y << " " << min.z;
        EXPECT_NEAR((max - hi).length(), 0, 1e-6) << max.x << " " << max.y << " " << max.z;
    }
}

TEST_F(DxfExportTest, FreeFormSurfacesAreFacesAtTheOldVersionsAndBodiesFromAc1015On)
{
    EntData* surface = nullptr;
    // The law gives the point (u, v, u * v) for u and v from 0 to 1, so z = x * y holds on the
    // surface, and corners can be tested without knowing how it was divided.
    ASSERT_EQ(GEI_SurfaceFromLaw("vec(u, v, u*v)", 0, 1, 0, 1, &surface), 1);
    ASSERT_EQ(surface->m_flags.type, ENT_FREEFORM_SURFACE);
    surface->Regen();
    add(surface);
    // A kernel curve: no faces to give at the old versions, a body of a
    // wire at the new ones.
    auto* curve = add(new ACurveClass);
    curve->m_flags.SetSubType(20);
    const Pt3D control[4] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2, -1, 0), Pt3D(3, 2, 1)};
    curve->AssignPts(control, 4);
    // The NURBS data is filled from the control points before Regen is asked to build the curve,
    // and GEI_GetEntity then confirms that the curve has something in the kernel to export.
    UpdateNurbData(curve, control);
    ASSERT_EQ(curve->Regen(), 1);
    ASSERT_NE(GEI_GetEntity(curve), nullptr);
    auto old = fill(1.0, dxf::Version::AC1014);
    const auto faces = model(*old);
    ASSERT_FALSE(faces.empty());
    // The curve gives no faces, so what the old version holds comes from the surface. A triangle's
    // repeated corner passes the test as well.
    for (const dxf::Entity* e : faces) {
        ASSERT_EQ(e->kind, dxf::Kind::Face);
        // Every corner lies on the surface z = x y.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(e->p[k].z, e->p[k].x * e->p[k].y, 1e-3);
    }
    for (short choice : {3, 5}) {
        const Facts f = exported(choice);
        EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
        EXPECT_EQ(f.count("*Model_Space", "BODY"), 2) << f.all();
        EXPECT_EQ(f.with("0 body faces 1").size(), 1u) << f.all();
        EXPECT_EQ(f.with("1 body faces 0").size(), 1u) << f.all();
    }
}

// ---- Text

TEST_F(DxfExportTest, TextsAreWrittenWholeAndSeveralLinesAsMultilineText)
{
    add(new TextClass(Pt3D(0, 0, 0), "50%%"));
    auto* two = add(new TextClass(Pt3D(0, 1, 0), "a\rb"));
    (void)two;
    auto* box = add(new TextClass(Pt3D(10, 5, 0), "boxed"));
    // Kind 4 is a text in a box given by two corners. Their x values, 10 and 4, are 6 apart, and
    // that is the width which the last number of the script's line must show.
    box->SetKind(4);
    const Pt3D corners[2] = {Pt3D(10, 5, 0), Pt3D(4, 3, 0)};
    box->AssignPts(corners, 2);
    auto* omega = add(new TextClass(Pt3D(0, 2, 0), "\xBD\x8E"));
    (void)omega;
    // The program's own line break, and a backslash and braces as typed.
    add(new TextClass(Pt3D(0, 3, 0), "c\\Pd{e}\\f"));
    // Underlined, as a multiline text underlines.
    auto* underlined = add(new TextClass(Pt3D(0, 4, 0), "u\\Pv"));
    // In a single-line text the underline is %%u, but this text has a line break and goes out as
    // multiline text, where the code is \L.
    ASSERT_EQ(kx_styleText(static_cast<unsigned char>(4), underlined), 0);
    const Facts f = exported(3);
    // The string of the one entity of the line's beginning, as hex.
    auto stringOf = [](const Facts& facts, const std::string& head) {
        // Exactly one line must match; otherwise the count in brackets is returned, which equals
        // no hex string and tells in the failure how many there were.
        const auto found = facts.with(head);
        return found.size() == 1 ? found[0].substr(0, found[0].find(' ')) : "(" + std::to_string(found.size()) + " of them)";
    };
    // The pair of percent signs is doubled in a single-line text, where it would start a code. The
    // carriage return of the second text makes it multiline, with \P as the break.
    EXPECT_EQ(stringOf(f, "0 text "), hexOf("50%%%%")) << f.all();
    EXPECT_EQ(stringOf(f, "1 mtext "), hexOf("a\\Pb")) << f.all();
    const auto t2 = f.with("2 mtext ");
    ASSERT_EQ(t2.size(), 1u) << f.all();
    EXPECT_NEAR(numbers(t2[0]).back(), 6.0, 1e-12);
    // Before AC1021 the omega is an escape of the file's code page, from
    // AC1021 on the character itself.
    EXPECT_EQ(stringOf(f, "3 text "), hexOf("\\U+03A9\xC3\xA9")) << f.all();
    // Braces and a lone backslash steer the formatting of multiline text and are escaped, while
    // the \P that the program itself uses as its break passes through.
    EXPECT_EQ(stringOf(f, "4 mtext "), hexOf("c\\Pd\\{e\\}\\\\f")) << f.all();
    EXPECT_EQ(stringOf(f, "5 mtext "), hexOf("\\Lu\\Pv")) << f.all();
    const Facts utf8 = exported(5);
    EXPECT_EQ(stringOf(utf8, "3 text "), hexOf("\xCE\xA9\xC3\xA9")) << utf8.all();
}

TEST_F(DxfExportTest, MultilineTextsHangFromTheTopOfTheirLinesAndComeBackWhereTheyStood)
{
    for (double degrees : {0.0, 30.0}) {
        // The list is emptied so that the second pass finds one text in the drawing and not the
        // first pass's as well.
        thelist->FreeList(1);
        auto* text = add(new TextClass(Pt3D(1, 2, 0), "first\\Psecond"));
        text->SetKind(TEXT_KindPlane);
        // The stick font, which measures its lines here as the receiver's reader does.
        text->SetTextType(32000);
        kx_angleText(degrees, text);
        text->Regen();
        const std::string file = path("lines.dxf");
        ASSERT_TRUE(exportTo(file, 3));
        auto db = dxf_testing::readOrFail(file);
        ASSERT_NE(db, nullptr);
        const auto entities = model(*db);
        ASSERT_EQ(entities.size(), 1u);
        ASSERT_EQ(entities[0]->kind, dxf::Kind::MText);
        // The top left corner lies above the first line's base, turned with the text.
        const Pt3D up = dxf::vsub(entities[0]->location(), Pt3D(1, 2, 0));
        const double a = degrees * M_PI / 180;
        float height = 0;
        ASSERT_EQ(kx_heightText(&height, text), 0);
        // (-sin a, cos a) is the upward direction of the turned text, so the dot product is the
        // height of the corner above the base, measured across the lines. At 0 degrees it is
        // simply up.y.
        EXPECT_GT(-std::sin(a) * up.x + std::cos(a) * up.y, 0.5 * height) << degrees;
        // The entity read back goes into a list of its own, freed at the end of the pass, so
        // thelist still holds the original alone.
        EntListClass back;
        DxfImportContext context(*db, &back);
        DumpResult r = DXF_DumperFor(dxf::Kind::MText)->dump(context, *entities[0]);
        ASSERT_NE(r.entity, nullptr) << r.reason;
        back.Insert(r.entity);
        EXPECT_LE((r.entity->GetPts(0) - Pt3D(1, 2, 0)).length(), 1e-6) << degrees;
        float angle = 0;
        ASSERT_EQ(kx_angleText(&angle, static_cast<TextClass*>(r.entity)), 0);
        EXPECT_NEAR(angle, degrees, 1e-4);
        back.FreeList(1);
    }
}

// ---- Dimensions

TEST_F(DxfExportTest, DimensionsKeepTheirPointsTextAndABlockOfTheirPieces)
{
    // Kind 78 comes out turned by 90 degrees and kind 77 by 0. A text of # alone is written empty,
    // which the script prints as "-".
    dimension(new HVPDim(&gDimenData), 78, {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(1, 1, 0)}, "#");
    dimension(new HVPDim(&gDimenData), 77, {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)}, "\xAF#");
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    const auto d0 = f.with("0 dimension ");
    ASSERT_EQ(d0.size(), 1u) << f.all();
    EXPECT_EQ(d0[0].substr(0, 13), "type 0 text -") << d0[0];
    // The rotation is taken from the end of the line, because a text in hex that happens to be all
    // digits would be counted by numbers() and shift the indexes.
    EXPECT_NEAR(numbers(d0[0]).back(), 90.0, 1e-9);
    EXPECT_GT(numbers(d0[0])[2], 0) << "the block holds the pieces";
    const auto d1 = f.with("1 dimension ");
    ASSERT_EQ(d1.size(), 1u) << f.all();
    EXPECT_NE(d1[0].find(hexOf("%%C<>")), std::string::npos) << d1[0];
    EXPECT_NEAR(numbers(d1[0]).back(), 0.0, 1e-9);
}

TEST_F(DxfExportTest, DiameterDimensionsGetTheFarChordPointAndLeaveTheSignToTheReceiver)
{
    // The second point lies on the circle about the origin, at (1, 0, 0). The drawing's dimension
    // needs both ends of the diameter, so the far one is its mirror image through the centre, 2 *
    // 0 - 1 = -1.
    dimension(new RadialDimen(&gDimenData), 94, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 1, 0)}, "\xAF #");
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 1u);
    const dxf::Entity& d = *entities[0];
    ASSERT_EQ(d.kind, dxf::Kind::DiametricDimension);
    EXPECT_EQ((d.farChordPoint() - Pt3D(-1, 0, 0)).length(), 0.0);
    EXPECT_EQ((d.chordPoint() - Pt3D(1, 0, 0)).length(), 0.0);
    EXPECT_EQ(d.dimensionText(), "<>");
    const dxf::BlockRecord* block = db->blocks.get(db->blocks.find(d.blockName()));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->entities.empty()) << "the dimension's block holds what it draws";
}

// A radial or diameter dimension's text keeps its turn through the file:
// the drawing dimension carries it as its text rotation, its block's texts
// stand at it, and the import lays the text level or along the leader as
// it was.
TEST_F(DxfExportTest, RadialAndDiameterTextsKeepTheirTurnThroughTheFile)
{
    const struct {
        const char* name;
        unsigned char kind, placement;
        double leader;  // degrees
        const char* text;
    } cases[] = {
        {"level radius", 92, 1, 30, "#"},
        {"radius along its leader", 93, 2, 30, "#"},
        {"diameter over its leader", 94, 3, 120, "\xAF #"},
        {"level diameter", 95, 1, 200, "\xAF #"},
        {"diameter along its leader", 94, 2, 250, "\xAF #"},
    };
    // The difference goes the shorter way round the circle: 359.9 and 0.1 are 359.8 apart by
    // subtraction and 0.2 here. Without that, a text read back at 360 instead of 0 would fail.
    auto apart = [](double a, double b) {
        const double d = std::fmod(std::fabs(a - b), 360.0);
        return std::min(d, 360.0 - d);
    };
    std::vector<double> turns;
    for (const auto& c : cases) {
        // The placement is set before the dimension is made, because the constructor is given
        // gDimenData as its settings. TearDown puts the shared settings back.
        gDimenData.textPlacement = c.placement;
        const double a = c.leader * M_PI / 180;
        const Pt3D centre(3, 1, 0), chord = centre + Pt3D(std::cos(a), std::sin(a), 0);
        auto* d = dimension(new RadialDimen(&gDimenData), c.kind, {centre, chord, centre + Pt3D(2 * std::cos(a), 2 * std::sin(a), 0)}, c.text);
        ASSERT_NE(d->GetTextPtr(DIMEN_ItemValue), nullptr) << c.name;
        // The angle is read from the drawn text after dimension() has regenerated it, and serves
        // as the reference for the file, for its block and for the import.
        turns.push_back(d->GetTextPtr(DIMEN_ItemValue)->GetAngle());
    }
    // The cases turn their texts both ways: level and not.
    EXPECT_LT(apart(turns[0], 0), 1e-9);
    EXPECT_GT(apart(turns[1], 0), 1);
    for (short choice : {0, 3}) {
        SCOPED_TRACE(choice);
        const std::string file = path("turns-" + std::to_string(choice) + ".dxf");
        ASSERT_TRUE(exportTo(file, choice));
        const Facts f = read(file);
        EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string at = std::to_string(i);
            const auto rotation = f.with(at + " dimtextrotation ");
            ASSERT_EQ(rotation.size(), 1u) << f.all();
            EXPECT_LT(apart(std::stod(rotation[0]), turns[i]), 1e-6) << cases[i].name << ": " << rotation[0];
            const auto blockTexts = f.with(at + " dimblocktext ");
            EXPECT_FALSE(blockTexts.empty()) << cases[i].name;
            for (const std::string& t : blockTexts)
                EXPECT_LT(apart(std::stod(t), turns[i]), 1e-4) << cases[i].name << ": the block's text at " << t;
        }
        auto db = dxf_testing::readOrFail(file);
        ASSERT_NE(db, nullptr);
        const auto entities = model(*db);
        ASSERT_EQ(entities.size(), std::size(cases));
        EntListClass back;
        DxfImportContext context(*db, &back);
        for (size_t i = 0; i < std::size(cases); ++i) {
            DumpResult r = DXF_DumperFor(entities[i]->kind)->dump(context, *entities[i]);
            ASSERT_NE(r.entity, nullptr) << cases[i].name << " " << r.reason;
            back.Insert(r.entity);
            TextClass* value = static_cast<DimenClass*>(r.entity)->GetTextPtr(DIMEN_ItemValue);
            ASSERT_NE(value, nullptr) << cases[i].name;
            EXPECT_LT(apart(value->GetAngle(), turns[i]), 1e-6)
                << cases[i].name << ": read back at " << value->GetAngle() << " for " << turns[i];
        }
        back.FreeList(1);
    }
}

TEST_F(DxfExportTest, KindsWithoutADrawingDimensionAreWrittenAsTheirPiecesScaledOnce)
{
    auto* mark = add(new CenterMark(&gDimenData));
    mark->m_flags.SetSubType(DIMKIND_CenterMark);
    const Pt3D centre(2, 0, 0);
    mark->AssignPts(&centre, 1);
    mark->Settings().firstOffset = 1;
    mark->Settings().nextOffset = 0.5;
    mark->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    mark->Regen();
    // The same mark is written at factor 1 and at 25.4 and compared piece by piece, so the test
    // needs no knowledge of how the mark is drawn. A piece scaled twice would be off by a further
    // 25.4.
    auto plain = fill(1.0);
    auto scaled = fill(25.4);
    const auto a = model(*plain), b = model(*scaled);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k]->kind, dxf::Kind::Line) << k;
        const Pt3D want(a[k]->startPoint().x * 25.4, a[k]->startPoint().y * 25.4, a[k]->startPoint().z * 25.4);
        EXPECT_LE((b[k]->startPoint() - want).length(), 1e-9) << k;
    }
}

TEST_F(DxfExportTest, FailedQueriesAddNothing)
{
    // Circles and arcs whose query answers a radius or centre that is no circle's.
    add(new CircleClass(Pt3D(0, 0, 0), 0.0));
    add(new CircleClass(Pt3D(0, 0, 0), NAN));
    add(new CircleClass(Pt3D(NAN, 0, 0), 1.0));
    add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 10.0, 80.0));
    add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), INFINITY, 10.0, 80.0));
    // A kernel curve without a body: no faces at the old versions, no
    // body text at the new ones.
    add(KERNEL_EntityMakers().newKernelCurve());
    // Both ways of writing are tried, since AC1009 turns kernel geometry into faces and AC1015
    // into body text.
    for (dxf::Version v : {dxf::Version::AC1009, dxf::Version::AC1015}) {
        auto db = fill(1.0, v);
        EXPECT_TRUE(model(*db).empty()) << dxf::versionStamp(v);
    }
}

TEST_F(DxfExportTest, GeometryThatIsNotANumberIsLeftOutAndLoggedOnce)
{
    // One bad coordinate is enough to leave out the whole entity. The finite line stands between
    // bad ones, so its survival also shows that the export goes on after leaving something out.
    add(new LineClass(Pt3D(0, 0, 0), Pt3D(NAN, 0, 0)));
    add(new LineClass(Pt3D(0, 0, INFINITY), Pt3D(1, 0, 0)));
    line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    const Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(NAN, 0, 0), Pt3D(0, 1, 0)};
    add(new MeshClass(tri, 3));
    testing_support::LogCapture log;
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 1u) << "the written line alone, not one at the origin";
    EXPECT_EQ(entities[0]->startPoint().y, 1.0);
    int logged = 0;
    // The two lines and the mesh are reported together, in one message with their number.
    for (const std::string& l : log.lines()) logged += l.find("Entities left out (3)") != std::string::npos;
    EXPECT_EQ(logged, 1) << log.all();
}

TEST_F(DxfExportTest, SymbolsAtAScaleHaveTheirBaseAndMembersScaledOnce)
{
    SymbolClass* def = nullptr;
    // At 25.4 the base (1, 1) moves to (25.4, 25.4), the member's end (2, 1) to (50.8, 25.4) and
    // the reference's x of 5 to 127. The block is already scaled, so a reference that carried the
    // factor in its own scale would enlarge the members twice.
    ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(1, 1, 0), "Plate"), 1);
    ASSERT_EQ(member(def, new LineClass(Pt3D(1, 1, 0), Pt3D(2, 1, 0))), 0);
    const Pt3D at(5, 0, 0);
    SymbolClass* instance = SYMBOL_CreateInstance(def, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    ASSERT_NE(instance, nullptr);
    thelist->Insert(instance);
    auto db = fill(25.4);
    const dxf::BlockRecord* block = db->blocks.get(db->blocks.find("Plate"));
    ASSERT_NE(block, nullptr);
    EXPECT_LE((block->basePoint - Pt3D(25.4, 25.4, 0)).length(), 1e-9);
    ASSERT_EQ(block->entities.size(), 1u);
    EXPECT_LE((db->entity(block->entities[0])->endPoint() - Pt3D(50.8, 25.4, 0)).length(), 1e-9);
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0]->kind, dxf::Kind::BlockReference);
    EXPECT_LE((entities[0]->p[0] - Pt3D(127, 0, 0)).length(), 1e-9);
}

TEST_F(DxfExportTest, TheProgressDialogComesAndGoesWithTheExport)
{
    for (int i = 0; i < 50; ++i) line(Pt3D(i, 0, 0), Pt3D(i, 1, 0));
    auto db = dxf::Database::createDatabase();
    DbFiller filler;
    // fill() turns the progress display off, so this test drives the filler itself.
    filler.showProgress = true;
    filler.fillDatabase(db.get(), 2, false);
    EXPECT_EQ(model(*db).size(), 50u);
    // The cast finds a progress dialog by its class; other dialogs give null and do not count.
    qozList& dialogs = DLGC_ActiveDialogList();
    for (long i = 0; i < dialogs.Count(); ++i)
        EXPECT_EQ(dynamic_cast<qozProgressDlgC*>(static_cast<qozDialog*>(dialogs.Data(i))), nullptr) << "left open";
}

TEST_F(DxfExportTest, FitPointSplinesKeepTheirFitPointsAndEndDirections)
{
    const Pt3D through[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
    // The spline is built from the points that it passes through, so the drawing must list them as
    // fit points and not just give control points computed from them.
    auto* fitted = add(new BSplClass(through, 4, 1));
    ASSERT_EQ(fitted->m_flags.type, ENT_BSPLINE);
    fitted->Regen();
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    const auto spline = f.with("0 spline ");
    ASSERT_EQ(spline.size(), 1u) << f.all();
    EXPECT_NE(spline[0].find("fit 4"), std::string::npos) << spline[0];
    const auto fit = f.with("0 fitpoint ");
    ASSERT_EQ(fit.size(), 4u) << f.all();
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> v = numbers(fit[k]);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_LE((Pt3D(v[0], v[1], v[2]) - through[k]).length(), 1e-12) << k;
    }
    // The curve that ezdxf fits runs through the same points.
    const auto curve = f.with("0 curve ");
    ASSERT_FALSE(curve.empty()) << f.all();
    const std::vector<double> first = numbers(curve.front()), last = numbers(curve.back());
    EXPECT_LE((Pt3D(first[0], first[1], first[2]) - through[0]).length(), 1e-9);
    EXPECT_LE((Pt3D(last[0], last[1], last[2]) - through[3]).length(), 1e-9);
}

TEST_F(DxfExportTest, ALongTextOfHighBytesIsWrittenWhole)
{
    auto* text = add(new TextClass(Pt3D(0, 0, 0), "x"));
    const std::string high(300, '\x8E');
    // The byte 8E reads back as C3 A9, so the script must print c3a9 300 times; a text cut at 255
    // characters would come back shorter.
    DXF_SetWholeText(text, high);
    const Facts f = exported(3);
    const auto t = f.with("0 text ");
    ASSERT_EQ(t.size(), 1u) << f.all();
    std::string want;
    for (int k = 0; k < 300; ++k) want += "c3a9";
    EXPECT_EQ(t[0].substr(0, t[0].find(' ')), want);
}

TEST_F(DxfExportTest, ATextWhoseLongTextACopyLeftEmptyKeepsItsWords)
{
    auto* text = add(new TextClass(Pt3D(0, 0, 0), "copied"));
    // Making the copy is what brings the text into the state under test: its long text pointer is
    // still there but, by the test's name, without the words, which the export must then take from
    // the short text. The copy goes into no list and is freed by the unique_ptr.
    std::unique_ptr<EntData> copy(text->Copy(Matrix4()));
    ASSERT_NE(text->GetStrPtr(), nullptr);
    const Facts f = exported(3);
    const auto t = f.with("0 text ");
    ASSERT_EQ(t.size(), 1u) << f.all();
    EXPECT_EQ(t[0].substr(0, t[0].find(' ')), hexOf("copied"));
}

TEST_F(DxfExportTest, BalloonsFramesAndLengthDimensionsAreWrittenAsTheirPieces)
{
    auto* balloon = add(new BalloonDim(&gDimenData));
    balloon->m_flags.SetSubType(DIMKIND_BalloonCircle);
    balloon->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    balloon->SetWidth(1);
    balloon->ArrowLeader(0, 1);
    const Pt3D bp[2] = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)};
    balloon->AssignPts(bp, 2);
    balloon->Regen();
    auto* frame = add(new GDTDim(&gDimenData));
    frame->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    const Pt3D fp[2] = {Pt3D(0, 5, 0), Pt3D(1, 6, 0)};
    frame->AssignPts(fp, 2);
    frame->Regen();
    LineClass* curve = line(Pt3D(0, 10, 0), Pt3D(10, 10, 0));
    auto* length = add(new LengthDimen(curve, Pt3D(2, 10, 0), Pt3D(8, 10, 0), Pt3D(), Pt3D(0, 0, 1)));
    // The dimension measures along a parent curve, so it is linked to that curve before Regen
    // draws it.
    LINK_AddPCLink(curve, length, LENGTH_ParentLink, 0, 1);
    length->Regen();
    // What each draws, as the dimensions explode themselves.
    long pieces = 0;
    // The expected number comes from the dimensions themselves: each is exploded and its pieces
    // are counted. Those pieces are in no document list, so they are deleted here, and fill()
    // makes its own.
    for (DimenClass* d : std::vector<DimenClass*>{balloon, frame, length}) {
        qozList list;
        d->Explode(list);
        EXPECT_GT(list.Count(), 0) << int(d->Kind());
        pieces += list.Count();
        for (long i = 0; i < list.Count(); ++i) delete LINK_ListEntity(&list, i);
    }
    auto db = fill();
    const auto entities = model(*db);
    EXPECT_EQ(long(entities.size()), 1 + pieces) << "the curve and every piece";
    for (const dxf::Entity* e : entities) EXPECT_STRNE(dxf::kindDxfName(e->kind), "DIMENSION");
}

// ---- Composites

TEST_F(DxfExportTest, GroupsWriteTheirLiveMembersOnceAndLeaveTheDocumentAsItWas)
{
    auto* outer = add(new GroupClass);
    auto* inner = add(new GroupClass);
    // The height y tells afterwards which member was written: 1 is in the outer group, 2 is
    // deleted and 3 is in the inner group.
    auto member = [&](double y, GroupClass* g) {
        LineClass* l = nullptr;
        EXPECT_EQ(kx_Line(Pt3D(0, y, 0), Pt3D(1, y, 0), &l), 0);
        thelist->Insert(l);
        LINK_AddPCLink(l, g, LINK_GROUP, 0, 1);
        l->SetOwnerKind(2);
        return l;
    };
    member(1, outer);
    LineClass* gone = member(2, outer);
    gone->SetDeleted(1);
    member(3, inner);
    // Inner becomes a member of outer, and the link after it makes outer a member of inner as
    // well. The export must stop when it meets outer again, say so once, and still write the two
    // live lines once each.
    LINK_AddPCLink(inner, outer, LINK_GROUP, 0, 1);
    inner->SetOwnerKind(2);
    // The outer group inside its own inner group.
    LINK_AddPCLink(outer, inner, LINK_GROUP, 0, 1);
    testing_support::LogCapture log;
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0]->startPoint().y, 1.0);
    EXPECT_EQ(entities[1]->startPoint().y, 3.0);
    int logged = 0;
    for (const std::string& l : log.lines()) logged += l.find("contains itself") != std::string::npos;
    EXPECT_EQ(logged, 1) << log.all();
    // Owner kind 2 must still stand on the lines in the list, so whatever the export does with its
    // members on the way has to be undone by the end.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == ENT_LINE) {
            EXPECT_EQ(el->Data()->m_flags.ownerKind, 2);
        }
}

TEST_F(DxfExportTest, AGroupMemberKeepsItsOwnLayerThoughNothingElseIsOnIt)
{
    // The group is on Walls and its one line on Doors. Empty layers are left out of the drawing,
    // so a member has to count when the used layers are gathered, or its own layer would be
    // missing when it is written.
    auto* group = add(new GroupClass, layer("Walls"));
    LineClass* door = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &door), 0);
    door->SetLayerId(layer("Doors"));
    thelist->Insert(door);
    LINK_AddPCLink(door, group, LINK_GROUP, 0, 1);
    door->SetOwnerKind(2);
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(db->layerNameOf(*entities[0]), "Doors");
}

TEST_F(DxfExportTest, AGroupMemberThatCannotBeConvertedLeavesTheOthersAndTheOwnerKinds)
{
    auto* group = add(new GroupClass);
    auto join = [&](EntData* e) {
        thelist->Insert(e);
        LINK_AddPCLink(e, group, LINK_GROUP, 0, 1);
        e->SetOwnerKind(2);
    };
    LineClass* l = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &l), 0);
    join(l);
    join(new CircleClass(Pt3D(0, 0, 0), 0.0)); // no circle to query
    LineClass* last = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), &last), 0);
    join(last);
    // Taken once the document is complete, so a changed owner kind, layer or flag shows as a
    // differing line after the export.
    const std::vector<std::string> before = documentSnapshot();
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0]->startPoint().y, 0.0);
    EXPECT_EQ(entities[1]->startPoint().y, 1.0);
    EXPECT_EQ(documentSnapshot(), before);
}

TEST_F(DxfExportTest, DrawingViewsAreWrittenAsTheirSheetPiecesScaledOnce)
{
    drawingView();
    const std::vector<std::string> before = documentSnapshot();
    auto plain = fill(1.0);
    auto scaled = fill(25.4);
    EXPECT_EQ(documentSnapshot(), before);
    const auto a = model(*plain), b = model(*scaled);
    ASSERT_EQ(a.size(), 1u) << "the view's line, and not its model line by itself";
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(a[0]->kind, dxf::Kind::Line);
    // The model line is 10 long and the view's scale is 2, hence 20 at factor 1. Its height of 5
    // in the model is gone, since the pieces lie in the plane of the sheet.
    EXPECT_NEAR((a[0]->endPoint() - a[0]->startPoint()).length(), 20.0, 1e-6) << "twice the model's length";
    EXPECT_NEAR(a[0]->startPoint().z, 0.0, 1e-9) << "on the sheet";
    EXPECT_LE((b[0]->startPoint() - dxf::vmul(a[0]->startPoint(), 25.4)).length(), 1e-9);
    EXPECT_LE((b[0]->endPoint() - dxf::vmul(a[0]->endPoint(), 25.4)).length(), 1e-9);
}

// The kernel's alerts while a test runs, instead of their dialogs.
std::vector<std::string> gKernelAlerts;

// A solid that drawing views show stands on the sheet as each view shows
// it: turned with the view and at its scale, its volume the model's times
// the scale cubed, with no kernel error on the way. A view that turns the
// model places its content by a scaling that turns, never by a scaling
// along each axis (0 along an axis the view turns away from), and the
// export's file reads back whole.
TEST_F(DxfExportTest, SolidsOfTurnedDrawingViewsStandOnTheSheetAtTheViewsScaleWithoutAKernelError)
{
    // The old upcalls are kept here and put back after the export, before the collected alerts are
    // examined.
    const KernelUpcalls savedKernel = KERNEL_Upcalls();
    gKernelAlerts.clear();
    KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
        gKernelAlerts.push_back(text != nullptr ? text : "");
        return 1;
    };
    sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    sheet.SetWinLimits(0, 0, 1000, 1000);
    sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(1000, 1000, 1000));
    struct Case {
        const char* name;
        Pt3D eye, up;
    } cases[] = {{"front", Pt3D(0, -100, 0), Pt3D(0, 0, 1)},
                 {"right", Pt3D(100, 0, 0), Pt3D(0, 0, 1)},
                 {"top", Pt3D(0, 0, 100), Pt3D(0, 1, 0)},
                 {"iso", Pt3D(100, -100, 100), Pt3D(0, 0, 1)}};
    std::vector<AuxViewClass*> views;
    double left = 0;
    for (const Case& c : cases) {
        // A frame is 200 wide and the next one starts 250 further on, which leaves 50 between
        // neighbours.
        Pt3D corners[2] = {Pt3D(left, 400, 0), Pt3D(left + 200, 200, 0)};
        left += 250;
        auto* view = new AuxViewClass(&sheet, corners, 0);
        view->Scale(2.0);
        view->m_flags.SetSubType(AUXVIEW_Standard);
        view->view->MakeView(c.eye, Pt3D(0, 0, 0), c.up);
        add(view);
        AUXVIEW_UpdateWindowFrame(view);
        EntData* box = KERNEL_EntityMakers().newSolid();
        GEI_AssignBody(box, test_bodies::box(1, 2, 3), 0);
        box->Regen();
        box->m_flags.owningViewId = view->m_flags.id;
        add(box);
        LINK_AddPCLink(view, box, LINK_AUXVIEW_CHILD, 0, 1);
        views.push_back(view);
    }
    for (size_t i = 0; i < views.size(); ++i) {
        qozList pieces;
        views[i]->ExplodeView(&pieces, 1);
        int solids = 0;
        for (long k = 0; k < pieces.Count(); ++k) {
            // The exploded pieces belong to the test; the unique_ptr frees each at the end of its
            // pass, whether or not it is a solid.
            std::unique_ptr<EntData> piece(LINK_ListEntity(&pieces, k));
            if (piece == nullptr || piece->m_flags.type != ENT_SOLID) continue;
            ++solids;
            double v = 0;
            ASSERT_NE(GEI_ClosedVolume(piece.get(), &v), 0) << cases[i].name;
            // The box holds 1 * 2 * 3 = 6, and scale 2 multiplies a volume by 2 * 2 * 2 = 8, so 48
            // is expected however the view is turned. The tolerance is one part in 1e9.
            EXPECT_NEAR(v, 6 * 8, 48e-9) << cases[i].name;
        }
        EXPECT_EQ(solids, 1) << cases[i].name;
    }
    const std::string file = path("views.dxf");
    ASSERT_TRUE(exportTo(file, 3));
    KERNEL_Upcalls() = savedKernel;
    // The message is put together only when the check fails, that is when there is an alert, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(gKernelAlerts.empty()) << gKernelAlerts.front();
    const std::vector<std::string> read = dxf_testing::lines(dxf_testing::runScript("recover_check.py", {file}));
    EXPECT_EQ(std::count(read.begin(), read.end(), "recover errors 0 fixes 0"), 1);
    EXPECT_EQ(std::count(read.begin(), read.end(), "count 3DSOLID 4"), 1) << "one body for each view";
}

TEST_F(DxfExportTest, HatchLinesTakeTheHatchsColour)
{
    auto* hatch = add(new HatchClass);
    // Four points are two hatch lines, taken pair by pair. The expected value packs the colour as
    // red, green, blue, so 0x0000FF is pure blue.
    const Pt3D segs[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)};
    hatch->AssignPts(segs, 4);
    hatch->Color(0, 0, 255);
    auto db = fill();
    const auto entities = model(*db);
    ASSERT_EQ(entities.size(), 2u);
    for (const dxf::Entity* e : entities) EXPECT_EQ(e->color.rgb, 0x0000FFu);
}

// ---- Selection and the kernel-data question

TEST_F(DxfExportTest, BlockNamesAreMadeUniqueAfterTheRefusedCharactersAreRemoved)
{
    // "A/B" and "AB" are two symbols, and "A/B" cleaned is "AB".
    for (const char* name : {"A/B", "AB", "a:b"}) {
        SymbolClass* def = nullptr;
        ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), name), 1);
        ASSERT_EQ(member(def, new CircleClass(Pt3D(0, 0, 0), 1.0)), 0);
    }
    const Facts f = exported(3);
    EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << f.all();
    // The names are given out in the order of the symbols: "A/B" takes "AB", the symbol really
    // called that gets "AB_", and "ab" clashes with both without regard to case, which leaves
    // "ab__".
    for (const char* block : {"AB", "AB_", "ab__"}) EXPECT_EQ(f.count(block, "CIRCLE"), 1) << block << "\n" << f.all();
}

TEST_F(DxfExportTest, NamesLongerThanTheOldestVersionHoldsStayApartThere)
{
    // This common part is 33 characters long and AC1009 holds 31, so both names are cut before
    // they differ. One keeps the first 31 characters, and the other gets 30 and an underscore.
    // Layers and blocks are separate tables, so the same pair is expected in both.
    const std::string wall = "Building_North_Wing_Ground_Floor_";
    for (const std::string& name : {wall + "Walls", wall + "Doors"}) {
        line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), layer(name.c_str()));
        SymbolClass* def = nullptr;
        ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), name.c_str()), 1);
        ASSERT_EQ(member(def, new CircleClass(Pt3D(0, 0, 0), 1.0)), 0);
    }
    const Facts old = exported(0);
    EXPECT_TRUE(old.with("error ").empty()) << old.all();
    std::set<std::string> layers, blocks;
    for (const std::string& l : old.with("layer ")) layers.insert(l.substr(0, l.find(' ')));
    for (const std::string& l : old.with("block ")) blocks.insert(l.substr(0, l.find(' ')));
    for (const std::string& name : {wall.substr(0, 31), wall.substr(0, 30) + "_"}) {
        EXPECT_EQ(layers.count(name), 1u) << name << "\n" << old.all();
        EXPECT_EQ(blocks.count(name), 1u) << name << "\n" << old.all();
    }
    // The later versions keep the names whole.
    const Facts whole = exported(3);
    EXPECT_EQ(whole.with("layer " + wall + "Doors ").size(), 1u) << whole.all();
    EXPECT_EQ(whole.count(wall + "Walls", "CIRCLE"), 1) << whole.all();
}

TEST_F(DxfExportTest, SelectedModeWithNothingSelectedStillWritesTheTables)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), layer("Walls"));
    SymbolClass* def = nullptr;
    ASSERT_EQ(SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "Nut"), 1);
    // Mode 3 writes the selection, which is empty here. The layer that holds an entity and the
    // symbol's definition still go out, although nothing in the model refers to them.
    auto db = fill(1.0, dxf::Version::AC1015, 3);
    EXPECT_TRUE(model(*db).empty());
    EXPECT_TRUE(db->layers.find("Walls"));
    EXPECT_TRUE(db->blocks.find("Nut"));
}

TEST_F(DxfExportTest, TheKernelDataQuestionAsksOnlyAboutWhatIsWritten)
{
    // The question is put at four stages: 0 for the empty document, 0 while the solid is a piece
    // of a view, 1 once it stands by itself, and 0 again in mode 3.
    EXPECT_EQ(DXF_ExportingAcisData(2), 0);
    EntData* box = KERNEL_EntityMakers().newSolid();
    GEI_AssignBody(box, test_bodies::box(1, 1, 1), 0);
    box->Regen();
    add(box);
    box->m_flags.owningViewId = 7; // a piece of a drawing view: not written by itself
    EXPECT_EQ(DXF_ExportingAcisData(2), 0);
    box->m_flags.owningViewId = 0;
    EXPECT_EQ(DXF_ExportingAcisData(2), 1);
    EXPECT_EQ(DXF_ExportingAcisData(3), 0) << "nothing selected";
}

// ---- The driver

TEST_F(DxfExportTest, TheDriverStampsTheVersionScalesToTheUnitsAndSignsTheFile)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const char* stamps[] = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1021"};
    const short choices[] = {0, 1, 2, 3, 4, 5, 9};
    for (int k = 0; k < 7; ++k) {
        const std::string file = path("v" + std::to_string(k) + ".dxf");
        ASSERT_TRUE(exportTo(file, choices[k]));
        // The raw bytes are searched because the stamp and the signature have to be in the file
        // itself; a reader may report another version than the one written.
        const std::string raw = testing_support::readFile(file);
        EXPECT_NE(raw.find(stamps[k]), std::string::npos) << stamps[k];
        EXPECT_NE(raw.find("File was created by Tovrel Sarnix"), std::string::npos) << stamps[k];
    }
    // Code 4 is millimetres, so the line of one inch ends at 25.4; code 1 and the unlisted -1
    // leave it at 1.
    for (short units : {4, 1, -1}) {
        const std::string file = path("u.dxf");
        ASSERT_TRUE(exportTo(file, 3, units));
        auto db = dxf_testing::readOrFail(file);
        ASSERT_NE(db, nullptr);
        const auto e = model(*db);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NEAR(e[0]->endPoint().x, units == 4 ? 25.4 : 1.0, 1e-12) << units;
    }
}

TEST_F(DxfExportTest, AFailedExportWritesNothingAndSaysWhyInTheLog)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // A folder that cannot be written (tests may run with every right, so
    // it is one that is not there).
    const std::string target = (folder / "missing" / "out.dxf").string();
    EXPECT_FALSE(exportTo(target));
    EXPECT_FALSE(std::filesystem::exists(target));
    const std::string log = testing_support::readFile(FILE_BuildTempFile("Export.txt"));
    // The log ends its lines with a carriage return, so one of them means one line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), 1) << log;
    EXPECT_NE(log.find("An error occurred during export. Reason: "), std::string::npos) << log;
    EXPECT_EQ(gLogOffers, 1) << "the log is offered to the user";
    // In the words of the shipped strings.
    EXPECT_EQ(gLogTitle, "DXF export");
    EXPECT_EQ(gLogQuestion, "The export left notes in its log. Do you want to read them?");
    const std::string dwg = path("out.dwg");
    // With asDxf false a DWG is asked for, which is refused with a reason of its own and leaves no
    // file under the name.
    EXPECT_FALSE(exportTo(dwg, 3, 1, 2, false));
    EXPECT_FALSE(std::filesystem::exists(dwg));
    const std::string dwgLog = testing_support::readFile(FILE_BuildTempFile("Export.txt"));
    EXPECT_NE(dwgLog.find("An error occurred during export. Reason: DWG files cannot be written"), std::string::npos);
}

TEST_F(DxfExportTest, AFailedExportLeavesTheOldTargetAsItWasAndNothingBesideIt)
{
    line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const std::filesystem::path room = folder / "room";
    std::filesystem::create_directories(room);
    // Paths are relative to the room and gathered from subfolders as well, so a temporary file
    // left anywhere beneath it shows up in the comparison.
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(room))
            names.insert(entry.path().lexically_relative(room).string());
        return names;
    };
    // A target that a file cannot replace: a folder of that name.
    std::filesystem::create_directories(room / "taken.dxf");
    filecmd_testing::writeBytes((room / "taken.dxf" / "inside.txt").string(), "kept");
    // An old drawing under the name that a DWG export was asked for.
    filecmd_testing::writeBytes((room / "old.dwg").string(), "old drawing");
    const std::set<std::string> before = listing();
    // The two exports fail in different ways: the first finds a folder that a file cannot replace,
    // and the second is refused for its format. Neither may touch what stood there.
    EXPECT_FALSE(exportTo((room / "taken.dxf").string()));
    EXPECT_FALSE(exportTo((room / "old.dwg").string(), 3, 1, 2, false));
    EXPECT_EQ(listing(), before) << "no partial file is left";
    EXPECT_EQ(testing_support::readFile((room / "taken.dxf" / "inside.txt").string()), "kept");
    EXPECT_EQ(testing_support::readFile((room / "old.dwg").string()), "old drawing");
}


// ---- A document of every kind, through every version

// What the export may not change: every entity's kind, state, layer and
// points, the layers and the symbols' names.
std::vector<std::string> documentSnapshot()
{
    std::vector<std::string> out;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        const EntData* e = el->Data();
        const FlagData& f = e->m_flags;
        std::ostringstream s;
        // The flags are cast to int so that they are printed as numbers; a one-byte field would go
        // out as a character.
        s << int(f.type) << ' ' << int(f.subType) << ' ' << int(f.deleted) << ' ' << int(f.ownerKind) << ' ' << f.layerId
          << ' ' << int(f.selected) << ' ' << f.owningViewId << ' ' << f.bitFlags << ' ' << e->GetNumDefPts();
        for (long i = 0; i < e->GetNumDefPts(); ++i) s << ' ' << e->GetPts(i).x << ',' << e->GetPts(i).y << ',' << e->GetPts(i).z;
        if (f.type == ENT_SYMBOL) s << ' ' << static_cast<const SymbolClass*>(e)->SymbolName();
        if (f.type == ENT_TEXT) {
            const auto* t = static_cast<const TextClass*>(e);
            // A text may be held twice, as GetText() and as the long text, so both are written
            // down. A null long text is shown as "(none)", because streaming a null pointer as a
            // string is undefined.
            s << " text " << t->GetText() << " long " << (t->GetStrPtr() != nullptr ? t->GetStrPtr() : "(none)");
        }
        out.push_back(s.str());
    }
    // The layers follow the entities, until FindNext answers LAYER_None. The lines keep list
    // order, so entities that changed places also make two snapshots differ.
    for (uint16_t id = layerlist->FindFirst(2, 1, LAYER_None); id != LAYER_None; id = layerlist->FindNext(id, 2, 1, LAYER_None))
        out.push_back(std::string("layer ") + layerlist->GetFullName(id));
    return out;
}

TEST_F(DxfExportTest, EveryKindGoesThroughEveryVersionAndTheDocumentStaysAsItWas)
{
    // The entities added below feed the counts in the loop over the versions, so an addition here
    // has to be matched there.
    const uint16_t walls = layer("Walls");
    line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), walls);
    add(new CircleClass(Pt3D(0, 0, 0), 1.0), walls);
    add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0.0, 90.0), walls);
    add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 360.0, 2), walls);
    const std::vector<Pt3D> ctrl = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
    auto* spline = add(new BSplClass(3, ctrl, std::vector<double>{}, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}), walls);
    spline->Regen();
    PointClass* p = nullptr;
    ASSERT_EQ(kx_Point(Pt3D(1, 1, 1), &p), 0);
    add(p, walls);
    const Pt3D rect[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
    PolyClass* poly = nullptr;
    ASSERT_EQ(kx_ArbPoly(rect, 4, &poly), 0);
    add(poly, walls);
    const Pt3D quad[4] = {Pt3D(0, 0, 2), Pt3D(1, 0, 2), Pt3D(1, 1, 2), Pt3D(0, 1, 2)};
    add(new MeshClass(quad, 4), walls);
    EntData* box = KERNEL_EntityMakers().newSolid();
    GEI_AssignBody(box, test_bodies::box(1, 1, 1), 0);
    box->Regen();
    add(box, walls);
    add(new TextClass(Pt3D(0, 3, 0), "Walls \xA1"), walls);
    // Every kind that the format draws as a dimension.
    dimension(new HVPDim(&gDimenData), 77, {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)}, "#", walls);
    dimension(new HVPDim(&gDimenData), 79, {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(1, 2, 0)}, "#", walls);
    dimension(new RadialDimen(&gDimenData), 92, {Pt3D(5, 5, 0), Pt3D(6, 5, 0), Pt3D(7, 6, 0)}, "#", walls);
    dimension(new RadialDimen(&gDimenData), 94, {Pt3D(5, 5, 0), Pt3D(6, 5, 0), Pt3D(7, 6, 0)}, "#", walls);
    dimension(new OrdinateDim(&gDimenData), 96, {Pt3D(-1, -1, 0), Pt3D(2, 1, 0), Pt3D(2, 3, 0)}, "#", walls);
    dimension(new AngularDimen(&gDimenData), 83,
              {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(1.5, 1.5, 0)}, "#", walls);
    add(new TextClass(Pt3D(0, 6, 0), "two\\Plines"), walls);
    add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 90.0, 2), walls);
    const Pt3D conicPoints[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 3, 0)};
    ConicClass* conic = CONIC_Create3Pt(conicPoints, 0.7);
    ASSERT_NE(conic, nullptr);
    add(conic, walls);
    const Pt3D five[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0), Pt3D(1, 2, 0), Pt3D(-1, 1, 0)};
    PolyClass* outline = nullptr;
    ASSERT_EQ(kx_ArbPoly(five, 5, &outline), 0);
    add(outline, walls);
    EntData* surface = nullptr;
    ASSERT_EQ(GEI_SurfaceFromLaw("vec(u, v, u*v)", 0, 1, 0, 1, &surface), 1);
    surface->Regen();
    add(surface, walls);
    drawingView(walls);
    auto* group = add(new GroupClass, walls);
    LineClass* member = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 7, 0), Pt3D(1, 7, 0), &member), 0);
    member->SetLayerId(walls);
    thelist->Insert(member);
    LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
    member->SetOwnerKind(2);
    auto* hatch = add(new HatchClass, walls);
    const Pt3D segs[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    hatch->AssignPts(segs, 2);
    ASSERT_NE(boltInstance(Pt3D(1, 1, 1), Pt3D(0, 0, 0), walls), nullptr);
    // Taken once the document is complete and compared after the six exports, so a lasting change
    // made by one of them is caught at the end.
    const std::vector<std::string> before = documentSnapshot();
    struct Version {
        short choice;
        const char* stamp;
        bool bodies;
    } versions[] = {{0, "AC1009", false}, {1, "AC1012", false}, {2, "AC1014", false},
                    {3, "AC1015", true},  {4, "AC1018", true},  {5, "AC1021", true}};
    for (const Version& v : versions) {
        const Facts f = exported(v.choice);
        // ezdxf takes R13 and R14 files up to AC1015 as it reads them: the stamp is the file's.
        const std::string raw = testing_support::readFile(path("out-" + std::to_string(v.choice) + ".dxf"));
        // In the file $ACADVER is followed by the group code 1, padded to three places, and then
        // the stamp. Searching for the whole sequence keeps a stamp elsewhere in the file from
        // counting.
        EXPECT_NE(raw.find(std::string("$ACADVER\n  1\n") + v.stamp), std::string::npos) << v.stamp;
        EXPECT_EQ(f.with("error ").size(), 0u) << v.stamp << "\n" << f.all();
        if (v.choice >= 3) {
            EXPECT_TRUE(f.has("audit errors 0 fixes 0")) << v.stamp << "\n" << f.all();
        }
        const std::string m = "*Model_Space";
        EXPECT_EQ(f.count(m, "LINE"), 1 + 1 + 1 + 1) << v.stamp << " the line, the group's, the hatch's and the view's";
        // One circle stands in the model; the other belongs to Bolt and is counted in its block.
        EXPECT_EQ(f.count(m, "CIRCLE"), 1) << v.stamp;
        EXPECT_EQ(f.count(m, "ARC"), 1) << v.stamp;
        EXPECT_EQ(f.count(m, "POINT"), 1) << v.stamp;
        EXPECT_EQ(f.count(m, "SOLID"), 1) << v.stamp;
        // AC1009 holds no multiline text: the writer gives a text a line.
        EXPECT_EQ(f.count(m, "TEXT"), v.choice == 0 ? 1 + 2 : 1) << v.stamp;
        // The text of two lines is one MTEXT from AC1012 on and two TEXTs at AC1009, which with
        // the plain text makes three there.
        EXPECT_EQ(f.count(m, "MTEXT"), v.choice == 0 ? 0 : 1) << v.stamp;
        EXPECT_EQ(f.count(m, "DIMENSION"), 1 + 5) << v.stamp;
        // Each dimension draws through a block that holds its pieces.
        int dimensions = 0;
        for (const std::string& l : f.lines) {
            // Finds where the number of pieces stands in a dimension's line. The 7 added further
            // down is the length of " block ", so stoi starts at the number itself.
            const std::size_t at = l.find(" block ");
            if (l.find(" dimension type ") == std::string::npos || at == std::string::npos) continue;
            ++dimensions;
            EXPECT_GT(std::stoi(l.substr(at + 7)), 0) << v.stamp << " " << l;
        }
        EXPECT_EQ(dimensions, 1 + 5) << v.stamp;
        EXPECT_EQ(f.count(m, "INSERT"), 1) << v.stamp;
        EXPECT_EQ(f.count("Bolt", "CIRCLE"), 1) << v.stamp;
        if (v.bodies) {
            EXPECT_EQ(f.count(m, "3DSOLID"), 1) << v.stamp;
            EXPECT_EQ(f.count(m, "3DFACE"), 1) << v.stamp << " the mesh's";
            EXPECT_EQ(f.count(m, "ELLIPSE"), 1) << v.stamp;
            EXPECT_EQ(f.count(m, "SPLINE"), 1 + 1 + 1) << v.stamp << " the spline, the elliptical arc and the conic";
            EXPECT_EQ(f.count(m, "POLYLINE"), 1) << v.stamp << " the outline";
            EXPECT_EQ(f.count(m, "BODY"), 1) << v.stamp << " the surface";
        } else {
            EXPECT_EQ(f.count(m, "3DSOLID"), 0) << v.stamp;
            // The mesh gives one face and the box six, while the number for the surface depends on
            // how it is divided, so the count is a lower bound.
            EXPECT_GE(f.count(m, "3DFACE"), 1 + 6 + 1) << v.stamp << " the mesh's, the box's and the surface's";
            EXPECT_EQ(f.count(m, "BODY"), 0) << v.stamp;
        }
        EXPECT_NE(raw.find("File was created by Tovrel Sarnix"), std::string::npos) << v.stamp;
        // Our own reader reads the same entities back.
        auto back = dxf_testing::readOrFail(path("out-" + std::to_string(v.choice) + ".dxf"));
        ASSERT_NE(back, nullptr) << v.stamp;
        std::map<std::string, int> ours;
        for (const dxf::Entity* e : model(*back)) ++ours[dxf::kindDxfName(e->kind)];
        // The loop runs over the kinds that our reader found, each against ezdxf's count, so the
        // two readers check one another as well as the writer.
        for (const auto& [kind, n] : ours) EXPECT_EQ(f.count(m, kind), n) << v.stamp << " " << kind;
        EXPECT_FALSE(f.with("layer Walls ").empty()) << f.all();
    }
    EXPECT_EQ(documentSnapshot(), before);
}


TEST_F(DxfExportTest, WrittenFilesComeBackThroughTheImportConverters)
{
    const uint16_t walls = layer("Walls"), doors = layer("Doors");
    LineClass* l = line(Pt3D(0.125, 0, 0), Pt3D(1, 2.5, 0.75), walls);
    auto* circle = add(new CircleClass(Pt3D(1, 2, 0), 1.5), doors);
    auto* arc = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 30.0, 120.0), walls);
    const std::vector<Pt3D> ctrl = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
    auto* spline = add(new BSplClass(3, ctrl, std::vector<double>{}, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}), walls);
    spline->Regen();
    auto* text = add(new TextClass(Pt3D(0, 3, 0), "Walls \xA1 50%%"), doors);
    ASSERT_NE(boltInstance(Pt3D(2, 2, 2), Pt3D(0, 0, 30), walls), nullptr);
    // The place at which boltInstance() puts its instance.
    const Pt3D at(4, 4, 0);
    // A curve's points at the start, the middle and the end.
    auto samples = [](EntData* e) {
        std::vector<Pt3D> out;
        for (double t : {0.0, 0.5, 1.0}) {
            Pt3D p;
            // A failed evaluation is reported but still adds a point, so the lists of samples keep
            // equal length.
            EXPECT_NE(e->CalcOnePoint(1, t, &p, nullptr), 0);
            out.push_back(p);
        }
        return out;
    };
    auto same = [](const std::vector<Pt3D>& a, const std::vector<Pt3D>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if ((a[k] - b[k]).length() > 1e-9) return false;
        return true;
    };
    for (short choice : {0, 3, 5}) {
        const std::string file = path("back-" + std::to_string(choice) + ".dxf");
        ASSERT_TRUE(exportTo(file, choice));
        auto db = dxf_testing::readOrFail(file);
        ASSERT_NE(db, nullptr);
        std::set<std::string> layers;
        for (const dxf::Layer& dl : db->layers) layers.insert(dl.name);
        EXPECT_EQ(layers.count("Walls"), 1u) << choice;
        EXPECT_EQ(layers.count("Doors"), 1u) << choice;
        EntListClass back;
        // The definition, as the import makes it from the block, in the
        // list of the new entities.
        EntListClass* document = thelist;
        // SYMBOL_NewSymbol works on the global thelist, so that is pointed at the new list for the
        // one call and set back at once, before an assertion can leave the test with the global
        // still pointing at a local.
        thelist = &back;
        SymbolClass* made = nullptr;
        SYMBOL_NewSymbol(&made, Pt3D(0, 0, 0), "Bolt");
        thelist = document;
        ASSERT_NE(made, nullptr);
        DxfImportContext context(*db, &back);
        std::vector<EntData*> got;
        std::vector<std::string> gotLayers;
        // The entities are converted in the order of the drawing, so got[k] answers to the k-th
        // one written. The reference to Bolt can be converted because its definition was made
        // above.
        for (const dxf::Entity* e : model(*db)) {
            const EntityDumper* dumper = DXF_DumperFor(e->kind);
            ASSERT_NE(dumper, nullptr) << dxf::kindDxfName(e->kind);
            DumpResult r = dumper->dump(context, *e);
            ASSERT_NE(r.entity, nullptr) << dxf::kindDxfName(e->kind) << " " << r.reason;
            back.Insert(r.entity);
            got.push_back(r.entity);
            gotLayers.push_back(db->layerNameOf(*e));
        }
        // Six and not seven: the circle of Bolt sits in its block and is not among the model's
        // entities.
        ASSERT_EQ(got.size(), 6u) << choice;
        EXPECT_TRUE(same(samples(got[0]), samples(l))) << choice;
        EXPECT_TRUE(same(samples(got[1]), samples(circle))) << choice;
        EXPECT_TRUE(same(samples(got[2]), samples(arc))) << choice;
        // AC1009 holds no splines: the writer gives a polyline through points of the curve.
        if (choice >= 3) {
            EXPECT_TRUE(same(samples(got[3]), samples(spline))) << choice;
        }
        ASSERT_EQ(got[4]->m_flags.type, ENT_TEXT);
        EXPECT_STREQ(static_cast<TextClass*>(got[4])->GetText(), text->GetText()) << choice;
        EXPECT_LE((got[4]->GetPts(0) - text->GetPts(0)).length(), 1e-9) << choice;
        ASSERT_EQ(got[5]->m_flags.type, ENT_SYMBOL);
        auto* instanceBack = static_cast<SymbolClass*>(got[5]);
        EXPECT_LE((instanceBack->GetPts(0) - at).length(), 1e-9) << choice;
        EXPECT_LE((instanceBack->Info().scale - Pt3D(2, 2, 2)).length(), 1e-9) << choice;
        EXPECT_NEAR(instanceBack->Angle(), 30.0, 1e-9) << choice;
        // The layers stand in writing order: line, circle, arc, spline, text and instance.
        const std::vector<std::string> wantLayers = {"Walls", "Doors", "Walls", "Walls", "Doors", "Walls"};
        EXPECT_EQ(gotLayers, wantLayers) << choice;
        back.FreeList(1);
    }
}

} // namespace
