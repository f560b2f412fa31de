// The render library menu's Apply on a document: a library material given
// to the selected block in one undo command, which one undo takes back.
// (The browser's other menu actions are tested with the dialogs.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/undo.h"
#include "entities/solids/solid_regen.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_library_menu.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render_testing.h"
#include "tools/solids/feature_tools_fixture.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"

namespace {

// Opens the library browser, brings the plain material's cell into view and runs the popup menu's
// Apply on the one selected block. The steps depend on each other: type and category decide which
// cells are shown, the cell gives the mouse point, and the point makes the material the current
// entry that Apply uses. The result is read from the block's render properties, the undo count and
// the prompt text, and then one undo is run.
const char* const kPlain = KESTRO_RESOURCES "/PhotoRender/Materials/MiscPlain.kxm";

class LibraryMenuApply : public featuretools_testing::FeatureToolsTest {
  protected:
    void SetUp() override
    {
        FeatureToolsTest::SetUp();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
    }
    // The browser is shut down while the shader modes still exist, and the base fixture goes last.
    void TearDown() override
    {
        RENLIBDLG_Init(0);
        modes.reset();
        FeatureToolsTest::TearDown();
    }
    // Finds the material through the object's history container. It returns null when there is no
    // container, when the lookup fails, or when the properties are missing or flagged as deleted,
    // so a null result covers every case of no material in effect.
    static qozRenderMaterial* materialOf(EntData* object)
    {
        EntData* owner = SOLIDU_GetHistoryContainer(object, 0);
        qozRenderProps* props = nullptr;
        qozRenderMaterial* material = nullptr;
        if (owner == nullptr || RENU_GetEntMainRenderProps(owner, &props, &material, nullptr) == 0)
            return nullptr;
        return props != nullptr && props->m_flags.deleted == 0 ? material : nullptr;
    }

    std::unique_ptr<render_testing::ShaderModes> modes;
};

TEST_F(LibraryMenuApply, TheMaterialGoesOnTheSelectedBlockInOneUndoCommand)
{
    SolidClass* solid = block(Pt3D(0, 0, 0), 10, 10, 10);
    ASSERT_NE(solid, nullptr);
    RENLIBDLG_MenuRenLibraryCB(0, 1);
    qozRenderLibraryDlgC* browser = RENLIBDLG_Dialog();
    ASSERT_NE(browser, nullptr);
    auto* plain = new qozMaterialSpec(kPlain);
    ASSERT_NE(plain->IsValidSpec(), 0);
    // A result of 0 means the browser did not take the entry, so the test deletes its own and uses
    // the one already listed under that name. The lookup can give null, hence the check that
    // follows.
    if (browser->AddSpec(*plain) == 0) {
        delete plain;
        plain = dynamic_cast<qozMaterialSpec*>(browser->Materials()->FindSpec("Misc", "Plain"));
    }
    ASSERT_NE(plain, nullptr);
    // The materials of its category shown, and the plain one under the
    // mouse.
    auto* types = static_cast<qozBaseListControl*>(browser->FindControl(qozRenderLibraryDlgC::kType));
    ASSERT_NE(types->SetCurItem("Materials"), 0);
    // The test sends the selection event itself after setting the item, here and again for the
    // category.
    qozEventBaseList change(EVT_LIST_SELCHANGE, types);
    browser->SysDispatchEvent(browser, qozRenderLibraryDlgC::kType, change);
    auto* categories = static_cast<qozBaseListControl*>(browser->FindControl(qozRenderLibraryDlgC::kCat));
    ASSERT_NE(categories->SetCurItem("Misc"), 0);
    qozEventBaseList chosen(EVT_LIST_SELCHANGE, categories);
    browser->SysDispatchEvent(browser, qozRenderLibraryDlgC::kCat, chosen);
    // Stays -1 if no shown cell refers to the plain entry. A cell stores an index into the
    // material database, not the entry itself.
    long cell = -1;
    for (size_t i = 0; i < browser->Cells().size(); ++i)
        if (browser->Materials()->Spec(browser->Cells()[i].index) == plain) cell = long(i);
    ASSERT_GE(cell, 0);
    ASSERT_EQ(browser->Layout(), RENLIB_Horizontal);
    // The column is the cell number divided by the rows, so it can't exceed the cell number, and
    // this check is enough to keep it in view.
    ASSERT_GT(browser->Cols(), cell) << "the plain material's cell is in view";
    // Cells are 70 pixels apart after a margin of 10 and are filled column by column; 30 more
    // lands inside the cell. With 2 rows, cell 3 is in column 1, row 1, which gives (110, 110).
    qozPoint over{static_cast<short>(10 + 70 * (cell / browser->Rows()) + 30),
                  static_cast<short>(10 + 70 * (cell % browser->Rows()) + 30)};
    browser->ClientToScreen(over);
    gSelect->SelectOne(solid, 1, 1, 0);
    ASSERT_EQ(gSelect->Count(), 1);
    ASSERT_EQ(materialOf(solid), nullptr);
    ASSERT_EQ(browser->_CheckSpecUnderMouse(over), 1);
    ASSERT_EQ(browser->CurSpec(), plain);
    // Counted after all the preparation, so that the difference is due to Apply alone.
    const long before = undoList.UndoCount();
    // A static can be used in the lambda below without a capture. It keeps its contents between
    // runs, so it is cleared first.
    static std::vector<std::string> told;
    told.clear();
    const DialogUiHooks saved = DLGC_Hooks();
    DLGC_Hooks().promptMessage = [](short kind, short, const char* t) {
        told.push_back(std::to_string(kind) + ":" + (t != nullptr ? t : ""));
    };
    EXPECT_EQ(browser->_DoPopupAction(11, RenLibMenuAction::Apply), 1);
    // The hooks go back before the undo, so the last text recorded comes from Apply.
    DLGC_Hooks() = saved;
    EXPECT_EQ(undoList.UndoCount(), before + 1) << "one command";
    ASSERT_NE(materialOf(solid), nullptr);
    // The prompt line says what was applied, from the shipped strings.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "4:Plain is applied.") << "what the prompt line was told";
    UNDO_UndoCmd(0);
    EXPECT_EQ(materialOf(solid), nullptr) << "one undo takes it back";
}

} // namespace
