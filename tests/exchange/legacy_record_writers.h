// Writers of legacy drawing records and streams for the tests: lines,
// texts of several lines with their styles, dimensions, NURBS surfaces
// with trimming regions, volumes of faces and boundary curves, sheets of
// views, and the object stream of a file of models, all through the file
// buffer's own routines.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_format.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_views.h"

namespace legacy_testing {

using Writer = std::function<void(io_buf*)>;

struct Model {
    std::string title;
    std::vector<Writer> records;
};

inline gobject header(uint8_t colour = 1, uint8_t layer = 0, uint8_t style = 0)
{
    gobject h;
    h.colour = colour;
    h.layer = layer;
    h.style = style;
    return h;
}

inline Writer lineRecord(Pt3D a, Pt3D b, gobject h = header(), int16_t arrows = 0, float arrowSize = 0)
{
    return [=](io_buf* buf) {
        line r;
        r.hdr = h;
        const double s[3] = {a.x, a.y, a.z}, e[3] = {b.x, b.y, b.z};
        std::memcpy(r.start, s, sizeof s);
        std::memcpy(r.end, e, sizeof e);
        r.arrows = arrows;
        r.arrowSize = arrowSize;
        SARNIX_WriteRecord(buf, kClassLine, &r, lineIO);
    };
}

// The object stream of a file of the models (the file record's version
// given), then the sheets (`sheets` writes their count and them; none
// without it).
inline void writeStream(io_buf* w, std::vector<Model>& models, int fileVersion, const Writer& sheets)
{
    ioVersion(w, kClassFile, unsigned(fileVersion));
    char* title = const_cast<char*>("drawing");
    srTitleIO2(&title, w);
    int16_t words[4] = {5, 45, 640, 480};
    ioFormat(w, "4s", words);
    int32_t zero = 0;
    ioFormat(w, "i i", &zero, &zero);  // one raw block of size 0, no saved views
    int32_t count = int32_t(models.size());
    ioFormat(w, "i", &count);
    for (Model& m : models) {
        char* t = m.title.data();
        srTitleIO2(&t, w);
        ioFormat(w, "i", &zero);
        srWPIOList(w, 1);
        int32_t objects = int32_t(m.records.size());
        ioFormat(w, "i", &objects);
        for (Writer& r : m.records) r(w);
    }
    if (sheets) sheets(w);
    else ioFormat(w, "i", &zero);  // no sheets
}

// A line of a text record: its characters, the height of its character
// style (none without one) and the alignment of its paragraph style
// (none without one).
struct TextLine {
    std::string characters;
    std::optional<float> height;
    std::optional<int16_t> alignment;
};

using StyleRef = std::shared_ptr<SarnixStyle>;

// Writes a style reference: -1 for none, else the whole style.
inline void writeStyle(io_buf* buf, SarnixStyle* style)
{
    if (style == nullptr) {
        int32_t none = -1;
        ioFormat(buf, "l", &none);
        return;
    }
    styleWrite(style, buf);
}

// A text record of several lines; the placement is row-major with the X
// axis, Y axis and normal in columns 0 to 2 and the origin in column 3.
inline Writer textRecord(std::vector<TextLine> lines, double width, std::array<double, 16> placement)
{
    auto styles = std::make_shared<std::vector<StyleRef>>();
    return [=](io_buf* buf) {
        ioPushBufA(buf, unsigned(ioFindClass(buf, kClassText, 1)));
        ioVersion(buf, kClassText, 1);
        ioVersion(buf, kClassStyle, 4);
        gobject h = header(1);
        gobjectIO(&h, buf);
        std::array<double, 16> m = placement;
        long double w = width, second = 0;
        ioFormat(buf, "16d x x", m.data(), &w, &second);
        int16_t flags = 0;
        double position[3] = {9, 9, 9};
        int32_t value = 0, count = int32_t(lines.size());
        ioFormat(buf, "s 3d i i", &flags, position, &value, &count);
        writeStyle(buf, nullptr);
        for (const TextLine& l : lines) {
            StyleRef paragraph, character;
            if (l.alignment) {
                paragraph = std::make_shared<SarnixStyle>();
                paragraph->kind = 0x200;
                paragraph->paragraph = *l.alignment;
                styles->push_back(paragraph);
            }
            if (l.height) {
                character = std::make_shared<SarnixStyle>();
                character->kind = 0x300;
                character->height = *l.height;
                character->fontName = "Helvetica";
                character->raw = 2;
                styles->push_back(character);
            }
            writeStyle(buf, paragraph.get());
            int32_t counts[4] = {0, 0, 1, int32_t(l.characters.size())};
            ioFormat(buf, "4i", counts);
            writeStyle(buf, character.get());
            ioFormat(buf, "i", &counts[3]);
            int16_t n = int16_t(l.characters.size());
            std::string chars = l.characters;
            ioFormat(buf, "C", &n, chars.data());
        }
        ioWriteBufA(buf, 1);
    };
}

inline constexpr std::array<double, 16> kAtOrigin = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1};
// X along +y, Y along -x: the lines step towards +x.
inline constexpr std::array<double, 16> kQuarterTurn = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1};

