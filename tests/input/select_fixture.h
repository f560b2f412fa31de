// Shared by the selection tests: a drawing window on a screen in memory
// (the snap view tests' own) holding the test's curves seen from the top,
// the selection set with its hook slots, and spies on the dependants of a
// selection change.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/screen.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/validation_log_dialog.h"
#include "snap_view_fixture.h"

namespace select_testing {

// What the dependants of a selection change and the prompt line were told.
struct SelectSpy {
    std::vector<std::string> told;
    std::vector<std::pair<short, std::string>> prompts;
    long capacityWhileGrowing = -1;
};
inline SelectSpy*& selectSpy()
{
    static SelectSpy* spy = nullptr;
    return spy;
}

// The drawing window of the snap view tests, emptied of its curves.
class SelectDrawingTest : public snapview_testing::SnapViewTest {
public:
    void SetUp() override
    {
        SnapViewTest::SetUp();
        thelist->FreeList(1);
        bottomLine = nullptr;
        circle = nullptr;
        resetSelectHooks();
        SmartCursor = sc.get();
        SNAPPTS_InstallHooks();
        gSelect = new SelectClass();
        SELECT_InstallHooks();
        selectSpy() = &spy;
        installSpies();
        prefs = new UserPrefs;
        NewOption = 0;
        ENTSEL_NotifySelect(3);
    }
    void TearDown() override
    {
        selectSpy() = nullptr;
        DLGC_Hooks().promptMessage = nullptr;
        delete gSelect;
        gSelect = nullptr;
        SmartCursor = nullptr;
        SnapViewTest::TearDown();
        resetSelectHooks();
        delete prefs;
        prefs = nullptr;
        NewOption = 0;
        ENTSEL_NotifySelect(3);
    }

    // The tables the snap view fixture leaves as they are.
    static void resetSelectHooks()
    {
        LAYER_Hooks() = LayerHooks{};
        EDIT_Hooks() = EditControlHooks{};
        VALOBJ_Hooks() = ValidationHooks{};
        SELECT_Hooks() = SelectHooks{};
    }

    static void tell(const char* what)
    {
        if (selectSpy() != nullptr) selectSpy()->told.push_back(what);
    }
    static void installSpies()
    {
        SelectHooks& s = SELECT_Hooks();
        s.setMenus = [](short) { tell("menus"); };
        s.penSelectionChange = [](short) { tell("pen"); };
        s.xhatchUpdate = [] { tell("xhatch"); };
        s.attBomUpdate = [] { tell("attbom"); };
        ENT_Hooks().featuresFromSelection = [](short) { tell("features"); };
        LAYER_Hooks().entEditUpdate = [](short) { tell("editdlg"); };
        WINDOW_Hooks().equationUpdate = [](short) { tell("equations"); };
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            if (selectSpy() == nullptr) return;
            selectSpy()->prompts.emplace_back(kind, text != nullptr ? text : "");
            if (kind == 4 && gSelect != nullptr) selectSpy()->capacityWhileGrowing = gSelect->Capacity();
        };
    }

    // A line of the document, regenerated (extents, index).
    LineClass* addLine(Pt3D a, Pt3D b)
    {
        auto* line = new LineClass(a, b);
        thelist->Insert(line);
        return line;
    }
    CircleClass* addCircle(Pt3D centre, double radius)
    {
        auto* circle = new CircleClass(centre, radius);
        thelist->Insert(circle);
        return circle;
    }

    // The window position of a model point in the current view.
    void toWindow(const Pt3D& p, short* x, short* y) const { curview->ModToWin(p, x, y); }
    // A click's area (PickBoxSize square) centred on a model point.
    void clickArea(const Pt3D& p, short* rect) const
    {
        short x = 0, y = 0;
        toWindow(p, &x, &y);
        const short half = PREFS_PickBoxSize() / 2;
        rect[0] = x - half;
        rect[1] = y - half;
        rect[2] = x + half;
        rect[3] = y + half;
    }
    // One click pick on a model point through the one-rectangle pick.
    void click(const Pt3D& p, SelectStruct req, short mode = 1)
    {
        short rect[4];
        clickArea(p, rect);
        ASSERT_EQ(gSelect->GetSelect(req, rect, 1, mode, nullptr, ""), 1);
    }
    // A box pick over model corners a and b.
    void boxPick(const Pt3D& a, const Pt3D& b, SelectStruct req)
    {
        short x1, y1, x2, y2;
        toWindow(a, &x1, &y1);
        toWindow(b, &x2, &y2);
        short rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        ASSERT_EQ(gSelect->GetSelect(req, rect, 0, 1, nullptr, ""), 1);
    }

    // The objects of the table in its order.
    static std::vector<EntData*> tableObjects()
    {
        std::vector<EntData*> out;
        SelectInfoStruct* recs = gSelect->Records();
        for (long i = 0; i < gSelect->Count(); ++i) out.push_back(recs[i].ent);
        return out;
    }
    // Every live object of the document is flagged selected (or holds
    // selected parts) exactly when the table holds a record of it, and the
    // table holds nothing else.
    static ::testing::AssertionResult tableAgreesWithFlags()
    {
        std::vector<EntData*> inTable = tableObjects();
        for (EntData* e : inTable) {
            if (e == nullptr || !thelist->Contains(e)) return ::testing::AssertionFailure() << "a record of no object";
            if (e->m_flags.selected == 0 && e->SelectPIdCount() == 0)
                return ::testing::AssertionFailure() << "record of unselected object " << e->m_flags.id;
        }
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || !e->CheckFlags()) continue;
            const bool held = std::find(inTable.begin(), inTable.end(), e) != inTable.end();
            if ((e->m_flags.selected != 0 || e->SelectPIdCount() > 0) != held)
                return ::testing::AssertionFailure() << "object " << e->m_flags.id << " selected "
                                                     << int(e->m_flags.selected) << " held " << held;
        }
        return ::testing::AssertionSuccess();
    }

    SelectSpy spy;
};

}  // namespace select_testing
