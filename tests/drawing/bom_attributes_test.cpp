// Attribute sets: the definition files, the record and its damaged forms,
// the gathering of parts, the values the geometry gives, and the counting
// and numbering of identical items.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "base/international_strings.h"
#include "drawing/auxview_refinement.h"
#include "bom_fixture.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "kernel/bodies/test_bodies.h"
#include "support/log_capture.h"

using bom_testing::BomTest;
using entity_testing::Stream;

namespace {

// Binary mode keeps the CR and LF bytes of the line-ending cases as given. The stream closes when
// the function returns, so the bytes are on disk before the caller opens the returned path.
std::string writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

TEST_F(BomTest, DefinitionFilesReadAsTheirLinesSay)
{
    // One name line and ten field lines, a to j. A set takes nine by default, so nine fields are
    // expected and the line for j is the one refused.
    const std::string ten = "Ten\na,string\nb,string\nc,string\nd,string\ne,string\nf,string\ng,string\nh,string\n"
                            "i,string\nj,string\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool made;
        long fields;
        // Compared only when a definition is made, so the zero in the row without field lines
        // stands for nothing.
        short firstKind;
        // For the 80-character row this is the name after cutting, not the line as written.
        const char* name;
    } cases[] = {
        {"ten field lines", ten, true, 9, ATT_KindString, "Ten"},
        {"an unknown keyword", "U\nWhat,colour\n", true, 1, ATT_KindNone, "U"},
        {"no field line", "Empty\njust a line\na,b,c\n", false, 0, 0, ""},
        {"LF endings", "Ends\nQ,QTY\nW,Weight\n", true, 2, ATT_KindQty, "Ends"},
        {"CR endings", "Ends\rQ,QTY\rW,Weight\r", true, 2, ATT_KindQty, "Ends"},
        {"CR LF endings", "Ends\r\nQ,qty\r\nW,weight\r\n", true, 2, ATT_KindQty, "Ends"},
        {"a first line of 80 characters", std::string(80, 'N') + "\nA,area\n", true, 1, ATT_KindArea,
         "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so the message about j from the first row cannot count for
        // a later one.
        testing_support::LogCapture log;
        std::unique_ptr<AttributeClass> d(BOM_ReadDefinition(writeFile(m_home.file("case.bom"), c.bytes)));
        ASSERT_EQ(d != nullptr, c.made) << c.what;
        if (!c.made) continue;
        EXPECT_EQ(d->fieldCount, c.fields) << c.what;
        EXPECT_EQ(d->Kind(0), c.firstKind) << c.what;
        EXPECT_STREQ(d->setName, c.name) << c.what;
        // Checked in both directions: the first row, the one with nine fields, must log the
        // message, and the other rows that yield a definition must not.
        EXPECT_EQ(log.contains("\"j\" is left out"), c.fields == 9) << c.what << ": the refused field is logged";
    }
    // Two failures with different results: a file with no usable field line gives null, while one
    // that cannot be opened gives an object with no fields and an empty name. Callers have to tell
    // them apart.
    std::unique_ptr<AttributeClass> missing(BOM_ReadDefinition(m_home.file("no such.bom")));
    ASSERT_NE(missing, nullptr) << "a file that cannot be opened gives an empty definition";
    EXPECT_EQ(missing->fieldCount, 0);
    EXPECT_STREQ(missing->setName, "");
}

TEST_F(BomTest, ShippedDefinitionsTogetherUseEveryKeyword)
{
    qozList definitions;
    BOM_InitDefaultList(definitions);
    ASSERT_EQ(definitions.Count(), 3);
    std::set<short> kinds;
    bool standard = false;
    for (AttributeClass* d : setsOf(definitions)) {
        standard = standard || std::string(d->setName).find("Standard") != std::string::npos;
        for (int32_t i = 0; i < d->fieldCount; ++i) kinds.insert(d->Kind(i));
    }
    EXPECT_TRUE(standard);
    // Walks the kinds as one numeric range, so a kind inserted between these two enumerators fails
    // here until a shipped definition uses it.
    for (short k = ATT_KindPerimeter; k <= ATT_KindMaterial; ++k) EXPECT_TRUE(kinds.count(k)) << "kind " << k;
    // Freed last, because the loop above reads the definitions through the list.
    BOM_FreeList(definitions);
}

TEST_F(BomTest, TenthAddIsRefused)
{
    AttributeClass set;
    // The same label is accepted nine times, so labels need not be unique. Add answers 1 when it
    // takes the field and 0 when it refuses, and a refusal leaves the count as it was.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(set.Add("f", ATT_KindFloat), 1);
    EXPECT_EQ(set.Add("tenth", ATT_KindFloat), 0);
    EXPECT_EQ(set.fieldCount, 9);
}

TEST_F(BomTest, RecordRoundTripsInEveryKind)
{
    auto d = definition("Parts", {{"Part", ATT_KindString}, {"Mass", ATT_KindWeight}, {"Qty", ATT_KindQty}});
    d->SetText(0, "Bracket");
    d->SetValue(1, 2.5);
    // 40000 is above 32767, the largest signed 16-bit value. Cut to a short it would come back as
    // -25536, which the text check below would show.
    d->SetValue(2, 40000);
    for (char kind : entity_testing::kAllKinds) {
        Stream s;
        ASSERT_EQ(d->WriteOther(s.get(), kind, 9), ENT_IO_DONE);
        // Writing leaves the stream at its end, so it has to go back to the start before the same
        // bytes can be read.
        s.rewind();
        AttributeClass read;
        ASSERT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE) << int(kind);
        EXPECT_EQ(read.CompareSame(d.get()), 1) << int(kind);
        EXPECT_STREQ(read.FieldText(0), "Bracket");
        EXPECT_EQ(read.Value(1), 2.5);
        char text[ATT_TextSlot];
        read.GetString(1, 2, text, sizeof text);
        EXPECT_STREQ(text, "40000") << "quantities are 32-bit";
    }
}

