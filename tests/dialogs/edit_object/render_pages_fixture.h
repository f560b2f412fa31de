// The ground of the light, material and decal pages' tests: the shipped
// shader registry and pictures folder, lights, and the state of the pages'
// controls.
#pragma once

#include <string>

#include "../../render/render_testing.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "render/light.h"
#include "solid_pages_fixture.h"

namespace edit_object_testing {

class RenderPagesTest : public SolidPagesTest {
  protected:
    void SetUp() override
    {
        SolidPagesTest::SetUp();
        // The pictures folder the drop-downs list is the shipped one.
        oldApp = SYS_QueryInstallFolder(nullptr, 0);
        SYS_SetAppPath(std::string(KESTRO_RESOURCES) + "/");
        FILE_ResetFolderState();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
    }
    void TearDown() override
    {
        SolidPagesTest::TearDown();
        modes.reset();
        SYS_SetAppPath(oldApp);
        FILE_ResetFolderState();
    }

    LightClass* light(unsigned char kind, Pt3D direction = Pt3D(0, 0, -1), double intensity = 0.75)
    {
        return add(new LightClass(kind, Pt3D(0, 0, 5), direction, intensity));
    }
    bool enabled(unsigned id) const { return controlEnabled(*pTheEntEditDlg, id); }
    bool visible(unsigned id) const { return controlVisible(*pTheEntEditDlg, id); }
    bool checked(unsigned id) const { return box(id).IsChecked() != 0; }
    // The current item's text of a drop-down, "" for none.
    std::string chosen(unsigned id) const
    {
        unsigned index = QOZ_LIST_NONE;
        char t[256] = "";
        if (!list(id).GetCurItem(&index, t, sizeof t) || index == QOZ_LIST_NONE) return "";
        return t;
    }
    // The user picks the item with this text.
    void chooseText(unsigned id, const char* itemText)
    {
        ASSERT_TRUE(list(id).SetCurItem(itemText)) << itemText;
        qozEventDropDown picked(EVT_LIST_SELCHANGE, &list(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, picked);
    }
    bool onPage(qozEntEditCtlPage* p) const { return p != nullptr && p->QryShowIt() != 0; }

    std::unique_ptr<render_testing::ShaderModes> modes;
    std::string oldApp;
};

} // namespace edit_object_testing
