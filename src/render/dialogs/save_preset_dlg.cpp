// The save-preset dialogs: the name field, its rules and the question
// before a preset is replaced.
#include "render/dialogs/save_preset_dlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kNameLabelText = 5701;
constexpr unsigned kTitleText = 5744;
constexpr unsigned kCustomEntryText = 5739;
constexpr unsigned kReplaceText = 5745;
constexpr unsigned kReplaceTitle = 5746;
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;

// "RenderPresets.ini" among the settings files.
constexpr short kSettingsKind = 2;
constexpr short kPresetsIni = 32;

constexpr const char* kDefaultName = "Default";
constexpr short kSketchFolder = 37;

// Gives 1 only for Yes, so closing the box in another way counts as No and keeps the existing
// preset.
short askToReplace(qozDialog& dialog)
{
    return dialog.ShowMsgBox(MSGBOX_YES_NO, ISTR_Text(kReplaceText).c_str(), ISTR_Text(kReplaceTitle).c_str()) ==
                   SYS_OID_YES
               ? 1
               : 0;
}

}  // namespace

// Checks a name byte by byte. A dot is refused only in front and a space only at either end, so
// "a.b" and "my look" pass while ".a" and "look " fail. Null and empty names fail first, which
// keeps name[n - 1] inside the string.
bool SPD_NameIsWellFormed(const char* name)
{
    if (name == nullptr || name[0] == '\0') return false;
    const size_t n = std::strlen(name);
    if (name[0] == ' ' || name[n - 1] == ' ' || name[0] == '.') return false;
    for (const char* c = name; *c != '\0'; ++c) {
        // Bytes from 0x80 up must pass as letters; as a signed char they would be negative and
        // fail the test against 0x20.
        const auto u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u == 0x7F || std::strchr("[];=/\\", *c) != nullptr) return false;
    }
    return true;
}

bool SPD_SameName(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr) return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // True only when both strings ended together: "Look" against "look 2" stops at the terminator
    // of the first and the space of the second, so they differ.
    return *a == *b;
}

// Only a result of 1 from run, the value the OK handler hands to Terminate, counts as a choice. On
// other results name keeps its old content, but an empty entry overwrites it and still returns
// false.
bool SPD_AskName(qozSavePresetDlgC& dialog, const char* initial, const std::function<short(qozDialog&)>& run,
                 std::string& name)
{
    if (initial != nullptr) dialog.SetInitialName(initial);
    if (!run || run(dialog) != 1) return false;
    name = dialog.EnteredName();
    return !name.empty();
}

// ---- Base

qozSavePresetDlgC::qozSavePresetDlgC(const char* title, unsigned userData, unsigned flags, const char* section)
    : qozDialog(kDialogId, title, {0, 0, 480, 37}, flags, userData, section)
{
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    AddControl(new qozTextControl(this, kNameLabel, 0, ISTR_Text(kNameLabelText).c_str(), {8, 10, 100, 28}));
    m_nameField = new qozEditControl(this, kNameField, 0, "", {104, 7, 318, 29});
    AddControl(m_nameField);
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {326, 7, 398, 29}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelText).c_str(), {402, 7, 474, 29}));
    DisableControl(SYS_OID_OK);
}

qozSavePresetDlgC::~qozSavePresetDlgC() { SavePosition(); }

// The base accepts no name, so OK stays disabled unless a derived dialog overrides this.
short qozSavePresetDlgC::_DataIsValid() { return 0; }

short qozSavePresetDlgC::_NotifyOkPressed() { return 1; }

void qozSavePresetDlgC::SetInitialName(const char* name)
{
    std::snprintf(m_initialName, sizeof m_initialName, "%s", name != nullptr ? name : "");
}

void qozSavePresetDlgC::fieldText(char* buffer, short size) const
{
    // Callers get a valid empty string even when there is no field to read.
    buffer[0] = '\0';
    if (m_nameField != nullptr) m_nameField->GetText(buffer, size);
}

void qozSavePresetDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId: evtDLG_SavePreset(event); break;
    case kNameField: evtES_PresetName(event); break;
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    default: break;
    }
    // Handlers mark an event handled only when they acted on it, so OK is judged anew after the
    // initial fill and after each text change.
    if (event.IsHandled()) EnableControl(SYS_OID_OK, _DataIsValid() != 0 ? 1 : 0);
}

void qozSavePresetDlgC::evtDLG_SavePreset(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    m_nameField->SetTextMax(kNameLength);
    // Writing the field tells the dialog at once, so the entered name
    // follows the initial name.
    if (m_initialName[0] != '\0') m_nameField->SetText(m_initialName);
    if (m_enteredName[0] == '\0') {
        m_nameField->SetFocus();
        if (auto* init = dynamic_cast<qozEventDlg*>(&event)) init->focusSet = 1;
    }
    event.SetHandled();
}

void qozSavePresetDlgC::evtES_PresetName(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    // Keeps a copy up to date while the user types, because SPD_AskName reads the name after run
    // has returned.
    fieldText(m_enteredName, kNameLength);
    event.SetHandled();
}

void qozSavePresetDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    // A refusal leaves the dialog open with its text, so answering No to the replace question lets
    // the user enter another name.
    if (_NotifyOkPressed() == 0) return;
    Terminate(1);
    event.SetHandled();
}

void qozSavePresetDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    Terminate(0);
    event.SetHandled();
}

// ---- Render presets

qozSaveRenderPresetDlgC::qozSaveRenderPresetDlgC()
    : qozSavePresetDlgC(ISTR_Text(kTitleText).c_str(), 0, QOZ_DLG_MODAL, "PresetDlg")
{
}

short qozSaveRenderPresetDlgC::_DataIsValid()
{
    char text[kNameLength] = "";
    fieldText(text, kNameLength);
    if (!SPD_NameIsWellFormed(text)) return 0;
    // Reserved names are refused whatever their case: "default" fails, "Default 2" passes.
    if (SPD_SameName(text, ISTR_Text(kCustomEntryText).c_str()) || SPD_SameName(text, kDefaultName)) return 0;
    return 1;
}

short qozSaveRenderPresetDlgC::_NotifyOkPressed()
{
    const std::string path = FILE_BuildIniFile(kSettingsKind, kPresetsIni);
    // Without a path there are no sections to compare, so the name is accepted without a question.
    if (path.empty()) return 1;
    std::list<std::string> sections;
    {
        // The block ends the life of the IniFile before the question is shown; only the copied
        // section names are needed from there on.
        const IniFile ini(path, false);
        ini.GetSections(sections);
    }
    for (const std::string& section : sections) {
        if (SPD_SameName(section.c_str(), m_enteredName)) return askToReplace(*this);
    }
    return 1;
}

// ---- Sketch presets

qozSaveSketchPresetDlgC::qozSaveSketchPresetDlgC()
    : qozSavePresetDlgC(ISTR_Text(kTitleText).c_str(), 0, QOZ_DLG_MODAL, "PresetDlg")
{
}

short qozSaveSketchPresetDlgC::_DataIsValid()
{
    char text[kNameLength] = "";
    fieldText(text, kNameLength);
    // Sketch names have a length limit in bytes but no reserved names, so "Default" is allowed
    // here.
    return SPD_NameIsWellFormed(text) && std::strlen(text) <= kSketchNameLength ? 1 : 0;
}

short qozSaveSketchPresetDlgC::_NotifyOkPressed()
{
    // A preset renamed to its own name in other letters replaces nothing.
    if (m_initialName[0] != '\0' && SPD_SameName(m_initialName, m_enteredName)) return 1;
    qozFolder folder(kSketchFolder, "", "kxs", 1, 31);
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string name;
        if (!folder.GetName(i, name)) continue;
        // Cuts at the last dot only, so "soft.v2.kxs" becomes "soft.v2" and a dot within the
        // preset name survives the comparison.
        if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
        if (SPD_SameName(name.c_str(), m_enteredName)) return askToReplace(*this);
    }
    return 1;
}
