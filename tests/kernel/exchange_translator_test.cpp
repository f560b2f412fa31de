// The exchange translator over OCCT's IGES translator: bodies, edges and
// points written and read back in their colours and units, with OCCT's own
// reader as the peer; refused files; the statistics; the life cycle; the log.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "exchange/drilled_plate.h"
#include "exchange/filleted_plate.h"
#include "kernel_test_support.h"
#include "kernel/occt_body.h"
#include "support/temp_dir.h"

namespace {

constexpr double kBoxVolume = 6.0;                 // 1 x 2 x 3
const double kCylinderVolume = M_PI * 4.0 * 5.0;   // radius 2, height 5

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return std::fabs(props.Mass());
}

double lengthOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    return props.Mass();
}

int faceCount(const TopoDS_Shape& shape)
{
    int n = 0;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) ++n;
    return n;
}

// The IGES entity types of a file's directory section, with their counts.
std::map<int, int> entityTypes(const std::string& path)
{
    std::map<int, int> types;
    std::ifstream in(path);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.size() < 73 || line[72] != 'D') continue;
        if (first) ++types[std::atoi(line.substr(0, 8).c_str())];
        first = !first;
    }
    return types;
}

std::string globalSection(const std::string& path)
{
    std::ifstream in(path);
    std::string line, out;
    while (std::getline(in, line))
        if (line.size() >= 73 && line[72] == 'G') out += line.substr(0, 72);
    return out;
}

class ExchangeTranslatorTest : public KernelTest {
protected:
    void TearDown() override
    {
        api_del_entity_list(written);
        api_del_entity_list(read);
        Interface_Static::SetCVal("xstep.cascade.unit", "MM");
        KernelTest::TearDown();
    }
    ENTITY* add(const TopoDS_Shape& shape, const rgb_color& colour)
    {
        BODY* body = KERNEL_MakeBody(shape);
        GEI_SetAcisColor(colour, body);
        written.push_back(body);
        return body;
    }
    EDGE* addEdge(const TopoDS_Edge& edge, const rgb_color& colour)
    {
        BODY* body = KERNEL_MakeBody(edge);
        GEI_SetAcisColor(colour, body);
        std::vector<EDGE*> edges;
        api_get_edges(body, edges);
        written.push_back(edges.front());
        return edges.front();
    }
    // A box, a cylinder, a line, an arc, a spline and a point, each in a colour of its own.
    void model()
    {
        add(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), red);
        add(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 0, 0), gp::DZ()), 2, 5).Shape(), violet);
        addEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(3, 4, 0)), green);
        Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(gp_Pnt(10, 0, 0), gp_Pnt(11, 1, 0), gp_Pnt(12, 0, 0)).Value();
        addEdge(BRepBuilderAPI_MakeEdge(arc), blue);
        TColgp_Array1OfPnt poles(1, 4);
        poles(1) = gp_Pnt(0, 5, 0);
        poles(2) = gp_Pnt(1, 6, 1);
        poles(3) = gp_Pnt(2, 5, 2);
        poles(4) = gp_Pnt(3, 7, 0);
        Handle(Geom_BSplineCurve) spline = GeomAPI_PointsToBSpline(poles).Curve();
        addEdge(BRepBuilderAPI_MakeEdge(spline), yellow);
        auto* point = new APOINT(Pt3D{7, 8, 9});
        point->Colour(cyan);
        written.push_back(point);
    }
    outcome write(const std::string& name, short msbo, const char* unit = "INCH")
    {
        XlateWriteOptions options;
        options.msbo = msbo;
        options.unit = unit;
        options.author = "A. Tester";
        options.company = "Test Works";
        options.application = "Kestro";
        return api_xiges_write(written, dir.file(name).c_str(), dir.file("IGSWrite.LOG").c_str(), options);
    }
    outcome readBack(const std::string& name)
    {
        api_del_entity_list(read);
        return api_xiges_read(read, dir.file(name).c_str(), XlateReadOptions{});
    }
    std::vector<ENTITY*> ofKind(KernelKind kind) const
    {
        std::vector<ENTITY*> out;
        for (ENTITY* e : read)
            if (e->Kind() == kind) out.push_back(e);
        return out;
    }
    static bool sameColour(ENTITY* e, const rgb_color& c)
    {
        rgb_color got;
        return GEI_GetAcisColor(e, true, &got) && std::fabs(got.red - c.red) < 0.01 &&
               std::fabs(got.green - c.green) < 0.01 && std::fabs(got.blue - c.blue) < 0.01;
    }

    const rgb_color red{1, 0, 0}, violet{0.5, 0.25, 0.75}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0}, cyan{0, 1, 1};
    testing_support::TempDir dir;
    std::vector<ENTITY*> written, read;
};

