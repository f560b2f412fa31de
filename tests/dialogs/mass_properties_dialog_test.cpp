// The mass properties dialog and the planar area properties dialog, run
// modally on solids made through the kernel, with the user's actions played
// by the dialog answerer: the shown values, materials and densities, what OK
// puts into the document and the reports.
#include <cerrno>
#include <cmath>
#include <memory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dialogs/mass_properties_dialog.h"
#include "dialogs/verify_measures.h"
#include "input/selection.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "ui/dialog_answerer.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

#include "solid_dialog_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

// Runs the dialogs modally. Each test queues steps with answer(), and Manage() plays them while
// the dialog is open, so values are copied into locals inside a step and compared after Manage()
// has returned. Message boxes are caught separately in alerts().
class MassDialogTest : public kestro_test::SolidDialogTest {
protected:
    void SetUp() override
    {
        SolidDialogTest::SetUp();
        // The application's materials, where the program looks for them.
        std::filesystem::create_directories(home.file("install/Environ"));
        std::filesystem::copy_file(KESTRO_SHIPPED_MATERIALS, home.file("install/Environ/Materials.ini"));
        // Records the text and returns at once, so a message box cannot stop a test by waiting for
        // a user.
        DLGC_Hooks().messageBox = [](const char* text, const char*, short) -> short {
            alerts().push_back(text != nullptr ? text : "");
            return 1;
        };
        // The list is a function static and outlives a single test, so texts from the test before
        // are dropped here.
        alerts().clear();
    }
    void TearDown() override
    {
        // Takes back the hook set by saveAs(), otherwise a save dialog in a later test would be
        // confirmed with this test's folder and name.
        FILEDLG_Hooks().onShown = nullptr;
        SolidDialogTest::TearDown();
    }
    static std::vector<std::string>& alerts()
    {
        static std::vector<std::string> list;
        return list;
    }

    // A block from corner `lo` with sides x, y, z, in the document, its part
    // material on its history container.
    SolidClass* box(Pt3D lo, double x, double y, double z, double density = 0.3, unsigned short id = 0xFFFF)
    {
        SolidClass* s = block(lo, x, y, z);
        SolidClass* holder = SOLIDU_GetHistoryContainer(s, 1);
        holder->SetDensity(density);
        holder->SetMaterialId(id);
        return s;
    }
    static SolidClass* holder(SolidClass* s) { return SOLIDU_GetHistoryContainer(s, 0); }

    // An entity can still be in the list while it is flagged as deleted, so such entities are
    // passed over.
    long count(short type) const
    {
        long n = 0;
        for (EntListElement* e = doc.GetFirst(); e != nullptr; e = doc.GetNext(e))
            if (e->Data()->m_flags.type == type && !e->Data()->m_flags.deleted) ++n;
        return n;
    }
    // Keeps the order of the document's list. Tests index the result to tell the first axis line
    // from the second and third.
    std::vector<EntData*> all(short type) const
    {
        std::vector<EntData*> out;
        for (EntListElement* e = doc.GetFirst(); e != nullptr; e = doc.GetNext(e))
            if (e->Data()->m_flags.type == type && !e->Data()->m_flags.deleted) out.push_back(e->Data());
        return out;
    }
    static std::string field(qozDialog& d, unsigned id)
    {
        char text[256] = "";
        d.GetControlText(id, text, sizeof text);
        return text;
    }
    static std::string title(qozDialog& d)
    {
        ControlClass* record = SYS_ControlRecord(d.GetSysObj());
        return record != nullptr && record->window != nullptr ? record->window->title() : "";
    }
    // atof gives 0 for text that is no number, so a message shown in a field reads as 0 here.
    // Tests that expect a message compare field() instead.
    static double number(qozDialog& d, unsigned id) { return std::atof(field(d, id).c_str()); }
    // A missing control is reported as a failure and answered with an empty record, so the step
    // can go on to close its dialog and does not crash on a null pointer.
    static ControlClass& record(qozDialog& d, unsigned id)
    {
        static ControlClass none;
        qozControl* control = d.FindControl(id);
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << id;
            return none;
        }
        return *SYS_ControlRecord(control->GetSysObj());
    }
    // Sets the box and then sends the hit event, because the dialog reacts to the event. It sets
    // and does not toggle, so a box that is checked already stays checked.
    static void check(qozDialog& d, unsigned id)
    {
        auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
        ASSERT_NE(box, nullptr) << id;
        box->SetChecked(1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    // The item must exist in the list. The event follows the new selection, so the dialog reads
    // the chosen item when it handles it.
    static void choose(qozDialog& d, unsigned id, const char* item)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(list->SetCurItem(item)) << item;
        qozEventDropDown chosen(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, chosen);
    }
    // The next save dialog saves `name` in `folder`.
    static void saveAs(const std::string& folder, const std::string& name)
    {
        // The strings are captured by value, as the hook runs after this function has returned,
        // when the save dialog opens.
        FILEDLG_Hooks().onShown = [folder, name](qozFileDialogC& dialog) {
            dialog.GoTo(folder);
            dialog.SetName(name);
            dialog.Confirm();
        };
    }
    // A file that does not exist gives an empty string, which lines() counts as 0. The planar test
    // uses this to show that no report was written.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts line ends, so a last line without one would not be included.
    static int lines(const std::string& text)
    {
        return int(std::count(text.begin(), text.end(), '\n'));
    }

};

