// The material editor's argument pages, on a colour prototype of the
// test's own added to the shipped shaders and fix-up file: the event
// rules of the sliders, ranges and their texts, units, colour names,
// points, the picture list and the nested editor.
#include "editor_testing.h"

#include <filesystem>
#include <fstream>

#include "base/prefs.h"
#include "base/units.h"
#include "render/dialogs/choice_pages.h"
#include "render/dialogs/colour_page.h"
#include "render/dialogs/coordinate_pages.h"
#include "render/dialogs/number_pages.h"
#include "render/dialogs/shader_page.h"
#include "render_engine/render_engine.h"
#include "support/scoped_prefs.h"
#include "ui/file_dialog.h"

using namespace editor_testing;
namespace fs = std::filesystem;

namespace {

// Opens the material editor on a private copy of the shader files with one extra prototype, then
// works its argument pages through control events. SetUp writes the copies, points the engine at
// them and builds the editor; a test shows one argument, moves or types into its controls, and
// reads the result back. Edits land in the editor's working shader, and the material it was opened
// on changes when OK is pushed. Tests that need millimetres set the unit before showing an
// argument, because the fields are filled when the page appears.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The prototype of the tests: an argument of each shape the pages edit.
// Integer bounds are kept as 32-bit values, so the unsigned maximum
// 3000000000 is written as its 32-bit pattern.
constexpr const char* kTestingPrototype = R"(
[Color.testing]
colour = COLOR | 1 1 1 | range 0 1 0 1 0 1
scale = DFLOAT | 1 | range 0 ~0
free = SFLOAT | 0 | range ~0 ~0
part = SFLOAT | 0.5 | range 0 1
count = INT32 | 3 | range 1 8
fixed = INT32 | 5 | range 5 5
big = UINT32 | 7 | range 0 -1294967296
choice = ENUM | 1 | list 1 2 3 4 5 6 7 8 9 10 11 12
flag = BOOLEAN | 1
where = POINT | 1 2 3 | range -100 100 -100 100 -100 100
file name = STRING |
inner = SHADER | Color.plain
hollow = SHADER | TextureSpace
up = VECTOR | 0 1 0 | range -1 1 -1 1 -1 1
box = BOUNDS | 0 0 0 1 2 3
)";

// Gives the twelve values of the "choice" argument their names. Each has 36 or 37 characters, so
// joined with commas they take 457, well beyond the 255 a help list may have. The leading line end
// keeps the section header on a line of its own.
std::string choiceNames()
{
    std::string names = "\n[Color.testing.choice]\n";
    for (int i = 1; i <= 12; ++i) names += std::to_string(i) + "=A rather long name for item number " + std::to_string(i) + "\n";
    return names;
}

// Holds one editor on the colour shader "testing" for the length of a test, with short helpers to
// reach its controls and its working shader.
class PagesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        const std::string registry = home.file("shaders/ShaderRegistry.ini");
        const std::string fix = home.file("shaders/RenderFix.ini");
        // The shipped registry is only read; the extended copy goes into the test's home folder.
        library_testing::writeFile(registry, slurp(render_testing::kRegistry) + kTestingPrototype);
        std::string fixText = slurp(render_testing::kFixFile);
        const std::string included = "[Included Shaders]\n";
        // An ini entry belongs to the header above it, so the line is inserted directly after the
        // header and not at the end of the file.
        fixText.insert(fixText.find(included) + included.size(), "Color.testing=TRUE\n");
        // The names open a section of their own and can therefore be appended.
        library_testing::writeFile(fix, fixText + choiceNames());
        engine::setRegistryPath(registry);
        SHADER_SetFixFilePath(fix);
        // Cleared once both paths are set, so that shaders are looked up in the new files and not
        // among those already loaded.
        ShaderMgr.Clear();
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        // The type exists in the registry copy alone, so success here also shows that the copy is
        // in use.
        ASSERT_EQ(material.SetShader(SHADER_Color, "testing"), 1);
        // The editor is given the material's address, so the material must have its shader first
        // and must outlive the editor.
        editor = std::make_unique<RMD>(&material, nullptr, nullptr, 1, 0);
        init(*editor);
    }
    // The editor goes first, while the registry it was opened on is still set. The file dialog
    // hook is cleared because a test may leave in it a lambda that refers to one of its local
    // variables.
    void TearDown() override
    {
        editor.reset();
        FILEDLG_Hooks().onShown = nullptr;
        engine::setRegistryPath(render_testing::kRegistry);
        EditorTest::TearDown();
    }
    RMD& d() { return *editor; }
    // This is the shader being edited, not the one in the material; the two differ until OK.
    qozShader& work() { return *d().GetWorkShader(); }
    void show(const char* argument) { choose(d(), SHADER_Color, "testing", argument); }
    // The reference is taken without a check, so the id must be that of a slider on the editor.
    qozSliderControl& slider(unsigned id) { return *dynamic_cast<qozSliderControl*>(d().FindControl(id)); }
    double sliderValue(unsigned id)
    {
        double v = 0;
        slider(id).GetValue(v);
        return v;
    }
    double real(const char* name)
    {
        double v = -1;
        work().GetArg(name, v);
        return v;
    }
    // The start value of -1 lies outside the 1 to 8 of "count", so a value that was never read
    // cannot pass for a stored one.
    int whole(const char* name)
    {
        int v = -1;
        work().GetArg(name, v);
        return v;
    }
    // Parses the text on screen, so the result is in the unit the field shows, which for a length
    // may differ from the stored inches. A field without a number makes stod throw.
    double number(unsigned field) { return std::stod(fieldText(d(), field)); }

    // Declared before the editor, so it is destroyed after it.
    qozRenderMaterial material{""};
    std::unique_ptr<RMD> editor;
    std::string textures;
};

} // namespace

