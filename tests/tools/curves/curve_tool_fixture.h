// The fixture of the curve tools' tests: the input pump's fixture (windows
// on a screen in memory, a drawing window with a document, a scripted
// pointer and keyboard, a clock) with the shipped strings, an undo list for
// the document, the QuickBar, and the line, arc and circle palettes built
// through the palette start-up. Tools run until the script runs out.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/palette.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "input/selection.h"
#include "input/shipped_pump_fixture.h"
#include "tools/curves/curve_tools_install.h"

namespace linetool_testing {

// The curve tools as the program starts them, over the kernel, with the
// QuickBar, and the 2D tools palette their palettes hang under (into
// `tools`).
inline void startCurveTools(PopUpClass*& tools)
{
    CURVE_InstallHooks();
    GEI_SetShowErrorDialog(0);
    GEI_Init();
    gQBar = new QuickBarClass;
    QBAR_InstallHooks();
    CURVETOOLS_InstallHooks();
    tools = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 0, 0);
    tools->SetGeometry1D(PopUpClass::OneColumn, kToolsItemWidth, kToolsItemHeight);
    tools->SetMenuID(kToolsPaletteId);
    for (int i = 0; i < TOOLS_ItemCount; ++i) tools->AddItemPict(1, "", "", "");
    ASSERT_NE(tools->Create(0), 0);
    POPUP_init();
}

// The palettes and the QuickBar gone again.
inline void stopCurveTools()
{
    POPUP_CleanUp();
    delete gQBar;
    gQBar = nullptr;
}

class LineToolBase : public pump_testing::ShippedPumpTest {
public:
    // The gestures, for the tables of cases.
    using PumpTest::click;
    using PumpTest::move;
    using PumpTest::press;
    using PumpTest::release;
    using PumpTest::then;

protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        if (HasFatalFailure()) return;
        drawing->Undo = &undoList;
        makeCurrent(drawing);
        ASSERT_EQ(undo, &undoList);
        ASSERT_EQ(thelist, doc.entities.get());
        UNDO_InstallHooks();
        // The curves regenerate through the kernel.
        PopUpClass* tools = nullptr;
        ASSERT_NO_FATAL_FAILURE(startCurveTools(tools));
    }

    void TearDown() override
    {
        stopCurveTools();
        undoList.Clear();
        undo = nullptr;
        ShippedPumpTest::TearDown();
    }

    // The live entities of the document, in order.
    std::vector<EntData*> entities() const
    {
        std::vector<EntData*> out;
        for (EntListElement* e = doc.entities->GetFirst(); e != nullptr; e = e->Next())
            if (e->Data() != nullptr && e->Data()->m_flags.deleted == 0) out.push_back(e->Data());
        return out;
    }

    // Runs a tool over the script; the script running out ends it.
    void run(void (*tool)())
    {
        NewOption = 0;
        tool();
        NewOption = 0;
    }

    static void expectPoint(const Pt3D& got, const Pt3D& want, const char* what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
        EXPECT_NEAR(got.z, want.z, 1e-9) << what;
    }

    static std::vector<Pt3D> pointsOf(const EntData* e)
    {
        std::vector<Pt3D> out;
        for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
        return out;
    }
    static void expectPoints(const std::vector<Pt3D>& got, const std::vector<Pt3D>& want, const char* what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) expectPoint(got[i], want[i], what);
    }

    // Types texts into the QuickBar's callback as Return would hand them.
    static void typeReturn(QBarCallback callback, std::vector<std::string> fields, unsigned char edited)
    {
        char texts[kQBarFields][255] = {};
        for (size_t i = 0; i < fields.size() && i < kQBarFields; ++i)
            std::snprintf(texts[i], 255, "%s", fields[i].c_str());
        callback(texts, gQBar->fieldTypes, edited, 0);
    }

    // After a tool's own clicks: the Option key held while the pointer
    // clicks at (300, 300) and at (320, 120), then let go as the pointer
    // moves on; the gesture that places copies of the last curve made.
    void optionClicks()
    {
        move(300, 300, 5);
        hold(host::kModOption);
        move(300, 300, 5);
        click(300, 300, 5);
        move(320, 120, 5);
        click(320, 120, 5);
        hold(0);
        move(330, 130, 5);
        move(340, 130, 5);
    }
    // With two entities made, one undo leaves the first alone; the
    // document's changed flag is cleared before it.
    void expectOneUndoLeavesTheFirstOfTwo()
    {
        ASSERT_EQ(entities().size(), 2u);
        EntData* first = entities()[0];
        globals->docChanged = 0;
        undoList.PerformUndo(0);
        ASSERT_EQ(entities().size(), 1u);
        EXPECT_EQ(entities()[0], first);
    }

    UndoList undoList;
};

// The tools that pick curves: the pick tests and the selection's hooks in,
// the entity hooks put back at the end; model points and lines of the test.
class PickingToolBase : public LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        savedEnt = ENT_Hooks();
        SELECT_InstallHooks();
    }
    void TearDown() override
    {
        ENT_Hooks() = savedEnt;
        LineToolBase::TearDown();
    }
    Pt3D at(short x, short y) const { return planePointAt(x, y); }
    LineClass* addLine(const Pt3D& a, const Pt3D& b)
    {
        auto* line = new LineClass(a, b);
        doc.entities->Insert(line);
        line->Regen();
        return line;
    }

    EntHooks savedEnt;
};

} // namespace linetool_testing
