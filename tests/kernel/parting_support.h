// Shared pieces of the tests of parting lines, lips and ribs: the local
// feature records of the face operations' tests, lip and rib records behind
// the field table, the shipped strings file, and shape measures.
#pragma once

#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>

#include <map>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "kops4_support.h"

// Gives the parting, lip and rib tests their feature data, message capture and shape measures. A
// test builds an entity through a feature helper; lip and rib helpers store a copy of the data in
// a static map keyed by the entity's address, and the callbacks installed in SetUp read it back
// when the kernel asks for fields. Alerts are collected in static lists, while curves belong to
// the fixture. SetUp must therefore run before any helper, and TearDown empties the map and the
// curves.
struct PartingRecord {
    bool hasLip = false;
    KernelLipData lip;
    bool hasRib = false;
    KernelRibData rib;
};

// The map outlives a test, so it is cleared on both sides of one: a later entity at a reused
// address would otherwise inherit an old record.
inline std::map<const EntData*, PartingRecord>& partingRecords()
{
    static std::map<const EntData*, PartingRecord> records;
    return records;
}

class PartingTest : public KOps4Test {
protected:
    void SetUp() override
    {
        KOps4Test::SetUp();
        partingRecords().clear();
        KernelFeatureFields& f = KERNEL_FeatureFields();
        // Without a capture the callback can reach only static state. An entity with no lip record
        // gets false and leaves the output untouched.
        f.lipData = [](EntData* e, KernelLipData* d) {
            auto it = partingRecords().find(e);
            if (it == partingRecords().end() || !it->second.hasLip)
                return false;
            *d = it->second.lip;
            return true;
        };
        f.ribData = [](EntData* e, KernelRibData* d) {
            auto it = partingRecords().find(e);
            if (it == partingRecords().end() || !it->second.hasRib)
                return false;
            *d = it->second.rib;
            return true;
        };
        // A failed load ends SetUp here, before the string and alert callbacks are set, and the
        // test body is not run.
        ASSERT_TRUE(shipped().LoadFile(KESTRO_SHIPPED_STRINGS));
        KERNEL_Upcalls().string = [](short n) -> const char* {
            const char* text = shipped().Str(static_cast<unsigned>(n));
            return text && *text ? text : nullptr;
        };
        alertTitles().clear();
        KERNEL_Upcalls().alert = [](short, const char* text, const char* title) -> short {
            // Each alert adds one text and one title, null becoming empty, so an index names the
            // same alert in both lists.
            alertTexts().emplace_back(text ? text : "");
            alertTitles().emplace_back(title ? title : "");
            return 1;
        };
    }
    void TearDown() override
    {
        m_curves.clear();
        partingRecords().clear();
        KOps4Test::TearDown();
    }
    static InternationalString& shipped()
    {
        static InternationalString strings;
        return strings;
    }
    static std::vector<std::string>& alertTitles()
    {
        static std::vector<std::string> titles;
        return titles;
    }

    // A parting-line feature with its draft direction and two angles.
    KOps4Entity* partingFeature(EntData* parent, const Pt3D& direction, double first, double second)
    {
        KOps4Entity* e = feature(232, LINK_SOLID_PARTINGLINE, {parent});
        e->record().hasLocal = true;
        e->record().local.direction = direction;
        e->record().local.values[0] = first;
        e->record().local.values[1] = second;
        return e;
    }
    KOps4Entity* lipFeature(EntData* parent, const KernelLipData& data)
    {
        KOps4Entity* e = feature(206, LINK_SOLID_LIP, {parent});
        partingRecords()[e].hasLip = true;
        partingRecords()[e].lip = data;
        return e;
    }
    KOps4Entity* ribFeature(EntData* parent, const KernelRibData& data)
    {
        KOps4Entity* e = feature(227, LINK_SOLID_RIB, {parent});
        partingRecords()[e].hasRib = true;
        partingRecords()[e].rib = data;
        return e;
    }
    // Curves owned by the fixture, regenerated, in a pointer list.
    CurveDouble* line(const Pt3D& a, const Pt3D& b)
    {
        m_curves.emplace_back(makeLine(a, b));
        m_curves.back()->Regen();
        return m_curves.back().get();
    }
    CurveDouble* keep(CurveDouble* curve)
    {
        m_curves.emplace_back(curve);
        curve->Regen();
        return curve;
    }
    static void fill(qozList& list, const std::vector<EntData*>& entries)
    {
        // Entries are appended to what the list already holds.
        for (EntData* e : entries)
            list.Add(e);
    }

    // The id of the edge whose middle lies nearest the point.
    static long edgeIdNear(BODY* body, const Pt3D& point)
    {
        std::vector<EDGE*> edges;
        api_get_edges(body, edges);
        long best = -1;
        // A body without edges yields -1. On a tie the first edge stays, since only a smaller
        // distance replaces it. For an edge from x 0 to 8, ask near x 4.
        double bestDistance = 1e300;
        for (EDGE* edge : edges) {
            double d = edgePoint(edge, 0.5).Distance(KERNEL_Pnt(point));
            if (d < bestDistance)
                bestDistance = d, best = GEI_GetId(edge);
        }
        return best;
    }
    // The volume of the part of the body inside the box.
    static double volumeWithin(BODY* body, const TopoDS_Shape& region)
    {
        BRepAlgoAPI_Common common(KERNEL_Shape(body), region);
        std::unique_ptr<BODY> part(KERNEL_MakeBody(common.Shape()));
        return volumeOf(part.get());
    }
    static void expectSoundSolid(BODY* body)
    {
        // This leaves only the helper on null; the calling test goes on.
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(GEI_ClosedBody(body, 0), 1);
        EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(body)).IsValid());
    }

private:
    // Growth moves the owning pointers, not the curves, so pointers handed out stay valid until
    // TearDown.
    std::vector<std::unique_ptr<CurveDouble>> m_curves;
};
