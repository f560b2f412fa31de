// Hatching the selection: the apply operation's checks and its one undo
// command, the menu's apply, groups and partial selections, the display
// unit, the Pen menu's items through the command switch; and the
// cross-hatch dialog following the selection, validating what is typed,
// setting the default hatch, and an empty catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "annotation/hatch.h"
#include "annotation/hatch_catalogue.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/menu_bar.h"
#include "commands/menus_more.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "input/shipped_pump_fixture.h"
#include "tools/annotation/cross_hatch_dialog.h"
#include "tools/annotation/hatch_commands.h"
#include "ui/list_controls.h"
#include "tools/entities/pen_commands.h"

namespace {

// The test catalogue is the resource file found through the build's KESTRO_RESOURCES path, so
// pattern names used below, such as ISOSteel, must exist in it. At namespace scope the string
// outlives each test, and so do the c_str() pointers handed to the catalogue.
const std::string kShipped = std::string(KESTRO_RESOURCES) + "/XHatch.ini";

// Gives each test a drawing with its own undo list, a freshly filled catalogue and the menu's
// hatch hook. The catalogue, the default hatch, the hook and isRepainting are global state, so
// whatever SetUp changes here TearDown has to put back, or the next test starts from it.
class HatchCommandsTest : public pump_testing::ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure is
        // checked here before the drawing is used.
        if (HasFatalFailure()) return;
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        UNDO_InstallHooks();
        // Alerts are dismissed at once; the hatch commands tell which.
        globals->isRepainting = 1;
        // The order matters: reset drops what an earlier test loaded, then the path is set, the
        // lists are filled, and the default hatch is read from the same file. Tests that overwrite
        // the default hatch rely on this reload.
        xhd_ResetCatalogue();
        xhd_SetXHatchIni(kShipped.c_str());
        ASSERT_TRUE(xhd_FillCatalogue(xhd_StdIList(), kShipped.c_str()));
        ASSERT_EQ(xhd_LoadHatchSpec(xhd_DefHatch(), HATCH_DefaultName, kShipped.c_str()), 1);
        MENU_CallbackHooks().hatch = XHATCHDLG_MenuAction;
    }
    void TearDown() override
    {
        // The dialog is closed first, while the catalogue and the drawing it works on still exist;
        // only then are the hook and the catalogue withdrawn.
        XHATCHDLG_MenuAction(99, 99);
        MENU_CallbackHooks().hatch = nullptr;
        globals->isRepainting = 0;
        xhd_ResetCatalogue();
        xhd_SetXHatchIni(nullptr);
        // The undo list is a member of this fixture and dies with it, so it is emptied while the
        // drawing still exists and the global undo pointer is cleared.
        undoList.Clear();
        undo = nullptr;
        ShippedPumpTest::TearDown();
    }
    // Regenerates the entity before it enters the drawing and returns the same pointer, so that a
    // call can be nested in an expression. With selected true the entity is added to whatever is
    // already selected.
    template <class T>
    T* add(T* e, bool selected)
    {
        e->Regen();
        doc.entities->Insert(e);
        if (selected) gSelect->SelectOne(e, 0, 1, 0);
        return e;
    }
    // Each side starts where the previous one ends and the last returns to (x0, y0), so the four
    // lines form a closed chain. A braced list is evaluated left to right, so the sides enter the
    // drawing in that order.
    std::vector<LineClass*> square(double x0, double y0, double x1, double y1, bool selected)
    {
        return {add(new LineClass(Pt3D(x0, y0, 0), Pt3D(x1, y0, 0)), selected),
                add(new LineClass(Pt3D(x1, y0, 0), Pt3D(x1, y1, 0)), selected),
                add(new LineClass(Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)), selected),
                add(new LineClass(Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)), selected)};
    }
    // Reads the drawing's entity list in its own order and leaves out hatches flagged deleted, so
    // counts stay right after an undo. Tests take the last element as the newest hatch.
    std::vector<HatchClass*> hatches() const
    {
        std::vector<HatchClass*> out;
        for (EntListElement* el = doc.entities->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e != nullptr && e->m_flags.type == ENT_HATCH && !e->m_flags.deleted) out.push_back(static_cast<HatchClass*>(e));
        }
        return out;
    }
    // Builds a hatch directly, without xhd_Apply and its checks, for tests that need one to exist
    // beforehand. The curves are added before Regen because the pattern is generated from the
    // boundary.
    HatchClass* hatchOver(std::vector<LineClass*> boundary)
    {
        auto* h = new HatchClass(xhd_DefHatch());
        h->m_flags.SetSubType(HATCH_KindCurves);
        doc.entities->Insert(h);
        for (LineClass* l : boundary) h->AddCurve(l);
        h->Regen();
        return h;
    }
    // Uses EXPECT rather than ASSERT because a fatal assertion can't be used in a function that
    // returns a value; a missing name is reported and the struct is returned anyway.
    HatchClass::HatchStruct catalogued(const char* name)
    {
        HatchClass::HatchStruct h;
        EXPECT_EQ(xhd_LoadHatchSpec(h, name, kShipped.c_str()), 1) << name;
        return h;
    }
    UndoList undoList;
};

