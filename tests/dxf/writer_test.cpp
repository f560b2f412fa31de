// The writer: a database of every kind the export fills, written at each of
// the six versions, read by ezdxf (audited) and by our reader; numbers in
// their shortest form; a failed write leaves the target as it was.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <signal.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "dxf/geometry.h"
#include "dxf_testing.h"

using namespace dxf;
using namespace dxf_testing;

namespace {

const double kHalfPi = 1.5707963267948966;

// What the export's filler writes: curves, polygons, meshes, solids, texts,
// dimensions and block references, on layers of their own.
std::unique_ptr<Database> fillerDatabase()
{
    auto db = Database::createDatabase(Measurement::English);
    Linetype dashed;
    dashed.name = "DASHED";
    dashed.description = "Dashed __ __";
    // A positive length is a drawn dash, a negative one a gap; the reading test expects both
    // elements back.
    Dash dash, gap;
    dash.length = 0.5;
    gap.length = -0.25;
    dashed.dashes = {dash, gap};
    const LinetypeId dashedId = db->linetypes.add(dashed);
    Layer walls;
    walls.name = "Walls";
    walls.colorIndex = 3;
    walls.linetype = dashedId;
    walls.lineWeight = 35;
    const LayerId wallsId = db->layers.add(walls);
    Layer off;
    off.name = "Off";
    // A negative index means that the layer is off and keeps its colour: -5 must come back as off
    // with index 5. The flag value 4 below makes the layer locked.
    off.colorIndex = -5;
    off.linetype = db->linetypes.find("Continuous");
    off.flags = 4;
    db->layers.add(off);
    const BlockId ms = db->modelSpaceId();

    Entity line = db->newEntity(Kind::Line);
    line.setStartPoint({0.1, 0.2, 0.3});
    // One third has no finite decimal form, and the reading test compares this coordinate exactly,
    // so a writer that rounds to a few digits fails.
    line.setEndPoint({1.0 / 3.0, 2.5, -7});
    line.layer = wallsId;
    line.color = Color::fromRgb(10, 200, 30);
    line.lineWeight = 50;
    db->appendEntity(ms, std::move(line));
    Entity circle = db->newEntity(Kind::Circle);
    circle.setCenter({1, 2, 3});
    circle.setRadius(2.5);
    // A unit normal (0.36 + 0.64 = 1) away from the z axis. DXF gives a circle's centre in the
    // coordinate system that its normal defines, so an upright circle would not show a mistake in
    // that conversion.
    circle.setNormal({0, 0.6, 0.8});
    db->appendEntity(ms, std::move(circle));
    Entity arc = db->newEntity(Kind::Arc);
    // Pointing straight down is the mirrored case: by DXF's arbitrary axis rule the object's x
    // axis becomes (-1, 0, 0), which affects both the centre and the angles.
    arc.setNormal({0, 0, -1});
    arc.setCenter({-2, 3, 0});
    arc.setRadius(1);
    arc.setStartAngle(0);
    arc.setEndAngle(kHalfPi);
    arc.color = Color::fromIndex(1);
    db->appendEntity(ms, std::move(arc));
    Entity ellipse = db->newEntity(Kind::Ellipse);
    // An oblique major axis and an open range from 0.25 to 4.0, so that neither the direction nor
    // the ends can be taken for granted. The R12 tolerance test measures against these values.
    ellipse.setEllipse({1, 1, 0}, {0, 0, 1}, {3, 1, 0}, 0.5, 0.25, 4.0);
    db->appendEntity(ms, std::move(ellipse));
    Entity spline = db->newEntity(Kind::Spline);
    // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots; four equal ones at each end make
    // the curve start and end on its outer control points.
    spline.setNurbsData(3, false, false, false, {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 4, 1}}, {0, 0, 0, 0, 1, 1, 1, 1}, {});
    db->appendEntity(ms, std::move(spline));
    Entity fit = db->newEntity(Kind::Spline);
    // This spline is given by fit points and end tangents alone, the other way a spline can be
    // defined, so both forms are written.
    fit.setFitData({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 3, 1e-10, {1, 0, 0}, {1, 0, 0});
    db->appendEntity(ms, std::move(fit));
    Entity solid = db->newEntity(Kind::Solid);
    // The corners run (0,0), (1,0), (0,1), (1,1): a DXF solid takes its third and fourth corners
    // crosswise, not around the outline.
    for (int k = 0; k < 4; ++k)
        solid.setPointAt(k, {double(k & 1), double(k >> 1), 0});
    db->appendEntity(ms, std::move(solid));
    Entity poly = db->newEntity(Kind::Polyline3d);
    for (int k = 0; k < 5; ++k)
        poly.appendVertex({double(k), double(k * k), 0.5 * k});
    db->appendEntity(ms, std::move(poly));
    Entity point = db->newEntity(Kind::Point);
    point.setPosition({7, 8, 9});
    db->appendEntity(ms, std::move(point));
    Entity face = db->newEntity(Kind::Face);
    face.setVertexAt(0, {0, 0, 0});
    face.setVertexAt(1, {1, 0, 0});
    face.setVertexAt(2, {1, 1, 1});
    face.setVertexAt(3, {0, 0, 0});
    db->appendEntity(ms, std::move(face));
    Entity text = db->newEntity(Kind::Text);
    text.setPosition({1, 1, 0});
    // The text holds é, Ω and ° as UTF-8. DXF stores text as UTF-8 only from AC1021 on, so the
    // earlier versions need another encoding, and the reading test wants the same string back from
    // them.
    text.setTextString("caf\xC3\xA9 \xCE\xA9 30\xC2\xB0");
    text.setHeight(2.5);
    text.setRotation(0.5);
    db->appendEntity(ms, std::move(text));
    Entity box = db->newEntity(Kind::MText);
    box.setLocation({2, 9, 0});
    // The \P is a paragraph break, so this text has two lines; expectedCounts relies on that
    // number.
    box.setContents("first line\\Psecond line");
    box.setTextHeight(0.5);
    box.setAttachment(1);
    box.setWidth(12);
    db->appendEntity(ms, std::move(box));
    Entity body = db->newEntity(Kind::Solid3d);
    body.data().text = "400 0 1 0\n@7 unknown 18 ACIS 21.0.0 NT 24 Mon Dec 28 10:00:00 2026\n1 9.9999999999999995e-07 1e-10\nEnd-of-ACIS-data\n";
    db->appendEntity(ms, std::move(body));

    BlockRecord door;
    door.name = "DOOR";
    door.basePoint = {1, 1, 0};
    door.layer = db->layers.find("0");
    const BlockId doorId = db->blocks.add(door);
    Entity leaf = db->newEntity(Kind::Line);
    leaf.setEndPoint({1, 0, 0});
    // Colour by block means that the line takes the colour of the reference that shows it.
    leaf.color = Color::byBlock();
    db->appendEntity(doorId, std::move(leaf));
    Entity swing = db->newEntity(Kind::Arc);
    swing.setRadius(1);
    swing.setEndAngle(kHalfPi);
    db->appendEntity(doorId, std::move(swing));
    Entity ref = db->newEntity(Kind::BlockReference);
    ref.data().name = "DOOR";
    ref.setPosition({5, 5, 0});
    ref.p[1] = {2, 2, 1};
    ref.d[0] = 0.5;
    db->appendEntity(ms, std::move(ref));

    // Each number is the DXF group code under which the point is stored. At least two points are
    // needed per case, because the first two also serve as the ends of the line drawn into the
    // dimension's block.
    struct DimensionCase {
        Kind kind;
        std::vector<std::pair<int, Pt3D>> points;
    };
    const DimensionCase dims[] = {
        {Kind::RotatedDimension, {{13, {0, 0, 0}}, {14, {3, 0, 0}}, {10, {3, 2, 0}}, {11, {1.5, 2, 0}}}},
        {Kind::AlignedDimension, {{13, {0, 0, 0}}, {14, {3, 3, 0}}, {10, {2, 4, 0}}, {11, {1, 3, 0}}}},
        {Kind::Angular3PtDimension, {{15, {10, 10, 0}}, {13, {12, 10, 0}}, {14, {10, 12, 0}}, {10, {11.5, 11.5, 0}}, {11, {11.6, 11.6, 0}}}},
        {Kind::RadialDimension, {{10, {10, 10, 0}}, {15, {12, 10, 0}}, {11, {11, 10, 0}}}},
        {Kind::DiametricDimension, {{10, {8, 10, 0}}, {15, {12, 10, 0}}, {11, {10, 10, 0}}}},
        {Kind::OrdinateDimension, {{10, {0, 0, 0}}, {13, {3, 4, 0}}, {14, {4, 6, 0}}, {11, {4, 6, 0}}}},
    };
    for (const DimensionCase& c : dims) {
        Entity d = db->newEntity(c.kind);
        for (const auto& [code, q] : c.points)
            d.setDimPoint(code, q);
        if (c.kind == Kind::RadialDimension || c.kind == Kind::DiametricDimension)
            d.d[1] = 1.0;
        d.setDimtxt(0.25);
        d.setDimensionText("<>");
        // The id is kept because d is moved away here; the block's name has to be read from the
        // entity that the database now holds.
        const EntityId id = db->appendEntity(ms, std::move(d));
        // The caller fills the dimension's block with what it draws.
        const BlockId block = db->blocks.find(db->entity(id)->blockName());
        Entity piece = db->newEntity(Kind::Line);
        piece.setStartPoint(c.points[0].second);
        piece.setEndPoint(c.points[1].second);
        db->appendEntity(block, std::move(piece));
    }
    // This text becomes the 999 comment at the very start of the file, which the file tests look
    // for.
    db->comments = "Exported from a test";
    return db;
}

struct VersionCase {
    Version version;
    const char* readAs; // the version ezdxf reads it as
};
// ezdxf upgrades AC1012 and AC1014 files while loading, so these two are reported as AC1015.
const VersionCase kVersions[] = {
    {Version::AC1009, "AC1009"}, {Version::AC1012, "AC1015"}, {Version::AC1014, "AC1015"},
    {Version::AC1015, "AC1015"}, {Version::AC1018, "AC1018"}, {Version::AC1021, "AC1021"},
};

// Carries no state of its own; each test builds a fresh database and runs once per entry of
// kVersions.
class WriterVersion : public ::testing::TestWithParam<VersionCase> {};

// Tells what countsOf should give after a write at v. From AC1012 on nothing changes. At R12 kinds
// are converted, and several keys can fall together: the filler's one ellipse and two splines add
// 3 to the polylines of model space.
std::map<std::string, int> expectedCounts(const Database& db, Version v)
{
    std::map<std::string, int> counts = countsOf(db);
    if (v != Version::AC1009)
        return counts;
    // R12 has no ellipses, splines, box texts or bodies.
    std::map<std::string, int> r12;
    for (const auto& [key, n] : counts) {
        std::string k = key;
        for (const char* kind : {"ELLIPSE", "SPLINE"})
            if (k.size() > std::strlen(kind) && k.compare(k.size() - std::strlen(kind), std::string::npos, kind) == 0)
                k = k.substr(0, k.size() - std::strlen(kind)) + "POLYLINE";
        if (k.find(" MTEXT") != std::string::npos) {
            // Each line of a box text becomes a TEXT of its own. The factor 2 fits the filler's
            // two-line text and holds for no other content.
            r12[k.substr(0, k.find(' ')) + " TEXT"] += 2 * n;
            continue;
        }
        // Bodies are left out of the R12 file altogether, so they are not counted under another
        // kind either.
        if (k.find(" 3DSOLID") != std::string::npos)
            continue;
        r12[k] += n;
    }
    return r12;
}

} // namespace

