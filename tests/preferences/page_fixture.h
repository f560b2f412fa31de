// The fixture of the preference pages' tests: a store over files in the
// test's home with the program's snap engine maker and the dialog's page
// slot installed, the dialog opened on a page, and helpers that click,
// type and read the page's controls; message boxes are collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "input/snap_engine.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "preferences/prefs_dialog.h"
#include "support/prefs_fixture.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace prefs_pages_test {

// Drives a real preferences dialog without a screen: a test opens the dialog on a page, changes
// its controls through the helpers, presses OK and then looks at the user file, the controls or
// the snap engine. The helpers find a control by its id through the current dialog, so open must
// run before any of them. SetUp installs the hooks before the store exists, and open starts the
// store on its first call. TearDown takes everything down again, so that each test starts without
// a store or an engine.
class PageTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        strings = testing_support::prefsStrings();
        SS = strings.get();
        messages.clear();
        // The hook is a lambda without captures, so it can reach only static data; this is why
        // messages is a static member and is emptied in SetUp instead of being new with each
        // fixture.
        BASE_Upcalls().messageBox = [](const char* text, const char*, short) {
            messages.push_back(text);
            return short(1);
        };
        DLGC_Hooks().messageBox = [](const char* text, const char*, short) -> short {
            messages.push_back(text != nullptr ? text : "");
            return 1;
        };
        PREFSDLG_InstallHooks();
        SNAP_InstallHooks();
    }
    void TearDown() override
    {
        // The dialog was built over *prefs, so it goes before the store is cleaned up. The engine
        // is global and is deleted here by hand; the null lets the next test tell that its own
        // start made one.
        dialog.reset();
        PREFS_CleanUp();
        delete SmartCursor;
        SmartCursor = nullptr;
        PREFS_Upcalls() = PrefsUpcalls();
        BASE_Upcalls().messageBox = nullptr;
        SS = nullptr;
        UiTest::TearDown();
    }

    std::string user(const char* section, const char* key) const
    {
        std::string v;
        testing_support::PrefsHome::value(PREFS_UserFilePath(), section, key, &v);
        return v;
    }
    bool userHas(const char* section, const char* key) const
    {
        return testing_support::PrefsHome::value(PREFS_UserFilePath(), section, key);
    }
    // The installation's folder of the skins.
    std::string skinsFolder() const { return home.file("install/Environ/Skins/"); }
    void open(const std::string& userText = "", const char* pageName = nullptr)
    {
        // The text must be on disk before PREFS_Init for the store to start from it. A later open
        // in the same test finds prefs set and skips the start, so it builds a new dialog over the
        // values already in the store.
        if (!userText.empty()) testing_support::PrefsHome::write(PREFS_UserFilePath(), userText);
        if (prefs == nullptr) PREFS_Init();
        dialog.reset();
        dialog = std::make_unique<qozPrefsDlgC>(*prefs, 0, QOZ_DLG_MODAL);
        qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG);
        dialog->SysDispatchEvent(dialog.get(), qozPrefsDlgC::kDialogId, init);
        if (pageName != nullptr) {
            EXPECT_TRUE(dialog->Categories()->SetCurItem(pageName)) << pageName;
        }
    }
    void push(unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, dialog->FindControl(id));
        dialog->SysDispatchEvent(dialog.get(), id, hit);
    }
    void click(unsigned id, bool on)
    {
        // The state is set first and the event sent second, as the page reads the control while it
        // handles the hit. A control that is neither a check box nor a radio button is left alone.
        qozControl* control = dialog->FindControl(id);
        ASSERT_NE(control, nullptr) << id;
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(control)) {
            box->SetChecked(on ? 1 : 0);
            qozEventCheckBtn hit(EVT_CHECKBTN_HIT, control);
            dialog->SysDispatchEvent(dialog.get(), id, hit);
        } else if (auto* radio = dynamic_cast<qozRadioBtnControl*>(control)) {
            radio->SetChecked(on ? 1 : 0);
            qozEventRadioBtn hit(EVT_RADIOBTN_HIT, control);
            dialog->SysDispatchEvent(dialog.get(), id, hit);
        }
    }
    bool checked(unsigned id) const
    {
        qozControl* control = dialog->FindControl(id);
        if (auto* box = dynamic_cast<qozCheckBtnControl*>(control)) return box->IsChecked() == 1;
        if (auto* radio = dynamic_cast<qozRadioBtnControl*>(control)) return radio->IsChecked() == 1;
        return false;
    }
    bool enabled(unsigned id) const
    {
        // The answer comes from the platform's record of the control, so it tells what the page
        // really did to it; a missing record counts as disabled.
        const ControlClass* record = SYS_ControlRecord(dialog->FindControl(id)->GetSysObj());
        return record != nullptr && record->control != nullptr && record->control->enabled;
    }
    void type(unsigned id, const char* text) { SYS_SetText(dialog->FindControl(id)->GetSysObj(), text); }
    std::string text(unsigned id) const
    {
        char t[600] = "";
        dialog->GetControlText(id, t, short(sizeof t));
        return t;
    }
    void choose(unsigned id, const char* item)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(dialog->FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(list->SetCurItem(item)) << item;
    }
    void ok() { push(qozPrefsDlgC::kOkId); }

    std::unique_ptr<InternationalString> strings;
    std::unique_ptr<qozPrefsDlgC> dialog;
    static inline std::vector<std::string> messages;
};

}  // namespace prefs_pages_test
