// The view properties dialog: the name it proposes, the names it accepts,
// the three ways of giving the direction, the standard views' locked fields,
// new views, the remembered create-by choice and the view commands' entry.
#include "display/view_properties_dialog.h"

#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/ini_file.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_test_support.h"
#include "platform/controls.h"
#include "support/dialog_events.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace {

using Script = std::function<void(qozViewPropsDlgC&)>;

// What the doubles of the windows and the message box saw.
struct Seen {
    std::vector<std::string> notes;
    int windowPtrs = 0;
    int perspectiveTools = 0;
    int fileChanged = 0;
};

// The doubles read this pointer when they are called, not when they are installed. It is null
// between tests.
Seen* g_seen = nullptr;
// The steps waiting for the next dialog. An empty function means that there is nothing to play,
// and runScript then does nothing.
Script g_script;
short g_unanswered = 0;

// Plays the script on the dialog at its first event fetch; a dialog the
// script leaves up is ended with -1, so that a test never waits for ever.
void runScript()
{
    qozViewPropsDlgC* dialog = DLG_ViewDefinitionDialog();
    // The tick hook can fire before the dialog is up. The script is then left in place for a later
    // tick.
    if (dialog == nullptr || !g_script) return;
    Script script = std::move(g_script);
    // Cleared before the script runs, so a tick that arrives while it is working cannot play it a
    // second time. A moved-from function is not sure to be empty, hence the explicit null.
    g_script = nullptr;
    script(*dialog);
    // Reached with the dialog still up when the script pushed neither OK nor Cancel successfully.
    // The count makes TearDown fail the test, since ending the dialog here would otherwise hide
    // the mistake.
    if (!dialog->IsTerminated()) {
        ++g_unanswered;
        dialog->Terminate(-1);
    }
}

// The user's actions as the platform reports them to the dialog.
using dialog_events::type;
using dialog_events::push;
void chooseMode(qozViewPropsDlgC& d, short mode)
{
    auto* list = static_cast<qozDropDownControl*>(d.FindControl(qozViewPropsDlgC::kCreateById));
    // The list items follow the order of the mode constants, starting with kModePoints at index 0.
    // A mode added elsewhere in that order has to be added to the list in the same place.
    list->SetCurItem(unsigned(mode - qozViewPropsDlgC::kModePoints));
    // The selection is set by code, so the change event is sent by hand for the dialog to react as
    // it would to the user.
    qozEventBaseList change(EVT_LIST_SELCHANGE, list);
    d.SysDispatchEvent(&d, qozViewPropsDlgC::kCreateById, change);
}
double number(qozViewPropsDlgC& d, unsigned id)
{
    // An unlikely start value, so that a failed read cannot pass for a real number such as 0.
    double value = -12345;
    EXPECT_TRUE(d.GetControlText(id, &value)) << "field " << id;
    return value;
}
bool enabled(qozViewPropsDlgC& d, unsigned id)
{
    // Asks the platform's control record, so the test sees the state of the control itself. A
    // missing record counts as disabled, but the id must exist because the result of FindControl
    // is not checked.
    const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
    return rec != nullptr && rec->control != nullptr && rec->control->enabled;
}