// Checks the output against an independent reader, so that a mistake shared by our writer and our
// reader cannot pass.
TEST_P(WriterVersion, EzdxfReadsEveryKindAndItsAuditFindsNothing)
{
    const VersionCase c = GetParam();
    auto db = fillerDatabase();
    testing_support::TempDir dir;
    const std::string path = dir.file("out.dxf");
    ASSERT_TRUE(writeFile(*db, path, c.version).ok());
    const std::string audit = runScript("audit.py", {path});
    EXPECT_NE(audit.find(std::string("version ") + c.readAs + "\n"), std::string::npos) << audit.substr(0, 200);
    EXPECT_NE(audit.find("audit errors 0 fixes 0\n"), std::string::npos) << audit.substr(0, 2000);
    // ezdxf adds the arrow blocks of its dimension styles when it upgrades
    // R13 and R14 files; only the blocks we wrote are compared.
    std::map<std::string, int> theirs;
    for (const auto& [key, n] : countsOf(audit))
        if (db->blocks.find(key.substr(0, key.find(' '))))
            theirs[key] = n;
    EXPECT_EQ(theirs, expectedCounts(*db, c.version));
}

// The round trip through our own reader, which can look deeper than the audit: at the values of
// layers and entities and not just at their counts.
TEST_P(WriterVersion, OurReaderGivesTheDatabaseBack)
{
    const VersionCase c = GetParam();
    auto db = fillerDatabase();
    std::string bytes;
    ASSERT_TRUE(writeBuffer(*db, c.version, &bytes).ok());
    std::unique_ptr<Database> back;
    const Result r = readBuffer(bytes, &back);
    ASSERT_TRUE(r.ok()) << r.description();
    EXPECT_EQ(countsOf(*back), expectedCounts(*db, c.version));
    EXPECT_EQ(back->header.acadVersion, versionStamp(c.version));
    const Layer* walls = back->layers.get(back->layers.find("Walls"));
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->colorIndex, 3);
    EXPECT_EQ(back->linetypes.get(walls->linetype)->name, "DASHED");
    EXPECT_EQ(back->linetypes.get(walls->linetype)->dashes.size(), 2u);
    // Line weights enter the format with AC1015; before that the layer comes back with -3, the
    // default weight.
    EXPECT_EQ(walls->lineWeight, c.version >= Version::AC1015 ? 35 : -3);
    EXPECT_TRUE(back->layers.get(back->layers.find("Off"))->isOff());
    EXPECT_EQ(back->layers.get(back->layers.find("Off"))->color().index, 5);
    EXPECT_EQ(back->layerNameOf(*firstOfKind(*back, Kind::Line)), "Walls");
    EXPECT_EQ(back->linetypeNameOf(*firstOfKind(*back, Kind::Line)), "ByLayer");
    EXPECT_TRUE(back->layers.get(back->layers.find("Off"))->isLocked());
    // At R12 curves, box texts and bodies have been converted or dropped, so the entities no
    // longer pair up one to one and the comparison below would be meaningless.
    if (c.version == Version::AC1009)
        return;
    EXPECT_EQ(back->getINSUNITS(), 1);
    // Kind by kind in file order, the points within 1e-9.
    const auto ours = modelEntities(*db), theirs = modelEntities(*back);
    // The loop indexes both lists with one counter, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const Entity& a = *ours[k];
        const Entity& b = *theirs[k];
        EXPECT_EQ(a.kind, b.kind) << k;
        for (int j = 0; j < 4; ++j)
            EXPECT_LT(vlen(vsub(a.p[j], b.p[j])), 1e-9) << kindClassName(a.kind) << " point " << j;
        for (int j = 0; j < 4; ++j) {
            // NaN is near nothing, not even itself, so values that are NaN in the source are
            // passed over.
            if (!std::isnan(a.d[j])) {
                EXPECT_NEAR(a.d[j], b.d[j], 1e-9) << kindClassName(a.kind) << " value " << j;
            }
        }
        EXPECT_LT(vlen(vsub(a.normal, b.normal)), 1e-12) << kindClassName(a.kind);
        EXPECT_EQ(a.textString(), b.textString()) << kindClassName(a.kind);
        EXPECT_EQ(a.vertices().size(), b.vertices().size()) << kindClassName(a.kind);
        EXPECT_EQ(a.controlPoints().size(), b.controlPoints().size()) << kindClassName(a.kind);
        EXPECT_EQ(a.fitPoints().size(), b.fitPoints().size()) << kindClassName(a.kind);
        // A true colour before AC1018 comes back as its nearest index.
        if (a.color.method != Color::Method::True || c.version >= Version::AC1018) {
            EXPECT_EQ(a.color.method, b.color.method) << kindClassName(a.kind);
        }
        // The index is compared for the true colour as well, so the index held beside the RGB
        // value must be the very one that comes back from the older versions.
        EXPECT_EQ(a.color.index, b.color.index) << kindClassName(a.kind);
    }
    const Entity* line = firstOfKind(*back, Kind::Line);
    EXPECT_EQ(line->color.method, c.version >= Version::AC1018 ? Color::Method::True : Color::Method::Index);
    EXPECT_EQ(line->lineWeight, c.version >= Version::AC1015 ? 50 : kLineWeightByLayer);
    // Compared exactly and not within a tolerance: the written text has to read back as the same
    // double.
    EXPECT_EQ(line->endPoint().x, 1.0 / 3.0);
}

