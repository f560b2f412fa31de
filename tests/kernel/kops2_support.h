// Shared pieces of the tests of booleans, plane splits, sweeps and imprints:
// solids and surfaces as plain records behind the feature field table, OCCT
// shapes given to entities, and volumes and areas measured independently.
#pragma once

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GProp_GProps.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "curve_doubles.h"
#include "kernel/operation_shapes.h"
#include "made_curves.h"

// The fields of one solid or surface.
struct KOps2Record {
    Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0};
    std::vector<double> parameters;
    // Slots 0 to 3 are the full range. The value and setValue entries repeat the 4 in their bounds
    // checks, so the array and both checks have to change together.
    short values[4] = {0, 0, 0, 0};
    Pt3D direction{0, 0, 1};
    long ids[2] = {-1, -1};
    bool isSurface = false;
    KernelSurfaceBlock block;
    bool isPlane = false;
    Pt3D planePoint, planeNormal{0, 0, 1};
    bool hasExtrusion = false;
    KernelExtrusionData extrusion;
    bool hasPathSweep = false;
    KernelPathSweepData pathSweep;
};

inline std::map<const EntData*, KOps2Record>& kops2Records()
{
    // Keyed by address and built on first use. The table is shared by the whole test program, so
    // an entry lasts until its entity's destructor erases it.
    static std::map<const EntData*, KOps2Record> records;
    return records;
}

// A solid, surface or plane entity with a record of its fields.
struct KOps2Entity : TestEntity {
    explicit KOps2Entity(EntType type) : TestEntity(type)
    {
        // The subscript creates the record here, with the default frame, ids of -1 and no
        // parameters; the two flags then decide whether surfaceBlock and planeData answer for this
        // entity.
        KOps2Record& r = kops2Records()[this];
        r.isSurface = type == ENT_FREEFORM_SURFACE;
        r.isPlane = type == ENT_SURFACE;
    }
    // Without the erase, an entity later allocated at the same address would start with this one's
    // fields.
    ~KOps2Entity() override { kops2Records().erase(this); }
    KOps2Record& record() { return kops2Records()[this]; }
};

inline void installKOps2Fields()
{
    KernelFeatureFields& f = KERNEL_FeatureFields();
    // Being static, the pointer can be used by the lambdas below without a capture, which keeps
    // them convertible to plain function pointers. It looks up without inserting, so asking about
    // an entity that has no record yields the default answer and leaves the table as it was.
    static KOps2Record* (*find)(EntData*) = [](EntData* e) -> KOps2Record* {
        auto it = kops2Records().find(e);
        return it == kops2Records().end() ? nullptr : &it->second;
    };
    f.frame = [](EntData* e, Pt3D* x, Pt3D* y) {
        KOps2Record* r = find(e);
        if (!r)
            return false;
        *x = r->xAxis, *y = r->yAxis;
        return true;
    };
    f.parameter = [](EntData* e, short i) {
        KOps2Record* r = find(e);
        return r && i >= 0 && size_t(i) < r->parameters.size() ? r->parameters[size_t(i)] : 0.0;
    };
    // Writing past the end grows the list and fills the gap with zeros: setting index 3 of an
    // empty list leaves 0, 0, 0, v. A negative index is ignored.
    f.setParameter = [](EntData* e, short i, double v) {
        if (KOps2Record* r = find(e); r && i >= 0) {
            if (r->parameters.size() <= size_t(i))
                r->parameters.resize(size_t(i) + 1);
            r->parameters[size_t(i)] = v;
        }
    };
    f.value = [](EntData* e, short slot) -> short {
        KOps2Record* r = find(e);
        return r && slot >= 0 && slot < 4 ? r->values[slot] : 0;
    };
    f.setValue = [](EntData* e, short slot, short v) {
        if (KOps2Record* r = find(e); r && slot >= 0 && slot < 4)
            r->values[slot] = v;
    };
    f.direction = [](EntData* e) {
        KOps2Record* r = find(e);
        return r ? r->direction : Pt3D(0, 0, 1);
    };
    f.topologyId = [](EntData* e, short which) -> long {
        KOps2Record* r = find(e);
        return r && (which == 0 || which == 1) ? r->ids[which] : -1;
    };
    // Hands out the record's own block, not a copy, so whatever the caller writes shows up in
    // record().block. The pointer is valid only while the entity lives.
    f.surfaceBlock = [](EntData* e) -> KernelSurfaceBlock* {
        KOps2Record* r = find(e);
        return r && r->isSurface ? &r->block : nullptr;
    };
    f.changeDirection = [](EntData* e) {
        if (KOps2Record* r = find(e))
            r->block.reversed = !r->block.reversed;
    };
    // On false the outputs are left untouched, so a caller must test the result before reading
    // them. The extrusion and path sweep entries below behave alike.
    f.planeData = [](EntData* e, Pt3D* p, Pt3D* n) {
        KOps2Record* r = find(e);
        if (!r || !r->isPlane)
            return false;
        *p = r->planePoint, *n = r->planeNormal;
        return true;
    };
    f.extrusionData = [](EntData* e, KernelExtrusionData* d) {
        KOps2Record* r = find(e);
        if (!r || !r->hasExtrusion)
            return false;
        *d = r->extrusion;
        return true;
    };
    f.pathSweepData = [](EntData* e, KernelPathSweepData* d) {
        KOps2Record* r = find(e);
        if (!r || !r->hasPathSweep)
            return false;
        *d = r->pathSweep;
        return true;
    };
}

