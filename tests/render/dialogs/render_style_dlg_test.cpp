// The render-style dialog base and its parameter pages: slider steps and
// labels by range, what each page writes and when, the countdown before a
// preview, and the user's copy of a style file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../library_testing.h"
#include "../render_testing.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "host/clock.h"
#include "platform/draw_hooks.h"
#include "render/dialogs/render_style_dlg.h"
#include "render/render_style.h"
#include "render/shader.h"
#include "render_engine/render_engine.h"
#include "support/temp_dir.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"
#include "ui/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// A style dialog that records what the base asks of it.
class StyleDlg : public qozRenderDlgC {
public:
    // The type string picks the style whose arguments the pages edit, so the argument names a test
    // uses must belong to that type.
    explicit StyleDlg(const char* type) : qozRenderDlgC(100, "Style", {0, 0, 500, 300}, "Style Test", 0, 0)
    {
        m_style = std::make_unique<qozRenderStyle>(type);
        m_needsUpdate = 1;
    }
    // Builds one parameter page and brings it up as the dialog's current one. The extra arguments,
    // such as the label, go between the position and the closing 0u of the page's constructor. The
    // group is stored under a fixed key, so a second call replaces the earlier group; finish with
    // one page before asking for the next.
    template <class Page, class... A> Page* page(const char* arg, A... a)
    {
        auto* group = new RenderStyleMultiCtlPage(this, 1, 0);
        m_pages["test"].reset(group);
        m_currentPage = group;
        auto* p = new Page(this, 5, qozPoint{10, 10}, a..., 0u);
        // The argument's name has to be set before Activate, because the tests read the label, the
        // value and the slider limits as soon as this function returns.
        p->SetParameterName(arg);
        group->AddSubPage(p);
        group->Activate(1, 0);
        return p;
    }
    // Counts the notification and does not call the base. Declaring this override hides any base
    // overloads of the same name, which the using-declaration after it makes visible again.
    void NotifyArgChanged() override { ++changes; }
    using qozRenderDlgC::NotifyArgChanged;
    // Keeps the numbers in the order they arrive, repeats included, so a test can compare a
    // countdown as a whole sequence.
    void SyncUpdateBtnText(unsigned n) override { counts.push_back(n); }
    // Renders nothing; it records that a preview was asked for and at which tick, which lets a
    // test measure the delay from a restart.
    void UpdatePreview(short) override
    {
        ++previews;
        previewTick = host::ticks();
    }
    int changes = 0, previews = 0;
    uint32_t previewTick = 0;
    std::vector<unsigned> counts;
};

class RenderStylePages : public kestro_test::UiTest {
protected:
    // The string table is swapped before the shader modes are made, and TearDown undoes the steps
    // in reverse, so the modes live entirely under the shipped strings.
    void SetUp() override
    {
        UiTest::SetUp();
        savedStrings = SS;
        SS = &library_testing::shippedStrings();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
    }
    void TearDown() override
    {
        modes.reset();
        SS = savedStrings;
        UiTest::TearDown();
    }
    // Takes an rvalue so that a test can build the event in the call; inside, the named parameter
    // is an lvalue and can be handed on to the dispatcher.
    static void send(qozDialog& d, unsigned id, qozEvent&& event) { d.SysDispatchEvent(&d, id, event); }
    // Sends no event of its own: the tests expect setting the text to reach the page as a user's
    // edit would, with the argument written on return. A failed ASSERT here leaves only this
    // helper, not the calling test.
    static void type(qozDialog& d, unsigned id, const char* text)
    {
        qozControl* field = d.FindControl(id);
        ASSERT_NE(field, nullptr);
        SYS_SetText(field->GetSysObj(), text);
    }
    static std::string shown(const qozDialog& d, unsigned id)
    {
        char text[128] = "";
        d.GetControlText(id, text, sizeof text);
        return text;
    }
    // Steps the clock one tick at a time and polls the timers after each. A single jump of 60
    // ticks would poll them once, and a countdown could not pass through its periods.
    void tick(unsigned ticks)
    {
        for (unsigned i = 0; i < ticks; ++i) {
            clock.advanceTicks(1);
            qozTimer::Timers().TickTock();
        }
    }

    std::unique_ptr<render_testing::ShaderModes> modes;
    InternationalString* savedStrings = nullptr;
};