// Two hatches and a circle are selected: the hatches take the new pattern in place and the circle
// gets a hatch of its own, so 2 + 1 = 3 hatches all end up with ISOSteel at 30 degrees.
TEST_F(HatchCommandsTest, TwoHatchesAndACircleChangeAndHatchInOneUndoCommandAndTheNewHatchAloneIsSelected)
{
    HatchClass* a = hatchOver(square(0, 0, 1, 1, false));
    HatchClass* b = hatchOver(square(2, 0, 3, 1, false));
    gSelect->SelectOne(a, 0, 1, 0);
    gSelect->SelectOne(b, 0, 1, 0);
    add(new CircleClass(Pt3D(5, 5, 0), 1.0), true);
    HatchClass::HatchStruct steel = catalogued("ISOSteel");
    // Read after the scene is built, so the difference of one counts the apply alone.
    const long before = undoList.UndoCount();
    EXPECT_EQ(xhd_Apply(gSelect, 2.0, 30, steel, 0), 1);
    EXPECT_EQ(undoList.UndoCount(), before + 1);
    const std::vector<HatchClass*> all = hatches();
    ASSERT_EQ(all.size(), 3u);
    for (HatchClass* h : all) {
        EXPECT_STREQ(h->GetSpecName(nullptr, 0), "ISOSteel");
        EXPECT_DOUBLE_EQ(h->GetRotation(), 30);
        EXPECT_GT(h->NumDisplayPts(), 0);
    }
    ASSERT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).ent, all[2]);
    // One undo must revert both effects: the changed hatch has its old pattern name again, and the
    // added hatch is gone, which brings the count from 3 back to 2.
    undoList.PerformUndo(0);
    EXPECT_STREQ(a->GetSpecName(nullptr, 0), HATCH_DefaultName);
    EXPECT_EQ(hatches().size(), 2u);
}

