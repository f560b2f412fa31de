// The sketch settings dialog: the presets of the sketch style folder, their
// parameter pages, the preview on a sample shape and the preset commands.
#include "render/dialogs/sketch_settings_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "render/dialogs/material_preview.h"
#include "render/dialogs/save_preset_dlg.h"
#include "render/dialogs/sketch_presets.h"
#include "render/render_commands.h"
#include "render/render_material.h"
#include "render/render_progress.h"
#include "render/render_style.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader.h"
#include "ui/dialog_buttons.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"

namespace {

using Dlg = qozSketchSettingsDlgC;

// Strings-file entries.
constexpr unsigned kTitleText = 6041, kStyleGroupText = 6042, kStyleLabelText = 6043, kDefaultsText = 6044,
                   kAddText = 6047, kRemoveText = 6048, kParametersText = 6055, kSaveText = 2969,
                   kRenameText = 5742, kPreviewGroupText = 2843, kAutoUpdateText = 2850, kUpdateText = 2837,
                   kScenePreviewText = 5326, kReplaceText = 5745, kReplaceTitle = 5746,
                   kRenameFailedText = 5747, kRemoveFailedText = 5748, kAddFailedText = 5752, kOkText = 128,
                   kCancelText = 129;
// The position in this array is the item's index in the shape list, the number passed to the
// renderer and the number stored as the last shape. Items 0, 1 and 2 must stay in step with the
// three constants below; 3 and 4 are rendered without a material from this dialog. Reordering
// would give a stored number another shape.
constexpr unsigned kGeometryItems[] = {2844, 2845, 2846, 5261, 2848};
constexpr int kConeItem = 0, kCubeItem = 1, kCylinderItem = 2;

constexpr unsigned kStyleGroup = 108, kPreviewGroup = 110;
constexpr const char* kIniSection = "SketchRenSettings";
constexpr const char* kLastGeomShape = "LastGeomShape";
constexpr const char* kSource = "dialogs/sketchsettingsdlg";
constexpr short kSketchFolder = 37, kMaterialFolder = 11;
constexpr unsigned kSketchRender = 14;
constexpr short kSettingsKind = 2, kDialogsIni = 1;

const qozRect kGrpRect{5, 5, 500, 84};
// Room below the preview for the automatic-update box, Update and the
// scene preview's button, each on a row of its own.
const qozRect kPreviewGrpRect{315, 89, 499, 382};

std::string text(unsigned id)
{
    return SS != nullptr ? ISTR_Text(id) : std::string();
}

// Null both when no control has the id and when the control is of another class, so the result is
// tested before use.
template <typename T> T* control(const qozDialog& d, unsigned id)
{
    return dynamic_cast<T*>(d.FindControl(id));
}

qozRect rect(int left, int top, int right, int bottom)
{
    return {short(left), short(top), short(right), short(bottom)};
}

// Null when the path cannot be built, when the file is absent or when the renderer made no
// material from it. The preview subject then simply carries a null material.
std::unique_ptr<qozRenderMaterial> previewMaterial(const char* name)
{
    const std::string path = FILE_BuildAppFile(kMaterialFolder, name);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
    auto material = std::make_unique<qozRenderMaterial>(path.c_str());
    return material->RendererMaterial() != nullptr ? std::move(material) : nullptr;
}

// A null style gives the empty type. No page is stored under that key, because SKD_ReadStyleFiles
// leaves out styles without a type, so a lookup with it finds nothing.
std::string typeOf(const qozRenderStyle* style)
{
    char type[64] = "";
    if (style != nullptr) style->GetTypeName(type, sizeof type);
    return type;
}

// Holds a flag set for the length of a scope.
class BusyScope {
  public:
    explicit BusyScope(bool& flag) : flag(flag) { flag = true; }
    // Sets false rather than the value found at construction. Scopes on the same flag must
    // therefore not nest: test the flag before opening one, as UpdatePreview does.
    ~BusyScope() { flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag;
};

// One flag for all instances of the dialog. It turns a second UpdatePreview into a no-op while a
// render is still under way, for example when an event arrives during it.
bool gRenIsBusy = false;

} // namespace

const qozRect qozSketchSettingsDlgC::kPreviewRect{322, 136, 492, 306};

// Builds the controls and parameter pages and picks the first preset by name only. The style
// itself is read at EVT_DLG_INIT, so SetPresetName can still choose another preset between
// construction and Manage. The two function members default to the real name dialog and the real
// scene render, and can be replaced.
qozSketchSettingsDlgC::qozSketchSettingsDlgC(unsigned, unsigned)
    : qozRenderDlgC(kDialogId, text(kTitleText).c_str(), rect(0, 0, SketchDlgWd, SketchDlgHt), kIniSection,
                    QOZ_DLG_MODAL, 0),
      runNameDialog([](qozDialog& d) { return d.Manage(); }),
      sceneRender([] { return ren2_MenuRender(kSketchRender, 0, 0); })
{
    m_preview = std::make_unique<RMD_MaterialPreview>(unsigned(PreviewWd), unsigned(PreviewHt));
    m_background = std::make_unique<qozShaderBGround>("graduated");
    m_background->SetArg("top colour", RGB8{158, 158, 255});
    m_background->SetArg("bottom colour", RGB8{255, 255, 255});
    m_coneMaterial = previewMaterial("MetalsTessoran.kxm");
    m_cylinderMaterial = previewMaterial("MetalsAluminium.kxm");
    m_cubeMaterial = previewMaterial("WoodBlackLimb.kxm");

    RestorePosition(QOZ_REF_SCREEN, 0);
    // The preset and its commands.
    AddControl(new qozGroupControl(this, kStyleGroup, 0, text(kStyleGroupText).c_str(), kGrpRect));
    AddControl(new qozTextControl(this, kStyleLabel, 0, text(kStyleLabelText).c_str(), rect(15, 27, 95, 40)));
    AddControl(new qozDropDownControl(this, kStyleList, 0, rect(100, 24, 100 + PreviewWd, 44)));
    AddControl(new qozPushBtnControl(this, kAddPreset, 0, text(kAddText).c_str(), rect(275, 23, 297, 45)));
    AddControl(
        new qozPushBtnControl(this, kRemovePreset, 0, text(kRemoveText).c_str(), rect(301, 23, 337, 45)));
    AddControl(new qozPushBtnControl(this, kHelp, 0, "?", rect(470, 23, 492, 45)));
    AddControl(
        new qozPushBtnControl(this, kSave, 0, text(kSaveText).c_str(), rect(100, 54, 100 + BtnWd, 76)));
    AddControl(
        new qozPushBtnControl(this, kRename, 0, text(kRenameText).c_str(), rect(190, 54, 190 + BtnWd, 76)));
    AddControl(new qozPushBtnControl(this, kDefaults, 0, text(kDefaultsText).c_str(),
                                     rect(280, 54, 280 + BtnWd, 76)));
    // The preview.
    AddControl(new qozGroupControl(this, kPreviewGroup, 0, text(kPreviewGroupText).c_str(), kPreviewGrpRect));
    auto* geometry = new qozDropDownControl(this, kGeometryList, 0, rect(322, 108, 492, 128));
    AddControl(geometry);
    for (unsigned item : kGeometryItems)
        geometry->AddItem(text(item).c_str());
    // Holds only until EVT_DLG_INIT selects the stored shape; when none is stored, that is item 0,
    // the cone.
    geometry->SetCurItem(unsigned(kCubeItem));
    auto* automatic =
        new qozCheckBtnControl(this, kAutoUpdate, 0, text(kAutoUpdateText).c_str(), rect(322, 310, 492, 326));
    AddControl(automatic);
    automatic->SetChecked(0);
    AddControl(
        new qozPushBtnControl(this, kUpdateButton, 0, text(kUpdateText).c_str(), rect(322, 330, 407, 352)));
    AddControl(new qozPushBtnControl(this, kScenePreview, 0, text(kScenePreviewText).c_str(),
                                     rect(322, 356, 492, 378)));
    // Starting places for OK and Cancel: _Update moves both when the height of the dialog changes.
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), rect(415, 498, 500, 520)));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), rect(325, 498, 410, 520)));
    m_previewRect = kPreviewRect;

    // Needs the style list to exist already, since it adds the preset names to it while it makes
    // the pages.
    _MakeStylePages();
    auto* styles = control<qozDropDownControl>(*this, kStyleList);
    char first[kStyleNameLength + 1] = "";
    // When the first item cannot be selected the name stays empty, and the preset commands return
    // early on an empty name.
    if (styles != nullptr && styles->SetCurItem(0u) != 0) styles->GetCurItem(first, short(sizeof first));
    SetStyleName(first);
    // Stays off until _LoadStyle has found a help page for the type of the loaded style.
    EnableControl(kHelp, 0);
}