// Two kinds of slider movement are told apart by the reason of the event that comes before the
// change event: a thumb step writes the argument, an arrow or page click only updates the field.
TEST_F(PagesTest, TheFloatThumbWritesAtEachStepArrowsAndPagesOnlyAtTheNextCommit)
{
    show("free");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Float);
    const unsigned S = FloatCtlPage::kSlider, F = FloatCtlPage::kField;
    // A thumb step: moved, dropped, changed.
    slider(S).SetValue(300.0);
    for (short reason : {EVT_SLIDER_VALDRAG, EVT_SLIDER_PAGE_VALDROP, EVT_SLIDER_VALCHANGE}) slide(d(), S, reason);
    // The stored value is compared closely with what the slider reports and only loosely with the
    // 300 asked for.
    EXPECT_NEAR(real("free"), sliderValue(S), 1e-3);
    EXPECT_GT(real("free"), 250);
    // Kept as the reference: none of the clicks below may change the argument from this value.
    const double dropped = real("free");
    struct Click {
        const char* what;
        short reason;
    };
    const Click clicks[] = {{"arrow", EVT_SLIDER_STEP_RIGHTDN}, {"page", EVT_SLIDER_PAGE_LEFTUP},
                            {"maximum", EVT_SLIDER_VAL_MAX}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        slider(S).SetValue(-200.0);
        slide(d(), S, c.reason);
        // The same change event that ended the thumb step must not write here, because an arrow or
        // page event came before it.
        slide(d(), S, EVT_SLIDER_VALCHANGE);
        EXPECT_NEAR(number(F), sliderValue(S), 1e-3) << "the field shows it";
        EXPECT_DOUBLE_EQ(real("free"), dropped) << "not written yet";
    }
    type(d(), F, "12.5");
    EXPECT_NEAR(real("free"), 12.5, 1e-6) << "a typed change writes";
    slider(S).SetValue(-400.0);
    // Leaves a value near -400 in the field but not in the argument, so that OK has something
    // pending to write.
    slide(d(), S, EVT_SLIDER_STEP_LEFTUP);
    push(d(), SYS_OID_OK);
    double confirmed = 0;
    // Read from the material and not from the working shader, since OK has to carry the value all
    // the way there.
    material.GetShader(SHADER_Color)->GetArg("free", confirmed);
    EXPECT_NEAR(confirmed, number(F), 1e-3) << "OK writes the shown value";
}

