// Shared pieces of the tests of warps and deformations: the warp, deform
// and surface-block fields of plain records behind the field table.
#pragma once

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>

#include <map>

#include "kernel/warp_shapes.h"
#include "kops4_support.h"

// Supplies warp, deform and surface-block values to the kernel from one map keyed by entity
// address. SetUp points three callbacks of KERNEL_FeatureFields() at that map, and a test fills a
// record through fields() before calling the operation. A callback answers only when its has-flag
// is set, so set the flag along with the values.
struct WarpsRecord {
    bool hasWarp = false;
    KernelWarpData warp;
    bool hasDeform = false;
    KernelDeformData deform;
    bool hasBlock = false;
    KernelSurfaceBlock block;
};

inline std::map<const EntData*, WarpsRecord>& warpsRecords()
{
    static std::map<const EntData*, WarpsRecord> records;
    return records;
}

class WarpsTest : public KOps4Test {
protected:
    void SetUp() override
    {
        KOps4Test::SetUp();
        // Keys are bare addresses: a leftover record could match a later entity allocated at the
        // same place.
        warpsRecords().clear();
        KernelFeatureFields& f = KERNEL_FeatureFields();
        f.warpData = [](EntData* e, KernelWarpData* d) {
            // find() rather than fields(), so a lookup adds no record; on false *d stays
            // untouched.
            auto it = warpsRecords().find(e);
            if (it == warpsRecords().end() || !it->second.hasWarp)
                return false;
            *d = it->second.warp;
            return true;
        };
        f.deformData = [](EntData* e, KernelDeformData* d) {
            auto it = warpsRecords().find(e);
            if (it == warpsRecords().end() || !it->second.hasDeform)
                return false;
            *d = it->second.deform;
            return true;
        };
        // Hands out the record's own block, not a copy, so writes through the pointer stay in the
        // map.
        f.surfaceBlock = [](EntData* e) -> KernelSurfaceBlock* {
            auto it = warpsRecords().find(e);
            return it == warpsRecords().end() || !it->second.hasBlock ? nullptr : &it->second.block;
        };
    }
    void TearDown() override
    {
        KOps4Test::TearDown();
        warpsRecords().clear();
    }
    // The first call for an entity creates its record with all flags false; the reference holds
    // until the map is cleared.
    static WarpsRecord& fields(EntData* e) { return warpsRecords()[e]; }
    // A warp feature of the sub-type with its definition points and values.
    KOps4Entity* warpFeature(unsigned char subType, std::vector<Pt3D> points, const KernelWarpData& data)
    {
        KOps4Entity* e = entity(ENT_SOLID, subType);
        e->AssignPts(points.data(), static_cast<long>(points.size()));
        fields(e).hasWarp = true;
        fields(e).warp = data;
        return e;
    }
    static std::vector<gp_Pnt> vertexPoints(BODY* body)
    {
        std::vector<gp_Pnt> out;
        // The map drops repeats, so a box's corner, met through several edges, counts once: 8
        // points.
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(KERNEL_Shape(body), TopAbs_VERTEX, vertices);
        for (int i = 1; i <= vertices.Extent(); i++)
            out.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
        return out;
    }
    static bool validClosed(BODY* body)
    {
        return body != nullptr && GEI_CheckEntity(body) == 1 && GEI_ClosedBody(body, 0) == 1;
    }
};
