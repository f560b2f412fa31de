// Trimmed surfaces through IGES: the writer's text against a golden file
// of our own, the entities it references, and the read-back of trimmed and
// untrimmed surfaces, many loops and a large net; unequal loops refused;
// the private temporary file left nowhere and planted links not followed.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/app_folders.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/iges_trimmed_surface.h"
#include "support/temp_home.h"
#include "surface_test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kGolden = std::string(KESTRO_TEST_DATA) + "/surfaces/iges/bilinear_square_loop.igs";

// A flat bilinear patch over [0, size] x [0, size] in z = 0, its knots 0
// and 1, so that (u, v) maps to (u, v) x size.
std::unique_ptr<NurbSurfClass> bilinear(double size)
{
    auto net = std::make_unique<NurbSurfClass>();
    // Two points each way at degree 1 need 2 + 1 + 1 = 4 knots each way, here 0, 0, 1, 1.
    net->Allocate(2, 2, 4, 4);
    net->uDegree = net->vDegree = 1;
    for (int k = 0; k < 4; ++k) net->uKnots[k] = net->vKnots[k] = k < 2 ? 0.0 : 1.0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) net->Point(i, j) = Pt3D(i * size, j * size, 0);
    return net;
}

// A degree-1 net of n x n points over [0, 10]^2, rising by 0.001 a row
// in x (so that every coordinate takes its long form).
std::unique_ptr<NurbSurfClass> largeNet(int n)
{
    auto net = std::make_unique<NurbSurfClass>();
    net->Allocate(n, n, n + 2, n + 2);
    net->uDegree = net->vDegree = 1;
    // The end knots are doubled and the rest evenly spaced: n = 5 gives 0, 0, 0.25, 0.5, 0.75, 1,
    // 1, which is n + 2 knots for degree 1.
    for (int k = 0; k < n + 2; ++k)
        net->uKnots[k] = net->vKnots[k] = k == 0 ? 0.0 : k >= n ? 1.0 : double(k - 1) / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) net->Point(i, j) = Pt3D(10.0 * i / (n - 1), 10.0 * j / (n - 1), 0.001 * i + 0.5);
    return net;
}

// Square loops in parameter space and the same squares in model space.
struct Loops {
    std::vector<std::unique_ptr<EntData>> owned;
    qozList param, model;
    void square(double u0, double v0, double side, double size)
    {
        // The fifth corner repeats the first, so the fourth line closes the loop. With u0 = v0 =
        // 0.2, side 0.6 and size 10 the model square runs from 2 to 8.
        const double u[5] = {u0, u0 + side, u0 + side, u0, u0};
        const double v[5] = {v0, v0, v0 + side, v0 + side, v0};
        for (int k = 0; k < 4; ++k) {
            add(param, Pt3D(u[k], v[k], 0), Pt3D(u[k + 1], v[k + 1], 0));
            add(model, Pt3D(u[k] * size, v[k] * size, 0), Pt3D(u[k + 1] * size, v[k + 1] * size, 0));
        }
    }
    // A loop of a single closed curve, against the four lines of square(), so chains() with a
    // fixed length cannot group the two kinds together.
    void circle(double u, double v, double radius, double size)
    {
        owned.push_back(std::make_unique<CircleClass>(Pt3D(u, v, 0), radius));
        param.Add(owned.back().get());
        owned.push_back(std::make_unique<CircleClass>(Pt3D(u * size, v * size, 0), radius * size));
        model.Add(owned.back().get());
    }
    void add(qozList& list, const Pt3D& a, const Pt3D& b)
    {
        owned.push_back(std::make_unique<LineClass>(a, b));
        list.Add(owned.back().get());
    }
};

// The directory and the parameter records of an IGES text, by entry.
struct Parsed {
    std::map<long, int> types;               // directory-entry number to type
    std::map<long, std::string> parameters;  // directory-entry number to its parameter text
    long parameterLines = 0;
    bool columnsRight = true;
};

// Reads the text as fixed 80-column lines: the section letter stands in column 73 and the line's
// sequence number in columns 74 to 80.
Parsed parse(const std::string& text)
{
    Parsed p;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A line of the wrong length is noted for the column check. Shorter ones are then skipped,
        // since their fixed columns cannot be read.
        if (line.size() != 80) p.columnsRight = false;
        if (line.size() < 80) continue;
        const char section = line[72];
        const long sequence = std::stol(line.substr(73, 7));
        // A directory entry takes two lines, and its number is that of the first, which is odd.
        // The entity type stands in the first eight columns of that line.
        if (section == 'D' && sequence % 2 == 1) p.types[sequence] = std::stoi(line.substr(0, 8));
        if (section == 'P') {
            ++p.parameterLines;
            // Columns 65 to 72 name the directory entry that the line belongs to. A record over
            // several lines is joined from their first 64 columns, in file order.
            p.parameters[std::stol(line.substr(64, 8))] += line.substr(0, 64);
        }
    }
    return p;
}