TEST_F(HatchCommandsTest, TheChecksOfABoundaryRefuseWithTheirMessages)
{
    // Each case builds its own selection through make and names the message expected when apply
    // refuses it.
    struct Case {
        const char* what;
        std::function<void()> make;
        unsigned message;
    } cases[] = {
        {"only hatches with keepHatches", [&] { gSelect->SelectOne(hatchOver(square(0, 0, 1, 1, false)), 0, 1, 0); }, 696},
        {"one curve not planar",
         [&] {
             // Five points trace a closed outline, the last repeating the first. The third has z =
             // 1 while the others have z = 0, so no single plane holds the curve.
             const Pt3D pts[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}};
             add(new LineClass(const_cast<Pt3D*>(pts), 5), true);
         },
         6415u},
        {"two planes",
         [&] {
             // The square lies in z = 0 and the circle's centre is at z = 5, so the two can't
             // share a plane although each is planar by itself.
             square(0, 0, 1, 1, true);
             add(new CircleClass(Pt3D(0, 0, 5), 1.0, Pt3D(1, 0, 0)), true);
         },
         2947},
        {"overlapping curves",
         [&] {
             // The extra line repeats the square's bottom side exactly, from (0, 0) to (1, 0).
             square(0, 0, 1, 1, true);
             add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), true);
         },
         2949},
        {"an open chain",
         [&] {
             // The two lines meet at (1, 0), but the ends (0, 0) and (1, 1) stay free, so no area
             // is enclosed.
             add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), true);
             add(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 1, 0)), true);
         },
         6411},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection is emptied before the entities are freed, so it never refers to entities
        // of the previous case.
        gSelect->DeSelect(0);
        doc.entities->FreeList(1);
        c.make();
        // Counted after make, because the first case puts a hatch in the drawing itself; a refusal
        // must leave the count unchanged, not at zero.
        const size_t before = hatches().size();
        EXPECT_EQ(xhd_Apply(gSelect, 1.0, 0, xhd_DefHatch(), 1), 0);
        EXPECT_EQ(XHATCHDLG_LastMessage(), c.message);
        EXPECT_EQ(hatches().size(), before);
    }
}

TEST_F(HatchCommandsTest, AGroupIsHatchedThroughItsCurvesAndPartlySelectedEntitiesAreIgnored)
{
    // A group of the four sides of a square, and a polygon in a group.
    qozList sides;
    // The sides are left unselected; only the group is selected, so the boundary of four curves
    // found below can have come only from looking inside it.
    for (LineClass* l : square(0, 0, 2, 2, false)) LINK_ListAdd(sides, l);
    GroupClass* group = GROUP_CreateFromList(sides);
    ASSERT_NE(group, nullptr);
    doc.entities->Insert(group);
    gSelect->SelectOne(group, 0, 1, 0);
    EXPECT_EQ(xhd_Apply(gSelect, 1.0, 0, xhd_DefHatch(), 1), 1);
    ASSERT_EQ(hatches().size(), 1u);
    qozList boundary;
    hatches()[0]->LoadCrvList(boundary);
    EXPECT_EQ(boundary.Count(), 4);

    gSelect->DeSelect(0);
    Pt3D corners[4] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    qozList one;
    // A group holding nothing but a polygon offers no curve to hatch and is refused with 696, the
    // message also given when only hatches are selected.
    LINK_ListAdd(one, add(POLY_CreateArb(corners, 4, 0), false));
    GroupClass* polygons = GROUP_CreateFromList(one);
    doc.entities->Insert(polygons);
    gSelect->SelectOne(polygons, 0, 1, 0);
    EXPECT_EQ(xhd_Apply(gSelect, 1.0, 0, xhd_DefHatch(), 1), 0);
    EXPECT_EQ(XHATCHDLG_LastMessage(), 696u);

    gSelect->DeSelect(0);
    CircleClass* circle = add(new CircleClass(Pt3D(9, 9, 0), 1.0), true);
    // The circle alone would be a valid boundary; marking one part of it as selected makes it a
    // partial selection, which apply skips, so the count stays at the one hatch made above.
    circle->AddSelectPId(0, 1);
    EXPECT_EQ(xhd_Apply(gSelect, 1.0, 0, xhd_DefHatch(), 1), 0);
    EXPECT_EQ(hatches().size(), 1u);
}

// Millimetres as the display unit while it lives.
struct Millimetres {
    Millimetres()
    {
        // Without preferences a temporary set is installed first, since the unit is read and
        // written through the global pointer.
        if (prefs == nullptr) {
            own = std::make_unique<UserPrefs>();
            prefs = own.get();
        }
        unit = prefs->unitGroup->UnitType;
        prefs->unitGroup->UnitType = UNIT_Millimeter;
    }
    ~Millimetres()
    {
        // The unit is restored while prefs is still valid: own is destroyed only after this body
        // has run. The global pointer is cleared only if it pointed to the temporary set.
        prefs->unitGroup->UnitType = unit;
        if (own) prefs = nullptr;
    }
    std::unique_ptr<UserPrefs> own;
    short unit = 0;
};

