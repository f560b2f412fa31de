// Shows a dialog built with the dialog framework: a tab set of three pages
// (numeric fields with the document unit, check boxes, radio buttons, a
// drop-down and a list), OK and Cancel, and the progress dialog beside it.
// Runs the dialogs until the window is closed or OK or Cancel is pressed.
//   framework_demo [--png file] [--inch]
// --png writes the composed screen after start-up and ends; --inch shows the
// numbers in inches (millimetres otherwise).
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/progress_dialog.h"
#include "support/demo_start.h"
#include "ui/standard_controls.h"

namespace {

// Some runs must stay consecutive. lengthRow takes a label's id and uses the next two for the
// field and the unit, so 10, 11 and 12 form the diameter row; sizePage counts up from kSimple for
// the three radio buttons, 22 to 24.
enum : unsigned {
    kTabs = 1,
    kDiameterLabel = 10, kDiameter, kDiameterUnit,
    kDepthLabel, kDepth, kDepthUnit,
    kChamferLabel, kChamfer, kChamferUnit,
    kThrough, kCounterbore,
    kTypeGroup, kSimple, kTapped, kCountersunk,
    kStandardLabel = 30, kStandard, kSizeLabel, kSizes, kPlaceNote,
    kFinishLabel = 40, kFinish, kDeburr, kInspect,
};

// Labels start at 12 and so end at 92, just before the fields at 96.
constexpr short kLabelWidth = 80;

// Builds its tab control and three pages in the constructor, with fixed sample values. It does not
// close itself: OK and Cancel only set a flag, which the loop in main reads between turns of the
// event pump.
class HoleDialog : public qozDialog {
public:
    HoleDialog() : qozDialog(SYS_OID_DIALOG, "Hole Properties", {40, 60, 559, 433}, 0, 0, "Hole Properties")
    {
        tabs = new qozTabPgMgrControl(this, kTabs, 0, {12, 12, 507, 324}, 0);
        AddControl(tabs);
        tabs->AddTab(sizePage());
        tabs->AddTab(placementPage());
        tabs->AddTab(finishPage());
        tabs->SetCurTab(1u);
        AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, "Cancel", {336, 338, 419, 361}));
        AddControl(new qozPushBtnControl(this, SYS_OID_OK, 0x1, "OK", {428, 338, 507, 361}));
    }
    ~HoleDialog() override { SavePosition(); }

    // Events of the tab control are passed on to it, which lets it bring up the page of the chosen
    // tab. For the two buttons only a hit counts, not other events that carry their ids.
    void DispatchEvent(unsigned id, qozEvent& event) override
    {
        if (id == kTabs)
            tabs->DispatchEvent(id, event);
        if ((id == SYS_OID_OK || id == SYS_OID_CANCEL) && event.reason == EVT_PUSHBTN_HIT)
            done = true;
    }
    bool done = false;