// Names each instance after its version stamp, such as AC1015, instead of a running number. The
// names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Versions, WriterVersion, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(versionStamp(info.param.version)); });

TEST(WriterR12, EllipsesAndSplinesBecomePolylinesWithinTheirTolerance)
{
    auto db = fillerDatabase();
    std::string bytes;
    ASSERT_TRUE(writeBuffer(*db, Version::AC1009, &bytes).ok());
    std::unique_ptr<Database> back;
    ASSERT_TRUE(readBuffer(bytes, &back).ok());
    const Entity* ellipse = firstOfKind(*db, Kind::Ellipse);
    // The first 3D polyline of the file is the ellipse's.
    const Entity* poly = firstOfKind(*back, Kind::Polyline3d);
    ASSERT_NE(poly, nullptr);
    const Pt3D major = ellipse->majorAxis();
    // The minor axis is normal x major, scaled by the ratio: (0,0,1) x (3,1,0) = (-1,3,0), times
    // 0.5 gives (-0.5,1.5,0).
    const Pt3D minor = vmul(vcross(ellipse->normal, major), ellipse->radiusRatio());
    const double size = vlen(major);
    double worst = 0;
    const auto& v = poly->vertices();
    // Stops on a degenerate polyline, since the steps below divide by the number of segments.
    ASSERT_GT(v.size(), 10u);
    // The vertices lie at even steps of the parameter; every point of the
    // curve between two of them is checked against their chord.
    const double a = ellipse->startParam(), b = ellipse->endParam();
    const std::size_t n = v.size() - 1;
    auto at = [&](double t) { return vadd(ellipse->center(), vadd(vmul(major, std::cos(t)), vmul(minor, std::sin(t)))); };
    for (std::size_t k = 0; k < n; ++k) {
        const Pt3D p0 = v[k].point, p1 = v[k + 1].point, chord = vsub(p1, p0);
        for (int s = 0; s <= 50; ++s) {
            // Samples 51 parameters per segment; s = 0 and s = 50 are its two vertices. With a
            // range of 3.75 and n segments, each one covers 3.75 / n.
            const double t = a + (b - a) * (k + s / 50.0) / n;
            const Pt3D q = vsub(at(t), p0);
            // The clamp keeps the foot point between the two vertices, so that the distance is to
            // the segment and not to the endless line through it.
            const double along = std::clamp(vdot(q, chord) / vdot(chord, chord), 0.0, 1.0);
            worst = std::max(worst, vlen(vsub(q, vmul(chord, along))));
        }
    }
    // The bound scales with the curve: the major axis has length sqrt(10), about 3.16, so the
    // error may reach about 0.000316.
    EXPECT_LT(worst, 1e-4 * size);
    // The first vertex must be the curve's own start point at parameter 0.25, not merely lie close
    // to the curve.
    EXPECT_LT(vlen(vsub(v.front().point, vadd(ellipse->center(), vadd(vmul(major, std::cos(0.25)), vmul(minor, std::sin(0.25)))))), 1e-12);
}

