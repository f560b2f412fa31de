// The cross-hatch dialog: a modeless dialog in which the user picks a hatch
// from the catalogue (standard, category, hatch), sets its scale and
// rotation with a preview, and applies it to the selected boundaries and
// hatches, or, with nothing hatchable selected, makes it the default hatch.
// It follows the selection, leaving blank what the selected hatches do not
// share. Its position is kept under "Cross Hatch".
#pragma once

#include "annotation/hatch.h"
#include "ui/dialog.h"

class ItemList;
class SelectClass;
class qozBaseListControl;

class qozCrossHatchDlgC : public qozDialog {
public:
    static constexpr unsigned kStandardLabelId = 101, kStandardsId = 102, kCategoryGroupId = 104, kCategoriesId = 105,
                              kHatchGroupId = 106, kHatchesId = 107, kSettingsGroupId = 109, kRotationLabelId = 110,
                              kRotationId = 111, kScaleLabelId = 112, kScaleId = 113, kApplyId = 97;
    static constexpr qozRect kPreviewBox{291, 63, 387, 166};

    qozCrossHatchDlgC(unsigned parent, unsigned flags);
    ~qozCrossHatchDlgC() override;

    void Update(SelectClass* selection);
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // What the dialog would apply (its scale in display units), and whether
    // Apply sets the default hatch.
    const HatchClass::HatchStruct& Working() const { return m_working; }
    short DefaultMode() const { return m_defaultMode; }
    // Apply, as the button does.
    void _DoApply();

    // Draws the preview into the current port: the working pattern at
    // scale 1.0 over the box; the number of segments drawn.
    long DrawPreview();

private:
    void init();
    void _LoadListBox(qozBaseListControl* control, ItemList* level);
    void _StandardSelChg(short force);
    void _CategorySelChg(short force);
    void _HatchSelChg(short force);
    void _SetControlsTo(const char* name, double scale, double rotation);
    bool _ValidateScale(double& value, const char* title);
    bool _ValidateRotation(double& value, const char* title);
    bool _ValidateInputs(double& scale, double& rotation, short);
    bool refuse(unsigned id, unsigned message, const char* title);
    void _UpdatePreview();
    void _EnableApply();
    void invalidatePreview();

    ItemList* m_categoryLevel = nullptr;
    ItemList* m_hatchLevel = nullptr;
    HatchClass::HatchStruct m_working;
    short m_defaultMode = 1;
    int m_redraw = 0;
};

// Registers the dialog with the documentation's screen dumps.
void XHATCHDLG_RegisterScreenDump();
// A rotation as the dialog shows it: within -180 to 180.
double XHATCHDLG_NormalRotation(double degrees);
