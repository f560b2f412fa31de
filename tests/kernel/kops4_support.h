// Shared pieces of the tests of scaling, local face operations, shells and
// feature arrays: features as plain records behind the field table, their
// parents linked as the regeneration finds them, and alerts recorded.
#pragma once

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "curve_doubles.h"
#include "entities/core/links.h"
#include "kernel/local_operations.h"

// The fields of one feature.
struct KOps4Record {
    // A new record already answers for the frame with the x and y axes; unlike the data below, the
    // frame has no flag that holds it back.
    Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0};
    // -1 is also what the table gives for an entity without a record or an index other than 0 and
    // 1.
    long ids[2] = {-1, -1};
    // While a flag like this is false, its reader returns false and leaves the caller's output
    // untouched.
    bool hasLocal = false;
    KernelLocalOpData local;
    bool hasRecords = false;
    std::vector<KernelFaceRecord> records;
    short multiWall = 0;
    bool hasArray = false;
    KernelArrayData array;
};

// One map for the whole test program, keyed by the entity's address. An entry must go with its
// entity, or a later one at the same address would find old fields.
inline std::map<const EntData*, KOps4Record>& kops4Records()
{
    static std::map<const EntData*, KOps4Record> records;
    return records;
}

struct KOps4Entity : TestEntity {
    explicit KOps4Entity(EntType type, unsigned char subType = 0) : TestEntity(type)
    {
        m_flags.SetSubType(subType);
        // The lookup creates the default record, so the table knows the entity before a test sets
        // a field.
        kops4Records()[this];
    }
    ~KOps4Entity() override
    {
        // Links go while the entity is still whole, so that none is left pointing at it from a
        // parent or child that lives longer.
        LINK_RemoveLinks(this, 0, 0);
        kops4Records().erase(this);
    }
    // The reference stays good while other entities come and go, because a std::map does not move
    // its elements.
    KOps4Record& record() { return kops4Records()[this]; }
};

// Fills the live table with readers that copy out of the records, so a change to a record counts
// from the next kernel call.
inline void installKOps4Fields()
{
    KernelFeatureFields& f = KERNEL_FeatureFields();
    // Static, so that the lambdas below can use it without a capture. It searches with find, not
    // the index operator, so that asking about an unknown entity does not create a record.
    static KOps4Record* (*find)(EntData*) = [](EntData* e) -> KOps4Record* {
        auto it = kops4Records().find(e);
        return it == kops4Records().end() ? nullptr : &it->second;
    };
    f.frame = [](EntData* e, Pt3D* x, Pt3D* y) {
        KOps4Record* r = find(e);
        if (!r)
            return false;
        *x = r->xAxis, *y = r->yAxis;
        return true;
    };
    f.topologyId = [](EntData* e, short which) -> long {
        KOps4Record* r = find(e);
        return r && (which == 0 || which == 1) ? r->ids[which] : -1;
    };
    f.localOpData = [](EntData* e, KernelLocalOpData* d) {
        KOps4Record* r = find(e);
        if (!r || !r->hasLocal)
            return false;
        *d = r->local;
        return true;
    };
    f.faceRecords = [](EntData* e, std::vector<KernelFaceRecord>* out) {
        KOps4Record* r = find(e);
        if (!r || !r->hasRecords)
            return false;
        *out = r->records;
        return true;
    };
    f.multiWallShell = [](EntData* e) -> short {
        KOps4Record* r = find(e);
        // There is no way to report a failure here; an unknown entity reads as 0, the same as the
        // default.
        return r ? r->multiWall : 0;
    };
    f.arrayData = [](EntData* e, KernelArrayData* d) {
        KOps4Record* r = find(e);
        if (!r || !r->hasArray)
            return false;
        *d = r->array;
        return true;
    };
}

