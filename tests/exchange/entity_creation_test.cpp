// The entity-creation functions of the format readers: their refusals of
// degenerate input, the cleaning of symbol placements, the text, pen and
// layer setters, ownership of refused entities and unknown handles, and
// the hand-over of an exchange list to the document.
#include "exchange/entity_creation.h"

#include <cmath>
#include <limits>
#include <string>

#include "annotation/symbol.h"
#include "annotation/text.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/construction_line_dialog.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/surfaces/mesh.h"
#include "render/light.h"
#include "exchange_fixture.h"

using namespace exchange_testing;

namespace {

// Adds the point entity's kind to what the base fixture sets up, so the tests here can create
// points beside the other entities.
class EntityCreationTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so control comes back
        // here even when the setup failed. The check keeps the point kind from being installed on
        // a half-built fixture.
        ExchangeTest::SetUp();
        if (HasFatalFailure()) return;
        POINT_InstallKind();
    }
};

TEST_F(EntityCreationTest, PointsTooFarOutOrNotANumberAreRefusedAndNearOnesMade)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limit lies between the first and last case: 5e8 on two axes is refused (length about
    // 7.07e8), 3e8 on three is accepted (about 5.2e8). NaN compares false with every bound, so a
    // plain "too large" test would let it through; it is tried in x and in z.
    struct Case {
        Pt3D at;
        int status;
    } cases[] = {{{5e8, 5e8, 0}, -1}, {{nan, 0, 0}, -1}, {{0, 0, nan}, -1}, {{3e8, 3e8, 3e8}, 0}};
    for (const Case& c : cases) {
        PointClass* point = nullptr;
        EXPECT_EQ(kx_Point(c.at, &point), c.status);
        // The out pointer must be filled exactly when the status is 0. The delete then needs no
        // condition, since deleting null does nothing.
        EXPECT_EQ(point != nullptr, c.status == 0);
        delete point;
    }
}

TEST_F(EntityCreationTest, CirclesAndArcsShareTheRadiusBounds)
{
    // Radii below, at and under zero and far too large are refused by both functions, and the
    // shared pointer must still be null after the pair. The lower bound lies between 1e-14,
    // refused here, and 1e-13, accepted below.
    for (double r : {1e-14, 0.0, -1.0, 1e16}) {
        CircleClass* c = nullptr;
        EXPECT_EQ(kx_Circle(Pt3D(0, 0, 0), r, &c), -1) << r;
        EXPECT_EQ(kx_Arc(Pt3D(0, 0, 0), r, 0, 1, &c), -1) << r;
        EXPECT_EQ(c, nullptr);
    }
    CircleClass* circle = nullptr;
    ASSERT_EQ(kx_Circle(Pt3D(1, 2, 0), 1e-13, &circle), 0);
    EXPECT_EQ(circle->m_flags.subType, 2);
    delete circle;
    CircleClass* arc = nullptr;
    ASSERT_EQ(kx_Arc(Pt3D(0, 0, 0), 2.0, 0, M_PI / 2, &arc), 0);
    // kx_Arc takes its angles in radians while the entity reports degrees: a sweep of 0 to pi/2
    // reads back as 90.
    EXPECT_NEAR(arc->EndAngle() - arc->StartAngle(), 90.0, 1e-9);
    delete arc;
}

TEST_F(EntityCreationTest, AMeshOfFourCornersIsATriangleWhenTheLastMeetsTheFirstAndNothingWhenFlat)
{
    MeshClass* mesh = nullptr;
    // The fourth corner repeats the first, so one facet of three vertices results, with -1 in the
    // unused fourth index.
    ASSERT_EQ(kx_Mesh(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0), &mesh), 0);
    ASSERT_EQ(mesh->NumFacets(), 1);
    EXPECT_EQ(mesh->Facets()[0].vIndex[3], -1);
    delete mesh;
    // Cleared so that the null check after the refused call proves that call wrote nothing. The
    // four corners there lie on one line and span no area.
    mesh = nullptr;
    EXPECT_EQ(kx_Mesh(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), &mesh), -1);
    EXPECT_EQ(mesh, nullptr);
}

