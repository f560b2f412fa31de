// The add-environment-map dialog, the entry file it leads to and the flow
// that lists the entry in the environment-map library.
#include "render/dialogs/add_env_map_dlg.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "render/dialogs/add_material_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/env_map.h"
#include "render/preview_defaults.h"
#include "render/render_spec_db.h"
#include "render/scene_specs.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

constexpr const char* kSource = "render/dialogs/add_env_map_dlg";
constexpr const char* kSection = "AddMapToLib";
constexpr const char* kExtension = ".kxe";
constexpr const char* kSeparator = " - ";
constexpr short kEnvMapsFolder = 30;

// Strings-file entries. The name label is the common "Name:".
constexpr unsigned kOkText = 128, kCancelText = 129;
constexpr unsigned kTitleText = 5700, kNameLabelText = 2128;
constexpr unsigned kSystemText = 5702, kSystemTitle = 5703;
constexpr unsigned kReplaceText = 5704, kReplaceTitle = 5705;
constexpr unsigned kNotWrittenText = 6287;

// The preview of an entry: the environment seen in a mirror sphere (the
// library's own mirror material) over a graduated olive background. Only a
// traced render shows the map in the mirror, as in the shipped entries.
constexpr const char* kPreviewShape = "Sphere";
constexpr const char* kPreviewMaterial = "MetalsChrome.kxm";
struct PreviewValue {
    const char* section;
    const char* key;
    const char* value;
};
constexpr PreviewValue kPreviewValues[] = {
    {"Preview", "GeomKXMFile", kPreviewMaterial},
    {"Preview", "RenderRaytrace", "TRUE"},
    {"PreviewBackground", "Type", "graduated"},
    {"PreviewBackground", "top colour", "128/1.5,128/1.5,0/1.5"},
    {"PreviewBackground", "bottom colour", "128,128,0"},
};

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

void copyCut(char* to, size_t longest, const char* from)
{
    const size_t n = from != nullptr ? strnlen(from, longest) : 0;
    if (n > 0) std::memmove(to, from, n);
    to[n] = '\0';
}

// The entry of the library whose spec file is `path`, or null.
qozRenderSpec* entryOfFile(qozRenderSpecDB& db, const std::string& path)
{
    for (unsigned i = 0; i < db.Count(); ++i)
        if (qozRenderSpec* spec = db.Spec(i); spec != nullptr && path == spec->GetPath()) return spec;
    return nullptr;
}

// The browser shows the library's categories and cells afresh when it is up
// on the environment maps.
void showInBrowser(qozRenderSpecDB* db)
{
    qozRenderLibraryDlgC* browser = RENLIBDLG_Dialog();
    if (browser == nullptr || browser->IsManaged() == 0 || browser->CurrentLibrary() != db) return;
    browser->_LoadCatDD();
    browser->_CatChange(1);
}

} // namespace

qozAddEnvMapToLibDlgC::qozAddEnvMapToLibDlgC(const char* category, unsigned userData, unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {0, 0, 480, 37}, flags, userData, kSection)
{
    copyCut(m_category, kCategoryLength, category);
    AddControl(new qozTextControl(this, kNameLabel, 0, text(kNameLabelText).c_str(), {8, 10, 88, 26}));
    m_nameField = new qozEditControl(this, kNameField, 0, "", {90, 7, 300, 28});
    AddControl(m_nameField);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), {312, 7, 390, 29}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {396, 7, 472, 29}));
    DisableControl(SYS_OID_OK);
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
}

qozAddEnvMapToLibDlgC::~qozAddEnvMapToLibDlgC()
{
    SavePosition();
}

short qozAddEnvMapToLibDlgC::_DataIsValid() const
{
    return ADDMAT_TextIsSafe(m_name) ? 1 : 0;
}

void qozAddEnvMapToLibDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_AddEnvMapToLib(event);
        break;
    case kNameField:
        evtES_EnvMapName(event);
        break;
    case SYS_OID_OK:
        evtSYS_OID_OK(event);
        break;
    default:
        break;
    }
    if (event.IsHandled()) EnableControl(SYS_OID_OK, _DataIsValid());
}

void qozAddEnvMapToLibDlgC::evtDLG_AddEnvMapToLib(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    m_nameField->SetTextMax(short(kNameLength));
    if (m_name[0] == '\0') m_nameField->SetFocus();
    if (auto* init = dynamic_cast<qozEventDlg*>(&event)) init->focusSet = 1;
    event.SetHandled();
}

void qozAddEnvMapToLibDlgC::evtES_EnvMapName(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    char typed[kNameLength + 1] = "";
    m_nameField->GetText(typed, sizeof typed);
    copyCut(m_name, kNameLength, typed);
    event.SetHandled();
}

void qozAddEnvMapToLibDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    if (_DataIsValid() == 0) return;
    // Library entries compare without letter case: the entry of these
    // names in another case is the one replaced, never a second file.
    if (!ADDMAT_MayReplace(*this, RENLIBDLG_GetEnvMapDB(), kEnvMapsFolder, m_category, m_name, kExtension,
                           {text(kSystemText), text(kSystemTitle), text(kReplaceText), text(kReplaceTitle)},
                           m_replaced, kSeparator))
        return;
    m_isNew = m_replaced.empty() ? 1 : 0;
    Terminate(1);
}