TEST(WriterNumbers, NumbersAreTheShortestTextThatReadsBackTheSame)
{
    // Negative zero loses its sign, whole numbers keep ".0" so that they still look like reals,
    // and a very small value takes an exponent. The 18-digit value shows its shortest digits,
    // filled up with a zero.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"}, {-0.0, "0.0"}, {1.0, "1.0"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1e-300, "1e-300"},
        {1.0 / 3.0, "0.3333333333333333"}, {2.0 / 3.0, "0.6666666666666666"}, {0.30000000000000004, "0.30000000000000004"},
        {123456789012345678.0, "123456789012345680.0"},
    };
    // German uses a decimal comma, so formatting that follows the C locale would give "0,1". Where
    // this locale is not installed the call changes nothing and the texts are still compared.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases) {
        std::string s;
        appendNumber(c.value, &s);
        EXPECT_EQ(s, c.text) << c.value;
        // strtod follows the locale too and would stop at the point in "0.1". Reading back is
        // therefore required only of the text with an exponent, 1e-300, which has no point.
        EXPECT_EQ(std::strtod(s.c_str(), nullptr) == c.value || std::string(c.text).find('e') == std::string::npos, true);
    }
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(WriterFiles, EveryFileHoldsTheSummaryCommentAndTheDwgSaveTypeIsRefused)
{
    auto db = fillerDatabase();
    for (const VersionCase& c : kVersions) {
        std::string bytes;
        ASSERT_TRUE(writeBuffer(*db, c.version, &bytes).ok());
        // rfind with position 0 can match only at the start, so a result of 0 means that the file
        // begins with this text.
        EXPECT_EQ(bytes.rfind("999\nExported from a test\n", 0), 0u) << versionStamp(c.version);
        EXPECT_EQ(bytes.find("DWGPROPS") != std::string::npos, c.version >= Version::AC1015) << versionStamp(c.version);
        EXPECT_EQ(bytes.find("\r"), std::string::npos);
    }
    testing_support::TempDir dir;
    const Result dwg = writeFile(*db, dir.file("a.dwg"), SaveType::Dwg, Version::AC1015);
    EXPECT_EQ(dwg.code, ErrorCode::DwgNotSupported);
    // The refusal must come before anything is created under the target's name.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.dwg")));
    std::string bytes;
    EXPECT_EQ(writeBuffer(*db, Version::AC1024, &bytes).code, ErrorCode::UnsupportedVersion);
}

