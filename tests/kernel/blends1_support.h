// Shared pieces of the blend tests: blend features as plain records behind
// the feature field table, linked to the solids they blend, and the
// measures of a fillet (its contact lines) taken from the result's shape.
#pragma once

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <BRep_Tool.hxx>

#include <map>
#include <string>

#include "base/international_strings.h"

#include "entities/core/links.h"
#include "kernel/occt_body.h"
#include "kops2_support.h"

inline std::map<const EntData*, KernelBlendData>& blends1Records()
{
    static std::map<const EntData*, KernelBlendData> records;
    return records;
}

class Blends1Test : public KOps2Test {
protected:
    void SetUp() override
    {
        KOps2Test::SetUp();
        blends1Records().clear();
        KERNEL_FeatureFields().blendData = [](EntData* e, KernelBlendData* d) {
            auto it = blends1Records().find(e);
            if (it == blends1Records().end())
                return false;
            *d = it->second;
            return true;
        };
    }
    void TearDown() override
    {
        blends1Records().clear();
        KOps2Test::TearDown();
    }

    // A box [0, size]^3 as a solid with fresh ids.
    KOps2Entity* box(double size = 10) { return solid(BRepPrimAPI_MakeBox(size, size, size).Shape()); }

    // A blend feature of the sub-type over the parent (link kind 53).
    KOps2Entity* feature(EntData* parent, unsigned char subType, EntData* second = nullptr)
    {
        KOps2Entity* f = empty();
        f->m_flags.SetSubType(subType);
        LINK_AddPCLink(parent, f, LINK_SOLID_FILLET, 1, LINK_CLASS_ORDINARY);
        if (second)
            LINK_AddPCLink(second, f, LINK_SOLID_FILLET, 2, LINK_CLASS_ORDINARY);
        blends1Records()[f] = KernelBlendData{};
        return f;
    }
    static KernelBlendData& data(EntData* f) { return blends1Records()[f]; }

    // The kernel's numbered texts from the shipped strings file, and the
    // alerts' texts kept.
    static InternationalString& shipped()
    {
        static InternationalString strings;
        return strings;
    }
    static std::vector<std::string>& alertTexts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    void useShippedStrings()
    {
        ASSERT_TRUE(shipped().LoadFile(KESTRO_SHIPPED_STRINGS));
        KERNEL_Upcalls().string = [](short n) -> const char* {
            const char* text = shipped().Str(static_cast<unsigned>(n));
            return text && *text ? text : nullptr;
        };
        alertTexts().clear();
        KERNEL_Upcalls().alert = [](short, const char* text, const char*) -> short {
            alertTexts().emplace_back(text ? text : "");
            return ++alerts(), 1;
        };
    }
    // True when an alert showed the shipped string of the number.
    static bool alerted(short number)
    {
        const char* text = shipped().Str(static_cast<unsigned>(number));
        if (text == nullptr || *text == 0)
            return false;
        for (const std::string& a : alertTexts())
            if (a.find(text) != std::string::npos)
                return true;
        return false;
    }
    // A solid prism of the outline in z = 0, `height` tall.
    static TopoDS_Shape prism(std::initializer_list<gp_Pnt> outline, double height = 10)
    {
        BRepBuilderAPI_MakePolygon polygon;
        for (const gp_Pnt& p : outline)
            polygon.Add(p);
        polygon.Close();
        return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(polygon.Wire()).Face(), gp_Vec(0, 0, height)).Shape();
    }

    // The edge of the box's body between the points (its two ends).
    static EDGE* edgeBetween(EntData* solid, const gp_Pnt& a, const gp_Pnt& b)
    {
        std::vector<EDGE*> edges;
        api_get_edges(bodyOf(solid), edges);
        for (EDGE* e : edges) {
            gp_Pnt s = edgePoint(e, 0), t = edgePoint(e, 1);
            if ((s.Distance(a) < 1e-7 && t.Distance(b) < 1e-7) || (s.Distance(b) < 1e-7 && t.Distance(a) < 1e-7))
                return e;
        }
        return nullptr;
    }
    // An edge record: the edge's id and its two faces, with a value.
    static KernelBlendRecord edgeRecord(EDGE* edge, double value, double value2 = 0, short chain = 0)
    {
        KernelBlendRecord r;
        r.id = GEI_GetId(edge);
        FacesFromEdge(edge, &r.face1, &r.face2);
        r.value1 = value;
        r.value2 = value2;
        r.chain = chain;
        return r;
    }
    static KernelBlendRecord pointRecord(EDGE* edge, double radius, double position)
    {
        KernelBlendRecord r;
        r.pointEdgeId = GEI_GetId(edge);
        r.pointRadius = radius;
        r.pointPosition = position;
        return r;
    }

    // The vertices of the result's section by the plane.
    static std::vector<gp_Pnt> sectionPoints(EntData* solid, const gp_Pnt& origin, const gp_Dir& normal)
    {
        std::vector<gp_Pnt> points;
        BRepAlgoAPI_Section section(KERNEL_Shape(bodyOf(solid)), gp_Pln(origin, normal));
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(section.Shape(), TopAbs_VERTEX, vertices);
        for (int i = 1; i <= vertices.Extent(); i++)
            points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
        return points;
    }
    // The fillet's radius at x on the box's top front edge (y = 0, z = size),
    // or its top back edge (y = size): the distance of its contact line on
    // the top face from the edge.
    static double topRadius(EntData* solid, double x, bool back, double size)
    {
        double r = 1e9;
        for (const gp_Pnt& p : sectionPoints(solid, gp_Pnt(x, 0, 0), gp_Dir(1, 0, 0)))
            if (std::fabs(p.Z() - size) < 1e-6)
                r = std::min(r, back ? size - p.Y() : p.Y());
        return r;
    }
    static double topFrontRadius(EntData* solid, double x, double size = 10) { return topRadius(solid, x, false, size); }
    static double topBackRadius(EntData* solid, double x, double size = 10) { return topRadius(solid, x, true, size); }
    // The share of the volume one fillet of radius r takes off a straight
    // edge of length l between perpendicular faces.
    static double filletLoss(double r, double l) { return l * r * r * (1 - M_PI / 4); }
};
