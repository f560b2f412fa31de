// The advanced render settings: the photorealistic settings that every
// photorealistic render uses, kept in named presets of "RenderPresets.ini"
// (saved, renamed and deleted here), and the current document's sun light,
// environment map and wireframe switches with their settings dialogs. Any
// change makes the custom entry (string 5739) current, which is kept as a
// preset section of that name too; "Default" is never written, renamed or
// deleted here.
#pragma once

#include <functional>
#include <string>

#include "base/qoz_list.h"
#include "render/render_presets.h"
#include "ui/dialog.h"

class qozRenSettingsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kGeneralGroup = 101, kCutoffSlider = 106, kRayGroup = 121,
                              kSunGroup = 142, kUseSunlight = 143, kSunlightButton = 144, kEnvMapGroup = 145,
                              kUseEnvMap = 146, kEnvMapButton = 147, kWireframeGroup = 148,
                              kUseWireframe = 149, kWireframeButton = 150, kPresetLabel = 151,
                              kPresetList = 152, kSavePreset = 153, kDeletePreset = 154, kRenamePreset = 155;
    static constexpr short kWidth = 421, kHeight = 743;

    // The values are not set here: the caller sets them before Manage.
    qozRenSettingsDlgC(unsigned userData, unsigned flags);
    ~qozRenSettingsDlgC() override;
    qozRenSettingsDlgC(const qozRenSettingsDlgC&) = delete;
    qozRenSettingsDlgC& operator=(const qozRenSettingsDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The custom entry's name, which is also its section name.
    static std::string CustomName();

    // The factory defaults of "RENDER_DEFAULTS"; ambient light off at 0.2
    // in the light's own colour. The document switches stay as they are.
    void LoadDefaults();
    // The 25 keys of the current values into the preset's section (its
    // other keys stay). False when the name cannot be a section or the file
    // could not be written.
    bool WriteRenderPreset(const char* name);
    // The preset's keys into the current values, the table's defaults for
    // the missing ones; the document switches are not touched.
    void ApplyRenderPreset(const char* name);
    // Refills the preset drop-down with the file's sections, sorted.
    void LoadRenderPresets();
    // Shows every value in its control and sets the enabled states; the
    // fields' change events it raises read nothing back.
    void RenewDialogsControlsFromInternalVars();
    void SetAmbientLightColor(RGB8 colour) { values.colour = colour; }

    // The settings (lengths in inches), the document switches and the
    // current preset's name.
    RenderPreset values = RPK_Defaults();
    short useSunlight = 0, useEnvMap = 0, renderWireframe = 0;
    std::string presetName;

    // How the dialog asks for a preset's name (the name dialog's Manage);
    // tests put their own in its place.
    std::function<short(qozDialog& nameDialog)> runNameDialog;
    // Whether the current drawing view is a perspective view (near
    // distances below 1 are refused there); tests put their own in its place.
    std::function<bool()> perspectiveView;

    // The colours of the ambient colour drop-down and the entry last chosen.
    qozList ambientColours;
    unsigned ambientItem = unsigned(-1);

private:
    bool isCustom() const;
    void makeCustomCurrent();
    void selectPreset(const std::string& name);
    std::string shownPreset() const;
    void enableDependants();
    void updatePresetButtons();
    void verify();
    bool askName(const char* initial, std::string& name);

    void evtDLG_RenSettings(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtEdit(const RenderPresetKey& row, qozEvent& event);
    void evtCheck(const RenderPresetKey& row, qozEvent& event);
    void evtSLD_SampleCutoff(qozEvent& event);
    void evtDD_TextureQuality(qozEvent& event);
    void evtDD_AmbientLightColor(qozEvent& event);
    void evtCHK_DocumentSwitch(unsigned id, qozEvent& event);
    void evtBTN_Edit(unsigned id, qozEvent& event);
    void evtDD_CurrentPreset(qozEvent& event);
    void evtBTN_SavePreset(qozEvent& event);
    void evtBTN_RenamePreset(qozEvent& event);
    void evtBTN_DeletePreset(qozEvent& event);

    // Set while the program writes the controls: their change events then
    // leave the values as they are.
    bool m_refreshing = false;
};

// The Render menu's Advanced Settings: runs the dialog on the render
// world's settings; OK hands them back with the dialog's preset name and
// marks the document changed. Answers 1.
short RENSETDLG_MenuAdvSettingsCB(unsigned, unsigned);
