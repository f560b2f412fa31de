// The Illustrator import. The file is read whole and split into lines at
// CR, LF or CR LF, so a long line is taken as one line, never cut into
// pieces that could read as operators. Every operator's operands are
// counted before they are used; a line with too few is skipped.
#include "exchange/illustrator_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/bspline.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "exchange/entity_creation.h"
#include "exchange/illustrator_filter.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned kCannotOpenText = 3991;
constexpr unsigned kProgressText = 3992;
constexpr size_t kLayerNameMax = 80;
constexpr size_t kTextMax = 255;
constexpr double kPointsPerInch = 72.0;

// PostScript font names and the program's families they stand for; any
// other name is looked up as it is.
struct FontFamily {
    const char* postScript;
    const char* family;
};
constexpr FontFamily kFontFamilies[] = {
    {"Arial", "Helvetica"},
    {"ArialMT", "Arial"},
    {"Arial-Black", "Arial Black"},
    {"Helvetica", "Helvetica"},
    {"Times-Roman", "Times"},
    {"Times", "Times"},
    {"TimesNewRomanPSMT", "Times New Roman"},
    {"Courier", "Courier"},
    {"CourierNewPSMT", "Courier New"},
    {"ComicSansMS", "Comic Sans MS"},
    {"LiberationSans", "Helvetica"},
    {"LiberationSerif", "Times"},
    {"LiberationMono", "Courier"},
    {"DejaVuSans", "Geneva"},
};

const char* familyOf(const std::string& postScript)
{
    for (const FontFamily& f : kFontFamilies)
        if (postScript == f.postScript) return f.family;
    return postScript.c_str();
}

// The blank-separated words of a line, into `out`.
void words(std::string_view line, std::vector<std::string_view>& out)
{
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
}

// A number as the C library's atof reads one: the longest leading number,
// 0 when there is none.
double number(std::string_view word)
{
    size_t at = 0;
    if (at < word.size() && word[at] == '+') ++at;
    double v = 0;
    const auto r = std::from_chars(word.data() + at, word.data() + word.size(), v);
    if (r.ec != std::errc()) return 0;
    return std::isfinite(v) ? v : 0;
}

// Leading blanks dropped and each run of blanks made one, but inside a
// parenthesised string, whose blanks are the text's own; into `out`.
void normalise(std::string_view raw, std::string& out)
{
    out.clear();
    out.reserve(raw.size());
    int depth = 0;
    bool escape = false;
    for (char c : raw) {
        if (depth > 0) {
            out.push_back(c);
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '(') ++depth;
            else if (c == ')') --depth;
            continue;
        }
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        if (c == '(') depth = 1;
        out.push_back(c);
    }
}

class Reader {
public:
    explicit Reader(qozAIFilterC* filter)
    {
        if (filter != nullptr) {
            groupCurveSegs = filter->groupCurveSegs != 0;
            createPolyFromFills = filter->createPolyFromFills != 0;
            keepBezier = filter->keepBezier != 0;
        }
    }
    ~Reader()
    {
        // What was never painted or closed stays out of the document.
        for (EntData* e : path) delete e;
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) deleteGroup(*it);
        // The rest goes in at the end, in the order made: a layer made
        // during the read then walks no entity of it.
        for (EntData* e : made) {
            if (thelist != nullptr) thelist->Insert(e);
            else delete e;
        }
    }

    void line(std::string_view raw);

