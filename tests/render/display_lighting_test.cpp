// The collection of a document's lights for the display: which lights are
// taken, the default lights and where the default distant light shines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "display/display_lights.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "render/display_lighting.h"
#include "render/light.h"
#include "support/expect_point.h"

namespace {

using testing_support::expectNear;

// Gives v turned about an axis through the origin. The vector is taken by value because
// MAT_MultNormals changes it in place, so the caller's direction stays as it was.
Pt3D turned(Pt3D v, const Pt3D& axis, double degrees)
{
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, degrees, &m);
    MAT_MultNormals(1, &v, m);
    return v;
}

// Puts its own list and view behind the globals thelist and curview, which the light collection
// reads, and puts the earlier ones back afterwards.
class DisplayLighting : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedList = thelist;
        thelist = &doc;
        savedView = curview;
        curview = &view;
        // An oblique view onto the origin from (10, -10, 10).
        setView(Pt3D(10, -10, 10), Pt3D(-1, 1, -1).normal(), Pt3D(1, -1, -2).normal() * -1.0);
    }
    void TearDown() override
    {
        // Frees the lights that add() created, so a test must not delete them itself.
        doc.FreeList(1);
        thelist = savedList;
        curview = savedView;
    }
    void setView(const Pt3D& eye, const Pt3D& norm, const Pt3D& up)
    {
        view.data.eyePt = eye;
        view.data.refPt = Pt3D(0, 0, 0);
        view.data.viewNorm = norm;
        view.data.upPt = up;
    }
    // The list takes the light over; the returned pointer is good until FreeList. The intensity of
    // 0.75 differs from the 0.2 and 1.0 of the default lights.
    LightClass* add(unsigned char kind, const Pt3D& at = Pt3D(0, 0, 5))
    {
        auto* light = new LightClass(kind, at, Pt3D(0, 0, -1), 0.75);
        doc.Insert(light);
        return light;
    }
    // Copies the part of the global table that is in use, so that tests can compare lights and
    // their order in one go.
    std::vector<LightClass*> table() const { return std::vector<LightClass*>(LIGHT_Data, LIGHT_Data + LIGHT_Qty); }

    EntListClass doc;
    EntListClass* savedList = nullptr;
    ViewClass view;
    ViewClass* savedView = nullptr;
};

} // namespace

