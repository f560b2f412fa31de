// The light entity: its tables, aiming and reversing, transforms, copies and
// undo blocks, and its document record in every version and form, each light
// kind written and read back field by field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "display/view.h"
#include "entities/core/entity_stream.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/test_stream.h"
#include "entities/surfaces/mesh.h"
#include "render/light.h"
#include "render/texture_check.h"
#include "support/log_capture.h"
#include "support/temp_home.h"
#include "support/expect_point.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;
namespace fs = std::filesystem;

namespace {

// Used for lengths computed in double. Comparisons that pass through a face list mostly give their
// own, looser 1e-6, since its normals come back as the float-based DPt3D.
constexpr double kTol = 1e-9;

using testing_support::expectNear;

// A unit square in the plane z = 0 as one face of two triangles, with its
// normals along +z.
FaceListClass* square(double z = 0.0)
{
    // Allocated with new and not freed here. Each caller hands the result straight to SetFaceList,
    // so the light holds it from then on.
    auto* faces = new FaceListClass();
    // The counts 4, 4 and 2 match the four vertices, four normals and two facets added below to
    // face 0.
    faces->Init(0, 4, 4, 2);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
        faces->AddVertex(0, x, y, z);
        const DPt3D up(0.0f, 0.0f, 1.0f);
        faces->AddNormal(0, &up);
    }
    // Each facet lists its vertex indices, then its normal indices, with -1 in the fourth place of
    // a triangle. Both triangles share the diagonal 0-2 and run counterclockwise seen from +z,
    // which agrees with the normals.
    faces->AddFacet(0, 0, 1, 2, -1, 0, 1, 2, -1);
    faces->AddFacet(0, 2, 3, 0, -1, 2, 3, 0, -1);
    return faces;
}

// A light of the kind whose every field differs from its default.
void build(LightClass& light, unsigned char kind)
{
    // The kind comes first, and the blocks at the end add what only that kind stores: a path for a
    // line light, faces and curves for an area light.
    light.SetKind(kind);
    const Pt3D points[2] = {Pt3D(1.0, 2.0, 3.0), Pt3D(1.0, 2.0, -4.0)};
    light.AssignPts(points, 2);
    // A live reference into the light, so the assignments below need no setter and pass no range
    // check. The fractions, such as 1.625 and 30.5, are exact in binary, which lets expectFields
    // compare them with EXPECT_EQ after a round trip.
    LightData& d = light.EditData();
    d.isOn = 0;
    d.visualize = 0;
    d.intensity = 1.625;
    d.attenuation = 4;
    d.castShadows = 0;
    d.volumetricShadows = 1;
    d.shadowType = 3;
    d.shadowResolution = 512;
    d.shadowSoftness = 2.5;
    d.shadowQuality = 9;
    d.coneAngle = 30.5;
    d.coneDeltaAngle = 7.25;
    d.beamDistribution = 3.5;
    if (kind == LIGHT_LINE) {
        const Pt3D path[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0)};
        light.AssignDPts(path, 1, 3);
    }
    if (kind == LIGHT_AREA) {
        d.areaNormal = Pt3D(0.0, 0.0, 1.0);
        light.SetFaceList(square());
        auto curves = std::make_unique<LightCurveList>();
        curves->push_back({DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0)});
        curves->push_back({DPt3D(0, 1, 0), DPt3D(0, 0, 0)});
        // Only slot 1 of the three curve slots is filled, so a round trip also has to keep slots 0
        // and 2 empty. The two curves have 3 and 2 points, so mixed-up counts would show.
        light.SetCurveList(1, std::move(curves));
    }
}

// The fields a record of the version carries, compared.
void expectFields(const LightClass& a, const LightClass& b, short version)
{
    const LightData& x = a.Data();
    const LightData& y = b.Data();
    // A field that the record version does not carry must hold the default in b, not the value of
    // a. The thresholds are 3 for the shadow settings, 4 for paths, faces and curves, 5 for
    // visualize and 6 for areaNormal.
    const LightData defaults;
    EXPECT_EQ(x.isOn, y.isOn);
    EXPECT_EQ(x.intensity, y.intensity);
    EXPECT_EQ(x.attenuation, y.attenuation);
    EXPECT_EQ(x.castShadows, y.castShadows);
    EXPECT_EQ(x.coneAngle, y.coneAngle);
    EXPECT_EQ(x.coneDeltaAngle, y.coneDeltaAngle);
    EXPECT_EQ(x.beamDistribution, y.beamDistribution);
    const bool shadows = version >= 3;
    EXPECT_EQ(y.volumetricShadows, shadows ? x.volumetricShadows : defaults.volumetricShadows);
    EXPECT_EQ(y.shadowType, shadows ? x.shadowType : defaults.shadowType);
    EXPECT_EQ(y.shadowResolution, shadows ? x.shadowResolution : defaults.shadowResolution);
    EXPECT_EQ(y.shadowSoftness, shadows ? x.shadowSoftness : defaults.shadowSoftness);
    EXPECT_EQ(y.shadowQuality, shadows ? x.shadowQuality : defaults.shadowQuality);
    EXPECT_EQ(y.visualize, version >= 5 ? x.visualize : defaults.visualize);
    expectNear(y.areaNormal, version >= 6 ? x.areaNormal : defaults.areaNormal);
    if (a.Kind() == LIGHT_LINE) {
        // Below version 4 the path is not stored, so the light read back must have no display
        // points. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(b.NumDisplayPts(), version >= 4 ? a.NumDisplayPts() : 0);
        for (long i = 0; i < b.NumDisplayPts(); ++i)
            expectNear(Pt3D(b.DisplayPts()[i].x, b.DisplayPts()[i].y, b.DisplayPts()[i].z),
                       Pt3D(a.DisplayPts()[i].x, a.DisplayPts()[i].y, a.DisplayPts()[i].z));
    }
    if (a.Kind() == LIGHT_AREA && version >= 4) {
        const FaceListClass* fa = a.FaceList();
        const FaceListClass* fb = b.FaceList();
        // Either both lights have a face list or neither does. The counts per face are compared
        // only once both are known to exist.
        ASSERT_EQ(fa == nullptr, fb == nullptr);
        if (fa != nullptr) {
            ASSERT_EQ(fb->NumFaces(), fa->NumFaces());
            for (long f = 0; f < fa->NumFaces(); ++f) {
                EXPECT_EQ(fb->NumVertsIndex(f), fa->NumVertsIndex(f));
                EXPECT_EQ(fb->NumNormsIndex(f), fa->NumNormsIndex(f));
                EXPECT_EQ(fb->NumFacetsIndex(f), fa->NumFacetsIndex(f));
            }
        }
        for (size_t i = 0; i < 3; ++i) {
            // An empty slot must stay empty and a filled one filled. This check comes before the
            // dereferences below, which rely on it.
            ASSERT_EQ(a.CurveLists()[i] == nullptr, b.CurveLists()[i] == nullptr) << i;
            if (a.CurveLists()[i] == nullptr) continue;
            const LightCurveList& ca = *a.CurveLists()[i];
            const LightCurveList& cb = *b.CurveLists()[i];
            ASSERT_EQ(ca.size(), cb.size());
            for (size_t c = 0; c < ca.size(); ++c) {
                ASSERT_EQ(ca[c].size(), cb[c].size());
                for (size_t p = 0; p < ca[c].size(); ++p)
                    expectNear(Pt3D(cb[c][p].x, cb[c][p].y, cb[c][p].z), Pt3D(ca[c][p].x, ca[c][p].y, ca[c][p].z));
            }
        }
    }
}

