// The EPS export: the header, the constant prolog, the repaint with the
// PostScript-output flags up, and the primitives the display calls during
// it. The whole file is built in memory and written in one piece, numbers
// in the C locale whatever the user's is.
#include "exchange/eps_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "annotation/text.h"
#include "base/edition.h"
#include "base/encodings.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "base/wall_clock.h"
#include "display/drawing_outputs.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_list_ops.h"
#include "platform/clipboard.h"

namespace {

// The export under way: its text, and the drawing's lower left corner in
// view coordinates, which the page origin stands on.
struct PostScriptOutput {
    bool open = false;
    std::string text;
    double xOffset = 0, yOffset = 0;
    // The view the page is of (the drawing view repainted). A drawing
    // view's own view, current while its content draws, reaches the page
    // through the window both share.
    const ViewClass* page = nullptr;
};
PostScriptOutput gOut;
constexpr size_t kKeptText = 16 * 1024 * 1024;

// The 40 fill patterns, eight rows of eight bits each, bit 7 leftmost.
constexpr const char* kPatterns[40] = {
    "0000000000000000", "ffffffffffffffff", "ddff77ffddff77ff", "dd77dd77dd77dd77", "aa55aa55aa55aa55",
    "55ff55ff55ff55ff", "aaaaaaaaaaaaaaaa", "eeddbb77eeddbb77", "8080808080808080", "b130031bd8c00c8d",
    "8010022001084004", "ff888888ff888888", "ff808080ff080808", "8000000000000000", "8040200002040800",
    "8244394482010101", "f87422478f172271", "55a0404055050404", "2050888888880502", "bf00bfbfb0b0b0b0",
    "0000000000000000", "8000080080000800", "8800220088002200", "8822882288228822", "aa00aa00aa00aa00",
    "ff00ff00ff00ff00", "1122448811224488", "ff000000ff000000", "0102040810204080", "aa00800088008000",
    "ff80808080808080", "081c22c180010204", "881422418800aa00", "40a00000040a0000", "038448300c020101",
    "8080413e080814e3", "102054aaff020408", "77898f8f7798f8f8", "0008142a552a1408", "0000000000000000",
};

// The pattern-fill procedures of the PostScript cookbook: a halftone screen
// whose spot function reads the pattern's bits. The cell index is kept
// below the side, so that x or y at exactly 1 reads the last row or column
// instead of running off the pattern string.
constexpr std::string_view kPatternProcedures = R"(/setuserscreendict 22 dict def
setuserscreendict begin
 /tempctm matrix def
 /temprot matrix def
 /tempscale matrix def
 /concatprocs
 { /proc2 exch cvlit def
   /proc1 exch cvlit def
   /newproc proc1 length proc2 length add array def
   newproc 0 proc1 putinterval
   newproc proc1 length proc2 putinterval
   newproc cvx
 } def
 /resmatrix matrix def
 /findresolution
 { 72 0 resmatrix defaultmatrix dtransform
   /yres exch def /xres exch def
   xres dup mul yres dup mul add sqrt
 } def
end
/setuserscreen
{ setuserscreendict begin
   /spotfunction exch def
   /screenangle exch def
   /cellsize exch def
   /m tempctm currentmatrix def
   /rm screenangle temprot rotate def
   /sm cellsize dup tempscale scale def
   sm rm m m concatmatrix m concatmatrix pop
   1 0 m dtransform /y1 exch def /x1 exch def
   /veclength x1 dup mul y1 dup mul add sqrt def
   /frequency findresolution veclength div def
   /newscreenangle y1 x1 atan def
   m 2 get m 1 get mul m 0 get m 3 get mul sub 0 gt
   { {neg} /spotfunction load concatprocs /spotfunction exch def } if
   frequency newscreenangle /spotfunction load setscreen
 end
} def
/setpatterndict 18 dict def
setpatterndict begin
 /bitison
 { /ybit exch def /xbit exch def
   /bytevalue bstring ybit bwidth mul xbit 8 idiv add get def
   /mask 1 7 xbit 8 mod sub bitshift def
   bytevalue mask and 0 ne
 } def
end
/bitpatternspotfunction
{ setpatterndict begin
   /y exch def /x exch def
   /xindex x 1 add 2 div bpside mul cvi bpside 1 sub min def
   /yindex y 1 add 2 div bpside mul cvi bpside 1 sub min def
   xindex yindex bitison
   { /onbits onbits 1 add def 1 }
   { /offbits offbits 1 add def 0 } ifelse
 end
} def
/setpattern
{ setpatterndict begin
   /cellsz exch def
   /bwidth exch def
   /bpside exch def
   /bstring exch def
   /onbits 0 def /offbits 0 def
   cellsz 0 /bitpatternspotfunction load setuserscreen
   {} settransfer
   offbits offbits onbits add div setgray
 end
} def
)";

