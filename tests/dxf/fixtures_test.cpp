// Drawings that ezdxf writes, at every version from R12 to 2018, read by
// our reader: the same kinds in each block, the same layers, units and points.
#include <cmath>
#include <sstream>

#include "dxf/geometry.h"
#include "dxf_testing.h"

using namespace dxf;
using namespace dxf_testing;

namespace {

// Each entry serves twice: as the name of the fixture file and as the version expected in its
// header.
const char* const kVersions[] = {"AC1009", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};

// The first point of an entity, as the audit script prints it.
bool firstPoint(const Entity& e, Pt3D* out)
{
    // The points must be in the same coordinates as the script's. center() gives world
    // coordinates, so circles and arcs are turned back into the entity's own system; the kinds
    // that use p[0] are compared as stored. Kinds without a case return false, and the caller
    // treats that as a failure, so a kind newly printed by the script needs a case here.
    switch (e.kind) {
    case Kind::Line: *out = e.startPoint(); return true;
    case Kind::Circle:
    case Kind::Arc: *out = e.wcsToOcs(e.center()); return true;
    case Kind::Ellipse: *out = e.p[0]; return true;
    case Kind::Point: *out = e.position(); return true;
    case Kind::Text:
    case Kind::BlockReference:
    case Kind::MText: *out = e.p[0]; return true;
    case Kind::Solid:
    case Kind::Face:
    case Kind::Trace: *out = e.p[0]; return true;
    default: return false;
    }
}

// Used in failure messages, where bytes show a wrong encoding that a terminal may hide. The loop
// variable is unsigned because a negative char would index outside the digits: byte E9 gives 14
// and 9, so "e9".
std::string hexOf(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

class EzdxfFixture : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(EzdxfFixture, ReadsTheSameKindsInEveryBlockAsEzdxf)
{
    const std::string path = fixtureFolder() + "/" + GetParam() + ".dxf";
    auto db = readOrFail(path);
    ASSERT_TRUE(db);
    const std::string audit = runScript("audit.py", {path});
    const auto theirs = countsOf(audit);
    // A failed script gives an empty map; stopping here keeps the comparison from running against
    // nothing.
    ASSERT_FALSE(theirs.empty());
    // The keys join block and kind, so an entity read into the wrong block fails even when the
    // totals agree.
    EXPECT_EQ(countsOf(*db), theirs);
}

TEST_P(EzdxfFixture, ReadsLayersUnitsAndVersionAsWritten)
{
    const std::string path = fixtureFolder() + "/" + GetParam() + ".dxf";
    auto db = readOrFail(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->header.acadVersion, GetParam());
    const std::string audit = runScript("audit.py", {path});
    // Counted so that the check after the loop also finds layers that our reader has and ezdxf
    // does not list; the loop alone finds only missing ones.
    int layers = 0;
    for (const std::string& line : lines(audit)) {
        std::istringstream in(line);
        std::string word, name, linetype;
        int color = 0;
        in >> word;
        if (word == "layer") {
            in >> name >> color >> linetype;
            ++layers;
            const Layer* layer = db->layers.get(db->layers.find(name));
            ASSERT_NE(layer, nullptr) << name;
            EXPECT_EQ(layer->colorIndex, color) << name;
            // Both names go through tableKey, so spellings that the tables treat as the same name
            // count as equal.
            EXPECT_EQ(tableKey(db->linetypes.get(layer->linetype)->name), tableKey(linetype)) << name;
        } else if (word == "units" && std::string(GetParam()) != "AC1009") {
            int units = 0;
            in >> units;
            EXPECT_EQ(db->getINSUNITS(), units);
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(layers), db->layers.size());
    EXPECT_TRUE(db->layers.find("Walls"));
    EXPECT_TRUE(db->blocks.find("DOOR"));
}

TEST_P(EzdxfFixture, ReadsPointsWithinATrillionthOfEzdxfs)
{
    const std::string path = fixtureFolder() + "/" + GetParam() + ".dxf";
    auto db = readOrFail(path);
    ASSERT_TRUE(db);
    // The script's index is a position in model space, so the comparison relies on both sides
    // keeping the entities in file order.
    const auto entities = modelEntities(*db);
    int compared = 0;
    for (const std::string& line : lines(runScript("audit.py", {path}))) {
        std::istringstream in(line);
        std::string word, kind;
        std::size_t index = 0;
        in >> word >> index >> kind;
        // Lines of other sorts also get this far. When the second word is not a number the
        // extraction leaves index at 0, which does no harm because only "point" and "arcends" are
        // acted on below.
        if (index >= entities.size())
            continue;
        const Entity& e = *entities[index];
        if (word == "point") {
            double x = 0, y = 0, z = 0;
            in >> x >> y >> z;
            Pt3D p;
            ASSERT_TRUE(firstPoint(e, &p)) << kind;
            EXPECT_NEAR(p.x, x, 1e-12) << kind << " " << index;
            EXPECT_NEAR(p.y, y, 1e-12) << kind << " " << index;
            EXPECT_NEAR(p.z, z, 1e-12) << kind << " " << index;
            ++compared;
        } else if (word == "arcends") {
            // Six numbers: the arc's start point, then its end point, x, y and z each.
            double v[6];
            for (double& c : v)
                in >> c;
            const Pt3D s = e.arcStartPoint(), n = e.arcEndPoint();
            EXPECT_NEAR(s.x, v[0], 1e-12);
            EXPECT_NEAR(s.y, v[1], 1e-12);
            EXPECT_NEAR(s.z, v[2], 1e-12);
            EXPECT_NEAR(n.x, v[3], 1e-12);
            EXPECT_NEAR(n.y, v[4], 1e-12);
            EXPECT_NEAR(n.z, v[5], 1e-12);
            ++compared;
        }
    }
    // Without this, output with no usable lines would pass with nothing compared.
    EXPECT_GT(compared, 10);
}

// Runs each of the three parameterized tests above once for every version, 21 runs in all.
INSTANTIATE_TEST_SUITE_P(Versions, EzdxfFixture, ::testing::ValuesIn(kVersions));

TEST(EzdxfArc, ArcAboutMinusZHasItsCentreAndEndsInWorldCoordinates)
{
    auto db = readOrFail(fixtureFolder() + "/AC1015.dxf");
    ASSERT_TRUE(db);
    const Entity* arc = firstOfKind(*db, Kind::Arc);
    ASSERT_NE(arc, nullptr);
    // For a normal of -Z the entity's X axis is (-1, 0, 0) and its Y axis stays (0, 1, 0), so x
    // changes sign: the centre (2, 3) in the arc's own system is (-2, 3) in the world. The radius
    // is 1, so the start at angle 0 is (3, 3) there and (-3, 3) here, and the end at 90 degrees is
    // (2, 4) there and (-2, 4) here.
    const struct {
        Pt3D got, want;
    } cases[] = {{arc->center(), Pt3D(-2, 3, 0)}, {arc->arcStartPoint(), Pt3D(-3, 3, 0)}, {arc->arcEndPoint(), Pt3D(-2, 4, 0)}};
    for (const auto& c : cases)
        EXPECT_LT(vlen(vsub(c.got, c.want)), 1e-12) << c.got.x << " " << c.got.y << " " << c.got.z;
    EXPECT_LT(vlen(vsub(arc->ocsXAxis(), Pt3D(-1, 0, 0))), 1e-15);
}

TEST(EzdxfText, TextsReadAsTheSameUtf8AtEveryVersion)
{
    // One expected string serves all four versions although the files store it differently: AC1021
    // and later hold UTF-8, earlier ones a code page with escapes.
    const std::string want = "caf\xC3\xA9 \xCE\xA9 30\xC2\xB0";
    for (const char* v : {"AC1009", "AC1015", "AC1021", "AC1032"}) {
        auto db = readOrFail(fixtureFolder() + "/" + v + ".dxf");
        ASSERT_TRUE(db);
        const Entity* text = firstOfKind(*db, Kind::Text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textString(), want) << v << ": " << hexOf(text->textString());
    }
}

TEST(EzdxfText, AThreeThousandCharacterTextReadsWhole)
{
    auto db = readOrFail(fixtureFolder() + "/AC1015.dxf");
    ASSERT_TRUE(db);
    // The text is looked up by its length, so one that was cut short or split would not be found
    // and the flag would stay false.
    bool found = false;
    for (const Entity* e : modelEntities(*db))
        if (e->kind == Kind::Text && e->textString().size() == 3000) {
            found = true;
            EXPECT_EQ(e->textString(), std::string(3000, 'x'));
        }
    EXPECT_TRUE(found);
}

TEST(EzdxfText, CyrillicUnderCodePage1251ReadsAsUtf8)
{
    auto db = readOrFail(fixtureFolder() + "/cyrillic.dxf");
    ASSERT_TRUE(db);
    // The code page is taken from the file; each Cyrillic letter is one byte there and two in the
    // string below.
    EXPECT_EQ(db->codePage(), "ANSI_1251");
    const Entity* text = firstOfKind(*db, Kind::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textString(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80");
}

TEST(EzdxfBodies, SolidTextIsDecipheredUpToAC1024AndKeptUnreadableFromAC1027)
{
    for (const char* v : {"AC1015", "AC1024"}) {
        auto db = readOrFail(fixtureFolder() + "/" + v + ".dxf");
        ASSERT_TRUE(db);
        const Entity* solid = firstOfKind(*db, Kind::Solid3d);
        ASSERT_NE(solid, nullptr);
        // rfind with position 0 can match only at the very start, so this is a prefix test on the
        // deciphered text.
        EXPECT_EQ(solid->satText().rfind("400 0 1 0\n", 0), 0u) << v << ": " << solid->satText().substr(0, 40);
        EXPECT_NE(solid->satText().find("End-of-ACIS-data"), std::string::npos) << v;
    }
    auto db = readOrFail(fixtureFolder() + "/AC1027.dxf");
    ASSERT_TRUE(db);
    const Entity* solid = firstOfKind(*db, Kind::Solid3d);
    ASSERT_NE(solid, nullptr);
    // From AC1027 the body is held in binary form; callers have to ask hasBinaryBody() to tell
    // this from a solid with no body, since satText() is merely empty.
    EXPECT_TRUE(solid->hasBinaryBody());
    EXPECT_TRUE(solid->satText().empty());
}

TEST(EzdxfKinds, DimensionsSplineAndPolylineKindsComeFromTheirFlags)
{
    auto db = readOrFail(fixtureFolder() + "/AC1018.dxf");
    ASSERT_TRUE(db);
    std::map<Kind, int> kinds;
    // Indexing the map later with a kind that never came up yields 0, so a missing kind fails its
    // own check by name.
    for (const Entity* e : modelEntities(*db))
        kinds[e->kind]++;
    // The aligned maker of this ezdxf writes a rotated dimension along its points.
    for (Kind k : {Kind::RotatedDimension, Kind::RadialDimension, Kind::DiametricDimension,
                   Kind::Angular3PtDimension, Kind::AngularDimension, Kind::OrdinateDimension, Kind::PolyFaceMesh,
                   Kind::PolygonMesh, Kind::Polyline3d, Kind::Polyline2d, Kind::Hatch, Kind::Mesh, Kind::Leader})
        EXPECT_GE(kinds[k], 1) << kindClassName(k);
    const Entity* rational = nullptr;
    for (const Entity* e : modelEntities(*db))
        if (e->kind == Kind::Spline && e->isRational())
            rational = e;
    ASSERT_NE(rational, nullptr);
    EXPECT_EQ(rational->degree(), 2);
    EXPECT_EQ(rational->weights().size(), 3u);
    // Three weights and degree 2 go with 3 + 2 + 1 = 6 knots.
    EXPECT_EQ(rational->knots().size(), 6u);
    const Entity* ref = firstOfKind(*db, Kind::BlockReference);
    ASSERT_NE(ref, nullptr);
    // The block reference holds ids, not the attributes themselves, so each is looked up in the
    // database. The size has to be asserted before element 0 is read.
    ASSERT_EQ(ref->attributes().size(), 1u);
    EXPECT_EQ(db->entity(ref->attributes()[0])->textString(), "17");
    EXPECT_EQ(db->entity(ref->attributes()[0])->tag(), "NUMBER");
}