// A record written and read back into a light of the same kind.
short roundTrip(const LightClass& written, LightClass& read, char form, short level)
{
    Stream s;
    // The cast is needed because WriteOther is not a const method. A failed write returns 0 and
    // nothing is read.
    if (const_cast<LightClass&>(written).WriteOther(s.get(), form, level) != ENT_IO_DONE) return 0;
    s.rewind();
    // Records from version 2 on hold no kind, as the layout in handWritten shows, so the reading
    // light must know its kind beforehand to expect the right parts, such as the path of a line
    // light.
    read.SetKind(written.Kind());
    return read.ReadOther(s.get(), form);
}

// Gives each record test a temporary home with an empty textures folder, a fresh texture check and
// a text depth of zero. Group depth and texture check are global state, so leftovers from one test
// would otherwise reach the next.
class LightRecord : public testing::Test {
protected:
    void SetUp() override
    {
        ASC_ResetDepth();
        textures = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(textures);
        TEXTURE_ResetCheck();
        // A fixed reply to each query of the texture check, whatever name it is asked about.
        // TearDown takes the hook out again so that it does not outlive the fixture.
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
    }
    void TearDown() override
    {
        TEXTURE_CheckHooks().answer = nullptr;
        TEXTURE_ResetCheck();
    }
    testing_support::TempHome home;
    fs::path textures;
};

} // namespace

// --- The entity -----------------------------------------------------------------

TEST(LightEntity, NewLightsAreAimedAlongTheirDirectionAtTheDistanceTheyHad)
{
    struct Case {
        Pt3D direction;
        Pt3D target;
    };
    // With the light at the origin the target equals the direction, length included: (0, 2, 0)
    // stays 2 away. The zero direction has no heading and falls back to (0, 0, -1).
    for (const Case& c : {Case{Pt3D(0, 0, -1), Pt3D(0, 0, -1)}, Case{Pt3D(0, 0, 1), Pt3D(0, 0, 1)},
                          Case{Pt3D(0, 0, 0), Pt3D(0, 0, -1)}, Case{Pt3D(0, 2, 0), Pt3D(0, 2, 0)}}) {
        LightClass light(LIGHT_SPOT, Pt3D(0, 0, 0), c.direction, 0.5);
        ASSERT_EQ(light.GetNumDefPts(), 2);
        expectNear(light.GetPts(0), Pt3D(0, 0, 0));
        expectNear(light.GetPts(1), c.target);
        EXPECT_EQ(light.Data().intensity, 0.5);
        EXPECT_EQ(light.m_flags.type, ENT_LIGHT);
        EXPECT_EQ(light.Kind(), LIGHT_SPOT);
    }
    // A zero direction keeps the distance the light had.
    LightClass far(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(3, 0, 0), 1.0);
    expectNear(far.GetPts(1), Pt3D(3, 0, 0));
    // The points are 3 apart, so the fallback heading puts the target at (0, 0, -3), while
    // Direction() reports the unit vector (0, 0, -1).
    far.Direction(Pt3D(0, 0, 0));
    expectNear(far.GetPts(1), Pt3D(0, 0, -3));
    expectNear(far.Direction(), Pt3D(0, 0, -1));
}

// These values matter beyond new lights: expectFields demands them for fields that an older record
// lacks, so changing a default also changes how old documents come back.
TEST(LightEntity, DefaultsAreThoseOfTheFieldTable)
{
    LightClass light;
    const LightData& d = light.Data();
    EXPECT_EQ(light.Kind(), LIGHT_DISTANT);
    EXPECT_EQ(light.m_flags.shown, 1);
    EXPECT_EQ(light.Color(), (RGB8{255, 255, 255}));
    EXPECT_EQ(d.isOn, 1);
    EXPECT_EQ(d.visualize, 1);
    EXPECT_EQ(d.intensity, 0.75);
    EXPECT_EQ(d.attenuation, 1);
    EXPECT_EQ(d.castShadows, 1);
    EXPECT_EQ(d.volumetricShadows, 0);
    EXPECT_EQ(d.shadowType, 1);
    EXPECT_EQ(d.shadowResolution, 0);
    EXPECT_EQ(d.shadowSoftness, 1.0);
    EXPECT_EQ(d.shadowQuality, 4);
    EXPECT_EQ(d.coneAngle, 45.0);
    EXPECT_EQ(d.coneDeltaAngle, 5.0);
    EXPECT_EQ(d.beamDistribution, 1.0);
    EXPECT_STREQ(d.imgFile, "");
    EXPECT_EQ(light.GetNumDefPts(), 0);
    EXPECT_EQ(light.RenderHandle(), nullptr);
    EXPECT_EQ(light.GetFaceList(), nullptr);
}

