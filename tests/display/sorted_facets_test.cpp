// The painting of the depth-sorted triangles of vector output: each
// triangle's colour is the software surface shading of its normal under
// the collected display lights, as the EPS file receives it.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "display/display_lights.h"
#include "display/drawing_outputs.h"
#include "display/entity_facets.h"
#include "display/sorted_facets.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"

namespace {

// The hooks set in SetUp capture nothing, so the square they hand out, the lights they report and
// the colours they record are kept at namespace scope.
FaceListClass gSquare;
std::vector<DisplayLight> gLights;
std::vector<RGB8> gPainted;

class PaintedEntity : public EntData {
public:
    explicit PaintedEntity(RGB8 c) : m_colour(c) { m_flags.SetType(ENT_SOLID); }
    RGB8 Color() const override { return m_colour; }

private:
    RGB8 m_colour;
};

DisplayLight ambient(double intensity)
{
    DisplayLight l;
    l.kind = 4;
    l.intensity = intensity;
    return l;
}

class SortedFacetPainting : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals = new GlobalClass;
        globals->epsOutput = 1;
        view.MakeView(3, 0);  // looking down the z axis
        view.SetWinLimits(0, 0, 100, 100);
        view.UpdateExtents(Pt3D(0, 0, -100), Pt3D(100, 100, 100));
        curview = &view;
        savedList = thelist;
        thelist = &doc;
        // A small square facing the eye.
        gSquare.DeleteAll();
        // The square outlives each test, so it is emptied and started again before its corners are
        // added.
        gSquare.Init(1, 0, 0, 0);
        // The corners run counter-clockwise as seen from +z, in agreement with the normal (0, 0,
        // 1), and lie well inside the 0 to 100 extents of the view.
        for (const Pt3D& p : {Pt3D(40, 40, 0), Pt3D(44, 40, 0), Pt3D(44, 44, 0), Pt3D(40, 44, 0)})
            gSquare.AddVertex(1, p.x, p.y, p.z);
        const DPt3D up(0, 0, 1);
        gSquare.AddNormal(1, &up);
        gSquare.AddFacet(1, 0, 1, 2, 3, 0, 0, 0, 0);
        // Both facet hooks ignore which entity they are asked about: each one is a solid with the
        // same square, so the cases differ only in colour and lights.
        RND_FacetHooks().kind = [](EntData*) -> short { return kFacetSolid; };
        RND_FacetHooks().faceList = [](EntData*) { return &gSquare; };
        // Copies the current contents of gLights on every request, so a case changes the lighting
        // by assigning the vector, without installing the hook again.
        DSP_LightHooks().documentLights = [](std::vector<DisplayLight>* out) { *out = gLights; };
        // Takes the place of the EPS writer: the colour is recorded and the corner coordinates are
        // dropped.
        DSP_FormatHooks().psTriangle = [](RGB8 c, double, double, double, double, double, double) {
            gPainted.push_back(c);
        };
        gPainted.clear();
    }
    void TearDown() override
    {
        // The list owns the entities made with new in the test, and they are freed while thelist
        // and globals are still in place.
        doc.FreeList(1);
        thelist = savedList;
        curview = nullptr;
        RND_FacetHooks() = FacetDrawHooks{};
        DSP_LightHooks() = DisplayLightHooks{};
        DSP_FormatHooks() = DrawingFormatHooks{};
        DSP_UseLights({}, 0, false);
        delete globals;
        globals = nullptr;
    }
    ViewClass view;
    EntListClass doc;
    EntListClass* savedList = nullptr;
};

} // namespace

TEST_F(SortedFacetPainting, TrianglesTakeTheSurfaceShadingOfTheCollectedLights)
{
    struct Case {
        const char* what;
        std::vector<DisplayLight> lights;
        RGB8 colour, painted;
    };
    // In the first case (0.2 + 0.008) x 255 is 53.04, stored as 53, and blue stays 0. In the last,
    // 200 lit tenfold passes 255 in all three components and gives 229, whereas blue saturated
    // alone keeps its full 255.
    const Case cases[] = {
        // 0.2 of light and the surface's own 0.008 of yellow.
        {"white ambient 0.2 on yellow", {ambient(0.2)}, {255, 255, 0}, {53, 53, 0}},
        // Saturated white stays a light grey, never the paper's white.
        {"lights that saturate blue alone", {ambient(10.0)}, {0, 0, 255}, {0, 0, 255}},
        {"lights that saturate every component", {ambient(10.0)}, {200, 200, 200}, {229, 229, 229}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gLights = c.lights;
        gPainted.clear();
        // Removes the entity of the case before, so that every recorded colour belongs to this
        // case.
        doc.FreeList(1);
        doc.Insert(new PaintedEntity(c.colour));
        RND_PaintSortedFacets(5);
        // Without this check a run that paints nothing would pass, as the loop below would have
        // nothing to compare.
        ASSERT_FALSE(gPainted.empty());
        for (const RGB8& p : gPainted) {
            EXPECT_EQ(int(p.red), int(c.painted.red));
            EXPECT_EQ(int(p.green), int(c.painted.green));
            EXPECT_EQ(int(p.blue), int(c.painted.blue));
        }
    }
}