TEST_F(HatchCommandsTest, InMillimetresTheStoredScaleIsTheTypedOneConverted)
{
    Millimetres mm;
    square(0, 0, 50, 50, true);
    EXPECT_EQ(xhd_Apply(gSelect, 25.4, 0, xhd_DefHatch(), 1), 1);
    ASSERT_EQ(hatches().size(), 1u);
    // 25.4 typed in millimetres is stored as 25.4 / 25.4 = 1.0.
    EXPECT_NEAR(hatches()[0]->GetScale(1), 1.0, 1e-12);
}

// The hatch of a whole drawing view takes the default hatch's scale as the
// dialog shows it, in display units, and the curves the view generated as
// its boundary; a section region's hatch keeps the raw scale it is given.
// Neither records undo.
TEST_F(HatchCommandsTest, ViewHatchesTakeTheDefaultPatternAtTheirScales)
{
    Millimetres mm;
    xhd_DefHatch().scale = 25.4;
    // A hatch made without a view isn't inserted in the drawing, so the test owns it and frees it.
    std::unique_ptr<HatchClass> loose(XHATCHDLG_CreateSectionHatch(nullptr));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->m_flags.subType, HATCH_KindDrawingView);
    EXPECT_NEAR(loose->GetScale(1), 1.0, 1e-12);
    EXPECT_TRUE(hatches().empty()) << "without a view the hatch is not placed";

    struct View : EntData {
        View() { m_flags.SetType(ENT_DRAWING_VIEW); }
    };
    // Static so that the hook below, a lambda that captures nothing, can reach the lines.
    static std::vector<LineClass*> generated;
    generated = square(0, 0, 2, 2, false);
    auto* view = add(new View, false);
    const HatchHooks saved = HATCH_Hooks();
    HATCH_Hooks().viewChildren = [](EntData*, qozList* out) {
        for (LineClass* l : generated) LINK_ListAdd(*out, l);
    };
    const long commands = undoList.UndoCount();
    HatchClass* whole = XHATCHDLG_CreateSectionHatch(view);
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(hatches()[0], whole);
    qozList boundary;
    ASSERT_EQ(whole->LoadCrvList(boundary), 1);
    EXPECT_EQ(boundary.Count(), 4);
    EXPECT_GT(whole->NumDisplayPts(), 0);

    // An empty curve list gives no hatch at all, not a hatch without a boundary.
    qozList none, region;
    EXPECT_EQ(XHATCHDLG_CreateCurvesHatch(&none, HATCH_KindSection, 2.0), nullptr);
    for (LineClass* l : square(5, 0, 7, 2, false)) LINK_ListAdd(region, l);
    HatchClass* section = XHATCHDLG_CreateCurvesHatch(&region, HATCH_KindSection, 2.0);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->m_flags.subType, HATCH_KindSection);
    // Millimetres are still in force here, yet 2.0 is stored unconverted, unlike the 25.4 that
    // became 1.0 above.
    EXPECT_DOUBLE_EQ(section->GetScale(1), 2.0);
    EXPECT_GT(section->NumDisplayPts(), 0);
    EXPECT_EQ(undoList.UndoCount(), commands);
    HATCH_Hooks() = saved;
}

TEST_F(HatchCommandsTest, HatchNowThroughTheCommandSwitchHatchesAsTheMenuItemDoes)
{
    square(0, 0, 1, 1, true);
    PEN_PopUp(MENU_IdPen, 13);
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_STREQ(hatches()[0]->GetSpecName(nullptr, 0), HATCH_DefaultName);
    // Without the default hatch in the hatch file the menu's apply does nothing.
    xhd_DefHatch() = HatchClass::HatchStruct();
    // With a blank default hatch and a file that doesn't exist there is no pattern to fall back
    // on. The menu action still returns 1, so only the unchanged hatch count shows that nothing
    // was made.
    xhd_SetXHatchIni("/nonexistent/XHatch.ini");
    square(3, 0, 4, 1, true);
    EXPECT_EQ(XHATCHDLG_MenuAction(1, 0), 1);
    EXPECT_EQ(hatches().size(), 1u);
}

