// The drawing wizard: its dialog (the layout of the templates folder, the
// scale, the display modes of the new views and the pen styles of their
// edges, remembered under "Model To Sheet" of the dialogs settings; the
// about box; showing the templates folders), and the command that makes a
// sheet from the selection as one undo command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"

class WizClass;
class qozFolder;

class qozDrawWizDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 200, kGroup = 201, kLayoutList = 202, kMethodList = 203,
                              kShadedList = 204, kLineList = 205, kScale = 206, kVisibleStyle = 207,
                              kHiddenStyle = 208, kHolesStyle = 209, kTangentStyle = 210, kOutlineStyle = 211,
                              kFirstStyleLabel = 212, kUseLayoutSettings = 217, kZoomExtents = 218, kAbout = 219,
                              kOpen = 220;
    // The list value of precise hidden lines, which views store as 7.
    static constexpr long kPreciseListValue = 36, kPreciseMode = 7;

    qozDrawWizDlgC(WizClass& record, unsigned parent, unsigned style);
    // Saves the position.
    ~qozDrawWizDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    void RestoreSettings();
    void SaveSettings() const;
    // The templates folder's directories that Open shows: each directory
    // not lying inside another of the list, once.
    static std::vector<std::string> FoldersToShow(const std::vector<std::string>& folders);
    // Shows each of those folders with the desktop's opener; the number shown.
    static long ShowFolders(const std::vector<std::string>& folders);

private:
    void _SyncControls();
    void _GreyOKButton();
    void _GreyPenStylesGRP();
    void evtOK(qozEvent& event);
    bool scaleIsNumber(double* value) const;
    short checked(unsigned id) const;
    unsigned listValue(unsigned id) const;

    WizClass* record;
    std::unique_ptr<qozFolder> layouts;
    unsigned layoutIndex = 0;
    double scale = 1;
    unsigned method = 7, shadedMode = 5, lineMode = 7;
    long styles[5] = {0, 0, 0, 0, 0};
    short useLayoutSettings = 0, zoomExtents = 0;
};

// The about box of the wizard.
class qozAboutVudDlgC : public qozDialog {
public:
    qozAboutVudDlgC(unsigned parent, unsigned style);
    ~qozAboutVudDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
};

// The wizard command: nothing selected gives a note; a cancelled dialog
// changes nothing; a failed sheet is undone whole, its layer preset too.
void DRAWWIZ_uio();
// The screen dump of the wizard's dialog.
void DRAWWIZ_RegisterScreenDump();
