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
    qozCountdownTimer& Timer() { return *timer; }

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
    // The Update button's countdown; the map has no preview of its own to
    // render when it ends.
    std::unique_ptr<qozCountdownTimer> timer;
    short needsUpdate = 0;
    bool activating = false;
};

// The command: edits the current window's environment map; after OK the
// map goes to the window's settings and the render options, and the
// document is marked changed. Cancel changes nothing.
void EnvMapSettings();
// The environment map dialog that is open, or null.
qozEnvMapDlg* DLG_EnvMapDialog();

// A page of two numbers (texts 1060 and 1061, edits 1023 and 1025, sliders
// 1024 and 1026) that the environment map's attributes could open; none
// opens it yet. Its controls are made in the dialog given, hidden until
// Show. An edit the user changed moves its slider there and commits; a
// slider writes its value into its edit as it moves and commits when
// dropped. Committing changes nothing of the map.
class qozFloatCtrlEMPage {
public:
    static constexpr unsigned kFirstText = 1060, kSecondText = 1061, kFirstEdit = 1023, kFirstSlider = 1024,
                              kSecondEdit = 1025, kSecondSlider = 1026;

    qozFloatCtrlEMPage(qozDialog* dialog, const char* argument);
    // The first slider's range: -1000 for the minimum with noMinimum set,
    // 1000 for the maximum with noMaximum set; a step of a twentieth of the
    // range and a page of a fifth.
    void SetMinMaxRange(double minimum, short noMinimum, double maximum, short noMaximum);
    void SetMinMaxRange(float minimum, short noMinimum, float maximum, short noMaximum)
    {
        SetMinMaxRange(double(minimum), noMinimum, double(maximum), noMaximum);
    }
    void Show(bool show);
    // The page's events; true when handled.
    bool DispatchEvent(unsigned id, qozEvent& event);
    void CommitChange() { ++commits; }

    const std::string& Argument() const { return argument; }
    // Commits since construction.
    int commits = 0;
    double step = 0, page = 0;

private:
    qozDialog* dialog;
    std::string argument;
};