TEST(LightEntity, NamesAndIdsOfTheThreeTables)
{
    struct Case {
        // The three lookups share this signature: the id is returned, and the optional second
        // argument receives 1 or 0 for found. An unknown light type gives -1, while an unknown
        // shadow or attenuation name gives 0.
        short (*toId)(const char*, short*);
        const char* name;
        short id;
        short found;
    };
    // Case does not matter, as "DISTANT" and "blurry" show, but the whole name must match:
    // "Clamped" alone finds nothing although "clamped quadratic" does.
    for (const Case& c : {Case{LIGHT_LightTypeStrToId, "area", 6, 1}, Case{LIGHT_LightTypeStrToId, "Triangle", -1, 0},
                          Case{LIGHT_LightTypeStrToId, "DISTANT", 0, 1}, Case{LIGHT_LightTypeStrToId, nullptr, -1, 0},
                          Case{LIGHT_ShadowTypeStrToId, "blurry", 4, 1}, Case{LIGHT_ShadowTypeStrToId, "Sharp", 0, 0},
                          Case{LIGHT_AttenuationStrToId, "clamped quadratic", 3, 1},
                          Case{LIGHT_AttenuationStrToId, "Clamped", 0, 0}}) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        // Starts at 7, which is neither answer, so the lookup must write the flag on failure as
        // well as on success.
        short found = 7;
        EXPECT_EQ(c.toId(c.name, &found), c.id);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(c.toId(c.name, nullptr), c.id);
    }
    EXPECT_STREQ(LIGHT_LightTypeIdToStr(5), "Line");
    // The light type ids have a gap: 3 has no name, though 5 and 6 do. The result can therefore be
    // null for a number inside the range.
    EXPECT_EQ(LIGHT_LightTypeIdToStr(3), nullptr);
    EXPECT_EQ(LIGHT_ShadowTypeIdToStr(0), nullptr);
    EXPECT_STREQ(LIGHT_AttenuationIdToStr(5), "Unclamped Quadratic");
    // Six bytes hold five characters and the terminator, so the longer name of id 2 is cut to
    // "Clamp". The call returns the buffer it was given.
    char buffer[6] = "xxxxx";
    EXPECT_EQ(LIGHT_AttenuationIdToStr(2, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Clamp");

    LightClass light;
    // The cast picks the overload that takes an id. 9 is not in the table, so the call returns 0
    // and the attenuation stays at 1.
    EXPECT_EQ(light.Attenuation(static_cast<unsigned short>(9)), 0);
    EXPECT_EQ(light.Data().attenuation, 1);
    EXPECT_EQ(light.Attenuation(static_cast<unsigned short>(5)), 1);
    EXPECT_EQ(light.Data().attenuation, 5);
    // The setter by name follows the same rule as the lookup: "Quadratic" is only part of a table
    // name and is refused, while "none" matches in any case and sets id 1.
    EXPECT_FALSE(light.Attenuation("Quadratic"));
    EXPECT_TRUE(light.Attenuation("none"));
    EXPECT_EQ(light.Data().attenuation, 1);
}

TEST(LightEntity, ImagePathsAreCutToTheirFieldAndCopiedOutCut)
{
    LightClass light;
    // Longer than the field on purpose: of 300 characters 255 are kept, followed by the
    // terminator.
    const std::string longPath(300, 'a');
    light.SetImgFile(longPath.c_str());
    EXPECT_EQ(std::strlen(light.GetImgFile()), 255u);
    // Copying out cuts in the same way: four bytes take three characters and the terminator.
    char small[4];
    EXPECT_STREQ(light.GetImgFile(small, sizeof small), "aaa");
    // A null path clears the name, and GetImgFile then returns an empty string, not null.
    light.SetImgFile(nullptr);
    EXPECT_STREQ(light.GetImgFile(), "");
}

TEST(LightEntity, ReversingTwiceRestoresASpotLightAndAnAreaLightFlipsItsFaces)
{
    LightClass spot(LIGHT_SPOT, Pt3D(1.5, -2.0, 4.0), Pt3D(0.3, 0.4, -1.2), 1.0);
    const Pt3D target = spot.GetPts(1);
    spot.ChangeDirection();
    // Reversing mirrors the target through the light's position, which is twice the position minus
    // the target. For x that is 2 * 1.5 = 3.0 minus 1.8, giving 1.2.
    expectNear(spot.GetPts(1), Pt3D(3.0 - target.x, -4.0 - target.y, 8.0 - target.z));
    spot.ChangeDirection();
    expectNear(spot.GetPts(1), target, 1e-12);

    // A point light shines in all directions, so reversing it must leave its second point alone.
    LightClass point(LIGHT_POINT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
    point.ChangeDirection();
    expectNear(point.GetPts(1), Pt3D(0, 0, -1));

    LightClass area(LIGHT_AREA, 1.0);
    area.EditData().areaNormal = Pt3D(0, 0, 1);
    area.SetFaceList(square());
    area.Regen();
    // Regen lays out the points of an area light as the four face corners followed by four normal
    // tips. Point 4 is therefore corner 0 plus its normal, (0, 0, 1).
    ASSERT_EQ(area.GetNumDefPts(), 8);
    expectNear(area.GetPts(4), Pt3D(0, 0, 1));
    area.ChangeDirection();
    expectNear(area.Data().areaNormal, Pt3D(0, 0, -1));
    expectNear(area.GetPts(4), Pt3D(0, 0, -1));
    // The vertex order has to flip along with the normals, or winding and normal would disagree.
    // Facet 0, 1, 2 becomes 2, 1, 0, and the -1 that ends a triangle keeps its last place.
    const FacetStruct* facets = area.FaceList()->FacePtrIndex(0);
    EXPECT_EQ(facets[0].vIndex[0], 2);
    EXPECT_EQ(facets[0].vIndex[2], 0);
    EXPECT_EQ(facets[0].vIndex[3], -1);
}

TEST(LightEntity, AnAreaLightOnAPlainSurfaceIsLeftAsItWas)
{
    EntData surface;
    surface.m_flags.type = ENT_SURFACE;
    LightClass area(LIGHT_AREA, 1.0);
    area.SetFaceList(square());
    area.Regen();
    // The surface is the parent and the light its child. An entity that has only the type
    // ENT_SURFACE takes a different path from the mesh in a later test.
    ASSERT_EQ(LINK_AddPCLink(&surface, &area, LINK_LIGHT_DIRECTION, 0, 2), 1);
    // A copy of the points, because ReadPts gives access to the light's own array, which
    // ChangeDirection could rewrite.
    const std::vector<Pt3D> before(area.ReadPts(), area.ReadPts() + area.GetNumDefPts());
    testing_support::LogCapture log;
    area.ChangeDirection();
    ASSERT_EQ(area.GetNumDefPts(), long(before.size()));
    for (size_t i = 0; i < before.size(); ++i) expectNear(area.GetPts(long(i)), before[i]);
    // The points stay as they were, but the light no longer has a face list after the call, and
    // the log names the surface class.
    EXPECT_EQ(area.FaceList(), nullptr);
    EXPECT_NE(log.all().find("QOZ_SURFACE class is selected."), std::string::npos);
    // The link is taken down while both of its ends still exist, since surface and area are locals
    // that go away at the end of the test.
    LINK_RemoveLinks(&area, 0, 0);
}

TEST(LightEntity, AMovedAndTurnedAreaLightKeepsItsNormalOnItsFaces)
{
    LightClass area(LIGHT_AREA, 1.0);
    area.EditData().areaNormal = Pt3D(0, 0, 1);
    area.SetFaceList(square());
    area.Regen();
    // A quarter turn about x, then a move.
    Matrix4 m;
    m.Type(0);
    // Points are multiplied as rows, with the move in row 3. Row 1 sends y to +z and row 2 sends z
    // to -y, so the normal (0, 0, 1) becomes (0, -1, 0).
    m.m[1][1] = 0.0;
    m.m[1][2] = 1.0;
    m.m[2][1] = -1.0;
    m.m[2][2] = 0.0;
    m.m[3][0] = 5.0;
    m.m[3][1] = 6.0;
    m.m[3][2] = 7.0;
    // Mode 2 transforms the whole light, unlike mode 1 in the dragging test, which moves only the
    // selected points.
    area.Modify(2, m, nullptr);
    const DPt3D faceNormal = area.FaceList()->NormPtrIndex(0)[0];
    expectNear(area.Data().areaNormal, Pt3D(faceNormal.x, faceNormal.y, faceNormal.z), 1e-6);
    expectNear(area.Data().areaNormal, Pt3D(0, -1, 0));
    // The move by (5, 6, 7) must not enter the normal, and the turn must keep its length at 1.
    // Only points take the translation.
    EXPECT_NEAR(area.Data().areaNormal.length(), 1.0, kTol);
    expectNear(area.GetPts(0), Pt3D(5, 6, 7), 1e-6);
    // The normal tips follow the turned normals.
    expectNear(area.GetPts(4), Pt3D(5, 5, 7), 1e-6);
}

TEST(LightEntity, DraggingAnAreaLightsCornerMovesItsVertexAndItsNormalTip)
{
    LightClass area(LIGHT_AREA, 1.0);
    area.SetFaceList(square());
    area.Regen();
    Matrix4 step;
    step.Type(0);
    step.m[3][2] = 2.0;
    const long corner[1] = {1};
    // Point 1 is the corner (1, 0, 0), which the step lifts to (1, 0, 2). Point 0 is not selected
    // and must stay.
    area.SetSelectPIds(1, corner, 0);
    area.Modify(1, step, nullptr);
    expectNear(area.GetPts(1), Pt3D(1, 0, 2), 1e-6);
    expectNear(area.GetPts(0), Pt3D(0, 0, 0), 1e-6);
    // The tip of the first normal, dragged, turns that normal.
    const long tip[1] = {4};
    // Ids 0 to 3 are the corners, so 4 is the tip that belongs to corner 0. It starts at (0, 0,
    // 1).
    area.SetSelectPIds(1, tip, 0);
    Matrix4 aside;
    aside.Type(0);
    aside.m[3][0] = 1.0;
    area.Modify(1, aside, nullptr);
    const DPt3D n = area.FaceList()->NormPtrIndex(0)[0];
    // The normal is the dragged tip minus its corner, (1, 0, 1) minus the origin. It is kept as
    // dragged and not scaled back to unit length.
    expectNear(Pt3D(n.x, n.y, n.z), Pt3D(1, 0, 1), 1e-6);
}

TEST(LightEntity, CopiesCarryTheDataBlockButNoLinksAndNothingIsCopiedFromNothing)
{
    LightClass empty(LIGHT_POINT, 1.0);
    Matrix4 m;
    m.Type(0);
    // This light was given no points, so there is nothing to transform and Copy returns null.
    // Callers have to allow for that.
    EXPECT_EQ(empty.Copy(m), nullptr);

    LightClass spot;
    build(spot, LIGHT_SPOT);
    m.m[3][0] = 10.0;
    // The caller owns the copy. The move by 10 in x takes the position from 1 to 11, while the
    // data fields must come through unchanged.
    std::unique_ptr<EntData> copy(spot.Copy(m));
    ASSERT_NE(copy, nullptr);
    auto* light = static_cast<LightClass*>(copy.get());
    EXPECT_EQ(light->Kind(), LIGHT_SPOT);
    expectFields(spot, *light, 6);
    expectNear(light->GetPts(0), Pt3D(11, 2, 3));
    // The copy starts without a render handle and without the stored flag, so it does not pass for
    // an entity that already has either.
    EXPECT_EQ(light->RenderHandle(), nullptr);
    EXPECT_EQ(light->m_flags.IsSelected(FLAG_Stored), 0);
}

TEST(LightEntity, TheUndoBlockSwapsTheFieldsBothWays)
{
    LightClass light;
    build(light, LIGHT_SPOT);
    LightData saved = light.Data();
    light.EditData().intensity = 9.0;
    light.EditData().coneAngle = 80.0;
    // The undo interface passes a raw block and its size in bytes, hence the cast. The call
    // exchanges block and light instead of only copying, which lets the same call serve undo and
    // redo.
    ASSERT_EQ(LightClass::RestoreLightData(&light, reinterpret_cast<long*>(&saved), long(sizeof saved)), 1);
    EXPECT_EQ(light.Data().intensity, 1.625);
    EXPECT_EQ(light.Data().coneAngle, 30.5);
    EXPECT_EQ(light.RenderHandle(), nullptr);
    // The block now holds the edit, which redo puts back.
    EXPECT_EQ(saved.intensity, 9.0);
    ASSERT_EQ(LightClass::RestoreLightData(&light, reinterpret_cast<long*>(&saved), long(sizeof saved)), 1);
    EXPECT_EQ(light.Data().coneAngle, 80.0);

    // An entity that is not a light, a null block and a null entity are each refused with 0.
    EntData other;
    EXPECT_EQ(LightClass::RestoreLightData(&other, reinterpret_cast<long*>(&saved), long(sizeof saved)), 0);
    EXPECT_EQ(LightClass::RestoreLightData(&light, nullptr, long(sizeof saved)), 0);
    EXPECT_EQ(LightClass::RestoreLightFaceList(nullptr, reinterpret_cast<long*>(&saved), 8), 0);

    LightClass area(LIGHT_AREA, 1.0);
    area.SetFaceList(square());
    // For faces the block holds a single pointer and not the list itself. The swap moves the list
    // out of the light into the block, and the second call moves it back, so just one of the two
    // holds it at a time.
    FaceListClass* block[1] = {nullptr};
    ASSERT_EQ(LightClass::RestoreLightFaceList(&area, reinterpret_cast<long*>(block), long(sizeof block)), 1);
    EXPECT_EQ(area.FaceList(), nullptr);
    ASSERT_NE(block[0], nullptr);
    ASSERT_EQ(LightClass::RestoreLightFaceList(&area, reinterpret_cast<long*>(block), long(sizeof block)), 1);
    ASSERT_NE(area.FaceList(), nullptr);
    EXPECT_EQ(area.FaceList()->NumFacetsIndex(0), 2);
    EXPECT_EQ(block[0], nullptr);
}

TEST(LightEntity, ALineLightTakesThePointsOfItsPathCurve)
{
    EntData line;
    line.m_flags.type = ENT_LINE;
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)};
    line.AssignPts(ends, 2);
    LightClass light(LIGHT_LINE, 1.0);
    ASSERT_EQ(LINK_AddPCLink(&line, &light, LINK_LIGHT_PATH, 0, 2), 1);
    // Regen copies the points of the linked curve into the light, which had none of its own. The
    // length is that of a 3-4-5 triangle.
    light.Regen();
    ASSERT_EQ(light.GetNumDefPts(), 2);
    expectNear(light.GetPts(1), Pt3D(3, 4, 0));
    EXPECT_NEAR(light.GetGoniometricLineLength(), 5.0, kTol);
    // The path is edited: the light follows.
    line.SetPts(1, Pt3D(6, 8, 0));
    // The light takes the edited end point when it regenerates, so an edit of the curve has to be
    // followed by this call.
    light.Regen();
    expectNear(light.GetPts(1), Pt3D(6, 8, 0));
    LINK_RemoveLinks(&light, 0, 0);
}

