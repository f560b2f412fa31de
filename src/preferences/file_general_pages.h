// The pages of the File and General preference groups, and the layout of
// windows and palettes that the General group writes at quit and reads at
// start-up (sections "PalletPositions", "PenColor" and "FillColor").
#pragma once

#include <memory>

#include "base/prefs.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozDropDownControl;
class qozRadioBtnControl;
class qozRadioBtnSet;

class qozFilePrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kNativeOnlyId = 400, kClearUndoId = 401, kCompactId = 402, kSharingId = 403,
                              kCheckOnOpenId = 404, kMenuMaxId = 405, kShowPathId = 406, kAutoSaveId = 407,
                              kCommandsId = 409, kMinutesId = 412, kMaxTmpId = 415, kPreviewStyleId = 417,
                              kPreviewId = 418, kLastRenderedId = 419, kPreviewLabelId = 420;
    // The auto-save rows: labels, fields and trailing texts.
    static constexpr unsigned kFirstAutoSaveRowId = 408, kLastAutoSaveRowId = 416;

    qozFilePrefsPage(qozFilePrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    ~qozFilePrefsPage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

    const qozFilePrefsGroup::Values& Working() const { return working; }

private:
    void synch();
    void enableAutoSave(bool on);
    void enablePreview(bool on);

    qozFilePrefsGroup& fileGroup;
    qozDialog& dialog;
    qozFilePrefsGroup::Values working;
    qozDropDownControl* menuMax = nullptr;
    qozDropDownControl* previewStyle = nullptr;
};

class qozGeneralPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kToolTipsId = 500, kShortCutsId = 501, kCursorsId = 502, kAutoRegenId = 503,
                              kDlgPosId = 504, kPalletPosId = 505, kLastToolId = 506, kSaveNowId = 507,
                              kAxisId = 508, kTriadId = 509, kStandardAxesId = 510, kFyrnspaceAxesId = 511,
                              kNudgeLabelId = 512, kNudgeId = 513, kResetId = 516;

    qozGeneralPrefsPage(qozGeneralPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    ~qozGeneralPrefsPage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;

    const qozGeneralPrefsGroup::Values& Working() const { return working; }

private:
    void synch();

    qozGeneralPrefsGroup& generalGroup;
    qozDialog& dialog;
    qozGeneralPrefsGroup::Values working;
    qozRadioBtnControl* standardAxes = nullptr;
    qozRadioBtnControl* fyrnspaceAxes = nullptr;
    std::unique_ptr<qozRadioBtnSet> axes;
};

// Creates the File or General page for its group; false for other groups.
bool PREFS_AddFileGeneralPage(qozPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);

// The layout of windows and palettes in the General group's file: written
// (the first drawing window, every shown palette with its orientation and
// collapsed bounds, the colour palettes' grids, and the modeless dialogs'
// own records), and applied; `reset` also uncollapses every window that has
// no stored collapse entry. RestoreDrawSize gives a drawing window the
// stored "DrawWin" (null `prefsPath`: the group's file).
void SavePalletPositions();
void RestorePalletPositions(bool reset);
void RestoreDrawSize(short windowIndex, const char* prefsPath);
// Whether a layout was ever written ("PalletPositions" exists): a fresh
// start shows the tools palette at its own place instead.
bool PREFS_PalletLayoutStored();
// The page's reset: dialogs back on screen, positions forgotten, palettes
// hidden and every window uncollapsed; the colour palettes' grids stay.
void PREFS_ResetPalletPositions();

// The modeless dialogs' part of the layout, in the order they are asked:
// record their state, restore it, come back on screen (a null slot: the
// dialog takes no part in that request).
struct PalletDialogRequests {
    const char* name;
    void (*record)();
    void (*restore)();
    void (*onScreen)();
};
const PalletDialogRequests* PREFS_PalletDialogs(size_t* count);
// Tests put a recording double in place of the table (null: the table).
void PREFS_SetPalletDialogsForTest(const PalletDialogRequests* rows, size_t count);
