#include "ui/files_drop_down.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "platform/control_utilities.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

constexpr short kTextures = 3; // "Texture/" of the installation

struct CopyLog {
    int calls = 0;
    int kind = 0;
    const char* answer = nullptr; // the copied file's name, null for a cancel
};
CopyLog gCopy;

bool copyFile(char* name, short, int kind)
{
    ++gCopy.calls;
    gCopy.kind = kind;
    if (!gCopy.answer) return false;
    std::strcpy(name, gCopy.answer);
    return true;
}

class FilesDropDownTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> texts(6000);
        texts[3691 - 1] = "None";
        texts[5332 - 1] = "Add a file...";
        strings = std::make_unique<InternationalString>(texts);
        SS = strings.get();
        gCopy = CopyLog{};
        FILESDD_Hooks().copyFileToFolder = copyFile;
        for (const char* name : {"a.bmp", "b.PNG", "c.png", "d.jpg", "e.tga", "noext", "f.gif", "g.JPEG", "h.lwi"})
            add(name);
        dialog = std::make_unique<TestDialog>(0);
    }
    void TearDown() override
    {
        dialog.reset();
        FILESDD_Hooks() = FilesDropDownHooks{};
        SS = nullptr;
        UiTest::TearDown();
    }
    void add(const std::string& name)
    {
        const std::string path = home.file("install/Texture/" + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "x";
    }
    qozFilesDropDownControl* control(const std::string& extensions, unsigned id = 101)
    {
        auto* c = new qozFilesDropDownControl(dialog.get(), id, 0, {20, 20, 220, 44}, nullptr, 0, 0, kTextures,
                                              extensions);
        dialog->AddControl(c);
        return c;
    }
    static std::vector<std::string> items(const qozFilesDropDownControl& c)
    {
        std::vector<std::string> out;
        unsigned count = 0;
        c.GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            char text[256] = {};
            SYS_GetDropDownItem(c.GetSysObj(), i, text, 1, nullptr);
            out.push_back(text);
        }
        return out;
    }
    static unsigned current(qozFilesDropDownControl& c)
    {
        unsigned index = 99;
        c.GetCurItem(&index, nullptr, 0);
        return index;
    }
    void choose(qozFilesDropDownControl& c, unsigned from, unsigned to)
    {
        c.SetCurItem(from);
        qozEvent press(EVT_MOUSEBTN, EVTGRP_MOUSEKEY, &c);
        c._HandleEvent(dialog.get(), press);
        c.SetCurItem(to);
        qozEventDropDown chosen(EVT_LIST_SELCHANGE, &c);
        c._HandleEvent(dialog.get(), chosen);
    }

    std::unique_ptr<InternationalString> strings;
    std::unique_ptr<TestDialog> dialog;
};

TEST_F(FilesDropDownTest, WithoutExtensionsOnlyPictureFilesFollowTheTwoFixedEntries)
{
    auto* c = control("");
    EXPECT_EQ(items(*c), (std::vector<std::string>{"None", "Add a file...", "a.bmp", "d.jpg", "e.tga", "g.JPEG",
                                                   "h.lwi"}));
    EXPECT_EQ(current(*c), 0u);
    char text[32] = "untouched";
    EXPECT_EQ(c->GetCurItem(text, sizeof text), 0) << "the first entry reads as no file";
    c->SetCurItem(2u);
    EXPECT_NE(c->GetCurItem(text, sizeof text), 0);
    EXPECT_STREQ(text, "a.bmp");
}

TEST_F(FilesDropDownTest, AnExtensionListMatchesLetterCaseAsWrittenAndSkipsNamesWithoutOne)
{
    auto* c = control("bmp;png;gif");
    EXPECT_EQ(items(*c), (std::vector<std::string>{"None", "Add a file...", "a.bmp", "c.png"}))
        << "b.PNG has another letter case; text after the last ';' takes no part";
}

TEST_F(FilesDropDownTest, AnEqualControlCopiesTheItemsOfTheFirstWithoutReadingTheFolder)
{
    auto* first = control("bmp;png;", 101);
    add("z.png"); // not read again by an equal control
    auto* second = control("bmp;png;", 102);
    auto* other = control("png;", 103);
    EXPECT_EQ(items(*second), items(*first));
    EXPECT_EQ(items(*other), (std::vector<std::string>{"None", "Add a file...", "c.png", "z.png"}));
    EXPECT_EQ(qozFilesDropDownControl::LiveCount(), 3);

    qozFilesDropDownControl::AddNewItem("y.png", kTextures);
    qozFilesDropDownControl::AddNewItem("elsewhere.png", kTextures + 1);
    EXPECT_EQ(items(*first).back(), "y.png");
    EXPECT_EQ(items(*other).back(), "y.png");
    dialog.reset();
    EXPECT_EQ(qozFilesDropDownControl::LiveCount(), 0);
}

TEST_F(FilesDropDownTest, AddingAFileCopiesItInAndEveryControlOfTheFolderShowsIt)
{
    auto* c = control("");
    auto* listed = control("bmp;", 102);
    gCopy.answer = "new.bmp";
    add("new.bmp");
    listed->SetCurItem("a.bmp");
    choose(*c, 3, 1);
    EXPECT_EQ(gCopy.calls, 1);
    EXPECT_EQ(gCopy.kind, 80) << "no extension list: the classic formats";
    char text[32] = {};
    c->GetCurItem(text, sizeof text);
    EXPECT_STREQ(text, "new.bmp");
    EXPECT_EQ(items(*listed), (std::vector<std::string>{"None", "Add a file...", "a.bmp", "new.bmp"}));
    listed->GetCurItem(text, sizeof text);
    EXPECT_STREQ(text, "a.bmp") << "the other control keeps its choice";

    choose(*listed, 2, 1);
    EXPECT_EQ(gCopy.kind, 66);
}

TEST_F(FilesDropDownTest, CancellingTheFileChoiceReturnsToTheItemBefore)
{
    auto* c = control("");
    choose(*c, 4, 1);
    EXPECT_EQ(gCopy.calls, 1);
    EXPECT_EQ(current(*c), 4u);
    choose(*c, 4, 3);
    EXPECT_EQ(gCopy.calls, 1) << "only the add entry asks for a file";
    EXPECT_EQ(current(*c), 3u);
}

} // namespace