// The Latin families in the four styles; their ISO Latin-1 copies carry
// this suffix. Symbol keeps its own encoding: its glyphs have no Latin
// names to re-encode.
constexpr const char* kLatin1Suffix = "-ISOLatin1";
constexpr std::string_view kReencode = R"(/kestroReencode
{ findfont dup length dict begin
   { 1 index /FID ne { def } { pop pop } ifelse } forall
   /Encoding ISOLatin1Encoding def
   currentdict
 end definefont pop
} bind def
)";

struct Family {
    const char* match;
    const char* names[4]; // plain, bold, italic, bold and italic
    bool latin;           // its texts are shown through the Latin-1 copies
    bool defines;         // the row whose fonts the prolog copies
};
// Tested in order by substring of the font's family name; a name that
// matches none is Helvetica.
constexpr Family kFamilies[] = {
    {"Times", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}, true, true},
    {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}, true, true},
    {"Arial", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}, true, false},
    {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}, true, true},
    {"Symbol", {"Symbol", "Symbol-Bold", "Symbol-Oblique", "Symbol-BoldOblique"}, false, false},
    // The program's own faces stand in for the serif and fixed families.
    {"Serif", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}, true, false},
    {"Mono", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}, true, false},
};
constexpr size_t kHelvetica = 1;

const Family& familyOf(const char* name)
{
    const char* n = name != nullptr ? name : "";
    for (const Family& f : kFamilies)
        if (std::strstr(n, f.match) != nullptr) return f;
    return kFamilies[kHelvetica];
}

void put(std::string_view s) { gOut.text.append(s); }

// A coordinate: computed in double, printed in single precision with six
// decimals, what rounds to zero without a sign.
// The text form's fixed field makes the same digits as to_chars (the
// exact value rounded to nearest, ties to even) a few times faster; what
// it leaves (2^53 and above) goes to to_chars.
void number(std::string& out, double v)
{
    char buf[64];
    double f = double(float(v));
    if (std::fabs(f) < 5e-7) f = 0;
    char* end = fileio_FixedField(buf, f, 6, 0);
    if (end == nullptr) end = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 6).ptr;
    out.append(buf, end);
}

void integer(std::string& out, long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void colour(const RGB8& c)
{
    char buf[64];
    for (int v : {c.red, c.green, c.blue}) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v / 255.0, std::chars_format::fixed, 3);
        gOut.text.append(buf, r.ptr);
        gOut.text.push_back(' ');
    }
    put("setrgbcolor\n");
}

// A view point on the page. A point of another view than the page's (a
// drawing view's content in its frame) goes through the window to the
// page's view first: every drawing view places its own view there.
void pagePoint(const ViewClass& v, double vx, double vy, double* x, double* y)
{
    const ViewClass* page = gOut.page != nullptr ? gOut.page : &v;
    if (page != &v) {
        double wx = 0, wy = 0;
        v.ViewToWin(vx, vy, 0.0, &wx, &wy);
        page->WinToView(wx, wy, &vx, &vy, nullptr);
    }
    *x = vx * page->data.xScale - gOut.xOffset * page->data.xScale;
    *y = vy * page->data.yScale - gOut.yOffset * page->data.yScale;
}

void pathPoint(const ViewClass& v, Pt3D p, bool first)
{
    v.ModToView(1, &p);
    double x, y;
    pagePoint(v, p.x, p.y, &x, &y);
    gOut.text.push_back(' ');
    number(gOut.text, x);
    gOut.text.push_back(' ');
    number(gOut.text, y);
    put(first ? " moveto\n" : " lineto\n");
}

void stroke()
{
    put("0.25 setlinewidth\n0 setgray\nstroke\n");
    DSP_SetDrawn();
}

// Raises both PostScript-output flags for the repaint (the line, text,
// polygon and shading passes read one, the circles and the choice of the
// 2-D road the other) and lowers them on every way out.
class OutputFlags {
public:
    OutputFlags()
    {
        if (globals != nullptr) globals->epsOutput = globals->postScriptActive = 1;
    }
    ~OutputFlags()
    {
        if (globals != nullptr) globals->epsOutput = globals->postScriptActive = 0;
    }
    OutputFlags(const OutputFlags&) = delete;
    OutputFlags& operator=(const OutputFlags&) = delete;
};

// Gives the drawing view back its own drawing on every way out.
class RestoreView {
public:
    ~RestoreView()
    {
        if (curDrawView != nullptr) curDrawView->Change(1);
    }
};

} // namespace

bool PS_Active() { return gOut.open; }