TEST(WriterFiles, AWriteIntoAFolderThatCannotBeWrittenFailsWithNoFile)
{
    auto db = fillerDatabase();
    testing_support::TempDir dir;
    std::ofstream(dir.file("plain")) << "a file, not a folder";
    // Two different causes with one outcome: the parent folder does not exist, or a plain file
    // stands in its place.
    for (const std::string& path : {dir.file("missing/out.dxf"), dir.file("plain/out.dxf")}) {
        const Result r = writeFile(*db, path, Version::AC1015);
        EXPECT_EQ(r.code, ErrorCode::CannotWrite) << path;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A folder without write permission stops everyone but the superuser.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dir.file("locked"));
        std::ofstream(dir.file("locked/old.dxf")) << "the old drawing";
        ::chmod(dir.file("locked").c_str(), 0555);
        // Mode 0555 bars new entries in the folder, while old.dxf itself stays writable. The error
        // thus shows that the writer needs to create a file beside the target and does not fall
        // back to overwriting it in place. The mode is put back afterwards so that the folder can
        // be cleaned up.
        EXPECT_EQ(writeFile(*db, dir.file("locked/old.dxf"), Version::AC1015).code, ErrorCode::CannotWrite);
        EXPECT_EQ(testing_support::readFile(dir.file("locked/old.dxf")), "the old drawing");
        ::chmod(dir.file("locked").c_str(), 0755);
    }
}

