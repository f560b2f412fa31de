// The profile tools' remembered values and prompt-line choices, their
// metric start, and the dispatch of the profiles and utilities tools with
// the extrusion's option menu.
#include "tools/solids/profile_tools.h"
#include "ui/dialog.h"

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "input/event_input.h"
#include "tools/solids/extrude_tools.h"
#include "tools/solids/sweep_tools.h"
#include "tools/solids/thin_tools.h"

// Keeps the values and last choices the profile tools share, and starts a tool from its option
// number. SOLIDU_UIO clears the bar's edit target, searches one table for the option and calls the
// tool found there. The extrusion row leads to a menu loop that runs one of two tools again and
// again until NewOption is set. The last choices are plain globals bound by name to the option
// store, so a number read from it can lie outside a menu's range and goes through SOLIDCRV_Choice
// before use.
EntData* gQBarEnt = nullptr;

uint8_t LastExtrudeSelect = 2, LastRibSelect = 3, LastExtendSelect = 0, LastLipSelect = 0, LastStyleSelect = 1,
        LastTermSelect = 1, gProtrudeType = 1;

namespace {

ProfileToolValues gValues;

constexpr short kMillimetres = 4, kCentimetres = 5;

// The extrusion's option menu: its items run the extrusion in modes 1 to 4
// or the thin extrusion.
constexpr unsigned char kExtrudeMenu = 56;
constexpr unsigned kOptionsHelp = 1044;
constexpr unsigned char kThinItem = 5;

void extrudeMenu()
{
    ProfileToolValues& v = gValues;
    QBLoadExtrudeVec(v.gExtrudeDX, v.gExtrudeDY, v.gExtrudeDZ, v.gExtrudeDraftAngle);
    QBAR_SetCurrentEdit(3);
    QBAR_Activate(QBExtrusion, 1);
    if (Prompt != nullptr) {
        Prompt->Open();
        // SOLIDCRV_Choice takes the variable by reference, so a stored 9 is already repaired to 2
        // when the list shows it.
        Prompt->Add(kPromptDropDown, 0, 1, SOLIDCRV_Choice(LastExtrudeSelect, 1, 5, 2), kExtrudeMenu, "",
                    ISTR_Text(kOptionsHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    // The first run is the tool's own; every later one follows a choice in
    // the option list.
    bool chosenInList = false;
    while (NewOption == 0) {
        if (Prompt != nullptr) {
            double item = LastExtrudeSelect;
            Prompt->Get(0, &item, nullptr);
            // The prompt line hands over a double. The cast only cuts it to a byte; the range
            // check comes with SOLIDCRV_Choice below.
            LastExtrudeSelect = static_cast<uint8_t>(item);
        }
        const uint8_t mode = SOLIDCRV_Choice(LastExtrudeSelect, 1, 5, 2);
        if (mode == kThinItem) SolidThinUIO();
        else SolidExtrudeVecUIO(mode, chosenInList);
        chosenInList = true;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

struct DispatchRow {
    short option;
    void (*tool)();
};
constexpr DispatchRow kDispatch[] = {
    {8, SolidLatheUIO},   {9, extrudeMenu},    {10, SolidExtrudePathUIO}, {11, SolidPipeUIO},
    {12, SolidLoftUIO},   {13, SolidRibUIO},   {14, SolidLipUIO},         {15, Solid2RailUIO},
    {21, SolidCutOutUIO}, {22, SolidAddOnUIO}, {40, SolidThinUIO},        {41, SOLIDThickenUIO},
};

} // namespace

ProfileToolValues& SOLIDCRV_Values() { return gValues; }

// Also sets pipeFirst and thinFirst again, but leaves the Last... choices as they are.
void SOLIDCRV_ResetValues() { gValues = ProfileToolValues(); }

void SOLIDCRV_BindOptions()
{
    STORE_Bind("LastExtrudeSelect", &LastExtrudeSelect);
    STORE_Bind("LastRibSelect", &LastRibSelect);
    STORE_Bind("LastExtendSelect", &LastExtendSelect);
    STORE_Bind("LastLipSelect", &LastLipSelect);
    STORE_Bind("LastStyleSelect", &LastStyleSelect);
    STORE_Bind("LastTermSelect", &LastTermSelect);
    STORE_Bind("gProtrudeType", &gProtrudeType);
}

uint8_t SOLIDCRV_Choice(uint8_t& stored, uint8_t lo, uint8_t hi, uint8_t factory)
{
    // Both ends are allowed. With 1, 5 and factory 2, a stored 5 stays, while 0 or 6 is
    // overwritten with 2.
    if (stored < lo || stored > hi) stored = factory;
    return stored;
}

void SolidCrv_InitValues()
{
    const short unit = PREFS_DocumentUnit();
    if (unit != kMillimetres && unit != kCentimetres) return;
    const double base = unit == kMillimetres ? 1.0 : 0.1;
    // Both units arrive at the same physical length: 1.0 * 10 is 10 mm, 0.1 * 10 is 1 cm.
    const double length = UNIT_ConvertFrom(base * 10, unit);
    ProfileToolValues& v = gValues;
    // gOutRadius takes the length as a radius, so its diameter becomes 20 mm. Of the extrusion
    // vector only the Z component changes.
    for (double* value : {&v.gOutRadius, &v.gWallThickness, &v.gExtrudeDZ, &v.gDistance, &v.gThickness,
                          &v.gThickness2, &v.gThinOffset})
        *value = length;
}

void SOLIDU_UIO(short option)
{
    // Cleared before the search, so an option without a row also leaves no old target behind.
    gQBarEnt = nullptr;
    for (const DispatchRow& row : kDispatch)
        if (row.option == option) {
            row.tool();
            return;
        }
    EVT_NotImplementedYet();
}