qozSketchSettingsDlgC::~qozSketchSettingsDlgC()
{
    m_timer->StopIt();
    SavePosition();
}

// Fills the style list and makes one hidden page for each style type, not for each preset. A
// page's controls are laid out once here; later _Update only switches between finished pages.
void qozSketchSettingsDlgC::_MakeStylePages()
{
    auto* styles = control<qozDropDownControl>(*this, kStyleList);
    const std::vector<SKD_StyleFile> files = SKD_ReadStyleFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const SKD_StyleFile& file = files[i];
        if (styles != nullptr) styles->AddItem(file.name.c_str());
        // Presets of one type share a page. The first file of the type in name order lays it out,
        // so the "Alignment" section of that file decides the rows for all of them.
        if (m_pages.count(file.type) != 0) continue;
        // Taken from the file's index, so the numbers may have gaps where a type already had its
        // page. It starts at 1, which keeps every control id below at 257 or more.
        const unsigned group = unsigned(i + 1);
        auto page = std::make_unique<RenderStyleMultiCtlPage>(this, group, 0);

        // The arguments in the renderer's order, then as the file aligns them.
        qozRenderStyle style(file.type.c_str());
        std::vector<SKD_Parameter> arguments;
        char name[64] = "";
        unsigned cursor = 0;
        // The cursor carries the position of the walk from FirstArg to each NextArg, so it must
        // not be touched in between.
        for (short more = style.FirstArg(name, sizeof name, &cursor); more != 0;
             more = style.NextArg(name, sizeof name, &cursor)) {
            unsigned type = 0;
            // An argument whose type cannot be read is kept with type 0: it gets no control but
            // still holds its row.
            if (!style.GetArgType(name, type)) type = 0;
            arguments.push_back({name, type});
        }
        std::vector<SKD_Parameter> rows;
        {
            const IniFile ini(file.path, false);
            rows = SKD_SortParameters(arguments, ini);
        }

        // Stacked below the preset's area; an argument without a control
        // keeps its row.
        short y = short(kGrpRect.bottom + vOffset + 3);
        // The lowest edge reached so far, at least one label row even when the style has no
        // arguments. It becomes the page's height and is measured from the top of the dialog, not
        // from the top of the group, because y starts below the preset group.
        short mark = short(y + GrpLblHt + vOffset);
        for (size_t k = 0; k < rows.size(); ++k) {
            // The group is in the high part and the row, counted from 1, in the low part: row 3 of
            // group 2 gets 2 * 256 + 3 = 515. Ids of different groups stay distinct while a type
            // has at most 256 rows.
            const unsigned id = group * 256 + unsigned(k + 1);
            const qozPoint origin{short(kGrpRect.left + 2 * hOffset), short(y + GrpLblHt)};
            const char* label = rows[k].name.c_str();
            RenderStyleParamCtlPage* made = nullptr;
            // Only types 3, 6 and 7 have a control here. Any other type, blank rows included,
            // leaves the pointer null and takes up kEmptyRowHt.
            switch (rows[k].type) {
            case 3:
                made = new FloatCtlRSPage(this, id, origin, label, 0);
                break;
            case 6:
                made = new BoolCtlRSPage(this, id, origin, label, 0);
                break;
            case 7:
                made = new ColorCtlRSPage(this, id, origin, label, 0);
                break;
            default:
                break;
            }
            short height = kEmptyRowHt;
            if (made != nullptr) {
                made->SetParameterName(rows[k].name);
                // Hidden for now; _Update activates the page that belongs to the current style.
                made->Deactivate();
                height = made->GetHeight();
                page->AddSubPage(made);
            }
            const short bottom = short(y + height + vOffset);
            y = short(bottom + 1);
            // Takes the maximum, so a very low first row cannot pull the height below the starting
            // mark.
            if (bottom > mark) mark = bottom;
        }
        page->SetHeight(static_cast<unsigned short>(mark));
        m_pages[file.type] = std::move(page);
    }
    AddControl(new qozGroupControl(this, kParametersGroup, 0, text(kParametersText).c_str(),
                                   rect(kGrpRect.left, kGrpRect.bottom + vOffset,
                                        kGrpRect.left + 4 * hOffset + 2 * PageWd,
                                        kGrpRect.bottom + vOffset + GrpLblHt)));
}