// Hatch Now is enabled while the selection holds something hatchable; the
// older command links a hatch without layers, which draws nothing, to
// whatever is selected, in one undo command, and with nothing selected
// makes none.
TEST_F(HatchCommandsTest, HatchNowIsEnabledByHatchableSelectionsAndTheOlderCommandHatchesWithoutLayers)
{
    auto bar = std::make_unique<qozMenuBar>(1);
    bar->Menu()->AddItem(mbar_Pen());
    bar->Finalize();
    // The global points to a bar owned by this test, so it is set to null again below before the
    // bar is destroyed.
    menuBar = bar.get();
    auto hatchNowEnabled = [] {
        const qozMenuItem* it = menuBar->Menu()->FindItem(MENU_CommandNumber(MENU_IdPen, 13));
        return it != nullptr && it->IsEnabled() != 0;
    };
    HatchClass* alone = hatchOver(square(5, 0, 6, 1, false));
    gSelect->SelectOne(alone, 0, 1, 0);
    XHATCHDLG_SetMenuFromSelects(1);
    EXPECT_FALSE(hatchNowEnabled()) << "a hatch is not hatchable";
    // The lone hatch stays selected beside the four lines: one hatchable entity in the selection
    // is enough to enable the item.
    std::vector<LineClass*> sides = square(0, 0, 1, 1, true);
    XHATCHDLG_SetMenuFromSelects(1);
    EXPECT_TRUE(hatchNowEnabled());
    // The selection is unchanged here; the argument 2 alone disables the item.
    XHATCHDLG_SetMenuFromSelects(2);
    EXPECT_FALSE(hatchNowEnabled());
    menuBar = nullptr;

    gSelect->DeSelect(0);
    HATCH_CurvesUIO();
    // The one hatch counted is the one built at the start, so the call with an empty selection
    // added nothing.
    EXPECT_EQ(hatches().size(), 1u);
    for (LineClass* l : sides) gSelect->SelectOne(l, 0, 1, 0);
    const long commands = undoList.UndoCount();
    HATCH_CurvesUIO();
    ASSERT_EQ(hatches().size(), 2u);
    HatchClass* made = hatches()[1];
    EXPECT_EQ(made->HLayerQty(), 0);
    EXPECT_EQ(made->NumDisplayPts(), 0);
    qozList boundary;
    made->LoadCrvList(boundary);
    EXPECT_EQ(boundary.Count(), 4);
    EXPECT_EQ(undoList.UndoCount(), commands + 1);
}

// The unit square is stretched to 3 by 1, so the same pattern needs more points to fill it. The
// test regenerates only the lines; the hatch must follow through its links when LINKUIO_RegenList
// runs.
TEST_F(HatchCommandsTest, MovingABoundaryCurveRegeneratesItsHatch)
{
    std::vector<LineClass*> sides = square(0, 0, 1, 1, true);
    ASSERT_EQ(xhd_Apply(gSelect, 1.0, 0, xhd_DefHatch(), 1), 1);
    HatchClass* h = hatches()[0];
    const long before = h->NumDisplayPts();
    Matrix4 stretch;
    stretch.ResetMatrix();
    for (LineClass* l : sides) {
        for (long i = 0; i < l->GetNumDefPts(); ++i) {
            Pt3D p = l->GetPts(i);
            p.x *= 3;
            l->SetPts(i, p);
        }
        l->Regen();
    }
    LINKUIO_RegenList(false);
    EXPECT_GT(h->NumDisplayPts(), before);
}

// ---- the dialog ---------------------------------------------------------------

