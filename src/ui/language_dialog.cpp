// The language selection dialog.
#include "ui/language_dialog.h"

#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr const char* kTitle = "Select language";
constexpr const char* kSection = "IString";
// The strings folder and its user settings file "Strings.ini".
constexpr short kStringsFolder = 9;
constexpr short kStringsIni = 19;
constexpr unsigned kStrOk = 128;
// The list item buffer of the original dialog: longer names are not taken.
constexpr short kItemSize = 64;

std::string stringsIniPath()
{
    return FILE_BuildIniFile(kStringsFolder, kStringsIni);
}

}  // namespace

// The second parameter, flags1, is the one the base class takes as dialog flags; flags2 follows it
// as the user value, so the two swap places in the call below.
qozLanguageSelectDlgC::qozLanguageSelectDlgC(unsigned flags2, unsigned flags1)
    : qozDialog(SYS_OID_DIALOG, kTitle, {0, 0, 199, 79}, flags1, flags2, kTitle)
{
    RestorePosition(0x10000000, 0);
    languages = new qozDropDownControl(this, kLanguageListId, 0x10000000, {20, 16, 180, 40});
    AddControl(languages);
    // The automatic entry goes in before the language names and so holds index 0, which the
    // fallback below relies on.
    languages->AddItem(ISTR_AutoLanguage);
    std::vector<std::string> names;
    ISTR_GetAllLanguages(names, false);
    for (const std::string& name : names) languages->AddItem(name.c_str());

    char chosen[256] = {};
    const IniFile ini(stringsIniPath(), false);
    ini.GetStr(kSection, ISTR_GetSectionLanguage(), ISTR_AutoLanguage, chosen, sizeof chosen);
    // A stored name that matches no item, such as a language no longer installed, falls back to
    // item 0, the automatic entry.
    if (!languages->SetCurItem(chosen)) languages->SetCurItem(0u);

    const char* label = SS ? SS->Str(kStrOk) : "";
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, label, {50, 48, 150, 72}));
    // The label is released only after the button has been built from it.
    if (SS) SS->Release(kStrOk);
}

qozLanguageSelectDlgC::~qozLanguageSelectDlgC()
{
    SavePosition();
}

void qozLanguageSelectDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_OK) evtSYS_OID_OK(id, event);
}

void qozLanguageSelectDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    // Other events of the button leave the dialog open and the settings unwritten.
    if (event.reason != EVT_PUSHBTN_HIT) return;
    char text[kItemSize] = {};
    // With no current item, nothing is stored and the dialog stays up.
    if (!languages->GetCurItem(text, sizeof text)) return;
    IniFile ini(stringsIniPath(), true);
    ini.PutStr(kSection, ISTR_GetSectionLanguage(), text);
    Terminate(1);
    event.handled = 1;
}
