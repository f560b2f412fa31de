// One drawing sheet of a hidden-line view, a shaded view and a section view
// written by each vector writer and read back as others see it: the PDF page
// rendered by poppler, the EPS page by Ghostscript, the Illustrator file by
// the program's own import, the CGM file by the tests' decoder. In each,
// every view's content lies in its frame and the hidden-line view's hidden
// edge is dashed; in the pixels the shaded view's inside is its shade and
// the hidden-line view's inside paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "annotation/text_hooks.h"
#include "base/globals.h"
#include "cgm_decoder.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/shaded_display.h"
#include "display/view_upcalls.h"
#include "drawing_sheet_fixture.h"
#include "entities/core/entity_hooks.h"
#include "exchange/cgm_writer.h"
#include "exchange/eps_writer.h"
#include "exchange/illustrator_export.h"
#include "exchange/illustrator_import.h"
#include "exchange/pdf_writer.h"
#include "ghostscript_runner.h"
#include "kernel/bodies/test_bodies.h"
#include "pdf_test_support.h"
#include "support/run_program.h"
#include "vector_output_fixture.h"

using namespace exchange_testing;

namespace {

// The sheet's border, the one mark outside the views: the writers place a
// drawing by its extents, so the border is where a reader finds the sheet.
const SheetRect kBorder {0.25, 4.5, 7.75, 10.25};

// A page's grey pixels at 72 pixels a sheet inch, the sheet's origin at
// pixel (originX, originY) from the top left.
struct GreyPage {
    int width = 0, height = 0;
    double originX = 0, originY = 0;
    std::vector<unsigned char> grey;
    int pixel(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)]; }
    double sheetX(int x) const { return (x - originX) / 72; }
    double sheetY(int y) const { return (originY - y) / 72; }
    // The darkest pixel within one of the sheet point.
    int at(const Pt3D& p) const
    {
        const int x = int(std::lround(originX + 72 * p.x)), y = int(std::lround(originY - 72 * p.y));
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, pixel(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1)));
        return darkest;
    }
    // The sheet found by its border: the leftmost column and the lowest
    // row of ink. False when the page has no ink.
    bool findSheet()
    {
        int left = width, lowest = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixel(x, y) < 128) left = std::min(left, x), lowest = std::max(lowest, y);
        if (lowest < 0) return false;
        originX = left - 72 * kBorder.left;
        originY = lowest + 72 * kBorder.bottom;
        return true;
    }
};

// What a row's reader found on the sheet.
struct ReadBack {
    std::string error;      // empty when the reader read the file
    GreyPage page;          // the pixel formats' page
    // The vector formats' marks in sheet inches, each with whether it is
    // dashed.
    struct Mark {
        std::vector<Pt3D> points;
        bool dashed = false;
    };
    std::vector<Mark> marks;
};

// A binary PGM file's pixels, comments in its header skipped; an empty page
// when it is not one.
GreyPage readPgm(const std::string& bytes)
{
    GreyPage page;
    size_t at = 0;
    std::vector<long> fields;
    if (bytes.compare(0, 2, "P5") != 0) return page;
    at = 2;
    while (fields.size() < 3 && at < bytes.size()) {
        const char c = bytes[at];
        if (c == '#') {
            at = bytes.find('\n', at);
            if (at == std::string::npos) return page;
        } else if (c >= '0' && c <= '9') {
            long v = 0;
            while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') v = v * 10 + (bytes[at++] - '0');
            fields.push_back(v);
            continue;
        }
        ++at;
    }
    ++at; // the one blank after the largest value
    if (fields.size() != 3 || fields[2] != 255 || fields[0] <= 0 || fields[1] <= 0) return page;
    const size_t n = size_t(fields[0]) * size_t(fields[1]);
    if (at + n > bytes.size()) return page;
    page.width = int(fields[0]);
    page.height = int(fields[1]);
    page.grey.assign(bytes.begin() + long(at), bytes.begin() + long(at + n));
    return page;
}

ReadBack failed(const std::string& why)
{
    ReadBack r;
    r.error = why;
    return r;
}