// The common part of every dimension record.
inline dimen dimensionOf(const std::string& text, float height = 0.2f)
{
    dimen d;
    d.hdr = header(1);
    d.text = text;
    d.upper = 0.1f;
    d.lower = -0.05f;
    d.decimals = 2;
    d.tolKind = 3;
    d.arrowKind = 2;
    d.hasText = true;
    d.textBody.hdr = header(1);
    _textObj::Line line;
    line.characters = "x";
    auto style = std::make_shared<SarnixStyle>();
    style->kind = 0x300;
    style->height = height;
    style->raw = 1;
    line.runs.push_back({style.get(), 1});
    d.textBody.lines.push_back(line);
    // The style lives as long as the test's records.
    static std::vector<std::shared_ptr<SarnixStyle>> kept;
    kept.push_back(style);
    return d;
}

inline void setPoint(double* to, const Pt3D& p)
{
    to[0] = p.x;
    to[1] = p.y;
    to[2] = p.z;
}

inline Writer linearRecord(const std::string& text, int16_t kind, Pt3D a, Pt3D b, Pt3D at, Pt3D direction = {1, 0, 0})
{
    return [=](io_buf* buf) {
        ldimen r;
        r.dim = dimensionOf(text);
        setPoint(r.points[0], a);
        setPoint(r.points[1], b);
        setPoint(r.points[2], at);
        r.word = kind;
        setPoint(r.more[0], direction);
        setPoint(r.more[1], {1, 0, 0});
        setPoint(r.more[2], {0, 1, 0});
        r.format.placement = 2;
        r.format.zeros = 0x5;
        r.format.tolDecimals = 4;
        r.format.arrowHeight = 0.125f;
        r.format.arrowWidth = 0.0625f;
        SARNIX_WriteRecord(buf, kClassLinearDim, &r, ldimIO);
    };
}

inline Writer radialRecord(uint8_t kind, Pt3D centre, Pt3D chord, Pt3D at)
{
    return [=](io_buf* buf) {
        rdimen r;
        r.dim = dimensionOf("");
        setPoint(r.points[0], centre);
        setPoint(r.points[1], chord);
        setPoint(r.points[2], at);
        r.kind = kind;
        SARNIX_WriteRecord(buf, kClassRadiusDim, &r, rdimIO);
    };
}

// Vertices: q0 the arc position, q1 and q2 the ends, q3 and q4 the
// alternative ends, q5 the common start, q6 the normal, q7 the X axis.
inline Writer angularRecord(const std::array<Pt3D, 8>& q)
{
    return [=](io_buf* buf) {
        adimen r;
        r.dim = dimensionOf("");
        for (int i = 0; i < 8; ++i) setPoint(r.vertices[i], q[size_t(i)]);
        SARNIX_WriteRecord(buf, kClassAngularDim, &r, adimIO);
    };
}