TEST(WriterFiles, AFailedWriteLeavesTheOldTargetAsItWasAndNoTemporaryFile)
{
    auto db = fillerDatabase();
    testing_support::TempDir dir;
    const std::string target = dir.file("drawing.dxf");
    std::ofstream(target) << "the old drawing";
    // A file size limit makes the write itself fail part way, as a full disk would.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going past the limit raises SIGXFSZ, which by default ends the process. It has to be ignored
    // before the limit is set, so that the write returns an error instead.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    // Only the soft limit is lowered; an unprivileged process may raise it again up to the hard
    // one, which restoring it below depends on.
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Nothing else is done while the limit is in force, because it holds for every file the
    // process writes, a redirected test log included.
    const Result r = writeFile(*db, target, Version::AC1015);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(r.code, ErrorCode::CannotWrite);
    EXPECT_EQ(testing_support::readFile(target), "the old drawing");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    // The target is the only file expected; a temporary file left behind would make it two.
    EXPECT_EQ(files, 1);
    // Without the limit the same write replaces the target.
    ASSERT_TRUE(writeFile(*db, target, Version::AC1015).ok());
    EXPECT_EQ(testing_support::readFile(target).rfind("999\n", 0), 0u);
}

namespace {

// The parameter is the name of a fixture drawing without its extension, also the version it stands
// for.
class Rewrite : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(Rewrite, EzdxfsDrawingsReadAndWrittenAgainAuditCleanWithTheirKinds)
{
    const std::string source = fixtureFolder() + "/" + GetParam() + ".dxf";
    auto db = readOrFail(source);
    ASSERT_TRUE(db);
    std::map<std::string, int> want;
    // The expected counts come from ezdxf's view of the source and not from our database, so an
    // entity lost while reading shows up as well. Version names have the same length, so comparing
    // them as strings orders them correctly; of the fixtures used, only AC1032 lies past AC1027.
    for (const auto& [key, n] : countsOf(runScript("audit.py", {source}))) {
        // Subdivision meshes are newer than the versions written: they go out as polyface meshes.
        const bool mesh = key.size() > 5 && key.compare(key.size() - 5, 5, " MESH") == 0;
        // Bodies kept as binary data (from AC1027 on) cannot be written as text.
        if (std::string(GetParam()) >= "AC1027" && key.find(" 3DSOLID") != std::string::npos)
            continue;
        // Cuts off the four letters of MESH and keeps the space: "*Model_Space MESH" becomes
        // "*Model_Space POLYLINE". Adding, not assigning, merges it with polylines that are
        // already counted.
        want[mesh ? key.substr(0, key.size() - 4) + "POLYLINE" : key] += n;
    }
    testing_support::TempDir dir;
    for (const VersionCase& c : kVersions) {
        const std::string path = dir.file(std::string(versionStamp(c.version)) + ".dxf");
        ASSERT_TRUE(writeFile(*db, path, c.version).ok());
        const std::string audit = runScript("audit.py", {path});
        // The number of fixes is left open here because R12 may have some; the loop below decides
        // which are allowed.
        EXPECT_NE(audit.find("audit errors 0 "), std::string::npos) << versionStamp(c.version) << audit.substr(0, 1500);
        for (const std::string& line : lines(audit)) {
            // At R12 ezdxf deletes the SEQEND records of block references
            // in blocks, as it does in its own R12 files.
            if (line.rfind("fix ", 0) == 0) {
                EXPECT_TRUE(c.version == Version::AC1009 && line.find("SEQEND") != std::string::npos) << versionStamp(c.version) << ": " << line;
            }
        }
        if (c.version == Version::AC1009)
            continue;
        std::map<std::string, int> got;
        for (const auto& [key, n] : countsOf(audit))
            if (db->blocks.find(key.substr(0, key.find(' '))))
                got[key] = n;
        EXPECT_EQ(got, want) << versionStamp(c.version);
    }
}

// AC1032 is not among the versions written, so that drawing is taken down to an older format in
// each round.
INSTANTIATE_TEST_SUITE_P(Versions, Rewrite, ::testing::Values("AC1009", "AC1018", "AC1032"));

TEST(WriterR12, AFitPointSplineBecomesAPolylineThroughItsFitPointsAlongItsTangents)
{
    auto db = Database::createDatabase();
    // The last point leaves the plane z = 0, so a conversion that drops z cannot pass.
    const std::vector<Pt3D> fit = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {5, 1, 2}};
    Entity spline = db->newEntity(Kind::Spline);
    spline.setFitData(fit, 3, 1e-10, {1, 0, 0}, {0, 0, 1});
    db->appendEntity(db->modelSpaceId(), std::move(spline));
    std::string bytes;
    ASSERT_TRUE(writeBuffer(*db, Version::AC1009, &bytes).ok());
    std::unique_ptr<Database> back;
    ASSERT_TRUE(readBuffer(bytes, &back).ok());
    const Entity* poly = firstOfKind(*back, Kind::Polyline3d);
    ASSERT_NE(poly, nullptr);
    const auto& v = poly->vertices();
    // Five fit points ask for more than 20 vertices: joining the points by straight lines would
    // not do.
    ASSERT_GT(v.size(), fit.size() * 4);
    // Each fit point must itself be a vertex; a polyline that only passes close by fails.
    for (const Pt3D& q : fit) {
        double best = 1e300;
        for (const Vertex& w : v)
            best = std::min(best, vlen(vsub(w.point, q)));
        EXPECT_LT(best, 1e-9) << q.x << " " << q.y;
    }
    // It leaves along the start tangent and arrives along the end tangent.
    EXPECT_GT(vdot(vunit(vsub(v[1].point, v[0].point)), Pt3D(1, 0, 0)), 0.999);
    EXPECT_GT(vdot(vunit(vsub(v[v.size() - 1].point, v[v.size() - 2].point)), Pt3D(0, 0, 1)), 0.999);
}