// Splits at commas and semicolons and drops blanks, so padded numbers compare as plain text: "142,
// 1;" gives "142" and "1". Field 0 is the entity type, and text after the last separator is left
// out.
std::vector<std::string> fields(std::string text)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : text) {
        if (c == ',' || c == ';') {
            out.push_back(field);
            field.clear();
        } else if (c != ' ') {
            field += c;
        }
    }
    return out;
}

std::set<std::string> folderNames(const std::string& folder)
{
    std::set<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) names.insert(e.path().filename().string());
    return names;
}

class IgesTrimmedSurfaceTest : public SurfaceTest {
protected:
    testing_support::TempHome m_home;
};

// Cuts the flat list into loops of perChain curves: eight lines with perChain 4 give two loops.
// perChain must not be 0, as it is a divisor.
std::vector<IgesCurveChain> chains(const qozList& list, size_t perChain)
{
    std::vector<IgesCurveChain> out;
    for (long i = 0; i < list.Count(); ++i) {
        if (static_cast<size_t>(i) % perChain == 0) out.emplace_back();
        out.back().push_back(static_cast<EntData*>(list.Data(i)));
    }
    return out;
}

}  // namespace

TEST_F(IgesTrimmedSurfaceTest, RealsTakeTheirShortLongOrExponentForm)
{
    // The short form is used for 1.0 and 0.0 only when the value is not the last of its record.
    // Other texts are 15 characters and a separator: 123456.5 just fills them with eight decimals,
    // 1234567.5 would need one more and takes an exponent.
    struct Case {
        double value;
        bool last;
        const char* text;
    } cases[] = {
        {1.0, false, "1.0,"},
        {0.0, false, "0.0,"},
        {1.0, true, "     1.00000000;"},
        {0.5, false, "     0.50000000,"},
        {-2.25, true, "    -2.25000000;"},
        {123456.5, false, "123456.50000000,"},
        {1234567.5, false, " 1.23456750E+06,"},
        {-1e20, true, "-1.00000000E+20;"},
    };
    for (const Case& c : cases) EXPECT_EQ(IGES_RealString(c.value, c.last), c.text) << c.value;
}

TEST_F(IgesTrimmedSurfaceTest, ABilinearPatchWithOneLoopIsWrittenAsTheGoldenFile)
{
    auto net = bilinear(10);
    Loops loops;
    loops.square(0.2, 0.2, 0.6, 10);
    std::string text;
    ASSERT_TRUE(SURFU_IGESTrimmedText(*net, chains(loops.param, 4), chains(loops.model, 4), 1, &text));
    // Opened as binary, so line ends are compared byte for byte too.
    std::ifstream golden(kGolden, std::ios::binary);
    ASSERT_TRUE(golden.good()) << kGolden;
    const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, expected);
    const Parsed parsed = parse(text);
    // Checked apart from the golden comparison, so that a golden file with a wrong line length
    // would not pass.
    EXPECT_TRUE(parsed.columnsRight) << "a line is not 80 columns";
}