// Refills the names only and leaves the pages alone. That is enough because none of the commands
// brings in a new type: Add stores the current style, whose type was listed at the start, and
// Rename and Remove add none. Callers select an item themselves afterwards.
void qozSketchSettingsDlgC::_ReloadPresets()
{
    auto* styles = control<qozDropDownControl>(*this, kStyleList);
    if (styles == nullptr) return;
    styles->Reset();
    for (const std::string& name : REN2_SketchStyleNames())
        styles->AddItem(name.c_str());
}

// Null for a type without a page; the page remains owned by the map.
const RenderStyleMultiCtlPage* qozSketchSettingsDlgC::GroupPage(const std::string& type) const
{
    const auto found = m_pages.find(type);
    return found != m_pages.end() ? found->second.get() : nullptr;
}

qozRenderImage& qozSketchSettingsDlgC::PreviewImage()
{
    return m_preview->Image();
}

// An empty or null name leaves the preset chosen by the constructor. Only the name and the list
// selection change here; a style that is already loaded is not read again.
void qozSketchSettingsDlgC::SetPresetName(const char* name)
{
    if (name == nullptr || name[0] == '\0') return;
    SetStyleName(name);
    if (auto* styles = control<qozDropDownControl>(*this, kStyleList)) styles->SetCurItem(StyleName());
}