// Curve doubles and makers, the field table, and alerts counted.
class KOps2Test : public CurveTest, protected KernelMeasures {
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        installKOps2Fields();
        // The counter is a function static that outlives each test, so it is zeroed here for the
        // tests to compare exact counts.
        alerts() = 0;
        // Counts the alert and answers 1. The lambda has no capture and reaches the counter
        // through the static alerts().
        KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return ++alerts(), 1; };
    }
    void TearDown() override
    {
        KERNEL_FeatureFields() = KernelFeatureFields{};
        CurveTest::TearDown();
    }
    static int& alerts()
    {
        static int n = 0;
        return n;
    }

    // A solid entity over an OCCT shape, with fresh ids.
    KOps2Entity* solid(const TopoDS_Shape& shape)
    {
        auto* e = own(new KOps2Entity(ENT_SOLID));
        GEI_AssignBody(e, KERNEL_MakeBody(shape), 0);
        return e;
    }
    KOps2Entity* surface(const TopoDS_Shape& shape)
    {
        auto* e = own(new KOps2Entity(ENT_FREEFORM_SURFACE));
        GEI_AssignBody(e, KERNEL_MakeBody(shape), 0);
        return e;
    }
    KOps2Entity* empty(EntType type = ENT_SOLID) { return own(new KOps2Entity(type)); }
    // Takes ownership at once, before a body is assigned, so the fixture deletes the entity even
    // if a later step of the test gives up.
    KOps2Entity* own(KOps2Entity* e)
    {
        m_entities.emplace_back(e);
        return e;
    }
    EntData* curve(EntData* c) { return m_curves.add(c); }

    static double areaOf(ENTITY* body)
    {
        // Stays -1 if the call writes nothing, which no real area can equal.
        double a = -1;
        GEI_GetSurfaceArea(body, &a);
        return a;
    }
    static TopoDS_Shape box(double x0, double y0, double z0, double dx, double dy, double dz)
    {
        return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), dx, dy, dz).Shape();
    }
    // The bodies of a result list, owned by the test from then on.
    std::vector<BODY*> takeBodies(qozList& list)
    {
        std::vector<BODY*> out;
        for (long i = 0; i < list.Count(); i++) {
            // The cast is unchecked, so the list may hold nothing but bodies. Taking the same list
            // twice would give each body two owners and delete it twice.
            out.push_back(static_cast<BODY*>(list.Data(i)));
            m_bodies.emplace_back(out.back());
        }
        return out;
    }

    // Members are destroyed in reverse order of declaration: taken bodies first, then entities,
    // then these curves, so the curves outlive the entities built from them.
    MadeCurves m_curves;

private:
    std::vector<std::unique_ptr<KOps2Entity>> m_entities;
    std::vector<std::unique_ptr<BODY>> m_bodies;
};
