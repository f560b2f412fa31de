// The change-layer dialog and the working plane dialog, run modally with
// the user's actions scripted at the first event fetch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "entities/core/change_layer_dialog.h"
#include "entities/core/layers.h"
#include "entities/core/work_plane_dialog.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

// What the running modal dialog is made to do at its first event fetch.
std::function<void(qozDialog&)> g_ent2Script;

// Called through the tick hook while a modal loop fetches events. With no modal dialog up yet, or
// no script set, it returns at once and leaves the script in place, so a later tick can still run
// it.
void ent2RunScript()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr || !g_ent2Script) return;
    // The script is taken out of the global before it runs. Scripts push events of their own, and
    // a tick during one of those must not start the same script again. The explicit null is needed
    // because a moved-from std::function has an unspecified state.
    auto script = std::move(g_ent2Script);
    g_ent2Script = nullptr;
    script(*dialog);
}

// Replaces the global string table and layer list with the test's own for one test. The dialogs
// read both through globals, so each test starts with an empty layer tree and predictable texts.
class Ent2DialogTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> texts(6000);
        // String number n reads "#n", and the vector counts from zero, hence the i + 1. A dialog
        // title using string 2517 therefore shows as "#2517", which the title checks below depend
        // on.
        for (unsigned i = 0; i < texts.size(); ++i) texts[i] = "#" + std::to_string(i + 1);
        texts[2112 - 1] = "Layer";
        savedStrings = SS;
        strings = new InternationalString(texts);
        SS = strings;
        savedLayers = layerlist;
        layers = new LayerClass(0);
        layerlist = layers;
        // Hooks are reset to their defaults so that none set earlier can act on this test's
        // layers.
        LAYER_Hooks() = LayerHooks{};
    }
    void TearDown() override
    {
        // A script that never ran would still hold references to locals of the finished test, so
        // it is dropped here.
        g_ent2Script = nullptr;
        // The globals get their old pointers back before the test's objects are deleted, so
        // neither is left pointing at freed memory.
        layerlist = savedLayers;
        delete layers;
        SS = savedStrings;
        delete strings;
        UiTest::TearDown();
    }
    // The next modal dialog runs the script at its first event fetch.
    void script(std::function<void(qozDialog&)> steps)
    {
        // Must be called before the dialog's modal run starts. One call serves one dialog only,
        // because ent2RunScript uses the script up; a test that loops over cases sets it again
        // each time.
        g_ent2Script = std::move(steps);
        SYS_SetTickHook(ent2RunScript);
        clock.advanceTicks(1);
    }
    // The rows of the layer list: text and user value.
    static std::vector<std::pair<std::string, unsigned>> rows(qozChangeLayerDlgC& d)
    {
        std::vector<std::pair<std::string, unsigned>> out;
        qozDropDownControl* list = d.LayerList();
        unsigned count = 0;
        list->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            unsigned value = 0;
            list->GetItemUserData(i, value);
            char text[300] = {};
            // A row's text is only read here through the current item, so every row is chosen in
            // turn. The list is left with its last row chosen, and a test interested in the user's
            // choice has to ask for it before calling rows().
            list->SetCurItem(i);
            list->GetCurItem(&i, text, short(sizeof text));
            out.emplace_back(text, value);
        }
        return out;
    }

    InternationalString* savedStrings = nullptr;
    InternationalString* strings = nullptr;
    LayerClass* savedLayers = nullptr;
    LayerClass* layers = nullptr;
};

// ------------------------------------------------------------ change layer

