// The add-to-library dialog: the category list and field, the name field,
// which texts enable OK, and the questions before an entry or a file of the
// same letters is replaced.
#include "render/dialogs/add_material_dlg.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/render_spec.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Runs a modal dialog that collects a category and a name for a material and lets OK through only
// when the two can form a library file name. Edits and list choices go through DispatchEvent to a
// handler that updates m_category or m_name, after which the state of OK is worked out again from
// those members. Pressing OK checks the library database and then the folders for a clash, asks
// before the user's own entry is replaced, and only then stores the category for next time and
// ends the dialog. The free ADDMAT functions hold the file name rules and take the folder,
// extension and texts as parameters.
constexpr const char* kSection = "AddMatToLib";
constexpr const char* kCategoryKey = "Category";

// Strings-file entries.
constexpr unsigned kOkText = 128, kCancelText = 129;
constexpr unsigned kNameLabelText = 2128, kCategoryLabelText = 2590;
constexpr unsigned kTitleText = 4765;
constexpr unsigned kSystemText = 4766, kSystemTitle = 4767;
constexpr unsigned kReplaceText = 4768, kReplaceTitle = 4769;

constexpr short kMaterialsFolder = 11;

// `to` must have room for longest + 1 bytes, because the zero goes in after up to `longest`
// characters. A null source gives an empty text. memmove allows `from` to lie in the same buffer,
// as when a setter is handed the pointer its own getter returned.
void copyCut(char* to, size_t longest, const char* from)
{
    const size_t n = from != nullptr ? strnlen(from, longest) : 0;
    if (n > 0) std::memmove(to, from, n);
    to[n] = '\0';
}

std::string dialogsSetting()
{
    const std::string path = DLGC_DialogsIniPath();
    if (path.empty()) return {};
    const IniFile ini(path, false);
    char value[64] = "";
    ini.GetStr(kSection, kCategoryKey, "", value, sizeof value);
    return value;
}

} // namespace

bool ADDMAT_TextIsSafe(const char* text)
{
    // No hidden file and no step out of the folder ("." and ".." begin with
    // a dot); dots inside a name are its own.
    if (text == nullptr || text[0] == '\0' || text[0] == '.') return false;
    // The unsigned copy matters: where char is signed, bytes from 0x80 up would be negative and
    // fall under 0x20, so accented letters and other UTF-8 text would be refused.
    for (const char* c = text; *c != '\0'; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u == 0x7F || *c == '/' || *c == '\\') return false;
    }
    return true;
}