TEST(LightEntity, AnAreaLightOnAMeshTakesOneMergedFaceAndFollowsIt)
{
    const Pt3D corners[4] = {Pt3D(0, 0, 2), Pt3D(2, 0, 2), Pt3D(2, 2, 2), Pt3D(0, 2, 2)};
    const Pt3D up(0, 0, 1);
    MeshClass mesh(corners, 4, &up);
    LightClass area(LIGHT_AREA, 1.0);
    ASSERT_EQ(LINK_AddPCLink(&mesh, &area, LINK_LIGHT_DIRECTION, 0, 2), 1);
    area.Regen();
    ASSERT_NE(area.FaceList(), nullptr);
    EXPECT_EQ(area.FaceList()->NumFaces(), 1);
    const long nv = area.FaceList()->NumVertsIndex(0);
    // The loops below index corners and tips by nv, so a wrong count ends the test here.
    ASSERT_EQ(nv, 4);
    ASSERT_EQ(area.GetNumDefPts(), nv + area.FaceList()->NumNormsIndex(0));
    // The face's corners, in the mesh's order, then each corner's normal tip.
    for (long i = 0; i < nv; ++i) {
        const Pt3D p = area.GetPts(i);
        EXPECT_NEAR(p.z, 2.0, 1e-6);
        EXPECT_TRUE((p.x == 0.0 || p.x == 2.0) && (p.y == 0.0 || p.y == 2.0)) << i;
        // Tips start right behind the corners: with nv = 4, corner i has its tip at i + 4, one
        // unit above it in z.
        expectNear(area.GetPts(nv + i), p + Pt3D(0, 0, 1), 1e-6);
    }
    expectNear(area.Data().areaNormal, Pt3D(0, 0, 1), 1e-6);
    // The mesh is moved: the light's face and points follow at its next
    // regeneration, and a second one does not add faces.
    Matrix4 lift;
    lift.Type(0);
    lift.m[3][2] = 3.0;
    mesh.Modify(2, lift, nullptr);
    area.Regen();
    // The second call shows that Regen replaces the merged face instead of adding to it. The mesh
    // rose by 3, so the corners now lie at 2 + 3 = 5.
    area.Regen();
    EXPECT_EQ(area.FaceList()->NumFaces(), 1);
    for (long i = 0; i < nv; ++i) EXPECT_NEAR(area.GetPts(i).z, 5.0, 1e-6);
    // Reversing a light that hangs below its surface changes nothing.
    area.ChangeDirection();
    expectNear(area.Data().areaNormal, Pt3D(0, 0, 1), 1e-6);
    LINK_RemoveLinks(&area, 0, 0);
}