TEST_F(BomTest, StoredFieldCountBeyondTwentyIsReadIntoGrownArrays)
{
    AttributeClass big;
    big.SetSetName("Big");
    // Raised before the loop, since with the default capacity the tenth Add is refused. The object
    // that reads the record below keeps its default, so its arrays must grow from the stored count
    // alone.
    big.capacity = 40;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(big.Add(("f" + std::to_string(i)).c_str(), ATT_KindFloat), 1);
    big.SetValue(29, 29.0);
    for (char kind : entity_testing::kAllKinds) {
        Stream s;
        big.WriteOther(s.get(), kind, 9);
        s.rewind();
        AttributeClass read;
        ASSERT_EQ(read.ReadOther(s.get(), kind), ENT_IO_DONE);
        EXPECT_EQ(read.fieldCount, 30);
        // A lower bound only: how far the arrays grow beyond the 30 fields is left open.
        EXPECT_GE(read.Slots(), 30);
        // Index 29 is the last field, the first to be lost if the arrays or the read loop stop
        // short.
        EXPECT_STREQ(read.Label(29), "f29");
        EXPECT_EQ(read.Value(29), 29.0);
    }
}

TEST_F(BomTest, LabelLongerThanItsRecordIsRefusedAndTheRestOfTheDocumentRead)
{
    auto d = definition("Parts", {{"LabelX", ATT_KindString}});
    d->SetId(7);
    LineClass* after = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntListClass written;
    // The list takes over both entities here, hence release(); FreeList at the end of the test
    // deletes them.
    written.Insert(d.release());
    written.Insert(after);
    Stream s;
    ENTLIST_WriteEntities(s.get(), 2, written, 9);
    std::string bytes = s.bytes();
    // The set is named Parts, so this text is found at the label. The two bytes before it hold its
    // length, 6 as written.
    const size_t at = bytes.find("LabelX");
    ASSERT_NE(at, std::string::npos);
    // The label's length (a big-endian short before it) now runs past the record.
    bytes[at - 2] = 0x70;
    // Together the two bytes now read 0x7000, a length of 28672 for a six-character label.
    bytes[at - 1] = 0x00;
    Stream damaged;
    Stream::fill(damaged, bytes);
    testing_support::LogCapture log;
    std::vector<std::unique_ptr<EntData>> read;
    ENTLIST_ReadEntityRecords(damaged.get(), 2, read);
    EXPECT_TRUE(log.contains("Attribute set refused")) << log.all();
    bool lineRead = false;
    // An entry may be null, so that is tested before the type is read.
    for (const auto& e : read) lineRead = lineRead || (e != nullptr && e->m_flags.type == ENT_LINE);
    EXPECT_TRUE(lineRead) << "the entity after the refused set is read";
    written.FreeList(1);
}