bool ADDMAT_SameLetters(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string ADDMAT_FileOfSameLetters(short folderKind, const std::string& fileName, bool* installed)
{
    // The user's folder is searched completely before the other locations, so a user's copy wins
    // over an installed file of the same letters. `installed` is written only on a match, so the
    // caller has to preset it.
    for (const int location : {int(kUserLocation), int(kAllUsersLocation | kSharedLocation | kInstallLocation)}) {
        qozFolder folder(folderKind, "", "", 1, location);
        folder.Reload(1);
        for (long i = 0; i < folder.Qty(); ++i) {
            std::string name, path;
            if (!folder.GetName(i, name) || !ADDMAT_SameLetters(name, fileName)) continue;
            if (!folder.GetFullName(i, path)) continue;
            if (installed != nullptr) *installed = location != int(kUserLocation);
            return path;
        }
    }
    return {};
}

bool ADDMAT_MayReplace(qozDialog& dialog, qozRenderSpecDB* db, short folderKind, const std::string& category,
                       const std::string& name, const char* extension, const ADDMAT_ReplaceTexts& texts,
                       std::string& replaced, const char* separator)
{
    // Cleared first, so a refusal, a No or a free name leaves `replaced` empty; it is filled only
    // after a Yes.
    replaced.clear();
    auto systemEntry = [&] {
        dialog.ShowMsgBox(MSGBOX_OK, texts.system.c_str(), texts.systemTitle.c_str());
        return false;
    };
    auto ask = [&] {
        return dialog.ShowMsgBox(MSGBOX_YES_NO, texts.replace.c_str(), texts.replaceTitle.c_str()) == SYS_OID_YES;
    };
    // A database hit settles the matter without a look at the folders, and the path comes from the
    // entry itself, so it holds even if that file is named differently from the name built below.
    // Without a database only the folder search decides.
    if (db != nullptr) {
        if (qozRenderSpec* known = db->FindSpec(category.c_str(), name.c_str())) {
            if (known->IsSysDefined() != 0) return systemEntry();
            if (!ask()) return false;
            replaced = known->GetPath();
            return true;
        }
    }
    // The file name joins the two texts: another case or another split of
    // the same letters names the same file for the user.
    bool installed = false;
    // With an empty separator and ".kxm", "Wood" + "Oak" and "WoodO" + "ak" both give
    // "WoodOak.kxm". The database sees two different entries there, and only this comparison of
    // whole file names finds the clash.
    const std::string same =
        ADDMAT_FileOfSameLetters(folderKind, category + separator + name + extension, &installed);
    if (same.empty()) return true;
    if (installed) return systemEntry();
    if (!ask()) return false;
    replaced = same;
    return true;
}

qozAddMaterialToLibDlgC::qozAddMaterialToLibDlgC(unsigned userData, unsigned, unsigned flags)
    : qozDialog(kDialogId, ISTR_Text(kTitleText).c_str(), {0, 0, 400, 57}, flags, userData, kSection)
{
    // The category of the last accepted OK is the starting value; a caller may override it with
    // MatCategory before the dialog is shown, since the fields are filled only at the init event.
    copyCut(m_category, kCategoryLength, dialogsSetting().c_str());
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    AddControl(
        new qozTextControl(this, kCategoryLabel, 0, ISTR_Text(kCategoryLabelText).c_str(), {8, 8, 78, 24}));
    m_categoryField = new qozEditControl(this, kCategoryField, 0, "", {80, 5, 190, 26});
    AddControl(m_categoryField);
    m_list = new qozDropDownControl(this, kCategoryList, 0, {194, 5, 310, 25});
    AddControl(m_list);
    // Without a material database the list stays empty, and _DataIsValid then keeps OK disabled
    // whatever is typed.
    if (qozRenderSpecDB* db = RENLIBDLG_GetMatDB()) {
        char name[64] = "";
        for (const char* c = db->FindFirstCategory(name, sizeof name); c != nullptr;
             c = db->FindNextCategory(name, sizeof name))
            m_list->AddItem(c);
    }
    AddControl(new qozTextControl(this, kNameLabel, 0, ISTR_Text(kNameLabelText).c_str(), {8, 34, 78, 50}));
    m_nameField = new qozEditControl(this, kNameField, 0, "", {80, 31, 310, 52});
    AddControl(m_nameField);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {320, 5, 392, 25}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {320, 31, 392, 51}));
    DisableControl(SYS_OID_OK);
}

qozAddMaterialToLibDlgC::~qozAddMaterialToLibDlgC()
{
    SavePosition();
}

void qozAddMaterialToLibDlgC::MatCategory(const char* category)
{
    copyCut(m_category, kCategoryLength, category);
}

void qozAddMaterialToLibDlgC::MatName(const char* name)
{
    copyCut(m_name, kNameLength, name);
}

short qozAddMaterialToLibDlgC::_DataIsValid() const
{
    unsigned count = 0;
    // An empty list blocks OK even for a valid typed category. The category itself need not be in
    // the list, so a new one can be given once the list holds something.
    if (m_list == nullptr || m_list->GetItemCount(&count) == 0 || count == 0) return 0;
    return ADDMAT_TextIsSafe(m_category) && ADDMAT_TextIsSafe(m_name) ? 1 : 0;
}

void qozAddMaterialToLibDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_AddMatToLib(event);
        break;
    case kCategoryList:
        evtDD_MatCategory(event);
        break;
    case kCategoryField:
        evtES_MatCategory(event);
        break;
    case kNameField:
        evtES_MatName(event);
        break;
    case SYS_OID_OK:
        evtSYS_OID_OK(event);
        break;
    default:
        break;
    }
    // Handlers that changed or confirmed something mark the event handled, and that mark is the
    // only trigger for updating OK. A new handler that forgets SetHandled leaves the button in its
    // old state.
    if (event.IsHandled()) EnableControl(SYS_OID_OK, _DataIsValid());
}

void qozAddMaterialToLibDlgC::evtDLG_AddMatToLib(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    // Keep the texts: showing them tells the dialog as a change would.
    const std::string category = m_category, name = m_name;
    m_categoryField->SetTextMax(short(kCategoryLength));
    m_categoryField->SetText(category.c_str());
    // A remembered category that the list no longer holds stays in the field as typed text, with
    // nothing selected in the list.
    if (category.empty() || m_list->SetCurItem(category.c_str()) == 0) m_list->SetCurItem(QOZ_LIST_NONE);
    m_nameField->SetTextMax(short(kNameLength));
    m_nameField->SetText(name.c_str());
    // The members are set again after all the controls are filled, so change events raised in
    // between can't leave a cut or emptied text behind.
    MatCategory(category.c_str());
    MatName(name.c_str());
    (category.empty() ? m_categoryField : m_nameField)->SetFocus();
    if (auto* init = dynamic_cast<qozEventDlg*>(&event)) init->focusSet = 1;
    event.SetHandled();
}

void qozAddMaterialToLibDlgC::evtDD_MatCategory(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    char text[kCategoryLength + 1] = "";
    if (m_list->GetCurItem(text, sizeof text) != 0) {
        MatCategory(text);
        m_categoryField->SetText(m_category);
    }
    event.SetHandled();
}

void qozAddMaterialToLibDlgC::evtES_MatCategory(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    // A nonzero answer means the program set the text, as evtDD_MatCategory does after a list
    // choice. Skipping that case stops the list and the field from answering each other's changes.
    if (m_categoryField->QryAPISetText() == 0) {
        char text[kCategoryLength + 1] = "";
        m_categoryField->GetText(text, sizeof text);
        MatCategory(text);
        // A category of the list selects it; any other text none.
        if (text[0] == '\0' || m_list->SetCurItem(text) == 0) m_list->SetCurItem(QOZ_LIST_NONE);
    }
    event.SetHandled();
}

void qozAddMaterialToLibDlgC::evtES_MatName(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    if (m_nameField->QryAPISetText() == 0) {
        char text[kNameLength + 1] = "";
        m_nameField->GetText(text, sizeof text);
        MatName(text);
    }
    event.SetHandled();
}

bool qozAddMaterialToLibDlgC::mayReplace()
{
    return ADDMAT_MayReplace(*this, RENLIBDLG_GetMatDB(), kMaterialsFolder, m_category, m_name, ".kxm",
                             {ISTR_Text(kSystemText), ISTR_Text(kSystemTitle), ISTR_Text(kReplaceText),
                              ISTR_Text(kReplaceTitle)},
                             m_replaced);
}

void qozAddMaterialToLibDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    // Marked before the checks, so a press that ends in a refusal still counts as handled and the
    // dialog stays open with OK worked out again.
    event.SetHandled();
    // Validity comes first, so no question is asked and no folder searched for texts that can't
    // form a file name.
    if (_DataIsValid() == 0 || !mayReplace()) return;
    const std::string path = DLGC_DialogsIniPath();
    if (!path.empty()) {
        IniFile ini(path, true);
        ini.PutStr(kSection, kCategoryKey, m_category);
    }
    Terminate(1);
}