// The path to read from, which may be an installed copy. Writing goes to the path from
// _GetIniFileName instead. When the folder lists no such file, the result is the path built for
// the name, so the caller gets a name to try rather than an empty text.
std::string qozSketchSettingsDlgC::_ReadPath() const
{
    qozFolder folder(kSketchFolder, "", "kxs", 1, 31);
    const std::string fileName = std::string(StyleName()) + ".kxs";
    std::string path;
    if (folder.GetFullName(fileName, path)) return path;
    folder.BuildFullName(fileName, path);
    return path;
}

void qozSketchSettingsDlgC::_LoadStyle()
{
    // Read from the highest-priority copy: the user's copy is made only
    // when something is written.
    m_style.reset();
    // The values are about to match the file again, so OK has nothing to save until something is
    // edited.
    m_edited = false;
    if (StyleName()[0] != '\0') {
        const std::string path = _ReadPath();
        IniFile ini(path, false);
        m_style = std::make_unique<qozRenderStyle>(ini);
        // The 1 selects the preset's current settings; 0, as used by the Defaults command, selects
        // its stored default settings.
        m_style->LoadShaderArgsIni(ini, 1);
        // From here on the style names the file that saving writes, even when its values were just
        // read from another copy.
        m_style->SetSpecFileName(qozRenderDlgC::_GetIniFileName(kSketchFolder, StyleName()));
    }
    EnableControl(kHelp, m_style != nullptr && !SKD_HelpPage(typeOf(m_style.get())).empty() ? 1 : 0);
}

// Follows the list's selection. The order matters: the name decides which file _LoadStyle reads,
// and the loaded style decides which page and buttons _Update shows.
void qozSketchSettingsDlgC::_LoadPreset()
{
    auto* styles = control<qozDropDownControl>(*this, kStyleList);
    char name[kStyleNameLength + 1] = "";
    unsigned item = QOZ_LIST_NONE;
    if (styles == nullptr || !styles->GetCurItem(&item, name, short(sizeof name)) || item == QOZ_LIST_NONE) {
        // With nothing selected the name is emptied, which makes Add, Remove, Save, Rename and
        // Defaults return at once.
        SetStyleName("");
        EnableControl(kHelp, 0);
        return;
    }
    SetStyleName(name);
    _LoadStyle();
    _Update();
    // Starts the countdown itself when automatic updating is on; the next line covers the other
    // case. A newly picked preset is thus previewed either way, with the countdown started once.
    _SetNeedsUpdate(1);
    if (!_Checked(kAutoUpdate)) _RestartCountdown();
}

// Brings buttons, parameter page and dialog height in line with the loaded style. It can be called
// repeatedly: the resizing is skipped when the height is unchanged.
void qozSketchSettingsDlgC::_Update()
{
    if (StyleName()[0] == '\0') {
        auto* styles = control<qozDropDownControl>(*this, kStyleList);
        char name[kStyleNameLength + 1] = "";
        unsigned item = QOZ_LIST_NONE;
        if (styles == nullptr || !styles->GetCurItem(&item, name, short(sizeof name)) ||
            item == QOZ_LIST_NONE)
            return;
        SetStyleName(name);
    }
    // Installed presets report themselves as system defined and can be neither renamed nor
    // removed. Without a loaded style both buttons are off as well.
    const bool own = m_style != nullptr && m_style->IsSysDefined() == 0;
    EnableControl(kRename, own ? 1 : 0);
    EnableControl(kRemovePreset, own ? 1 : 0);

    // The old page is hidden before the new one is looked up, so a style without a page leaves no
    // controls of another type on the dialog.
    if (m_currentPage != nullptr) m_currentPage->Deactivate();
    const auto found = m_pages.find(typeOf(m_style.get()));
    m_currentPage = found != m_pages.end() ? found->second.get() : nullptr;

    const short groupHeight = m_currentPage != nullptr ? short(m_currentPage->GetHeight()) : 0;
    // The preview group ends at 382, and it and a row of buttons must fit even when the parameter
    // page is shorter or absent.
    const short height = std::max<short>(groupHeight, short(kPreviewGrpRect.bottom + vOffset + BtnHt));
    const short client = short(height + 5 * vOffset);
    if (client != m_groupHeight) {
        m_groupHeight = client;
        qozRect bounds;
        GetBounds(bounds, 1);
        // The width is taken from the present bounds; only the height follows the page.
        SetSize({short(bounds.right - bounds.left), client});
        // OK, Cancel and the parameter group all end on this line, so the three calls below have
        // to stay together.
        const short bottom = short(client - 2 * vOffset);
        SetControlBounds(SYS_OID_OK, rect(415, bottom - BtnHt, 500, bottom));
        SetControlBounds(SYS_OID_CANCEL, rect(325, bottom - BtnHt, 410, bottom));
        SetControlBounds(kParametersGroup, rect(kGrpRect.left, kGrpRect.bottom + vOffset,
                                                kGrpRect.left + 4 * hOffset + 2 * PageWd, bottom));
    }
    // Done even when the page is the same as before: Defaults relies on this to bring the newly
    // loaded values into the controls.
    if (m_currentPage != nullptr) m_currentPage->Activate(1, 1);
}