TEST_F(IgesTrimmedSurfaceTest, LoopsAreReferencedThroughTheirCurveOrTheirCompositeWithTheCallersPreference)
{
    auto net = bilinear(10);
    Loops loops;
    loops.square(0.1, 0.1, 0.8, 10);
    loops.circle(0.5, 0.5, 0.2, 10);
    // The chains are written out by hand because their lengths differ: four lines for the square,
    // one circle for the hole.
    const std::vector<IgesCurveChain> param = {
        {static_cast<EntData*>(loops.param.Data(0)), static_cast<EntData*>(loops.param.Data(1)),
         static_cast<EntData*>(loops.param.Data(2)), static_cast<EntData*>(loops.param.Data(3))},
        {static_cast<EntData*>(loops.param.Data(4))}};
    const std::vector<IgesCurveChain> model = {
        {static_cast<EntData*>(loops.model.Data(0)), static_cast<EntData*>(loops.model.Data(1)),
         static_cast<EntData*>(loops.model.Data(2)), static_cast<EntData*>(loops.model.Data(3))},
        {static_cast<EntData*>(loops.model.Data(4))}};
    for (short prefer : {short(1), short(0)}) {
        std::string text;
        ASSERT_TRUE(SURFU_IGESTrimmedText(*net, param, model, prefer, &text));
        const Parsed parsed = parse(text);
        std::vector<int> loopTypes;
        // The map goes through the entries in ascending order, so the loop types are collected in
        // the order in which the loops stand in the file.
        for (const auto& [de, type] : parsed.types) {
            if (type != 142) continue;
            // Field 2 refers to the surface, fields 3 and 4 to the loop's curve in parameter and
            // in model space, and field 5 holds the preference.
            const std::vector<std::string> f = fields(parsed.parameters.at(de));
            ASSERT_EQ(f.size(), 6u);
            EXPECT_EQ(f[2], "1") << "the curve lies on another surface";
            EXPECT_EQ(parsed.types.at(std::stol(f[3])), parsed.types.at(std::stol(f[4])));
            loopTypes.push_back(parsed.types.at(std::stol(f[3])));
            // The caller's 1 is written as 1, for the parameter curve; the caller's 0 is written
            // as 2, for the model curve.
            EXPECT_EQ(f[5], prefer ? "1" : "2");
        }
        // Four lines are gathered under a composite, 102, while the lone circle is referenced
        // directly as a B-spline curve, 126.
        EXPECT_EQ(loopTypes, (std::vector<int>{102, 126}));
        for (const auto& [de, type] : parsed.types)
            if (type == 144) {
                const std::vector<std::string> f = fields(parsed.parameters.at(de));
                // The first loop is the outer boundary and is not counted here, so two loops leave
                // one inner boundary.
                EXPECT_EQ(f[3], "1") << "one inner boundary";
            }
    }
}

// Lines, the commonest loop curves, are written without asking the kernel:
// what the file holds for each must still be the kernel's B-spline form of
// that line, slanted, reversed and off the origin as it may be.
TEST_F(IgesTrimmedSurfaceTest, EachLineIsWrittenAsTheKernelsBSplineFormOfIt)
{
    auto net = bilinear(10);
    Loops loops;
    const Pt3D corners[4] = {{0.7, 0.2, 0}, {0.2, 0.3, 0}, {0.4, 0.9, 0}, {0.85, 0.75, 0}};
    for (int k = 0; k < 4; ++k) {
        loops.add(loops.param, corners[k], corners[(k + 1) % 4]);
        // The shift keeps the model lines apart from the parameter lines, so a mix-up of the two
        // would show. The lines need not lie on the surface, as the text is not read back here.
        loops.add(loops.model, corners[k] + Pt3D(3, -2, 1.5), corners[(k + 1) % 4] + Pt3D(3, -2, 1.5));
    }
    std::string text;
    ASSERT_TRUE(SURFU_IGESTrimmedText(*net, chains(loops.param, 4), chains(loops.model, 4), 1, &text));
    const Parsed parsed = parse(text);
    std::vector<std::vector<std::string>> written;
    for (const auto& [de, type] : parsed.types)
        if (type == 126) written.push_back(fields(parsed.parameters.at(de)));
    // One loop of four lines, once in parameter and once in model space, gives eight curves.
    ASSERT_EQ(written.size(), 8u);
    for (size_t i = 0; i < written.size(); ++i) {
        // The file holds the parameter curves first and then the model curves: i = 5 is the second
        // model line.
        auto* line = static_cast<EntData*>((i < 4 ? loops.param : loops.model).Data(static_cast<long>(i % 4)));
        NURBCurveClass kernel;
        ASSERT_TRUE(GEI_GetBSplineInfo(line, &kernel, 1)) << i;
        const std::vector<std::string>& f = written[i];
        const size_t n = kernel.ctrlPts.size();
        // Seven leading fields, the knots, n weights, three coordinates a point and the two ends
        // of the range. A line with two points and four knots gives 7 + 4 + 2 + 6 + 2 = 21.
        ASSERT_EQ(f.size(), 7 + kernel.knots.size() + n + 3 * n + 2) << i;
        // The record holds the highest point index, one less than the number of points.
        EXPECT_EQ(std::stol(f[1]), static_cast<long>(n) - 1) << i;
        EXPECT_EQ(std::stol(f[2]), kernel.degree) << i;
        // The text keeps eight decimals, so a closer match than 1e-8 cannot be asked for.
        for (size_t k = 0; k < kernel.knots.size(); ++k) EXPECT_NEAR(std::stod(f[7 + k]), kernel.knots[k], 1e-8) << i;
        // The coordinates begin after the knots and the weights, at field 13 for two points and
        // four knots.
        const size_t points = 7 + kernel.knots.size() + n;
        for (size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(std::stod(f[points + 3 * k]), kernel.ctrlPts[k].x, 1e-8) << i;
            EXPECT_NEAR(std::stod(f[points + 3 * k + 1]), kernel.ctrlPts[k].y, 1e-8) << i;
            EXPECT_NEAR(std::stod(f[points + 3 * k + 2]), kernel.ctrlPts[k].z, 1e-8) << i;
        }
        // The range of the curve runs from its first to its last knot, so the whole line is used.
        EXPECT_NEAR(std::stod(f[points + 3 * n]), kernel.knots.front(), 1e-8) << i;
        EXPECT_NEAR(std::stod(f[points + 3 * n + 1]), kernel.knots.back(), 1e-8) << i;
    }
}