TEST_F(ExchangeTranslatorTest, SolidsCurvesAndAPointWrittenAsMSBOComeBackInTheirColours)
{
    model();
    ASSERT_TRUE(write("model.igs", 1).ok());
    const std::map<int, int> types = entityTypes(dir.file("model.igs"));
    EXPECT_EQ(types.count(186), 1u) << "solids are written as manifold solid B-rep objects";
    EXPECT_GE(types.at(186), 2);
    EXPECT_EQ(types.count(116), 1u);
    ASSERT_TRUE(readBack("model.igs").ok());
    const std::vector<ENTITY*> bodies = ofKind(KernelKind::Body);
    ASSERT_EQ(bodies.size(), 2u);
    const double volumes[2] = {kBoxVolume, kCylinderVolume};
    const int faces[2] = {6, 3};
    const rgb_color* colours[2] = {&red, &violet};
    for (int i = 0; i < 2; ++i) {
        BODY* body = static_cast<BODY*>(bodies[i]);
        EXPECT_EQ(GEI_ClosedBody(body, 0), 1) << i;
        EXPECT_NEAR(volumeOf(KERNEL_Shape(body)), volumes[i], volumes[i] * 1e-6) << i;
        EXPECT_EQ(faceCount(KERNEL_Shape(body)), faces[i]) << i;
        EXPECT_TRUE(sameColour(body, *colours[i])) << i;
    }
    const std::vector<ENTITY*> edges = ofKind(KernelKind::Edge);
    ASSERT_EQ(edges.size(), 3u);
    const rgb_color* edgeColours[3] = {&green, &blue, &yellow};
    for (int i = 0; i < 3; ++i) {
        const TopoDS_Shape before = KERNEL_SubShape(written[2 + i]);
        const TopoDS_Shape after = KERNEL_SubShape(edges[i]);
        EXPECT_NEAR(lengthOf(after), lengthOf(before), 1e-6) << i;
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(before)));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(after)));
        const gp_Pnt c = BRep_Tool::Pnt(TopExp::LastVertex(TopoDS::Edge(after)));
        EXPECT_LT(std::min(a.Distance(b), a.Distance(c)), 1e-6) << i;
        EXPECT_TRUE(sameColour(edges[i], *edgeColours[i])) << i;
    }
    const std::vector<ENTITY*> points = ofKind(KernelKind::Point);
    ASSERT_EQ(points.size(), 1u);
    const Pt3D p = static_cast<APOINT*>(points[0])->Position();
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, 8, 1e-9);
    EXPECT_NEAR(p.z, 9, 1e-9);
    EXPECT_TRUE(sameColour(points[0], cyan));
}

TEST_F(ExchangeTranslatorTest, FreePointsKeepStandardAndDefinedColoursInAnyUnit)
{
    const rgb_color colours[] = {red, violet, {0.2, 0.4, 0.6}};
    for (int i = 0; i < 3; ++i) {
        auto* point = new APOINT(Pt3D{double(i), 2.5, -1});
        point->Colour(colours[i]);
        written.push_back(point);
    }
    written.push_back(new APOINT(Pt3D{9, 9, 9}));
    for (const char* unit : {"INCH", "MM"}) {
        SCOPED_TRACE(unit);
        ASSERT_TRUE(write("points.igs", 1, unit).ok());
        ASSERT_TRUE(readBack("points.igs").ok());
        const std::vector<ENTITY*> points = ofKind(KernelKind::Point);
        ASSERT_EQ(points.size(), 4u);
        for (ENTITY* e : points) {
            const Pt3D at = static_cast<APOINT*>(e)->Position();
            const int i = int(std::lround(at.x));
            if (i == 9) {
                EXPECT_FALSE(static_cast<APOINT*>(e)->HasColour()) << "a point without a colour is written without one";
                continue;
            }
            ASSERT_TRUE(i >= 0 && i < 3) << at.x;
            EXPECT_NEAR(at.y, 2.5, 1e-9);
            EXPECT_TRUE(sameColour(e, colours[i])) << i;
        }
    }
}

