// Shared pieces of the kernel bridge's tests: OCCT solids wrapped as bodies,
// a program entity of a given type holding a body, and process state set up
// and put back around each test.
#pragma once

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/globals.h"
#include "base/math/math_upcalls.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

// A program entity of the given type; its kernel slot is released with it.
struct TestEntity : EntData {
    explicit TestEntity(EntType type) { m_flags.type = type; }
    ~TestEntity() override { GEI_ForgetEntity(this); }
};

inline BODY* makeBoxBody(double dx = 10, double dy = 10, double dz = 10)
{
    return KERNEL_MakeBody(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

// A 10 x 10 plate in z = 0 with a 2 x 2 square hole in its middle: a planar
// face of straight edges with an inner loop.
inline TopoDS_Face plateWithSquareHole()
{
    TopoDS_Face plate = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Face();
    BRepBuilderAPI_MakePolygon hole(gp_Pnt(4, 4, 0), gp_Pnt(4, 6, 0), gp_Pnt(6, 6, 0), gp_Pnt(6, 4, 0), Standard_True);
    return BRepBuilderAPI_MakeFace(plate, hole.Wire()).Face();
}

// A prism over a regular polygon of `sides` round the z axis, swept along `along`.
inline TopoDS_Shape polygonPrism(int sides, double radius, const gp_Vec& along)
{
    BRepBuilderAPI_MakePolygon ring;
    for (int i = 0; i < sides; i++)
        ring.Add(gp_Pnt(radius * std::cos(2 * M_PI * i / sides), radius * std::sin(2 * M_PI * i / sides), 0));
    ring.Close();
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(ring.Wire()).Face(), along).Shape();
}

// A compound of a box and the same box moved: one underlying shape at two places.
inline TopoDS_Compound boxAndMovedCopy()
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(30, 0, 0));
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, box);
    builder.Add(compound, box.Moved(TopLoc_Location(shift)));
    return compound;
}

template <typename T>
std::vector<long> idsOf(const std::vector<T*>& list)
{
    std::vector<long> ids;
    for (T* e : list)
        ids.push_back(GEI_GetId(e));
    return ids;
}

inline std::vector<long> faceIds(ENTITY* body)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    return idsOf(faces);
}

inline std::vector<long> edgeIds(ENTITY* body)
{
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    return idsOf(edges);
}

// A solid entity holding a box body with ids on every face and edge.
inline BODY* giveBody(EntData& entity, BODY* body)
{
    GEI_AssignBody(&entity, body, 0);
    return body;
}

// What the bridge drew through the display hooks: polylines, dots and colours.
struct DrawRecord {
    std::vector<std::vector<Pt3D>> lines;
    std::vector<short> lineModes;
    std::vector<Pt3D> dots;
    std::vector<short> colours;  // indices; -1 marks an RGB colour
    static DrawRecord& current()
    {
        static DrawRecord record;
        return record;
    }
    static void install()
    {
        current() = DrawRecord{};
        MATH_Upcalls().drawLine = [](long n, Pt3D* pts, short mode) {
            current().lines.emplace_back(pts, pts + n);
            current().lineModes.push_back(mode);
        };
        MATH_Upcalls().setColor = [](short c) { current().colours.push_back(c); };
        ENT_Hooks().setRGBColor = [](const RGB8&) { current().colours.push_back(-1); };
        KERNEL_DisplayUpcalls().drawPoint = [](const Pt3D& p) { current().dots.push_back(p); };
    }
    static void uninstall()
    {
        MATH_Upcalls().drawLine = nullptr;
        MATH_Upcalls().setColor = nullptr;
        ENT_Hooks().setRGBColor = nullptr;
        KERNEL_DisplayUpcalls() = KernelDisplayUpcalls{};
    }
};

inline bool near(const Pt3D& a, const Pt3D& b, double tol = 1e-9)
{
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// Brings the abort poll to the point where its next call asks, and makes
// that question find Escape pressed (the alert then answers it).
inline void escapeAtNextPoll()
{
    static int asked = 0;
    asked = 0;
    KERNEL_Upcalls().keyHit = []() -> short { return ++asked, 0; };
    for (int i = 0; i < 200 && asked == 0; i++)
        ACISCheckInterrupt(nullptr);
    for (int i = 0; i < 74; i++)
        ACISCheckInterrupt(nullptr);
    KERNEL_Upcalls().keyHit = []() -> short { return 27; };
}

// An entity's body and its volume by the kernel's measure (-1 when it
// cannot be measured), for the fixtures that measure what they make.
struct KernelMeasures {
    static BODY* bodyOf(const EntData* e) { return KERNEL_EntityBody(e); }
    static double volumeOf(BODY* body)
    {
        double v = -1;
        ACISCalcVolume(body, &v);
        return v;
    }
    static double volumeOf(const EntData* e) { return volumeOf(bodyOf(e)); }
};

// Fresh globals, id counter and upcalls for each test.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedGlobals = globals;
        globals = new GlobalClass;
        m_savedUpcalls = KERNEL_Upcalls();
        KERNEL_Upcalls() = KernelUpcalls{};
        GEI_ResetACISId();
        GEI_SetShowErrorDialog(1);
        GEI_CleanUp();
        GEI_Init();
        DrawRecord::install();
    }
    void TearDown() override
    {
        DrawRecord::uninstall();
        KERNEL_Upcalls() = m_savedUpcalls;
        delete globals;
        globals = m_savedGlobals;
    }

private:
    GlobalClass* m_savedGlobals = nullptr;
    KernelUpcalls m_savedUpcalls;
};