// A NURBS record of order 2 by 2 (bilinear when the net is 2 by 2),
// rows of v within u; `trim` lists regions of parameter-space lines, each
// with its ignore flag.
struct SurfaceSpec {
    std::vector<Pt3D> points;
    long rows = 2, columns = 2;
    int order = 2;
    std::vector<double> weights;  // empty: not rational
    int32_t iso[2] = {0, 0};
    std::vector<std::pair<int16_t, std::vector<std::pair<Pt3D, Pt3D>>>> regions;
    uint8_t colour = 1;
};

inline std::vector<double> clampedKnots(long count, int order)
{
    std::vector<double> k;
    const long inner = count - order;
    for (int i = 0; i < order; ++i) k.push_back(0);
    for (long i = 1; i <= inner; ++i) k.push_back(double(i) / double(inner + 1));
    for (int i = 0; i < order; ++i) k.push_back(1);
    return k;
}

inline void writeSurface(io_buf* buf, const SurfaceSpec& spec)
{
    nurbSurf s;
    s.hdr = header(spec.colour);
    s.orders[0] = s.orders[1] = spec.order;
    s.counts[0] = int32_t(spec.rows);
    s.counts[1] = int32_t(spec.columns);
    s.iso[0] = spec.iso[0];
    s.iso[1] = spec.iso[1];
    s.flags = uint8_t((spec.weights.empty() ? 0 : 1) | (spec.regions.empty() ? 0 : 2));
    s.pointBytes.assign(spec.points.size(), 0);
    for (size_t i = 0; i < spec.points.size(); ++i) {
        const double w = spec.weights.empty() || spec.weights[i] == 0 ? 1.0 : spec.weights[i];
        s.points.insert(s.points.end(), {spec.points[i].x * w, spec.points[i].y * w, spec.points[i].z * w});
    }
    s.weights = spec.weights.empty() ? std::vector<double>(spec.points.size(), 1.0) : spec.weights;
    s.uKnots = clampedKnots(spec.rows, spec.order);
    s.vKnots = clampedKnots(spec.columns, spec.order);
    ioPushBufA(buf, unsigned(ioFindClass(buf, kClassNurbSurf, 1)));
    nurbSurfIO(&s, buf);
    if (!spec.regions.empty()) {
        int32_t count = int32_t(spec.regions.size());
        ioFormat(buf, "i", &count);
        for (const auto& [flags, lines] : spec.regions) {
            int16_t f = flags;
            int32_t loops = 1, curves = int32_t(lines.size());
            ioFormat(buf, "s i i", &f, &loops, &curves);
            for (const auto& [a, b] : lines) lineRecord(a, b)(buf);
        }
    }
    ioWriteBufA(buf, 1);
}

inline Writer surfaceRecord(SurfaceSpec spec)
{
    return [=](io_buf* buf) { writeSurface(buf, spec); };
}

inline std::vector<std::pair<Pt3D, Pt3D>> square(double lo, double hi)
{
    return {{{lo, lo, 0}, {hi, lo, 0}}, {{hi, lo, 0}, {hi, hi, 0}}, {{hi, hi, 0}, {lo, hi, 0}}, {{lo, hi, 0}, {lo, lo, 0}}};
}

// The six faces of the unit cube as bilinear surfaces, each with the whole
// parameter square as its region, and the cube's twelve edges.
struct CubeSpec {
    std::vector<SurfaceSpec> faces;
    std::vector<std::pair<Pt3D, Pt3D>> edges;
};

inline CubeSpec unitCube()
{
    CubeSpec c;
    const Pt3D v[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each face as rows (u) of two points (v): corners a b / d c.
    const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    uint8_t colour = 2;
    for (const auto& q : quads) {
        SurfaceSpec f;
        f.points = {v[q[0]], v[q[1]], v[q[3]], v[q[2]]};
        f.regions = {{0, square(0, 1)}};
        f.colour = colour++;
        c.faces.push_back(f);
    }
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) c.edges.push_back({v[e[0]], v[e[1]]});
    return c;
}

