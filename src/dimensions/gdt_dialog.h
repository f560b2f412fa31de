// The GD&T dialog: one modal dialog with a size callout page and a feature
// control page that edit a working copy of a frame record, the leader and
// all-around check boxes, the page base that both pages share, the drop
// lists that offer record codes as symbols, and the two small dialogs that
// edit a row's datum references and unit basis.
#pragma once

#include <string>

#include "dimensions/gdt_frame.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

class qozEditControl;
class qozCheckBtnControl;
class qozRadioBtnControl;

// Record codes 1 to n as the items 1 to n of a drop list; item 0 (empty)
// is "none" (-1).
class qozGDTDropDown : public qozDropDownControl {
public:
    // Symbol ids of the codes 1 to count, drawn in the symbol font.
    qozGDTDropDown(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect, const short* symbols,
                   short count);
    // Strings-file texts of the codes, in the dialog's font.
    qozGDTDropDown(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect, const unsigned* texts,
                   short count);
    // Item 0 for -1 or a code without an item.
    void SetCurItem(short code);
    // The chosen code, -1 for the empty item.
    short GetCurItem();
    short Codes() const { return m_count; }

private:
    short m_count;
};

// The lists of the dialogs, one per record field.
qozGDTDropDown* GDT_NewGeomCharac(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewTolShape(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewMatCond(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewModOther(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewProjTolZone(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewFeature(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewMinMaxAvg(qozDialog* d, unsigned id, const qozRect& r);
qozGDTDropDown* GDT_NewTolType(qozDialog* d, unsigned id, const qozRect& r);

// A number as the fields show it: up to 16 decimals, trailing zeros
// removed, with the decimal comma when the preferences ask for it.
std::string GDT_NumberText(double value);
// A length in the current length unit as a field shows it.
void GDT_SetLengthField(qozDialog& dialog, unsigned id, double internal);
// The field read as an expression in the current length unit, converted
// to internal units; false when it does not read.
bool GDT_ReadLengthField(const qozDialog& dialog, unsigned id, double* internal);

// An edit change the user made, not the program.
bool GDT_IsUserEdit(const qozDialog& dialog, unsigned id, const qozEvent& event);
qozRadioBtnControl* GDT_Radio(qozDialog& dialog, unsigned id);

// The base of the two pages: the record they edit (not owned).
class qozGDTCtlPage : public qozCtlPage {
public:
    qozGDTCtlPage(qozDialog* dialog, unsigned id, const char* tagLine) : qozCtlPage(dialog, id, tagLine) {}
    // Activating enables every control when the page has a record and
    // disables them all when it has none.
    void Activate(short active, short setFocus) override;
    void SetGDTDimData(GDTDimData* data) { m_data = data; }
    // Reads the controls into the record; 0 with the failing control's id.
    virtual short GetGDTDimData(unsigned* failedId) = 0;

protected:
    GDTDimData* m_data = nullptr;
};

// Enables or disables every control it visits.
class gdtpgActivateIter : public qozIter {
public:
    explicit gdtpgActivateIter(bool on) : m_on(on) {}
    bool Item(void* item, void* data) override;

private:
    bool m_on;
};

class qozGDTSizeCalloutCtlPage;
class qozGDTFeatureControlCtlPage;

class qozGDTDlgC : public qozDialog {
public:
    enum : unsigned {
        kOkId = 97,
        kCancelId = 99,
        kDialogId = 100,
        kTabsId = 101,
        kLeaderId = 102,
        kAllAroundId = 103,
        kCalloutPageId = 100,
        kFeaturePageId = 200,
    };
    // The working record: the defaults, or a copy of `initial`.
    qozGDTDlgC(const GDTDimData* initial, unsigned userData, unsigned flags);
    ~qozGDTDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Validated: the working record into `out` (unchanged otherwise).
    bool ReadGDTData(GDTDimData& out);
    // Validated: the working record into `frame`, or into a new frame of
    // the current settings when there is none; the frame, or null.
    DimenClass* InitGDTEnt(DimenClass* frame);
    // The check boxes into the record, then both pages validated; 1 valid.
    short _GetPageData();

    GDTDimData& Working() { return m_data; }
    qozTabPgMgrControl* Tabs() const { return m_tabs; }
    // The process-wide note of the missing symbol font, shown once a run.
    static bool& FontNoteDue();

private:
    void evtInit();

    GDTDimData m_data;
    qozTabPgMgrControl* m_tabs = nullptr;
    qozCheckBtnControl* m_leader = nullptr;
    qozCheckBtnControl* m_allAround = nullptr;
    qozGDTSizeCalloutCtlPage* m_callout = nullptr;
    qozGDTFeatureControlCtlPage* m_feature = nullptr;
};

// The size callout page (page 100).
class qozGDTSizeCalloutCtlPage : public qozGDTCtlPage {
public:
    qozGDTSizeCalloutCtlPage(qozDialog* dialog, unsigned flags);
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short GetGDTDimData(unsigned* failedId) override;
    void _HandleTolFmtChange();
    void _HandleSupressChange();

private:
    void chooseFormat(unsigned radio, short format);
    qozDialog* m_dialog;
    bool m_haveBounds = false;
    qozRect m_bounds[3];
    qozGDTDropDown* m_feature = nullptr;
    qozGDTDropDown* m_minMaxAvg = nullptr;
    qozGDTDropDown* m_tolType = nullptr;
};

// The feature control page (page 200).
class qozGDTFeatureControlCtlPage : public qozGDTCtlPage {
public:
    qozGDTFeatureControlCtlPage(qozGDTDlgC* dialog, unsigned flags);
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short GetGDTDimData(unsigned* failedId) override;
    void _HandleFrmStyleChange();
    void _HandleProjTolZoneChange();

private:
    void evtUnitBasis(unsigned id, qozEvent& event);
    void evtDatumRefs(unsigned id, qozEvent& event);
    qozGDTDlgC* m_dialog;
    qozGDTDropDown* m_lists[6][2] = {};  // characteristic, shape, material, modifier, zone (and spare)
    bool m_haveBounds = false;
    qozRect m_symbolBounds;
    short m_halfRow = 0;
};

// The picture of a frame style beside its radio button; a click chooses it.
class qozFrameBtnControl : public qozDrawnBtnControl {
public:
    qozFrameBtnControl(qozDialog* dialog, unsigned id, unsigned radioId, const qozRect& rect, unsigned flags);
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

private:
    unsigned m_radioId;
};

// The three datum references of a row; written back only on OK.
class qozDatumRefDlgC : public qozDialog {
public:
    qozDatumRefDlgC(qozDialog* parent, GDTDatumRefs* datums, unsigned userData, unsigned flags);
    void DispatchEvent(unsigned id, qozEvent& event) override;
    const GDTDatumRefs& Working(int j) const { return m_work[j]; }

private:
    void _HandleDatumPrecidenceChange();
    void _HandleDatumTypeChange();
    void _ValidateInput();
    GDTDatumRefs* m_caller;
    GDTDatumRefs m_work[3];
    short m_index = 0;
    qozGDTDropDown* m_mat1 = nullptr;
    qozGDTDropDown* m_mat2 = nullptr;
};

// A row's unit basis; written back only on OK.
class qozUnitBasisDlgC : public qozDialog {
public:
    qozUnitBasisDlgC(qozDialog* parent, double tolerance, GDTIntervalData& basis, unsigned userData, unsigned flags);
    void DispatchEvent(unsigned id, qozEvent& event) override;
    const GDTIntervalData& Working() const { return m_work; }

private:
    void _HandleIntervalTypeChange();
    void _ValidateInput();
    void focusField(unsigned id);
    double m_tolerance;
    GDTIntervalData& m_caller;
    GDTIntervalData m_work;
};

// Registers the dialog's sample for the screen dumps.
void GDT_RegisterScreenDumps();