TEST_F(PagesTest, RealRangesTheirTextsAndUnits)
{
    const std::string unbounded = text(2852);
    ASSERT_FALSE(unbounded.empty());
    show("free");
    double lo = 0, hi = 0;
    // A slider needs finite ends, so an argument without limits gets -1000 to 1000, while the help
    // text still calls it unbounded.
    slider(FloatCtlPage::kSlider).GetMinMax(lo, hi);
    EXPECT_DOUBLE_EQ(lo, -1000);
    EXPECT_DOUBLE_EQ(hi, 1000);
    const std::string open = "-" + unbounded + " to +" + unbounded;
    EXPECT_EQ(help(d()), text(2851) + ": " + open + " - Hint: " + open) << "the range and the recommended one";

    show("part");
    slider(FloatCtlPage::kSlider).GetMinMax(lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(hi, 1) << "the slider spans the recommended range";
    EXPECT_NE(help(d()).find("Hint"), std::string::npos);
    // The field accepts any number and the limit is applied on storing: 7 becomes 1 and -3 becomes
    // 0.
    type(d(), FloatCtlPage::kField, "7");
    EXPECT_DOUBLE_EQ(real("part"), 1.0) << "a typed value beyond the range is stored clamped";
    type(d(), FloatCtlPage::kField, "-3");
    EXPECT_DOUBLE_EQ(real("part"), 0.0);

    // A length, in a document measured in millimetres.
    testing_support::ScopedPrefs scoped;
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    show("scale");
    // Lengths share the page of the other real numbers; the subtype is what marks the value as one
    // to convert.
    EXPECT_EQ(dynamic_cast<FloatCtlPage*>(d().Page(ShArgPageKind::Float))->SubType(), unsigned(kSubFloatLength));
    // The stored default of 1 inch is shown as 25.4 millimetres, and the typed 50.8 is divided by
    // 25.4 to give 2.
    EXPECT_NEAR(number(FloatCtlPage::kField), 25.4, 1e-6);
    type(d(), FloatCtlPage::kField, "50.8");
    EXPECT_NEAR(real("scale"), 2.0, 1e-9) << "stored in inches";
}

// Here arrows and page clicks write at once, unlike on the page for real numbers, and no change
// event has to follow.
TEST_F(PagesTest, IntegerPagesWriteAtEveryMovementWithinTheirRange)
{
    show("count");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Int);
    const unsigned S = IntCtlPage::kSlider, F = IntCtlPage::kField;
    EXPECT_EQ(help(d()), text(2851) + ": 1 to 8");
    struct Move {
        const char* what;
        unsigned short to;
        short reason;
    };
    // Starting from 3, the values go 4, 7, 2, 1. Each differs from the one before, so a movement
    // that wrote nothing would show.
    const Move moves[] = {{"arrow", 4, EVT_SLIDER_STEP_RIGHTDN}, {"page", 7, EVT_SLIDER_PAGE_RIGHTDN},
                          {"drag", 2, EVT_SLIDER_VALDRAG}, {"minimum", 1, EVT_SLIDER_VAL_MIN}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        slider(S).SetValue(m.to);
        slide(d(), S, m.reason);
        EXPECT_EQ(whole("count"), m.to);
        EXPECT_EQ(fieldText(d(), F), std::to_string(m.to));
    }
    type(d(), F, "40");
    EXPECT_EQ(whole("count"), 8) << "clamped to the range";
    type(d(), F, "-2");
    EXPECT_EQ(whole("count"), 1);

    show("fixed");
    // The range from 5 to 5 has no width, yet the increments must stay at 1 and 2 and not shrink
    // to 0.
    EXPECT_EQ(slider(S).GetStepIncr(), 1);
    EXPECT_EQ(slider(S).GetPageIncr(), 2);

    show("big");
    EXPECT_EQ(help(d()), text(2851) + ": 0 to 3000000000") << "an unsigned limit shown unsigned";
    // 2500000000 lies above the signed 32-bit maximum of 2147483647, so it also shows that the
    // text is not read as a signed number.
    type(d(), F, "2500000000");
    // The variable's type selects the unsigned reading of the argument.
    unsigned big = 0;
    work().GetArg("big", big);
    EXPECT_EQ(big, 2500000000u) << "no 16-bit reading";
}