void ps_fill_header(std::string& out)
{
    out.append(kPatternProcedures);
    for (int i = 0; i < 40; ++i) {
        out.append("/pat");
        integer(out, i);
        out.append(i < 10 ? "  <" : " <");
        out.append(kPatterns[i]);
        out.append("> def\n");
    }
    out.push_back('\n');
}

void ps_latin1_header(std::string& out)
{
    out.append(kReencode);
    for (const Family& f : kFamilies) {
        if (!f.defines) continue;
        for (const char* name : f.names) {
            out.append("/");
            out.append(name);
            out.append(kLatin1Suffix);
            out.append(" /");
            out.append(name);
            out.append(" kestroReencode\n");
        }
    }
    out.push_back('\n');
}

const char* PS_FontName(const char* family, short style) { return familyOf(family).names[style & 3]; }

std::string PS_Latin1String(const char* macRoman)
{
    std::string out;
    if (macRoman == nullptr) return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(macRoman); *p != 0; ++p) {
        const char16_t u = MacRomanToUnicode(*p);
        // Latin-1 is the first 256 code points; its C1 controls have no glyph.
        unsigned c = u < 0x100 && (u < 0x80 || u >= 0xA0) ? unsigned(u) : unsigned('?');
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out.append(buf);
        } else {
            out.push_back(char(c));
        }
    }
    return out;
}

void PS_Draw(long count, Pt3D* pts)
{
    if (!gOut.open || curview == nullptr || pts == nullptr || count < 1) return;
    put("newpath\n");
    for (long i = 0; i < count; ++i) pathPoint(*curview, pts[i], i == 0);
    stroke();
}

void PS_Circle(const Pt3D& centre, double radius, double startAngle, double endAngle)
{
    if (!gOut.open || curview == nullptr) return;
    const ViewClass& v = *curview;
    put("newpath\n");
    Pt3D c = centre;
    v.ModToView(1, &c);
    double x, y;
    pagePoint(v, c.x, c.y, &x, &y);
    // The radius in window pixels, measured along x, or along y where the
    // view shows the x direction end on.
    short ax, ay, bx, by;
    v.ModToWin(Pt3D(0, 0, 0), &ax, &ay);
    v.ModToWin(Pt3D(radius, 0, 0), &bx, &by);
    if (ax == bx && ay == by) v.ModToWin(Pt3D(0, radius, 0), &bx, &by);
    const double dx = bx - ax, dy = by - ay;
    const double r = std::sqrt(dx * dx + dy * dy);
    std::string& out = gOut.text;
    for (double value : {x, y, r, startAngle, endAngle}) {
        out.push_back(' ');
        number(out, value);
    }
    put(" arc\n");
    stroke();
}

void PS_DrawPoly(const RGB8& c, short fill, long count, DPt3D* pts)
{
    if (!gOut.open || curview == nullptr || pts == nullptr || count <= 2) return;
    put("newpath\n");
    for (long i = 0; i < count; ++i) pathPoint(*curview, Pt3D(pts[i].x, pts[i].y, pts[i].z), i == 0);
    put("closepath\n");
    if (fill == 1) {
        colour(c);
    } else {
        put("pat");
        integer(gOut.text, fill);
        put(" 8 1 72 300 32 div div setpattern\n");
    }
    put("fill\n");
    DSP_SetDrawn();
}

void PS_DrawTriangle(const RGB8& c, float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (!gOut.open || curview == nullptr) return;
    const ViewClass& v = *curview;
    const float sx = float(v.data.xScale), sy = float(v.data.yScale);
    const float ox = float(gOut.xOffset) * sx, oy = float(gOut.yOffset) * sy;
    std::string& out = gOut.text;
    put("newpath\n");
    const float corners[3][2] = {{x1, y1}, {x2, y2}, {x3, y3}};
    for (int k = 0; k < 3; ++k) {
        double px = corners[k][0] * sx - ox, py = corners[k][1] * sy - oy;
        if (gOut.page != nullptr && gOut.page != &v) pagePoint(v, corners[k][0], corners[k][1], &px, &py);
        out.push_back(' ');
        number(out, px);
        out.push_back(' ');
        number(out, py);
        put(k == 0 ? " moveto\n" : " lineto\n");
    }
    put("closepath\n");
    colour(c);
    put("fill stroke\n");
    DSP_SetDrawn();
}

void PS_DrawTriangle(const RGB8& c, double x1, double y1, double x2, double y2, double x3, double y3)
{
    PS_DrawTriangle(c, float(x1), float(y1), float(x2), float(y2), float(x3), float(y3));
}