bool qozSketchSettingsDlgC::_Checked(unsigned id) const
{
    auto* box = control<qozCheckBtnControl>(*this, id);
    return box != nullptr && box->IsChecked() != 0;
}

// Gives -1 when there is no list or no selection. _LocalPreview then renders nothing, and closing
// the dialog keeps the stored shape.
int qozSketchSettingsDlgC::_GeometryItem() const
{
    auto* geometry = control<qozDropDownControl>(*this, kGeometryList);
    unsigned item = QOZ_LIST_NONE;
    return geometry != nullptr && geometry->GetCurItem(&item) && item != QOZ_LIST_NONE ? int(item) : -1;
}

void qozSketchSettingsDlgC::_RestartCountdown()
{
    m_timer->StartIt();
}

void qozSketchSettingsDlgC::_MenuChanged()
{
    REN2_UpdateSketchMenu();
}

// Called when a parameter changes. It only marks the style: the file is written by Save, or by OK
// because of m_edited.
void qozSketchSettingsDlgC::NotifyArgChanged()
{
    m_edited = true;
    _SetNeedsUpdate(1);
}

// With automatic updating off the pending change is just remembered, and evtCHK_AutoUpdate starts
// the countdown if the box is ticked later.
void qozSketchSettingsDlgC::_SetNeedsUpdate(short pending)
{
    m_needsUpdate = pending;
    if (pending != 0 && _Checked(kAutoUpdate)) _RestartCountdown();
}

void qozSketchSettingsDlgC::SyncUpdateBtnText(unsigned n)
{
    SetControlText(kUpdateButton, DLG_CountdownText(text(kUpdateText), int(n)).c_str());
}

// ---- Preview

void qozSketchSettingsDlgC::UpdatePreview(short withScene)
{
    // Never with a style that the renderer does not know.
    if (gRenIsBusy || m_style == nullptr || m_style->GetShPtr() == nullptr) return;
    // Opened only after the test above, and cleared on every way out of the function.
    BusyScope busy(gRenIsBusy);
    // Switched off while rendering, so that a click cannot start another preview or change the
    // preset and shape being drawn.
    static constexpr unsigned kHeld[] = {kUpdateButton, kScenePreview, kStyleList, kGeometryList,
                                         kAutoUpdate};
    for (unsigned id : kHeld)
        EnableControl(id, 0);
    _LocalPreview();
    if (withScene != 0) _ScenePreview();
    m_needsUpdate = 0;
    for (unsigned id : kHeld)
        EnableControl(id, 1);
}

void qozSketchSettingsDlgC::_LocalPreview()
{
    const int item = _GeometryItem();
    if (item < 0) return;
    PreviewSubject subject;
    switch (item) {
    case kConeItem:
        subject.material = m_coneMaterial.get();
        break;
    case kCylinderItem:
        subject.material = m_cylinderMaterial.get();
        break;
    case kCubeItem:
        subject.material = m_cubeMaterial.get();
        break;
    default:
        break;
    }
    // The subject borrows plain pointers to objects the dialog owns, which must stay alive until
    // the render returns.
    subject.style = m_style.get();
    subject.background = m_background.get();
    m_preview->World()._CurrentSketchPreset = StyleName();
    // Counts only the renders that succeeded.
    if (m_preview->RenderLocal(subject, item, kSketchRender) != 0) ++m_previews;
    // Copies to the window only when there is one. The image is kept, and EVT_DLG_DRAW copies it
    // again whenever the dialog is redrawn.
    if (GetSysObj() != 0) m_preview->Image().BltToDlg(*this, m_previewRect, 1);
}

