// Shared pieces of the tests of profile solids, cut-outs and add-ons, and
// holes and bosses: the feature records of kops2_support.h with a stored
// direction, topology ids and hole fields written back, and faces, boxes
// and location points.
#pragma once

#include <BRepBuilderAPI_MakePolygon.hxx>

#include "kops2_support.h"

// The hole and boss fields of a feature.
struct KOps3HoleRecord {
    bool isHole = false;
    KernelHoleData data;
    int clues = 0;  // times the feature clues were attached
};

inline std::map<const EntData*, KOps3HoleRecord>& kops3HoleRecords()
{
    static std::map<const EntData*, KOps3HoleRecord> records;
    return records;
}

class KOps3Test : public KOps2Test {
protected:
    void SetUp() override
    {
        KOps2Test::SetUp();
        kops3HoleRecords().clear();
        KernelFeatureFields& f = KERNEL_FeatureFields();
        f.setDirection = [](EntData* e, const Pt3D& d) {
            if (auto it = kops2Records().find(e); it != kops2Records().end())
                it->second.direction = d;
        };
        f.setTopologyId = [](EntData* e, short which, long id) {
            if (auto it = kops2Records().find(e); it != kops2Records().end() && (which == 0 || which == 1))
                it->second.ids[which] = id;
        };
        f.holeData = [](EntData* e, KernelHoleData* d) {
            auto it = kops3HoleRecords().find(e);
            if (it == kops3HoleRecords().end() || !it->second.isHole)
                return false;
            *d = it->second.data;
            return true;
        };
        f.setHoleLocation = [](EntData* e, long id, double u, double v) {
            if (auto it = kops3HoleRecords().find(e); it != kops3HoleRecords().end())
                it->second.data.faceId = id, it->second.data.u = u, it->second.data.v = v;
        };
        f.attachFeatureClues = [](EntData* e) {
            if (auto it = kops3HoleRecords().find(e); it != kops3HoleRecords().end())
                ++it->second.clues;
        };
    }
    void TearDown() override
    {
        kops3HoleRecords().clear();
        KOps2Test::TearDown();
    }

    // A feature solid without a body, with hole fields.
    KOps2Entity* holeFeature(short subType, double radius, double depth)
    {
        KOps2Entity* e = empty();
        KOps3HoleRecord& r = kops3HoleRecords()[e];
        r.isHole = true;
        r.data.subType = subType;
        r.data.radius = radius;
        r.data.depth = depth;
        return e;
    }
    static KernelHoleData& holeOf(EntData* e) { return kops3HoleRecords()[e].data; }

    // A point entity at p (its first defining point), owned by the test.
    EntData* point(const Pt3D& p)
    {
        auto* e = own(new KOps2Entity(ENT_POINT));
        e->AssignPts(&p, 1);
        return e;
    }

    // A rectangle face from (x0, y0) to (x1, y1) in the plane z = 0, looking up.
    static TopoDS_Shape rectangle(double x0, double y0, double x1, double y1)
    {
        BRepBuilderAPI_MakePolygon polygon(gp_Pnt(x0, y0, 0), gp_Pnt(x1, y0, 0), gp_Pnt(x1, y1, 0), gp_Pnt(x0, y1, 0),
                                           Standard_True);
        return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Shape();
    }
    // The face ids of an entity's body, sorted.
    static std::vector<long> faceIdsOf(const EntData* e)
    {
        std::vector<long> ids;
        std::vector<FACE*> faces;
        api_get_faces(bodyOf(e), faces);
        for (FACE* f : faces)
            ids.push_back(GEI_GetId(f));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};