void expectNear(const Pt3D& got, const Pt3D& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

// Runs the real dialog without a user. A test hands its steps to script(), then calls
// DLG_ViewDefinition, which returns once the steps have ended the dialog. The doubles note
// messages and updates in seen, and every test starts with an empty document and view list.
class ViewPropertiesDialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ENT_ResetState();
        ENT_Hooks() = EntHooks{};
        ENT_Hooks().setFileChanged = [](short) { ++g_seen->fileChanged; };
        SS = entity_testing::makeStrings();
        globals->repaintEnabled = 0; // nothing to draw into
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        VIEW_Hooks().drawLimits = [](short, short* l, short* t, short* r, short* b) {
            *l = 0, *t = 0, *r = 800, *b = 600;
            return true;
        };
        ViewUpcalls& up = VIEW_Upcalls();
        up.haveDrawWindow = [] { return true; };
        up.updateWindowPtrs = [] { ++g_seen->windowPtrs; };
        up.updatePerspectiveTool = [] { ++g_seen->perspectiveTools; };
        // Notes the text and answers 1 at once, so a refused name does not leave a message box
        // waiting for someone to close it.
        DLGC_Hooks().messageBox = [](const char* message, const char*, short) {
            g_seen->notes.push_back(message);
            return short(1);
        };
        // Has to be set before anything calls the doubles installed above, as they write through
        // it without a check.
        g_seen = &seen;
        g_unanswered = 0;
        thelist = &doc;
        viewlist = &views;
        curview = curDrawView = nullptr;
    }
    void TearDown() override
    {
        // Checked here so that it covers every test in the fixture, including those that do not
        // look at the dialog's result closely.
        EXPECT_EQ(g_unanswered, 0) << "a dialog stayed up after its script";
        g_script = nullptr;
        // The lists are emptied while viewlist, thelist and the hooks are still set; the globals
        // are cleared afterwards so that none is left pointing into this fixture.
        views.FreeList(1);
        doc.FreeList(1);
        curview = curDrawView = nullptr;
        viewlist = nullptr;
        thelist = nullptr;
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        CP_Hooks() = CPlaneHooks{};
        ENT_Hooks() = EntHooks{};
        ENT_ResetState();
        g_seen = nullptr;
        delete SS;
        SS = nullptr;
        UiTest::TearDown();
    }

    // The next modal dialog runs the script at its first event fetch.
    void script(Script steps)
    {
        // Call this just before the dialog is opened, as opening it does not return until it has
        // ended. One script serves one dialog, and a second call replaces a script that has not
        // run yet. Steps may capture the test's locals by reference because they run inside the
        // same test body.
        g_script = std::move(steps);
        SYS_SetTickHook(runScript);
        // Moves the clock on by one tick so that the hook is due at the first event fetch.
        clock.advanceTicks(1);
    }

    // A user view looking from eye at ref, the current drawing view.
    ViewClass* userView(const char* name, Pt3D eye = Pt3D(0, -100, 0), Pt3D ref = Pt3D(), Pt3D up = Pt3D(0, 0, 1))
    {
        // The new view goes into the view list, so the test uses the pointer without owning it.
        // FreeList in a later loop pass or in TearDown ends its life.
        ViewClass* v = VIEW_AddNewView(eye, ref, up, VIEW_KindUser, name);
        EXPECT_NE(v, nullptr);
        return v;
    }
    long viewCount() const
    {
        // Counts every element of the list, whatever its flags say.
        long n = 0;
        for (EntListElement* e = views.GetFirst(); e != nullptr; e = e->Next()) ++n;
        return n;
    }

    Seen seen;
    EntListClass doc;
    EntListClass views;
};

TEST_F(ViewPropertiesDialogTest, ANewViewTakesTheLowestFreeNumberAfterTheStem)
{
    // With Top-2 as the source the stem is Top and counting starts at 1. If top-1 exists as well,
    // 1 is taken by it and 2 by the source itself, so 3 is proposed.
    const struct {
        const char* from;
        std::vector<const char*> others;
        const char* proposed;
    } cases[] = {
        {"Top-2", {}, "Top-1"},
        {"Top-2", {"top-1"}, "Top-3"},         // names are compared without case
        {"Top-2", {"Top-1", "Top-3"}, "Top-4"},
        {"Front", {}, "Front-1"},
        {"Side-a", {}, "Side-a-1"},            // no number after the dash: kept whole
        {"Top-", {}, "Top--1"},
    };
    for (const auto& c : cases) {
        // Each case needs an empty list, or names left by the case before would change which
        // number is free.
        views.FreeList(1);
        for (const char* other : c.others) userView(other);
        ViewClass* from = userView(c.from);
        // The dialog is built but not run: the proposed name is already there after construction,
        // so no script is needed.
        qozViewPropsDlgC dialog(from, 1, QOZ_DLG_MODAL);
        EXPECT_STREQ(dialog.GetName(), c.proposed) << c.from;
        EXPECT_TRUE(dialog._CreateNewView());
    }
}

TEST_F(ViewPropertiesDialogTest, AProposedNameAlwaysFitsWithItsNumber)
{
    // A view name holds 254 characters: a long stem is shortened so that the
    // number is never cut off (the same cut name would come back for every
    // number).
    userView((std::string(252, 'v') + "-1").c_str());
    // This stem fills all 254 characters. Two have to go to make room for a dash and a digit,
    // which leaves 252; that stem with -1 is taken by the view above, so -2 follows.
    ViewClass* from = userView(std::string(254, 'v').c_str());
    qozViewPropsDlgC dialog(from, 1, QOZ_DLG_MODAL);
    EXPECT_EQ(std::string(dialog.GetName()), std::string(252, 'v') + "-2");
}

