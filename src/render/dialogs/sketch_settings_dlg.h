// The sketch settings dialog: the user picks a sketch preset (a style file
// of the sketch style folder), edits its arguments with a live preview on a
// sample shape, and adds, renames, removes, saves and resets presets of
// their own. The Render menu's sketch styles submenu opens it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/dialogs/render_style_dlg.h"

class RMD_MaterialPreview;
class qozRenderMaterial;
class qozShaderBGround;

class qozSketchSettingsDlgC : public qozRenderDlgC {
  public:
    // Control ids.
    static constexpr unsigned kDialogId = 100, kStyleLabel = 101, kStyleList = 102, kAddPreset = 103,
                              kRemovePreset = 104, kSave = 105, kRename = 106, kDefaults = 107, kHelp = 109,
                              kGeometryList = 111, kAutoUpdate = 112, kScenePreview = 113,
                              kUpdateButton = 114, kParametersGroup = 115;
    static constexpr short SketchDlgWd = 505, SketchDlgHt = 530;
    // The height of a row of an argument that gets no control.
    static constexpr short kEmptyRowHt = BtnHt;
    // Where the preview image is drawn, in dialog coordinates.
    static const qozRect kPreviewRect;

    // Both values are ignored.
    qozSketchSettingsDlgC(unsigned userData, unsigned flags);
    ~qozSketchSettingsDlgC() override;

    // Selects the preset of the name in the list (an empty or null name
    // changes nothing); at most 63 characters are kept.
    void SetPresetName(const char* name);
    const char* GetPresetName() const { return StyleName(); }
    const qozRenderStyle* GetRenderStyle() const { return m_style.get(); }

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void NotifyArgChanged() override;
    using qozRenderDlgC::NotifyArgChanged;
    void SyncUpdateBtnText(unsigned n) override;
    void UpdatePreview(short withScene) override;
    void _SetNeedsUpdate(short pending) override;

    // The user's copy of the style file of a preset (the current one when
    // the name is null), copied there on first use.
    std::string _GetIniFileName(const char* name) const { return qozRenderDlgC::_GetIniFileName(37, name); }

    // The group page of a style type (null when no file of the type built one).
    const RenderStyleMultiCtlPage* GroupPage(const std::string& type) const;
    const RenderStyleMultiCtlPage* CurrentGroupPage() const { return m_currentPage; }
    // The local previews rendered and the preview's picture.
    int PreviewsRendered() const { return m_previews; }
    qozRenderImage& PreviewImage();

    // How the dialog asks for a preset's name (the name dialog's Manage);
    // tests put their own in its place.
    std::function<short(qozDialog& nameDialog)> runNameDialog;
    // The render of the drawing view with the current preset (the scene
    // preview); tests put their own in its place.
    std::function<short()> sceneRender;

  private:
    void _MakeStylePages();
    void _ReloadPresets();
    void _LoadPreset();
    void _LoadStyle();
    void _Update();
    void _LocalPreview();
    void _ScenePreview();
    bool _Checked(unsigned id) const;
    int _GeometryItem() const;
    void _RestartCountdown();
    void _MenuChanged();
    // The highest-priority copy of the current preset's file, to read from.
    std::string _ReadPath() const;
    // Asks for a name; false when cancelled.
    bool _AskName(const char* initial, std::string& name);
    void _Tell(unsigned textId, const std::string& path);

    void evtDLG_SketchSettings(qozEvent& event);
    void evtDD_SketchStyle(qozEvent& event);
    void evtBTN_AddPreset(qozEvent& event);
    void evtBTN_RemovePreset(qozEvent& event);
    void evtBTN_Save(qozEvent& event);
    void evtBTN_Rename(qozEvent& event);
    void evtBTN_Defaults(qozEvent& event);
    void evtBTN_Help(qozEvent& event);
    void evtDD_GeomPreview(qozEvent& event);
    void evtCHK_AutoUpdate(qozEvent& event);
    void evtBTN_ScenePreview(qozEvent& event);
    void evtBTN_UpdatePreview(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);

    std::unique_ptr<RMD_MaterialPreview> m_preview;
    std::unique_ptr<qozShaderBGround> m_background;
    // The cone's, the cylinder's and the cube's.
    std::unique_ptr<qozRenderMaterial> m_coneMaterial, m_cylinderMaterial, m_cubeMaterial;
    short m_groupHeight = 0;
    // Whether the edited style differs from its file's "Settings".
    bool m_edited = false;
    unsigned m_lastGeometry = 0;
    int m_previews = 0;
};

// The settings item of the sketch styles submenu: runs the dialog on the
// render world's current sketch preset; OK makes the dialog's preset the
// current one. The submenu is rebuilt afterwards.
short RENSKETCHDLG_MenuSketchSettingsCB(unsigned, unsigned);