class CrossHatchDialogTest : public HatchCommandsTest {
protected:
    // The message box is replaced by a stub that answers 1 at once, so no alert waits for a user.
    // The dialog opens last, since it reads the catalogue and default hatch loaded by the base
    // SetUp.
    void SetUp() override
    {
        HatchCommandsTest::SetUp();
        savedBox = DLGC_Hooks().messageBox;
        DLGC_Hooks().messageBox = [](const char*, const char*, short) -> short { return 1; };
        XHATCHDLG_MenuAction(0, 0);
        dlg = XHATCHDLG_Dialog();
        ASSERT_NE(dlg, nullptr);
    }
    std::string textOf(unsigned id)
    {
        char buffer[64] = {};
        dlg->GetControlText(id, buffer, sizeof buffer);
        return buffer;
    }
    // Setting the text from code isn't an edit by the user, so the mark for that is cleared and
    // the change event is sent by hand; the dialog then handles the text as typed.
    void type(unsigned id, const char* text)
    {
        dlg->SetControlText(id, text);
        if (qozControl* c = dlg->FindControl(id)) c->ClrAPISetText();
        qozEvent event(EVT_EDIT_TEXTCHANGE, EVTGRP_EDIT, dlg->FindControl(id));
        dlg->DispatchEvent(id, event);
    }
    void TearDown() override
    {
        // The base closes the dialog while the stub is still installed, so an alert raised on
        // closing can't block the run.
        HatchCommandsTest::TearDown();
        DLGC_Hooks().messageBox = savedBox;
    }
    // The rows of a list control, and the current row of a list or drop-down.
    std::vector<std::string> rows(unsigned id)
    {
        std::vector<std::string> out;
        // A control that is missing or of another kind gives an empty result, so the caller's
        // comparison fails instead of the test crashing.
        auto* list = dynamic_cast<qozListControl*>(dlg->FindControl(id));
        unsigned n = 0;
        if (list == nullptr || !list->GetItemCount(&n)) return out;
        for (unsigned i = 0; i < n; ++i) {
            char row[64] = {};
            list->GetItem(i, row, sizeof row);
            out.push_back(row);
        }
        return out;
    }
    std::string current(unsigned id)
    {
        char row[64] = {};
        if (auto* list = dynamic_cast<qozBaseListControl*>(dlg->FindControl(id))) list->GetCurItem(row, sizeof row);
        return row;
    }
    void choose(unsigned id, unsigned index)
    {
        auto* list = dynamic_cast<qozBaseListControl*>(dlg->FindControl(id));
        ASSERT_NE(list, nullptr);
        // Moving the current row doesn't by itself tell the dialog; the event sent afterwards
        // makes it refill the dependent lists and load the hatch.
        list->SetCurItem(index);
        qozEvent event(EVT_LIST_SELCHANGE, EVTGRP_LIST, list);
        dlg->DispatchEvent(id, event);
    }
    // Opens the dialog afresh over a catalogue of the hatch file's text.
    void reopenOver(const std::string& text)
    {
        // The old dialog is closed before its catalogue is reset, and dlg is fetched again
        // afterwards because the earlier pointer belonged to the closed dialog.
        XHATCHDLG_MenuAction(99, 99);
        xhd_ResetCatalogue();
        iniPath = ::testing::TempDir() + "/shallow_" + std::to_string(++files) + ".ini";
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the catalogue reads it.
        std::ofstream(iniPath) << text;
        xhd_SetXHatchIni(iniPath.c_str());
        XHATCHDLG_MenuAction(0, 0);
        dlg = XHATCHDLG_Dialog();
    }
    qozCrossHatchDlgC* dlg = nullptr;
    short (*savedBox)(const char*, const char*, short) = nullptr;
    std::string iniPath;
    int files = 0;
};

TEST_F(CrossHatchDialogTest, TwoHatchesOfOnePatternShowItsScaleAndABlankRotation)
{
    HatchClass* a = hatchOver(square(0, 0, 1, 1, false));
    HatchClass* b = hatchOver(square(2, 0, 3, 1, false));
    // The hatches now differ in rotation only: that field goes blank while the shared name and
    // scale are still shown.
    b->SetRotation(45);
    gSelect->SelectOne(a, 0, 1, 0);
    gSelect->SelectOne(b, 0, 1, 0);
    dlg->Update(gSelect);
    EXPECT_STREQ(dlg->Working().specName, HATCH_DefaultName);
    EXPECT_EQ(textOf(qozCrossHatchDlgC::kRotationId), "");
    EXPECT_NE(textOf(qozCrossHatchDlgC::kScaleId), "");
    EXPECT_EQ(dlg->DefaultMode(), 0);

    // With two different patterns selected no name is common to both, so the working name is empty
    // and apply reports 2951.
    b->SetSpecName("ISOSteel");
    dlg->Update(gSelect);
    EXPECT_STREQ(dlg->Working().specName, "");
    dlg->_DoApply();
    EXPECT_EQ(XHATCHDLG_LastMessage(), 2951u);
}