TEST_F(ViewPropertiesDialogTest, ANameIsAcceptedWhenItIsTheViewsOwnOrFree)
{
    const struct {
        const char* typed;
        bool accepted;
        const char* note;
    } cases[] = {
        {"SIDE", true, nullptr}, // its own name in other letter case
        {"Elsewhere", true, nullptr},
        {"other", false, "#3019"}, // another view's name, in any case
        {"", false, "#3018"},
    };
    for (const auto& c : cases) {
        views.FreeList(1);
        // The view whose name the third case collides with. It also explains the count of two
        // views checked below.
        userView("Other", Pt3D(100, 0, 0));
        ViewClass* side = userView("Side");
        seen.notes.clear();
        script([&](qozViewPropsDlgC& d) {
            type(d, qozViewPropsDlgC::kNameId, c.typed);
            // Typed along with the name to show that a refused name holds back the other fields
            // too: the eye's x must still be 0 then, and 50 otherwise.
            type(d, 104, "50"); // eye x: applied only with the name
            push(d, SYS_OID_OK);
            // A refused name leaves the dialog up after OK, so Cancel is needed to end it, and the
            // call then returns 0.
            if (!d.IsTerminated()) push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(DLG_ViewDefinition(0, side), c.accepted ? 1 : 0) << c.typed;
        EXPECT_STREQ(side->data.name, c.accepted ? c.typed : "Side") << c.typed;
        EXPECT_NEAR(side->data.eyePt.x, c.accepted ? 50 : 0, 1e-6) << c.typed;
        // The dialog was opened to edit, so the number of views stays the same whether or not the
        // name is accepted.
        EXPECT_EQ(viewCount(), 2) << c.typed;
        const std::vector<std::string> notes = c.note != nullptr ? std::vector<std::string>{c.note}
                                                                 : std::vector<std::string>{};
        EXPECT_EQ(seen.notes, notes) << c.typed;
    }
}

TEST_F(ViewPropertiesDialogTest, RotatingByXTwiceTurnsTheViewHalfWayRoundItsTarget)
{
    // The target is away from the origin: the eye turns about it, and the
    // up direction turns with the view.
    const Pt3D target(10, 20, 30);
    // The eye starts 100 from the target on the -y side. The first quarter turn takes that offset
    // to (0, 0, 100) and the second to (0, 100, 0), while up goes from +z through +y to -z.
    ViewClass* view = userView("Side", target + Pt3D(0, -100, 0), target);
    std::vector<double> fieldsAfterApply;
    Pt3D eyeAfterFirst;
    script([&](qozViewPropsDlgC& d) {
        chooseMode(d, qozViewPropsDlgC::kModeRotation);
        type(d, 104, "90");
        // Apply changes the view and keeps the dialog up. The angles are relative to the view as
        // it now stands, so the fields return to 0 and typing 90 again adds a second quarter turn.
        push(d, qozViewPropsDlgC::kApplyId);
        fieldsAfterApply = {number(d, 104), number(d, 106), number(d, 108)};
        eyeAfterFirst = view->data.eyePt;
        type(d, 104, "90");
        push(d, SYS_OID_OK);
        // Read after OK has been pushed: the fields are cleared by that path as well, which gives
        // the fourth zero.
        fieldsAfterApply.push_back(number(d, 104));
    });
    ASSERT_EQ(DLG_ViewDefinition(0, view), 1);
    EXPECT_EQ(fieldsAfterApply, (std::vector<double>{0, 0, 0, 0}));
    expectNear(eyeAfterFirst, target + Pt3D(0, 0, 100), "a quarter turn looks from above");
    expectNear(view->data.eyePt, target + Pt3D(0, 100, 0), "eye after two quarter turns");
    expectNear(view->data.refPt, target, "target");
    expectNear(view->data.upPt, Pt3D(0, 0, -1), "up");
}

TEST_F(ViewPropertiesDialogTest, AzimuthAndElevationAreReadAndSetAboutTheTarget)
{
    const Pt3D target(5, 6, 7);
    // The direction is (cos e cos a, cos e sin a, sin e) for azimuth a and elevation e. For 180
    // and -45 that gives about (-0.707, 0, -0.707), with up tilted to stay square to it. Looking
    // straight down at elevation 90, world z cannot serve as up, and the case expects +y.
    const struct {
        const char* azimuth;
        const char* elevation;
        Pt3D direction;
        Pt3D up;
    } cases[] = {
        {"90", "0", Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {"0", "90", Pt3D(0, 0, 1), Pt3D(0, 1, 0)},
        {"180", "-45", Pt3D(-0.7071067811865476, 0, -0.7071067811865476), Pt3D(-0.7071067811865476, 0, 0.7071067811865476)},
    };
    for (const auto& c : cases) {
        views.FreeList(1);
        // Seen from +x at distance 50: azimuth 0, elevation 0.
        ViewClass* view = userView("Aimed", target + Pt3D(50, 0, 0), target);
        // Start values that differ from the expected 0, so a script that did not run would be
        // noticed.
        double shownAzimuth = -1, shownElevation = -1;
        script([&](qozViewPropsDlgC& d) {
            chooseMode(d, qozViewPropsDlgC::kModeAzimuth);
            // Read before typing, to check the way from view to fields; the typed values below
            // check the way back.
            shownAzimuth = number(d, 104);
            shownElevation = number(d, 110);
            type(d, 104, c.azimuth);
            type(d, 110, c.elevation);
            push(d, SYS_OID_OK);
        });
        ASSERT_EQ(DLG_ViewDefinition(0, view), 1) << c.azimuth;
        EXPECT_NEAR(shownAzimuth, 0, 1e-9) << c.azimuth;
        EXPECT_NEAR(shownElevation, 0, 1e-9) << c.azimuth;
        expectNear(view->data.refPt, target, "the target stays");
        // The expected directions have length 1, so multiplying by 50 restores the starting
        // distance from the target.
        expectNear(view->data.eyePt, target + Pt3D(c.direction.x * 50, c.direction.y * 50, c.direction.z * 50),
                   "the eye keeps its distance");
        expectNear(view->data.upPt, c.up, "up");
    }
}

TEST_F(ViewPropertiesDialogTest, DirectionFieldsShowTheUnitsPrecisionAndApplyTheWholeValues)
{
    // An eye whose coordinates carry more digits than a field shows.
    const Pt3D eye(160.123456789012, -90.0, 95.000000001), ref(10, 20, 5);
    ViewClass* view = userView("Precise", eye, ref);
    std::vector<std::string> texts;
    std::vector<short> fit;
    script([&](qozViewPropsDlgC& d) {
        // The three fields that hold the eye's x, y and z while the direction is given by points.
        for (unsigned id : {104u, 106u, 108u}) {
            char text[64] = {};
            d.GetControlText(id, text, sizeof text);
            texts.push_back(text);
            // Measures the text against the field on the platform's side, so a value that is
            // stored whole but drawn cut off would still fail.
            fit.push_back(SYS_TextFitsField(d.FindControl(id)->GetSysObj(), text));
        }
        push(d, SYS_OID_OK);
    });
    ASSERT_EQ(DLG_ViewDefinition(0, view), 1);
    ASSERT_EQ(texts.size(), 3u);
    // A search that may match at position 0 alone, which makes it a test of the beginning. The
    // number of further decimals depends on the width of the field, so it is left open.
    EXPECT_EQ(texts[0].rfind("160.1", 0), 0u) << texts[0] << ": the document's decimals, as many as fit";
    EXPECT_EQ(texts[1], "-90.0");
    EXPECT_EQ(texts[2], "95.0");
    EXPECT_EQ(fit, (std::vector<short>{1, 1, 1})) << "no value is cut at the field's edge";
    // Nothing was typed: the view keeps its eye (as the view rebuilds it),
    // not the shown digits.
    EXPECT_NEAR(view->data.eyePt.x, eye.x, 1e-5);
    EXPECT_NEAR(view->data.eyePt.z, eye.z, 1e-5);
}

TEST_F(ViewPropertiesDialogTest, TheModesShowTheirOwnRows)
{
    // Eye and target differ in y alone, by -102. The azimuth is therefore 270, while the eye's x
    // is 1, so field 104 reads differently in each of the three modes.
    ViewClass* view = userView("Side", Pt3D(1, -100, 3), Pt3D(1, 2, 3));
    struct Shown {
        std::vector<unsigned> visible;
        double first;
    };
    std::vector<Shown> shown;
    // Notes the value of field 104 and the ids of the visible direction controls, once for each
    // mode.
    auto note = [&](qozViewPropsDlgC& d) {
        Shown s{{}, number(d, 104)};
        for (unsigned id = qozViewPropsDlgC::kFirstDirectionId; id <= qozViewPropsDlgC::kLastDirectionId; ++id)
            if (d.FindControl(id)->IsVisible()) s.visible.push_back(id);
        shown.push_back(s);
    };
    script([&](qozViewPropsDlgC& d) {
        note(d);
        chooseMode(d, qozViewPropsDlgC::kModeAzimuth);
        note(d);
        chooseMode(d, qozViewPropsDlgC::kModeRotation);
        note(d);
        // Cancel, so that passing through the modes is not followed by an edit; the call returns
        // 0.
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(DLG_ViewDefinition(0, view), 0);
    ASSERT_EQ(shown.size(), 3u);
    std::vector<unsigned> all;
    // By points, every direction control from 103 to 120 is in use; the other two modes show a
    // part of that range.
    for (unsigned id = 103; id <= 120; ++id) all.push_back(id);
    EXPECT_EQ(shown[0].visible, all);
    EXPECT_NEAR(shown[0].first, 1, 1e-9); // the eye's x
    EXPECT_EQ(shown[1].visible, (std::vector<unsigned>{103, 104, 109, 110}));
    EXPECT_NEAR(shown[1].first, 270, 1e-9); // seen from -y of the target
    EXPECT_EQ(shown[2].visible, (std::vector<unsigned>{103, 104, 105, 106, 107, 108}));
    EXPECT_NEAR(shown[2].first, 0, 1e-9);
}

TEST_F(ViewPropertiesDialogTest, AStandardViewKeepsItsNameAndDirectionButTakesPerspective)
{
    ViewClass* front = VIEW_AddNewView(VIEW_KindFront, 0, "Front");
    ASSERT_NE(front, nullptr);
    // Copied before the dialog opens, since the view object itself is edited in place.
    const Pt3D eye = front->data.eyePt, up = front->data.upPt;
    std::vector<unsigned> disabled, editable;
    script([&](qozViewPropsDlgC& d) {
        // A sample of the name, direction and perspective controls. Each id lands in one of two
        // lists in this order, so the checks below show exactly which one changed sides.
        for (unsigned id : {101u, 102u, 103u, 104u, 110u, 120u, 123u, 125u})
            (enabled(d, id) ? editable : disabled).push_back(id);
        static_cast<qozCheckBtnControl*>(d.FindControl(qozViewPropsDlgC::kPerspectiveId))->SetChecked(1);
        type(d, qozViewPropsDlgC::kFocalLengthId, "250");
        push(d, SYS_OID_OK);
    });
    ASSERT_EQ(DLG_ViewDefinition(0, front), 1);
    EXPECT_EQ(disabled, (std::vector<unsigned>{101, 102, 103, 104, 110, 120}));
    EXPECT_EQ(editable, (std::vector<unsigned>{123, 125}));
    EXPECT_TRUE(front->Perspective());
    // Read through FocalLength(), which gives the length without the sign that perspDist uses for
    // the switch.
    EXPECT_DOUBLE_EQ(front->FocalLength(), 250);
    EXPECT_STREQ(front->data.name, "Front");
    expectNear(front->data.eyePt, eye, "eye");
    expectNear(front->data.upPt, up, "up");
}

TEST_F(ViewPropertiesDialogTest, ApplyThenOkOnANewViewMakesOneView)
{
    ViewClass* from = userView("Top-2", Pt3D(0, 0, 100));
    from->SetViewLimits(-40, -30, 0, 40, 30, 0, 0);
    // Taken from the view after SetViewLimits rather than from the numbers passed in, so the test
    // holds even if the view adjusts the limits to its window.
    const Pt3D boxMin = from->data.viewMin, boxMax = from->data.viewMax;
    std::string titleAfterApply;
    bool newAfterApply = true;
    script([&](qozViewPropsDlgC& d) {
        // Apply creates the view and turns the dialog into an editor for it. The OK that follows
        // then edits that same view; without the switch it would make a second one.
        push(d, qozViewPropsDlgC::kApplyId);
        newAfterApply = d._CreateNewView();
        char title[64] = "";
        d.GetText(title, sizeof title);
        titleAfterApply = title;
        push(d, SYS_OID_OK);
    });
    // No view is passed, so the dialog starts from the current drawing view, Top-2, and proposes
    // Top-1.
    ASSERT_EQ(DLG_ViewDefinition(1, nullptr), 1);
    EXPECT_EQ(viewCount(), 2);
    ViewClass* made = VIEW_FindViewName("Top-1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_flags.subType, VIEW_KindUser);
    // The new view has also become the current drawing view in place of the one it started from.
    EXPECT_EQ(curDrawView, made);
    EXPECT_FALSE(newAfterApply);
    EXPECT_EQ(titleAfterApply, "#2539");
    expectNear(made->data.eyePt, from->data.eyePt, "eye of the view it started from");
    EXPECT_NEAR(made->data.viewMin.x, boxMin.x, 1e-9);
    EXPECT_NEAR(made->data.viewMin.y, boxMin.y, 1e-9);
    EXPECT_NEAR(made->data.viewMax.x, boxMax.x, 1e-9);
    EXPECT_NEAR(made->data.viewMax.y, boxMax.y, 1e-9);
    EXPECT_EQ(seen.perspectiveTools, 1);
    EXPECT_GE(seen.windowPtrs, 2); // once for the new view, once for the edit after it
}

TEST_F(ViewPropertiesDialogTest, TheCreateByChoiceIsRememberedAfterAnApply)
{
    ViewClass* view = userView("Side");
    script([&](qozViewPropsDlgC& d) {
        // Nothing has been saved yet, so the dialog falls back on the first mode in the list.
        EXPECT_EQ(d.GetMode(), qozViewPropsDlgC::kModePoints) << "first item without a setting";
        chooseMode(d, qozViewPropsDlgC::kModeAzimuth);
        push(d, SYS_OID_OK);
    });
    ASSERT_EQ(DLG_ViewDefinition(0, view), 1);
    short modeNextTime = 0;
    script([&](qozViewPropsDlgC& d) {
        // A new dialog object, so the mode it reports can only come from the saved setting. Cancel
        // then leaves that setting for the check of the file.
        modeNextTime = d.GetMode();
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(DLG_ViewDefinition(0, view), 0);
    EXPECT_EQ(modeNextTime, qozViewPropsDlgC::kModeAzimuth);
    const IniFile ini(DLGC_DialogsIniPath(), false);
    char saved[65] = "";
    ini.GetStr("View Properties", "CreateBy", "", saved, sizeof saved);
    // The setting holds the text of the list item, not its index, so a changed text would no
    // longer match what was saved.
    EXPECT_STREQ(saved, "#2560");
}

TEST_F(ViewPropertiesDialogTest, TheViewCommandsOpenTheDialogThroughTheirUpcall)
{
    // SetUp emptied the upcalls, so the commands have to be installed here before viewDefinition
    // can be found.
    VIEW_InstallCommandHooks();
    ASSERT_NE(VIEW_Upcalls().viewDefinition, nullptr);
    // No view to start from: the dialog ends at once.
    EXPECT_FALSE(VIEW_Upcalls().viewDefinition(1, nullptr));

    ViewClass* side = userView("Side");
    // OK without typing accepts the proposed name. Side carries no number, so the new view is
    // Side-1.
    script([](qozViewPropsDlgC& d) { push(d, SYS_OID_OK); });
    side->Change(150);
    EXPECT_NE(VIEW_FindViewName("Side-1"), nullptr);

    // The steps above may have counted changes already, so the check compares with this value and
    // not with zero.
    const int changedBefore = seen.fileChanged;
    // VIEW_ModifyUserView is given no view; it works on the current one.
    curview = side;
    script([](qozViewPropsDlgC& d) {
        type(d, qozViewPropsDlgC::kNameId, "Renamed");
        push(d, SYS_OID_OK);
    });
    VIEW_ModifyUserView(0);
    EXPECT_STREQ(side->data.name, "Renamed");
    EXPECT_GT(seen.fileChanged, changedBefore);
}

} // namespace
