/*
 * Checks the language dialog from the files it finds to the choice it stores. The fixture puts
 * empty language files into the test's install folder, and the dialog builds its list from their
 * names. The tests choose an item, send the dialog a button or close event and read the ini entry
 * back. Since each dialog is a new object, the ini file is the one thing that carries a choice to
 * the next.
 */
#include "ui/language_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "ui/list_controls.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

class LanguageDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The names are not in alphabetical order here, while the list is expected to be, after
        // "Auto".
        for (const char* language : {"English USA", "Deutsch", "English UK"}) {
            const std::string path = home.file(std::string("install/Strings/mac/Strings_") + language + ".lng");
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << "";
        }
    }
    // Reads the texts by choosing each item in turn, which leaves the last one chosen. A test that
    // cares about the current item has to look at it first.
    static std::vector<std::string> items(qozDropDownControl& list)
    {
        std::vector<std::string> out;
        unsigned count = 0;
        list.GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            list.SetCurItem(i);
            char text[64] = {};
            list.GetCurItem(text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    static std::string chosenInIni()
    {
        const IniFile ini(FILE_BuildIniFile(9, 19), false);
        char value[64] = {};
        ini.GetStr("IString", "Language_new", "<none>", value, sizeof value);
        return value;
    }
    static void pressOk(qozLanguageSelectDlgC& dialog)
    {
        qozEvent click(EVT_PUSHBTN_HIT, EVTGRP_PUSHBTN, dialog.FindControl(SYS_OID_OK));
        dialog.SysDispatchEvent(&dialog, SYS_OID_OK, click);
    }
};

TEST_F(LanguageDialogTest, AFirstStartOffersAutoFirstThenTheInstalledLanguagesAndSelectsAuto)
{
    qozLanguageSelectDlgC dialog(0, 1);
    EXPECT_TRUE(dialog.IsModal());
    char current[64] = {};
    ASSERT_TRUE(dialog.LanguageList()->GetCurItem(current, sizeof current));
    EXPECT_STREQ(current, "Auto");
    EXPECT_EQ(items(*dialog.LanguageList()), (std::vector<std::string>{"Auto", "Deutsch", "English UK", "English USA"}));
    // Starts as "x", so the empty string below proves that the call wrote to the buffer.
    char label[16] = {"x"};
    dialog.GetControlText(SYS_OID_OK, label, sizeof label);
    EXPECT_STREQ(label, "") << "no strings table, an empty label";
}

TEST_F(LanguageDialogTest, OkWritesTheExactListTextAndTheNextDialogSelectsIt)
{
    // "Auto" comes second, so it has to overwrite a stored language and not merely leave the entry
    // out.
    for (const char* choice : {"English UK", "Auto"}) {
        qozLanguageSelectDlgC dialog(0, 1);
        ASSERT_TRUE(dialog.LanguageList()->SetCurItem(choice));
        pressOk(dialog);
        EXPECT_TRUE(dialog.IsTerminated());
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(chosenInIni(), choice);
    }
    {
        qozLanguageSelectDlgC dialog(0, 1);
        dialog.LanguageList()->SetCurItem("Deutsch");
        pressOk(dialog);
    }
    qozLanguageSelectDlgC again(0, 1);
    char current[64] = {};
    again.LanguageList()->GetCurItem(current, sizeof current);
    EXPECT_STREQ(current, "Deutsch");
}

TEST_F(LanguageDialogTest, ClosingWithoutOkWritesNothing)
{
    {
        qozLanguageSelectDlgC dialog(0, 1);
        dialog.LanguageList()->SetCurItem("English UK");
        qozEventDlg close(EVT_DLG_CLOSEBOX);
        dialog.SysDispatchEvent(&dialog, SYS_OID_DIALOG, close);
    }
    EXPECT_EQ(chosenInIni(), "<none>");
}

} // namespace