void qozSketchSettingsDlgC::_ScenePreview()
{
    // The render reads the preset's file: it shows the settings as saved.
    if (REN2_pRenderWorld == nullptr) return;
    // The dialog is out of the way while the scene renders and comes back only after the settings
    // below have been restored.
    Hide();
    // The progress setting and the world's preset are borrowed for this one render and put back
    // after it, so a preview does not change what the user has chosen for the scene.
    const short progress = REN2_GetShowProgressOnRender();
    REN2_SetShowProgressOnRender(0);
    const std::string preset = REN2_pRenderWorld->_CurrentSketchPreset;
    REN2_pRenderWorld->_CurrentSketchPreset = StyleName();
    // Calling an empty std::function would throw, so an unset one is skipped.
    if (sceneRender) sceneRender();
    REN2_pRenderWorld->_CurrentSketchPreset = preset;
    REN2_SetShowProgressOnRender(progress);
    Show(1);
    REN2_pRenderWorld->RefreshImage();
}

// ---- Presets

bool qozSketchSettingsDlgC::_AskName(const char* initial, std::string& name)
{
    qozSaveSketchPresetDlgC dialog;
    return SPD_AskName(dialog, initial, runNameDialog, name);
}

void qozSketchSettingsDlgC::_Tell(unsigned textId, const std::string& path)
{
    const std::string message = text(textId) + "\n" + path;
    ShowMsgBox(MSGBOX_OK, message.c_str(), text(kTitleText).c_str());
}

// Stores the style as it stands, unsaved edits included, under a name the user gives. The file is
// written first; list, name and buttons change only after that has succeeded.
void qozSketchSettingsDlgC::evtBTN_AddPreset(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (StyleName()[0] == '\0' || m_style == nullptr || m_style->GetShPtr() == nullptr) return;
    std::string name;
    if (!_AskName(nullptr, name)) return;
    if (SPD_SameName(name.c_str(), StyleName()) &&
        ShowMsgBox(MSGBOX_YES_NO, text(kReplaceText).c_str(), text(kReplaceTitle).c_str()) != SYS_OID_YES)
        return;
    // The source is the copy the preset is read from, the path below is the file to be written.
    // They can be the same file when the user gives the current preset's name again.
    const std::string source = _ReadPath();
    const std::string path = qozRenderDlgC::_GetIniFileName(kSketchFolder, name.c_str());
    std::error_code error;
    // Existence is tested first because equivalent reports an error for a missing file.
    const bool sameFile =
        std::filesystem::exists(path, error) && std::filesystem::equivalent(source, path, error);
    {
        IniFile ini(path, true);
        // The preset's other sections ("Alignment" among them) go along:
        // kept where the file is the current preset's own, else merged in.
        if (sameFile) {
            ini.PurgeSection(qozRenderStyle::_SectDefSettings);
            ini.PurgeSection(qozRenderStyle::_SectSettings);
        } else {
            // Emptying the file keeps entries of a preset that is being replaced from surviving in
            // the new one.
            ini.PurgeFile();
        }
        // Both values are remembered because the style object is altered before the write, and a
        // failed write has to put them back.
        const short wasSysDefined = m_style->IsSysDefined();
        const std::string wasFile = m_style->GetSpecFileName();
        // The new file is the user's own. Without this, _Update would keep Rename and Remove
        // disabled for it.
        m_style->SetSysDefined(0);
        m_style->SetSpecFileName(path);
        // Default settings (0) and current settings (1) are both stored before the merge, so the
        // values of this style are already in place when the source's other sections come in.
        m_style->StoreShaderArgsIni(ini, 0);
        m_style->StoreShaderArgsIni(ini, 1);
        if (!sameFile) {
            const IniFile from(source, false);
            ini.MergeWith(from);
        }
        std::string why;
        // Written explicitly rather than left to the end of the scope, so that a failure can be
        // reported and undone here.
        if (!ini.Write(&why)) {
            MSGLOG_AddErrorMsg(("Could not write file: " + path + ": " + why).c_str(), kSource, __LINE__);
            _Tell(kAddFailedText, path);
            // The dialog stays on the preset it showed.
            m_style->SetSysDefined(wasSysDefined);
            m_style->SetSpecFileName(wasFile);
            return;
        }
    }
    m_edited = false;
    // The list must hold the new name before it can be selected. The style is not loaded again,
    // since the object already has the values just written.
    _ReloadPresets();
    if (auto* styles = control<qozDropDownControl>(*this, kStyleList)) styles->SetCurItem(name.c_str());
    SetStyleName(name.c_str());
    _Update();
    _MenuChanged();
}

