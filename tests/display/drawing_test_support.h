// Shared by the drawing primitive tests: a recorder in place of the 2-D
// calls and of the 3-D, EPS and plotter outputs, and a fixture with the
// default view (box 0..1000 on a 1000 x 1000 window) made current.
#pragma once

#include <cmath>
#include <vector>

#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "entities/core/line_patterns.h"
#include "view_test_support.h"

namespace drawing_testing {

struct Segment {
    short x0, y0, x1, y1;
};

struct Recorder {
    std::vector<Segment> segments; // every lineTo from the pen's position
    int moves = 0;
    short penX = 0, penY = 0;
    std::vector<std::vector<std::pair<short, short>>> polys;
    std::vector<short> polyModes;
    struct Oval {
        short kind, x1, y1, x2, y2;
    };
    std::vector<Oval> ovals;
    std::vector<std::pair<short, short>> shownPoints;
    std::vector<std::pair<short, short>> hilites;
    struct PenMode {
        short mode, width, pattern;
    };
    std::vector<PenMode> penModes;
    std::vector<std::vector<Pt3D>> lines3D;
    std::vector<std::pair<short, Pt3D>> points3D;
    std::vector<short> lineStyles3D;
    std::vector<std::vector<Pt3D>> epsLines;
    std::vector<std::vector<Pt3D>> plotLines;
};

// The hook lambdas capture nothing, so they reach the recorder through this pointer. They do not
// check it, so it has to be set whenever a recorded call can run.
inline Recorder* gRecorder = nullptr;

// Keeps the pointer without owning it: r must outlive the hooks or be taken out by resetting them
// first. Nothing in the recorder is cleared here, so earlier entries stay.
inline void installRecorder(Recorder* r)
{
    gRecorder = r;
    Display2DCalls& g = DSP_2DCalls();
    g.moveTo = [](short x, short y) {
        gRecorder->penX = x;
        gRecorder->penY = y;
        ++gRecorder->moves;
    };
    g.lineTo = [](short x, short y) {
        // The pen moves to the end afterwards, so moveTo(0, 0), lineTo(5, 0), lineTo(5, 5) records
        // 0,0 to 5,0 and then 5,0 to 5,5.
        gRecorder->segments.push_back({gRecorder->penX, gRecorder->penY, x, y});
        gRecorder->penX = x;
        gRecorder->penY = y;
    };
    g.drawPoly = [](short, long n, const short* x, const short* y, short mode) {
        // The coordinates are copied because the arrays belong to the caller. polys and polyModes
        // grow together, so one index serves both.
        std::vector<std::pair<short, short>> p;
        for (long i = 0; i < n; ++i) p.emplace_back(x[i], y[i]);
        gRecorder->polys.push_back(p);
        gRecorder->polyModes.push_back(mode);
    };
    g.oval = [](short kind, short x1, short y1, short x2, short y2, short) {
        gRecorder->ovals.push_back({kind, x1, y1, x2, y2});
    };
    g.showPoint = [](short x, short y) { gRecorder->shownPoints.emplace_back(x, y); };
    g.hilitePoint = [](short x, short y, short) { gRecorder->hilites.emplace_back(x, y); };
    g.penDrawMode = [](short mode, short width, short pattern) {
        gRecorder->penModes.push_back({mode, width, pattern});
    };
    // Hands the width back unscaled, so the recorded pen widths do not depend on a device.
    g.penWidth = [](short w) { return w; };
    Draw3DHooks& h = DSP_3DHooks();
    h.draw3D = [](const Pt3D* p, long n) { gRecorder->lines3D.emplace_back(p, p + n); };
    h.drawPoint3D = [](short size, const Pt3D& p) { gRecorder->points3D.emplace_back(size, p); };
    h.setLineStyle = [](short on) { gRecorder->lineStyles3D.push_back(on); };
    DrawingFormatHooks& f = DSP_FormatHooks();
    f.psDraw = [](long n, Pt3D* p) { gRecorder->epsLines.emplace_back(p, p + n); };
    f.plotLine = [](long n, Pt3D* p) { gRecorder->plotLines.emplace_back(p, p + n); };
}

class DrawingTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        globals = new GlobalClass;
        LFM_InitTable();
        view_testing::defaultWindow(view);
        curview = &view;
        installRecorder(&rec);
        DSP_OptionHooks() = DisplayOptionHooks{};
    }
    void TearDown() override
    {
        // The outputs go back to their defaults while gRecorder is still set, so no installed
        // lambda is left that would follow a null pointer.
        DSP_Reset2DCalls();
        DSP_3DHooks() = Draw3DHooks{};
        DSP_FormatHooks() = DrawingFormatHooks{};
        DSP_OptionHooks() = DisplayOptionHooks{};
        gRecorder = nullptr;
        LFM_CleanUp();
        curview = nullptr;
        ViewTest::TearDown();
    }
    // Adds a pattern to the table and returns its id.
    static unsigned char addPattern(std::vector<double> values)
    {
        // Counts on over the whole test run, so names do not repeat even when the table is set up
        // again for the next test.
        static int serial = 0;
        const std::string name = "P" + std::to_string(++serial);
        LFM_AddFont(name.c_str(), "", static_cast<short>(values.size()), values.data());
        // The new pattern is the table's last entry: with 4 entries after the call the id is 3.
        return static_cast<unsigned char>(LFM_GetTableSize() - 1);
    }

    ViewClass view;
    Recorder rec;
};

// Adds the straight distances between neighbours: (0,0,0), (3,4,0), (3,4,12) gives 5 + 12 = 17. An
// empty line or a single point gives 0.
inline double length3D(const std::vector<Pt3D>& line)
{
    double l = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y, dz = line[i].z - line[i - 1].z;
        l += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return l;
}

} // namespace drawing_testing