class DrawingSheetTableTest : public VectorOutputTest {
protected:
    void SetUp() override
    {
        VectorOutputTest::SetUp();
        if (HasFatalFailure()) return;
        savedHooks.save();
        savedUpcalls = VIEW_Upcalls();
        // The sheet's repaint draws its drawing views, as the program wires it.
        VIEW_Upcalls().drawAuxViews = AUXVIEW_DrawAll;
        VIEW_Upcalls().sheetViews = AUXVIEW_SheetViews;
        LFM_InitTable();
    }
    void TearDown() override
    {
        savedHooks.restore();
        VIEW_Upcalls() = savedUpcalls;
        VectorOutputTest::TearDown();
    }

    SavedOutputHooks savedHooks;
    ViewUpcalls savedUpcalls;

public:
    // The PDF page of the sheet's views drawn through the sheet, rendered
    // by pdftoppm at 72 dpi.
    ReadBack pdfRow(const DrawingSheet&)
    {
        ReadBack r;
        const std::string pdf = pathOf("sheet.pdf");
        qozPdf::PDFWriter writer;
        if (!writer.BeginDocument(pdf) || !writer.BeginPage(612, 792, 1, 0, 0, 0, 0, 0, 0)) return failed("no page");
        // The sheet's own entities, its views among them, as a page of it.
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            const FlagData& f = el->Data()->m_flags;
            if (f.owningViewId == 0 && f.ownerKind == 0 && f.deleted == 0) writer.DrawEntity(el->Data());
        }
        if (!writer.EndPage() || !writer.EndDocument()) return failed("the page did not close");
        const std::string image = pathOf("sheet-pdf");
        if (kestro_test::runProgram({"pdftoppm", "-gray", "-r", "72", "-singlefile", pdf, image}) != 0)
            return failed("pdftoppm failed");
        r.page = readPgm(pdf_testing::readBytes(image + ".pgm"));
        if (r.page.width != 612 || r.page.height != 792) return failed("not the page of 612 by 792 points");
        if (!r.page.findSheet()) return failed("a page without ink");
        return r;
    }
    // The EPS file of the repainted sheet, rendered by Ghostscript at 72
    // dpi on the window's 720 pixels square.
    ReadBack epsRow(const DrawingSheet&)
    {
        installPostScriptOutput();
        if (PS_Save(specFor("sheet.eps")) != 1) return failed("PS_Save failed");
        const std::string pgm = pathOf("sheet-eps.pgm");
        const gs_testing::Run run = gs_testing::ghostscript(
            {"-sDEVICE=pgmraw", "-r72", "-dEPSCrop", "-sOutputFile=" + pgm, pathOf("sheet.eps")},
            pgm + ".log");
        if (run.status != 0) return failed("gs failed: " + run.output);
        ReadBack r;
        r.page = readPgm(filecmd_testing::readBytes(pgm));
        if (r.page.width <= 0 || !r.page.findSheet()) return failed("not a page with ink");
        return r;
    }
    // The Illustrator file of the repainted sheet, read back by AI_Read
    // into an emptied document: its lines and polygons.
    ReadBack aiRow(const DrawingSheet&)
    {
        const FileNameSpec out = specFor("sheet.ai");
        if (AI_Write(&out, 2) != 1) return failed("AI_Write failed");
        thelist->FreeList(1);
        FileNameSpec in = specFor("sheet.ai");
        if (AI_Read(&in, nullptr) != 1) return failed("AI_Read failed");
        ReadBack r;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0 || e->GetNumDefPts() == 0) continue;
            ReadBack::Mark m;
            for (long i = 0; i < e->GetNumDefPts(); ++i) m.points.push_back(e->GetPts(i));
            m.dashed = e->m_flags.pen.GetLineStyle() != 0 && e->m_flags.pen.GetLineStyle() != 1;
            r.marks.push_back(m);
        }
        if (r.marks.empty()) return failed("nothing read");
        return r;
    }
    // The CGM file of the repainted sheet walked by the decoder: its
    // polylines and polygons at 72 VDC units an inch, dashed under line
    // type 2.
    ReadBack cgmRow(const DrawingSheet&)
    {
        if (CGM_Write(specFor("sheet.cgm"), 2) != 1) return failed("CGM_Write failed");
        const cgm_testing::CgmStream s = cgm_testing::decodeCgm(filecmd_testing::readBytes(pathOf("sheet.cgm")));
        if (!s.error.empty()) return failed("decoder: " + s.error);
        ReadBack r;
        int type = 1;
        for (const cgm_testing::CgmElement& e : s.elements) {
            if (e.is(5, 2)) type = e.word(0);
            if (!e.is(4, 1) && !e.is(4, 7)) continue;
            ReadBack::Mark m;
            for (size_t k = 0; 2 * k + 1 < e.params.size() / 2; ++k)
                m.points.push_back(Pt3D(e.word(2 * k) / 72.0, e.word(2 * k + 1) / 72.0, 0));
            m.dashed = e.is(4, 1) && type == 2;
            r.marks.push_back(m);
        }
        if (r.marks.empty()) return failed("nothing read");
        return r;
    }
};

