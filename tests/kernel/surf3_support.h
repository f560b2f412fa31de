// Shared pieces of the tests of offsets, projections, splits into faces,
// trimmed export and sheet blends: surfaces, solids and plane entities as
// plain records behind the field table, curves that evaluate through their
// kernel edges, and alerts counted.
#pragma once

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "curve_doubles.h"
#include "entities/core/links.h"
#include "kernel/operation_shapes.h"

struct Surf3Record {
    bool isSurface = false;
    KernelSurfaceBlock block;
    bool isPlane = false;
    Pt3D planePoint, planeNormal{0, 0, 1};
};

inline std::map<const EntData*, Surf3Record>& surf3Records()
{
    static std::map<const EntData*, Surf3Record> records;
    return records;
}

// A surface, solid or plane entity (a clip plane, sub-type 10) with its fields.
struct Surf3Entity : TestEntity {
    explicit Surf3Entity(EntType type) : TestEntity(type)
    {
        Surf3Record& r = surf3Records()[this];
        r.isSurface = type == ENT_FREEFORM_SURFACE;
        r.isPlane = type == ENT_SURFACE;
        if (r.isPlane)
            m_flags.SetSubType(10);
    }
    ~Surf3Entity() override
    {
        LINK_RemoveLinks(this, 0, 0);
        surf3Records().erase(this);
    }
    Surf3Record& record() { return surf3Records()[this]; }
    KernelSurfaceBlock& block() { return record().block; }
};

// A curve whose points come from its kernel edge, as the curve entities'
// CalcOnePoint gives them; `failPoints` makes every evaluation fail.
struct Surf3Curve : CurveDouble {
    using CurveDouble::CurveDouble;
    short CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent) override
    {
        if (failPoints)
            return 0;
        if (abortOnPoints && globals)
            globals->errorCode = 333;  // as the abort poll sets it after the user confirmed
        Pt3D unused;
        return GEI_CurveEvalPoint(this, t, point, tangent ? tangent : &unused);
    }
    ~Surf3Curve() override { LINK_RemoveLinks(this, 0, 0); }
    bool failPoints = false;
    bool abortOnPoints = false;
};

inline void installSurf3Fields()
{
    KernelFeatureFields& f = KERNEL_FeatureFields();
    static Surf3Record* (*find)(EntData*) = [](EntData* e) -> Surf3Record* {
        auto it = surf3Records().find(e);
        return it == surf3Records().end() ? nullptr : &it->second;
    };
    f.surfaceBlock = [](EntData* e) -> KernelSurfaceBlock* {
        Surf3Record* r = find(e);
        return r && r->isSurface ? &r->block : nullptr;
    };
    f.changeDirection = [](EntData* e) {
        if (Surf3Record* r = find(e))
            r->block.reversed = !r->block.reversed;
    };
    f.planeData = [](EntData* e, Pt3D* p, Pt3D* n) {
        Surf3Record* r = find(e);
        if (!r || !r->isPlane)
            return false;
        *p = r->planePoint, *n = r->planeNormal;
        return true;
    };
}

class Surf3Test : public CurveTest, protected KernelMeasures {
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        installSurf3Fields();
        alerts() = 0;
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++alerts(), 1; };
    }
    void TearDown() override
    {
        for (long i = 0; i < m_made.Count(); i++)
            delete static_cast<EntData*>(m_made.Data(i));
        for (long i = 0; i < m_sheets.Count(); i++)
            delete static_cast<BODY*>(m_sheets.Data(i));
        m_entities.clear();
        m_curves.clear();
        KERNEL_FeatureFields() = KernelFeatureFields{};
        CurveTest::TearDown();
    }
    static int& alerts()
    {
        static int n = 0;
        return n;
    }

    Surf3Entity* entity(EntType type)
    {
        m_entities.emplace_back(new Surf3Entity(type));
        return m_entities.back().get();
    }
    Surf3Entity* withBody(EntType type, const TopoDS_Shape& shape)
    {
        Surf3Entity* e = entity(type);
        GEI_AssignBody(e, KERNEL_MakeBody(shape), 0);
        return e;
    }
    Surf3Entity* surface(const TopoDS_Shape& shape) { return withBody(ENT_FREEFORM_SURFACE, shape); }
    Surf3Entity* solid(const TopoDS_Shape& shape) { return withBody(ENT_SOLID, shape); }
    Surf3Entity* plane(const Pt3D& point, const Pt3D& normal)
    {
        Surf3Entity* e = entity(ENT_SURFACE);
        e->record().planePoint = point, e->record().planeNormal = normal;
        return e;
    }
    Surf3Curve* line(const Pt3D& a, const Pt3D& b)
    {
        auto* c = new Surf3Curve(ENT_LINE);
        c->points({a, b});
        c->Regen();
        m_curves.emplace_back(c);
        return c;
    }

    // A flat rectangular sheet on z = 0 (one face, or one face per x span).
    static TopoDS_Shape flatSheet(double x0, double y0, double x1, double y1)
    {
        return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), x0, x1, y0, y1).Face();
    }
    static TopoDS_Shape shellOf(const std::vector<TopoDS_Shape>& faces)
    {
        TopoDS_Shell shell;
        BRep_Builder b;
        b.MakeShell(shell);
        for (const TopoDS_Shape& f : faces)
            b.Add(shell, f);
        return shell;
    }
    // The sphere's face (one face) as a sheet.
    static TopoDS_Shape sphereSheet(double radius)
    {
        TopExp_Explorer x(BRepPrimAPI_MakeSphere(radius).Shape(), TopAbs_FACE);
        return shellOf({x.Current()});
    }
    static std::vector<FACE*> facesOf(BODY* body)
    {
        std::vector<FACE*> faces;
        if (body)
            api_get_faces(body, faces);
        return faces;
    }
    // The largest distance of a grid of points of the face from `centre`,
    // and the smallest.
    static void radiusRange(FACE* face, const gp_Pnt& centre, double* low, double* high)
    {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        BRepAdaptor_Surface s(f);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        *low = 1e300, *high = 0;
        for (int i = 0; i <= 8; i++)
            for (int j = 0; j <= 8; j++) {
                double d = s.Value(u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 8).Distance(centre);
                *low = std::min(*low, d), *high = std::max(*high, d);
            }
    }
    static Bnd_Box boxOfCurves(qozList& curves)
    {
        Bnd_Box box;
        for (long i = 0; i < curves.Count(); i++) {
            EDGE* e = GEI_GetEdge(static_cast<EntData*>(curves.Data(i)));
            if (e)
                BRepBndLib::Add(KERNEL_SubShape(e), box);
        }
        return box;
    }
    // Curves made by an operation, deleted with the test.
    qozList& made() { return m_made; }
    qozList& sheets() { return m_sheets; }

    std::vector<std::unique_ptr<Surf3Entity>> m_entities;
    std::vector<std::unique_ptr<Surf3Curve>> m_curves;
    qozList m_made, m_sheets;
};
