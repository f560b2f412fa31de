// The object editing dialog's dimension page: the text, the five distances
// and two tolerances, the display units, the scale-with-text switch, the four
// zero switches and the tolerance text size of ordinary dimensions, merged
// over the selection and written back only where the user changed them. The
// tri-state box helpers and the units list serve the GD&T page as well.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/edit_object/edit_page.h"

class DimenClass;
class qozCheckBtnControl;
class qozDropDownControl;

// A tri-state box over a switch pair. While merging, `flag` says that the
// setting differs and `value` holds the first object's (0 or 1); the box is
// shown mixed (value 99) or by the value, and the flag then means that the
// user changed the box.
void _InitChk(short& flag, short& value, qozCheckBtnControl* box);
// The click of such a box: a mixed box is set unchecked, and a state other
// than the value becomes the value and sets the flag.
void evtCHK(unsigned id, qozEvent& event, short& flag, short& value, qozCheckBtnControl* box);

// The units list of the dimension pages: the document's units, then the long
// names of inches to metres.
void EDITDLG_LoadUnitsList(qozDropDownControl* list);
// Shows the remembered units id; a mixed list shows nothing and the id
// becomes kUnitsMixed. An id without an item leaves the list without choice.
void EDITDLG_ShowUnits(qozDropDownControl* list, short differs, short& units);
// The id the list's choice stands for, in `units`: false when nothing is
// chosen (the units stay as they are).
bool EDITDLG_ChosenUnits(qozDropDownControl* list, short& units);
constexpr short kUnitsMixed = -1000;

// The four zero switches of a dimension's value and tolerance texts, in the
// order of the dimension and GD&T pages: leading and trailing zeros of the
// value, then of the tolerance. 1 when the zeros are shown.
short EDITDLG_ZeroSwitch(const DimenClass& d, int which);
void EDITDLG_SetZeroSwitch(DimenClass& d, int which, short value);

// The Apply of a dimension page: each dimension of the page's objects gets
// its record's undo, then `write`, which says whether it changed anything;
// a changed dimension regenerates.
void EDITDLG_WriteDimensions(const std::vector<EntData*>& entities, const std::function<bool(DimenClass&)>& write);

class qozDimEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 47;
    enum : unsigned {
        kText = 2050,
        kTextOffset = 2051,
        kLeader = 2052,
        kWitnessOver = 2053,
        kWitnessGap = 2054,
        kFirstOffset = 2055,
        kTolUpper = 2056,
        kTolLower = 2057,
        kUnits = 2058,
        kScaleWithText = 2059,
        kDimLeadingZeros = 2060,
        kDimTrailingZeros = 2061,
        kTolLeadingZeros = 2062,
        kTolTrailingZeros = 2063,
        kTolSize = 2064,
    };
    // The longest dimension text the page keeps: 254 characters.
    static constexpr int kTextSize = 255;

    qozDimEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    void Reset() override;
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    enum Distance { kOffsetOfText, kOfLeader, kOver, kGap, kOffsetFirst, kUpper, kLower, kDistances };
    enum Switch { kScale, kDimLead, kDimTrail, kTolLead, kTolTrail, kSwitches };

    static bool _IsDimension(const EntData* entity);
    static double distanceOf(const DimenClass& d, int which);
    static void setDistance(DimenClass& d, int which, double value);
    static short switchOf(const DimenClass& d, int which);
    static void setSwitch(DimenClass& d, int which, short value);

    qozEditControl* textField = nullptr;
    qozFloatControl* distance[kDistances] = {};
    qozDropDownControl* unitsList = nullptr;
    qozCheckBtnControl* box[kSwitches] = {};
    qozFloatControl* tolSize = nullptr;

    char text[kTextSize] = "";
    short textFlag = 0;
    short units = -1;
    short unitsFlag = 0;
    short switchFlag[kSwitches] = {};
    short switchValue[kSwitches] = {};
};