namespace {

// A light tube that notes the path its light offers while it regenerates.
class TubeProbe : public EntData {
public:
    // Climbs two links, from the tube to its light and from there to the light's path. The path
    // can exist only while the light regenerates, so the probe has to look from inside this call.
    short Regen() override
    {
        EntData* light = LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_SOLID_PIPE);
        EntData* path = light != nullptr ? LINK_FirstPartnerOfKind(light, LINK_DIR_PARENT, LINK_LIGHT_PATH) : nullptr;
        // Counted before the path is checked, so a regeneration without any path would show up as
        // well.
        ++regens;
        if (path != nullptr) {
            pathType = path->m_flags.type;
            // The points are copied by value because the path may be gone by the time the test
            // reads them.
            ends = {path->GetPts(0), path->GetPts(path->GetNumDefPts() - 1)};
        }
        return EntData::Regen();
    }
    int regens = 0;
    EntType pathType = EntType(0);
    std::pair<Pt3D, Pt3D> ends;
};

} // namespace

TEST(LightEntity, AStraightLineLightRunsItsTubeAlongItsSegmentAndKeepsNoLine)
{
    LightClass light(LIGHT_LINE, 1.0);
    const Pt3D points[2] = {Pt3D(1, 2, 3), Pt3D(4, 6, 3)};
    light.AssignPts(points, 2);
    TubeProbe tube;
    // The light is the parent here, so regenerating it also regenerates the tube, and the probe
    // climbs the same link upwards.
    ASSERT_EQ(LINK_AddPCLink(&light, &tube, LINK_SOLID_PIPE, 0, 1), 1);
    light.Regen();
    EXPECT_EQ(tube.regens, 1);
    EXPECT_EQ(tube.pathType, ENT_LINE);
    expectNear(tube.ends.first, points[0]);
    expectNear(tube.ends.second, points[1]);
    // The stand-in path is gone: the light hangs below nothing again.
    EXPECT_EQ(LINK_FirstPartnerOfKind(&light, LINK_DIR_PARENT, LINK_LIGHT_PATH), nullptr);
    ASSERT_EQ(light.GetNumDefPts(), 2);
    expectNear(light.GetPts(1), points[1]);
    // A light of three points or more has no stand-in.
    const Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    light.AssignPts(three, 3);
    light.Regen();
    // The count is still 1: with three points the light's Regen did not regenerate the tube at
    // all.
    EXPECT_EQ(tube.regens, 1);
    LINK_RemoveLinks(&light, 0, 0);
}