// The help list is limited to 255 characters. Names that no longer fit are replaced by dots, and a
// first name that nearly fills the list alone is closed with a "<" instead.
TEST_F(PagesTest, EnumerationsListTheirNamesAndALongListEndsWithDots)
{
    struct Case {
        std::vector<std::string> names;
        std::string list;
    };
    // Four names of 60 with three separators make 246 characters; a fifth would make 308, so the
    // list stops after the fourth and adds the dots. With a first name of 252, the separator and
    // "yy" would reach 256, one too many. A first name of 254 is itself cut to 253 before the "<".
    const std::string n60(60, 'n');
    const Case cases[] = {
        {{"a", "b"}, "a, b"},
        {{n60, n60, n60, n60, n60}, n60 + ", " + n60 + ", " + n60 + ", " + n60 + "..."},
        {{std::string(252, 'x'), "yy"}, std::string(252, 'x') + "<"},
        {{std::string(254, 'x'), "yy"}, std::string(253, 'x') + "<"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RMD_EnumHelpList(c.names), c.list);
        EXPECT_LE(RMD_EnumHelpList(c.names).size(), 255u);
    }
    show("choice");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Enum);
    EXPECT_EQ(items(d(), EnumCtlPage::kList).size(), 12u);
    EXPECT_EQ(current(d(), EnumCtlPage::kList), "A rather long name for item number 1");
    const std::string shown = help(d());
    // Only the end is checked, because where the list breaks off depends on the lengths of the
    // names.
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The index counts from 0 and the values of this enumeration from 1, so item 4 stands for
    // value 5.
    select(d(), EnumCtlPage::kList, 4u);
    unsigned value = 0;
    work().GetEnum("choice", value);
    EXPECT_EQ(value, 5u);
}

TEST_F(PagesTest, AColourByNameOrTypedAndAComponentOutOfRangeRefused)
{
    show("colour");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Color);
    const std::vector<std::string> names = items(d(), ColorCtlPage::kNames);
    ASSERT_EQ(names.size(), 256u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "in byte order of the names";
    EXPECT_EQ(current(d(), ColorCtlPage::kNames), "White");
    const auto red = std::find(names.begin(), names.end(), "Red");
    ASSERT_NE(red, names.end());
    int written = 0;
    // Cleared first, so that the flag read after the selection can only have been set by it.
    d()._SetNeedsUpdate(0);
    select(d(), ColorCtlPage::kNames, unsigned(red - names.begin()));
    written += d().NeedsUpdate() ? 1 : 0;
    RGB8 c{};
    work().GetArg("colour", c);
    EXPECT_EQ(c, (RGB8{255, 0, 0}));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(fieldText(d(), ColorCtlPage::kRedField), "255");
    EXPECT_EQ(fieldText(d(), ColorCtlPage::kGreenField), "0");

    type(d(), ColorCtlPage::kGreenField, "17");
    work().GetArg("colour", c);
    EXPECT_EQ(c, (RGB8{255, 17, 0}));
    EXPECT_EQ(current(d(), ColorCtlPage::kNames), "<none>") << "an unnamed colour selects no name";

    type(d(), ColorCtlPage::kBlueField, "256");
    work().GetArg("colour", c);
    EXPECT_EQ(c, (RGB8{255, 17, 0})) << "256 is no component (and not 0)";

    // A thumb step of the blue slider writes it.
    slider(ColorCtlPage::kBlueSlider).SetValue(static_cast<unsigned short>(64));
    // A thumb step arrives as drag, drop and change, in this order. Red and green must keep the
    // values set above while blue goes from 0 to 64.
    for (short reason : {EVT_SLIDER_VALDRAG, EVT_SLIDER_PAGE_VALDROP, EVT_SLIDER_VALCHANGE})
        slide(d(), ColorCtlPage::kBlueSlider, reason);
    work().GetArg("colour", c);
    EXPECT_EQ(c, (RGB8{255, 17, 64}));
}

TEST_F(PagesTest, BooleansAndPointsInAMillimetreDocument)
{
    show("flag");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Bool);
    auto* yes = dynamic_cast<qozRadioBtnControl*>(d().FindControl(BoolCtlPage::kTrue));
    EXPECT_TRUE(yes->IsChecked());
    // The hit event is sent by hand for the "false" button; the page has to store the value and
    // also uncheck the other button of the pair.
    qozEvent click(EVT_RADIOBTN_HIT, EVTGRP_RADIOBTN, d().FindControl(BoolCtlPage::kFalse));
    d().SysDispatchEvent(&d(), BoolCtlPage::kFalse, click);
    // Starts at 1, so the 0 expected below must have been read from the shader.
    short flag = 1;
    work().GetBool("flag", flag);
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(yes->IsChecked());

    testing_support::ScopedPrefs scoped;
    // Set before the page is shown, so that its fields are filled in millimetres.
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    show("where");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Point);
    // The default point 1 2 3 is stored in inches: x shows as 25.4 and z as 3 times 25.4, which is
    // 76.2.
    EXPECT_NEAR(number(PointCtlPage::kX), 25.4, 1e-6);
    EXPECT_NEAR(number(PointCtlPage::kZ), 76.2, 1e-6);
    EXPECT_NE(help(d()).find("to"), std::string::npos);
    // 254 millimetres are 10 inches. The x coordinate is checked as well, since storing one field
    // must not convert the others a second time.
    type(d(), PointCtlPage::kY, "254");
    Pt3D p;
    work().GetPt3D("where", p);
    EXPECT_NEAR(p.x, 1, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9) << "taken in millimetres, stored in inches";
}