TEST_F(BomTest, NameAndLabelsLongerThanTheirSlotsAreCut)
{
    AttributeClass set;
    const std::string longName(300, 'n');
    set.SetSetName(longName.c_str());
    // 59 characters and the terminating zero fill 60 bytes; likewise the label below fills 256
    // with 255 characters.
    EXPECT_EQ(std::strlen(set.setName), 59u);
    set.Add(std::string(400, 'l').c_str(), ATT_KindString);
    EXPECT_EQ(std::strlen(set.Label(0)), 255u);
}

TEST_F(BomTest, HugeNumbersPrintWithinTheirBuffer)
{
    auto d = definition("Parts", {{"Big", ATT_KindFloat}});
    // Written out with six decimals this number takes 308 characters: 301 digits, the point and
    // six zeros.
    d->SetValue(0, 1e300);
    char text[ATT_TextSlot];
    ASSERT_EQ(d->GetString(1, 0, text, sizeof text), 1);
    EXPECT_LT(std::strlen(text), sizeof text);
    char tiny[8];
    // Text that does not fit is cut, not refused: the result is still 1, and eight bytes hold
    // seven characters and the terminating zero.
    ASSERT_EQ(d->GetString(1, 0, tiny, sizeof tiny), 1);
    EXPECT_EQ(std::strlen(tiny), 7u);
    // Numbers that compare equal print alike, so identical items fill
    // their column alike.
    d->SetValue(0, -0.0);
    ASSERT_EQ(d->GetString(1, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "0.000000");
}

TEST_F(BomTest, SetsDifferingOnlyInComputedFieldsAreOneItem)
{
    // The case table refers to these fields by position: Item 0, Part 1, Mass 2, Qty 3, Total 4.
    auto d = definition("Parts", {{"Item", ATT_KindIndex}, {"Part", ATT_KindString}, {"Mass", ATT_KindFloat},
                                  {"Qty", ATT_KindQty}, {"Total", ATT_KindSum}});
    struct Case {
        const char* what;
        long field;
        double other;
        bool same;
    } cases[] = {
        {"a quantity", 3, 7, true},
        {"a sum", 4, 99, true},
        {"an index", 0, 5, true},
        {"a float by a hair", 2, 2.0 + 1e-12, false},
    };
    for (const Case& c : cases) {
        // Both sets start from the same values and differ in one field. Slot 1 belongs to the
        // string field, whose text comes from the last argument of attach.
        std::vector<double> a = {0, 0, 2.0, 0, 0}, b = a;
        b[static_cast<size_t>(c.field)] = c.other;
        AttributeClass* first = attach(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), *d, a, {"", "Pin"});
        AttributeClass* second = attach(line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)), *d, b, {"", "Pin"});
        qozList parts, sets;
        BOM_Compute("parts", 0, true, parts, sets);
        ASSERT_EQ(sets.Count(), 2) << c.what << ": names compare without case";
        EXPECT_EQ(first->bomMark, 0) << c.what;
        // The first set of an item keeps mark 0 and a repeat gets 1. The float row expects 0 for
        // both, because values are compared exactly, without a tolerance.
        EXPECT_EQ(second->bomMark, c.same ? 1 : 0) << c.what;
        EXPECT_EQ(first->Value(3), c.same ? 2 : 1) << c.what;
        // Computed fields are overwritten, whatever they held. In the index row the second set
        // starts with 5 and ends with 1, the number of the item it shares; in the float row it
        // becomes item 2.
        EXPECT_EQ(second->Value(0), c.same ? 1 : 2) << c.what << ": item numbers";
        // Empties the drawing for the next row, which would otherwise gather four sets instead of
        // two. The pointers first and second are dead from here on.
        list.FreeList(1);
    }
}

TEST_F(BomTest, WithoutQuantityFieldNothingIsMarked)
{
    auto d = definition("Parts", {{"Part", ATT_KindString}, {"Item", ATT_KindIndex}});
    AttributeClass* a = attach(line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), *d, {}, {"Pin"});
    AttributeClass* b = attach(line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)), *d, {}, {"Pin"});
    qozList parts, sets;
    BOM_Compute("Parts", 0, true, parts, sets);
    // The two sets are identical, yet with no quantity field they are not merged: they get item
    // numbers 1 and 2 instead of sharing 1.
    EXPECT_EQ(a->bomMark + b->bomMark, 0);
    EXPECT_EQ(a->Value(1), 1);
    EXPECT_EQ(b->Value(1), 2);
}