TEST_F(ExchangeTranslatorTest, WithoutMSBOSolidsAreWrittenAsTrimmedSurfacesAndReadAsFaces)
{
    model();
    ASSERT_TRUE(write("faces.igs", 0).ok());
    const std::map<int, int> types = entityTypes(dir.file("faces.igs"));
    EXPECT_EQ(types.count(186), 0u);
    EXPECT_EQ(types.count(144), 1u);
    ASSERT_TRUE(readBack("faces.igs").ok());
    const std::vector<ENTITY*> faces = ofKind(KernelKind::Face);
    EXPECT_EQ(faces.size(), 9u);
    EXPECT_TRUE(ofKind(KernelKind::Body).empty());
    int redFaces = 0;
    for (ENTITY* face : faces) redFaces += sameColour(face, red) ? 1 : 0;
    EXPECT_EQ(redFaces, 6);
}

TEST_F(ExchangeTranslatorTest, OCCTsOwnReaderFindsTheSameSolids)
{
    model();
    ASSERT_TRUE(write("peer.igs", 1, "MM").ok());
    // The peer's own settings: the program's reads and writes run in the
    // translators' helper and leave none in this process.
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    IGESControl_Reader peer;
    ASSERT_EQ(peer.ReadFile(dir.file("peer.igs").c_str()), IFSelect_RetDone);
    peer.TransferRoots();
    std::vector<double> volumes;
    std::vector<int> faces;
    for (int i = 1; i <= peer.NbShapes(); ++i)
        for (TopExp_Explorer e(peer.Shape(i), TopAbs_SOLID); e.More(); e.Next()) {
            volumes.push_back(volumeOf(e.Current()));
            faces.push_back(faceCount(e.Current()));
        }
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], kBoxVolume, kBoxVolume * 1e-6);
    EXPECT_NEAR(volumes[1], kCylinderVolume, kCylinderVolume * 1e-6);
    EXPECT_EQ(faces[0], 6);
    EXPECT_EQ(faces[1], 3);
}

TEST_F(ExchangeTranslatorTest, TheUnitScalesTheWrittenCoordinatesAndReadsBackEqual)
{
    add(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), red);
    struct Case {
        const char* unit;
        const char* flag;   // the unit flag and name of the global section
        double factor;
    };
    const Case cases[] = {{"MM", "2,2HMM", 25.4}, {"INCH", "1,4HINCH", 1.0}, {"FT", "4,2HFT", 1.0 / 12}};
    for (const Case& c : cases) {
        const std::string name = std::string("unit_") + c.unit + ".igs";
        ASSERT_TRUE(write(name, 1, c.unit).ok()) << c.unit;
        EXPECT_NE(globalSection(dir.file(name)).find(c.flag), std::string::npos) << c.unit;
        // Read in the file's own unit, the coordinates are the model's times the factor.
        XlateReadOptions asWritten;
        asWritten.unit = c.unit;
        api_del_entity_list(read);
        ASSERT_TRUE(api_xiges_read(read, dir.file(name).c_str(), asWritten).ok());
        ASSERT_EQ(read.size(), 1u);
        EXPECT_NEAR(volumeOf(KERNEL_Shape(static_cast<BODY*>(read[0]))), kBoxVolume * std::pow(c.factor, 3),
                    kBoxVolume * std::pow(c.factor, 3) * 1e-6)
            << c.unit;
        ASSERT_TRUE(readBack(name).ok());
        EXPECT_NEAR(volumeOf(KERNEL_Shape(static_cast<BODY*>(read[0]))), kBoxVolume, kBoxVolume * 1e-6) << c.unit;
    }
    EXPECT_EQ(XIGES_InchesPerUnit("YD"), 0);
}

