// Pen plotter output: the command file, the pen moves and the polylines
// of a plotted repaint.
#include "exchange/plot_output.h"

#include <cstdio>
#include <string>

#include "base/file_system.h"
#include "base/globals.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/view.h"

namespace {

// Writes a plot as a stream of pen command bytes into the one file held in gPlot. PLOT_Init has to
// open it first; PLOT_Plot then repaints a view with the plotter flag raised, PLOT_Line turns
// polylines into pen bytes and relative moves, and PLOT_Close ends the file. A failed write is
// only noted along the way, so the result of PLOT_Close is the one that tells whether the plot is
// complete.
constexpr unsigned char kHeader[3] = {0x02, 0x6F, 0x00};
constexpr unsigned char kPenUp = 0x00, kPenDown = 0x01, kMove = 0x40;
constexpr const char* kDefaultName = "plot.calcomp";

struct PlotFile {
    std::FILE* file = nullptr;
    bool failed = false;
    std::string path;
};
PlotFile gPlot;

void put(const unsigned char* bytes, size_t n)
{
    if (gPlot.file == nullptr) return;
    if (std::fwrite(bytes, 1, n, gPlot.file) != n) gPlot.failed = true;
}

void putByte(unsigned char b) { put(&b, 1); }

// Raises the plot-output flag for one repaint, lowered on every way out.
class PlotFlag {
public:
    PlotFlag()
    {
        if (globals != nullptr) globals->plotterOutput = 1;
    }
    ~PlotFlag()
    {
        if (globals != nullptr) globals->plotterOutput = 0;
    }
    PlotFlag(const PlotFlag&) = delete;
    PlotFlag& operator=(const PlotFlag&) = delete;
};

} // namespace

short PLOT_Init(short mode, const char* path)
{
    if (mode != 1) return 1;
    PLOT_Close();
    std::string target;
    if (path != nullptr && path[0] != 0) {
        target = path;
    } else {
        const char* temp = SYS_GetTempDirectory();
        if (temp == nullptr || temp[0] == 0) return 0;
        target = std::string(temp) + kDefaultName;
    }
    std::FILE* f = SYS_OpenRegularStream(target, "wb");
    if (f == nullptr) return 0;
    // Set only after a successful open, so a failed start leaves no open file and PLOT_Path still
    // names the earlier one. The header comes last because put writes to gPlot.file.
    gPlot.file = f;
    gPlot.failed = false;
    gPlot.path = target;
    put(kHeader, sizeof kHeader);
    return 1;
}

short PLOT_Plot(ViewClass* view)
{
    if (gPlot.file == nullptr || view == nullptr) return 0;
    PlotFlag flag;
    const short renderMode = RenderOptions != nullptr ? short(RenderOptions->drawMode) : short(kRenderWireframe);
    view->Repaint(renderMode, 1, 1, nullptr);
    return 1;
}

short PLOT_Close()
{
    if (gPlot.file == nullptr) return 0;
    // fclose writes out what is still buffered, so a full disk may show up only here.
    const bool closed = std::fclose(gPlot.file) == 0;
    gPlot.file = nullptr;
    return closed && !gPlot.failed ? 1 : 0;
}

const char* PLOT_Path() { return gPlot.path.c_str(); }

short CALCOMP_PenMove(short dx, short dy)
{
    // Each offset takes two bytes, high byte first, in two's complement: a move by (300, -2)
    // becomes 0x40 0x01 0x2C 0xFF 0xFE.
    const unsigned char bytes[5] = {kMove, static_cast<unsigned char>((dx >> 8) & 0xFF),
                                    static_cast<unsigned char>(dx & 0xFF), static_cast<unsigned char>((dy >> 8) & 0xFF),
                                    static_cast<unsigned char>(dy & 0xFF)};
    put(bytes, sizeof bytes);
    return 1;
}

long PLOT_Line(long count, Pt3D* pts)
{
    if (gPlot.file == nullptr || curview == nullptr || pts == nullptr || count < 1) return 1;
    putByte(kPenUp);
    short lx = 0, ly = 0;
    bool down = false;
    for (long i = 0; i + 1 < count; ++i) {
        // Clipping works on copies, so the caller's points stay as they are.
        Pt3D a = pts[i], b = pts[i + 1];
        unsigned char clipped = 0;
        if (DSP_ClipVector(&a, &b, &clipped) == 0) continue;
        short sx = 0, sy = 0, ex = 0, ey = 0;
        curview->ViewToWin(a.x, a.y, a.z, &sx, &sy);
        curview->ViewToWin(b.x, b.y, b.z, &ex, &ey);
        // The pen goes up before it travels to a part that does not start
        // where the last one ended, so that the gap is not drawn.
        if (down && (sx != lx || sy != ly)) putByte(kPenUp);
        // For the window points (10,10), (20,10), (20,30) the moves are (10,10) with the pen up,
        // then (10,0), (0,0) and (0,20) with it down; at the shared corner it is not raised.
        CALCOMP_PenMove(short(sx - lx), short(sy - ly));
        putByte(kPenDown);
        down = true;
        CALCOMP_PenMove(short(ex - sx), short(ey - sy));
        lx = ex;
        ly = ey;
    }
    return 1;
}
