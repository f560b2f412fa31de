// The small modal dialogs that ask under which name a set of settings is
// kept as a preset. The base holds the name field, OK and Cancel; a
// derivative decides whether a name is acceptable (OK is enabled only
// then) and whether OK may end the dialog (it may ask the user first).
#pragma once

#include <functional>
#include <string>

#include "ui/dialog.h"

class qozEditControl;

// Whether a typed name can become a section of a settings file and the
// name of a file beside others: not empty, no blank at either end, no
// leading dot, and none of "[", "]", ";", "=", "/", "\" or a control
// character (CR and LF among them).
bool SPD_NameIsWellFormed(const char* name);
// Whether two names are the same preset: the whole texts, ignoring letter
// case as the settings files match their section names.
bool SPD_SameName(const char* a, const char* b);

class qozSavePresetDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kNameLabel = 101, kNameField = 102;
    static constexpr short kNameLength = 256; // with the terminating zero

    // `section` is the section of the dialogs ini file that keeps the
    // dialog's position; `flags` 1 makes it modal.
    qozSavePresetDlgC(const char* title, unsigned userData, unsigned flags, const char* section);
    ~qozSavePresetDlgC() override;
    qozSavePresetDlgC(const qozSavePresetDlgC&) = delete;
    qozSavePresetDlgC& operator=(const qozSavePresetDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Non-zero when OK may be enabled for the name in the field (the base
    // accepts none: it can only be cancelled).
    virtual short _DataIsValid();
    // Non-zero when OK may end the dialog (the base always lets it).
    virtual short _NotifyOkPressed();

    // The text the field shows at first: set it before Manage.
    void SetInitialName(const char* name);
    const char* InitialName() const { return m_initialName; }
    // The name typed (the initial name until the user edits the field).
    const char* EnteredName() const { return m_enteredName; }

protected:
    // The field's text as it is now.
    void fieldText(char* buffer, short size) const;

    qozEditControl* m_nameField = nullptr;
    char m_enteredName[kNameLength] = {};
    char m_initialName[kNameLength] = {};

private:
    void evtDLG_SavePreset(qozEvent& event);
    void evtES_PresetName(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
};

// The name of a preset of the advanced render settings, kept as a section
// of "RenderPresets.ini".
class qozSaveRenderPresetDlgC : public qozSavePresetDlgC {
public:
    qozSaveRenderPresetDlgC();

    // A well-formed name that is neither "Default" nor the custom entry's.
    short _DataIsValid() override;
    // Asks before an existing preset of that name (in any letter case) is
    // replaced; No keeps the dialog open for another name.
    short _NotifyOkPressed() override;
};

// The name of a sketch preset: a style file of the sketch style folder,
// named after the preset, whose name the dialog shows and keeps in at most
// kSketchNameLength characters.
class qozSaveSketchPresetDlgC : public qozSavePresetDlgC {
public:
    static constexpr size_t kSketchNameLength = 63;
    qozSaveSketchPresetDlgC();

    // A well-formed name of at most kSketchNameLength characters.
    short _DataIsValid() override;
    // Asks before the style file of a preset of that name (in any letter
    // case) is replaced, unless the name is the initial one in other
    // letters (a preset renamed to itself).
    short _NotifyOkPressed() override;
};

// Runs a name dialog (through `run`, its Manage unless a test puts another
// in its place) showing `initial` at first (null for none): true with the
// name typed when it ended with OK on a name.
bool SPD_AskName(qozSavePresetDlgC& dialog, const char* initial, const std::function<short(qozDialog&)>& run,
                 std::string& name);