TEST(LightEntity, ArrowsAreAShareOfTheViewsWidth)
{
    ViewClass view;
    view.data.viewMin = Pt3D(-10, -5, -100);
    view.data.viewMax = Pt3D(30, 5, 100);
    // curview is global and is pointed at a local view, so the old value must be put back before
    // the test returns.
    ViewClass* saved = curview;
    curview = &view;
    struct Case {
        Pt3D v;
        double k;
        Pt3D arrow;
    };
    // The view is 30 - (-10) = 40 wide. 0.05 of that gives an arrow 2 long, and 0.25 gives 10
    // along (3, 4, 0), which is (6, 8, 0). The length of v does not count, and a zero v gives a
    // zero arrow.
    for (const Case& c : {Case{Pt3D(0, 0, 7), 0.05, Pt3D(0, 0, 2)}, Case{Pt3D(3, 4, 0), 0.25, Pt3D(6, 8, 0)},
                          Case{Pt3D(0, 0, 0), 0.05, Pt3D(0, 0, 0)}})
        expectNear(LightClass::CalcArrowByOrientationAndLength(c.v, c.k), c.arrow);
    // Zoomed out by two: twice as long in model units.
    view.data.viewMax.x = 70;
    // The width is now 70 - (-10) = 80, and 0.05 of that is 4.
    expectNear(LightClass::CalcArrowByOrientationAndLength(Pt3D(0, 0, 7), 0.05), Pt3D(0, 0, 4));
    curview = saved;
}

TEST(LightEntity, TheDocumentReaderMakesLights)
{
    LIGHT_InstallKind();
    std::unique_ptr<EntData> made(ENT_MakeEntity(ENT_LIGHT));
    ASSERT_NE(made, nullptr);
    // The dynamic_cast checks the class that was really made, which the entity type number alone
    // would not prove.
    EXPECT_NE(dynamic_cast<LightClass*>(made.get()), nullptr);
}

// --- The record -----------------------------------------------------------------

TEST_F(LightRecord, EveryKindComesBackInEveryFormAndLevel)
{
    for (unsigned char kind : {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT, LIGHT_AMBIENT, LIGHT_LINE, LIGHT_AREA}) {
        // Pairs the document level asked for with the record version it produces: 9 gives 6, both
        // 8 and 3 give 3, and both 2 and 0 give 2. Fields newer than that version must come back
        // as defaults.
        for (const auto& [level, version] : {std::pair<short, short>{9, 6}, {8, 3}, {3, 3}, {2, 2}, {0, 2}}) {
            for (char form : kAllKinds) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level << " form " << int(form));
                LightClass written;
                build(written, kind);
                LightClass read;
                ASSERT_EQ(roundTrip(written, read, form, level), ENT_IO_DONE);
                expectFields(written, read, version);
            }
        }
    }
}

TEST_F(LightRecord, AnAreaLightComesBackWithExactlyItsFacesOrNone)
{
    for (bool withFaces : {true, false}) {
        for (char form : kAllKinds) {
            SCOPED_TRACE(testing::Message() << withFaces << " form " << int(form));
            LightClass written;
            build(written, LIGHT_AREA);
            // Drops the faces that build added but leaves the curves, so the record must be able
            // to say that there is no face list.
            if (!withFaces) written.SetFaceList(nullptr);
            LightClass read(LIGHT_AREA, 1.0);
            ASSERT_EQ(roundTrip(written, read, form, 9), ENT_IO_DONE);
            if (withFaces) {
                ASSERT_NE(read.FaceList(), nullptr);
                EXPECT_EQ(read.FaceList()->NumFaces(), 1);
                EXPECT_EQ(read.FaceList()->NumFacetsIndex(0), 2);
            } else {
                EXPECT_EQ(read.FaceList(), nullptr);
            }
        }
    }
}

TEST_F(LightRecord, OutOfTableIdsAreWrittenAndReadAsOne)
{
    LightClass written;
    build(written, LIGHT_SPOT);
    // Set through EditData, which checks nothing. 77 is not an attenuation id, and 0 has no name
    // in the shadow table. Both must come back as 1, the default.
    written.EditData().attenuation = 77;
    written.EditData().shadowType = 0;
    LightClass read;
    ASSERT_EQ(roundTrip(written, read, 2, 9), ENT_IO_DONE);
    EXPECT_EQ(read.Data().attenuation, 1);
    EXPECT_EQ(read.Data().shadowType, 1);
}