private:
    Pt3D at(std::string_view x, std::string_view y) const
    {
        return Pt3D(number(x) / kPointsPerInch, number(y) / kPointsPerInch, 0);
    }
    void layerOf(EntData* e);
    void piece(EntData* e)
    {
        kx_colorEntity(e, stroke);
        if (dashStyle != 0) {
            e->m_flags.pen.SetLineStyle(dashStyle);
            e->m_flags.pen.SetScale(static_cast<float>(dashScale));
        }
        layerOf(e);
        path.push_back(e);
    }
    void lineTo(const Pt3D& to)
    {
        const Pt3D ends[2] = {current, to};
        LineClass* l = nullptr;
        if (kx_PolyLine(ends, 2, &l) == 0 && l != nullptr) piece(l);
    }
    void bezier(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3);
    void curvePiece(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& colinearWith);
    void insert(EntData* e) { made.push_back(e); }
    void addToOpenGroup(EntData* e)
    {
        if (groups.empty()) return;
        kx_GroupAdd(e, groups.back().group);
        groups.back().members.push_back(e);
    }
    void paint(char op);
    void fill(char op);
    void insertPath(bool groupJoinsOpenGroup);
    void text(std::string_view line);
    void layerName(std::string_view line);
    struct OpenGroup {
        GroupClass* group;
        std::vector<EntData*> members;
    };
    // A group never closed stays out; its members, in the document already,
    // are let go of it so that they stay plain entities rather than members
    // of nothing.
    static void deleteGroup(OpenGroup& open)
    {
        for (EntData* e : open.members) {
            LINK_RemovePCLink(e, open.group);
            e->SetOwnerKind(0);
        }
        delete open.group;
    }

    bool groupCurveSegs = true, createPolyFromFills = true, keepBezier = true;
    bool setupSeen = false;
    RGB8 stroke{0, 0, 0}, fillColour{0, 0, 0};
    // The line pattern and pattern scale the dash array in force stands
    // for; 0 solid.
    short dashStyle = 0;
    double dashScale = 1;
    void dashArray(std::string_view line);
    Pt3D current{0, 0, 0}, start{0, 0, 0}, lastEnd{0, 0, 0};
    std::vector<EntData*> path;
    // Entities for the document, in order.
    std::vector<EntData*> made;
    std::vector<OpenGroup> groups;
    std::string layer;
    std::unordered_map<std::string, uint16_t> layerIds;
    Pt3D textAt{0, 0, 0};
    double textAngle = 0;
    // Points: a text before any size has the usual 12.
    double textHeight = 12.0 / kPointsPerInch;
    std::string font;
    bool textPath = false;
    // Reused from line to line.
    std::string lineBuffer;
    std::vector<std::string_view> w, rest;
};

void Reader::layerOf(EntData* e)
{
    if (layer.empty() || e == nullptr) return;
    // Each name is looked up (and made, and shown) once a read.
    auto known = layerIds.find(layer);
    if (known != layerIds.end()) {
        e->SetLayerId(known->second);
        return;
    }
    kx_layerEntity(e, layer.c_str(), 1);
    // Showing a layer walks the document; a layer shown already is left be.
    if (layerlist != nullptr && !layerlist->IsVisible(e->LayerId())) kx_layerDisplay(layer.c_str(), 1);
    layerIds.emplace(layer, e->LayerId());
}

void Reader::dashArray(std::string_view line)
{
    const size_t open = line.find('['), close = line.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
    words(line.substr(open + 1, close - open - 1), rest);
    std::vector<double> lengths;
    for (std::string_view v : rest) lengths.push_back(std::fabs(number(v)));
    if (lengths.empty() || lengths.size() > 9) {
        dashStyle = 0;
        return;
    }
    // The pattern of the table whose dashes and gaps stand in the same
    // proportions, at the scale that gives these lengths; the hidden-line
    // pattern at the first dash's scale when none does.
    std::vector<short> ids;
    if (LFM_Hidden_ID > 0) ids.push_back(LFM_Hidden_ID);
    for (short id = 1; id < LFM_GetTableSize(); ++id)
        if (id != LFM_Hidden_ID) ids.push_back(id);
    for (short id : ids) {
        double params[10] = {};
        LFM_GetParams(id, 50.0, params);
        if (static_cast<size_t>(params[0]) != lengths.size()) continue;
        double scale = 0;
        for (size_t i = 0; i < lengths.size() && scale == 0; ++i)
            if (std::fabs(params[i + 1]) > 1e-12) scale = lengths[i] / std::fabs(params[i + 1]);
        if (!(scale > 0)) continue;
        bool same = true;
        for (size_t i = 0; i < lengths.size(); ++i)
            same = same && std::fabs(std::fabs(params[i + 1]) * scale - lengths[i]) <= 1e-4 * std::max(1.0, lengths[i]);
        if (!same) continue;
        dashStyle = id;
        dashScale = scale;
        return;
    }
    dashStyle = LFM_Hidden_ID > 0 ? LFM_Hidden_ID : 0;
    double params[10] = {};
    LFM_GetParams(dashStyle, 50.0, params);
    dashScale = params[1] != 0 ? lengths[0] / std::fabs(params[1]) : 1;
}