TEST_F(DisplayLighting, ADocumentWithoutLightsGetsTheDefaultAmbientAndDistantLights)
{
    struct Case {
        const char* what;
        Pt3D eye, norm, up;
        double turn;
    };
    // The turn depends on the view: 15 degrees for the oblique one and 40 when looking straight
    // down. The negative sign gives the side.
    const Case cases[] = {
        {"oblique view", Pt3D(10, -10, 10), Pt3D(-1, 1, -1).normal(), Pt3D(1, -1, -2).normal() * -1.0, -15.0},
        {"top view", Pt3D(0, 0, 50), Pt3D(0, 0, -1), Pt3D(0, 1, 0), -40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view must be set before the lights are collected, because the default distant light
        // takes its place and direction from it.
        setView(c.eye, c.norm, c.up);
        LIGHT_SetLights(0);
        ASSERT_EQ(LIGHT_Qty, 2);
        EXPECT_EQ(LIGHT_Data[0], &LIGHT_DefaultAmbientLight());
        EXPECT_EQ(ambientLightIndex, 0);
        EXPECT_EQ(LIGHT_Data[0]->Data().intensity, 0.2);
        const RGB8 white{255, 255, 255};
        EXPECT_EQ(LIGHT_Data[0]->Color(), white);
        LightClass* distant = LIGHT_Data[1];
        EXPECT_EQ(distant, &LIGHT_DefaultDistantLight());
        EXPECT_EQ(distant->Kind(), LIGHT_DISTANT);
        EXPECT_EQ(distant->Data().intensity, 1.0);
        expectNear(distant->GetPts(0), c.eye);
        expectNear(distant->Direction(), turned(c.norm, c.up, c.turn));
        // Up is square to the view: the light leaves the viewing direction
        // by the whole angle, sideways.
        const Pt3D d = distant->Direction();
        // The arc cosine of the product of two unit vectors gives the angle without its sign,
        // hence 15 or 40. It checks the size of the turn without the help of turned().
        EXPECT_NEAR(std::acos(d.x * c.norm.x + d.y * c.norm.y + d.z * c.norm.z) * 180 / M_PI, -c.turn, 1e-9);
        EXPECT_NEAR(d.x * c.up.x + d.y * c.up.y + d.z * c.up.z, 0.0, 1e-12);
        // The display keeps the same two lights.
        ASSERT_EQ(DSP_CollectedLights().size(), 2u);
        // The display numbers its kinds itself; the ambient light is kind 4 there.
        EXPECT_EQ(DSP_CollectedLights()[0].kind, 4);
        EXPECT_NEAR(DSP_CollectedLights()[0].intensity, 0.2, 1e-12);
        expectNear(DSP_CollectedLights()[1].direction, distant->Direction());
    }
}

// An ambient light of the document replaces the default ambient one. A spot, point or area light
// is enough to replace the default distant one.
TEST_F(DisplayLighting, ADefaultLightIsAddedOnlyForTheKindTheDocumentLacks)
{
    struct Case {
        unsigned char kind;
        bool defaultAmbient, defaultDistant;
    };
    for (const Case& c : {Case{LIGHT_AMBIENT, false, true}, Case{LIGHT_SPOT, true, false},
                          Case{LIGHT_POINT, true, false}, Case{LIGHT_AREA, true, false}}) {
        SCOPED_TRACE(int(c.kind));
        doc.FreeList(1);
        // Clears what an earlier collection left, so that the -1 expected when no default ambient
        // light is added cannot be confused with an old index.
        ambientLightIndex = -1;
        LightClass* own = add(c.kind);
        LIGHT_SetLights(0);
        const std::vector<LightClass*> t = table();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0], own);
        EXPECT_EQ(t[1] == &LIGHT_DefaultAmbientLight(), c.defaultAmbient);
        // The default goes behind the document's own light, so it is at index 1.
        EXPECT_EQ(t[1] == &LIGHT_DefaultDistantLight(), c.defaultDistant);
        // The index names the default ambient light only when it was added.
        EXPECT_EQ(ambientLightIndex, c.defaultAmbient ? 1 : -1);
    }
}

TEST_F(DisplayLighting, SwitchedOffHiddenAndDeletedLightsAreLeftOutButAHiddenAmbientLightIsTaken)
{
    LightClass* off = add(LIGHT_SPOT);
    off->EditData().isOn = 0;
    LightClass* hiddenSpot = add(LIGHT_SPOT);
    hiddenSpot->m_flags.shown = 0;
    LightClass* hiddenAmbient = add(LIGHT_AMBIENT);
    hiddenAmbient->m_flags.shown = 0;
    LightClass* deletedAmbient = add(LIGHT_AMBIENT);
    deletedAmbient->SetDeleted(1);
    LightClass* deletedPoint = add(LIGHT_POINT);
    deletedPoint->SetDeleted(1);
    LightClass* shown = add(LIGHT_POINT);

    LIGHT_SetLights(0);
    const std::vector<LightClass*> t = table();
    // The two lights left cover both kinds, so no default is added either. They stay in the order
    // of the document.
    EXPECT_EQ(t, (std::vector<LightClass*>{hiddenAmbient, shown}));
}

