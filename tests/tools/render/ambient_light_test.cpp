// The ambient light command and its dialog: what the dialog opens with, what
// OK, Cancel, a colour name, a slider and a typed intensity leave, the light
// the command makes or edits, and its undo command.
#include <cstring>
#include <functional>
#include <string>

#include "base/globals.h"
#include "document/undo.h"
#include "entities/core/colour_table.h"
#include "platform/controls.h"
#include "render/light.h"
#include "support/dialog_events.h"
#include "tools/render/ambient_light.h"
#include "tools/render/light_tools_fixture.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace lighttools_testing {
namespace {

using Dlg = qozLightSourcePropsDlgC;

using dialog_events::push;
using dialog_events::type;
// Moves the control first and then dispatches its change event, so a handler that reads the slider
// finds the new value. A failed ASSERT leaves this helper alone; the calling script goes on.
void slide(qozDialog& d, unsigned id, unsigned short value)
{
    auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(id));
    ASSERT_NE(slider, nullptr);
    slider->SetValue(value);
    qozEventSlider moved(EVT_SLIDER_VALCHANGE, slider);
    d.SysDispatchEvent(&d, id, moved);
}
// Picks the entry by its text and then tells the dialog of it, in the same order as slide().
// SetCurItem's result is asserted so that a name missing from the list doesn't go on as a choice.
void chooseName(qozDialog& d, const char* name)
{
    auto* names = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kNamesId));
    ASSERT_NE(names, nullptr);
    ASSERT_TRUE(names->SetCurItem(name));
    qozEventDropDown chosen(EVT_LIST_SELCHANGE, names);
    d.SysDispatchEvent(&d, Dlg::kNamesId, chosen);
}
std::string textOf(const qozDialog& d, unsigned id)
{
    char buffer[64] = "";
    d.GetControlText(id, buffer, sizeof buffer);
    return buffer;
}
// Starts at -1, a value no test expects, so a number that was never read shows up as a failure.
double numberOf(const qozDialog& d, unsigned id)
{
    double value = -1;
    d.GetControlText(id, &value);
    return value;
}
// The double overload of GetValue gives the position as a share of the slider's travel: an
// intensity of 0.2 reads about 0.2, and the far end reads 1.
double sliderOf(const qozDialog& d, unsigned id)
{
    double value = -1;
    if (auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(id))) slider->GetValue(value);
    return value;
}
// The unsigned short overload gives the position in the slider's own steps, which for a colour
// slider is the component itself, such as 40.
int rawOf(const qozDialog& d, unsigned id)
{
    unsigned short value = 0;
    if (auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(id))) slider->GetValue(value);
    return value;
}
// Both tests are needed: the call has to succeed and the index has to be something other than the
// list's "none" value.
bool nameChosen(const qozDialog& d)
{
    auto* names = dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kNamesId));
    unsigned at = QOZ_LIST_NONE;
    return names != nullptr && names->GetCurItem(&at) && at != QOZ_LIST_NONE;
}

// Puts a colour table of its own behind the global rgbTable for the length of a test and runs the
// command with a scripted user. The tests gather values while the dialog is open and check the
// document after the command has returned.
class AmbientLightTest : public LightToolsTest {
  protected:
    void SetUp() override
    {
        LightToolsTest::SetUp();
        m_savedTable = rgbTable;
        m_table = std::make_unique<RGBTableClass>();
        rgbTable = m_table.get();
    }
    void TearDown() override
    {
        // The global goes back to the saved table before m_table is destroyed with the fixture, so
        // it never points at a freed table.
        rgbTable = m_savedTable;
        LightToolsTest::TearDown();
    }
    // Runs the command with the scripted user's part.
    void runCommand(std::function<void(qozDialog&)> user)
    {
        dialogsSeen().clear();
        // The script is in place before the command starts, because the dialog opens, runs and
        // closes inside the one call below.
        dialogScript() = std::move(user);
        // Events for the dialog's loop to fetch: the script's tick runs the
        // user's part.
        for (int i = 0; i < 3; ++i)
            move(250, 200);
        LIGHTUIO_MenuAmbLightSettingsCB(0, 0);
        // The scripts capture locals of the test by reference, so none may stay behind to be run
        // by a later dialog.
        dialogScript() = nullptr;
    }
    std::vector<LightClass*> ambientLights() const
    {
        std::vector<LightClass*> out;
        for (LightClass* l : lights())
            if (l->Kind() == LIGHT_AMBIENT) out.push_back(l);
        return out;
    }
    // A named colour of the table other than white: its index.
    long namedColour() const
    {
        // White is passed over because it is what the dialog opens with, and choosing it would
        // prove nothing. Without a fitting entry the result is -1, which the caller asserts
        // against.
        for (long i = 0; i < 256; ++i) {
            const RGB_ENTRYtag& e = rgbTable->Entry(i);
            if (e.name[0] != 0 && !(e.colour == RGB8{255, 255, 255}) && !(e.colour == RGB8{0, 0, 0}))
                return i;
        }
        return -1;
    }
    RGBTableClass* m_savedTable = nullptr;
    std::unique_ptr<RGBTableClass> m_table;
};