void Reader::bezier(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3)
{
    const Pt3D pts[4] = {current, p1, p2, p3};
    BSplClass* s = nullptr;
    if (kx_VectorSpline(pts, 4, &s) == 0 && s != nullptr) piece(s);
}

void Reader::curvePiece(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& colinearWith)
{
    if (V3Colinear(current, colinearWith, p3) != 0) {
        lineTo(p3);
        return;
    }
    auto curve = std::make_unique<ACurveClass>();
    Pt3D pts[4] = {current, p1, p2, p3};
    double knots[6] = {0, 0, 0, 1, 1, 1};
    if (GEI_ControlPtsToCurve(3, 0, 4, 6, knots, pts, nullptr, curve.get()) == 0 || curve->Regen() == 0) return;
    CURVE_ConvertACurve(curve.get());
    piece(curve.release());
}

// Inserts the path's pieces and empties it: more than one piece, with
// groupCurveSegs, as a group of them (itself put in the open group when
// `groupJoinsOpenGroup`, as a filled path's is), else each piece in the
// group it is drawn in, so that a group written as a group comes back as one.
void Reader::insertPath(bool groupJoinsOpenGroup)
{
    if (path.size() > 1 && groupCurveSegs) {
        GroupClass* g = nullptr;
        if (kx_Group(nullptr, &g) == 0 && g != nullptr) {
            for (EntData* e : path) {
                insert(e);
                kx_GroupAdd(e, g);
            }
            layerOf(g);
            g->Regen();
            if (groupJoinsOpenGroup) addToOpenGroup(g);
            insert(g);
            path.clear();
            return;
        }
    }
    for (EntData* e : path) {
        addToOpenGroup(e);
        insert(e);
    }
    path.clear();
}

void Reader::fill(char op)
{
    if (createPolyFromFills) {
        auto poly = std::make_unique<PolyClass>();
        const bool allLines = std::all_of(path.begin(), path.end(), [](EntData* e) {
            return e->m_flags.type == ENT_LINE && e->GetNumDefPts() >= 2;
        });
        if (allLines) {
            std::vector<Pt3D> pts;
            for (EntData* e : path) pts.push_back(e->GetPts(0));
            pts.push_back(path.back()->GetPts(path.back()->GetNumDefPts() - 1));
            poly->AssignPts(pts.data(), long(pts.size()));
            poly->Kind(5);
            for (EntData* e : path) delete e;
        } else {
            poly->Kind(6);
            for (EntData* e : path) {
                LINK_AddPCLink(e, poly.get(), LINK_POLYGON, 0, 1);
                addToOpenGroup(e);
                insert(e);
            }
        }
        path.clear();
        layerOf(poly.get());
        poly->Color(stroke);
        poly->Info().fillColor = fillColour;
        poly->Info().fillPattern = 1;
        poly->Info().frame = op == 'b' || op == 'B' ? 1 : 0;
        poly->Regen();
        addToOpenGroup(poly.get());
        insert(poly.release());
        return;
    }
    if (keepBezier && path.size() > 1) {
        qozList in, out;
        for (EntData* e : path) in.Add(e);
        if (CURVE_JoinTangentCurves(in, out) != 0) {
            path.clear();
            for (long i = 0; i < out.Count(); ++i) path.push_back(static_cast<EntData*>(out.Data(i)));
        }
    }
    insertPath(true);
}

void Reader::paint(char op)
{
    if (path.empty()) return;
    if (op == 'F' || op == 'B') {
        LineClass* close = nullptr;
        if (kx_Line(lastEnd, start, &close) == 0 && close != nullptr) piece(close);
    }
    if (op == 'f' || op == 'F' || op == 'b' || op == 'B') {
        fill(op);
        return;
    }
    // A stroked path of straight pieces is one polyline, as a polyline is
    // written: its pieces run on from each other by construction.
    if (path.size() > 1 && std::all_of(path.begin(), path.end(), [](EntData* e) {
            return e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2;
        })) {
        std::vector<Pt3D> pts;
        for (EntData* e : path) pts.push_back(e->GetPts(0));
        pts.push_back(path.back()->GetPts(1));
        LineClass* polyline = nullptr;
        if (kx_PolyLine(pts.data(), long(pts.size()), &polyline) == 0 && polyline != nullptr) {
            for (EntData* e : path) delete e;
            path.clear();
            piece(polyline);
        }
    }
    insertPath(false);
}