TEST_F(BomTest, SumsMultiplyTheFieldBeforeThemByTheQuantity)
{
    SolidClass* parts[3];
    for (SolidClass*& s : parts) {
        s = solid(test_bodies::box(2, 3, 4));
        s->data.density = 0.5;
    }
    // Qty stands after the sum, so the count must be known before the sum is worked out, whatever
    // the field order. Each box weighs 2 * 3 * 4 * 0.5 = 12, and three of them make 36.
    auto d = definition("Mass", {{"Weight", ATT_KindWeight}, {"Total", ATT_KindSum}, {"Qty", ATT_KindQty}});
    for (SolidClass* s : parts) attach(s, *d);
    auto first = definition("First", {{"Total", ATT_KindSum}, {"Qty", ATT_KindQty}});
    // A second set on the same part, under another name, so each BOM_Compute call picks its sets
    // by name.
    AttributeClass* kept = attach(parts[0], *first, {12.5});
    qozList found, sets;
    BOM_Compute("Mass", 0, false, found, sets);
    ASSERT_EQ(sets.Count(), 3);
    AttributeClass* set = setsOf(sets)[0];
    EXPECT_NEAR(set->Value(0), 24 * 0.5, 1e-9);
    EXPECT_NEAR(set->Value(1), 3 * 24 * 0.5, 1e-9);
    char shown[ATT_TextSlot];
    set->GetString(1, 1, shown, sizeof shown);
    EXPECT_STREQ(shown, "36.000000") << "a sum is shown unconverted";
    BOM_Compute("First", 0, false, found, sets);
    EXPECT_EQ(kept->Value(0), 12.5) << "a sum in the first place keeps its stored value";
}

TEST_F(BomTest, GeometricValuesMatchTheirClosedForms)
{
    SolidClass* box = solid(test_bodies::box(2, 3, 4));
    SolidClass* cylinder = solid(test_bodies::cylinder());
    auto solids = definition("Solid", {{"V", ATT_KindVolume}, {"A", ATT_KindArea}, {"X", ATT_KindCGX},
                                       {"Y", ATT_KindCGY}, {"Z", ATT_KindCGZ}});
    AttributeClass* boxSet = attach(box, *solids);
    AttributeClass* cylinderSet = attach(cylinder, *solids);

    // A rectangle 3 x 2 and an L of two bars, each a group of lines.
    const auto outline = [&](std::vector<Pt3D> corners) {
        auto* g = new GroupClass();
        list.Insert(g);
        // The modulo joins the last corner back to the first, so the outline is closed.
        for (size_t i = 0; i < corners.size(); ++i)
            GROUP_AddMember(g, line(corners[i], corners[(i + 1) % corners.size()]));
        return g;
    };
    EntData* rectangle = outline({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(0, 2, 0)});
    // Split into bars of 4 x 1 and 1 x 2, the area is 4 + 2 = 6. The centroid is x = (4 * 2 + 2 *
    // 0.5) / 6 = 1.5 and y = (4 * 0.5 + 2 * 2) / 6 = 1.
    EntData* profile = outline({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 3, 0),
                                Pt3D(0, 3, 0)});
    auto flat = definition("Flat", {{"P", ATT_KindPerimeter}, {"A", ATT_KindArea}, {"X", ATT_KindCGX},
                                    {"Y", ATT_KindCGY}});
    AttributeClass* rectangleSet = attach(rectangle, *flat);
    AttributeClass* profileSet = attach(profile, *flat);
    for (EntData* e : {static_cast<EntData*>(box), static_cast<EntData*>(cylinder), rectangle, profile})
        BOM_UpdateEntityDrivenTypes(e);

    const double pi = std::acos(-1.0);
    const struct {
        const char* what;
        double value, expected;
    } checks[] = {
        {"box volume", boxSet->Value(0), 24},
        {"box area", boxSet->Value(1), 2 * (6 + 8 + 12)},
        {"box centre x", boxSet->Value(2), 1},
        {"box centre y", boxSet->Value(3), 1.5},
        {"box centre z", boxSet->Value(4), 2},
        {"cylinder volume", cylinderSet->Value(0), pi * 25 * 20},
        {"cylinder area", cylinderSet->Value(1), 2 * pi * 25 + 2 * pi * 5 * 20},
        {"rectangle perimeter", rectangleSet->Value(0), 10},
        {"rectangle area", rectangleSet->Value(1), 6},
        {"L perimeter", profileSet->Value(0), 14},
        {"L area", profileSet->Value(1), 6},
        {"L centroid x", profileSet->Value(2), 1.5},
        {"L centroid y", profileSet->Value(3), 1.0},
    };
    // The tolerance scales with the expected value, so a check expecting 0 would allow no error at
    // all and would need a tolerance of its own.
    for (const auto& c : checks) EXPECT_NEAR(c.value, c.expected, 1e-6 * std::fabs(c.expected)) << c.what;
}

