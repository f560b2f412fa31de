// The render library browser's popup menu: the item table, and the actions
// behind the items, run on the entry under the mouse.
#include "render/dialogs/render_library_menu.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "commands/menu.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/layers.h"
#include "input/selection.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "render/decal.h"
#include "render/dialogs/add_material_dlg.h"
#include "render/dialogs/copy_file_to_folder.h"
#include "render/dialogs/decal_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_library_drag.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/render_material.h"
#include "render/render_progress.h"
#include "render/render_service.h"
#include "render/render_spec.h"
#include "render/render_utils.h"
#include "render/scene_specs.h"
#include "tools/selection/selection_tool.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/progress_dialog.h"

namespace {

// Builds the popup menu of the render library browser as a plain table and runs the item picked
// from it. _HandlePopupMenu gathers the folder kind, the current entry, the selection and two ini
// settings into a state, RENLIBMENU_Items turns that into items, and the position the popup
// returns leads back to the item whose action _DoPopupAction runs. The table, the update loop and
// the two decal steps are free functions that get their inputs as arguments, while the members
// reach the browser, the selection and the libraries. Applying an entry is wrapped in an undo
// command that closes before the result is reported.
constexpr const char* kSource = "photorender/qozrenderlibrarydlg";
constexpr const char* kSection = "Render Library";

// Strings-file entries.
constexpr unsigned kBackgroundNoneText = 2681, kBackgroundText = 2683;
constexpr unsigned kMaterialNoneText = 2682, kMaterialText = 3754;
constexpr unsigned kForegroundNoneText = 3755, kForegroundText = 3756;
constexpr unsigned kPickFacesText = 5843, kDeepSelectText = 2686;
constexpr unsigned kNewText = 5204, kAddTextureText = 5331, kDeleteText = 2685;
constexpr unsigned kUpdatePreviewText = 2684, kUpdateAllText = 4764;
constexpr unsigned kMaskFailedText = 5851, kMaskFailedTitle = 5852;

// Folder kinds.
constexpr int kMaterialKind = 11, kTexturesKind = 12, kBackgroundKind = 13, kForegroundKind = 14,
              kDecalKind = 15;

// The menu's command base and the window flags of a modal editor.
constexpr unsigned kMenuBase = 99;
constexpr unsigned kModalEditor = 0x8000001;
constexpr char kEscape = 27;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

bool setting(const char* key)
{
    const std::string& path = DLGC_DialogsIniPath();
    if (path.empty()) return false;
    const IniFile ini(path, false);
    return ini.GetBool(kSection, key, false);
}

// Adds a separator only below something, so that a menu never opens with one. It still takes a
// position of its own, which _HandlePopupMenu counts.
void separatorIfAny(RenLibMenu& menu)
{
    if (!menu.items.empty()) menu.items.push_back({RenLibMenuAction::Separator, "", true});
}

void add(RenLibMenu& menu, RenLibMenuAction action, unsigned label, bool enabled = true)
{
    menu.items.push_back({action, text(label), enabled});
}

// Whether a selected object can take the entry.
bool anyRenderable(const qozRenderSpec& spec)
{
    if (gSelect == nullptr) return false;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const EntData* object = gSelect->Record(i).ent;
        if (object != nullptr && spec.IsRenderableEnt(object->m_flags.type, object->m_flags.subType) != 0)
            return true;
    }
    return false;
}

void entEditUpdate()
{
    if (LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
}

// An undo command named after the entry, closed (or dropped when nothing
// was recorded) when it goes.
class EntryCommand {
  public:
    explicit EntryCommand(const qozRenderSpec& spec)
    {
        if (undo == nullptr) return;
        m_open = undo->InitList(RENLIBDRAG_UndoName(spec).c_str(), 1) != 0;
    }
    // Runs at the end of the block that holds the command, so the braces around Apply in
    // _DoPopupAction decide what belongs to the undo step. undo is tested again, since it is read
    // anew here.
    ~EntryCommand()
    {
        if (m_open && undo != nullptr) undo->CloseList();
    }
    EntryCommand(const EntryCommand&) = delete;
    EntryCommand& operator=(const EntryCommand&) = delete;

  private:
    bool m_open = false;
};

void regenPreview(qozRenderSpec& spec)
{
    if (rtiMgr.IsPhotorenderEmulated())
        spec.GetPreviewPict(nullptr, 1);
    else
        spec.GetPreviewImg(nullptr, 1);
}

} // namespace