void qozSketchSettingsDlgC::evtBTN_Rename(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (StyleName()[0] == '\0' || m_style == nullptr) return;
    std::string name;
    if (!_AskName(StyleName(), name)) return;
    // Names that differ only in letter case count as the same preset, so "Pencil" to "pencil" ends
    // here without touching the file.
    if (SPD_SameName(name.c_str(), StyleName())) return;
    // Null stands for the preset now shown.
    const std::string from = _GetIniFileName(nullptr);
    const std::string to = _GetIniFileName(name.c_str());
    // Nothing in the dialog has changed up to this point, so a failure needs no undoing.
    if (from.empty() || to.empty() || SYS_FileRename(from.c_str(), to.c_str()) == 0) {
        MSGLOG_AddErrorMsg(("Could not rename file: " + to).c_str(), kSource, __LINE__);
        _Tell(kRenameFailedText, to);
        return;
    }
    // Drops what IniFile keeps for either path: the old one has no file any more, and the new one
    // may have replaced another preset.
    IniFile::ForgetCopy(from);
    IniFile::ForgetCopy(to);
    // The style object stays, so unsaved edits survive the renaming and a later save goes to the
    // new file.
    m_style->SetSpecFileName(to);
    _ReloadPresets();
    if (auto* styles = control<qozDropDownControl>(*this, kStyleList)) styles->SetCurItem(name.c_str());
    SetStyleName(name.c_str());
    _MenuChanged();
}

void qozSketchSettingsDlgC::evtBTN_RemovePreset(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (StyleName()[0] == '\0') return;
    // Only the user's own file: an installed preset is never removed.
    const std::string path = _GetIniFileName(StyleName());
    std::error_code error;
    // The library's remove also returns false, without an error, when there is no such file; that
    // case is reported like a failure.
    if (path.empty() || !std::filesystem::remove(path, error)) {
        MSGLOG_AddErrorMsg(("Could not remove file: " + path).c_str(), kSource, __LINE__);
        _Tell(kRemoveFailedText, path);
        return;
    }
    IniFile::ForgetCopy(path);
    _ReloadPresets();
    if (auto* styles = control<qozDropDownControl>(*this, kStyleList)) {
        styles->SetCurItem(0u);
        // The selection event is sent by hand so that evtDD_SketchStyle loads the first preset
        // just as it does when the user picks one. When no preset is left, _LoadPreset finds no
        // selection and empties the name.
        qozEventBaseList change(EVT_LIST_SELCHANGE, styles);
        SysDispatchEvent(this, kStyleList, change);
    }
    _MenuChanged();
}

// Writes the current settings only and leaves the stored defaults as they are. OK uses this
// handler too.
void qozSketchSettingsDlgC::evtBTN_Save(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (StyleName()[0] == '\0' || m_style == nullptr || m_style->GetShPtr() == nullptr) return;
    const std::string path = _GetIniFileName(nullptr);
    if (path.empty()) return;
    m_style->SetSpecFileName(path);
    IniFile ini(path, true);
    // The mark is removed only when storing succeeded; otherwise a later OK tries again.
    if (m_style->StoreShaderArgsIni(ini, 1) != 0) m_edited = false;
}

// Puts the stored default settings into the style, without saving them as its current settings:
// that is left to Save or OK.
void qozSketchSettingsDlgC::evtBTN_Defaults(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (StyleName()[0] == '\0' || m_style == nullptr || m_style->GetShPtr() == nullptr) return;
    const std::string path = _GetIniFileName(nullptr);
    {
        IniFile ini(path, true);
        const short sysDefined = m_style->IsSysDefined();
        // Zero means the file has no default settings. They are then made from a new style of the
        // same type and loaded in a second attempt.
        if (m_style->LoadShaderArgsIni(ini, 0) == 0) {
            // No "Default" yet: the renderer's own values become it.
            qozRenderStyle fresh(typeOf(m_style.get()).c_str());
            fresh.SetSysDefined(sysDefined);
            fresh.StoreShaderArgsIni(ini, 0);
            m_style->LoadShaderArgsIni(ini, 0);
        }
    }
    // The values changed without passing through NotifyArgChanged, so the mark is set here.
    m_edited = true;
    _Update();
    // Rendered at once instead of after a countdown.
    UpdatePreview(0);
}

// ---- Events

void qozSketchSettingsDlgC::evtDLG_SketchSettings(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    switch (event.reason) {
    case EVT_DLG_INIT: {
        // The constructor has chosen only a name, so this is normally where the style is first
        // read; one that is already loaded is kept.
        if (m_style == nullptr) _LoadStyle();
        const IniFile ini(FILE_BuildIniFile(kSettingsKind, kDialogsIni), false);
        // Remembered for comparison when the dialog closes.
        m_lastGeometry = ini.GetUINT32(kIniSection, kLastGeomShape, 0);
        if (auto* geometry = control<qozDropDownControl>(*this, kGeometryList))
            geometry->SetCurItem(m_lastGeometry);
        _Update();
        UpdatePreview(0);
        event.handled = 1;
        break;
    }
    case EVT_DLG_CLOSED: {
        // Kept only when it changed, so an opening without changes writes nothing.
        const int item = _GeometryItem();
        // The first test excludes -1, which as an unsigned number would otherwise be stored as a
        // huge shape index.
        if (item >= 0 && unsigned(item) != m_lastGeometry) {
            IniFile ini(FILE_BuildIniFile(kSettingsKind, kDialogsIni), true);
            ini.PutUINT32(kIniSection, kLastGeomShape, unsigned(item));
            m_lastGeometry = unsigned(item);
        }
        event.handled = 1;
        break;
    }
    case EVT_DLG_DRAW:
        // Left unhandled: the colour pages draw their swatches too.
        if (GetSysObj() != 0) m_preview->Image().BltToDlg(*this, m_previewRect, 1);
        break;
    default:
        break;
    }
}

