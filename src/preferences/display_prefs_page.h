// The page of the Display preference group: the display defaults of new
// curves, surfaces and solids, one category at a time.
#pragma once

#include "base/prefs.h"
#include "preferences/prefs_dialog.h"

// Edits one working record per category through a single shared set of controls, which show the
// current category. On a category change the controls are read into the old record and then filled
// from the new one. RevertSettings and FactorySettings replace the records and refresh the
// controls. SaveSettings reads the controls once more and hands the records to the group.
class qozCheckBtnControl;
class qozDropDownControl;
class qozSliderControl;

class qozDisplayPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kResolutionId = 800, kCategoryId = 801, kIsoULabelId = 802, kIsoUId = 803,
                              kIsoVLabelId = 804, kIsoVId = 805, kSilhouetteLabelId = 806, kSilhouetteId = 807,
                              kEdgeLabelId = 808, kEdgeModeId = 809, kEdgeColorId = 810, kColorNameId = 811,
                              kTransparentId = 812, kSPTextId = 813, kSPSliderId = 814;
    static constexpr const char* kLastObjTypeKey = "LastObjType";
    using Record = qozDisplayPrefsGroup::PREFDISPLAY_DATAtag;

    qozDisplayPrefsPage(qozDisplayPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;
    void _OnPaint() override;

    short Category() const { return category; }
    const Record& Working(short c) const { return records[c]; }
    int16_t Transparency() const { return transparency; }
    const qozRect& SwatchRect() const { return swatch; }
    // The colour the swatch shows for the current category's edge mode.
    RGB8 SwatchColour() const;

private:
    void synch();
    void readControls(short c);
    void showRows();
    void updateColorName();
    void evtBTN_NewEdgeColor(qozEvent& event);

    qozDisplayPrefsGroup& displayGroup;
    qozDialog& dialog;
    short category = 0;
    // The current record lags behind the controls until readControls runs, except for the edge
    // mode and edge colour, which are stored at once.
    Record records[qozDisplayPrefsGroup::CategoryCount];
    // The constructor's RevertSettings replaces this 75 before synch first reads it.
    int16_t transparency = 75;
    qozDropDownControl* resolutions = nullptr;
    qozDropDownControl* categories = nullptr;
    qozDropDownControl* silhouettes = nullptr;
    qozDropDownControl* edgeModes = nullptr;
    qozCheckBtnControl* transparent = nullptr;
    qozSliderControl* slider = nullptr;
    qozRect swatch{};
};