// ---- The item table

RenLibMenu RENLIBMENU_Items(const RenLibMenuState& state)
{
    RenLibMenu menu;
    const qozRenderSpec* spec = state.spec;
    const bool none = spec != nullptr && spec->IsNoneCat() != 0;
    // The entry's name comes first, so with an entry the list is never empty and the part of its
    // folder kind starts with a separator. A material with two fitting objects selected gives
    // header 1, separator 2, Apply 3, New 4, Add texture 5, Delete 6.
    if (spec != nullptr) menu.items.push_back({RenLibMenuAction::Header, none ? "NONE" : spec->Name(), true});
    switch (state.folderKind) {
    case kMaterialKind:
        separatorIfAny(menu);
        if (spec != nullptr) {
            // The label tells what Apply will do, and an empty selection is tested first, so it
            // wins over the deep-select tool. Only the last case can be greyed, because the other
            // two do not ask whether a selected object can take the entry.
            if (state.selected == 0)
                add(menu, RenLibMenuAction::Apply, kPickFacesText);
            else if (state.deepSelect && !none)
                add(menu, RenLibMenuAction::Apply, kDeepSelectText);
            else
                add(menu, RenLibMenuAction::Apply, none ? kMaterialNoneText : kMaterialText,
                    state.anyRenderable);
        }
        add(menu, RenLibMenuAction::New, kNewText);
        add(menu, RenLibMenuAction::AddTexture, kAddTextureText);
        if (spec != nullptr) add(menu, RenLibMenuAction::Delete, kDeleteText, spec->IsSysDefined() == 0);
        menu.show = true;
        break;
    case kBackgroundKind:
    case kForegroundKind:
        separatorIfAny(menu);
        if (spec != nullptr) {
            const bool background = state.folderKind == kBackgroundKind;
            add(menu, RenLibMenuAction::Apply,
                background ? (none ? kBackgroundNoneText : kBackgroundText)
                           : (none ? kForegroundNoneText : kForegroundText));
        }
        menu.show = true;
        break;
    case kDecalKind:
        // A new decal is made only here: the menu shows for New and Delete
        // by themselves.
        separatorIfAny(menu);
        add(menu, RenLibMenuAction::New, kNewText);
        if (spec != nullptr) add(menu, RenLibMenuAction::Delete, kDeleteText, spec->IsSysDefined() == 0);
        menu.show = true;
        break;
    default:
        break;
    }
    // separated keeps the two update items under one separator: after Update preview, Update all
    // follows directly. Without an entry, or with a none entry, Update all puts in the separator
    // itself. For a material menu of six positions this gives separator 7, Update preview 8 and
    // Update all 9.
    if (state.extended) {
        bool separated = false;
        if (spec != nullptr && !none) {
            if (!menu.items.empty()) {
                separatorIfAny(menu);
                separated = true;
            }
            add(menu, RenLibMenuAction::UpdatePreview, kUpdatePreviewText, spec->ImgAllowed() != 0);
            menu.show = true;
        }
        if (state.allowUpdateAll) {
            if (!separated) separatorIfAny(menu);
            add(menu, RenLibMenuAction::UpdateAllPreviews, kUpdateAllText);
            menu.show = true;
        }
    }
    if (menu.items.empty()) menu.show = false;
    return menu;
}

// ---- Update all previews

unsigned RENLIBMENU_UpdateAll(const std::vector<qozRenderSpec*>& entries,
                              const std::function<bool(const qozRenderSpec&)>& qualifies,
                              const std::function<bool()>& stop,
                              const std::function<void(qozRenderSpec&, double done)>& update,
                              const std::function<void()>& flush)
{
    // The qualifying entries are counted first so that the fraction has its full denominator: with
    // 4 of 10 qualifying, update() gets 0.25, 0.5, 0.75 and 1. qualifies is asked twice per entry
    // and must give the same answer both times, or the fractions no longer end at 1.
    unsigned total = 0;
    for (const qozRenderSpec* spec : entries)
        if (spec != nullptr && qualifies(*spec)) ++total;
    unsigned done = 0;
    for (qozRenderSpec* spec : entries) {
        // Asked before skipped entries too, so a stop also takes effect during a long run of
        // entries that do not qualify. Entries already updated stay updated and are in the count.
        if (stop()) {
            SYS_Beep(1);
            break;
        }
        if (spec != nullptr && qualifies(*spec)) {
            ++done;
            update(*spec, double(done) / double(total));
        }
        flush();
    }
    return done;
}