TEST_F(AmbientLightTest, AFirstRunOpensAtTheDefaultsAndMakesOneHiddenLightWhichTheSecondEdits)
{
    std::string red, green, blue;
    // Filled inside the script, since the controls can be read only while the dialog is up; -1
    // marks a value that was not read.
    double intensity = -1, slider = -1;
    runCommand([&](qozDialog& d) {
        red = textOf(d, Dlg::kRedId);
        green = textOf(d, Dlg::kGreenId);
        blue = textOf(d, Dlg::kBlueId);
        intensity = numberOf(d, Dlg::kIntensityId);
        slider = sliderOf(d, Dlg::kIntensitySlider);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(red, "255");
    EXPECT_EQ(green, "255");
    EXPECT_EQ(blue, "255");
    EXPECT_NEAR(intensity, 0.2, 1e-9);
    // The slider moves in whole steps, so it can only come near 0.2; the typed number is held to a
    // far closer bound.
    EXPECT_NEAR(slider, 0.2, 0.01);
    ASSERT_EQ(ambientLights().size(), 1u);
    // Kept to compare with the light after the second run: the same address shows an edit in place
    // and not a replacement.
    LightClass* light = ambientLights()[0];
    EXPECT_EQ(light->m_flags.shown, 0) << "hidden";
    EXPECT_NEAR(light->Data().intensity, 0.2, 1e-9);
    EXPECT_TRUE(light->m_flags.pen.GetRGB() == (RGB8{255, 255, 255}));
    EXPECT_EQ(undoList.UndoCount(), 1);

    runCommand([&](qozDialog& d) {
        intensity = numberOf(d, Dlg::kIntensityId);
        type(d, Dlg::kIntensityId, "0.6");
        push(d, SYS_OID_OK);
    });
    ASSERT_EQ(ambientLights().size(), 1u) << "the second run edits the light";
    EXPECT_EQ(ambientLights()[0], light);
    EXPECT_NEAR(light->Data().intensity, 0.6, 1e-9);
}

TEST_F(AmbientLightTest, TheDialogsEditsReachTheLightOnlyThroughOk)
{
    const long named = namedColour();
    ASSERT_GE(named, 0);
    const RGB_ENTRYtag entry = rgbTable->Entry(named);
    // One row for each way to leave the dialog. made says whether a light and an undo step must
    // result; colour and intensity are looked at only when it is true.
    const struct {
        const char* name;
        std::function<void(qozDialog&)> user;
        bool made;
        RGB8 colour;
        double intensity;
    } cases[] = {
        {"Cancel after edits",
         [](qozDialog& d) {
             // Both a typed value and a slider are changed before Cancel, so an edit written
             // straight to the document would show.
             type(d, Dlg::kIntensityId, "0.9");
             slide(d, Dlg::kRedSlider, 10);
             push(d, SYS_OID_CANCEL);
         },
         false, RGB8{}, 0},
        {"a colour name",
         [&](qozDialog& d) {
             chooseName(d, entry.name);
             // Read before OK is pushed: the three boxes must follow the chosen name at once.
             EXPECT_EQ(textOf(d, Dlg::kRedId), std::to_string(entry.colour.red));
             EXPECT_EQ(textOf(d, Dlg::kGreenId), std::to_string(entry.colour.green));
             EXPECT_EQ(textOf(d, Dlg::kBlueId), std::to_string(entry.colour.blue));
             push(d, SYS_OID_OK);
         },
         true, entry.colour, 0.2},
        {"1.5 typed",
         [](qozDialog& d) {
             // Intensity may go beyond the slider's range. The slider stops at 1.0 while the typed
             // 1.5 is what OK stores.
             type(d, Dlg::kIntensityId, "1.5");
             EXPECT_NEAR(sliderOf(d, Dlg::kIntensitySlider), 1.0, 1e-9) << "the slider at its end";
             push(d, SYS_OID_OK);
         },
         true, RGB8{255, 255, 255}, 1.5},
        {"a typed component",
         [](qozDialog& d) {
             // The minus sign is dropped: -40 puts the slider at 40 and OK gives the colour (255,
             // 40, 255), red and blue keeping white's 255.
             type(d, Dlg::kGreenId, "-40");
             EXPECT_EQ(rawOf(d, Dlg::kGreenSlider), 40) << "by its magnitude";
             push(d, SYS_OID_OK);
         },
         true, RGB8{255, 40, 255}, 0.2},
    };
    for (const auto& c : cases) {
        // Lights of the row before are marked deleted, so the command starts from its defaults
        // again instead of editing them, and the undo list is emptied so the count belongs to this
        // row alone.
        for (LightClass* l : ambientLights())
            l->m_flags.deleted = 1;
        undoList.Clear();
        runCommand(c.user);
        ASSERT_EQ(ambientLights().size(), c.made ? 1u : 0u) << c.name;
        EXPECT_EQ(undoList.UndoCount(), c.made ? 1 : 0) << c.name;
        if (!c.made) continue;
        LightClass* light = ambientLights()[0];
        EXPECT_TRUE(light->m_flags.pen.GetRGB() == c.colour) << c.name;
        EXPECT_NEAR(light->Data().intensity, c.intensity, 1e-9) << c.name;
    }
}

TEST_F(AmbientLightTest, ASliderOnAColourWithoutANameClearsTheNameChosen)
{
    bool before = false, after = true;
    runCommand([&](qozDialog& d) {
        before = nameChosen(d);
        // Each slide sends its own event, so the colour passes through (201, 255, 255) and (201,
        // 13, 255) before it reaches (201, 13, 97), the one the name is checked for.
        slide(d, Dlg::kRedSlider, 201);
        slide(d, Dlg::kGreenSlider, 13);
        slide(d, Dlg::kBlueSlider, 97);
        after = nameChosen(d);
        EXPECT_EQ(textOf(d, Dlg::kGreenId), "13");
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_TRUE(before) << "white has a name";
    EXPECT_FALSE(after);
}

TEST_F(AmbientLightTest, ADeletedAmbientLightIsPassedOver)
{
    // 0.4 differs from the default of 0.2, so a dialog filled from the deleted light would be
    // noticed.
    auto* old = new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.4);
    doc.entities->Insert(old);
    old->m_flags.deleted = 1;
    EXPECT_EQ(_FindAmbLight(), nullptr);
    double intensity = -1;
    runCommand([&](qozDialog& d) {
        intensity = numberOf(d, Dlg::kIntensityId);
        push(d, SYS_OID_OK);
    });
    EXPECT_NEAR(intensity, 0.2, 1e-9) << "the default, not the deleted light's";
    ASSERT_EQ(ambientLights().size(), 1u);
    // A new object must have been made; bringing the deleted one back would also give a count of
    // one.
    EXPECT_NE(ambientLights()[0], old);
}

TEST_F(AmbientLightTest, EditingAnExistingLightIsOneUndoStepAndChangesTheDocument)
{
    auto* light = new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.4);
    // Three different components, so that a mix-up between them would show.
    light->Color(RGB8{10, 20, 30});
    doc.entities->Insert(light);
    // Cleared after the light is inserted, so a nonzero value later comes from the command.
    globals->docChanged = 0;
    runCommand([](qozDialog& d) {
        type(d, Dlg::kIntensityId, "0.8");
        // Red alone is moved: (10, 20, 30) must become (200, 20, 30), with green and blue taken
        // over from the light.
        slide(d, Dlg::kRedSlider, 200);
        push(d, SYS_OID_OK);
    });
    EXPECT_NEAR(light->Data().intensity, 0.8, 1e-9);
    EXPECT_TRUE(light->m_flags.pen.GetRGB() == (RGB8{200, 20, 30}));
    // The new intensity and the new colour share one step, so the single undo below has to bring
    // both back.
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_NE(globals->docChanged, 0) << "a change to save";
    undoList.PerformUndo(0);
    EXPECT_NEAR(light->Data().intensity, 0.4, 1e-9);
    EXPECT_TRUE(light->m_flags.pen.GetRGB() == (RGB8{10, 20, 30}));
    undoList.PerformRedo(0);
    EXPECT_NEAR(light->Data().intensity, 0.8, 1e-9);
}

} // namespace
} // namespace lighttools_testing
