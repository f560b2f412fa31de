// The fixture of the Verify menu's tests: over the solid dialogs' ground
// (strings, document, undo, kernel), the selection table, the snap engine, the
// prompt line and a menu bar holding the Verify menu; helpers that make
// solids, planes and curves, put selection records into the table and read
// the menu's states.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/plane_surface.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "ui/standard_controls.h"

#include "solid_dialog_fixture.h"

namespace verify_testing {

class VerifyTest : public kestro_test::SolidDialogTest {
protected:
    void SetUp() override
    {
        SolidDialogTest::SetUp();
        savedPrefs = prefs;
        savedCursor = SmartCursor;
        // The preferences make the snap engine when the snap hooks are in
        // (an earlier test in the same process may have installed them): the
        // engine made here goes with the test.
        userPrefs = std::make_unique<UserPrefs>();
        prefs = userPrefs.get();
        if (SmartCursor != savedCursor) madeCursor = SmartCursor;
        SmartCursor = &snaps;
        // With a snap engine, entities make snap caches: the slots that free
        // them with their entities are in, as the program installs them
        // (the solid fixture puts the entity slots back after the test).
        SNAPPTS_InstallHooks();
        savedSelect = gSelect;
        gSelect = &selection;
        globals->curWindowId = 0;
        PROMPT_CreateWindow();
        PROMPT_Init();
        bar = std::make_unique<qozMenuBar>(1);
        bar->Menu()->AddItem(mbar_Verify());
        bar->Finalize();
        menuBar = bar.get();
    }
    void TearDown() override
    {
        menuBar = nullptr;
        bar.reset();
        PROMPT_CleanUp();
        // The prompt window made for the test goes with it (a test program
        // that runs its tests in one process makes one for each).
        if (PromptWindowId >= 0) WINDOW_Destroy(PromptWindowId);
        PromptWindowId = -1;
        gSelect = savedSelect;
        SmartCursor = savedCursor;
        delete madeCursor;
        madeCursor = nullptr;
        prefs = savedPrefs;
        selection.DeSelect(0);
        SolidDialogTest::TearDown();
    }

    // A step for a message box: its text kept, then OK, or the close box
    // (which answers 0) when `dismiss`.
    Step readBox(std::vector<std::string>& into, bool dismiss = false)
    {
        return [&into, dismiss](qozDialog& d) {
            into.push_back(field(d, 101));
            if (dismiss) d.Terminate(0);
            else push(d, SYS_OID_OK);
        };
    }

    // A circular cylinder standing on `base`, in the document.
    SolidClass* cylinder(const Pt3D& base, double radius, double height)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(140);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        s->AssignPts(&base, 1);
        s->data.values[0] = radius, s->data.values[1] = 1, s->data.values[2] = radius;
        s->data.values[3] = height;
        EXPECT_EQ(GEI_CylinderSolid(s), 1);
        s->SetEdgeFaceIds(0);
        doc.Insert(s);
        return s;
    }
    // An ordinary plane through `origin` with the unit normal `n`.
    SurfClass* plane(const Pt3D& origin, const Pt3D& n)
    {
        auto* s = new SurfClass();
        s->m_flags.SetSubType(PSURF_PLANE);
        s->Plane().planeNormal = n;
        s->AssignPts(&origin, 1);
        doc.Insert(s);
        return s;
    }
    PointClass* point(Pt3D at)
    {
        auto* p = new PointClass(at);
        doc.Insert(p);
        return p;
    }
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        auto* l = new LineClass(a, b);
        doc.Insert(l);
        return l;
    }
    template <class T>
    T* add(T* e)
    {
        doc.Insert(e);
        return e;
    }

    // A selection record of the object (picked whole unless told), its
    // selected flag and its picked part.
    void pick(EntData* e, unsigned char kind = PICK_KIND_EXTENTS, long part = -1, Pt3D at = Pt3D())
    {
        SelectInfoStruct record;
        long ids[1] = {part};
        record.ent = e;
        record.kind = kind;
        record.points[0] = at;
        if (part >= 0) {
            record.partIds = ids;
            record.partCount = 1;
            record.partCapacity = 1;
        }
        selection.entsel_AddSelect(0, &record, 1, 1);
        e->m_flags.SetSelected(1);
        // A pick of a part marks it on the object too.
        if (part >= 0) e->AddSelectPId(part, kind);
    }

    const qozMenuItem* item(unsigned menu, unsigned number) const
    {
        return menuBar->Menu()->FindItem(MENU_CommandNumber(menu, number));
    }
    bool enabled(unsigned number) const
    {
        const qozMenuItem* it = item(137, number);
        return it != nullptr && it->IsEnabled() != 0;
    }
    bool checked(unsigned number) const
    {
        const qozMenuItem* it = item(137, number);
        return it != nullptr && it->IsChecked() != 0;
    }
    std::string prompt() const { return Prompt != nullptr ? Prompt->message : ""; }
    static std::string text(unsigned n) { return ISTR_Text(n); }
    static std::string field(qozDialog& d, unsigned id)
    {
        char t[256] = "";
        d.GetControlText(id, t, sizeof t);
        return t;
    }
    // Whether the control shows enabled.
    static bool controlEnabled(qozDialog& d, unsigned id)
    {
        ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        if (rec != nullptr && rec->control != nullptr && !rec->isVirtualPushButton()) return rec->control->enabled;
        return rec != nullptr && rec->enabled;
    }
    static double number(qozDialog& d, unsigned id) { return std::atof(field(d, id).c_str()); }
    static void push(qozDialog& d, unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
        d.SysDispatchEvent(&d, id, hit);
    }

    SelectClass selection;
    SCData snaps;
    std::unique_ptr<UserPrefs> userPrefs;
    std::unique_ptr<qozMenuBar> bar;
    UserPrefs* savedPrefs = nullptr;
    SCData* savedCursor = nullptr;
    SCData* madeCursor = nullptr;
    SelectClass* savedSelect = nullptr;
};

}  // namespace verify_testing