// With an empty selection the dialog edits the default hatch, so apply writes 3 and 20 there
// instead of to an entity.
TEST_F(CrossHatchDialogTest, WithNothingSelectedApplySetsTheDefaultHatch)
{
    gSelect->DeSelect(0);
    dlg->Update(gSelect);
    EXPECT_EQ(dlg->DefaultMode(), 1);
    type(qozCrossHatchDlgC::kScaleId, "3");
    type(qozCrossHatchDlgC::kRotationId, "20");
    dlg->_DoApply();
    EXPECT_DOUBLE_EQ(xhd_DefHatch().scale, 3);
    EXPECT_DOUBLE_EQ(xhd_DefHatch().rotation, 20);
}

TEST_F(CrossHatchDialogTest, TypedValuesAreCheckedAtApplyNotWhileTyped)
{
    gSelect->DeSelect(0);
    dlg->Update(gSelect);
    struct Case {
        const char* scale;
        const char* rotation;
        unsigned message;
    } cases[] = {{"0.00005", "0", 2954}, {"1", "180", 0}, {"1", "-180", 0}, {"1", "180.5", 2956}, {"x", "0", 2953}};
    for (const Case& c : cases) {
        // Cleared for each case, otherwise the message of the case before would hide both the
        // silence while typing and an accepted value's 0.
        XHATCHDLG_ClearLastMessage();
        type(qozCrossHatchDlgC::kScaleId, c.scale);
        type(qozCrossHatchDlgC::kRotationId, c.rotation);
        EXPECT_EQ(XHATCHDLG_LastMessage(), 0u) << "silent while typed";
        dlg->_DoApply();
        EXPECT_EQ(XHATCHDLG_LastMessage(), c.message) << c.scale << " " << c.rotation;
    }
}

TEST_F(CrossHatchDialogTest, AStoredRotationBeyond180IsShownWithinRange)
{
    HatchClass* a = hatchOver(square(0, 0, 1, 1, false));
    a->SetRotation(225);
    gSelect->SelectOne(a, 0, 1, 0);
    dlg->Update(gSelect);
    double shown = 0;
    ASSERT_TRUE(dlg->GetControlAngle(qozCrossHatchDlgC::kRotationId, &shown));
    // 225 lies beyond 180, so a full turn is taken off: 225 - 360 = -135, the same direction.
    EXPECT_NEAR(shown, -135, 1e-9);
}

TEST_F(CrossHatchDialogTest, ThePreviewDrawsThePatternAtScaleOne)
{
    gSelect->DeSelect(0);
    dlg->Update(gSelect);
    type(qozCrossHatchDlgC::kScaleId, "50");
    const long atOne = dlg->DrawPreview();
    // Requires a real drawing first; otherwise two empty previews would pass as equal at scales 50
    // and 0.5.
    EXPECT_GT(atOne, 5);
    type(qozCrossHatchDlgC::kScaleId, "0.5");
    EXPECT_EQ(dlg->DrawPreview(), atOne);
}

TEST_F(CrossHatchDialogTest, AnEmptyCatalogueDisablesTheDialog)
{
    XHATCHDLG_MenuAction(99, 99);
    xhd_ResetCatalogue();
    xhd_SetXHatchIni("/nonexistent/XHatch.ini");
    XHATCHDLG_MenuAction(0, 0);
    dlg = XHATCHDLG_Dialog();
    ASSERT_NE(dlg, nullptr);
    char title[128] = {};
    dlg->GetText(title, sizeof title);
    // The dialog still opens with nothing to list, and its title carries the explanation.
    EXPECT_EQ(std::string(title), ISTR_Text(2950));
    // Apply finds no hatch to apply.
    dlg->_DoApply();
    EXPECT_EQ(XHATCHDLG_LastMessage(), 2951u);
}