void Reader::text(std::string_view line)
{
    // "(" text ") Tx": a backslash takes the character after it as it is.
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return;
    std::string chars;
    for (size_t i = open + 1; i < close && chars.size() < kTextMax; ++i) {
        if (line[i] == '\\' && i + 1 < close) ++i;
        chars.push_back(line[i]);
    }
    if (chars.empty()) return;
    TextClass* t = nullptr;
    if (kx_Text(textAt, &t) != 0 || t == nullptr) return;
    kx_colorEntity(t, stroke);
    layerOf(t);
    kx_strText(chars.c_str(), t);
    kx_heightText(textHeight, t);
    kx_angleText(textAngle, t);
    t->SetTextType(TEXT_GetFontID(font.empty() ? "Helvetica" : familyOf(font)));
    t->Regen();
    insert(t);
}

void Reader::layerName(std::string_view line)
{
    layer.clear();
    const size_t open = line.find('(');
    if (open == std::string_view::npos) return;
    for (size_t i = open + 1; i < line.size() && line[i] != ')'; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            if (next >= '0' && next <= '7') {
                int code = 0, digits = 0;
                for (; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++digits, ++i)
                    code = code * 8 + (line[i] - '0');
                --i;
                c = char(code & 0xFF);
            } else {
                c = next;
            }
        }
        if (layer.size() < kLayerNameMax) layer.push_back(c);
    }
}

void Reader::line(std::string_view raw)
{
    normalise(raw, lineBuffer);
    std::string& l = lineBuffer;
    if (!setupSeen) {
        if (l == "%%EndSetup") setupSeen = true;
        return;
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    // Comments say nothing about the drawing, whatever they end with.
    if (!l.empty() && l[0] == '%') return;
    const size_t n = l.size();
    if (n == 1) {
        const char op = l[0];
        if (std::strchr("fFsSbB", op) != nullptr) paint(op);
        else if (op == 'n' || op == 'N') {
            for (EntData* e : path) delete e;
            path.clear();
            textPath = false;
        }
        return;
    }
    if (n == 2) {
        if (l == "*u") {
            GroupClass* g = nullptr;
            if (kx_Group("AI Group", &g) == 0 && g != nullptr) groups.push_back(OpenGroup{g, {}});
        } else if (l == "*U") {
            if (groups.empty()) return;
            GroupClass* g = groups.back().group;
            groups.pop_back();
            layerOf(g);
            g->Regen();
            // A group closed inside another stays a member of it.
            addToOpenGroup(g);
            insert(g);
        } else if (l == "Bb") {
            fillColour = RGB8{128, 128, 128};
        }
        return;
    }
    if (n < 3) return;
    const std::string_view s(l);
    const std::string_view op = s.substr(n - 2);
    // Path construction and colour: the operator is the last word.
    if (op[0] == ' ') {
        words(s.substr(0, n - 2), w);
        switch (op[1]) {
        case 'm':
            if (w.size() < 2) return;
            current = start = at(w[0], w[1]);
            return;
        case 'l': case 'L':
            if (w.size() < 2) return;
            {
                const Pt3D to = at(w[0], w[1]);
                lineTo(to);
                current = lastEnd = to;
            }
            return;
        case 'c': case 'C':
            if (w.size() < 6) return;
            {
                const Pt3D p1 = at(w[0], w[1]), p2 = at(w[2], w[3]), p3 = at(w[4], w[5]);
                bezier(p1, p2, p3);
                current = lastEnd = p3;
            }
            return;
        case 'v': case 'V':
            if (w.size() < 4) return;
            {
                const Pt3D p2 = at(w[0], w[1]), p3 = at(w[2], w[3]);
                curvePiece(current, p2, p3, p2);
                current = lastEnd = p3;
            }
            return;
        case 'y': case 'Y':
            if (w.size() < 4) return;
            {
                const Pt3D p1 = at(w[0], w[1]), p3 = at(w[2], w[3]);
                curvePiece(p1, p3, p3, p1);
                current = lastEnd = p3;
            }
            return;
        case 'k': case 'K':
            if (w.size() < 4) return;
            convertCYMKtoRGB({number(w[0]), number(w[1]), number(w[2]), number(w[3])},
                             op[1] == 'k' ? &fillColour : &stroke);
            return;
        case 'x': case 'X': {
            // c m y k (name) tint: the tint is the word after the name.
            const size_t close = s.rfind(')');
            if (w.size() < 4 || close == std::string_view::npos) return;
            words(s.substr(close + 1, n - 2 - (close + 1)), rest);
            if (rest.empty()) return;
            const double keep = 1 - number(rest[0]);
            convertCYMKtoRGB({number(w[0]) * keep, number(w[1]) * keep, number(w[2]) * keep, number(w[3]) * keep},
                             op[1] == 'x' ? &fillColour : &stroke);
            return;
        }
        case 'g': case 'G': {
            if (w.empty()) return;
            const double grey = std::clamp(number(w[0]), 0.0, 1.0);
            const auto v = static_cast<unsigned char>(std::floor(255 * grey));
            (op[1] == 'g' ? fillColour : stroke) = RGB8{v, v, v};
            return;
        }
        case 'p': case 'P':
            (op[1] == 'p' ? fillColour : stroke) = RGB8{192, 192, 192};
            return;
        case 'd':
            dashArray(s.substr(0, n - 2));
            return;
        default: return;
        }
    }
    if (op == "To") {
        textAt = Pt3D(0, 0, 0);
        textAngle = 0;
    } else if (op == "Tf") {
        words(s.substr(0, n - 2), w);
        if (w.size() < 2) return;
        std::string_view name = w[0];
        if (!name.empty() && name[0] == '/') name.remove_prefix(1);
        if (!name.empty() && name[0] == '_') name.remove_prefix(1);
        font.assign(name);
        textHeight = number(w[1]) / kPointsPerInch;
    } else if (op == "Tp" || op == "Tm") {
        words(s.substr(0, n - 2), w);
        if (w.size() < 6) return;
        const double a = number(w[0]), b = number(w[1]);
        textAt = at(w[4], w[5]);
        double angle = std::atan2(b, a) * 180.0 / M_PI;
        if (angle < 0) angle += 360;
        textAngle = a == 0 && b == 0 ? 0 : angle;
        textPath = true;
    } else if (op == "Tx") {
        text(s);
    } else if (op == "Ln") {
        layerName(s);
    }
}

} // namespace

