// The pen plotter's command stream byte for byte: the header, pen moves,
// polylines clipped to the view, the file kept open over a plotted repaint
// and where it is written when the caller names no path.
#include "exchange/plot_output.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "base/file_system.h"
#include "base/globals.h"
#include "display/line_drawing.h"
#include "display/drawing_outputs.h"
#include "entities/core/entity_hooks.h"
#include "vector_output_fixture.h"

using namespace exchange_testing;

namespace {

std::string hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

class PlotOutputTest : public VectorOutputTest {
protected:
    void SetUp() override
    {
        VectorOutputTest::SetUp();
        if (HasFatalFailure()) return;
        savedFormats = DSP_FormatHooks();
        savedEntity = ENT_Hooks();
        DSP_InstallDrawingHooks();
        DSP_FormatHooks().plotLine = [](long n, Pt3D* pts) { PLOT_Line(n, pts); };
    }
    void TearDown() override
    {
        PLOT_Close();
        DSP_FormatHooks() = savedFormats;
        ENT_Hooks() = savedEntity;
        VectorOutputTest::TearDown();
    }
    // A view point that the view puts on window pixel (x, y).
    Pt3D at(short x, short y) const
    {
        Pt3D p;
        view.WinToView(x, y, &p.x, &p.y, &p.z);
        for (double nudge : {0.0, -0.75, 0.75, -0.5, 0.5}) {
            const Pt3D q(p.x + nudge / view.data.xScale, p.y + nudge / view.data.yScale, p.z);
            short wx = 0, wy = 0;
            view.ViewToWin(q.x, q.y, q.z, &wx, &wy);
            if (wx == x && wy == y) return q;
        }
        ADD_FAILURE() << "no view point on pixel " << x << " " << y;
        return p;
    }
    // The window pixel of a model point, as four hex digits each.
    std::string pixelHex(const Pt3D& model) const
    {
        Pt3D v = model;
        view.ModToView(1, &v);
        short wx = 0, wy = 0;
        view.ViewToWin(v.x, v.y, v.z, &wx, &wy);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04X%04X", unsigned(uint16_t(wx)), unsigned(uint16_t(wy)));
        return buf;
    }
    std::string plotted(const std::function<void()>& draw)
    {
        EXPECT_EQ(PLOT_Init(1, pathOf("out.plot").c_str()), 1);
        draw();
        EXPECT_EQ(PLOT_Close(), 1);
        return filecmd_testing::readBytes(pathOf("out.plot"));
    }
    DrawingFormatHooks savedFormats;
    EntHooks savedEntity;
};

TEST_F(PlotOutputTest, APolylineInsideTheViewIsAPenUpAndAMoveAndAPenDownMoveForEachSegment)
{
    const std::string bytes = plotted([&] {
        Pt3D pts[3] = {at(10, 10), at(20, 10), at(20, 30)};
        EXPECT_EQ(PLOT_Line(3, pts), 1);
    });
    EXPECT_EQ(hex(bytes), "026F00"
                          "00"
                          "40000A000A"
                          "01"
                          "40000A0000"
                          "4000000000"
                          "01"
                          "4000000014");
}

TEST_F(PlotOutputTest, ASegmentOutsideTheViewAddsNothingAndTheNextStartsFromTheLastPlottedPosition)
{
    const std::string bytes = plotted([&] {
        // Wholly to the right of the 720-pixel view.
        Pt3D away[2] = {at(900, 10), at(1000, 10)};
        PLOT_Line(2, away);
        // Out to the right edge, a segment wholly outside, back in.
        Pt3D pts[5] = {at(10, 10), at(20, 10), at(2000, 10), at(2000, 30), at(30, 30)};
        PLOT_Line(5, pts);
    });
    EXPECT_EQ(hex(bytes), "026F00"
                          "00"
                          "00"
                          "40000A000A" "01" "40000A0000"
                          "4000000000" "01" "4002BC0000"
                          // The pen is lifted to go where the next part starts.
                          "00" "4000000014" "01" "40FD4E0000");
}

TEST_F(PlotOutputTest, AMoveOfMinusOnePixelIsWrittenAsTwoBytesOfAllOnes)
{
    const std::string bytes = plotted([] { CALCOMP_PenMove(-1, 256); });
    EXPECT_EQ(hex(bytes), "026F00" "40FFFF0100");
}

TEST_F(PlotOutputTest, APlotWithoutAPathGoesToThePrivateTemporaryFolderNeverTheWorkingFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    EXPECT_EQ(PLOT_Init(1), 1);
    EXPECT_EQ(PLOT_Close(), 1);
    std::filesystem::current_path(before);
    const std::string expected = std::string(SYS_GetTempDirectory()) + "plot.calcomp";
    EXPECT_EQ(PLOT_Path(), expected);
    EXPECT_EQ(hex(filecmd_testing::readBytes(expected)), "026F00");
    EXPECT_FALSE(std::filesystem::exists(folder / "plot.calcomp"));
    std::filesystem::remove(expected);
    EXPECT_EQ(PLOT_Init(0), 1) << "any other mode does nothing";
    EXPECT_EQ(PLOT_Close(), 0) << "nothing open";
}

TEST_F(PlotOutputTest, APlottedRepaintSendsTheDrawingThroughTheOpenFileWithTheFlagUpOnlyMeanwhile)
{
    polyline({{1, 1, 0}, {2, 1, 0}});
    ASSERT_EQ(PLOT_Init(1, pathOf("out.plot").c_str()), 1);
    EXPECT_EQ(PLOT_Plot(&view), 1);
    EXPECT_EQ(globals->plotterOutput, 0);
    // Lines drawn after the plot reach the screen, not the file.
    Pt3D pts[2] = {at(1, 1), at(2, 2)};
    ClipAndDraw(2, pts);
    ASSERT_EQ(PLOT_Close(), 1);
    const std::string bytes = filecmd_testing::readBytes(pathOf("out.plot"));
    // The header, then one pen-up, a move to the line's start, a pen-down
    // and a move of 72 pixels to the right.
    EXPECT_EQ(hex(bytes), "026F00" "00" "40" + pixelHex(Pt3D(1, 1, 0)) + "01" "4000480000");
    EXPECT_EQ(PLOT_Plot(&view), 0) << "no plot open";
}

} // namespace