TEST_F(EntityCreationTest, LightsAreMadeOfTheirKindAimedAtTheirTargetInTheirColour)
{
    struct Case {
        Pt3D at, target;
        unsigned char kind;
        double r, g, b;
        RGB8 colour;
    };
    // Colour channels are cut to 0..1, scaled by 255 and truncated, not rounded: 0.5 gives 127.5
    // and so 127, 0.999 gives 254, 2.0 gives 255 and -1.0 gives 0.
    for (const Case& c : {Case{Pt3D(0, 0, 0), Pt3D(0, 0, -2), LIGHT_SPOT, 1.0, 0.5, 0.0, RGB8{255, 127, 0}},
                          Case{Pt3D(3, 4, 5), Pt3D(3, 4, 9), LIGHT_POINT, 2.0, -1.0, 0.999, RGB8{255, 0, 254}},
                          Case{Pt3D(1, 0, 0), Pt3D(1, 7, 0), LIGHT_AMBIENT, 0.2, 0.2, 0.2, RGB8{51, 51, 51}}}) {
        LightClass* light = nullptr;
        ASSERT_EQ(kx_Light(c.at, c.target, c.kind, c.r, c.g, c.b, 0.6, &light), 0);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->m_flags.type, ENT_LIGHT);
        EXPECT_EQ(light->Kind(), c.kind);
        EXPECT_EQ(light->Data().intensity, 0.6);
        EXPECT_EQ(light->Color(), c.colour);
        // The direction is the unit vector from position to target, so the distance drops out: a
        // target 2 below the origin gives (0, 0, -1).
        const Pt3D d = light->Direction(), want = (c.target - c.at).normal();
        EXPECT_NEAR(d.x, want.x, 1e-9);
        EXPECT_NEAR(d.y, want.y, 1e-9);
        EXPECT_NEAR(d.z, want.z, 1e-9);
        EXPECT_NEAR(light->GetPts(0).x, c.at.x, 1e-9);
        delete light;
    }
    EXPECT_EQ(kx_Light(Pt3D(0, 0, 0), Pt3D(0, 0, 1), LIGHT_SPOT, 1, 1, 1, 1, nullptr), -1);
}

TEST_F(EntityCreationTest, AnEllipseFromZeroToZeroIsClosedAndOtherEqualAnglesAreKept)
{
    EllipseClass* e = nullptr;
    // Angles are in degrees here, unlike kx_Arc. The pair 0, 0 becomes a full turn ending at 360,
    // while 90, 90 further down stays an empty sweep; the subtypes differ too, 1 against 6.
    ASSERT_EQ(kx_Ellipse(0, Pt3D(0, 0, 0), Pt3D(2, 0, 0), 0, 0, Pt3D(2, 0, 0), Pt3D(0, 1, 0), &e), 0);
    EXPECT_DOUBLE_EQ(e->EndAngle(), 360.0);
    EXPECT_EQ(e->m_flags.subType, 1);
    delete e;
    ASSERT_EQ(kx_Ellipse(1, Pt3D(0, 0, 0), Pt3D(2, 0, 0), 90, 90, Pt3D(2, 0, 0), Pt3D(0, 1, 0), &e), 0);
    EXPECT_DOUBLE_EQ(e->EndAngle(), 90.0);
    EXPECT_EQ(e->m_flags.subType, 6);
    delete e;
}

TEST_F(EntityCreationTest, SymbolInstancePlacementsAreCleaned)
{
    // A scale of all zeros becomes 1, and a lone zero z comes out as 3 beside a y of 3. Signs move
    // from the scale into the mirror value: 1 for a negative x, 3 when all three are negative. The
    // angle goes in as radians and is kept as degrees from 0 up, so -pi/2 reads 270.
    struct Case {
        Pt3D scale;
        double angle;
        Pt3D wantScale;
        unsigned char mirror;
        double rotation;
    } cases[] = {
        {{0, 0, 0}, 0, {1, 1, 1}, 0, 0},
        {{-2, 3, 0}, 0, {2, 3, 3}, 1, 0},
        {{-1, -1, -1}, 0, {1, 1, 1}, 3, 0},
        {{1, 1, 1}, -M_PI / 2, {1, 1, 1}, 0, 270},
    };
    for (const Case& c : cases) {
        SymbolClass* s = nullptr;
        ASSERT_EQ(kx_SymbolInstance("NOBLOCK", Pt3D(1, 2, 0), c.scale, c.angle, &s, 0), 0);
        const SymbolInfo& info = s->Info();
        EXPECT_DOUBLE_EQ(info.scale.x, c.wantScale.x);
        EXPECT_DOUBLE_EQ(info.scale.y, c.wantScale.y);
        EXPECT_DOUBLE_EQ(info.scale.z, c.wantScale.z);
        EXPECT_EQ(info.mirror, c.mirror);
        EXPECT_NEAR(info.rotation.z, c.rotation, 1e-9);
        // An unknown block: the name kept for a later match, no link.
        EXPECT_STREQ(s->SymbolName(), "NOBLOCK");
        EXPECT_EQ(s->Links(), nullptr);
        delete s;
    }
}