void PS_SetFont(const char* name, short size, short style)
{
    if (!gOut.open) return;
    const Family& f = familyOf(name);
    put("/");
    put(f.names[style & 3]);
    if (f.latin) put(kLatin1Suffix);
    put(" findfont ");
    integer(gOut.text, size);
    put(" scalefont setfont\n");
}

void PS_DrawText(const RGB8& c, short x, short y, const char* text)
{
    if (!gOut.open || curview == nullptr || text == nullptr || text[0] == 0) return;
    const ViewClass& v = *curview;
    double vx = 0, vy = 0;
    v.WinToView(x, y, &vx, &vy, nullptr);
    double px, py;
    pagePoint(v, vx, vy, &px, &py);
    integer(gOut.text, long(std::trunc(float(px))));
    put(" ");
    integer(gOut.text, long(std::trunc(float(py))));
    put(" moveto\n");
    colour(c);
    put("(");
    put(PS_Latin1String(text));
    put(") show\n");
    DSP_SetDrawn();
}

void PS_DrawEntityText(TextClass* text, short h, short v, const char* s)
{
    if (text == nullptr) return;
    PS_DrawText(text->Color(), h, v, s);
}

short PS_Save(const FileNameSpec& spec)
{
    RestoreView restore;
    ViewClass* view = curDrawView != nullptr ? curDrawView : curview;
    if (view == nullptr || gOut.open) return 0;
    FileNameSpec target = spec;
    std::FILE* f = std::fopen(target.FullName().c_str(), "wb+");
    if (f == nullptr) return 0;

    const std::string date = WallClock::DateText();
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    ENTLIST_Extents(2, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
    const bool known = lo[0] <= hi[0] && lo[1] <= hi[1] && std::isfinite(lo[0]) && std::isfinite(hi[0]) &&
                       std::isfinite(lo[1]) && std::isfinite(hi[1]);
    if (!known) lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0;
    gOut.xOffset = lo[0];
    gOut.yOffset = lo[1];
    const double dx = (hi[0] - lo[0]) * 0.1, dy = (hi[1] - lo[1]) * 0.1;
    lo[0] -= dx, hi[0] += dx, lo[1] -= dy, hi[1] += dy;
    short left = 0, top = 0, right = 0, bottom = 0, x = 0, y = 0;
    view->ViewToWin(lo[0], lo[1], lo[2], &x, &y);
    left = short(x - 2);
    bottom = short(y + 2);
    view->ViewToWin(hi[0], hi[1], hi[2], &x, &y);
    right = short(x + 2);
    top = short(y - 2);
    const double sx = view->data.xScale, sy = view->data.yScale;
    const double box[4] = {(lo[0] - gOut.xOffset) * sx, (lo[1] - gOut.yOffset) * sy, (hi[0] - gOut.xOffset) * sx,
                           (hi[1] - gOut.yOffset) * sy};

    std::string& out = gOut.text;
    out.clear();
    out.append("%!PS-Adobe-3.0 EPSF-3.0\n%%HiResBoundingBox:  ");
    for (int i = 0; i < 4; ++i) {
        if (i > 0) out.push_back(' ');
        number(out, box[i]);
    }
    out.append("\n%%BoundingBox:  ");
    for (int i = 0; i < 4; ++i) {
        if (i > 0) out.push_back(' ');
        integer(out, long(std::trunc(float(box[i]))));
    }
    out.append("\n%%Pages: 0\n%%Creator: ");
    const char* title = BASE_EditionInfo().AppTitle();
    out.append(title != nullptr ? title : "");
    out.append("\n%%Title: untitled\n%%CreationDate: ");
    out.append(date);
    out.append("%%EndComments\n\n%%Begin Prolog\n%%End Prolog\n\n%%Page: one 1\n\n");
    ps_fill_header(out);
    ps_latin1_header(out);
    out.append("4 setmiterlimit\n");

    gOut.open = true;
    gOut.page = view;
    {
        OutputFlags flags;
        const short mode = RenderOptions != nullptr ? short(RenderOptions->drawMode) : short(kRenderWireframe);
        view->Repaint(mode, 1, 1, nullptr);
    }
    gOut.open = false;
    gOut.page = nullptr;
    out.append("showpage\n%%EOF\n");
    // Files here carry no picture resource: the preview is left out.
    SYS_AddPictResource(&target, left, top, right, bottom);

    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    const bool closed = std::fclose(f) == 0;
    // The text's block is kept for the next export up to kKeptText bytes:
    // memory fresh from the system is faulted in and cleared page by page
    // on its first touch, which costs a large drawing's export as much as
    // the writing of a fifth of its text, and exports of one drawing follow
    // one another at the same size.
    out.clear();
    if (out.capacity() > kKeptText) out.shrink_to_fit();
    return written && closed ? 1 : 0;
}