TEST_F(DisplayLighting, OnlyTheFirstThirtyTwoLightsAreTakenAndNoDefaultIsAdded)
{
    std::vector<LightClass*> lights;
    // One more light than the table holds, so the last one must be dropped. The first is ambient,
    // so the full table already covers both kinds.
    for (int i = 0; i < 33; ++i) lights.push_back(add(i == 0 ? LIGHT_AMBIENT : LIGHT_POINT, Pt3D(i, 0, 5)));
    LIGHT_SetLights(0);
    ASSERT_EQ(LIGHT_Qty, 32);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(LIGHT_Data[i], lights[size_t(i)]);
    // Thirty-two lights without an ambient one leave no room for a default.
    doc.FreeList(1);
    for (int i = 0; i < 32; ++i) add(LIGHT_POINT, Pt3D(i, 0, 5));
    LIGHT_SetLights(0);
    EXPECT_EQ(LIGHT_Qty, 32);
    for (int i = 0; i < 32; ++i) EXPECT_NE(LIGHT_Data[i], &LIGHT_DefaultAmbientLight());
}

// Puts one light of each sort into the table and checks the unit vector from the point to it.
TEST_F(DisplayLighting, TheDirectionTowardsALightFromASurfacePoint)
{
    add(LIGHT_POINT, Pt3D(2, 3, 10));
    LightClass* distant = add(LIGHT_DISTANT, Pt3D(0, 0, 0));
    distant->Direction(Pt3D(1, 0, -1));
    add(LIGHT_AMBIENT);
    add(LIGHT_SPOT, Pt3D(2, 7, 3));
    LIGHT_SetLights(0);
    // The document has an ambient and a distant light, so no default joins and the table indexes
    // follow the order of the add() calls.
    ASSERT_EQ(LIGHT_Qty, 4);
    const Pt3D p(2, 3, 1);
    struct Case {
        short index;
        Pt3D expected;
    };
    // A vector no case produces, so it shows whether LIGHT_Eval wrote a direction at all.
    const Pt3D untouched(9, 9, 9);
    // From (2, 3, 1) the point light at (2, 3, 10) is straight up, and the spot light at (2, 7, 3)
    // lies along (0, 4, 2). The distant light gives its own direction reversed, wherever the point
    // is. The ambient light and index 7, which is past the table, write nothing, yet the result is
    // still 1.0.
    for (const Case& c : {Case{0, Pt3D(0, 0, 1)}, Case{1, Pt3D(-1, 0, 1).normal()}, Case{2, untouched},
                          Case{3, Pt3D(0, 4, 2).normal()}, Case{7, untouched}}) {
        SCOPED_TRACE(c.index);
        Pt3D toLight = untouched;
        EXPECT_EQ(LIGHT_Eval(c.index, &p, &toLight), 1.0);
        expectNear(toLight, c.expected);
    }
}

TEST_F(DisplayLighting, TheDisplayTakesTheDocumentsLightsThroughItsSlotWithoutDefaultsOfItsOwn)
{
    // The hooks are global, so a copy is kept and put back.
    DisplayLightHooks saved = DSP_LightHooks();
    DSP_LightHooks().documentLights = LIGHT_CollectDisplayLights;
    LightClass* spot = add(LIGHT_SPOT, Pt3D(0, 0, 5));
    spot->Color(255, 0, 0);
    add(LIGHT_DISTANT);
    DSP_SetDisplayLights(0);
    // Put back before the checks, because a failing ASSERT leaves the test at once and would skip
    // it.
    DSP_LightHooks() = saved;
    // The spot light, the collection's default ambient light (0.2, not the
    // display's own 0.3) and the distant light: no second distant light.
    const std::vector<DisplayLight>& kept = DSP_CollectedLights();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].kind, 2);
    EXPECT_EQ(kept[0].colour, (RGB8{255, 0, 0}));
    EXPECT_EQ(kept[1].kind, 0);
    // The default ambient light comes after the document's two lights, although it is kind 4 in a
    // list that begins with kinds 2 and 0: the order is that of collection, not of kind.
    EXPECT_EQ(kept[2].kind, 4);
    EXPECT_NEAR(kept[2].intensity, 0.2, 1e-12);
}