TEST_F(MassDialogTest, OneSolidShowsItsValuesAndOkMarksItsCentreAndAxesInOneUndoStep)
{
    SolidClass* s = box(Pt3D(0, 0, 0), 2, 3, 4, 0.3);
    qozMassProp3DDlgC dialog({s}, 0, QOZ_DLG_MODAL);
    // The starting values are the opposite of what is expected, so the test fails if the step is
    // not played at all.
    bool objectsEnabled = true, principalShown = false;
    double volume = 0, mass = 0;
    std::string densityLabel;
    answer({[&](qozDialog& d) {
        objectsEnabled = record(d, 101).enabled != 0;
        principalShown = d.FindControl(121)->IsVisible() && d.FindControl(133)->IsVisible();
        volume = number(d, 105);
        mass = number(d, 103);
        densityLabel = field(d, 107);
        check(d, 138);
        check(d, 139);
        check(d, 140);
        // Prepared before OK is pushed, since OK is what opens the save dialog for the report.
        saveAs(home.path(), "part.log");
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_FALSE(objectsEnabled) << "one object: nothing to choose";
    EXPECT_TRUE(principalShown);
    // 2 x 3 x 4 gives a volume of 24, and 24 x 0.3 a mass of 7.2.
    EXPECT_NEAR(volume, 24, 1e-3);
    EXPECT_NEAR(mass, 7.2, 1e-3);
    EXPECT_EQ(densityLabel, "Density (lb/in^3)");
    EXPECT_EQ(count(ENT_POINT), 1);
    EXPECT_EQ(count(ENT_LINE), 3);
    EXPECT_EQ(undoList.UndoCount(), 1) << "one command for the point and the lines";
    const std::vector<EntData*> made = all(ENT_LINE);
    // The axis lines are told apart by colour, in the order in which they are created: red, blue,
    // green.
    const RGB8 colours[3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(made[size_t(i)]->m_flags.pen.GetRGB() == colours[i]) << i;
    }
    const std::string report = read(home.file("part.log"));
    EXPECT_NE(report.find("Mass Properties for"), std::string::npos) << report;
    // Three heading lines, nine lines of values and three empty lines.
    EXPECT_EQ(lines(report), 3 + 9 + 3) << report;
    EXPECT_EQ(s->m_flags.pen.GetWidth(), 1) << "the highlight ended";

    // A single undo must remove the point and all three lines, as they were made in one command.
    undoList.PerformUndo(0);
    EXPECT_EQ(count(ENT_POINT), 0);
    EXPECT_EQ(count(ENT_LINE), 0);
}

// A part centred on the origin: its centre, its products of inertia and the
// axes' off components are zero, and the fields say so rather than the
// integration's rounding left over ("-8.10e-18"); the values that are not
// zero keep their digits.
TEST_F(MassDialogTest, ValuesBelowTheDisplaysResolutionForThePartsSizeShowAsZero)
{
    // The corner lies at minus half of each side, so the centre falls on the origin: -1 + 2 / 2,
    // -1.5 + 3 / 2 and -2 + 4 / 2 are all 0.
    SolidClass* s = box(Pt3D(-1, -1.5, -2), 2, 3, 4, 0.3);
    qozMassProp3DDlgC dialog({s}, 0, QOZ_DLG_MODAL);
    // Kept as text, because the test looks for an exponent or a minus sign and a number would lose
    // both: "-0.000" also reads as 0.
    std::vector<std::string> zeros, moments;
    answer({[&](qozDialog& d) {
        for (unsigned id : {109u, 110u, 111u, 117u, 118u, 119u})
            zeros.push_back(field(d, id));
        for (unsigned id : {113u, 114u, 115u})
            moments.push_back(field(d, id));
        push(d, SYS_OID_CANCEL);
    }});
    dialog.Manage();
    ASSERT_EQ(zeros.size(), 6u);
    for (size_t i = 0; i < zeros.size(); ++i) {
        EXPECT_EQ(std::atof(zeros[i].c_str()), 0.0) << i << ": " << zeros[i];
        EXPECT_EQ(zeros[i].find('e'), std::string::npos) << i << ": " << zeros[i];
        EXPECT_EQ(zeros[i].find('-'), std::string::npos) << i << ": " << zeros[i];
    }
    // Ix = m (y^2 + z^2) / 12 of the 2 x 3 x 4 block of mass 7.2.
    ASSERT_EQ(moments.size(), 3u);
    // 7.2 x 25 / 12 is 15, and the next two are 12 and 7.8. They show that the rounding to zero
    // leaves real values alone.
    EXPECT_NEAR(std::atof(moments[0].c_str()), 7.2 * (9 + 16) / 12, 1e-3) << moments[0];
    EXPECT_NEAR(std::atof(moments[1].c_str()), 7.2 * (4 + 16) / 12, 1e-3) << moments[1];
    EXPECT_NEAR(std::atof(moments[2].c_str()), 7.2 * (4 + 9) / 12, 1e-3) << moments[2];
}

TEST_F(MassDialogTest, SeveralSolidsComeFirstTogetherAndOkMarksEveryCentre)
{
    // The two blocks differ in both density and material, so the combined object has no common
    // value to show for either.
    SolidClass* a = box(Pt3D(0, 0, 0), 1, 1, 1, 0.3, 0x0001);
    SolidClass* b = box(Pt3D(5, 0, 0), 1, 1, 1, 0.1, 0x0102);
    qozMassProp3DDlgC dialog({a, b}, 0, QOZ_DLG_MODAL);
    std::vector<std::string> names;
    bool objectsEnabled = false, principalHidden = false;
    std::string density;
    unsigned material = 0;
    answer({[&](qozDialog& d) {
        objectsEnabled = record(d, 101).enabled != 0;
        principalHidden = !d.FindControl(121)->IsVisible() && !d.FindControl(135)->IsVisible();
        density = field(d, 108);
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(102));
        // 9999 stands for a list without a current item. Index 0 is the "No Material" entry and
        // would be a different answer.
        if (!list->GetCurItem(&material)) material = 9999;
        check(d, 139);
        check(d, 140);
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(dialog.Manage(), 1);
    // Two solids and the combined object, which comes first. An assertion, because the next line
    // reads element 0.
    ASSERT_EQ(dialog.Objects().size(), 3u);
    EXPECT_TRUE(dialog.Objects()[0]->IsCombined());
    EXPECT_TRUE(objectsEnabled);
    EXPECT_TRUE(principalHidden) << "a combined object has no principal axes";
    EXPECT_EQ(density, "") << "two densities";
    EXPECT_NE(material, 0u) << "two materials: no item, not \"No Material\"";
    // One centre for each solid and one for the combined object.
    EXPECT_EQ(count(ENT_POINT), 3);
    EXPECT_EQ(count(ENT_LINE), 6) << "three lines per solid, none for the combined one";
    int circles = 0;
    // The comparison adds 0 or 1 for each point, so the sum of 1 means that a single one of the
    // three centres has this arrow start.
    for (EntData* p : all(ENT_POINT)) circles += p->m_flags.pen.GetArrowStart() == 12;
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(MassDialogTest, ATypedDensityReachesEverySolidAndClearsItsMaterial)
{
    SolidClass* a = box(Pt3D(0, 0, 0), 1, 1, 1, 0.3, 0x0001);
    SolidClass* b = box(Pt3D(5, 0, 0), 1, 1, 1, 0.1, 0x0102);
    qozMassProp3DDlgC dialog({a, b}, 0, QOZ_DLG_MODAL);
    double mass = 0;
    std::string refused;
    // The steps run in this order: bad text, a look at the mass field, good text, OK. The field is
    // read in between because the valid density replaces the message there.
    answer({typeInto(108, "abc"),
            [&](qozDialog& d) { refused = field(d, 103); },
            typeInto(108, "0.25"),
            [&](qozDialog& d) {
                mass = number(d, 103);
                push(d, SYS_OID_OK);
            }});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_EQ(refused, ISTR_Text(809)) << "text that is no number";
    // Two blocks of volume 1 at 0.25 give a mass of 0.5 together.
    EXPECT_NEAR(mass, 0.5, 1e-6);
    for (SolidClass* s : {a, b}) {
        EXPECT_NEAR(holder(s)->GetDensity(), 0.25, 1e-7);
        EXPECT_EQ(holder(s)->GetMaterialId(), 0xFFFF);
    }
    EXPECT_EQ(undoList.UndoCount(), 1);
    // One undo must bring back the densities and the material ids of both solids, which are
    // therefore changed in one command.
    undoList.PerformUndo(0);
    EXPECT_NEAR(holder(a)->GetDensity(), 0.3, 1e-7);
    EXPECT_EQ(holder(b)->GetMaterialId(), 0x0102);
}

TEST_F(MassDialogTest, GramsAndOuncesScaleMassesDensitiesAndMoments)
{
    SolidClass* s = box(Pt3D(0, 0, 0), 1, 1, 1, 0.3);
    struct Case {
        const char* unit;
        const char* density;
        double shown;
        const char* mass;
        // 0.3 lb is 136.0777 g. Divided by the 16.387064 cubic centimetres of a cubic inch it
        // gives 8.30397 g/cm3, and a thousandth of that per cubic millimetre. In ounces it is 0.3
        // x 16 = 4.8.
        double massValue;
    } cases[] = {
        {"Centimeters", "Density (g/cm3)", 8.3039714, "g", 0.3 * 0.45359237 * 1000},
        {"Millimeters", "Density (g/mm3)", 0.0083039714, "g", 0.3 * 0.45359237 * 1000},
        {"Inches", "Density (oz/in3)", 4.8, "oz", 0.3 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        qozMassProp3DDlgC dialog({s}, 0, QOZ_DLG_MODAL);
        std::string label, massLabel;
        double density = 0, mass = 0, shown = 0;
        answer({[&](qozDialog& d) {
            // The dialog remembers this choice, so later rounds may open with the box checked
            // already. check() leaves it checked either way.
            check(d, 137);
            choose(d, 136, c.unit);
            label = field(d, 107);
            massLabel = field(d, 104);
            shown = number(d, 108);
            // Taken from the object and the factor directly, so the conversion can be compared
            // more closely than the digits of the field allow.
            density = dialog.Current()->Density(dialog.Units()) * dialog.Factor();
            mass = dialog.Current()->Weight(dialog.Units()) * dialog.Factor();
            push(d, SYS_OID_CANCEL);
        }});
        EXPECT_EQ(dialog.Manage(), 0);
        EXPECT_EQ(label, c.density);
        EXPECT_EQ(massLabel, c.mass);
        // The solid keeps its density in single precision.
        EXPECT_NEAR(density, c.shown, c.shown * 1e-7);
        EXPECT_NEAR(shown, c.shown, std::max(c.shown * 1e-3, 1e-3)) << "the field shows the display digits";
        EXPECT_NEAR(mass, c.massValue, c.massValue * 1e-7);
    }
    // The choice is kept for the next opening.
    IniFile ini(DLGC_DialogsIniPath(), false);
    char unit[64] = "";
    ini.GetStr("Mass Properties", "CurUnits", "", unit, sizeof unit);
    // Inches was the last round. All rounds ended with Cancel, so the unit and the grams choice
    // are stored without OK.
    EXPECT_STREQ(unit, "Inches");
    EXPECT_TRUE(ini.GetBool("Mass Properties", "UseGramsOunces", false));
}

TEST_F(MassDialogTest, CancelAfterChoosingAMaterialLeavesTheSolidAsItWas)
{
    SolidClass* s = box(Pt3D(0, 0, 0), 1, 1, 1, 0.3, 0x0001);
    qozMassProp3DDlgC dialog({s}, 0, QOZ_DLG_MODAL);
    double shown = 0;
    answer({[&](qozDialog& d) {
        choose(d, 102, "[Plastics] ABS");
        // The field already shows the density of the new material, so the checks after Cancel
        // prove that the choice was made in the dialog and not written to the solid.
        shown = number(d, 108);
        push(d, SYS_OID_CANCEL);
    }});
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_NEAR(shown, 0.0376, 1e-3);
    EXPECT_NEAR(holder(s)->GetDensity(), 0.3, 1e-7);
    EXPECT_EQ(holder(s)->GetMaterialId(), 0x0001);
    EXPECT_EQ(undoList.UndoCount(), 0);
}

TEST_F(MassDialogTest, TheReportOfTwoSolidsHoldsThreeBlocks)
{
    // Same density and same material for both, so the combined block can name them too.
    SolidClass* a = box(Pt3D(0, 0, 0), 1, 1, 1, 0.2836, 0x0001);
    SolidClass* b = box(Pt3D(5, 0, 0), 2, 1, 1, 0.2836, 0x0001);
    qozMassProp3DDlgC dialog({a, b}, 0, QOZ_DLG_MODAL);
    std::string report;
    answer({[&](qozDialog& d) {
        // Taken while the dialog is open. The report is asked for as text, and no file is written.
        report = dialog.ReportText();
        push(d, SYS_OID_CANCEL);
    }});
    dialog.Manage();
    std::istringstream in(report);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    // A heading, the values and an empty line after the centre of gravity,
    // the products and the third axis; the combined block has no principal
    // lines.
    ASSERT_EQ(rows.size(), size_t((3 + 5 + 2) + 2 * (3 + 9 + 3)));
    EXPECT_EQ(rows[0], std::string(59, '-'));
    EXPECT_EQ(rows[1], "Mass Properties for All Selected Solids");
    EXPECT_NE(rows[4].find("@ 0.283600 lb/in^3  [Metals] Steel"), std::string::npos) << rows[4];
    // The combined volume: 1 for the first block and 2 for the second.
    EXPECT_NE(rows[3].find("3.00000 in^3"), std::string::npos) << rows[3];
}

TEST_F(MassDialogTest, AReportThatCannotBeWrittenSaysWhereAndWhy)
{
    // The folder "missing" is not created, so opening the file fails with ENOENT. The message has
    // to name the full path and the system's text for that error.
    const std::string path = home.file("missing/report.log");
    answer({pressButton(SYS_OID_OK)});
    EXPECT_FALSE(MASSPROP_WriteReportTo(path, "text\n"));
    EXPECT_EQ(shows, 1);
    EXPECT_NE(shownText.find(path), std::string::npos) << shownText;
    EXPECT_NE(shownText.find(std::strerror(ENOENT)), std::string::npos) << shownText;
}

TEST_F(MassDialogTest, WithoutSolidsTheDialogSaysSoAndEnds)
{
    qozMassProp3DDlgC dialog({}, 0, QOZ_DLG_MODAL);
    // No step is queued, because no dialog is expected; the text arrives through the message box
    // hook and so in alerts().
    answer({});
    EXPECT_EQ(dialog.Manage(), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], ISTR_Text(4135));
}

TEST_F(MassDialogTest, AnAddedMaterialIsChosenAndCanBeRemovedAgain)
{
    SolidClass* s = box(Pt3D(0, 0, 0), 1, 1, 1, 0.3, 0x0001);
    qozMassProp3DDlgC dialog({s}, 0, QOZ_DLG_MODAL);
    bool okBefore = true, okAfter = false, removeEnabled = false, removeAfter = true;
    std::string shownMaterial;
    // The steps cross several dialogs. 141 opens the add material dialog, in which 102, 105 and
    // 107 are text fields. After its OK the steps are back in the mass dialog, where 102 is the
    // material list and 142 removes the chosen material.
    answer({
        [&](qozDialog& d) { push(d, 141); },
        // The add material dialog.
        [&](qozDialog& d) { okBefore = record(d, SYS_OID_OK).enabled != 0; },
        typeInto(102, "Composites"),
        typeInto(105, "Carbon"),
        typeInto(107, "0.056"),
        [&](qozDialog& d) {
            okAfter = record(d, SYS_OID_OK).enabled != 0;
            push(d, SYS_OID_OK);
        },
        [&](qozDialog& d) {
            removeEnabled = record(d, 142).enabled != 0;
            // The chosen name is copied before the removal is pushed, as the list changes with it.
            char chosen[128] = "";
            if (auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(102))) list->GetCurItem(chosen, sizeof chosen);
            shownMaterial = chosen;
            push(d, 142);
        },
        // "Remove material ...?": Yes.
        pressButton(SYS_OID_OK),
        [&](qozDialog& d) {
            removeAfter = record(d, 142).enabled != 0;
            push(d, SYS_OID_CANCEL);
        },
    });
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_FALSE(okBefore) << "no name yet";
    EXPECT_TRUE(okAfter);
    EXPECT_TRUE(removeEnabled);
    EXPECT_EQ(shownMaterial, "[Composites] Carbon");
    EXPECT_FALSE(removeAfter);
    // A new database reads the materials again, so it shows what is stored and not what the dialog
    // holds. Steel proves that the shipped materials were found and that the missing Carbon is not
    // due to an empty database.
    qozMaterialDB reread;
    EXPECT_EQ(reread.FindMaterial("Carbon"), nullptr) << "removed from the user's file";
    EXPECT_NE(reread.FindMaterial("Steel"), nullptr);
}

// The dialog takes its figures from the array: area 4, centroid (1, 1, 0), two moments of 2^4 / 12
// = 4 / 3, the axis directions (1, 0, 0) and (0, 1, 0), and the perimeter 8 at the end.
TEST_F(MassDialogTest, ThePlanarDialogShowsTheSquareAndMarksItsCentroid)
{
    // A 2 by 2 square with its corner at the origin, in inches.
    const double values[13] = {4, 1, 1, 0, 4.0 / 3, 4.0 / 3, 1, 0, 0, 0, 1, 0, 8};
    // A plain line stands in for the figure. It lives on the stack and is not in the document, so
    // freeing the document's list below does not touch it.
    LineClass square(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    struct Case {
        bool boxes;
        long points, lines, commands;
        int reportLines;
    } cases[] = {{true, 1, 2, 1, 8}, {false, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes);
        // Report, undo list and document are emptied for each round. Without this the second
        // round, which expects zeros, would count what the first one left behind.
        std::filesystem::remove(home.file("area.log"));
        undoList.Clear();
        doc.FreeList(1);
        qozMassProp2DDlgC dialog(&square, values, "in", 0, QOZ_DLG_MODAL);
        std::string perimeter, area, areaUnit;
        answer({[&](qozDialog& d) {
            perimeter = field(d, 102);
            area = field(d, 104);
            areaUnit = field(d, 105);
            if (c.boxes) {
                check(d, 122);
                check(d, 123);
                check(d, 124);
                saveAs(home.path(), "area.log");
            }
            push(d, SYS_OID_OK);
        }});
        EXPECT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(std::atof(perimeter.c_str()), 8);
        EXPECT_EQ(std::atof(area.c_str()), 4);
        EXPECT_EQ(areaUnit, "in^2");
        EXPECT_EQ(count(ENT_POINT), c.points);
        EXPECT_EQ(count(ENT_LINE), c.lines);
        EXPECT_EQ(undoList.UndoCount(), c.commands);
        EXPECT_EQ(lines(read(home.file("area.log"))), c.reportLines);
        if (c.boxes) {
            // Index 0 is read without a further check, which relies on the point counted above.
            const Pt3D at = all(ENT_POINT)[0]->GetPts(0);
            EXPECT_NEAR(at.x, 1, 1e-12);
            EXPECT_NEAR(at.y, 1, 1e-12);
            const std::vector<EntData*> axes = all(ENT_LINE);
            // The first axis is red and the second blue, in the order of their creation.
            EXPECT_EQ(axes[0]->m_flags.pen.GetRGB().red, 255);
            EXPECT_EQ(axes[1]->m_flags.pen.GetRGB().blue, 255);
        }
    }
}

TEST_F(MassDialogTest, InMillimetresTheCentroidPointStillLandsOnTheFigure)
{
    // The same square measured in a millimetre document: the values come in
    // millimetres, the drawing is in inches, the axis vectors are units.
    auto userPrefs = std::make_unique<UserPrefs>();
    userPrefs->unitGroup->UnitType = UNIT_Millimeter;
    UserPrefs* saved = prefs;
    // The global pointer is borrowed for the time of the dialog. It is put back straight after
    // Manage(), before the first assertion, because a failed ASSERT would leave the test with
    // prefs pointing at a destroyed object.
    prefs = userPrefs.get();
    // 645.16 is 25.4 squared, for the area. The centroid of 25.4 mm must come back as 1 inch,
    // while the axis vectors have no unit and must not be divided.
    const double values[13] = {4 * 645.16, 25.4, 25.4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8 * 25.4};
    LineClass square(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    qozMassProp2DDlgC dialog(&square, values, "mm", 0, QOZ_DLG_MODAL);
    answer({[&](qozDialog& d) {
        check(d, 123);
        check(d, 124);
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(dialog.Manage(), 1);
    prefs = saved;
    ASSERT_EQ(count(ENT_POINT), 1);
    const Pt3D at = all(ENT_POINT)[0]->GetPts(0);
    EXPECT_NEAR(at.x, 1, 1e-12);
    EXPECT_NEAR(at.y, 1, 1e-12);
    for (EntData* line : all(ENT_LINE)) {
        const Pt3D a = line->GetPts(0), b = line->GetPts(1);
        // Scaling the unit vectors like the centroid would give lines of 1 / 25.4, about 0.039
        // inch.
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y, b.z - a.z), 1, 1e-12) << "one inch long";
    }
}

TEST_F(MassDialogTest, VerifyPropertiesShowsTheSolidsTogetherAndThenTheRegionOfTheCurves)
{
    SelectClass selection;
    SelectClass* savedSelect = gSelect;
    // The global selection is replaced by a local one and put back before the first assertion, so
    // a failure cannot leave it pointing at an object that is gone.
    gSelect = &selection;
    EXPECT_EQ(verify_properties(), 0) << "nothing selected";
    SolidClass* part = box(Pt3D(0, 0, 0), 1, 1, 1);
    part->m_flags.SetSelected(1);
    // A 2 by 2 square of four lines, away from the box.
    const Pt3D corners[4] = {{5, 0, 0}, {7, 0, 0}, {7, 2, 0}, {5, 2, 0}};
    std::vector<LineClass*> sides;
    // The index wraps with % 4, so the fourth line runs from corner 3 back to corner 0 and closes
    // the square.
    for (int i = 0; i < 4; ++i) {
        auto* side = new LineClass(corners[i], corners[(i + 1) % 4]);
        side->m_flags.SetSelected(1);
        doc.Insert(side);
        sides.push_back(side);
    }
    // Remembered to check at the end that the pen colour of the curves is the same as before the
    // dialogs.
    const RGB8 before = sides[0]->m_flags.pen.GetRGB();
    std::vector<std::string> titles;
    double volume = 0, area = 0, perimeter = 0;
    // The first step belongs to the dialog for the solids, the second to the one for the region.
    // Cancelling the first must not keep the second from opening.
    answer({[&](qozDialog& d) {
                titles.push_back(title(d));
                volume = number(d, 105);
                push(d, SYS_OID_CANCEL);
            },
            [&](qozDialog& d) {
                titles.push_back(title(d));
                area = number(d, 104);
                perimeter = number(d, 102);
                push(d, SYS_OID_CANCEL);
            }});
    EXPECT_EQ(verify_properties(), 1);
    gSelect = savedSelect;
    ASSERT_EQ(titles.size(), 2u) << "one dialog for the solids, one for the region";
    EXPECT_EQ(titles[0], ISTR_Text(2762));
    EXPECT_EQ(titles[1], ISTR_Text(2755));
    EXPECT_NEAR(volume, 1, 1e-3);
    EXPECT_NEAR(area, 4, 1e-3);
    EXPECT_NEAR(perimeter, 8, 1e-3);
    // The region is built for the measurement alone, so no surface may be left in the document
    // afterwards.
    EXPECT_EQ(count(ENT_FREEFORM_SURFACE), 0) << "the region is never put into the document";
    EXPECT_TRUE(sides[0]->m_flags.pen.GetRGB() == before);
    EXPECT_TRUE(part->m_flags.IsSelected(1));
}

}  // namespace
