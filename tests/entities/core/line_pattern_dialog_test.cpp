// The line pattern dialog, its modal entry and the line pattern command.
#include "entities/core/line_pattern_dialog.h"

#include <fstream>
#include <functional>
#include <string>

#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/line_patterns.h"
#include "entity_test_support.h"
#include "platform/event_pump.h"
#include "support/settings_home.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

using entity_testing::makeStrings;
using entity_testing::TestEntity;

namespace {

std::string g_patternFile;
// What the running modal dialog is made to do at its first event fetch.
std::function<void(qozLinePatternDlgC&)> g_script;

qozLinePatternDlgC* liveDialog()
{
    qozList& live = DLGC_ActiveDialogList();
    for (long i = 0; i < live.Count(); ++i)
        if (auto* d = dynamic_cast<qozLinePatternDlgC*>(static_cast<qozDialog*>(live.Data(i)))) return d;
    return nullptr;
}

void runScript()
{
    qozLinePatternDlgC* dialog = liveDialog();
    if (!dialog || !g_script) return;
    auto script = std::move(g_script);
    g_script = nullptr;
    script(*dialog);
}

class LinePatternDialogTest : public kestro_test::UiTest {
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ENT_ResetState();
        ENT_Hooks() = EntHooks{};
        SS = makeStrings();
        g_patternFile = testing_support::SettingsHome::settingsFile(28);
        std::ofstream(g_patternFile) << "*Dashed,__ __ __\nA,0.5,-0.25\n*Hidden,_ _ _ _\nA,0.25,-0.125\n"
                                        "*Center,____ _ ____\nA,1,-0.25,0.25,-0.25\n";
        LFM_InitTable();
        thelist = &list;
    }
    void TearDown() override
    {
        g_script = nullptr;
        thelist = nullptr;
        LFM_CleanUp();
        ENT_Hooks() = EntHooks{};
        ENT_ResetState();
        delete SS;
        SS = nullptr;
        UiTest::TearDown();
    }

    // The next modal line pattern dialog runs the script at its first event fetch.
    // (The pump calls the tick hook when the clock has moved on.)
    void script(std::function<void(qozLinePatternDlgC&)> steps)
    {
        g_script = std::move(steps);
        SYS_SetTickHook(runScript);
        clock.advanceTicks(1);
    }

    // The user's actions, as the platform reports them to the dialog.
    static void choose(qozLinePatternDlgC& d, unsigned row)
    {
        auto* rows = static_cast<qozListControl*>(d.FindControl(101));
        rows->SetCurItem(row);
        qozEventBaseList change(EVT_LIST_SELCHANGE, rows);
        d.SysDispatchEvent(&d, 101, change);
    }
    static void type(qozLinePatternDlgC& d, const char* text)
    {
        qozControl* edit = d.FindControl(102);
        SYS_SetText(edit->GetSysObj(), text);
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, edit);
        d.SysDispatchEvent(&d, 102, change);
    }
    static void slide(qozLinePatternDlgC& d, double value, short reason = EVT_SLIDER_VALDRAG)
    {
        auto* slider = static_cast<qozSliderControl*>(d.FindControl(103));
        slider->SetValue(value);
        qozEventSlider change(reason, slider);
        d.SysDispatchEvent(&d, 103, change);
    }
    static void push(qozLinePatternDlgC& d, unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
        d.SysDispatchEvent(&d, id, hit);
    }
    static double sliderValue(qozLinePatternDlgC& d)
    {
        double v = 0;
        static_cast<qozSliderControl*>(d.FindControl(103))->GetValue(v);
        return v;
    }
    static std::string editText(qozLinePatternDlgC& d)
    {
        char text[64] = {};
        d.GetControlText(102, text, sizeof text);
        return text;
    }

    EntListClass list;
};