TEST_F(IgesTrimmedSurfaceTest, ATrimmedSurfaceReadsBackAsOneFaceOfTheLoopsArea)
{
    auto net = bilinear(10);
    Loops loops;
    loops.square(0.2, 0.2, 0.6, 10);
    for (short prefer : {short(1), short(0)}) {
        // The start value is no real address, so the surface is taken over only after the call has
        // succeeded and replaced it.
        ASurfClass* made = reinterpret_cast<ASurfClass*>(1);
        ASSERT_TRUE(SURFU_MakeSurface(*net, &loops.param, &loops.model, &made, prefer));
        std::unique_ptr<ASurfClass> owned(made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_flags.subType, ASURF_PLAIN);
        long faces = 0;
        ASSERT_EQ(GEI_GetFaceCounts(made, &faces), 1);
        EXPECT_EQ(faces, 1);
        double area = 0;
        ASSERT_EQ(GEI_SurfaceArea(made, &area), 1);
        // The square is 0.6 x 10 = 6 on a side, so the area is 36 whichever of the two curves is
        // preferred.
        EXPECT_NEAR(area, 36.0, 36.0 * 1e-6) << "preference " << prefer;
    }
    // A square with a round hole: one face of two loops.
    Loops holed;
    holed.square(0.1, 0.1, 0.8, 10);
    holed.circle(0.5, 0.5, 0.2, 10);
    ASurfClass* made = nullptr;
    ASSERT_TRUE(SURFU_MakeSurface(*net, &holed.param, &holed.model, &made, 1));
    std::unique_ptr<ASurfClass> owned(made);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(made, &area), 1);
    // The outer square is 8 on a side and the hole has radius 0.2 x 10 = 2, so 64 less 4 pi is
    // left.
    const double expected = 64.0 - M_PI * 4.0;
    EXPECT_NEAR(area, expected, expected * 1e-6);
    long loopCount = 0;
    EXPECT_EQ(GEI_IsTrimmed(made, &loopCount), 1);
    EXPECT_EQ(loopCount, 2);
}

TEST_F(IgesTrimmedSurfaceTest, WithoutTrimsTheFileHoldsOnlyTheSurfaceAndReadsBackUntrimmed)
{
    auto net = bilinear(10);
    std::string text;
    ASSERT_TRUE(SURFU_IGESTrimmedText(*net, {}, {}, 1, &text));
    const Parsed parsed = parse(text);
    // A single entry, the surface at directory number 1: no curve, loop or trimmed surface is
    // written.
    EXPECT_EQ(parsed.types, (std::map<long, int>{{1, 128}}));
    ASurfClass* made = nullptr;
    ASSERT_TRUE(SURFU_MakeSurface(*net, nullptr, nullptr, &made, 1));
    std::unique_ptr<ASurfClass> owned(made);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(made, &area), 1);
    // The whole patch of 10 x 10 is left.
    EXPECT_NEAR(area, 100.0, 1e-6);
    EXPECT_EQ(GEI_IsTrimmed(made, nullptr), 0);
}

TEST_F(IgesTrimmedSurfaceTest, UnequalLoopCountsAreRefusedWithNothingRead)
{
    auto net = bilinear(10);
    Loops loops;
    loops.square(0.2, 0.2, 0.6, 10);
    qozList none;
    // Text from before must not survive a refusal, where it could be taken for a result.
    std::string text = "stale";
    EXPECT_FALSE(SURFU_IGESTrimmedText(*net, chains(loops.param, 4), {}, 1, &text));
    EXPECT_TRUE(text.empty());
    // A refusal must put null in place of this made-up address, so that a caller who tests the
    // pointer does not use it.
    ASurfClass* made = reinterpret_cast<ASurfClass*>(1);
    EXPECT_FALSE(SURFU_MakeSurface(*net, &loops.param, &none, &made, 1));
    EXPECT_EQ(made, nullptr);
    // Model loops without a parameter list are refused too; only when both lists are missing is
    // the surface made untrimmed.
    EXPECT_FALSE(SURFU_MakeSurface(*net, nullptr, &loops.model, &made, 1));
    EXPECT_EQ(made, nullptr);
}