TEST_F(Ent2DialogTest, LayerRowsFollowTheTreeIndentedByLevelWithTheirIds)
{
    const uint16_t a = layers->AddLayerUser("A", 0, 0);
    const uint16_t a1 = layers->AddLayerUser("A1", a, 0);
    const uint16_t a2 = layers->AddLayerUser("A2", a, 0);
    const uint16_t b = layers->AddLayerUser("B", 0, 0);
    // A symbol layer is not a user layer: not listed.
    const uint16_t symbol = layers->AddLayerSymbol("S", 0, 0);
    uint16_t chosen = a2;
    // With flag 0 instead of QOZ_DLG_MODAL, Manage comes back with the dialog still up, so the
    // list can be examined without a script to close it.
    qozChangeLayerDlgC d("Title", &chosen, 0);
    ASSERT_EQ(d.Manage(), 1);
    const std::vector<std::pair<std::string, unsigned>> want = {
        {"A", a}, {"   A1", a1}, {"   A2", a2}, {"B", b}};
    unsigned value = 0, index = 0;
    // Asked before rows(d), which moves the choice to the last row.
    ASSERT_TRUE(d.LayerList()->GetCurItemUserData(value, index));
    EXPECT_EQ(value, a2) << "the caller's layer is chosen";
    EXPECT_EQ(rows(d), want);

    // A layer the list does not show starts on the first row.
    uint16_t other = symbol;
    qozChangeLayerDlgC e("Title", &other, 0);
    ASSERT_EQ(e.Manage(), 1);
    ASSERT_TRUE(e.LayerList()->GetCurItemUserData(value, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(value, a);
}

TEST_F(Ent2DialogTest, OkGivesTheChosenLayerAndCancelLeavesTheCallersId)
{
    layers->AddLayerUser("A", 0, 0);
    const uint16_t b = layers->AddLayerUser("B", 0, 0);
    // Both cases choose row 1, which is B. OK must store B's id in the caller's variable, while
    // Cancel must leave the 1 it started with.
    struct Case {
        const char* what;
        unsigned button;
        bool ok;
        uint16_t after;
    } cases[] = {{"OK", SYS_OID_OK, true, b}, {"Cancel", SYS_OID_CANCEL, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t layer = 1;
        script([&](qozDialog& d) {
            auto& dialog = static_cast<qozChangeLayerDlgC&>(d);
            dialog.LayerList()->SetCurItem(1u);
            push(d, c.button);
        });
        EXPECT_EQ(DLG_LayerChange("Move to layer", &layer), c.ok);
        EXPECT_EQ(layer, c.after);
    }
    // No script is set for this call, so a null id has to be refused without waiting for any user
    // action.
    EXPECT_FALSE(DLG_LayerChange("Move to layer", nullptr));
}

TEST_F(Ent2DialogTest, NewLayerIsAppendedUnindentedChosenAndReturnedByOk)
{
    const uint16_t a = layers->AddLayerUser("A", 0, 0);
    layers->AddLayerUser("A1", a, 0);
    // Counted before the dialog runs, so the test can tell that exactly one user layer was added.
    const long before = layers->LayerQtyUser(1, 0);
    uint16_t layer = a;
    std::vector<std::pair<std::string, unsigned>> shown;
    script([&](qozDialog& d) {
        push(d, qozChangeLayerDlgC::kNewLayerId);
        shown = rows(static_cast<qozChangeLayerDlgC&>(d));
        unsigned value = 0, index = 0;
        static_cast<qozChangeLayerDlgC&>(d).LayerList()->GetCurItemUserData(value, index);
        EXPECT_EQ(index, 2u) << "the new row is chosen";
        push(d, SYS_OID_OK);
    });
    // A null title is accepted as well.
    ASSERT_TRUE(DLG_LayerChange(nullptr, &layer));
    EXPECT_EQ(layers->LayerQtyUser(1, 0), before + 1);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].second, layer);
    EXPECT_EQ(shown[2].first, layers->GetName(layer));
    EXPECT_NE(shown[2].first.front(), ' ');
    // The new layer goes to the top level even though A was the caller's layer, which agrees with
    // its row having no indent.
    EXPECT_EQ(layers->GetParent(layer), 0);
}

TEST_F(Ent2DialogTest, WithoutLayersOkKeepsTheDialogOpenAndLongRowsAreCut)
{
    uint16_t layer = 7;
    bool stillOpen = false;
    script([&](qozDialog& d) {
        // The list is empty, so OK has no layer to give and the dialog must stay up. The Cancel
        // that follows is what ends the modal run.
        push(d, SYS_OID_OK);
        stillOpen = !d.IsTerminated();
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(DLG_LayerChange("T", &layer));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(layer, 7);

    // A deep chain of long names never gives a row past the bound.
    uint16_t parent = 0;
    const std::string name(60, 'n');
    // Each layer becomes the parent of the next, so the eighth lies seven levels down and its
    // indent comes on top of the 60 characters of its name.
    for (int i = 0; i < 8; ++i) parent = layers->AddLayerUser(name.c_str(), parent, 0);
    qozChangeLayerDlgC d("T", &layer, 0);
    ASSERT_EQ(d.Manage(), 1);
    for (const auto& [text, id] : rows(d)) EXPECT_LE(text.size(), qozChangeLayerDlgC::kMaxRowText);
}

// ------------------------------------------------------------- work plane

TEST_F(Ent2DialogTest, ModesChooseTheNameRowItsStateAndTheTitle)
{
    // The mode is a set of bits: 1 adds the name row, 2 disables it, 4 takes the other title. Mode
    // 3 is thus a disabled name row, and mode 5 an enabled one under "#5220". The name row makes
    // the dialog 27 higher, 128 against 101.
    struct Case {
        unsigned mode;
        bool nameRow, nameEnabled;
        const char* title;
        short height;
    } cases[] = {
        {0, false, false, "#2517", 101},
        {1, true, true, "#2517", 128},
        {3, true, false, "#2517", 128},
        {5, true, true, "#5220", 128},
        {4, false, false, "#5220", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        qozWorkPlnDlgC d(c.mode, 0);
        EXPECT_EQ(d.FindControl(qozWorkPlnDlgC::kNameId) != nullptr, c.nameRow);
        if (c.nameRow) {
            EXPECT_EQ(SYS_ControlRecord(d.FindControl(qozWorkPlnDlgC::kNameId)->GetSysObj())->control->enabled != 0,
                      c.nameEnabled);
        }
        char title[64] = {};
        d.GetText(title, short(sizeof title));
        EXPECT_STREQ(title, c.title);
        qozRect bounds;
        d.GetBounds(bounds);
        EXPECT_EQ(bounds.bottom - bounds.top, c.height);
        // OK and Cancel exchanged their places: OK on the right.
        qozRect ok, cancel;
        d.FindControl(SYS_OID_OK)->GetBounds(ok);
        d.FindControl(SYS_OID_CANCEL)->GetBounds(cancel);
        EXPECT_EQ(ok.left, 186);
        EXPECT_EQ(cancel.left, 74);
        // The origin, X axis and Y axis sets exist in every mode, with or without the name row.
        EXPECT_EQ(d.InputSetCount(), 3);
    }
}

TEST_F(Ent2DialogTest, OkReadsTheFieldsWithUnitAxesAndCancelKeepsTheCallersValues)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        qozWorkPlnDlgC d(qozWorkPlnDlgC::kShowName, QOZ_DLG_MODAL);
        d.SetName("Plane 1");
        d.origin = Pt3D(1, 2, 3);
        d.xAxis = Pt3D(1, 0, 0);
        d.yAxis = Pt3D(0, 1, 0);
        std::string shownName;
        script([&](qozDialog& dialog) {
            // The name is read before anything is typed, which shows that SetName reached the
            // field.
            char text[200] = {};
            dialog.GetControlText(qozWorkPlnDlgC::kNameId, text, short(sizeof text));
            shownName = text;
            type(dialog, qozWorkPlnDlgC::kNameId, "Bench");
            type(dialog, qozWorkPlnDlgC::kOriginXId, "4");
            type(dialog, qozWorkPlnDlgC::kXAxisXId, "0");
            type(dialog, qozWorkPlnDlgC::kXAxisYId, "2");
            type(dialog, qozWorkPlnDlgC::kYAxisZId, "abc");
            push(dialog, ok ? SYS_OID_OK : SYS_OID_CANCEL);
        });
        EXPECT_EQ(d.Manage(), ok ? 1 : 0);
        EXPECT_EQ(shownName, "Plane 1");
        EXPECT_STREQ(d.GetName(nullptr, 0), ok ? "Bench" : "Plane 1");
        EXPECT_DOUBLE_EQ(d.origin.x, ok ? 4.0 : 1.0);
        // The origin's z is never typed, so it must come back as loaded whichever button is
        // pressed.
        EXPECT_DOUBLE_EQ(d.origin.z, 3.0);
        // The X axis typed (0, 2, 0) is read as a unit vector; the text that
        // is no number reads as the value loaded.
        EXPECT_DOUBLE_EQ(d.xAxis.x, ok ? 0.0 : 1.0);
        EXPECT_DOUBLE_EQ(d.xAxis.y, ok ? 1.0 : 0.0);
        EXPECT_DOUBLE_EQ(d.yAxis.y, 1.0);
        EXPECT_DOUBLE_EQ(d.yAxis.z, 0.0);
    }
}

// The picks the drawing gives the dialog's input sets, one call each.
qozWorkPlnDlgC* g_ent2PickDialog = nullptr;
int g_ent2Picks = 0;
qozInputSet* g_ent2SecondSet = nullptr;

// Stands in for picking in the drawing and returns the number of points given. It answers by the
// set that is active: two points for the X axis, a switch to the X axis for the origin, and OK for
// anything else.
short ent2Pick(short count, Pt3D* points)
{
    ++g_ent2Picks;
    qozInputSet* asking = g_ent2PickDialog->GetActiveInputSet();
    // If the X axis set asked for a number of points other than 2, it would fall through and be
    // noted as the second set, and the test would fail there.
    if (asking == g_ent2PickDialog->XAxisSet() && count == 2) {
        // The two points differ by (0, 3, 0), so the direction shown must be the unit vector (0,
        // 1, 0).
        points[0] = Pt3D(1, 1, 0);
        points[1] = Pt3D(1, 4, 0);
        return 2;
    }
    // The next pick after the X axis: note which set asks, then the user
    // presses OK.
    if (asking != g_ent2PickDialog->OriginSet()) {
        g_ent2SecondSet = asking;
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, g_ent2PickDialog->FindControl(SYS_OID_OK));
        g_ent2PickDialog->SysDispatchEvent(g_ent2PickDialog, SYS_OID_OK, hit);
        return 0;
    }
    // The origin set asks first when nothing was clicked yet: the user
    // clicks the X axis field instead of picking.
    g_ent2PickDialog->ActivateInputSet(g_ent2PickDialog->XAxisSet());
    NewOption = 1;
    return 0;
}

TEST_F(Ent2DialogTest, PickingTheXAxisShowsTheUnitDirectionAndMovesOnToTheYAxis)
{
    qozWorkPlnDlgC d(0, QOZ_DLG_MODAL);
    d.xAxis = Pt3D(1, 0, 0);
    d.yAxis = Pt3D(0, 1, 0);
    g_ent2PickDialog = &d;
    // These are globals that outlive a test, so they are cleared before the dialog runs.
    g_ent2Picks = 0;
    g_ent2SecondSet = nullptr;
    DLGC_Hooks().pickModelPoints = ent2Pick;
    script([](qozDialog& dialog) {
        auto& plane = static_cast<qozWorkPlnDlgC&>(dialog);
        plane.ActivateInputSet(plane.XAxisSet());
    });
    EXPECT_EQ(d.Manage(), 1);
    // One call gives the X axis points and one notes the set that follows. There is a further call
    // if the origin set asked first, so only the lower bound is fixed.
    EXPECT_GE(g_ent2Picks, 2);
    EXPECT_EQ(g_ent2SecondSet, d.YAxisSet());
    EXPECT_DOUBLE_EQ(d.xAxis.x, 0.0);
    EXPECT_DOUBLE_EQ(d.xAxis.y, 1.0);
    EXPECT_DOUBLE_EQ(d.xAxis.z, 0.0);
    // The hook is removed because g_ent2PickDialog points to a local dialog that is about to go
    // out of scope.
    DLGC_Hooks().pickModelPoints = nullptr;
}

TEST_F(Ent2DialogTest, NamesAreBoundedOnTheWayInAndOut)
{
    qozWorkPlnDlgC d(1, 0);
    const std::string longName(300, 'p');
    d.SetName(longName.c_str());
    EXPECT_EQ(std::string(d.GetName(nullptr, 0)).size(), qozWorkPlnDlgC::kNameLength);
    // Five bytes hold four characters and the terminating zero, so the name must be cut to "pppp".
    char small[5] = {};
    EXPECT_STREQ(d.GetName(small, sizeof small), "pppp");
}

} // namespace