TEST_F(PagesTest, ThePictureListOffersRealPicturesAndSelectsTheFileOfAFullPath)
{
    // Every file holds just an "x", so the names alone decide what is listed. In "photo.jpg.bak"
    // the picture extension is not the last one, which keeps it out.
    for (const char* name : {"wood.jpg", "Brick.bmp", "photo.jpg.bak", "notes.txt"}) std::ofstream(textures + name) << "x";
    // Set before the page is shown, because the page picks its list item from the argument's
    // current value.
    work().SetArg("file name", (textures + "wood.jpg").c_str());
    show("file name");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::String);
    EXPECT_EQ(items(d(), StringCtlPage::kList), (std::vector<std::string>{"Brick.bmp", "wood.jpg", text(5332)}));
    EXPECT_EQ(current(d(), StringCtlPage::kList), "wood.jpg");

    // The list shows bare file names; the folder is put back in front when the choice is stored.
    select(d(), StringCtlPage::kList, std::string("Brick.bmp"));
    char value[256] = "";
    work().GetArg("file name", value, sizeof value);
    EXPECT_EQ(std::string(value), textures + "Brick.bmp");

    // Adding a file, the choice cancelled: nothing changes.
    int shown = 0;
    // The hook closes the file dialog itself, so no steps are queued for it. It refers to a local
    // counter and must not be called after this test; TearDown removes it.
    FILEDLG_Hooks().onShown = [&shown](qozFileDialogC& dialog) {
        ++shown;
        dialog.Cancel();
    };
    answer({});
    // The selection of Brick.bmp above may have set the flag, so it is cleared before the
    // cancelled choice.
    d()._SetNeedsUpdate(0);
    // The last entry is not a picture but the command that opens the file dialog.
    select(d(), StringCtlPage::kList, text(5332));
    EXPECT_EQ(shown, 1);
    work().GetArg("file name", value, sizeof value);
    EXPECT_EQ(std::string(value), textures + "Brick.bmp");
    EXPECT_FALSE(d().NeedsUpdate());
}

TEST_F(PagesTest, ANestedEditorsOkPutsTheEditedShaderIntoTheArgument)
{
    show("inner");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Shader);
    EXPECT_EQ(help(d()), text(2868)) << "a colour shader";
    // Cancel runs first: it has to leave "plain" in place, and the second pass then starts from
    // the same argument and changes it with OK.
    for (short result : {0, 1}) {
        SCOPED_TRACE(result);
        // The nested editor, run modally: another type, then OK or Cancel.
        answer({[](qozDialog& nested) {
                    auto& editor = static_cast<RMD&>(nested);
                    EXPECT_EQ(editor.ClassId(), unsigned(SHADER_Color));
                    select(editor, RMD::kTypesList, std::string("checker"));
                },
                clickOn(result == 1 ? SYS_OID_OK : SYS_OID_CANCEL)});
        push(d(), ShaderCtlPage::kEdit);
        // A new holder in each pass, so the type name read below comes from the argument as it is
        // now.
        qozShaderColor held;
        ASSERT_NE(work().GetArg("inner", held), 0);
        char type[64] = "";
        held.GetTypeName(type, sizeof type);
        EXPECT_STREQ(type, result == 1 ? "checker" : "plain");
    }
}