inline Writer volumeRecord(CubeSpec cube)
{
    return [=](io_buf* buf) {
        ioPushBufA(buf, unsigned(ioFindClass(buf, kClassVolume, 1)));
        ioVersion(buf, kClassVolume, 1);
        gobject h = header(3);
        gobjectIO(&h, buf);
        int32_t values[2] = {0, 0};
        int32_t members = int32_t(cube.faces.size() + cube.edges.size());
        ioFormat(buf, "2i i", values, &members);
        for (const auto& [a, b] : cube.edges) {
            uint8_t kind = 1;
            ioFormat(buf, "b", &kind);
            lineRecord(a, b)(buf);
        }
        for (const SurfaceSpec& f : cube.faces) {
            uint8_t kind = 0;
            ioFormat(buf, "b", &kind);
            writeSurface(buf, f);
        }
        double transform[12] = {2, 0, 0, 5, 0, 2, 0, 5, 0, 0, 2, 5};  // read, not applied
        ioFormat(buf, "12d", transform);
        ioWriteBufA(buf, 1);
    };
}

struct ViewSpec {
    std::string title = "View";
    double window[4] = {-2, 1.5, 2, -1.5};
    int32_t model = 0;
    int32_t tag = 0;
    double scale = 1;       // element (0, 0) of the eye-to-sheet matrix
    double headScale = 1;  // the scale at the head of the transform block
    double offset[2] = {0, 0};
};

struct SheetSpec {
    std::vector<ViewSpec> views;
    std::optional<int32_t> count;  // the view count the file gives, else the views'
};

inline void writeView(io_buf* buf, const ViewSpec& spec)
{
    std::string title = spec.title;
    char* t = title.data();
    srTitleIO2(&t, buf);
    double window[4];
    std::memcpy(window, spec.window, sizeof window);
    int32_t model = spec.model, tag = spec.tag;
    ioFormat(buf, "dddd i i", &window[0], &window[1], &window[2], &window[3], &model, &tag);
    int16_t words[3] = {0, 0, 0};
    double first[3] = {}, second[3] = {}, reals[2] = {1, 50};
    ioFormat(buf, "s s 3d s 3d d d", &words[0], &words[1], first, &words[2], second, &reals[0], &reals[1]);
    srView v;
    v.scale = spec.headScale;
    v.offset[0] = 7;
    v.offset[1] = 8;
    v.extent[2] = 3;
    v.direction[1] = 1;
    for (auto& m : v.matrices)
        for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1 : 0;
    v.matrices[2][0] = spec.scale;
    v.matrices[2][3] = spec.offset[0];
    v.matrices[2][7] = spec.offset[1];
    ViewXformIO(buf, v);
}

inline Writer sheetsOf(std::vector<SheetSpec> sheets)
{
    return [=](io_buf* buf) {
        int32_t n = int32_t(sheets.size());
        ioFormat(buf, "i", &n);
        for (const SheetSpec& s : sheets) {
            std::string title = "Sheet";
            char* t = title.data();
            srTitleIO2(&t, buf);
            unsigned char kind = 1;
            int16_t words[4] = {5, 45, 640, 480};
            int32_t g = s.count ? *s.count : int32_t(s.views.size());
            ioFormat(buf, "cssss i", &kind, &words[0], &words[1], &words[2], &words[3], &g);
            for (const ViewSpec& v : s.views) writeView(buf, v);
            double corner[3] = {0, 0, 0}, resolution = 72, m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            int32_t values[2] = {0, 0};
            double page[4] = {-4.25, 5.5, 4.25, -5.5}, pageReal = 1;
            unsigned char tail[3] = {1, 1, 0};
            ioFormat(buf, "3d ll d 16d 16d 4d d ccc", corner, &values[0], &values[1], &resolution, m, m, page, &pageReal,
                     &tail[0], &tail[1], &tail[2]);
        }
    };
}

inline gobject tagged(uint8_t tag, uint8_t colour = 1)
{
    gobject h = header(colour);
    h.user = tag;
    return h;
}

}  // namespace legacy_testing