std::string ENVMAPLIB_FileName(const std::string& category, const std::string& name)
{
    return category + kSeparator + name + kExtension;
}

bool ENVMAPLIB_WriteEntry(const std::string& path, const std::string& category, const std::string& name,
                          const qozLwEnvMap& map)
{
    if (!ADDMAT_TextIsSafe(category.c_str()) || !ADDMAT_TextIsSafe(name.c_str()) ||
        category.size() > qozAddEnvMapToLibDlgC::kCategoryLength ||
        name.size() > qozAddEnvMapToLibDlgC::kNameLength)
        return false;
    // The entry is composed in the private file beside its place through a
    // settings handle of its own, and takes its name only when complete.
    return SYS_WriteBeside(path, "kxe", SYS_NewFileMode(), [&](int, const std::string& written) {
        bool ok = false;
        {
            IniFile ini(written, true);
            qozEnvMapSpec entry(nullptr);
            entry.SetSysDefined(0);
            entry.SetImgAllowed(1);
            ok = entry.WriteSpecFile(written.c_str(), category.c_str(), name.c_str()) != 0;
            CPreviewSectionInfo preview;
            preview.shape = kPreviewShape;
            GenDefaultPrevSettings(preview, category);
            for (const PreviewValue& v : kPreviewValues)
                preview.SetParameter(v.section, v.key, v.value, true);
            for (int i = 0; i < preview.Count(); ++i) {
                std::string section, key, value;
                if (preview.GetParameter(i, section, key, value))
                    ok = ini.PutStr(section.c_str(), key.c_str(), value.c_str()) && ok;
            }
            ok = map.StoreEnvMapArgsIni(ini) != 0 && ok;
            ini.SortSections(true);
            // Written even after a refused entry, so that no change waits
            // for the end of the run to reach a file that is gone by then.
            ok = ini.Write() && ok;
        }
        IniFile::ForgetCopy(written);
        return ok;
    });
}

short ENVMAPLIB_AddToLibrary(qozDialog& parent, const qozLwEnvMap& map)
{
    const ENVMAP_TypeRow* row = ENVMAP_TypeRowOf(map.mapType);
    if (row == nullptr) return 0;
    qozAddEnvMapToLibDlgC ask(row->category, 0, QOZ_DLG_MODAL);
    if (ask.Manage() != 1) return 0;
    const std::string category = ask.Category(), name = ask.Name();
    const std::string replaced = ask.ReplacedFile();

    auto refuse = [&](const std::string& why) {
        MSGLOG_AddErrorMsg(why.c_str(), kSource, -1);
        parent.ShowMsgBox(MSGBOX_OK, text(kNotWrittenText).c_str(), text(kTitleText).c_str());
        return short(0);
    };
    qozFolder folder(kEnvMapsFolder, "", "", 1, kUserLocation);
    std::string path;
    if (!folder.BuildFullName(ENVMAPLIB_FileName(category, name), path) || path.empty())
        return refuse("The environment map library has no folder of the user's");
    // A library that was never written to has no folder yet.
    CheckPathExist(path.substr(0, path.rfind('/') + 1));
    if (!ENVMAPLIB_WriteEntry(path, category, name, map))
        return refuse("The library entry " + path + " could not be written");
    IniFile::ForgetCopy(path);

    // What the user agreed to replace goes: its file when it is another
    // one (the same letters in another case), and its listing.
    qozRenderSpecDB* db = RENLIBDLG_GetEnvMapDB();
    if (!replaced.empty() && replaced != path) {
        if (std::remove(replaced.c_str()) != 0)
            MSGLOG_AddErrorMsg(("The replaced library entry " + replaced + " could not be removed").c_str(),
                               kSource, -1);
        IniFile::ForgetCopy(replaced);
    }
    if (db == nullptr) return 1;
    for (const std::string& gone : {replaced, path}) {
        if (gone.empty()) continue;
        if (qozRenderSpec* old = entryOfFile(*db, gone); old != nullptr && db->DeleteSpec(old) != 0) {
            std::unique_ptr<qozRenderSpec> dropped(old);
            if (gone != path) dropped->ClrPreviewImg();
        }
    }
    auto entry = std::make_unique<qozEnvMapSpec>(path.c_str());
    if (entry->IsValidSpec() == 0) return refuse("The library entry " + path + " does not read back");
    entry->ClrPreviewImg();
    if (rtiMgr.IsPhotorenderEmulated())
        entry->GetPreviewPict(nullptr, 1);
    else
        entry->GetPreviewImg(nullptr, 1);
    const bool newCategory = db->IsCategory(category.c_str()) == 0;
    db->AddSpec(entry.release());
    if (newCategory) db->AddCategory(category.c_str());
    showInBrowser(db);
    return 1;
}