bool RENLIBMENU_EscapeOrCancel(const qozProgressDlgC& progress)
{
    return SYS_KeyHitOf(kEscape) || progress.CancelBtnHit() != 0;
}

// ---- New decal

bool RENLIBMENU_MakeNewDecal(qozDialog& owner, const RenLibNewDecal& settings, qozRenderDecal& decal)
{
    bool logoTaken = false;
    // made stays 0 for a mask kind that has no case, so an unknown kind ends in the same error as
    // a failed call.
    short made = 0;
    switch (settings.maskKind) {
    case DECAL_MaskStencil:
        made = decal.SetMaskAsStencil(settings.stencil.c_str());
        break;
    case DECAL_MaskFactor:
        made = decal.SetMaskAsFactor(settings.factor);
        break;
    case DECAL_MaskFromLogo:
        made = decal.ExtractMaskFromFile(settings.logoImage.c_str(), 1.0);
        if (made == 0) {
            // A decal without its mask is not what the user asked for:
            // nothing is written.
            owner.ShowMsgBox(MSGBOX_OK, text(kMaskFailedText).c_str(), text(kMaskFailedTitle).c_str());
            return false;
        }
        // The mask was taken from the logo image, so the logo steps below are skipped and logoKind
        // is not looked at.
        logoTaken = true;
        break;
    default:
        break;
    }
    if (made == 0) {
        MSGLOG_AddErrorMsg("The new decal's mask could not be set", kSource, -1);
        return false;
    }
    if (logoTaken) return true;
    if (settings.logoKind == DECAL_LogoImage) {
        char path[256] = "";
        qozRenderDecal::_FixTextureFileName(settings.logoImage.c_str(), path, sizeof path);
        made = decal.SetLogoAsImage(path);
    } else {
        made = decal.SetLogoAsColor(RGB8{0, 0, 0});
    }
    if (made == 0) {
        MSGLOG_AddErrorMsg("The new decal's logo could not be set", kSource, -1);
        return false;
    }
    return true;
}

std::string RENLIBMENU_WriteNewDecal(const RenLibNewDecal& settings, qozRenderDecal& decal)
{
    // Both texts become part of the path below, so they are tested before a folder or file is
    // touched; a failure returns an empty path and writes nothing.
    if (!ADDMAT_TextIsSafe(settings.category.c_str()) || !ADDMAT_TextIsSafe(settings.name.c_str())) {
        MSGLOG_AddErrorMsg("A decal's category and name may not leave the decal folder", kSource, -1);
        return {};
    }
    qozFolder folder(kDecalKind, "", "", 1, kUserLocation);
    std::string path;
    // The parts are joined as they are, with no slash put between them: category "Logos/" and name
    // "Star" give "Logos/Star.kxd". A category that is a subfolder therefore has to bring its own
    // separator.
    if (!folder.BuildFullName(settings.category + settings.name + ".kxd", path) || path.empty()) {
        MSGLOG_AddErrorMsg("The decal folder has no directory to save into", kSource, -1);
        return {};
    }
    if (decal.WriteSpecFile(path.c_str(), settings.category.c_str(), settings.name.c_str()) == 0) {
        MSGLOG_AddErrorMsg(("The decal file " + path + " could not be written").c_str(), kSource, -1);
        return {};
    }
    IniFile::ForgetCopy(path);
    return path;
}

// ---- The browser's menu