namespace {

// A record of an older or newer version than this program writes, laid out
// field by field.
std::string handWritten(short version, unsigned char kind, char form)
{
    Stream s;
    FileStream f = s.get();
    // The position before the record is kept so that FILEIO_SetDataSize can fill in the length
    // once everything is written.
    const long at = FILEIO_GetDataPos(f, form);
    FILEIO_write_short(f, form, version);
    FILEIO_write_start(f, form, "Light");
    // Version 1 has its own layout and is the only one that stores the colour and the kind inside
    // the record. The order of the writes is the format, so none of them can be moved.
    if (version == 1) {
        RGBFloat colour{1.0, 0.5, 0.0};
        colour.Write(f, form);
        FILEIO_write_char(f, form, 0);
        FILEIO_write_char(f, form, char(kind));
        FILEIO_write_start(f, form, "V1_Light_info");
        // The three points are the position, a second point that leaves no trace in the checked
        // result, and the direction (0, 1, 0).
        Pt3D(2, 0, 0).Write(f, form);
        Pt3D(9, 9, 9).Write(f, form);
        Pt3D(0, 1, 0).Write(f, form);
        FILEIO_write_double(f, form, 0.0);
        FILEIO_write_end(f, form);
        FILEIO_write_double(f, form, 0.4);
        FILEIO_write_start(f, form, "V1_Shadow_info");
        Matrix4 m;
        m.Write(f, form);
        FILEIO_write_double(f, form, 0.0);
        FILEIO_write_double(f, form, 0.0);
        FILEIO_write_char(f, form, 0);
        FILEIO_write_pointer(f, form, 0);
        FILEIO_write_end(f, form);
        FILEIO_write_end(f, form);
    } else {
        // The common part of the later versions: on, intensity, attenuation, cast shadows and the
        // three cone values. The version tests below then insert their parts in stream order, not
        // in order of version.
        FILEIO_write_char(f, form, 1);
        FILEIO_write_double(f, form, 0.9);
        FILEIO_write_short(f, form, 2);
        FILEIO_write_char(f, form, 1);
        for (double v : {20.0, 2.0, 1.5}) FILEIO_write_double(f, form, v);
        if (version >= 6) Pt3D(0, 1, 0).Write(f, form);
        // A count, then that many points. Faces and curves of an area light are not laid out here,
        // so newer versions are requested only for other kinds.
        if (version >= 4 && kind == LIGHT_LINE) {
            FILEIO_write_long(f, form, 2);
            DPt3D(0, 0, 0).Write(f, form);
            DPt3D(0, 0, 5).Write(f, form);
        }
        if (version >= 5) FILEIO_write_char(f, form, 0);
        if (version >= 3) {
            FILEIO_write_char(f, form, 1);
            FILEIO_write_short(f, form, 4);
            FILEIO_write_long(f, form, 256);
            FILEIO_write_double(f, form, 3.0);
            FILEIO_write_long(f, form, 2);
        }
        // What a newer version adds.
        if (version > 6) FILEIO_write_double(f, form, 123.0);
        FILEIO_write_end(f, form);
        // The image name comes after the group has closed but before the size is set, so it still
        // counts as part of the record.
        FILEIO_write_nstring(f, form, "slide.png");
    }
    FILEIO_SetDataSize(f, form, at);
    // A sentinel behind the record, which the reader must leave in place.
    FILEIO_write_short(f, form, 0x5A5A);
    // The sentinel was written after the size was set, so it lies outside the record's length.
    return s.bytes();
}

} // namespace

TEST_F(LightRecord, OlderVersionsAreReadForTheFieldsTheyHold)
{
    struct Case {
        short version;
        unsigned char kind;
        unsigned char readKind;
    };
    // Version 1 numbers its kinds differently: 3, which has no name in the present table, becomes
    // a spot light, and 7 becomes a distant one. Later versions keep the kind set on the light.
    for (const Case& c : {Case{1, 3, LIGHT_SPOT}, Case{1, 7, LIGHT_DISTANT}, Case{1, 1, LIGHT_POINT},
                          Case{4, LIGHT_LINE, LIGHT_LINE}, Case{5, LIGHT_LINE, LIGHT_LINE}}) {
        for (char form : {char(2), char(1)}) {
            SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << int(c.kind) << " form "
                                            << int(form));
            Stream in;
            Stream::fill(in, handWritten(c.version, c.kind, form));
            LightClass light;
            // A version 1 record brings its own kind and replaces this one. For the others the
            // kind must be right before reading, or the path would not be expected.
            light.SetKind(c.version == 1 ? LIGHT_DISTANT : c.kind);
            // The points are 3 apart, and that distance is what a version 1 record is combined
            // with when the target is worked out.
            const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, -3)};
            light.AssignPts(points, 2);
            ASSERT_EQ(light.ReadOther(in.get(), form), ENT_IO_DONE);
            EXPECT_EQ(FILEIO_read_short(in.get(), form), 0x5A5A);
            EXPECT_EQ(light.Kind(), c.readKind);
            if (c.version == 1) {
                EXPECT_EQ(light.Data().isOn, 0);
                EXPECT_EQ(light.Data().intensity, 0.4);
                EXPECT_EQ(light.Data().castShadows, 0);
                // Colour parts from 0 to 1 are scaled to bytes and rounded: 0.5 * 255 = 127.5
                // becomes 128.
                EXPECT_EQ(light.Color(), (RGB8{255, 128, 0}));
                expectNear(light.GetPts(0), Pt3D(2, 0, 0));
                // The target is the stored position (2, 0, 0) plus the direction (0, 1, 0) times
                // the light's earlier distance of 3.
                expectNear(light.GetPts(1), Pt3D(2, 3, 0));
            } else {
                EXPECT_EQ(light.Data().intensity, 0.9);
                EXPECT_EQ(light.Data().attenuation, 2);
                // Version 4 has no such field, so the default 1 remains, while version 5 stores
                // the 0 written above.
                EXPECT_EQ(light.Data().visualize, c.version >= 5 ? 0 : 1);
                EXPECT_EQ(light.Data().shadowType, 4);
                ASSERT_EQ(light.NumDisplayPts(), 2);
                EXPECT_EQ(light.DisplayPts()[1].z, 5.0f);
            }
        }
    }
}