TEST_F(IgesTrimmedSurfaceTest, AHundredLoopsAndALargeNetAreWrittenAndReadBack)
{
    // One outer square and 99 holes on a 10 x 10 grid (its first cell left
    // free); then a 200 x 200 net, more parameter lines than 16 bits count.
    auto net = bilinear(10);
    Loops loops;
    loops.square(0.01, 0.01, 0.98, 10);
    // Holes are 0.05 wide at a spacing of 0.098, so they do not touch, and the last ends at 0.952,
    // inside the outer square's 0.99. Hole k = 37 starts at u = 0.706, v = 0.314.
    for (int k = 1; k < 100; ++k) loops.square(0.02 + 0.098 * (k % 10), 0.02 + 0.098 * (k / 10), 0.05, 10);
    std::string text;
    ASSERT_TRUE(SURFU_IGESTrimmedText(*net, chains(loops.param, 4), chains(loops.model, 4), 1, &text));
    Parsed parsed = parse(text);
    long trimmed = 0;
    // All hundred loops must hang on one trimmed surface, not on one each.
    for (const auto& [de, type] : parsed.types) trimmed += type == 144;
    EXPECT_EQ(trimmed, 1);
    ASurfClass* made = nullptr;
    ASSERT_TRUE(SURFU_MakeSurface(*net, &loops.param, &loops.model, &made, 1));
    std::unique_ptr<ASurfClass> owned(made);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(made, &area), 1);
    // The outer square is 9.8 on a side and each hole 0.5, so 96.04 - 24.75 = 71.29 is left.
    const double expected = 9.8 * 9.8 - 99 * 0.5 * 0.5;
    EXPECT_NEAR(area, expected, expected * 1e-6);

    auto large = largeNet(200);
    ASSERT_TRUE(SURFU_IGESTrimmedText(*large, {}, {}, 1, &text));
    parsed = parse(text);
    // 32767 is the largest signed 16-bit number, so a line counter of that width would overflow on
    // these 40,000 points.
    EXPECT_GT(parsed.parameterLines, 32767);
    EXPECT_TRUE(parsed.columnsRight);
    ASurfClass* big = nullptr;
    ASSERT_TRUE(SURFU_MakeSurface(*large, nullptr, nullptr, &big, 1));
    std::unique_ptr<ASurfClass> ownedBig(big);
    ASSERT_EQ(GEI_SurfaceArea(big, &area), 1);
    // The net climbs 0.199 over a length of 10, a slope of 0.0199, which makes the area about
    // 100.0198; losing the height would miss by far more than the tolerance.
    const double slope = 0.001 * 199 / 10;
    EXPECT_NEAR(area, 100.0 * std::sqrt(1 + slope * slope), 1e-6);
}

TEST_F(IgesTrimmedSurfaceTest, TheTemporaryFileIsLeftNowhereAndAPlantedLinkIsNotFollowed)
{
    const std::string folder = FILE_BuildTempFile("");
    ASSERT_FALSE(folder.empty());
    const std::string victim = m_home.file("victim.txt");
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the call under test runs.
    std::ofstream(victim) << "mine";
    // Each link leads to the victim, so a writer that opened one of these fixed names would
    // overwrite its text.
    for (const char* name : {"trim.log", "trim.igs", "IGSRead.LOG"}) ASSERT_EQ(symlink(victim.c_str(), (folder + name).c_str()), 0);
    // Taken after the links are made, so they count as present before the call and only new or
    // vanished names make a difference.
    const std::set<std::string> before = folderNames(folder);
    auto net = bilinear(10);
    Loops loops;
    loops.square(0.2, 0.2, 0.6, 10);
    ASurfClass* made = nullptr;
    ASSERT_TRUE(SURFU_MakeSurface(*net, &loops.param, &loops.model, &made, 1));
    delete made;
    EXPECT_EQ(folderNames(folder), before) << "a file of the call is left in the temporary folder";
    std::ifstream in(victim);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "mine");
    for (const char* name : {"trim.log", "trim.igs", "IGSRead.LOG"}) {
        // The link itself must still be there, not a plain file put in its place. unlink then
        // removes the link and leaves the victim alone.
        EXPECT_TRUE(fs::is_symlink(folder + name)) << name;
        unlink((folder + name).c_str());
    }
}