bool onBorder(double x, double y, double margin)
{
    const bool across = x >= kBorder.left - margin && x <= kBorder.right + margin;
    const bool up = y >= kBorder.bottom - margin && y <= kBorder.top + margin;
    return (across && (std::fabs(y - kBorder.bottom) <= margin || std::fabs(y - kBorder.top) <= margin)) ||
           (up && (std::fabs(x - kBorder.left) <= margin || std::fabs(x - kBorder.right) <= margin));
}

// The pixel formats: no ink outside the frames; along the hidden-line
// view's hidden edge runs of ink and of paper; its inside paper; the shaded
// view's inside its shade.
void checkPixels(const DrawingSheet& sheet, const GreyPage& page)
{
    int strayInk = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            if (page.pixel(x, y) >= 128) continue;
            const double sx = page.sheetX(x), sy = page.sheetY(y);
            bool inFrame = onBorder(sx, sy, 3 / 72.0);
            for (const FramedView* f : sheet.all()) inFrame = inFrame || f->frame.holds(sx, sy, 3 / 72.0);
            strayInk += inFrame ? 0 : 1;
        }
    EXPECT_EQ(strayInk, 0) << "every view's content lies in its frame";
    for (const FramedView* f : sheet.all()) {
        SCOPED_TRACE("view of kind " + std::to_string(f->view->m_flags.subType) + " shade " +
                     std::to_string(f->view->shadeMode));
        ASSERT_NE(f->outline, nullptr);
        ASSERT_NE(f->hidden, nullptr);
        int ink = 0, paper = 0;
        const Pt3D a = f->hidden->GetPts(0), b = f->hidden->GetPts(1);
        for (int k = 10; k <= 90; ++k) (page.at(a + (b - a) * (k / 100.0)) < 128 ? ink : paper) += 1;
        EXPECT_GT(ink, 10) << "the hidden edge is dashed: runs of ink";
        EXPECT_GT(paper, 5) << "and of paper or shade";
        Pt3D lo(1e9, 1e9, 0), hi(-1e9, -1e9, 0);
        for (long i = 0; i < f->outline->GetNumDefPts(); ++i) {
            const Pt3D p = f->outline->GetPts(i);
            lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
            hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
        }
        const Pt3D inside((lo.x + hi.x) / 2 + 0.2, (lo.y + hi.y) / 2, 0);
        if (f->view->shadeMode == 0) {
            EXPECT_GE(page.at(inside), 250) << "a hidden-line view's inside is paper";
        } else {
            EXPECT_GT(page.at(inside), 30) << "a shaded view's inside is its shade, not black";
            EXPECT_LT(page.at(inside), 240) << "nor paper";
        }
    }
}