// An empty nested argument (its prototype names the class only, as the
// shipped decal reflectance's do) is edited as its class's default
// prototype; Cancel empties it again, OK keeps the edited shader.
TEST_F(PagesTest, EditOnAnEmptyNestedArgumentOpensTheClasssDefaultPrototype)
{
    show("hollow");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Shader);
    EXPECT_EQ(help(d()), text(2872)) << "a texture space shader";
    // Cancel has to empty the argument again, so the second pass also opens the editor on an empty
    // one.
    for (short result : {0, 1}) {
        SCOPED_TRACE(result);
        // Stays 0 if no nested editor opens, which the check after the push then reports.
        unsigned opened = 0;
        std::string type;
        answer({[&](qozDialog& nested) {
                    auto& editor = static_cast<RMD&>(nested);
                    opened = editor.ClassId();
                    char name[64] = "";
                    // Without a working shader the name stays empty and the comparison below
                    // fails, instead of the step using a null pointer.
                    if (editor.GetWorkShader() != nullptr) editor.GetWorkShader()->GetTypeName(name, sizeof name);
                    type = name;
                },
                clickOn(result == 1 ? SYS_OID_OK : SYS_OID_CANCEL)});
        push(d(), ShaderCtlPage::kEdit);
        EXPECT_EQ(opened, unsigned(SHADER_TextureSpace)) << "the nested editor opened";
        EXPECT_EQ(type, "auto axis");
        qozShaderTxSpace held;
        // An empty argument can still be read with success; that it is empty shows in the null
        // shader pointer of the holder.
        ASSERT_NE(work().GetArg("hollow", held), 0);
        EXPECT_EQ(held.GetShPtr() != nullptr, result == 1);
    }
}

// The document is in millimetres on purpose: a page that converted its numbers would show 25.4 for
// a stored 1.
TEST_F(PagesTest, VectorsAndBoxesAreTypedWithoutUnits)
{
    testing_support::ScopedPrefs scoped;
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    show("up");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Vector);
    EXPECT_NEAR(number(VectorCtlPage::kY), 1, 1e-9) << "a direction has no unit";
    type(d(), VectorCtlPage::kX, "0.5");
    Pt3D v;
    work().GetVector("up", v);
    // The vector is stored as typed, 0.5 and 1, and is not scaled to unit length.
    EXPECT_NEAR(v.x, 0.5, 1e-9);
    EXPECT_NEAR(v.y, 1, 1e-9);

    show("box");
    ASSERT_EQ(d().CurrentPage(), ShArgPageKind::Bounds) << "a box without a range has its page";
    // The corners are read before the edit and serve as the reference for the fields and for the
    // coordinates that must not move.
    Pt3D wasLo, wasHi;
    ASSERT_NE(work().GetArg("box", wasLo, wasHi), 0);
    EXPECT_NEAR(number(BoundsCtlPage::kMaxZ), wasHi.z, 1e-9);
    EXPECT_NEAR(number(BoundsCtlPage::kMinX), wasLo.x, 1e-9);
    // Stored as -4 exactly; taken as millimetres it would become about -0.157.
    type(d(), BoundsCtlPage::kMinY, "-4");
    Pt3D lo, hi;
    work().GetArg("box", lo, hi);
    EXPECT_NEAR(lo.y, -4, 1e-9);
    EXPECT_NEAR(lo.x, wasLo.x, 1e-9);
    EXPECT_NEAR(hi.x, wasHi.x, 1e-9);
    EXPECT_NEAR(hi.z, wasHi.z, 1e-9);
}

TEST_F(PagesTest, TheUseObjectColourBoxShowsForTheColourRoleOnly)
{
    show("colour");
    auto* box = dynamic_cast<qozCheckBtnControl*>(d().FindControl(RMD::kUseObjectColour));
    const ControlClass* rec = SYS_ControlRecord(box->GetSysObj());
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->control->visible);
    // The test turns the box to the opposite of its present state, so it does not depend on the
    // material's default.
    const short was = d().WorkMaterial()->UseEntityColor();
    box->SetChecked(was != 0 ? 0 : 1);
    // The box is set first and the event sent after it, so the handler finds the new state.
    qozEvent click(EVT_CHECKBTN_HIT, EVTGRP_CHECKBTN, box);
    d()._SetNeedsUpdate(0);
    d().SysDispatchEvent(&d(), RMD::kUseObjectColour, click);
    EXPECT_EQ(d().WorkMaterial()->UseEntityColor(), was != 0 ? 0 : 1);
    EXPECT_TRUE(d().NeedsUpdate());
    // The original material must keep its setting, since OK has not been pushed.
    EXPECT_EQ(material.UseEntityColor(), was) << "only the copy";
    // Another shader class is chosen without a type or an argument; the change of class alone must
    // hide the box.
    choose(d(), SHADER_Reflectance, nullptr, nullptr);
    EXPECT_FALSE(SYS_ControlRecord(box->GetSysObj())->control->visible);
}