TEST_F(EntityCreationTest, LayerAndLineStyleLookUpsAnswerForUnknownNames)
{
    short id = 0;
    EXPECT_EQ(kx_layerId("no such layer", &id), -1);
    LFM_InitTable();
    const double dash[2] = {1, 1};
    // DASHDOT is added ahead of DASH on purpose for the look-up: a match on the leading characters
    // alone would stop at the wrong style.
    LFM_AddFont("DASHDOT", "", 2, dash);
    LFM_AddFont("DASH", "", 2, dash);
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    ASSERT_EQ(kx_ltypeEntity(line, "DASH"), 0);
    char name[32] = {};
    LFM_GetInfo(line->m_flags.pen.GetLineStyle(), name, nullptr);
    EXPECT_STREQ(name, "DASH");
    EXPECT_EQ(kx_ltypeEntity(line, "NO SUCH STYLE"), -1);
    // The refusal is not without effect: the pen is at line style 0 afterwards, so a caller that
    // ignores the -1 has a line without its former DASH.
    EXPECT_EQ(line->m_flags.pen.GetLineStyle(), 0);
    delete line;
}

TEST_F(EntityCreationTest, LayersAreMadeFoundShownAndGivenToEntities)
{
    ASSERT_NE(layerlist, nullptr);
    // The flags after the name are visible, then locked: 0, 1 makes a hidden, locked layer.
    EXPECT_EQ(kx_layerCreate("Imported", 0, 1, 3), 0);
    short id = -1;
    ASSERT_EQ(kx_layerId("Imported", &id), 0);
    EXPECT_FALSE(layerlist->IsVisible(uint16_t(id)));
    EXPECT_TRUE(layerlist->IsLocked(uint16_t(id)));
    // An existing layer is left as it is.
    EXPECT_EQ(kx_layerCreate("Imported", 1, 0, 3), 0);
    EXPECT_FALSE(layerlist->IsVisible(uint16_t(id)));
    // Visibility of an existing layer changes through this call, not through a second create,
    // which also answers 0.
    EXPECT_EQ(kx_layerDisplay("Imported", 1), 0);
    EXPECT_TRUE(layerlist->IsVisible(uint16_t(id)));
    EXPECT_EQ(kx_layerDisplay("no such layer", 1), -1);
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    ASSERT_EQ(kx_layerEntity(line, "Made on the way", 1), 0);
    short made = -1;
    ASSERT_EQ(kx_layerId("Made on the way", &made), 0);
    EXPECT_EQ(line->m_flags.layerId, uint16_t(made));
    // With the last argument 0 an unknown layer is not made. The call still answers 0 and the line
    // keeps its layer, so the status does not tell whether the layer was found.
    ASSERT_EQ(kx_layerEntity(line, "Not made", 0), 0);
    EXPECT_EQ(line->m_flags.layerId, uint16_t(made));
    // This overload assigns a layer by id; the one taking a name looks an id up.
    EXPECT_EQ(kx_layerId(line, id), 0);
    EXPECT_EQ(line->m_flags.layerId, uint16_t(id));
    delete line;
}

TEST_F(EntityCreationTest, TextKeeps254CharactersAndRefusalsLeaveOwnershipWithTheCaller)
{
    TextClass* text = nullptr;
    ASSERT_EQ(kx_Text(Pt3D(0, 0, 0), &text), 0);
    // Overlong text is cut, not refused: 300 characters give status 0 and 254 kept.
    ASSERT_EQ(kx_strText(std::string(300, 'x').c_str(), text), 0);
    EXPECT_EQ(std::string(text->GetText()).size(), 254u);
    delete text;

    long handle = 0;
    ASSERT_EQ(kx_createEntityList(&handle), 0);
    auto* untyped = new entity_testing::TestEntity(ENT_NONE, 0);
    EXPECT_EQ(kx_addEntity(handle, untyped), -1);
    EXPECT_EQ(kx_entityCount(handle), 0);
    delete untyped;  // still the caller's: no double delete below
    EXPECT_EQ(kx_destroyEntityList(handle), 0);
    // Stale and made-up handles are answered, never followed.
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    // The handle was destroyed just above. An unknown handle answers 1, apart from the -1 given
    // for a refused entity, and the line stays the caller's to delete.
    EXPECT_EQ(kx_addEntity(handle, line), 1);
    EXPECT_EQ(kx_addEntity(12345, line), 1);
    EXPECT_EQ(kx_destroyEntityList(12345), 1);
    // The address of a live object that is no list: code that merely cast the handle to a pointer
    // would read a line as a list.
    long madeUp = reinterpret_cast<long>(line);
    EXPECT_EQ(kx_addToCurWindow(&madeUp, 0, 0), 1);
    delete line;
}

