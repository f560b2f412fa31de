// The object editing dialog's pages of the dimension kinds that the
// dimension page leaves out: balloons (with datum targets and feature tags),
// centre marks, GD&T feature control frames and section lines.
#pragma once

#include "dialogs/edit_object/edit_page.h"
#include "dimensions/gdt_frame.h"

// Four tabs of the object editing dialog, each a qozEntEditCtlPage with its own page id and its
// own range of control ids. They plug into the same virtual steps as the dimension page: Reset,
// AddEntity for an object, Manage, DispatchEvent and ApplyChanges. What has to survive from one
// step to the next sits in the private members, control pointers first and then values with a
// short flag beside them. The centre mark page is the exception: it holds nothing but the pointer
// to its field.
class DimenClass;
class qozCheckBtnControl;
class qozDropDownControl;
class qozPushBtnControl;

class qozDimBalloonEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 72;
    enum : unsigned {
        kKindLabel = 3300,
        kKind = 3301,
        kWidthLabel = 3302,
        kWidth = 3303,
        kFirstLabel = 3304,
        kFirst = 3305,
        kSecondLabel = 3306,
        kSecond = 3307,
        kLeaderLabel = 3308,
        kLeader = 3309,
        kScaleWithText = 3310,
    };
    // The start value of `kind`, so 255 cannot also serve as the number of a real kind.
    static constexpr unsigned char kNoKind = 255;
    // Sizes both text buffers: 255 characters and the closing zero.
    static constexpr int kTextSize = 256;

    qozDimBalloonEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    void Reset() override;
    // An override hides the base class's other AddEntity overloads, so the using line under it
    // brings them back into reach.
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    static bool _IsDimBalloon(const EntData* entity);
    void _ShowHideControls();
    void evtDD_Frame(qozEvent& event);

    qozDropDownControl* kindList = nullptr;
    qozFloatControl* width = nullptr;
    qozFloatControl* leader = nullptr;
    qozEditControl* firstField = nullptr;
    qozEditControl* secondField = nullptr;
    qozCheckBtnControl* scaleBox = nullptr;

    unsigned char kind = kNoKind;
    short kindFlag = 0;
    bool widthEnabled = false;
    char first[kTextSize] = "";
    short firstFlag = 0;
    char second[kTextSize] = "";
    short secondFlag = 0;
    bool secondShown = false;
    short scaleFlag = 0;
    short scaleValue = 0;
};

// Overrides neither Reset, Manage nor DispatchEvent, so the base class's versions run for this
// page. A value remembered between those steps would need a Reset of its own here.
class qozDimCenterEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 73;
    enum : unsigned { kOverlapLabel = 3350, kOverlap = 3351 };

    qozDimCenterEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    void ApplyChanges() override;

private:
    static bool _IsDimCenter(const EntData* entity);

    qozFloatControl* overlap = nullptr;
};

class qozDimGDTEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 86;
    enum : unsigned {
        kLeaderLabel = 4000,
        kLeader = 4001,
        kUnitsLabel = 4002,
        kUnits = 4003,
        kDimZerosLabel = 4004,
        kDimLeadingZeros = 4005,
        kDimTrailingZeros = 4006,
        kTolZerosLabel = 4007,
        kTolLeadingZeros = 4008,
        kTolTrailingZeros = 4009,
        kAdvanced = 4010,
    };

    qozDimGDTEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    void Reset() override;
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    // Refers to the page's own member, so it is valid only as long as the page lives.
    const GDTDimData& Frame() const { return frame; }

private:
    // The order matches the `which` of EDITDLG_ZeroSwitch, 0 to 3. The control ids do not run in
    // step with it, since the label 4007 lies between them: 4008 - 4005 is 3, while kTolLead is 2.
    enum Switch { kDimLead, kDimTrail, kTolLead, kTolTrail, kSwitches };
    static bool _IsDimGDT(const EntData* entity);
    void evtBTN_Advanced(qozEvent& event);

    qozFloatControl* leader = nullptr;
    qozDropDownControl* unitsList = nullptr;
    qozCheckBtnControl* box[kSwitches] = {};
    qozPushBtnControl* advanced = nullptr;

    GDTDimData frame;
    short calloutFlag = 0;
    // -1 is the id that the shared units list shows as the document's units, its item 0.
    short units = -1;
    short unitsFlag = 0;
    short switchFlag[kSwitches] = {};
    short switchValue[kSwitches] = {};
};

// Section lines of every kind; the aligned kind is a plain dimension, so the
// page reaches the flip and the arrows through what every dimension has.
class qozDimSectionEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 76;
    enum : unsigned {
        kText = 3500,
        kFlip = 3501,
        kFirstOffset = 3502,
        kScaleWithText = 3503,
        kArrowsOutside = 3504,
    };
    // Room for 254 characters and the closing zero.
    static constexpr int kTextSize = 255;

    qozDimSectionEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    void Reset() override;
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    // kSwitches comes last, so it counts the entries and sizes the three arrays below. The order
    // is not that of the control ids, where scale (3503) precedes the arrows (3504).
    enum Switch { kFlipped, kArrows, kScale, kSwitches };
    static bool _IsDimSection(const EntData* entity);
    static short switchOf(const DimenClass& d, int which);
    void evtCHK_Leave(qozCheckBtnControl* box, qozEvent& event);

    qozEditControl* textField = nullptr;
    qozFloatControl* firstOffset = nullptr;
    qozCheckBtnControl* box[kSwitches] = {};

    char text[kTextSize] = "";
    short textFlag = 0;
    short switchFlag[kSwitches] = {};
    short switchValue[kSwitches] = {};
};
