// The render library dialogs' fixture: the framework's in-memory screen
// with scripted answers, the shipped strings and shaders, and a library of
// the test's own: an installed folder with one tiny material, decal and
// environment map (and the none material), and a user's folder with one
// material of the user's. No installed file may change in a test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../library_testing.h"
#include "../render_testing.h"
#include "annotation/picture.h"
#include "entities/core/colour_table.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/render_image.h"
#include "render_engine/render_engine.h"
#include "ui/dialog_answerer.h"
#include "ui/list_controls.h"

namespace library_dialog_testing {

namespace fs = std::filesystem;
using library_testing::writeFile;

class LibraryDialogTest : public kestro_test::DialogAnswerTest {
  protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        SS = &library_testing::shippedStrings();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        // Previews are written and read back as the application's start
        // lets them be.
        RND2_InstallImageWriters();
        RND2_InstallImageReader();
        delete rgbTable;
        rgbTable = new RGBTableClass;
        // The installed folders: one tiny entry of each kind.
        writeFile(installed("Materials/MetalsSteel.kxm"),
                  "[Material]\nCategory=Metals\nName=Steel\nSysDefined=true\n");
        writeFile(installed("Materials/None.kxm"),
                  "[Material]\nCategory=<None>\nName=<None>\nSysDefined=true\n");
        writeFile(installed("Decals/LabelsBand.kxd"),
                  "[Info]\nCategory=Labels\nName=Band\nSysDefined=true\n\n[Decal]\nWidth=1\n");
        writeFile(installed("EnvMaps/YardsSphere.kxe"),
                  "[Info]\nCategory=Yards\nName=Sphere\nSysDefined=true\n\n[EnvironmentMap]\ntype=sphere\n");
        // The user's own material.
        writeFile(user("Materials/WoodsOak.kxm"), "[Material]\nCategory=Woods\nName=Oak\n");
        installedBefore = snapshot(home.file("install/"));
    }
    void TearDown() override
    {
        RENLIBDLG_Init(0);
        EXPECT_EQ(snapshot(home.file("install/")), installedBefore) << "an installed file changed";
        modes.reset();
        DialogAnswerTest::TearDown();
    }

    std::string installed(const std::string& file) const { return home.file("install/PhotoRender/" + file); }
    std::string user(const std::string& file) const
    {
        return home.file(".local/share/kestro/PhotoRender/" + file);
    }

    // Every file under a folder with its contents.
    static std::vector<std::string> snapshot(const std::string& folder)
    {
        std::vector<std::string> all;
        if (!fs::exists(folder)) return all;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                all.push_back(e.path().string() + "=" + library_testing::readFile(e.path()));
        std::sort(all.begin(), all.end());
        return all;
    }

    static void choose(qozDialog& d, unsigned id, const std::string& item)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->SetCurItem(item.c_str()), 0) << "no item " << item;
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, change);
    }
    static std::vector<std::string> cellNames(const qozRenderLibraryDlgC& d)
    {
        std::vector<std::string> names;
        for (const auto& c : d.Cells())
            names.push_back(c.name);
        return names;
    }
    static std::vector<std::string> items(qozDialog& d, unsigned id)
    {
        auto* dd = static_cast<qozDropDownControl*>(d.FindControl(id));
        std::vector<std::string> all;
        unsigned count = 0;
        dd->GetItemCount(&count);
        for (unsigned i = 0; i < count; ++i) {
            dd->SetCurItem(i);
            char text[64] = "";
            dd->GetCurItem(text, sizeof text);
            all.push_back(text);
        }
        return all;
    }
    static std::string text(unsigned n)
    {
        const char* t = SS->Str(n);
        return t != nullptr ? t : "";
    }

    std::unique_ptr<render_testing::ShaderModes> modes;
    std::vector<std::string> installedBefore;
};

} // namespace library_dialog_testing