TEST_F(ExchangeTranslatorTest, TheHeaderNamesTheAuthorCompanyAndApplication)
{
    add(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), red);
    ASSERT_TRUE(write("header.igs", 1).ok());
    const std::string global = globalSection(dir.file("header.igs"));
    EXPECT_NE(global.find("9HA. Tester"), std::string::npos) << global;
    EXPECT_NE(global.find("10HTest Works"), std::string::npos) << global;
    EXPECT_NE(global.find("6HKestro"), std::string::npos) << global;
    XlateWriteOptions anonymous;
    ASSERT_TRUE(api_xiges_write(written, dir.file("anonymous.igs").c_str(), nullptr, anonymous).ok());
    EXPECT_NE(globalSection(dir.file("anonymous.igs")).find("7Hunknown"), std::string::npos);
}

TEST_F(ExchangeTranslatorTest, FilesWithoutEntitiesAreRefusedNamingTheFile)
{
    model();
    ASSERT_TRUE(write("good.igs", 1).ok());
    const std::string good = testing_support::readFile(dir.file("good.igs"));
    // The directory entry of the first entity points past the end of the
    // file; its parameter line count is as large as the field holds, and the
    // first B-spline's upper index 2^31.
    std::string pastEnd = good, hugeCount = good;
    const size_t d = good.find("D0000001\n");
    ASSERT_NE(d, std::string::npos);
    const size_t entry = d - 72;
    pastEnd.replace(entry + 8, 8, "99999999");
    const size_t second = d + 9;
    hugeCount.replace(second + 24, 8, "99999999");
    const size_t spline = hugeCount.find("\n126,");
    ASSERT_NE(spline, std::string::npos);
    if (spline != std::string::npos) {
        const size_t comma = hugeCount.find(',', spline + 5);
        const std::string k = hugeCount.substr(spline + 5, comma - spline - 5);
        const std::string big = "2147483648";
        std::string line = hugeCount.substr(spline + 1, 64);
        line.replace(4, k.size(), big);
        line = line.substr(0, 64);
        hugeCount.replace(spline + 1, 64, line);
    }
    std::string random;
    for (int i = 0; i < 4000; ++i) random += char((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"empty.igs", ""}, {"random.igs", random}, {"truncated.igs", good.substr(0, 200)},
                 {"past_end.igs", pastEnd}, {"huge_count.igs", hugeCount}};
    for (const auto& f : files) {
        std::ofstream(dir.file(f.name), std::ios::binary) << f.bytes;
        read.push_back(new APOINT(Pt3D{1, 2, 3}));
        const outcome result = api_xiges_read(read, dir.file(f.name).c_str(), XlateReadOptions{});
        if (result.ok()) {
            // A damaged entry may be dropped; what comes is still whole.
            EXPECT_GE(read.size(), 1u) << f.name;
        } else {
            EXPECT_TRUE(result.err == KERR_XLATE_EMPTY || result.err == KERR_XLATE_READ) << f.name << result.err;
            EXPECT_NE(result.message.find(dir.file(f.name)), std::string::npos) << f.name << ": " << result.message;
            EXPECT_EQ(read.size(), 1u) << f.name;
        }
        api_del_entity_list(read);
    }
    for (const char* name : {"empty.igs", "random.igs", "truncated.igs"}) {
        const outcome result = api_xiges_read(read, dir.file(name).c_str(), XlateReadOptions{});
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_TRUE(read.empty()) << name;
    }
    EXPECT_FALSE(api_xiges_read(read, dir.file("missing.igs").c_str(), XlateReadOptions{}).ok());
}

TEST_F(ExchangeTranslatorTest, ALoopEdgeWhoseListIsOfTheOtherKindOrWhoseIndexLiesOutsideItIsRefused)
{
    add(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), red);
    ASSERT_TRUE(write("box.igs", 1).ok());
    const std::string good = testing_support::readFile(dir.file("box.igs"));
    // The first loop: "508,<edges>,<kind>,<list>,<index>,..." on a line of its own.
    const size_t loop = good.find("\n508,");
    ASSERT_NE(loop, std::string::npos);
    const size_t kind = good.find(',', loop + 5) + 1;
    ASSERT_EQ(good[kind], '0') << "the first edge of the loop is an edge list's";
    const size_t list = kind + 2;
    const size_t index = good.find(',', list) + 1;
    std::string otherKind = good, outside = good;
    otherKind[kind] = '1';
    ASSERT_EQ(good.find(',', index) - index, 1u);
    outside[index] = '0';
    const struct {
        const char* name;
        const std::string& bytes;
        const char* said;
    } files[] = {{"other_kind.igs", otherKind, "names no list of its kind"},
                 {"outside.igs", outside, "lies outside its list"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(f.bytes.size(), good.size()) << "the columns stay where they are";
        std::ofstream(dir.file(f.name), std::ios::binary) << f.bytes;
        const outcome result = api_xiges_read(read, dir.file(f.name).c_str(), XlateReadOptions{});
        EXPECT_EQ(result.err, KERR_XLATE_READ);
        EXPECT_NE(result.message.find(f.said), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(dir.file(f.name)), std::string::npos) << result.message;
        EXPECT_TRUE(read.empty());
    }
    ASSERT_TRUE(readBack("box.igs").ok()) << "the file as written reads";
    EXPECT_EQ(ofKind(KernelKind::Body).size(), 1u);
}

