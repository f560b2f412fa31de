// The snap engine's tests: a fixture with a document list, the curve kinds
// and the kernel started, a parallel top view or a perspective view with the
// work plane's view hooks, a fresh engine, and a scripted pointer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/entity_test_support.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/curve_install.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"


namespace snap_eng_testing {

struct SnapEngViewSpec {
    const char* name;
    bool perspective;
};
inline constexpr SnapEngViewSpec kSnapEngViews[] = {{"parallel", false}, {"perspective", true}};

class SnapEngTest : public entity_testing::EntityTest {
public:
    void SetUp() override
    {
        EntityTest::SetUp();
        globals = new GlobalClass;
        SS = entity_testing::makeStrings();
        m_list = std::make_unique<EntListClass>();
        thelist = m_list.get();
        GEI_CleanUp();
        GEI_Init();
        m_makers = KERNEL_EntityMakers();
        m_readers = KERNEL_CurveReaders();
        CURVE_InstallHooks();
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        ENTSEL_InstallPickTests();
        SNAPPTS_InstallHooks();
        // The work plane reaches the views through the slots the views
        // install; start from none so a double of another test is gone.
        CP_Hooks() = CPlaneHooks{};
        VIEW_InstallHooks();
        m_plane = std::make_unique<CPClass>(0);
        cp = m_plane.get();
        useView(false);
        LastSelect = SelectStruct{};
        sc = new SCData;
        SmartCursor = sc;
        // Grid snapping is off unless a case turns it on (the preferences'
        // default).
        sc->SetFilterOption(SK_Grid, 0, 0);
        SCData::ClearOldLocations();
        SCData::filterSettingsStack.clear();
    }
    void TearDown() override
    {
        SmartCursor = nullptr;
        delete sc;
        sc = nullptr;
        thelist = nullptr;
        m_list.reset();
        cp = nullptr;
        m_plane.reset();
        CP_Hooks() = CPlaneHooks{};
        curview = curDrawView = nullptr;
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE})
            ENT_RegisterKind(t, nullptr);
        KERNEL_EntityMakers() = m_makers;
        KERNEL_CurveReaders() = m_readers;
        GEI_CleanUp();
        SNAP_Hooks() = SnapHooks{};
        SCData::filterSettingsStack.clear();
        EntityTest::TearDown();
    }

    // A top view of 10 pixels per unit with the origin at the window's
    // centre (500, 500), or a perspective view from above and aside.
    void useView(bool perspective)
    {
        m_view = std::make_unique<ViewClass>();
        ViewClass& v = *m_view;
        v.SetWinLimits(0, 0, 1000, 1000);
        if (perspective) {
            v.MakeView(Pt3D(40, -60, 90), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
            v.SetViewLimits(-50, -50, -1000, 50, 50, 1000, 0);
            v.FocalLength(150);
            v.Perspective(1);
        } else {
            v.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
            v.SetViewLimits(-50, -50, -1000, 50, 50, 1000, 0);
        }
        curview = curDrawView = &v;
        ENTLIST_AssignObjectUpdate(1);
        SCData::ClearOldLocations();
    }

    template <class T>
    T* add(T* e)
    {
        thelist->Insert(e);
        e->Regen();
        // As a repaint leaves it.
        e->m_flags.displayed = 1;
        return e;
    }
    LineClass* line(const Pt3D& a, const Pt3D& b) { return add(new LineClass(a, b)); }
    CircleClass* circle(const Pt3D& c, double r) { return add(new CircleClass(c, r)); }

    Point2Struct at(const Pt3D& p, short dx = 0, short dy = 0) const
    {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        return Point2Struct{static_cast<short>(x + dx), static_cast<short>(y + dy)};
    }
    short step(Point2Struct c, short button = 0, char key = '~')
    {
        short x = c.x, y = c.y;
        sc->CheckCursorSnaps(&x, &y, button, key);
        return sc->GetCurSnapType();
    }
    // The point of the work plane z = 0 under a window pixel of the top view.
    Pt3D planePointAt(Point2Struct c) const
    {
        Pt3D p;
        curview->WinToMod(c.x, c.y, &p.x, &p.y, &p.z);
        return Pt3D(p.x, p.y, 0);
    }
    // The window distance of the snap from a model point.
    double pixelsFrom(const Pt3D& p) const
    {
        double ax, ay, bx, by;
        curview->ModToWin(p, &ax, &ay);
        curview->ModToWin(sc->GetCurSnap(), &bx, &by);
        return std::hypot(ax - bx, ay - by);
    }

    SCData* sc = nullptr;
    std::unique_ptr<EntListClass> m_list;
    std::unique_ptr<CPClass> m_plane;
    std::unique_ptr<ViewClass> m_view;
    KernelEntityMakers m_makers;
    KernelCurveReaders m_readers;
};

inline double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

} // namespace snap_eng_testing