void qozSketchSettingsDlgC::evtDD_SketchStyle(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    event.handled = 1;
    _LoadPreset();
}

void qozSketchSettingsDlgC::evtBTN_Help(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (m_style != nullptr) SKD_OpenHelpPage(typeOf(m_style.get()));
}

void qozSketchSettingsDlgC::evtDD_GeomPreview(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    event.handled = 1;
    _SetNeedsUpdate(1);
    // A new shape is previewed whether or not the update is automatic.
    if (!_Checked(kAutoUpdate)) _RestartCountdown();
}

// Unticking stops a running countdown; ticking starts one only when a change is still waiting to
// be shown.
void qozSketchSettingsDlgC::evtCHK_AutoUpdate(qozEvent& event)
{
    if (event.group != EVTGRP_CHECKBTN) return;
    event.handled = 1;
    if (!_Checked(kAutoUpdate))
        m_timer->StopIt();
    else if (m_needsUpdate != 0)
        _RestartCountdown();
}

void qozSketchSettingsDlgC::evtBTN_ScenePreview(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // Stopped first, so that a countdown already running does not set off another render after
    // this one.
    m_timer->StopIt();
    UpdatePreview(1);
}

void qozSketchSettingsDlgC::evtBTN_UpdatePreview(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    m_timer->StopIt();
    UpdatePreview(0);
}

void qozSketchSettingsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // The settings reach the file only when they were changed.
    if (m_edited) {
        // Save gets a copy because it marks its event as handled, while this event is to be marked
        // only after Terminate. The copy is still a push, which Save checks for.
        qozEvent save(event);
        evtBTN_Save(save);
    }
    // The menu callback compares Manage's result with this 1; Cancel ends with 0.
    Terminate(1);
    event.handled = 1;
}

void qozSketchSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_SketchSettings(event);
        break;
    case kStyleList:
        evtDD_SketchStyle(event);
        break;
    case kAddPreset:
        evtBTN_AddPreset(event);
        break;
    case kRemovePreset:
        evtBTN_RemovePreset(event);
        break;
    case kSave:
        evtBTN_Save(event);
        break;
    case kRename:
        evtBTN_Rename(event);
        break;
    case kDefaults:
        evtBTN_Defaults(event);
        break;
    case kHelp:
        evtBTN_Help(event);
        break;
    case kGeometryList:
        evtDD_GeomPreview(event);
        break;
    case kAutoUpdate:
        evtCHK_AutoUpdate(event);
        break;
    case kScenePreview:
        evtBTN_ScenePreview(event);
        break;
    case kUpdateButton:
        evtBTN_UpdatePreview(event);
        break;
    case SYS_OID_OK:
        evtSYS_OID_OK(event);
        break;
    case SYS_OID_CANCEL:
        DLG_EndOnPush(*this, event, 0);
        break;
    default:
        break;
    }
    // The base receives every event after the dialog's own handler, including those already
    // handled.
    qozRenderDlgC::DispatchEvent(id, event);
}

// ---- The menu item

short RENSKETCHDLG_MenuSketchSettingsCB(unsigned, unsigned)
{
    {
        // The inner block destroys the dialog, and with it stops the timer and saves the position,
        // before the menu is updated.
        qozSketchSettingsDlgC dialog(0, 0);
        if (REN2_pRenderWorld != nullptr)
            dialog.SetPresetName(REN2_pRenderWorld->_CurrentSketchPreset.c_str());
        // Only OK makes the shown preset the scene's; after Cancel the world keeps its earlier
        // one.
        if (dialog.Manage() == 1 && REN2_pRenderWorld != nullptr && dialog.GetPresetName()[0] != '\0')
            REN2_pRenderWorld->_CurrentSketchPreset = dialog.GetPresetName();
    }
    // Done after Cancel too, since presets added, renamed or removed in the dialog stay that way
    // whichever button ends it.
    REN2_UpdateSketchMenu();
    return 1;
}
