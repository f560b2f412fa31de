// A text grid of measured points through File > Import (the "*.DAT"
// filter remembered) and File > Open of the running program: the grid file
// chosen in the open dialog becomes one plain surface in the drawing, which
// the saved document holds; a grid with a point too few adds nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

const std::string kGrids = std::string(KESTRO_TEST_DATA) + "/surfaces/grids/";
constexpr int kPlainSurface = 225;

using Point = std::array<double, 3>;

// The points of a grid file: its counts, then every line of three numbers.
std::vector<Point> gridPoints(const std::string& path, int* rows, int* columns)
{
    std::ifstream in(path);
    in >> *rows >> *columns;
    std::vector<Point> points;
    for (std::string line; std::getline(in, line);) {
        Point p;
        if (std::sscanf(line.c_str(), "%lf %lf %lf", &p[0], &p[1], &p[2]) == 3) points.push_back(p);
    }
    return points;
}

double triangleArea(const Point& a, const Point& b, const Point& c)
{
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// The area of the grid's cells, each split into two triangles.
double cellArea(const std::vector<Point>& p, int rows, int columns)
{
    double area = 0;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            const Point &a = p[i * columns + j], &b = p[i * columns + j + 1], &c = p[(i + 1) * columns + j + 1],
                        &d = p[(i + 1) * columns + j];
            area += triangleArea(a, b, c) + triangleArea(a, c, d);
        }
    return area;
}

// How a journal reads the grid file into the helper's drawing: File >
// Import with the remembered filter, or File > Open.
enum class Way { Import, Open };

// Reads the grid file into the helper's drawing of curves, opened at the
// start, then saves it and quits; the saved document's dump.
std::string importedGrid(const AppUser& user, const std::string& grid, Way way)
{
    using namespace app_testing;
    std::filesystem::create_directories(user.file("Drawings"));
    std::filesystem::copy_file(kGrids + grid, user.file("Drawings/" + grid));
    const std::string drawing = user.file("Drawings/Grid.ke");
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.DAT"));
    const std::string journal = user.file("grid.jnl");
    std::ofstream(journal) << (way == Way::Import ? AppMenuChoice(129, 9)      // File > Import
                                                       + AppReturnKey()        // OK with the remembered filter
                                                  : AppMenuChoice(129, 2))     // File > Open
                           << AppTabKey()            // the open dialog: from the file list to the name
                           << AppTypedText(grid) << AppReturnKey()
                           << AppMenuChoice(129, 5)  // Save
                           << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return dump.out;
}

// The lines of a dump, those of the drawing's curves apart.
std::vector<std::string> addedLines(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("9 ", 0) != 0 && line.rfind("10 ", 0) != 0) out.push_back(line);
    return out;
}

} // namespace

TEST(GridImportJournal, AGridFileBecomesOnePlainSurfaceOfItsCellsArea)
{
    int rows = 0, columns = 0;
    const std::vector<Point> points = gridPoints(kGrids + "grid_4x5_with_comments.dat", &rows, &columns);
    ASSERT_EQ(points.size(), static_cast<size_t>(rows * columns));
    // The smooth surface through the points bulges a little beyond the
    // flat triangles of its cells.
    const double cells = cellArea(points, rows, columns);
    for (Way way : {Way::Import, Way::Open}) {
        AppUser user;
        const std::string dump = importedGrid(user, "grid_4x5_with_comments.dat", way);
        const std::vector<std::string> added = addedLines(dump);
        ASSERT_EQ(added.size(), 1u) << dump;
        const std::string& line = added[0];
        const size_t at = line.find(" surf ");
        ASSERT_NE(at, std::string::npos) << dump;
        int sub = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at, " surf %d", &sub), 1) << line;
        EXPECT_EQ(sub, kPlainSurface) << line;
        const size_t faces = line.find(" faces ");
        ASSERT_NE(faces, std::string::npos) << line;
        long count = 0;
        double area = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + faces, " faces %ld area %lf", &count, &area), 2) << line;
        EXPECT_EQ(count, 1) << line;
        EXPECT_GT(area, cells * 0.999) << line;
        EXPECT_LT(area, cells * 1.002) << line;
    }
}

TEST(GridImportJournal, AGridShortOfAPointAddsNothing)
{
    for (Way way : {Way::Import, Way::Open}) {
        AppUser user;
        const std::string dump = importedGrid(user, "grid_one_point_too_few.dat", way);
        EXPECT_NE(dump.find("9 1 "), std::string::npos) << "the drawing's curves are there\n" << dump;
        EXPECT_TRUE(addedLines(dump).empty()) << dump;
    }
}