TEST_F(EntityCreationTest, ShortPolylinesAndVectorSplinesCreateNothing)
{
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    LineClass* line = nullptr;
    EXPECT_EQ(kx_PolyLine(nullptr, 3, &line), -1);
    EXPECT_EQ(kx_PolyLine(pts, 1, &line), -1);
    EXPECT_EQ(line, nullptr);
    BSplClass* spline = nullptr;
    // Three points, enough for a polyline, are refused here, and the out pointer stays null.
    EXPECT_EQ(kx_VectorSpline(pts, 3, &spline), -1);
    EXPECT_EQ(spline, nullptr);
    LineClass* cline = nullptr;
    EXPECT_EQ(kx_ConstructionLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), nullptr), -1);
    ASSERT_EQ(kx_ConstructionLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &cline), 0);
    EXPECT_EQ(cline->m_flags.subType, LINE_SUBKIND_CONSTRUCTION);
    delete cline;
}

TEST_F(EntityCreationTest, HandOverMarksOwnedEntitiesClearsScratchWordsAndListsViews)
{
    long handle = 0;
    ASSERT_EQ(kx_createEntityList(&handle), 0);
    LineClass *owned = nullptr, *free = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &owned), 0);
    ASSERT_EQ(kx_Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), &free), 0);
    // The two words share the low half, 5, and differ in the high half, 2 against 0. Only the
    // first line ends with ownerKind 1, so the mark comes from the high half, which must be read
    // before the word is cleared.
    owned->m_workWord = 0x00020005;
    free->m_workWord = 0x00000005;
    ViewClass* view = nullptr;
    ASSERT_EQ(kx_View("Imported view", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), &view), 0);
    ASSERT_EQ(kx_addEntity(handle, owned), 0);
    ASSERT_EQ(kx_addEntity(handle, free), 0);
    ASSERT_EQ(kx_addEntity(handle, view), 0);
    const long entities = thelist->Count(), views = viewlist->Count();
    ASSERT_EQ(kx_addToCurWindow(&handle, 1, 1), 0);
    EXPECT_EQ(owned->m_flags.ownerKind, 1);
    EXPECT_EQ(free->m_flags.ownerKind, 0);
    EXPECT_EQ(owned->m_workWord, 0u);
    EXPECT_EQ(free->m_workWord, 0u);
    // Three entities were handed over, but the view goes to the view list, hence two here and one
    // there. The order of adding is kept, so the second line is last.
    EXPECT_EQ(thelist->Count(), entities + 2);
    EXPECT_EQ(viewlist->Count(), views + 1);
    EXPECT_EQ(thelist->GetLastData(), free);
    EXPECT_EQ(kx_entityCount(handle), 0);
    // Nothing of the document is deleted with the list.
    EXPECT_EQ(kx_destroyEntityList(handle), 0);
    EXPECT_EQ(thelist->Count(), entities + 2);
}

TEST_F(EntityCreationTest, GroupMembersAreOwnedOfKindOne)
{
    GroupClass* group = nullptr;
    // A group name of 100 characters is cut to 79 and the group is still made.
    ASSERT_EQ(kx_Group(std::string(100, 'g').c_str(), &group), 0);
    char name[128] = {};
    group->GetName(name, sizeof name);
    EXPECT_EQ(std::string(name).size(), 79u);
    LineClass* line = nullptr;
    ASSERT_EQ(kx_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    ASSERT_EQ(kx_GroupAdd(line, group), 0);
    EXPECT_EQ(line->m_flags.ownerKind, 1);
    // A member also takes over its group's subtype, so both fields must follow when an entity
    // joins.
    EXPECT_EQ(line->m_flags.groupSubType, group->m_flags.subType);
    // Both go into the document's list, so the test does not delete them itself.
    thelist->Insert(group);
    thelist->Insert(line);
}

}  // namespace