TEST(RenderStyleSliders, StepsAndIncrementsFollowTheSpan)
{
    // The page increment is a fifth of the span: 0 to 3 gives 0.6. A whole span has one step per
    // unit and increment 1, while 2.5 is cut into tenths, 25 steps, with increment 0. Steps stop
    // at 65535, the largest unsigned short, and an empty range still gets one step.
    const struct {
        double lo, hi;
        unsigned short steps;
        double step, page;
    } reals[] = {
        {0, 2.5, 25, 0, 0.5}, {0, 3, 3, 1, 0.6}, {0, 10, 10, 1, 2}, {0, 100, 100, 1, 20},
        {0, 1e9, 65535, 1, 2e8}, {0, 1e9 + 0.5, 65535, 0, (1e9 + 0.5) / 5}, {2, 2, 1, 1, 0},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
        const RSD_Slider s = RSD_FloatSlider(c.lo, c.hi);
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.stepIncr, c.step);
        EXPECT_DOUBLE_EQ(s.pageIncr, c.page);
    }
    // Integer increments are whole numbers: a span of 64 gives 64 / 20 = 3 and 64 / 5 = 12. For a
    // span of 10 the twentieth would be 0, so the step is held at 1. Only the span counts, which
    // is why -5 to 5 gives the same as 0 to 10.
    const struct {
        long long lo, hi;
        unsigned short steps;
        double step, page;
    } ints[] = {{0, 10, 10, 1, 2}, {0, 64, 64, 3, 12}, {-5, 5, 10, 1, 2}, {0, 4000000000LL, 65535, 200000000, 800000000}};
    for (const auto& c : ints) {
        SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
        const RSD_Slider s = RSD_IntSlider(c.lo, c.hi);
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.stepIncr, c.step);
        EXPECT_EQ(s.pageIncr, c.page);
    }
}

TEST(RenderStyleSliders, LabelsAreMarkedOnceByTheirRange)
{
    // The flag is both input and output: marking a label sets it, and while it is set no further
    // mark is added. It therefore has to be cleared before each label that is to be judged afresh.
    bool marked = false;
    EXPECT_EQ(RSD_MarkLabel("Angle", 0, 360, marked), "Angle (\xA1)");
    EXPECT_TRUE(marked);
    // The flag is still true from the first call; the range 0 to 1 would otherwise earn a percent
    // mark.
    EXPECT_EQ(RSD_MarkLabel("Angle (\xA1)", 0, 1, marked), "Angle (\xA1)") << "no second mark";
    marked = false;
    EXPECT_EQ(RSD_MarkLabel("Share", 0, 1, marked), "Share (%)");
    marked = false;
    EXPECT_EQ(RSD_MarkLabel("Width", 0, 10, marked), "Width");
    EXPECT_FALSE(marked);
    // Both parts must match: the style's name, compared without regard to case, and an argument
    // from the stroke group. The last two checks break one condition each.
    EXPECT_TRUE(RSD_IsStrokeArg("Lines And Colour Fill", "stroke contrast"));
    EXPECT_TRUE(RSD_IsStrokeArg("lines and colour fill", "line erosion scale"));
    EXPECT_FALSE(RSD_IsStrokeArg("sketch", "stroke contrast"));
    EXPECT_FALSE(RSD_IsStrokeArg("lines and colour fill", "line width"));
}

TEST_F(RenderStylePages, AFractionShowsInPercentAndWritesTheValueDividedBy100)
{
    StyleDlg d("photorealistic");
    // In this page control 1 is the label, 2 the edit field and 3 the slider. The integer page has
    // no label among its ids here: 1 is the field and 2 the slider.
    auto* p = d.page<FloatCtlRSPage>("min ray contribution", "Contribution");
    EXPECT_EQ(shown(d, p->ControlId(1)), "Contribution (%)");
    EXPECT_FLOAT_EQ(p->Scale(), 100.0f);
    EXPECT_NEAR(p->GetParameterValue(), 0.01, 1e-6);
    auto* slider = static_cast<qozSliderControl*>(d.FindControl(p->ControlId(3)));
    double lo = 0, hi = 0;
    slider->GetMinMax(lo, hi);
    EXPECT_EQ(hi, 100);
    // The field works in percent while the shader holds the fraction, so 50 divided by the scale
    // of 100 is stored as 0.5.
    type(d, p->ControlId(2), "50");
    double v = 0;
    d.GetShader()->GetArg("min ray contribution", v);
    EXPECT_NEAR(v, 0.5, 1e-6);
    EXPECT_EQ(d.changes, 1);
    // A second activation meets a label that already carries its mark and must not append another.
    p->Activate(1, 0);
    EXPECT_EQ(shown(d, p->ControlId(1)), "Contribution (%)") << "marked once";
    EXPECT_EQ(p->GetWidth(), 141);
    EXPECT_EQ(p->GetHeight(), 23);
}