void convertCYMKtoRGB(cmykcol c, RGB8* out)
{
    if (out == nullptr) return;
    // Rounded, not cut: a colour part written with six decimals (127 of 255
    // is 0.498039) comes back as the part it was.
    auto part = [](double v, double k) {
        const double sum = std::clamp(v + k, 0.0, 1.0);
        return static_cast<unsigned char>(255 - std::lround(255 * sum));
    };
    *out = RGB8{part(c.c, c.k), part(c.m, c.k), part(c.y, c.k)};
}

short AI_Read(FileNameSpec* spec, qozAIFilterC* filter)
{
    if (spec == nullptr) return 0;
    std::FILE* f = std::fopen(spec->FullName().c_str(), "rb");
    if (f == nullptr) {
        PROMPT_Message(kPromptInformation, 4, ISTR_Text(kCannotOpenText).c_str());
        PROMPT_ClearStatus(kStatusDialog);
        return 0;
    }
    std::string bytes;
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, got);
    std::fclose(f);

    const std::string label = ISTR_Text(kProgressText);
    const long total = long(bytes.size());
    const long step = std::max(total / 100, 1L);
    PROMPT_ShowStatus(kStatusDialog, label.c_str(), total, step, 0);
    {
        Reader reader(filter);
        size_t at = 0;
        long shown = 0;
        while (at < bytes.size()) {
            size_t end = at;
            while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
            reader.line(std::string_view(bytes).substr(at, end - at));
            at = end;
            if (at < bytes.size()) {
                // CR, LF or CR LF ends the line.
                if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
                ++at;
            }
            if (long(at) - shown >= step) {
                shown = long(at);
                PROMPT_ShowStatus(kStatusDialog, label.c_str(), total, step, shown);
            }
        }
    }
    PROMPT_ClearStatus(kStatusDialog);
    return 1;
}