private:
    // A labelled numeric field in the document unit, one row of a page.
    void lengthRow(qozCtlPage* page, unsigned labelId, const char* label, short top, double inches)
    {
        char unit[16];
        UNIT_GetSymbol(UNIT_GetDefUnits(), 2, unit, sizeof unit, 1);
        if (!*unit) // the strings file may not carry the unit names yet
            std::strcpy(unit, UNIT_GetDefUnits() == UNIT_Millimeter ? "mm" : "in");
        // The label is 16 high and the field 22, so an offset of 3 leaves 3 above and 3 below and
        // centres the text on the row.
        page->AddControl(new qozTextControl(this, labelId, 0, label, {12, short(top + 3), 12 + kLabelWidth, short(top + 19)}), 1);
        // Callers give the length in inches, whatever unit is shown: a diameter of 1.0 becomes
        // 25.4 in millimetres.
        auto* field = new qozFloatControl(this, labelId + 1, 0, UNIT_ConvertTo(inches, UNIT_GetDefUnits()),
                                          {96, top, 191, short(top + 22)});
        page->AddControl(field, 1);
        page->AddControl(new qozTextControl(this, labelId + 2, 0, unit, {197, short(top + 3), 231, short(top + 19)}), 1);
    }

    qozCtlPage* sizePage()
    {
        auto* page = new qozCtlPage(this, 1, "Size");
        lengthRow(page, kDiameterLabel, "Diameter:", 10, 1.0);
        lengthRow(page, kDepthLabel, "Depth:", 40, 0.75);
        lengthRow(page, kChamferLabel, "Chamfer:", 70, 0.02);
        auto* through = new qozCheckBtnControl(this, kThrough, 0, "Through all", {12, 104, 191, 121});
        auto* bore = new qozCheckBtnControl(this, kCounterbore, 0, "Counterbore", {12, 128, 191, 145});
        page->AddControl(through, 1);
        page->AddControl(bore, 1);
        bore->SetChecked(1);

        page->AddControl(new qozGroupControl(this, kTypeGroup, 0, "Type", {256, 6, 479, 110}), 1);
        const char* types[] = {"Simple", "Tapped", "Countersunk"};
        qozRadioBtnControl* buttons[3];
        // The tops are 30, 54 and 78; the last button ends at 95, inside the group frame that ends
        // at 110. A fourth would start at 102 and reach past the frame.
        for (int i = 0; i < 3; ++i) {
            short top = short(30 + 24 * i);
            buttons[i] = new qozRadioBtnControl(this, kSimple + unsigned(i), 0, types[i], {272, top, 463, short(top + 17)});
            page->AddControl(buttons[i], 1);
        }
        // Kept in a member because the grouping has to last as long as the dialog, not just until
        // this method returns.
        radios = std::make_unique<qozRadioBtnSet>(buttons[0], buttons[1], buttons[2]);
        buttons[1]->SetChecked(1);

        page->AddControl(new qozTextControl(this, kStandardLabel, 0, "Standard:", {12, 162, 91, 178}), 1);
        auto* standard = new qozDropDownControl(this, kStandard, 0, {96, 162, 231, 183});
        page->AddControl(standard, 1);
        for (const char* s : {"ISO metric", "ANSI inch", "DIN 974"})
            standard->AddItem(s);
        standard->SetCurItem(0u);

        page->AddControl(new qozTextControl(this, kSizeLabel, 0, "Thread size:", {256, 128, 479, 144}), 1);
        auto* sizes = new qozListControl(this, kSizes, 0, {256, 148, 479, 273});
        page->AddControl(sizes, 1);
        for (const char* s : {"M3 x 0.5", "M4 x 0.7", "M5 x 0.8", "M6 x 1", "M8 x 1.25", "M10 x 1.5", "M12 x 1.75"})
            sizes->AddItem(s);
        sizes->SetCurItem(3u);
        return page;
    }

    qozCtlPage* placementPage()
    {
        auto* page = new qozCtlPage(this, 2, "Placement");
        page->AddControl(new qozTextControl(this, kPlaceNote, 0, "Pick the face and the centre point in the drawing.",
                                            {12, 10, 479, 26}), 1);
        return page;
    }

    qozCtlPage* finishPage()
    {
        auto* page = new qozCtlPage(this, 3, "Finish");
        page->AddControl(new qozTextControl(this, kFinishLabel, 0, "Surface:", {12, 13, 91, 29}), 1);
        auto* finish = new qozDropDownControl(this, kFinish, 0, {96, 10, 231, 31});
        page->AddControl(finish, 1);
        finish->AddItem("Reamed");
        finish->SetCurItem(0u);
        page->AddControl(new qozCheckBtnControl(this, kDeburr, 0, "Deburr edges", {12, 44, 191, 61}), 1);
        page->AddControl(new qozCheckBtnControl(this, kInspect, 0, "Inspect with gauge", {12, 68, 191, 85}), 1);
        return page;
    }

    // Assigned in the constructor before the pages are built, and kept so that DispatchEvent can
    // reach the control later.
    qozTabPgMgrControl* tabs = nullptr;
    std::unique_ptr<qozRadioBtnSet> radios;
};

// One turn of the event pump: activation, drawing, a click or a key.
void pump(short sleepTicks)
{
    // The call needs places for its results, but the demo drops them: what counts is the handling
    // that happens inside the call.
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    SYS_GetEvent(&x, &y, &key, &button, &window, sleepTicks);
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = nullptr;
    bool inches = false;
    for (int i = 1; i < argc; ++i) {
        // Without a file name behind it, --png is ignored and the demo runs interactively.
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            png = argv[++i];
        else if (std::strcmp(argv[i], "--inch") == 0)
            inches = true;
    }
    UserPrefs userPrefs;
    // Must be set before the dialog is built, because lengthRow converts the lengths and picks the
    // unit label just once, during construction.
    userPrefs.unitGroup->UnitType = inches ? UNIT_Inch : UNIT_Millimeter;
    prefs = &userPrefs;
    // The program's texts (titles, unit names) from the build's strings file.
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("framework_demo", screen, strings, 980, 560, "Kestro dialog framework")) return 1;
    demo::dialogsOnColourScreen();

    int result = 0;
    {
        // The enclosing block destroys both dialogs before prefs is cleared and the demo is
        // stopped, so the position saved in the destructor is still written with everything in
        // place.
        auto dialog = std::make_unique<HoleDialog>();
        dialog->Manage();
        // The flags ask for what is used below: a second bar with its own label and value, and a
        // Cancel button that the loop polls.
        qozProgressDlgC progress(QOZ_PROGRESS_SECOND_BAR | QOZ_PROGRESS_CANCEL);
        progress.Manage();
        progress.Move(qozPoint{590, 60}, 1);
        progress.SetLabel1("Building the hole pattern");
        progress.SetProgressVal1(0.62);
        progress.SetLabel2("Faceting face 14 of 40");
        progress.SetProgressVal2(0.35);
        // A fixed number of turns without waiting lets the activation and drawing events from
        // start-up be handled; being bounded, it ends even if events keep coming.
        for (int i = 0; i < 20; ++i)
            pump(0);
        // Both bars are painted after the pumping and before the screen is composed, so the
        // written picture shows their current values.
        progress.PaintBar(1);
        progress.PaintBar(2);
        screen.present();
        if (png) {
            result = screen.writePng(png) ? 0 : 1;
        } else {
            // OK or Cancel in the hole dialog, closing the window, or Cancel in the progress
            // dialog each end the loop. Each turn passes a wait of 2 ticks instead of 0, so an
            // idle demo does not spin.
            while (!dialog->done && !screen.events().quitRequested() && !progress.CancelBtnHit())
                pump(2);
        }
    }
    // The preferences are a local of main, so the global pointer is cleared before they are
    // destroyed.
    prefs = nullptr;
    demo::stop();
    return result;
}
