// Shared pieces of the tests of skinned solids, lofts, solids from faces and
// moved faces, edges and vertices: the features' values as plain records
// behind the field table, curves that know their end points, sheets of a
// tiled cube and checks of closed, valid bodies.
#pragma once

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <map>
#include <memory>
#include <vector>

#include "kernel/local_operations.h"
#include "skinsolid_tiled_cube.h"
#include "surf1_support.h"

// The values of one feature.
struct SkinsolidRecord {
    KernelSkinSolidData skin;
    KernelLoftData loft;
    KernelSolidFromFacesData fromFaces;
    short kindWritten = -1;
    short moveKind = 0;
    long ids[2] = {-1, -1};
    std::vector<KernelFaceRecord> faces;
};

inline std::map<const EntData*, SkinsolidRecord>& skinsolidRecords()
{
    static std::map<const EntData*, SkinsolidRecord> records;
    return records;
}

// A curve double that answers its end points from its edge.
struct SkinsolidCurve : CurveDouble {
    using CurveDouble::CurveDouble;
    short CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent) override
    {
        EDGE* edge = GEI_GetEdge(this);
        if (edge == nullptr)
            return 0;
        EdgeEvalPoint(edge, t, point, tangent);
        return 1;
    }
};

class SkinsolidTest : public Surf1Test {
protected:
    void SetUp() override
    {
        Surf1Test::SetUp();
        skinsolidRecords().clear();
        KernelFeatureFields& f = KERNEL_FeatureFields();
        static SkinsolidRecord* (*find)(EntData*) = [](EntData* e) -> SkinsolidRecord* {
            auto it = skinsolidRecords().find(e);
            return it == skinsolidRecords().end() ? nullptr : &it->second;
        };
        f.skinSolidData = [](EntData* e, KernelSkinSolidData* d) {
            SkinsolidRecord* r = find(e);
            return r ? (*d = r->skin, true) : false;
        };
        f.loftData = [](EntData* e, KernelLoftData* d) {
            SkinsolidRecord* r = find(e);
            return r ? (*d = r->loft, true) : false;
        };
        f.solidFromFacesData = [](EntData* e, KernelSolidFromFacesData* d) {
            SkinsolidRecord* r = find(e);
            return r ? (*d = r->fromFaces, true) : false;
        };
        f.setSolidFromFacesKind = [](EntData* e, short kind) {
            if (SkinsolidRecord* r = find(e))
                r->kindWritten = kind;
        };
        f.moveKind = [](EntData* e) -> short {
            SkinsolidRecord* r = find(e);
            return r ? r->moveKind : 0;
        };
        f.topologyId = [](EntData* e, short which) -> long {
            SkinsolidRecord* r = find(e);
            return r && (which == 0 || which == 1) ? r->ids[which] : -1;
        };
        f.faceRecords = [](EntData* e, std::vector<KernelFaceRecord>* out) {
            SkinsolidRecord* r = find(e);
            return r ? (*out = r->faces, true) : false;
        };
    }
    void TearDown() override
    {
        skinsolidRecords().clear();
        Surf1Test::TearDown();
    }

    // A result entity with a record of its values.
    KOps2Entity* feature(EntType type = ENT_SOLID)
    {
        KOps2Entity* e = empty(type);
        skinsolidRecords()[e];
        return e;
    }
    static SkinsolidRecord& recordOf(const EntData* e) { return skinsolidRecords()[e]; }

    // A circle of radius r about the z axis at height z.
    EntData* ring(double z, double r = 1.0)
    {
        auto* c = new SkinsolidCurve(ENT_CIRCLE);
        c->centre = Pt3D(0, 0, z), c->normal = Pt3D(0, 0, 1), c->xAxis = Pt3D(1, 0, 0), c->radius = r;
        c->start = 0, c->end = 360, c->sweep = 360;
        curve(c);
        c->Regen();
        return c;
    }
    EntData* openLine(const Pt3D& a, const Pt3D& b)
    {
        auto* c = new SkinsolidCurve(ENT_LINE);
        c->points({a, b});
        curve(c);
        c->Regen();
        return c;
    }

    // One surface entity per face.
    std::vector<KOps2Entity*> surfaces(const std::vector<TopoDS_Face>& faces)
    {
        std::vector<KOps2Entity*> out;
        for (const TopoDS_Face& f : faces)
            out.push_back(surface(f));
        return out;
    }
    // A closed solid sewn from planar faces.
    static TopoDS_Shape sewnSolid(const std::vector<TopoDS_Face>& faces)
    {
        BRepBuilderAPI_Sewing sewing(1e-6);
        for (const TopoDS_Face& f : faces)
            sewing.Add(f);
        sewing.Perform();
        TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewing.SewedShape())).Solid();
        BRepLib::OrientClosedSolid(solid);
        return solid;
    }

    // A closed body that passes the kernel's check, of the volume.
    static void expectClosedSolid(const EntData* e, double volume, double tolerance = 1e-6)
    {
        BODY* b = bodyOf(e);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(GEI_ClosedBody(b, 0), 1);
        EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(b)).IsValid());
        EXPECT_NEAR(volumeOf(b), volume, tolerance);
    }
    static long faceIdNear(BODY* body, const Pt3D& point) { return faceIdNearPoint(body, point); }
    // The id of the first face of the surface type, -1 when none.
    static long faceIdOfType(BODY* body, GeomAbs_SurfaceType type)
    {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        for (FACE* face : faces)
            if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType() == type)
                return GEI_GetId(face);
        return -1;
    }
    static void expectOptionsBack()
    {
        EXPECT_EQ(KERNEL_IntOption("lop_repair_self_int"), 0);
        EXPECT_EQ(KERNEL_IntOption("lop_check_invert"), 1);
    }
    static std::vector<gp_Pnt> vertexPoints(BODY* body)
    {
        std::vector<VERTEX*> vertices;
        api_get_vertices(body, vertices);
        std::vector<gp_Pnt> out;
        for (VERTEX* v : vertices)
            out.push_back(KERNEL_Pnt(KERNEL_VertexPoint(v)));
        return out;
    }
    // The index of the body's vertex at the point, -1 when none.
    static long vertexIndexAt(BODY* body, const gp_Pnt& p)
    {
        std::vector<gp_Pnt> points = vertexPoints(body);
        for (size_t i = 0; i < points.size(); i++)
            if (points[i].Distance(p) < 1e-9)
                return static_cast<long>(i);
        return -1;
    }
};