short qozRenderLibraryDlgC::_HandlePopupMenu(short kind, const qozPoint& point, short ctrl)
{
    RenLibMenuState state;
    state.folderKind = kind;
    state.spec = m_curSpec;
    state.selected = gSelect != nullptr ? gSelect->Count() : 0;
    state.deepSelect = ENTSEL_DeepSelectIsCurrentTool();
    state.anyRenderable = m_curSpec != nullptr && anyRenderable(*m_curSpec);
    state.extended = ctrl != 0 || setting("AlwaysShowExtendedMenu");
    state.allowUpdateAll = setting("AllowUpdateAllPreviewImages");
    const RenLibMenu menu = RENLIBMENU_Items(state);
    if (!menu.show) return 0;

    qozPopupMenu popup(kMenuBase);
    int position = 0;
    for (const RenLibMenuItem& item : menu.items) {
        // Counted for separators as well, so that position is always the table index plus 1 and
        // the returned number finds its item again. Skipping the count at a separator would make
        // the items below it run the wrong action.
        ++position;
        if (item.action == RenLibMenuAction::Separator) {
            popup.AddSeparator(0);
            continue;
        }
        popup.AddItem(unsigned(position), item.label.c_str());
        popup.EnableItem(position, item.enabled ? 1 : 0);
    }
    qozRenderSpec* const spec = m_curSpec;
    unsigned chosenMenu = 0;
    const int chosen = popup.Manage(this, point.x, point.y, 1, &chosenMenu);
    // The browser's current entry can be cleared while the popup runs. _DoPopupAction reads
    // m_curSpec rather than the table, so the entry the menu was built for is put back first.
    if (m_curSpec == nullptr && spec != nullptr) {
        MSGLOG_AddDebugMsg("_pCurSpec is NULL!!!", kSource, -1);
        m_curSpec = spec;
    }
    // A choice counts when it carries this menu's base and a position inside the table; chosenMenu
    // starts at 0, so a popup that sets nothing ends here too. The header passes but has no case
    // in _DoPopupAction.
    if (chosenMenu != kMenuBase || chosen <= 0 || size_t(chosen) > menu.items.size()) return 0;
    const RenLibMenuItem& item = menu.items[size_t(chosen - 1)];
    if (!item.enabled) return 0;
    return _DoPopupAction(kind, item.action);
}

// Runs one action on m_curSpec as it is now. A missing entry or an action without a case gives 0,
// while Apply returns 1 even if no object took the entry.
short qozRenderLibraryDlgC::_DoPopupAction(short kind, RenLibMenuAction action)
{
    qozRenderSpec* spec = m_curSpec;
    switch (action) {
    case RenLibMenuAction::Apply:
        if (spec == nullptr) return 0;
        if (kind == kMaterialKind) {
            // Application to faces is on when nothing is selected or the deep-select tool is
            // current, and off for an ordinary selection. It has to be set before Apply, and it
            // follows the same cases as the labels in RENLIBMENU_Items.
            spec->SetFaceApplication(
                gSelect == nullptr || gSelect->Count() == 0 ? 1 : (ENTSEL_DeepSelectIsCurrentTool() ? 1 : 0));
            int applied = 0;
            {
                // The block ends the undo command right after Apply, before the update hook and
                // the selection notice run, so what they do is not recorded in it.
                EntryCommand command(*spec);
                applied = spec->Apply(gSelect, spec);
            }
            if (applied > 0) {
                entEditUpdate();
                ENTSEL_NotifySelect(2);
            }
            RENLIB_TellApplied(*spec, applied);
        } else {
            short applied = 0;
            {
                EntryCommand command(*spec);
                // The cast picks the overload for a single object, given null here: a background
                // or foreground goes to the scene, not to the selection.
                applied = spec->Apply(static_cast<EntData*>(nullptr));
            }
            RENLIB_TellApplied(*spec, applied != 0 ? 1 : 0);
        }
        return 1;
    case RenLibMenuAction::New: {
        // The browser waits while the editor or the decal dialog runs.
        Enable(0);
        const short made = kind == kDecalKind ? _NewDecal() : kind == kMaterialKind ? _NewMaterial() : 0;
        Enable(1);
        return made;
    }
    case RenLibMenuAction::AddTexture: {
        char name[256] = "";
        CopyFileToFolder(name, kTexturesKind, 0);
        return 1;
    }
    case RenLibMenuAction::Delete: {
        if (spec == nullptr) return 0;
        Enable(0);
        const short deleted = DeleteSpec(*spec);
        Enable(1);
        // Cleared whether or not the delete succeeded: the pointer may name an entry that is gone,
        // and nothing after this may use spec.
        setCurSpec(nullptr);
        return deleted;
    }
    case RenLibMenuAction::UpdatePreview:
        if (spec == nullptr) return 0;
        regenPreview(*spec);
        if (GetSysObj() != 0) SYS_InvalidateRect(GetSysObj(), 0);
        return 1;
    case RenLibMenuAction::UpdateAllPreviews:
        _UpdateAllPreviews();
        return 1;
    default:
        return 0;
    }
}