// The vector formats: every mark in a frame, a dashed one along the
// hidden-line view's hidden edge.
void checkMarks(const DrawingSheet& sheet, std::vector<ReadBack::Mark> marks)
{
    const double margin = 2 / 72.0;
    // The border: its sides the marks of the widest and the tallest span
    // (one path or four), which set the file's origin and scale on the
    // sheet.
    auto span = [](const ReadBack::Mark& m) {
        SheetRect r {1e18, 1e18, -1e18, -1e18};
        for (const Pt3D& p : m.points)
            r = SheetRect {std::min(r.left, p.x), std::min(r.bottom, p.y), std::max(r.right, p.x), std::max(r.top, p.y)};
        return r;
    };
    ASSERT_FALSE(marks.empty());
    SheetRect border {0, 0, 0, 0};
    double wide = -1, tall = -1;
    for (const ReadBack::Mark& m : marks) {
        const SheetRect r = span(m);
        if (r.right - r.left > wide) wide = r.right - r.left, border.left = r.left, border.right = r.right;
        if (r.top - r.bottom > tall) tall = r.top - r.bottom, border.bottom = r.bottom, border.top = r.top;
    }
    ASSERT_GT(wide, 0);
    const double scale = (kBorder.right - kBorder.left) / wide;
    EXPECT_NEAR(tall * scale, kBorder.top - kBorder.bottom, margin) << "the border's shape";
    for (ReadBack::Mark& m : marks)
        for (Pt3D& p : m.points)
            p = Pt3D(kBorder.left + (p.x - border.left) * scale, kBorder.bottom + (p.y - border.bottom) * scale, 0);
    marks.erase(std::remove_if(marks.begin(), marks.end(),
                               [&](const ReadBack::Mark& m) {
                                   return std::all_of(m.points.begin(), m.points.end(),
                                                      [&](const Pt3D& p) { return onBorder(p.x, p.y, margin); });
                               }),
                marks.end());
    for (const ReadBack::Mark& m : marks)
        for (const Pt3D& p : m.points) {
            bool inFrame = false;
            for (const FramedView* f : sheet.all()) inFrame = inFrame || f->frame.holds(p.x, p.y, margin);
            EXPECT_TRUE(inFrame) << "a mark at (" << p.x << ", " << p.y << ") lies in no frame";
        }
    ASSERT_NE(sheet.lines.hidden, nullptr);
    const Pt3D a = sheet.lines.hidden->GetPts(0), b = sheet.lines.hidden->GetPts(1);
    bool dashedEdge = false, solidEdge = false;
    for (const ReadBack::Mark& m : marks) {
        if (m.points.size() < 2) continue;
        const Pt3D p = m.points.front(), q = m.points.back();
        const bool along = std::fabs(p.x - a.x) < margin && std::fabs(q.x - b.x) < margin &&
                           std::fabs(std::min(p.y, q.y) - std::min(a.y, b.y)) < margin &&
                           std::fabs(std::max(p.y, q.y) - std::max(a.y, b.y)) < margin;
        if (along) (m.dashed ? dashedEdge : solidEdge) = true;
    }
    EXPECT_TRUE(dashedEdge) << "the hidden-line view's hidden edge, dashed";
    EXPECT_FALSE(solidEdge) << "and never solid";
}

struct Row {
    const char* format;
    ReadBack (DrawingSheetTableTest::*writeAndRead)(const DrawingSheet&);
    bool pixels;
};

TEST_F(DrawingSheetTableTest, EachWriterPutsEveryViewInItsFrameWithTheHiddenEdgesDashed)
{
    ASSERT_GT(LFM_Hidden_ID, 0);
    const Row rows[] = {
        {"PDF through pdftoppm", &DrawingSheetTableTest::pdfRow, true},
        {"EPS through Ghostscript", &DrawingSheetTableTest::epsRow, true},
        {"Illustrator through its import", &DrawingSheetTableTest::aiRow, false},
        {"CGM through the decoder", &DrawingSheetTableTest::cgmRow, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        thelist->FreeList(1);
        DrawingSheet sheet;
        buildDrawingSheet(sheet, view, thelist, [&] { return solid(test_bodies::box(1.2, 1.2, 1.2), RGB8 {0, 0, 0}); });
        polyline({Pt3D(kBorder.left, kBorder.bottom, 0), Pt3D(kBorder.right, kBorder.bottom, 0),
                  Pt3D(kBorder.right, kBorder.top, 0), Pt3D(kBorder.left, kBorder.top, 0),
                  Pt3D(kBorder.left, kBorder.bottom, 0)});
        const ReadBack r = (this->*row.writeAndRead)(sheet);
        ASSERT_EQ(r.error, "");
        if (row.pixels) checkPixels(sheet, r.page);
        else checkMarks(sheet, r.marks);
    }
}

} // namespace
