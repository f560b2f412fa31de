// The "Standards Settings" dialog: shows the spacing and display settings of
// the standard chosen in its drop-down, saves edits to a user standard,
// saves the shown settings with the current text and arrow defaults as a new
// user standard (or over a user standard of the typed name) and deletes user
// standards. Built-in standards are shown but never changed. The table and
// "StdDimen.ini" keep every change at once; Cancel undoes none of them.
#pragma once

#include <memory>
#include <string>

#include "dimensions/dimension_standards.h"
#include "ui/dialog.h"

class qozRadioBtnSet;

class qozDimensionStdDlgC : public qozDialog {
public:
    static constexpr unsigned kStandardsId = 101;
    static constexpr unsigned kTextOffsetId = 102;
    static constexpr unsigned kWitnessOverId = 106;
    static constexpr unsigned kNextOffsetId = 107;
    static constexpr unsigned kFirstOffsetId = 108;
    static constexpr unsigned kArrowLeaderId = 111;
    static constexpr unsigned kWitnessGapId = 112;
    static constexpr unsigned kScaleWithTextId = 113;
    static constexpr unsigned kDimLeadingId = 114;
    static constexpr unsigned kDimTrailingId = 115;
    static constexpr unsigned kTolLeadingId = 116;
    static constexpr unsigned kTolTrailingId = 117;
    static constexpr unsigned kTolPercentId = 118;
    static constexpr unsigned kSaveId = 120;
    static constexpr unsigned kSaveAsId = 121;
    static constexpr unsigned kNoLeaderId = 122;
    static constexpr unsigned kLeaderId = 123;
    static constexpr unsigned kDeleteId = 119;

    // `settings` is only read. The two numbers go to the dialog base as its
    // user data and flags (the menus give 0 and modal).
    qozDimensionStdDlgC(DimenStruct& settings, unsigned userData, unsigned dialogFlags);
    ~qozDimensionStdDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Private steps, open to the tests.
    void _LoadStdDropDn(unsigned short id);
    void _DimStdSelectChange();
    void _SyncControls(DimStdDefItem& item);
    void _ReadControls(DimenStruct& settings);
    bool _ConfirmOp(const char* title, const char* message);

private:
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_DimensionStd(unsigned id, qozEvent& event);
    void evtDD_DimStandard(unsigned id, qozEvent& event);
    void evtBTN_Delete(unsigned id, qozEvent& event);
    void evtBTN_Save(unsigned id, qozEvent& event);
    void evtBTN_SaveAs(unsigned id, qozEvent& event);

    // The standard id of the drop-down's current item; false without one.
    bool chosenId(unsigned short* id) const;
    void tableChanged();
    void note(unsigned text, unsigned title);

    const DimenStruct& m_settings;
    std::unique_ptr<qozRadioBtnSet> m_leaderSet;
};

// The name a standard may be stored under: the typed text without the
// blanks around it. Empty when the text cannot be a section and key of the
// standards file (a bracket, ';', '=', a line break or another control
// character), or is longer than a standard label keeps.
std::string DIMEN_StorableStandardName(const char* typed);