TEST_F(ExchangeTranslatorTest, TheStatisticsCountRootsByGroupAndTheModelsEntities)
{
    model();
    ASSERT_TRUE(write("stats.igs", 1).ok());
    ASSERT_TRUE(readBack("stats.igs").ok());
    long counts[11] = {};
    ASSERT_TRUE(api_xiges_get_conv_statistics(counts).ok());
    EXPECT_EQ(counts[0], 2);   // solids
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 0);   // surfaces
    EXPECT_EQ(counts[4], 3);   // curves
    EXPECT_EQ(counts[5], 3);
    EXPECT_EQ(counts[6], 1);   // points
    EXPECT_EQ(counts[7], 1);
    EXPECT_GT(counts[10], 10);
    // Without MSBO the solids' faces are trimmed surfaces.
    ASSERT_TRUE(write("stats_faces.igs", 0).ok());
    ASSERT_TRUE(readBack("stats_faces.igs").ok());
    ASSERT_TRUE(api_xiges_get_conv_statistics(counts).ok());
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 9);
    EXPECT_EQ(counts[3], 9);
    EXPECT_EQ(counts[8], 0);
}

TEST_F(ExchangeTranslatorTest, StartsAndStopsNest)
{
    api_close_xiges();
    EXPECT_FALSE(XIGES_Running());
    ASSERT_TRUE(api_initialize_xiges().ok());
    ASSERT_TRUE(api_initialize_xiges().ok());
    EXPECT_TRUE(api_terminate_xiges().ok());
    EXPECT_TRUE(XIGES_Running());
    EXPECT_TRUE(api_terminate_xiges().ok());
    EXPECT_FALSE(XIGES_Running());
    EXPECT_EQ(api_terminate_xiges().err, KERR_XLATE_NOT_STARTED);
    ASSERT_TRUE(api_initialize_xiges().ok());
    api_close_xiges();
    EXPECT_FALSE(XIGES_Running());
    // The kernel's start leaves the translator running, its clean-up stops it.
    GEI_CleanUp();
    GEI_Init();
    EXPECT_TRUE(XIGES_Running());
}

TEST_F(ExchangeTranslatorTest, TheLogIsANewFileAndAPlantedLinkIsNotFollowed)
{
    add(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), red);
    const std::string victim = dir.file("victim.txt");
    std::ofstream(victim) << "keep";
    ASSERT_EQ(::symlink(victim.c_str(), dir.file("IGSWrite.LOG").c_str()), 0);
    ASSERT_TRUE(write("logged.igs", 1).ok());
    EXPECT_EQ(testing_support::readFile(victim), "keep");
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("IGSWrite.LOG").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(testing_support::readFile(dir.file("IGSWrite.LOG")).find("1 entities written"), std::string::npos);
    // Nothing to write is the warning that passes silently.
    std::vector<ENTITY*> none;
    EXPECT_EQ(api_xiges_write(none, dir.file("none.igs").c_str(), nullptr, XlateWriteOptions{}).err, KERR_XLATE_NOTHING);
}

