// The small modal dialog in which the user picks the interface language.
// It only writes the choice ("Language_new" of the user's "Strings.ini");
// the strings table of the new language is loaded at the next start.
#pragma once

#include "ui/dialog.h"

class qozDropDownControl;

class qozLanguageSelectDlgC : public qozDialog {
public:
    enum : unsigned { kLanguageListId = 123 };

    // The dialog gets `flags1` as its flags and `flags2` as its user value;
    // the shell passes (0, 1): modal.
    qozLanguageSelectDlgC(unsigned flags2, unsigned flags1);
    ~qozLanguageSelectDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtSYS_OID_OK(unsigned id, qozEvent& event);

    qozDropDownControl* LanguageList() const { return languages; }

private:
    qozDropDownControl* languages = nullptr;
};