// Curve doubles and makers, the field table, and every alert recorded.
class KOps4Test : public CurveTest, protected KernelMeasures {
protected:
    void SetUp() override
    {
        // The base goes first, so that the fields and the alert hook are laid over whatever it
        // sets.
        CurveTest::SetUp();
        installKOps4Fields();
        // The texts are static and outlive a test; without this the counts would carry over.
        alertTexts().clear();
        KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
            // A null text is kept as an empty string, since a std::string cannot be built from
            // null, and the alert still counts.
            alertTexts().emplace_back(text ? text : "");
            return 1;
        };
    }
    void TearDown() override
    {
        // The entities go first: their destructors still remove links and records, which must
        // happen before the base takes its set-up down.
        m_entities.clear();
        KERNEL_FeatureFields() = KernelFeatureFields{};
        CurveTest::TearDown();
    }
    static std::vector<std::string>& alertTexts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static size_t alerts() { return alertTexts().size(); }

    KOps4Entity* solid(const TopoDS_Shape& shape, unsigned char subType = 0)
    {
        KOps4Entity* e = entity(ENT_SOLID, subType);
        GEI_AssignBody(e, KERNEL_MakeBody(shape), 0);
        return e;
    }
    KOps4Entity* surface(const TopoDS_Shape& shape)
    {
        KOps4Entity* e = entity(ENT_FREEFORM_SURFACE);
        GEI_AssignBody(e, KERNEL_MakeBody(shape), 0);
        return e;
    }
    KOps4Entity* entity(EntType type = ENT_SOLID, unsigned char subType = 0)
    {
        // The vector may move its unique_ptrs as it grows, but not the entities, so the pointers
        // handed to tests stay valid until TearDown.
        m_entities.emplace_back(new KOps4Entity(type, subType));
        return m_entities.back().get();
    }
    // A feature of the sub-type with its parents linked by kind, in order.
    KOps4Entity* feature(unsigned char subType, short linkKind, std::vector<EntData*> parents)
    {
        KOps4Entity* e = entity(ENT_SOLID, subType);
        for (EntData* p : parents)
            LINK_AddPCLink(p, e, linkKind, 0, LINK_CLASS_HISTORY);
        return e;
    }

    static TopoDS_Shape box(double x0, double y0, double z0, double dx, double dy, double dz)
    {
        // The last three numbers are sizes, not a far corner: box(3, 3, 3, 4, 4, 4) runs from 3 to
        // 7.
        return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), dx, dy, dz).Shape();
    }
    static Bnd_Box boxOf(BODY* body)
    {
        Bnd_Box b;
        // Neither the triangulation nor the shape's tolerance is used, so the bounds follow the
        // geometry closely enough to compare within 1e-6.
        BRepBndLib::AddOptimal(KERNEL_Shape(body), b, Standard_False, Standard_False);
        return b;
    }
    // The id of the face whose middle lies nearest the point.
    static long faceIdNear(BODY* body, const Pt3D& point) { return faceIdNearPoint(body, point); }
    // The points on the axes of the body's cylindrical faces.
    static std::vector<Pt3D> cylinderCentres(BODY* body)
    {
        std::vector<Pt3D> out;
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        for (FACE* face : faces) {
            BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(face)));
            // Other faces are skipped. The point is the origin of the cylinder's axis, not the
            // middle of the face, and a hole split into two faces gives two points.
            if (s.GetType() == GeomAbs_Cylinder)
                out.push_back(KERNEL_Pt(s.Cylinder().Location().XYZ()));
        }
        return out;
    }
    // Their distances from the z axis.
    static std::vector<double> cylinderAxisDistances(BODY* body)
    {
        std::vector<double> out;
        for (const Pt3D& c : cylinderCentres(body))
            out.push_back(std::hypot(c.x, c.y));
        return out;
    }
    static void expectUniqueIds(BODY* body)
    {
        std::vector<long> ids = faceIds(body);
        // Sorting puts equal ids side by side, where adjacent_find sees them. The count of -1 is
        // separate because a single face without an id would still be unique.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two faces share an id";
        EXPECT_EQ(std::count(ids.begin(), ids.end(), -1L), 0) << "a face has no id";
    }
    // Compares with the fixed default values, so it holds after a success as well as after a
    // failure.
    static void expectOptionsBack()
    {
        EXPECT_EQ(KERNEL_CurrentResolutions().absolute, KERNEL_Resolutions::kAbsolute);
        EXPECT_EQ(KERNEL_IntOption("lop_repair_self_int"), 0);
        EXPECT_EQ(KERNEL_IntOption("lop_check_invert"), 1);
    }

private:
    std::vector<std::unique_ptr<KOps4Entity>> m_entities;
};