TEST_F(BomTest, ViewCurveTakesItsValuesFromItsSolidButKeepsItsOwnSets)
{
    // The view's exact hidden lines made at once, not in the background.
    struct Foreground {
        Foreground() { AUXVIEW_SetBackgroundRefinement(false); }
        // A destructor, so that the setting is restored even when an ASSERT leaves the test early.
        // Pending refinements are cancelled before background work is allowed again.
        ~Foreground()
        {
            AUXVIEW_CancelRefinements();
            AUXVIEW_SetBackgroundRefinement(true);
        }
    } foreground;
    SolidClass* box = solid(test_bodies::box(2, 3, 4));
    box->SetMaterialId(1);
    // Answers "Steel" only for a solid with material 1. The curve can therefore get that text only
    // if its solid, not the curve itself, is passed to the hook.
    BOM_Hooks().materialName = [](EntData* e, char* name, char* category) {
        const bool steel = e != nullptr && e->m_flags.type == ENT_SOLID && static_cast<SolidClass*>(e)->GetMaterialId() == 1;
        std::snprintf(name, 64, "%s", steel ? "Steel" : "");
        std::snprintf(category, 32, "%s", steel ? "Metals" : "");
    };
    AuxViewClass* view = frame(100, 600, 500, 200);
    view->m_flags.SetSubType(AUXVIEW_Standard);
    view->view->MakeView(Pt3D(105, 105, 105), Pt3D(1, 1.5, 2), Pt3D(0, 0, 1));
    view->lineMode = 7;
    view->shadeMode = 0;
    const unsigned char options[5] = {255, 255, 0, 0, 0};
    std::memcpy(view->hlOptions, options, sizeof options);
    // The link has to exist before Regen, which draws the view from its linked parents.
    LINK_AddPCLink(box, view, LINK_AUXVIEW_PARENT, 0, 2);
    ASSERT_EQ(view->Regen(1), 1);
    qozList generated;
    view->GetChildren(LINK_AUXVIEW_CHILD, &generated);
    ASSERT_GT(generated.Count(), 0);
    EntData* curve = LINK_ListEntity(&generated, 0);
    ASSERT_NE(curve->m_flags.owningViewId, 0);

    auto d = definition("Seen", {{"A", ATT_KindArea}, {"X", ATT_KindCGX}, {"Y", ATT_KindCGY}, {"Z", ATT_KindCGZ},
                                 {"M", ATT_KindMaterial}});
    AttributeClass* own = attach(curve, *d);
    AttributeClass* solids = attach(box, *d);
    // Only the curve is updated. The box carries a set of the same definition, and its values
    // staying empty shows that the update wrote to the curve's set alone.
    BOM_UpdateEntityDrivenTypes(curve);
    const struct {
        const char* what;
        double value, expected;
    } checks[] = {{"area", own->Value(0), 52}, {"centre x", own->Value(1), 1}, {"centre y", own->Value(2), 1.5},
                  {"centre z", own->Value(3), 2}};
    for (const auto& c : checks) EXPECT_NEAR(c.value, c.expected, 1e-6 * c.expected) << c.what << " of the solid";
    EXPECT_STREQ(own->FieldText(4), "Steel");
    EXPECT_EQ(solids->Value(0), 0) << "the solid's own set is not the curve's";
    EXPECT_STREQ(solids->FieldText(4), "");
}