TEST_F(RenderStylePages, AThumbDragWritesOnceAtItsEndAndArrowsMoveTheFieldAlone)
{
    StyleDlg d("sketch");
    auto* p = d.page<FloatCtlRSPage>("line width", "Line width");
    auto* slider = static_cast<qozSliderControl*>(d.FindControl(p->ControlId(3)));
    const unsigned id = p->ControlId(3);
    // Each drag event moves the field to the thumb's value, but the argument stays unwritten until
    // the drag ends.
    for (double at : {2.0, 3.0, 4.0}) {
        slider->SetValue(at);
        send(d, id, qozEventSlider(EVT_SLIDER_VALDRAG, slider));
    }
    EXPECT_EQ(d.changes, 0) << "nothing written while dragging";
    EXPECT_NEAR(p->GetParameterValue(), 4.0, 1e-6) << "the field follows";
    // The end of a drag arrives as two events, a drop and a value change. Together they must cause
    // one write, or each drag would restart the preview twice.
    send(d, id, qozEventSlider(EVT_SLIDER_PAGE_VALDROP, slider));
    send(d, id, qozEventSlider(EVT_SLIDER_VALCHANGE, slider));
    EXPECT_EQ(d.changes, 1);
    float width = 0;
    d.GetShader()->GetArg("line width", width);
    EXPECT_NEAR(width, 4.0, 1e-5);
    slider->SetValue(6.0);
    // The integer page does write on this same event, as the next test shows; the two page kinds
    // differ here.
    send(d, id, qozEventSlider(EVT_SLIDER_STEP_RIGHTDN, slider));
    EXPECT_EQ(d.changes, 1) << "an arrow click writes nothing";
}

TEST_F(RenderStylePages, TheFirstFieldChangeAfterASliderMoveIsIgnored)
{
    StyleDlg d("photorealistic");
    auto* p = d.page<IntCtlRSPage>("max ray bounces", "");
    EXPECT_EQ(shown(d, p->ControlId(1)), "5");
    auto* slider = static_cast<qozSliderControl*>(d.FindControl(p->ControlId(2)));
    // The same increments as the span of 64 in the slider table above.
    EXPECT_EQ(slider->GetStepIncr(), 3);
    EXPECT_EQ(slider->GetPageIncr(), 12);
    slider->SetValue(static_cast<unsigned short>(9));
    send(d, p->ControlId(2), qozEventSlider(EVT_SLIDER_STEP_RIGHTDN, slider));
    unsigned v = 0;
    d.GetShader()->GetArg("max ray bounces", v);
    EXPECT_EQ(v, 9u);
    EXPECT_EQ(d.changes, 1);
    // Plays the echo that follows when a slider move sets the field's text. The page swallows
    // exactly one such change; if it went on ignoring them, the 12 typed next would be lost and
    // the argument would stay 9.
    send(d, p->ControlId(1), qozEventEdit(EVT_EDIT_TEXTCHANGE, d.FindControl(p->ControlId(1))));
    EXPECT_EQ(d.changes, 1) << "ignored";
    type(d, p->ControlId(1), "12");
    d.GetShader()->GetArg("max ray bounces", v);
    EXPECT_EQ(v, 12u);
    EXPECT_EQ(d.changes, 2);
}

