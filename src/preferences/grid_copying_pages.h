// The pages of the Copying and Grid preference groups. Neither exists in the
// viewer edition.
#pragma once

#include <memory>

#include "base/prefs.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozRadioBtnControl;
// Declarations are enough for the pointers below, but destroying a unique_ptr needs the full
// class, so both pages define their destructors in the source file.
class qozRadioBtnSet;

// Whether the running edition builds these pages (not the viewer).
bool PREFS_EditionHasCopyingAndGrid();

// Edits `working`, which holds the modes of both object types although the buttons show one at a
// time. The shown type's mode reaches `working` only when the type changes or the page is saved.
class qozCopyingPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kMode0Id = 1200, kMode2Id = 1201, kMode1Id = 1202, kObjTypeId = 1203,
                              kLabelId = 1204, kConfirmId = 1205, kPercentId = 1206, kMinLengthId = 1207;
    // The entry's value is the text of the selected item, not its index.
    static constexpr const char* kLastObjTypeKey = "PrefsCopyingLastObjType";

    qozCopyingPrefsPage(qozCopyingPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    ~qozCopyingPrefsPage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

    const qozCopyingValues& Working() const { return working; }
    short ObjTypeShown() const { return objType; }

private:
    void synch();
    // The mode the radio buttons show: 1202 gives 1, 1201 gives 2, else 0.
    int32_t shownMode() const;
    // Type 1 gives the surfaces' mode, anything else the solids'.
    int32_t& modeOf(qozCopyingValues& values, short type);

    qozCopyingPrefsGroup& copyingGroup;
    qozDialog& dialog;
    qozCopyingValues working;
    // Index of the item shown in objTypes: 0 for solids, 1 for surfaces.
    short objType = 0;
    qozRadioBtnControl* modes[3] = {};  // modes 0, 2, 1
    std::unique_ptr<qozRadioBtnSet> modeSet;
    qozDropDownControl* objTypes = nullptr;
    qozCheckBtnControl* confirm = nullptr;
    qozDropDownControl* percents = nullptr;
};

// Edits `working`, but most fields are read only on saving. Snap is shown as divisions of the
// spacing and stored as a distance.
class qozGridPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kGridDXId = 601, kGridDYId = 603, kSnapXId = 605, kSnapYId = 607, kSizeXId = 609,
                              kSizeYId = 611, kDotsId = 612, kLinesId = 613, kOnAtStartId = 614,
                              kColorButtonId = 617, kColorNameId = 618, kInfinityId = 619;

    qozGridPrefsPage(qozGridPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    ~qozGridPrefsPage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;
    void _OnPaint() override;

    const qozGridValues& Working() const { return working; }

private:
    void synch();
    void updateGridInfinity();
    void updateColorName();
    void evtBTN_GridColor(qozEvent& event);

    qozGridPrefsGroup& gridGroup;
    qozDialog& dialog;
    qozGridValues working;
    // In dialog coordinates, unlike the controls' rectangles, since _OnPaint() draws it directly
    // into the dialog.
    qozRect swatch{};
    qozCheckBtnControl* infinity = nullptr;
    qozCheckBtnControl* onAtStart = nullptr;
    qozRadioBtnControl* dots = nullptr;
    qozRadioBtnControl* lines = nullptr;
    std::unique_ptr<qozRadioBtnSet> shape;
};