TEST_F(LinePatternDialogTest, OkStoresTheChosenPatternAndTypedScale)
{
    script([](qozLinePatternDlgC& d) {
        choose(d, 2);
        type(d, "1.5*2");
        push(d, SYS_OID_OK);
    });
    short id = 1;
    double scale = 2.0;
    EXPECT_EQ(DLG_LineFontMgr(&id, &scale, "Pattern"), 1);
    EXPECT_EQ(id, 2);
    EXPECT_DOUBLE_EQ(scale, 3.0);
}

TEST_F(LinePatternDialogTest, CancelLeavesEveryOutputUntouched)
{
    script([](qozLinePatternDlgC& d) {
        choose(d, 3);
        slide(d, 4.0);
        push(d, SYS_OID_CANCEL);
    });
    short id = 1;
    double scale = 2.0;
    EXPECT_EQ(DLG_LineFontMgr(&id, &scale, nullptr), 0);
    EXPECT_EQ(id, 1);
    EXPECT_DOUBLE_EQ(scale, 2.0);
}

TEST_F(LinePatternDialogTest, ListShowsEveryPatternAndSelectsTheGivenOne)
{
    qozLinePatternDlgC d(2, 1.0);
    ASSERT_EQ(d.Manage(), 1);
    auto* rows = static_cast<qozListControl*>(d.FindControl(101));
    unsigned count = 0, current = 0;
    ASSERT_EQ(rows->GetItemCount(&count), 1);
    EXPECT_EQ(count, unsigned(LFM_GetTableSize()));
    char row[64] = {};
    ASSERT_EQ(rows->GetCurItem(&current, row, sizeof row), 1);
    EXPECT_EQ(current, 2u);
    // The name padded to the widest name, a blank, then the picture.
    EXPECT_STREQ(row, "*Hidden _ _ _ _");
}

TEST_F(LinePatternDialogTest, SliderAndEditStayInStep)
{
    qozLinePatternDlgC d(0, 1.0);
    ASSERT_EQ(d.Manage(), 1);
    // The slider gives its own grid value (truncated to steps of 0.1).
    for (short reason : {EVT_SLIDER_VALDRAG, EVT_SLIDER_PAGE_RIGHTDN}) {
        slide(d, 3.5, reason);
        EXPECT_NEAR(d.Scale(), 3.5, 0.1 + 1e-9);
        EXPECT_DOUBLE_EQ(d.Scale(), sliderValue(d));
        EXPECT_NEAR(std::stod(editText(d)), d.Scale(), 0.005);
    }

    type(d, "4+0.5");
    EXPECT_DOUBLE_EQ(d.Scale(), 4.5);
    EXPECT_NEAR(sliderValue(d), 4.5, 1e-9);
    // Above the slider's end the typed scale holds and the slider stops at 10.
    type(d, "25");
    EXPECT_DOUBLE_EQ(d.Scale(), 25.0);
    EXPECT_NEAR(sliderValue(d), 10.0, 1e-9);
    // After the slider wrote the edit, typing moves the slider again.
    slide(d, 1.0);
    type(d, "2");
    EXPECT_NEAR(sliderValue(d), 2.0, 1e-9);
}

TEST_F(LinePatternDialogTest, TypedScalesBelowTheSmallestOrUnreadableAreHandled)
{
    qozLinePatternDlgC d(0, 1.0);
    ASSERT_EQ(d.Manage(), 1);
    const struct {
        const char* typed;
        double scale;
    } cases[] = {{"0", 0.1}, {"-3", 0.1}, {"0.05", 0.1}, {"2", 2.0}, {"abc", 2.0}, {"1e300", 2.0}};
    for (const auto& c : cases) {
        type(d, c.typed);
        EXPECT_DOUBLE_EQ(d.Scale(), c.scale) << c.typed;
    }
}