TEST_F(RenderStylePages, AnEnumerationListsItsDomainTextsAndABooleanItsState)
{
    StyleDlg d("photorealistic");
    auto* e = d.page<EnumCtlRSPage>("texture quality");
    ASSERT_EQ(e->ItemNames().size(), 5u);
    std::vector<std::string> expected;
    // The domain's values start at 1, and the expected texts come from the shader itself, so the
    // test holds no copy of the wording.
    for (unsigned value = 1; value <= 5; ++value) {
        char text[64] = "";
        d.GetShader()->GetArgEnumItemStr("texture quality", value, 1, text, sizeof text);
        expected.emplace_back(text);
    }
    EXPECT_EQ(e->ItemNames(), expected);
    auto* list = static_cast<qozDropDownControl*>(d.FindControl(e->ControlId(1)));
    // List positions count from 0 and the values from 1, so position 3 is stored as 4.
    list->SetCurItem(3u);
    send(d, e->ControlId(1), qozEventBaseList(EVT_LIST_SELCHANGE, list));
    unsigned value = 0;
    d.GetShader()->GetEnum("texture quality", value);
    EXPECT_EQ(value, 4u);

    auto* b = d.page<BoolCtlRSPage>("reflections", "Reflections");
    auto* check = static_cast<qozCheckBtnControl*>(d.FindControl(b->ControlId(1)));
    EXPECT_EQ(check->IsChecked(), 1);
    check->SetChecked(0);
    send(d, b->ControlId(1), qozEventCheckBtn(EVT_CHECKBTN_HIT, check));
    // Starts at the opposite of the expected result, so a read that leaves the variable untouched
    // fails the test.
    short on = 1;
    d.GetShader()->GetBool("reflections", on);
    EXPECT_EQ(on, 0);
}

TEST_F(RenderStylePages, AClickOnTheSwatchPicksTheColourAndWritesIt)
{
    StyleDlg d("sketch");
    d.GetShader()->SetArg("line colour", RGB8{1, 2, 3});
    auto* p = d.page<ColorCtlRSPage>("line colour", "Line colour");
    EXPECT_EQ(shown(d, p->ControlId(1)), "1, 2, 3");
    EXPECT_EQ(p->GetWidth(), 248);
    EXPECT_EQ(p->GetHeight(), 21);
    // Static, so that the hook's lambda can use them without a capture. They outlive the test
    // body, hence confirm is set again before the clicks that depend on it.
    static RGB8 offered;
    static bool confirm = false;
    PLATFORM_DrawHooks().pickColor = [](RGB8* c, const char*) {
        offered = *c;
        if (confirm) *c = RGB8{200, 100, 50};
        return confirm;
    };
    const qozRect& r = p->Swatch();
    // Mouse positions travel in screen coordinates, so the dialog point is converted first. The
    // result says whether the page took the click.
    auto click = [&](short x, short y) {
        qozEvent down(EVT_MOUSEBTN, EVTGRP_MOUSEKEY, nullptr);
        down.position = onScreen(d.GetSysObj(), {x, y});
        p->DispatchEvent(d.GetId(), down);
        return down.IsHandled();
    };
    confirm = false;
    EXPECT_TRUE(click(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)));
    EXPECT_EQ(offered.red, 1);
    EXPECT_EQ(d.changes, 0) << "cancelled";
    // Confirming is switched on before the click outside as well: if the page wrongly opened the
    // picker there, the colour would change and the count would show it.
    confirm = true;
    EXPECT_FALSE(click(short(r.right + 5), r.top)) << "outside the swatch";
    EXPECT_EQ(d.changes, 0);
    EXPECT_TRUE(click(short(r.left + 2), short(r.top + 2)));
    EXPECT_EQ(d.changes, 1);
    EXPECT_EQ(shown(d, p->ControlId(1)), "200, 100, 50");
    RGB8 c{};
    d.GetShader()->GetArg("line colour", c);
    EXPECT_EQ(c.red, 200);
    EXPECT_EQ(c.green, 100);
    EXPECT_EQ(c.blue, 50);
    // The hook is global; left in place, this picker would answer in later tests too.
    PLATFORM_DrawHooks().pickColor = nullptr;
}