TEST_F(LightRecord, ANewerVersionIsReadAsTheNewestInsideItsLength)
{
    for (char form : {char(2), char(1)}) {
        SCOPED_TRACE(int(form));
        Stream in;
        Stream::fill(in, handWritten(7, LIGHT_SPOT, form));
        LightClass light(LIGHT_SPOT, 1.0);
        testing_support::LogCapture log;
        ASSERT_EQ(light.ReadOther(in.get(), form), ENT_IO_DONE);
        // Reading the sentinel next proves that the reader ended at the end of the record, past
        // the double it does not know.
        EXPECT_EQ(FILEIO_read_short(in.get(), form), 0x5A5A);
        EXPECT_EQ(light.Data().intensity, 0.9);
        expectNear(light.Data().areaNormal, Pt3D(0, 1, 0));
        // The last field a version 6 reader knows before the added double, so everything ahead of
        // the addition was read in step.
        EXPECT_EQ(light.Data().shadowQuality, 2);
        EXPECT_NE(log.all().find("version 7"), std::string::npos);
        EXPECT_EQ(ASC_Depth(), 0) << "the record's group ends with the part passed over";
    }
}

TEST_F(LightRecord, ImagesAreStoredBareAndFoundInTheTexturesFolderOrKeptBare)
{
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // record is read.
    std::ofstream(textures / "Slide.png") << "picture";
    struct Case {
        const char* path;
        std::string expected;
        bool warned;
    };
    // Both kinds of path separator are stripped. A name present in the folder gets the folder's
    // path in front, a missing one stays bare with a warning, and an empty name gives neither a
    // path nor a warning.
    for (const Case& c : {Case{"/somewhere/else/Slide.png", (textures / "Slide.png").string(), false},
                          Case{"C:\\pictures\\Slide.png", (textures / "Slide.png").string(), false},
                          Case{"/somewhere/Missing.png", "Missing.png", true}, Case{"", "", false}}) {
        SCOPED_TRACE(c.path);
        LightClass written;
        build(written, LIGHT_SPOT);
        written.SetImgFile(c.path);
        Stream s;
        ASSERT_EQ(written.WriteOther(s.get(), 2, 9), ENT_IO_DONE);
        // The directory must not reach the document. Only the bare file name is stored, so a
        // document can be opened where the folders differ.
        EXPECT_EQ(s.bytes().find("somewhere"), std::string::npos);
        s.rewind();
        LightClass read(LIGHT_SPOT, 1.0);
        testing_support::LogCapture log;
        ASSERT_EQ(read.ReadOther(s.get(), 2), ENT_IO_DONE);
        EXPECT_EQ(read.GetImgFile(), c.expected);
        EXPECT_EQ(log.all().find("not in the textures folder") != std::string::npos, c.warned);
    }
}

TEST_F(LightRecord, DamagedShortAndSkippedRecordsNeverCrash)
{
    for (unsigned char kind : {LIGHT_SPOT, LIGHT_LINE, LIGHT_AREA}) {
        LightClass written;
        build(written, kind);
        Stream s;
        ASSERT_EQ(written.WriteOther(s.get(), 2, 9), ENT_IO_DONE);
        const std::string record = s.bytes();
        // Cuts the record at every third length, always leaving off at least two bytes. Whichever
        // field the cut hits, the reader must not report success.
        for (size_t cut = 0; cut + 1 < record.size(); cut += 3) {
            SCOPED_TRACE(testing::Message() << int(kind) << " cut " << cut);
            Stream in;
            Stream::fill(in, record.substr(0, cut));
            LightClass read(kind, 1.0);
            EXPECT_NE(read.ReadOther(in.get(), 2), ENT_IO_DONE);
        }
    }
    // A path count far beyond the record is refused before anything is made.
    Stream s;
    // A version 6 record for a line light, written by hand up to the path count. The fields before
    // the count are valid, so the reader does get as far as the count.
    const long at = FILEIO_GetDataPos(s.get(), 2);
    FILEIO_write_short(s.get(), 2, 6);
    FILEIO_write_start(s.get(), 2, "Light");
    FILEIO_write_char(s.get(), 2, 1);
    for (int i = 0; i < 1; ++i) FILEIO_write_double(s.get(), 2, 1.0);
    FILEIO_write_short(s.get(), 2, 1);
    FILEIO_write_char(s.get(), 2, 1);
    for (double v : {45.0, 5.0, 1.0}) FILEIO_write_double(s.get(), 2, v);
    Pt3D(0, 0, 1).Write(s.get(), 2);
    // Claims over two thousand million points while none follow. The reader must refuse the count
    // instead of reserving room for it.
    FILEIO_write_long(s.get(), 2, 0x7FFFFFF0);
    FILEIO_SetDataSize(s.get(), 2, at);
    s.rewind();
    LightClass line(LIGHT_LINE, 1.0);
    EXPECT_EQ(line.ReadOther(s.get(), 2), ENT_IO_FAILED);
    EXPECT_EQ(line.Data().intensity, 1.0);
    EXPECT_EQ(line.NumDisplayPts(), 0);
    // Version 0 is passed over; a stream of kind 4 is not read.
    for (short version : {short(0), short(-3)}) {
        Stream z;
        const long zat = FILEIO_GetDataPos(z.get(), 2);
        FILEIO_write_short(z.get(), 2, version);
        FILEIO_write_double(z.get(), 2, 5.0);
        FILEIO_SetDataSize(z.get(), 2, zat);
        FILEIO_write_short(z.get(), 2, 0x5A5A);
        z.rewind();
        LightClass skipped;
        EXPECT_EQ(skipped.ReadOther(z.get(), 2), ENT_IO_SKIPPED);
        EXPECT_EQ(FILEIO_read_short(z.get(), 2), 0x5A5A);
        EXPECT_EQ(skipped.Data().intensity, 0.75);
    }
    LightClass none;
    EXPECT_EQ(none.ReadOther(s.get(), 4), ENT_IO_SKIPPED);
}