// A catalogue of two levels (categories of hatches, from [UserStandard])
// or of one (hatches, from [UserHatch]): the standards list holds the
// catalogue's top level and a level it lacks shows one entry, so that every
// hatch can be chosen from the lists, and a selected hatch is shown the same
// way.
TEST_F(CrossHatchDialogTest, ShallowCataloguesStillOfferTheirHatches)
{
    using Dlg = qozCrossHatchDlgC;
    // The three hatches share the layer section L. In the lists built below, the key names a
    // section and the value is the text shown, so choosing "Hatch C" yields the name C.
    const std::string hatches = "[A]\nHatchLayers=L\n[B]\nHatchLayers=L\n[C]\nHatchLayers=L\n[L]\nLayerHeight=1\n";
    reopenOver("[UserStandard]\nMetal=Metal\nOther=Other\n[Metal]\nA=Hatch A\nB=Hatch B\n[Other]\nC=Hatch C\n" + hatches);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(current(Dlg::kStandardsId), "Metal");
    EXPECT_EQ(rows(Dlg::kCategoriesId), (std::vector<std::string>{"Metal"}));
    EXPECT_EQ(rows(Dlg::kHatchesId), (std::vector<std::string>{"Hatch A", "Hatch B"}));
    // Choosing a standard also selects its first hatch: the working name becomes C without a click
    // in the hatch list.
    choose(Dlg::kStandardsId, 1);
    EXPECT_EQ(rows(Dlg::kCategoriesId), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(rows(Dlg::kHatchesId), (std::vector<std::string>{"Hatch C"}));
    EXPECT_STREQ(dlg->Working().specName, "C");

    HatchClass* b = hatchOver(square(0, 0, 1, 1, false));
    b->SetSpecName("B");
    gSelect->SelectOne(b, 0, 1, 0);
    // The lists stood at Other after the choice above; the selected hatch B must bring them back
    // to Metal, with its own row current.
    dlg->Update(gSelect);
    EXPECT_EQ(current(Dlg::kStandardsId), "Metal");
    EXPECT_EQ(rows(Dlg::kCategoriesId), (std::vector<std::string>{"Metal"}));
    EXPECT_EQ(rows(Dlg::kHatchesId), (std::vector<std::string>{"Hatch A", "Hatch B"}));
    EXPECT_EQ(current(Dlg::kHatchesId), "Hatch B");
    // The lists go on working from there.
    choose(Dlg::kStandardsId, 1);
    EXPECT_EQ(rows(Dlg::kHatchesId), (std::vector<std::string>{"Hatch C"}));
    choose(Dlg::kHatchesId, 0);
    EXPECT_STREQ(dlg->Working().specName, "C");

    gSelect->DeSelect(0);
    // Only A and C are listed under [UserHatch], so B isn't offered although its section is still
    // in the file.
    reopenOver("[UserHatch]\nA=Hatch A\nC=Hatch C\n" + hatches);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(rows(Dlg::kCategoriesId).size(), 1u);
    EXPECT_EQ(rows(Dlg::kHatchesId), (std::vector<std::string>{"Hatch A", "Hatch C"}));
    HatchClass* c = hatchOver(square(2, 0, 3, 1, false));
    c->SetSpecName("C");
    gSelect->SelectOne(c, 0, 1, 0);
    dlg->Update(gSelect);
    EXPECT_EQ(rows(Dlg::kCategoriesId).size(), 1u);
    EXPECT_EQ(current(Dlg::kHatchesId), "Hatch C");
    // Picking the first row must replace the name taken from the selected hatch, so the working
    // name goes from C to A.
    choose(Dlg::kHatchesId, 0);
    EXPECT_STREQ(dlg->Working().specName, "A");
}

} // namespace
