// The last-used tool options: the polygon, sketch and set-slope choices
// written to the settings file and read back into the tools' variables,
// the store's width and precision rules, and its defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/last_tool_options.h"
#include "tools/curves/curve_tools_install.h"
#include "tools/curves/polygon_tool.h"
#include "tools/curves/sketch_tool.h"
#include "tools/curves/spline_edit_tools.h"

namespace {

class Poly2LastOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CURVETOOLS_InstallHooks();  // binds the tools' variables
        linesMode = POLY_ToolDefaults().linesMode;
        method = LastPolygonSelect;
        slope = SPLEDIT_SlopeMethod();
        sketch = SKETCH_LastSelect();
    }
    void TearDown() override
    {
        POLY_ToolDefaults().linesMode = linesMode;
        LastPolygonSelect = method;
        SPLEDIT_SlopeMethod() = slope;
        SKETCH_LastSelect() = sketch;
        for (const std::string& f : files) std::remove(f.c_str());
    }
    std::string file(const std::string& name, const std::string& text = "")
    {
        const std::string path = ::testing::TempDir() + "poly2_" + std::to_string(getpid()) + "_" + name + ".ini";
        if (!text.empty()) std::ofstream(path) << text;
        files.push_back(path);
        return path;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    short linesMode = 1;
    unsigned char method = 1, sketch = 0;
    double slope = 1;
    std::vector<std::string> files;
};

} // namespace

// The choices survive a save and a read; without the file every one takes
// its default, and the defaults alone ignore what the file holds.
TEST_F(Poly2LastOptionsTest, ToolChoicesSurviveASaveAndARead)
{
    POLY_ToolDefaults().linesMode = 0;
    LastPolygonSelect = 3;
    SPLEDIT_SlopeMethod() = 4;
    SKETCH_LastSelect() = 1;
    const std::string path = file("saved");
    STORE_SaveLast(path);
    POLY_ToolDefaults().linesMode = 1;
    LastPolygonSelect = 0;
    SPLEDIT_SlopeMethod() = 1;
    SKETCH_LastSelect() = 0;
    STORE_InitLast(path);
    EXPECT_EQ(POLY_ToolDefaults().linesMode, 0);
    EXPECT_EQ(LastPolygonSelect, 3);
    EXPECT_EQ(SPLEDIT_SlopeMethod(), 4);
    EXPECT_EQ(SKETCH_LastSelect(), 1);
    const std::string text = contents(path);
    EXPECT_NE(text.find("[Last Tools Options]"), std::string::npos) << text;
    EXPECT_NE(text.find("LastPolygonSelect"), std::string::npos) << text;

    STORE_InitDefault();
    EXPECT_EQ(POLY_ToolDefaults().linesMode, 1);
    EXPECT_EQ(LastPolygonSelect, 1);
    EXPECT_EQ(SPLEDIT_SlopeMethod(), 1);
    EXPECT_EQ(SKETCH_LastSelect(), 0);
    STORE_InitLast(file("missing"));
    EXPECT_EQ(LastPolygonSelect, 1);
    EXPECT_EQ(STORE_Value("LastBlockSelect"), 2);
    EXPECT_EQ(STORE_Value("projectOption"), 4);
}

// Whole numbers are truncated toward zero and cut to their width; a double
// goes through single precision with 8 decimals; a value that is no number
// gives the default; a key with no tool keeps its value for the next save.
TEST_F(Poly2LastOptionsTest, ValuesAreReadInTheirVariablesWidth)
{
    const std::string path = file("odd",
                                  "[Last Tools Options]\n"
                                  "LastPolygonSelect=300\n"
                                  "gPolySmartType=-0.5\n"
                                  "LastSketchSelect=2.7\n"
                                  "SlopeMethod=1.23456789012\n"
                                  "LastBlockSelect=seven\n"
                                  "gCopyType=5\n");
    STORE_InitLast(path);
    EXPECT_EQ(LastPolygonSelect, 44);
    EXPECT_EQ(POLY_ToolDefaults().linesMode, 0);
    EXPECT_EQ(SKETCH_LastSelect(), 2);
    EXPECT_EQ(SPLEDIT_SlopeMethod(), 1.23456789012);
    EXPECT_EQ(STORE_Value("LastBlockSelect"), 2);
    const std::string saved = file("resaved");
    STORE_SaveLast(saved);
    const std::string text = contents(saved);
    EXPECT_NE(text.find("1.23456788"), std::string::npos) << text;
    EXPECT_NE(text.find("gCopyType=5.00000000"), std::string::npos) << text;
    STORE_InitLast(saved);
    EXPECT_NEAR(SPLEDIT_SlopeMethod(), 1.23456788, 1e-12);
    EXPECT_EQ(STORE_Value("gCopyType"), 5);
}
