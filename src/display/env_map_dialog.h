// The environment map dialog: edits a copy of an environment map through a
// list of property types (image file, plain colour, stripes), the chosen
// type's attributes and one control page for the chosen attribute. Every
// change on a page is committed at once into the copy, which rebuilds its
// picture; the caller takes the copy over only after OK.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "display/render_options.h"
#include "ui/dialog.h"
#include "ui/timers.h"

class qozEnvMapDlg;

// The countdown of the preview's update button: ten steps of three ticks.
class UpdateTimerEM : public qozTimer {
public:
    explicit UpdateTimerEM(qozEnvMapDlg* dialog);
    void Trigger(unsigned why) override;
    void StartIt();
    void StopIt();
    int Counter() const { return m_counter; }

private:
    qozEnvMapDlg* m_dialog;
    int m_counter = 0;
};

class qozEnvMapDlg : public qozDialog {
public:
    static constexpr unsigned kDialogId = 1000, kUseObjectColour = 1005, kTypesId = 1007, kAttributesId = 1009,
                              kPageGroup = 1010, kAutoUpdate = 1014, kUpdateButton = 1016, kPreviewGeom = 1017,
                              kHelpLine = 1019, kFilesId = 1052, kColourNames = 1027, kRedId = 1029,
                              kRedSlider = 1030, kGreenId = 1032, kGreenSlider = 1033, kBlueId = 1035,
                              kBlueSlider = 1036, kFirstThickness = 1053, kLastThickness = 1057,
                              kHorizontal = 1058, kVertical = 1059;
    // The pages an attribute opens.
    enum Page : int { kNoPage = -1, kStringPage = 0, kColourPage = 1, kThicknessPage = 2, kOrientationPage = 3 };

    qozEnvMapDlg(const EnvMap& map, qozDialog* parent, unsigned flags);
    ~qozEnvMapDlg() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    const EnvMap& Map() const { return map; }
    Page CurrentPage() const { return curPage; }
    const std::vector<std::string>& Files() const { return files; }
    bool NeedsUpdate() const { return needsUpdate != 0; }
    void _SetNeedsUpdate(short flag);
    UpdateTimerEM& Timer() { return *timer; }

private:
    void _CreateCommonControls();
    void _CreatePageControls();
    void _PropTypesLoadList();
    void _AttributesLoadList();
    void _AttribSelChange();
    void _SetAttribControls(Page page);
    void _ActivatePage(Page page, bool show);
    void _CommitPage();
    void _CommitString();
    void _CommitColour();
    void _CommitThickness();
    void _ShowColour();
    void _SyncColourName();
    void evtDLG_EnvMap(unsigned id, qozEvent& event);
    void evtPage(unsigned id, qozEvent& event);

    EnvMap map;
    Page curPage = kNoPage;
    std::vector<std::string> files;
    std::vector<int> nameIndex;
    RGB8 colour;
    std::unique_ptr<UpdateTimerEM> timer;
    short needsUpdate = 0;
    bool activating = false;
};

// The command: edits the current window's environment map; after OK the
// map goes to the window's settings and the render options, and the
// document is marked changed. Cancel changes nothing.
void EnvMapSettings();
// The environment map dialog that is open, or null.
qozEnvMapDlg* DLG_EnvMapDialog();