TEST_F(LinePatternDialogTest, OutOfRangeStartValuesBecomeTheSolidLineAndSmallestScale)
{
    const struct {
        short id;
        double scale;
        short wantId;
        double wantScale;
    } cases[] = {{-1, -2.0, 0, 0.1}, {200, 0.0, 0, 0.1}, {3, 5.0, 3, 5.0}};
    for (const auto& c : cases) {
        qozLinePatternDlgC d(c.id, c.scale);
        EXPECT_EQ(d.PatternId(), c.wantId);
        EXPECT_DOUBLE_EQ(d.Scale(), c.wantScale);
    }
}

// The undo list as the hooks see it.
struct UndoTrace {
    int opened = 0, closed = 0;
    std::vector<EntData*> recorded;
};
UndoTrace g_undo;

TEST_F(LinePatternDialogTest, CommandChangesOnlySelectedShownEntitiesInOneUndoCommand)
{
    g_undo = {};
    ENT_Hooks().undoInitList = [](const char*) { ++g_undo.opened; };
    ENT_Hooks().undoCloseList = [] { ++g_undo.closed; };
    ENT_Hooks().undoSaveFlags = [](EntData* e) { g_undo.recorded.push_back(e); };
    auto* a = new TestEntity;
    auto* hidden = new TestEntity;
    auto* plain = new TestEntity;
    auto* b = new TestEntity;
    for (EntData* e : {a, hidden, plain, b})
        list.Insert(e);
    a->m_flags.selected = hidden->m_flags.selected = b->m_flags.selected = 1;
    hidden->m_flags.shown = 0;
    b->m_flags.pen.SetLineStyle(1);
    b->m_flags.pen.SetScale(2.0f);
    ENT_State().linePen.SetLineStyle(0);
    const kxLineFont before = ENT_State().linePen;

    double offered = 0;
    static double* s_offered;
    s_offered = &offered;
    script([](qozLinePatternDlgC& d) {
        *s_offered = d.Scale();
        choose(d, 3);
        type(d, "0.5");
        push(d, SYS_OID_OK);
    });
    short changed = -1;
    EXPECT_EQ(LFM_DialogMgr(&changed), 1);
    EXPECT_DOUBLE_EQ(offered, 2.0) << "the last selected entity's scale";
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(g_undo.opened, 1);
    EXPECT_EQ(g_undo.closed, 1);
    EXPECT_EQ(g_undo.recorded, (std::vector<EntData*>{a, b}));
    for (EntData* e : {a, b}) {
        EXPECT_EQ(e->m_flags.pen.GetLineStyle(), 3);
        EXPECT_FLOAT_EQ(e->m_flags.pen.GetScale(), 0.5f);
    }
    for (EntData* e : {hidden, plain})
        EXPECT_EQ(e->m_flags.pen.GetLineStyle(), 0);
    EXPECT_EQ(ENT_State().linePen.GetLineStyle(), before.GetLineStyle()) << "the current pen is put back";
    EXPECT_EQ(LFMSelect, 3);
}

TEST_F(LinePatternDialogTest, CommandWithoutSelectionSetsTheCurrentPenAtTheViewScale)
{
    ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&list);
    ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return 4.0; };
    ENT_Hooks().undoInitList = [](const char*) { ADD_FAILURE() << "no undo without a selection"; };
    ENT_State().linePen.SetScale(0.5f);
    static double s_offered;
    script([](qozLinePatternDlgC& d) {
        s_offered = d.Scale();
        choose(d, 1);
        type(d, "8");
        push(d, SYS_OID_OK);
    });
    short changed = 0;
    EXPECT_EQ(LFM_DialogMgr(&changed), 1);
    EXPECT_DOUBLE_EQ(s_offered, 2.0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ENT_State().linePen.GetLineStyle(), 1);
    EXPECT_FLOAT_EQ(ENT_State().linePen.GetScale(), 2.0f);

    script([](qozLinePatternDlgC& d) { push(d, SYS_OID_CANCEL); });
    EXPECT_EQ(LFM_DialogMgr(nullptr), 0);
    EXPECT_EQ(ENT_State().linePen.GetLineStyle(), 1);
}

} // namespace