TEST_F(ExchangeTranslatorTest, APartWhoseNurbsConversionThrowsIsWrittenWithItsFacesAsTheyAreAndTheLogSaysSo)
{
    // The drilled plate (490 faces), whose conversion the helper is told to
    // fail as OCCT's conversion fails on some real parts.
    add(exchange_testing::drilledPlate(), red);
    XlateWriteOptions options;
    options.splines = 1;
    KERNEL_XlateWorkerFault(4);
    const outcome result =
        api_xiges_write(written, dir.file("plate.igs").c_str(), dir.file("IGSWrite.LOG").c_str(), options);
    KERNEL_XlateWorkerFault(0);
    ASSERT_TRUE(result.ok()) << result.message;
    const std::string log = testing_support::readFile(dir.file("IGSWrite.LOG"));
    EXPECT_NE(log.find("the faces of shape 1 could not be converted to NURBS"), std::string::npos) << log;
    EXPECT_NE(log.find("written unconverted"), std::string::npos) << log;
    EXPECT_NE(log.find("1 entities written"), std::string::npos) << log;
    // OCCT's own reader finds one valid closed solid of the plate's volume,
    // its faces on their own surfaces.
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    IGESControl_Reader peer;
    ASSERT_EQ(peer.ReadFile(dir.file("plate.igs").c_str()), IFSelect_RetDone);
    peer.TransferRoots();
    std::vector<TopoDS_Shape> solids;
    for (int i = 1; i <= peer.NbShapes(); ++i)
        for (TopExp_Explorer e(peer.Shape(i), TopAbs_SOLID); e.More(); e.Next()) solids.push_back(e.Current());
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_TRUE(BRepCheck_Analyzer(solids[0]).IsValid());
    const double plate = volumeOf(exchange_testing::drilledPlate());
    EXPECT_NEAR(volumeOf(solids[0]), plate, plate * 1e-6);
    EXPECT_EQ(faceCount(solids[0]), 490);
    int splines = 0;
    for (TopExp_Explorer e(solids[0], TopAbs_FACE); e.More(); e.Next())
        if (BRep_Tool::Surface(TopoDS::Face(e.Current()))->DynamicType() == STANDARD_TYPE(Geom_BSplineSurface)) ++splines;
    EXPECT_EQ(splines, 0);
}

TEST_F(ExchangeTranslatorTest, AMachinedPartOf487FacesIsWrittenAsNurbsAndOcctReadsItBackValid)
{
    // Holes with filleted rims and rounded corners: tori and cylinders cut
    // by each other, the faces the conversion to NURBS is asked to carry.
    const TopoDS_Shape part = exchange_testing::filletedPlate();
    ASSERT_EQ(faceCount(part), 487);
    add(part, red);
    XlateWriteOptions options;
    options.splines = 1;
    const outcome result =
        api_xiges_write(written, dir.file("part.igs").c_str(), dir.file("IGSWrite.LOG").c_str(), options);
    ASSERT_TRUE(result.ok()) << result.message;
    const std::string log = testing_support::readFile(dir.file("IGSWrite.LOG"));
    EXPECT_NE(log.find("1 entities written"), std::string::npos) << log;
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    IGESControl_Reader peer;
    ASSERT_EQ(peer.ReadFile(dir.file("part.igs").c_str()), IFSelect_RetDone);
    peer.TransferRoots();
    std::vector<TopoDS_Shape> faces;
    for (int i = 1; i <= peer.NbShapes(); ++i)
        for (TopExp_Explorer e(peer.Shape(i), TopAbs_FACE); e.More(); e.Next()) faces.push_back(e.Current());
    ASSERT_EQ(faces.size(), 487u);
    int splines = 0, invalid = 0;
    double area = 0;
    for (const TopoDS_Shape& face : faces) {
        if (!BRepCheck_Analyzer(face).IsValid()) ++invalid;
        if (BRep_Tool::Surface(TopoDS::Face(face))->DynamicType() == STANDARD_TYPE(Geom_BSplineSurface)) ++splines;
        // Adaptive integration: the fixed rule misses the trimmed NURBS
        // faces' areas by a percent.
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props, 1e-7);
        area += props.Mass();
    }
    EXPECT_EQ(invalid, 0);
    // Converted, unless the log says why not.
    if (log.find("written unconverted") == std::string::npos) {
        EXPECT_EQ(splines, 487);
    }
    GProp_GProps whole;
    BRepGProp::SurfaceProperties(part, whole, 1e-7);
    EXPECT_NEAR(area, whole.Mass(), whole.Mass() * 1e-5);
}

}  // namespace