short qozRenderLibraryDlgC::_NewMaterial()
{
    if (rtiMgr.IsPhotorenderEmulated())
        return qozRenderApp::CallFunc(nullptr, qozRenderApp::kNewMaterial, 0u, 0u, 0u);
    const std::string file = RENU_DefaultMaterialFile();
    qozRenderMaterial material(file.c_str());
    short result = 0;
    {
        // The editor works on its own copy and writes back to material on OK. The block destroys
        // it before the material is offered to the library, and after a cancel the 0 result skips
        // that step.
        qozRenderMaterialDlgC editor(&material, nullptr, nullptr, 0, kModalEditor);
        result = editor.Manage();
    }
    if (result != 0) RENU_AddMaterialToLibDlg(material);
    return result;
}

short qozRenderLibraryDlgC::_NewDecal()
{
    RenLibNewDecal settings;
    std::string replaced;
    {
        qozDecalDlgC dialog(0, 1);
        if (dialog.Manage() == 0) return 0;
        settings.category = dialog.Category();
        settings.name = dialog.Name();
        settings.maskKind = dialog.MaskKind();
        settings.logoKind = dialog.LogoKind();
        settings.factor = dialog.Factor();
        settings.stencil = dialog.StencilFile();
        settings.logoImage = dialog.LogoImageFile();
        replaced = dialog.ReplacedFile();
    }
    qozRenderDecal decal;
    // The mask and logo are made before the old decal is removed, so a failure there leaves the
    // old one in place.
    if (!RENLIBMENU_MakeNewDecal(*this, settings, decal)) return 0;
    // The decal the user agreed to replace goes first, with its entry.
    if (!replaced.empty()) {
        qozRenderSpecDB* db = Library(kDecalKind);
        qozRenderSpec* old = nullptr;
        for (unsigned i = 0; db != nullptr && i < db->Count() && old == nullptr; ++i)
            if (db->Spec(i) != nullptr && replaced == db->Spec(i)->GetPath()) old = db->Spec(i);
        const bool gone = old != nullptr ? DeleteSpec(*old) != 0 : std::remove(replaced.c_str()) == 0;
        if (!gone) {
            MSGLOG_AddErrorMsg(("The decal file " + replaced + " could not be replaced").c_str(), kSource,
                               -1);
            return 0;
        }
        IniFile::ForgetCopy(replaced);
    }
    const std::string path = RENLIBMENU_WriteNewDecal(settings, decal);
    if (path.empty()) return 0;
    auto entry = std::make_unique<qozDecalSpec>(path.c_str());
    // The library owns the entry once AddSpec accepts it, so the pointer lets go without deleting;
    // when it is refused, entry deletes it at the end of the function.
    if (AddSpec(*entry) != 0) (void)entry.release();
    entEditUpdate();
    return 1;
}

void qozRenderLibraryDlgC::_UpdateAllPreviews()
{
    qozRenderSpecDB* db = CurrentLibrary();
    if (db == nullptr) return;
    std::vector<qozRenderSpec*> entries;
    for (unsigned i = 0; i < db->Count(); ++i)
        entries.push_back(db->Spec(i));
    const int cat = m_curCat;
    const std::string category = CurCategory();
    qozProgressDlgC progress(QOZ_PROGRESS_CANCEL, 0, 0);
    progress.Manage();
    RENLIBMENU_UpdateAll(
        entries,
        [&](const qozRenderSpec& spec) {
            return RENLIBDLG_SpecIsInCategory(&spec, cat, category.c_str()) && spec.IsNoneCat() == 0 &&
                   spec.ImgAllowed() != 0;
        },
        [&] { return RENLIBMENU_EscapeOrCancel(progress); },
        [&](qozRenderSpec& spec, double done) {
            progress.SetLabel1(spec.FullName());
            progress.SetProgressVal1(done);
            regenPreview(spec);
            _DoPaint();
        },
        [] { REN2_FlushPaintEvents(); });
    progress.Unmanage();
}