TEST_F(BomTest, PartsAreListedOnceAndHiddenOnesOnlyThroughAView)
{
    auto d = definition("Parts", {{"Part", ATT_KindString}});
    // Four lines, of which one is listed directly: the others are kept out by the shown flag, by
    // their owner kind and by a layer that is switched off.
    LineClass* direct = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* hidden = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    hidden->m_flags.shown = 0;
    LineClass* member = line(Pt3D(0, 2, 0), Pt3D(1, 2, 0));
    member->SetOwnerKind(2);
    // A layer of its own, switched off.
    LayerClass layers(1, nullptr);
    // Puts the local layer table in the global pointer for this test. Declared after layers, it is
    // destroyed first, so the old table is back before the local one goes.
    struct Layers {
        LayerClass* old = layerlist;
        explicit Layers(LayerClass* now) { layerlist = now; }
        ~Layers() { layerlist = old; }
    } inUse(&layers);
    const uint16_t off = layers.AddLayerUser("Off", 0, 0);
    layers.SetVisible(off, 0);
    ASSERT_FALSE(layers.IsVisible(off)) << off;
    LineClass* unseen = line(Pt3D(0, 3, 0), Pt3D(1, 3, 0));
    unseen->SetLayerId(off);
    // Checks the setup: without this, a line left out for another reason could pass for one left
    // out by its layer.
    ASSERT_FALSE(unseen->CheckFlags()) << unseen->LayerId();
    const EntData* all[] = {direct, hidden, member, unseen};
    for (const EntData* e : all) attach(const_cast<EntData*>(e), *d);
    qozList parts;
    BOM_MakeEntityList("Parts", parts, 1);
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts.Data(0), direct);

    AuxViewClass* view = frame(100, 600, 500, 200);
    // The direct line can now be reached on its own and through the view, which is where a double
    // entry could arise.
    for (const EntData* e : all) LINK_AddPCLink(const_cast<EntData*>(e), view, LINK_AUXVIEW_PARENT, 0, 2);
    BOM_MakeEntityList("Parts", parts, 0);
    EXPECT_EQ(parts.Count(), 4) << "through the view, each once";
    // The same list drops from 4 entries to 1, so the call refills it and does not append.
    BOM_MakeEntityList("Parts", parts, 1);
    EXPECT_EQ(parts.Count(), 1) << "views count only while one is edited";
}

TEST_F(BomTest, FortyThousandIdenticalPartsAreOneItemOfThatQuantity)
{
    auto d = definition("Parts", {{"Part", ATT_KindString}, {"Qty", ATT_KindQty}, {"Item", ATT_KindIndex}});
    for (int i = 0; i < 40000; ++i) attach(line(Pt3D(i, 0, 0), Pt3D(i, 1, 0)), *d, {}, {"Pin"});
    qozList parts, sets;
    BOM_Compute("Parts", 0, true, parts, sets);
    // Repeats stay in the list; they are marked, not removed, so the count is of sets and not of
    // items.
    ASSERT_EQ(sets.Count(), 40000);
    char text[ATT_TextSlot];
    setsOf(sets)[0]->GetString(1, 1, text, sizeof text);
    EXPECT_STREQ(text, "40000");
    EXPECT_EQ(setsOf(sets)[39999]->Value(2), 1);
    AttributeClass* first = nullptr;
    // Started from the sixth set, the search still counts the whole list, the set itself included,
    // and hands back the earliest match.
    EXPECT_EQ(FindSame(setsOf(sets)[5], sets, &first), 40000);
    EXPECT_EQ(first, setsOf(sets)[0]);
}

TEST_F(BomTest, CopiesOfPartsGetCopiesOfTheirSets)
{
    auto d = definition("Parts", {{"Part", ATT_KindString}});
    LineClass* from = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    attach(from, *d, {}, {"Pin"});
    LineClass* to = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    BOM_CopyAttributes(from, to, 0);
    EXPECT_EQ(BOM_FirstSet(to, "Parts"), nullptr) << "only with associativity";
    associative = true;
    BOM_CopyAttributes(from, to, 0);
    AttributeClass* copied = BOM_FirstSet(to, "Parts");
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied->FieldText(0), "Pin");
    // The copy is a separate object, so a later change to one part's set does not reach the
    // other's.
    EXPECT_NE(copied, BOM_FirstSet(from, "Parts"));
}

TEST_F(BomTest, SubNameTellsTheSetAndItsId)
{
    AttributeClass unnamed;
    unnamed.SetId(12);
    char buffer[64];
    // With 1 as the last argument the id is appended, here 12 after the underscore; the call below
    // passes 0 and gets no id.
    EXPECT_EQ(std::string(unnamed.GetSubName(buffer, sizeof buffer, 1)), ISTR_Text(3609) + " 0_12");
    auto named = definition("Parts", {});
    // A null buffer of size 0 is accepted, and the text is then taken from the return value.
    EXPECT_EQ(std::string(named->GetSubName(nullptr, 0, 0)), "Parts " + ISTR_Text(4696));
}

}  // namespace