// Styles of a catalogue of the test's own: an angle, a signed integer with
// a negative range and the open-ended stroke arguments.
TEST_F(RenderStylePages, AnglesSignedIntegersAndStrokeArgumentsShowTheirOwnRanges)
{
    testing_support::TempDir dir;
    const std::string registry = dir.file("ShaderRegistry.ini");
    // Each row gives type, default and range. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before the registry path is set. A tilde marks the
    // open-ended maximum.
    std::ofstream(registry) << "[RenderStyle.test pages]\nturn = DFLOAT | 90 | range 0 360\n"
                               "offset = INT32 | -5 | range -10 10\n"
                               "[RenderStyle.lines and colour fill]\nstroke contrast = SFLOAT | 1 | range 0 ~3\n"
                               "line width = SFLOAT | 1 | range 0 ~3\n";
    // Set before a dialog is made, since the styles are looked up in this registry. The inner
    // blocks destroy each dialog before the path is put back and the folder goes.
    engine::setRegistryPath(registry);
    {
        StyleDlg d("test pages");
        ASSERT_NE(d.GetShader()->GetShPtr(), nullptr);
        auto* angle = d.page<FloatCtlRSPage>("turn", "Turn");
        EXPECT_EQ(shown(d, angle->ControlId(1)), "Turn (\xA1)");
        angle->Activate(1, 0);
        EXPECT_EQ(shown(d, angle->ControlId(1)), "Turn (\xA1)") << "marked once";
        auto* offset = d.page<IntCtlRSPage>("offset", "");
        EXPECT_EQ(shown(d, offset->ControlId(1)), "-5");
        EXPECT_TRUE(offset->IsSigned());
        type(d, offset->ControlId(1), "-7");
        int v = 0;
        d.GetShader()->GetArg("offset", v);
        EXPECT_EQ(v, -7);
    }
    {
        StyleDlg d("lines and colour fill");
        ASSERT_NE(d.GetShader()->GetShPtr(), nullptr);
        const struct {
            const char* arg;
            double maximum;
        } cases[] = {{"stroke contrast", 10}, {"line width", 3}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.arg);
            auto* p = d.page<FloatCtlRSPage>(c.arg, c.arg);
            double lo = -1, hi = -1;
            static_cast<qozSliderControl*>(d.FindControl(p->ControlId(3)))->GetMinMax(lo, hi);
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, c.maximum);
        }
    }
    engine::setRegistryPath(render_testing::kRegistry);
}

TEST_F(RenderStylePages, TheCountdownWaitsTenPeriodsAfterTheLastRestart)
{
    StyleDlg d("sketch");
    d._SetNeedsUpdate(1);
    tick(7);
    // Drops the numbers of the interrupted first countdown, and does so before the restart so that
    // its opening 10 is kept.
    d.counts.clear();
    d._SetNeedsUpdate(1);
    const uint32_t restart = host::ticks();
    tick(60);
    EXPECT_EQ(d.previews, 1);
    // Ten periods take at least thirty ticks, counted from the restart and not from the first
    // request seven ticks earlier. The unsigned difference also holds if the tick counter wraps.
    EXPECT_GE(d.previewTick - restart, 30u);
    EXPECT_EQ(d.counts, (std::vector<unsigned>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
}

TEST_F(RenderStylePages, TheUsersCopyOfAStyleIsMadeOnceAndOnlyWithoutAName)
{
    const fs::path installed = home.file("install/PhotoRender/Sketch/Pencil.kxs");
    fs::create_directories(installed.parent_path());
    std::ofstream(installed) << "[Settings]\nClass=RenderStyle\nType=sketch\n";
    // Makes the program look up its folders again now that the installed style exists.
    FILE_ResetFolderState();
    StyleDlg d("sketch");
    const std::string user = _GetUserDirectory() + "PhotoRender/Sketch/Pencil.kxs";
    EXPECT_EQ(d._GetIniFileName(37, "Pencil"), user);
    EXPECT_FALSE(fs::exists(user)) << "a name never copies";
    // With a null name the dialog's own style name is used, and this is the call that creates the
    // user's copy.
    d.SetStyleName("Pencil");
    EXPECT_EQ(d._GetIniFileName(37, nullptr), user);
    ASSERT_TRUE(fs::exists(user));
    // Stands for a user's edit. A second copy from the installed file would overwrite it and
    // shrink the file, which the size comparison would reveal.
    std::ofstream(user, std::ios::app) << "line width=3\n";
    const auto size = fs::file_size(user);
    EXPECT_EQ(d._GetIniFileName(37, nullptr), user);
    EXPECT_EQ(fs::file_size(user), size) << "copied once";
}

}  // namespace
