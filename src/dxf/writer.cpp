// The DXF writer. Each section is formatted into a buffer of its own (the
// header last, since $HANDSEED and the extents are known only at the end),
// then the sections go out in file order to a file beside the target, which
// is flushed and renamed over it.
#include "dxf/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <unordered_map>

#include "base/file_system.h"
#include "dxf/code_pages.h"
#include "dxf/geometry.h"
#include "dxf/reader.h"

namespace dxf {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angles are held in radians in the drawing and written in degrees, so pi/2 goes out as 90.0. The
// ellipse parameters under codes 41 and 42 are the exception: they stay in radians and must not be
// multiplied by this.
constexpr double kToDegrees = 180.0 / kPi;

// A double as the file writes it into buffer (room for 32 characters): the
// shortest text that reads back as the same value, in the C locale, with a
// decimal point (1.0, not 1) and never "-0"; what does not read as a number
// becomes 0.0. Its length.
std::size_t formatNumber(double value, char* buffer)
{
    // Minus zero compares equal to 0.0, so this assignment strips its sign along with turning NaN
    // and the infinities into zero. Without it std::to_chars would produce "-0", "nan" or "inf".
    if (!std::isfinite(value) || value == 0.0)
        value = 0.0;
    // The shortest form of a double takes at most 24 characters, for instance
    // "-1.7976931348623157e+308", so the 32 bytes cannot run out and the result's error code need
    // not be looked at.
    const auto r = std::to_chars(buffer, buffer + 32, value);
    std::size_t n = static_cast<std::size_t>(r.ptr - buffer);
    // std::to_chars gives 5.0 as "5", which has neither a point nor an exponent, so ".0" is added
    // and the text becomes "5.0". A text such as "1e+20" already reads as a real and is left
    // alone, since "1e+20.0" would not be a number.
    bool marked = false;
    for (std::size_t k = 0; k < n && !marked; ++k)
        marked = buffer[k] == '.' || buffer[k] == 'e';
    if (!marked) {
        buffer[n++] = '.';
        buffer[n++] = '0';
    }
    return n;
}

// The group codes as their lines: right-aligned in three columns and the
// line end, made once, since every pair of the file starts with one.
constexpr int kCodeLines = 1072;
// One ready-made code line and the number of its bytes in use. Code 8 is held as two spaces, "8"
// and the line end with size 4; code 1071, the last in the table, as "1071" and the line end with
// size 5. Seven text bytes leave room for both.
struct CodeLine {
    char text[7];
    unsigned char size;
};
const CodeLine* codeLines()
{
    // A function-local static is built on first use, once, even when several threads save at the
    // same time. Afterwards the table is only read, so the pointer handed out stays valid for the
    // rest of the program.
    static const std::vector<CodeLine> lines = [] {
        std::vector<CodeLine> t(kCodeLines);
        for (int c = 0; c < kCodeLines; ++c) {
            char digits[8];
            const auto r = std::to_chars(digits, digits + sizeof digits, c);
            const std::size_t n = static_cast<std::size_t>(r.ptr - digits);
            std::size_t at = 0;
            // Pads to three columns by counting from the number of digits: one digit gets two
            // spaces, two digits get one, and three or four digits get none because the loop does
            // not start.
            for (std::size_t k = n; k < 3; ++k)
                t[c].text[at++] = ' ';
            std::memcpy(t[c].text + at, digits, n);
            at += n;
            t[c].text[at++] = '\n';
            t[c].size = static_cast<unsigned char>(at);
        }
        return t;
    }();
    return lines.data();
}

// Formats pairs into one string. Each pair is put together in a small
// buffer and appended at once: a file is millions of short lines, and one
// append a pair keeps the string's bookkeeping off the critical path.
class Out {
public:
    // Borrows the string, which must outlive this object. Nothing is held back between calls, so
    // two of these may write to the same string in turn, as run() and writeHeader() do with the
    // header.
    explicit Out(std::string* s) : s_(s), codes_(codeLines()) {}
    void code(int c)
    {
        char buffer[16];
        s_->append(buffer, putCode(c, buffer));
    }
    // Writes the code line, the value and the line end. The value goes out as it stands, so a
    // caller with text from the drawing passes it through Writer::text() first; only fixed words
    // and names already encoded come here directly.
    void str(int c, std::string_view v)
    {
        char buffer[16 + 48];
        std::size_t n = putCode(c, buffer);
        // Up to 48 bytes the whole pair is gathered on the stack and appended once. The code line
        // takes at most 12 bytes, so 12 + 48 + 1 for the line end stays within the 64. Longer
        // values have no upper bound and are appended straight from the caller's memory.
        if (v.size() <= 48) {
            std::memcpy(buffer + n, v.data(), v.size());
            n += v.size();
            buffer[n++] = '\n';
            s_->append(buffer, n);
            return;
        }
        s_->append(buffer, n);
        s_->append(v);
        s_->push_back('\n');
    }
    void integer(int c, long long v)
    {
        char buffer[16 + 24];
        std::size_t n = putCode(c, buffer);
        const auto r = std::to_chars(buffer + n, buffer + sizeof buffer, v);
        n = static_cast<std::size_t>(r.ptr - buffer);
        buffer[n++] = '\n';
        s_->append(buffer, n);
    }
    void real(int c, double v)
    {
        char buffer[16 + 40];
        std::size_t n = putCode(c, buffer);
        n += formatNumber(v, buffer + n);
        buffer[n++] = '\n';
        s_->append(buffer, n);
    }
    // Writes a handle as upper-case hexadecimal without leading zeros: 0x2a becomes "2A", and 0,
    // the null handle, becomes "0".
    void handle(int c, std::uint64_t h)
    {
        char buffer[16 + 24];
        std::size_t n = putCode(c, buffer);
        char* digits = buffer + n;
        const auto r = std::to_chars(digits, buffer + sizeof buffer, h, 16);
        // std::to_chars writes hexadecimal digits in lower case. Upper-case ASCII letters lie 32
        // below their lower-case ones, so subtracting 32 turns 'a' (97) into 'A' (65).
        for (char* q = digits; q < r.ptr; ++q)
            if (*q >= 'a' && *q <= 'f')
                *q = static_cast<char>(*q - 32);
        n = static_cast<std::size_t>(r.ptr - buffer);
        buffer[n++] = '\n';
        s_->append(buffer, n);
    }
    void point(int c, Pt3D p)
    {
        // The three pairs of a point in one append.
        char buffer[3 * (16 + 40)];
        std::size_t n = 0;
        // The coordinates of one point lie ten codes apart: starting from 10 the pairs are 10, 20
        // and 30, and starting from 210 they are 210, 220 and 230.
        for (const double v : {p.x, p.y, p.z}) {
            n += putCode(c, buffer + n);
            n += formatNumber(v, buffer + n);
            buffer[n++] = '\n';
            c += 10;
        }
        s_->append(buffer, n);
    }
    // For places where the format takes a plane point: z is left out, because a third pair could
    // be taken for a different group, as with code 30.
    void point2(int c, Pt3D p)
    {
        real(c, p.x);
        real(c + 10, p.y);
    }
    std::string* buffer() { return s_; }

private:
    // The code's line into buffer (room for 16); its length.
    std::size_t putCode(int c, char* buffer) const
    {
        if (c >= 0 && c < kCodeLines) {
            // Copies the full seven bytes whatever the line's length, since a copy of fixed size
            // is cheaper than a variable one. The bytes past the returned size are zeros that the
            // value then overwrites, so a caller's buffer needs room for them even after a short
            // code.
            std::memcpy(buffer, codes_[c].text, sizeof codes_[c].text);
            return codes_[c].size;
        }
        // Codes outside the table are formatted on the spot in the same layout. Twelve digits'
        // room covers any int, including the sign.
        char digits[12];
        const auto r = std::to_chars(digits, digits + sizeof digits, c);
        const std::size_t d = static_cast<std::size_t>(r.ptr - digits);
        std::size_t n = 0;
        for (std::size_t k = d; k < 3; ++k)
            buffer[n++] = ' ';
        std::memcpy(buffer + n, digits, d);
        n += d;
        buffer[n++] = '\n';
        return n;
    }

    std::string* s_;
    const CodeLine* codes_;
};

// The comparison is exact on purpose: a normal that differs from +Z by the least amount is still
// written by normalOf(), so no tilt is lost.
bool isNormalZ(Pt3D n) { return n.x == 0.0 && n.y == 0.0 && n.z == 1.0; }

// A point of a NURBS curve by de Boor's algorithm on homogeneous points.
Pt3D nurbsPoint(int degree, const std::vector<double>& knots, const std::vector<Pt3D>& ctrl, const std::vector<double>& weights, double t)
{
    const int n = static_cast<int>(ctrl.size());
    int span = degree;
    // Finds the knot span that holds t. The search stops at span n - 1, so the end of the curve,
    // where t equals the last knots, is evaluated in the last real span and not in one past the
    // control points.
    while (span < n - 1 && t >= knots[span + 1])
        ++span;
    struct H {
        double x, y, z, w;
    };
    std::vector<H> d(degree + 1);
    for (int j = 0; j <= degree; ++j) {
        const int k = span - degree + j;
        const double w = weights.empty() ? 1.0 : weights[k];
        // The weight is multiplied in here and divided out at the end, so the blending between
        // works on four plain coordinates and needs no rational formula of its own.
        d[j] = H{ctrl[k].x * w, ctrl[k].y * w, ctrl[k].z * w, w};
    }
    // Each round blends neighbours and leaves one point fewer that counts, until d[degree] is the
    // point of the curve. j runs downwards because d[j] needs the value of d[j - 1] from the round
    // before; upwards it would read one already replaced.
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const int k = span - degree + j;
            const double denom = knots[k + degree - r + 1] - knots[k];
            // Repeated knots make the interval empty. Taking 0 there keeps the left neighbour and
            // avoids a division by zero that would spread NaN through the point.
            const double a = denom == 0.0 ? 0.0 : (t - knots[k]) / denom;
            d[j] = H{(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y, (1 - a) * d[j - 1].z + a * d[j].z,
                     (1 - a) * d[j - 1].w + a * d[j].w};
        }
    const H& h = d[degree];
    // A weight sum of zero has no finite point, so the undivided coordinates are returned instead
    // of infinities.
    return h.w == 0.0 ? Pt3D(h.x, h.y, h.z) : Pt3D(h.x / h.w, h.y / h.w, h.z / h.w);
}

// The distance to the segment from a to b, not to the endless line: the foot of the perpendicular
// is clamped to the ends. With a = (0,0,0), b = (10,0,0) and p = (12,0,0), t is 1.2, becomes 1,
// and the result is 2. When a and b coincide it is the distance to that point.
double pointLineDistance(Pt3D p, Pt3D a, Pt3D b)
{
    const Pt3D ab = vsub(b, a);
    const double l2 = vdot(ab, ab);
    if (l2 == 0.0)
        return vlen(vsub(p, a));
    double t = vdot(vsub(p, a), ab) / l2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return vlen(vsub(p, vadd(a, vmul(ab, t))));
}

// The cubic through fit points with the given end tangents (chord-length
// parameters, knots at the fit points): the curve a fit-point spline stands
// for. False when the points do not make one (too few, or repeated).
bool interpolateFitPoints(const std::vector<Pt3D>& q, Pt3D startTangent, Pt3D endTangent, std::vector<Pt3D>* ctrl,
                          std::vector<double>* knots)
{
    // For an empty list this wraps to a huge value, which is harmless only because the size test
    // comes next, before n is used. From there on n is the number of chords, one less than the
    // number of points.
    const std::size_t n = q.size() - 1;
    if (q.size() < 2)
        return false;
    std::vector<double> u(n + 1, 0.0);
    double total = 0;
    for (std::size_t k = 1; k <= n; ++k)
        total += vlen(vsub(q[k], q[k - 1]));
    // Written as a negation so that a NaN length is refused as well as zero; the test total <= 0
    // would let NaN through.
    if (!(total > 0))
        return false;
    for (std::size_t k = 1; k <= n; ++k) {
        u[k] = u[k - 1] + vlen(vsub(q[k], q[k - 1])) / total;
        // Each parameter must exceed the one before. A repeated point adds no chord length and
        // would give an empty knot span, and the divisions further down need spans of some width.
        if (u[k] <= u[k - 1])
            return false;
    }
    // The sum of rounded fractions can miss 1 by a little; the last parameter is set outright so
    // that it agrees with the four end knots.
    u[n] = 1.0;
    // Four equal knots at each end clamp the cubic to the first and last fit point. Three points
    // with two chords of length 5 give parameters 0, 0.5 and 1 and the knots 0,0,0,0,0.5,1,1,1,1:
    // nine knots for n + 3 = 5 control points, which meets the rule of control points + degree +
    // 1.
    knots->assign(4, 0.0);
    for (std::size_t k = 1; k < n; ++k)
        knots->push_back(u[k]);
    knots->insert(knots->end(), 4, 1.0);
    // End derivatives: the tangents' directions with the curve's length as
    // their size, or the first and last chords.
    const Pt3D d0 = vlen(startTangent) > 0 ? vmul(vunit(startTangent), total) : vmul(vsub(q[1], q[0]), 1.0 / u[1]);
    const Pt3D dn = vlen(endTangent) > 0 ? vmul(vunit(endTangent), total) : vmul(vsub(q[n], q[n - 1]), 1.0 / (1.0 - u[n - 1]));
    // The first two and last two control points follow from the ends alone: a clamped cubic starts
    // with derivative 3 (P1 - P0) / u1, so P1 lies a third of u1 times the derivative past P0, and
    // likewise backwards at the far end.
    ctrl->assign(n + 3, Pt3D());
    (*ctrl)[0] = q[0];
    (*ctrl)[1] = vadd(q[0], vmul(d0, u[1] / 3.0));
    (*ctrl)[n + 2] = q[n];
    (*ctrl)[n + 1] = vsub(q[n], vmul(dn, (1.0 - u[n - 1]) / 3.0));
    // With two fit points those four control points are the whole curve and there is no equation
    // left to solve.
    if (n < 2)
        return true;
    // Rows k = 1..n-1: N_k P_k + N_k+1 P_k+1 + N_k+2 P_k+2 = Q_k, tridiagonal in P_2..P_n.
    const std::vector<double>& t = *knots;
    std::vector<double> a(n + 1), b(n + 1), c(n + 1);
    std::vector<Pt3D> r(n + 1);
    for (std::size_t k = 1; k < n; ++k) {
        // The cubic basis functions at u_k (span 3 + k).
        const std::size_t span = 3 + k;
        // Builds the basis values degree by degree with the triangular recurrence. The parameter
        // sits exactly on a knot, so the fourth value, N[3], is zero there; that is why three
        // coefficients a row suffice and the system is tridiagonal.
        double N[4] = {1, 0, 0, 0}, left[4], right[4];
        for (int j = 1; j <= 3; ++j) {
            left[j] = u[k] - t[span + 1 - j];
            right[j] = t[span + j] - u[k];
            double saved = 0;
            for (int m = 0; m < j; ++m) {
                const double temp = N[m] / (right[m + 1] + left[j - m]);
                N[m] = saved + right[m + 1] * temp;
                saved = left[j - m] * temp;
            }
            N[j] = saved;
        }
        a[k] = N[0];
        b[k] = N[1];
        c[k] = N[2];
        r[k] = q[k];
    }
    // Known ends move to the right-hand side.
    r[1] = vsub(r[1], vmul((*ctrl)[1], a[1]));
    // With three fit points, n - 1 is 1 and this is the same row as the one just changed, so it
    // has to start from the updated r and not from q.
    r[n - 1] = vsub(r[n - 1], vmul((*ctrl)[n + 1], c[n - 1]));
    // Thomas algorithm over the unknowns P_{k+1}, k = 1..n-1.
    std::vector<double> cp(n + 1);
    std::vector<Pt3D> rp(n + 1);
    for (std::size_t k = 1; k < n; ++k) {
        // The first row has nothing to its left, its a[1] term having moved to the right-hand
        // side, so it takes part without a previous row.
        const double den = b[k] - (k > 1 ? a[k] * cp[k - 1] : 0.0);
        // A pivot this close to zero means the system cannot be solved in doubles. The output
        // vectors are already partly filled at that point, so on false the caller must not use
        // them.
        if (std::fabs(den) < 1e-300)
            return false;
        cp[k] = c[k] / den;
        rp[k] = vmul(k > 1 ? vsub(r[k], vmul(rp[k - 1], a[k])) : r[k], 1.0 / den);
    }
    // Back substitution from the last unknown to the first. Row n - 1 has no unknown to its right,
    // because P_(n+1) is known and already subtracted, so its value is taken as it is.
    for (std::size_t k = n - 1; k >= 1; --k) {
        (*ctrl)[k + 1] = k + 1 < n ? vsub(rp[k], vmul((*ctrl)[k + 2], cp[k])) : rp[k];
        if (k == 1)
            break;
    }
    return true;
}

// Makes one file's text from one database, which it only reads. Handles are counted up as records
// are written, so an object serves for a single run(); a second run would go on from the old
// numbers and append to the block handle list.
class Writer {
public:
    // The version comparisons in this class need the enumerators of Version to ascend with the
    // releases. From AC1021 on strings are encoded as UTF-8; the flag is worked out once because
    // text() is called for a great many strings.
    Writer(const Database& db, Version v) : db_(db), v_(v), utf8_(v >= Version::AC1021) {}

    // The file's text in pieces, in file order: the comment, header and
    // classes, then the tables, blocks, entities and objects with the end.
    // The header comes first but is made last, once $HANDSEED and the
    // extents are known; the pieces spare the copy of the whole file that
    // putting it together would be.
    void run(std::vector<std::string>* pieces)
    {
        // Must come before any section is written: the block records point at layouts that are
        // written much later, and the entities point at their block records, so those numbers have
        // to be known ahead.
        assignHandles();
        nameTexts();
        // Sizing the vector once keeps the five references below valid; adding a piece later would
        // move the strings and leave them dangling.
        pieces->assign(5, std::string());
        std::string& head = (*pieces)[0];
        std::string& tables = (*pieces)[1];
        std::string& blocks = (*pieces)[2];
        std::string& entities = (*pieces)[3];
        std::string& objects = (*pieces)[4];
        writeTables(&tables);
        writeBlocks(&blocks);
        // An entity takes a couple of hundred bytes at most as a rule: the
        // room is reserved once instead of grown (and copied) in steps. Only
        // what is written is touched, so too much costs nothing.
        entities.reserve(std::min<std::size_t>(db_.entityCount(), std::size_t(1) << 20) * 256);
        writeEntities(&entities);
        if (v_ >= Version::AC1012)
            writeObjects(&objects);
        Out o(&head);
        std::string comment = db_.comments.empty() ? std::string("Kestro drawing") : db_.comments;
        o.str(999, text(comment));
        // Reads nextHandle_ for $HANDSEED, so nothing after this line may take a new handle.
        writeHeader(&head);
        if (v_ >= Version::AC1012) {
            o.str(0, "SECTION");
            o.str(2, "CLASSES");
            o.str(0, "ENDSEC");
        }
        // Goes to the last piece for every version. When no objects were written, as in R12, that
        // piece holds just this end mark.
        Out(&objects).str(0, "EOF");
    }

private:
    bool modern() const { return v_ >= Version::AC1012; }
    // The only place where handles are drawn, which is what makes them unique in the file. Each
    // call uses one up, so a handle that is needed twice has to be kept by the caller.
    std::uint64_t next() { return nextHandle_++; }
    std::string text(std::string_view s) const { return encodeDxfString(s, utf8_); }

    // The numbers start at 0x10. The nine tables take 0x10 to 0x18 and each block three more; with
    // two blocks, both layouts, these are 0x19 to 0x1E, the dictionaries 0x1F to 0x21, the layouts
    // 0x22 and 0x23 and the properties record 0x24. R12 does not write all of these objects, and
    // their numbers are then simply skipped.
    void assignHandles()
    {
        for (auto& h : tableHandles_)
            h = next();
        for (std::size_t k = 0; k < db_.blocks.size(); ++k) {
            BlockHandles bh;
            bh.record = next();
            bh.begin = next();
            bh.end = next();
            blockHandles_.push_back(bh);
        }
        rootDict_ = next();
        groupDict_ = next();
        layoutDict_ = next();
        // Runs after the loop that fills blockHandles_, since it writes into those entries by
        // index. Blocks that are no layout keep 0, which later goes out as a null handle.
        for (std::size_t k = 0; k < db_.blocks.size(); ++k)
            if (db_.blocks.get(db_.blocks.idAt(k))->isLayout())
                blockHandles_[k].layout = next();
        propsRecord_ = next();
    }

    // ---- header ------------------------------------------------------------
    void writeHeader(std::string* s)
    {
        Out o(s);
        o.str(0, "SECTION");
        o.str(2, "HEADER");
        o.str(9, "$ACADVER");
        o.str(1, versionStamp(v_));
        if (modern()) {
            o.str(9, "$ACADMAINTVER");
            o.integer(70, 0);
        }
        o.str(9, "$DWGCODEPAGE");
        o.str(3, "ANSI_1252");
        o.str(9, "$INSBASE");
        o.point(10, db_.header.insBase);
        // These zeros are what is written when model space has no entity with an extent, so
        // $EXTMIN and $EXTMAX hold ordinary numbers even for an empty drawing.
        Pt3D lo(0, 0, 0), hi(0, 0, 0);
        extents(&lo, &hi);
        o.str(9, "$EXTMIN");
        o.point(10, lo);
        o.str(9, "$EXTMAX");
        o.point(10, hi);
        o.str(9, "$LTSCALE");
        o.real(40, db_.header.ltScale);
        o.str(9, "$MEASUREMENT");
        o.integer(70, db_.header.measurement);
        if (modern()) {
            o.str(9, "$INSUNITS");
            o.integer(70, db_.header.insUnits);
        }
        o.str(9, "$HANDLING");
        o.integer(70, 1);
        o.str(9, "$HANDSEED");
        // The counter has already moved past the last handle given, so the seed is the first free
        // one. It is read without next(), as the seed itself belongs to no object.
        o.handle(5, nextHandle_);
        o.str(0, "ENDSEC");
    }

    void extents(Pt3D* lo, Pt3D* hi)
    {
        // Entity by entity, in file order, without holding every point.
        std::vector<Pt3D> pts;
        bool any = false;
        const BlockRecord* model = db_.blocks.get(db_.modelSpaceId());
        if (model)
            for (EntityId id : model->entities)
                if (const Entity* e = db_.entity(id)) {
                    // Emptied for each entity but with its memory kept, so the vector does not
                    // allocate anew for every one.
                    pts.clear();
                    entityExtentPoints(db_, *e, &pts);
                    if (pts.empty())
                        continue;
                    // The box starts at the first point found and not at the origin. Otherwise a
                    // drawing between (100,100) and (200,150) would get (0,0) as its lower corner.
                    if (!any)
                        *lo = *hi = pts[0];
                    any = true;
                    for (const Pt3D& q : pts) {
                        lo->x = std::min(lo->x, q.x), lo->y = std::min(lo->y, q.y), lo->z = std::min(lo->z, q.z);
                        hi->x = std::max(hi->x, q.x), hi->y = std::max(hi->y, q.y), hi->z = std::max(hi->z, q.z);
                    }
                }
    }

    // ---- tables ------------------------------------------------------------
    enum TableIndex { TVport, TLtype, TLayer, TStyle, TView, TUcs, TAppid, TDimstyle, TBlockRecord, TCount };

    // Opens a table under the handle reserved for it, with a null owner. The record handles in
    // recordHead() use the same reserved number as their owner, so both must be given the same
    // index t.
    void tableHead(Out& o, const char* name, TableIndex t, std::size_t count)
    {
        o.str(0, "TABLE");
        o.str(2, name);
        o.handle(5, tableHandles_[t]);
        if (modern()) {
            o.handle(330, 0);
            o.str(100, "AcDbSymbolTable");
        }
        o.integer(70, static_cast<long long>(count));
        if (modern() && t == TDimstyle)
            o.str(100, "AcDbDimStyleTable");
    }

    // Draws a new handle that is not remembered, so it suits records nothing else refers to by
    // handle. Text styles and block records are referred to, and their heads are written out by
    // hand with known numbers.
    void recordHead(Out& o, const char* type, TableIndex t, const char* subclass, int handleCode = 5)
    {
        o.str(0, type);
        o.handle(handleCode, next());
        if (modern()) {
            o.handle(330, tableHandles_[t]);
            o.str(100, "AcDbSymbolTableRecord");
            o.str(100, subclass);
        }
    }

    // The layer and line type names as the file writes them, by id (the
    // null id and ids naming nothing at 0), made once: each entity names
    // both.
    void nameTexts()
    {
        // Slot 0 is the fallback and the entries follow in table order, so looking up by id.value
        // works as long as the ids of a table run 1, 2, 3 and so on in that order.
        layerTexts_.assign(1, text("0"));
        for (std::size_t k = 0; k < db_.layers.size(); ++k)
            layerTexts_.push_back(text(layerName(db_.layers.idAt(k))));
        linetypeTexts_.assign(1, text("Continuous"));
        linetypeWritten_.assign(1, true);
        for (std::size_t k = 0; k < db_.linetypes.size(); ++k) {
            const std::string lt = linetypeName(db_.linetypes.idAt(k));
            linetypeTexts_.push_back(text(lt));
            // False marks the name BYLAYER. common() then leaves out code 6, since an entity
            // without a line type pair takes that of its layer.
            linetypeWritten_.push_back(tableKey(lt) != "BYLAYER");
        }
    }
    const std::string& layerText(LayerId id) const
    {
        // The bounds test also covers ids beyond the table, so an entity with a stale layer id
        // ends up on layer "0".
        return id.value < layerTexts_.size() ? layerTexts_[id.value] : layerTexts_[0];
    }

    std::string linetypeName(LinetypeId id) const
    {
        const Linetype* lt = db_.linetypes.get(id);
        return lt ? lt->name : std::string("Continuous");
    }

    void writeTables(std::string* s)
    {
        Out o(s);
        o.str(0, "SECTION");
        o.str(2, "TABLES");
        // VPORT
        tableHead(o, "VPORT", TVport, db_.vports.size());
        for (const VPortRecord& vp : db_.vports) {
            recordHead(o, "VPORT", TVport, "AcDbViewportTableRecord");
            o.str(2, text(vp.name));
            o.integer(70, 0);
            o.point2(10, Pt3D(0, 0, 0));
            o.point2(11, Pt3D(1, 1, 0));
            o.point2(12, vp.center);
            o.point2(13, Pt3D(0, 0, 0));
            o.point2(14, Pt3D(1, 1, 0));
            o.point2(15, Pt3D(1, 1, 0));
            o.point(16, vp.direction);
            o.point(17, vp.target);
            o.real(40, vp.height);
            o.real(41, vp.aspect);
            o.real(42, 50.0);
            o.real(43, 0.0);
            o.real(44, 0.0);
            o.real(50, 0.0);
            o.real(51, 0.0);
            o.integer(71, 0);
            o.integer(72, 100);
            o.integer(73, 1);
            o.integer(74, 3);
            o.integer(75, 0);
            o.integer(76, 0);
            o.integer(77, 0);
            o.integer(78, 0);
        }
        o.str(0, "ENDTAB");
        // LTYPE
        tableHead(o, "LTYPE", TLtype, db_.linetypes.size());
        for (const Linetype& lt : db_.linetypes) {
            recordHead(o, "LTYPE", TLtype, "AcDbLinetypeTableRecord");
            o.str(2, text(lt.name));
            o.integer(70, lt.flags);
            o.str(3, text(lt.description));
            o.integer(72, 65);
            o.integer(73, static_cast<long long>(lt.dashes.size()));
            o.real(40, lt.patternLength());
            for (const Dash& d : lt.dashes) {
                o.real(49, d.length);
                // The pairs below, from the element type to embedded shapes and text, are written
                // from AC1012 on; R12 gets only the dash lengths.
                if (!modern())
                    continue;
                o.integer(74, d.type);
                if (d.type != 0) {
                    o.integer(75, d.shapeNumber);
                    // A line type names its style, while the file wants a handle, and the STYLE
                    // table comes after this one. styleHandle() gives the number now and the
                    // style's own record uses the same one later. A name that is not found gives
                    // 0.
                    const TextStyleId sid = db_.textStyles.find(d.styleName.empty() ? std::string_view("Standard") : std::string_view(d.styleName));
                    o.handle(340, styleHandle(sid));
                    o.real(46, d.scale);
                    o.real(50, d.rotation * kToDegrees);
                    o.real(44, d.offsetX);
                    o.real(45, d.offsetY);
                    // Only elements with the text bit carry a string; for a shape the number under
                    // code 75 is enough.
                    if (d.type & 2)
                        o.str(9, text(d.text));
                }
            }
        }
        o.str(0, "ENDTAB");
        // LAYER
        tableHead(o, "LAYER", TLayer, db_.layers.size());
        for (const Layer& l : db_.layers) {
            recordHead(o, "LAYER", TLayer, "AcDbLayerTableRecord");
            o.str(2, text(l.name));
            o.integer(70, l.flags);
            // Colour 0 means "by block" in this format, as in common(), and says nothing for a
            // layer, so it goes out as 7.
            o.integer(62, l.colorIndex == 0 ? 7 : l.colorIndex);
            if (v_ >= Version::AC1018 && l.trueColor >= 0)
                o.integer(420, l.trueColor);
            o.str(6, text(linetypeName(l.linetype)));
            if (v_ >= Version::AC1015) {
                // Plotting is the default, so the pair appears only for layers that are switched
                // off for it.
                if (!l.plot)
                    o.integer(290, 0);
                o.integer(370, l.lineWeight);
            }
        }
        o.str(0, "ENDTAB");
        // STYLE
        tableHead(o, "STYLE", TStyle, db_.textStyles.size());
        // Goes by index instead of over the records, because the handle is looked up by the
        // style's id.
        for (std::size_t k = 0; k < db_.textStyles.size(); ++k) {
            const TextStyle& st = *db_.textStyles.get(db_.textStyles.idAt(k));
            o.str(0, "STYLE");
            o.handle(5, styleHandle(db_.textStyles.idAt(k)));
            if (modern()) {
                o.handle(330, tableHandles_[TStyle]);
                o.str(100, "AcDbSymbolTableRecord");
                o.str(100, "AcDbTextStyleTableRecord");
            }
            o.str(2, text(st.name));
            o.integer(70, st.flags);
            o.real(40, st.height);
            o.real(41, st.widthFactor);
            o.real(50, st.oblique * kToDegrees);
            o.integer(71, st.generation);
            o.real(42, st.lastHeight);
            o.str(3, text(st.fontFile));
            o.str(4, text(st.bigFontFile));
        }
        o.str(0, "ENDTAB");
        // VIEW, UCS: empty
        tableHead(o, "VIEW", TView, 0);
        o.str(0, "ENDTAB");
        tableHead(o, "UCS", TUcs, 0);
        o.str(0, "ENDTAB");
        // APPID
        tableHead(o, "APPID", TAppid, db_.appIds.size());
        for (const AppIdRecord& a : db_.appIds) {
            recordHead(o, "APPID", TAppid, "AcDbRegAppTableRecord");
            o.str(2, text(a.name));
            o.integer(70, a.flags);
        }
        o.str(0, "ENDTAB");
        // DIMSTYLE
        tableHead(o, "DIMSTYLE", TDimstyle, db_.dimStyles.size());
        for (const DimStyle& d : db_.dimStyles) {
            // From AC1012 on a dimension style carries its handle under code 105 and not 5 as the
            // other records do.
            recordHead(o, "DIMSTYLE", TDimstyle, "AcDbDimStyleTableRecord", modern() ? 105 : 5);
            o.str(2, text(d.name));
            o.integer(70, d.flags);
            o.real(40, d.dimscale);
            o.real(41, d.dimasz);
            o.real(42, d.dimexo);
            o.real(44, d.dimexe);
            o.real(140, d.dimtxt);
            o.real(147, d.dimgap);
            if (v_ >= Version::AC1015)
                o.integer(279, d.dimtmove);
        }
        o.str(0, "ENDTAB");
        // BLOCK_RECORD
        if (modern()) {
            tableHead(o, "BLOCK_RECORD", TBlockRecord, db_.blocks.size());
            for (std::size_t k = 0; k < db_.blocks.size(); ++k) {
                const BlockRecord& b = *db_.blocks.get(db_.blocks.idAt(k));
                o.str(0, "BLOCK_RECORD");
                o.handle(5, blockHandles_[k].record);
                o.handle(330, tableHandles_[TBlockRecord]);
                o.str(100, "AcDbSymbolTableRecord");
                o.str(100, "AcDbBlockTableRecord");
                o.str(2, text(b.name));
                // Points at the LAYOUT object that writeObjects() makes for the same index k; that
                // object points back with its last 330 pair. For an ordinary block the number is
                // 0.
                if (v_ >= Version::AC1015)
                    o.handle(340, blockHandles_[k].layout);
            }
            o.str(0, "ENDTAB");
        }
        o.str(0, "ENDSEC");
    }

    // Gives a style the same handle whenever it is asked, drawing one at the first request. So it
    // does not matter whether a line type or the STYLE table asks first. The null id maps to the
    // null handle and uses up no number.
    std::uint64_t styleHandle(TextStyleId id)
    {
        if (!id)
            return 0;
        auto found = styleHandles_.find(id.value);
        if (found != styleHandles_.end())
            return found->second;
        const std::uint64_t h = next();
        styleHandles_.emplace(id.value, h);
        return h;
    }

    // ---- blocks -----------------------------------------------------------
    std::string blockFileName(const BlockRecord& b) const
    {
        // R12 spells the two spaces with a dollar sign. Only the paper space with exactly that
        // name is renamed; other layout blocks keep the names they have.
        if (!modern()) {
            if (b.isModelSpace())
                return "$MODEL_SPACE";
            if (tableKey(b.name) == "*PAPER_SPACE")
                return "$PAPER_SPACE";
        }
        return b.name;
    }

    std::string layerName(LayerId id) const
    {
        const Layer* l = db_.layers.get(id);
        return l ? l->name : std::string("0");
    }

    void writeBlocks(std::string* s)
    {
        Out o(s);
        o.str(0, "SECTION");
        o.str(2, "BLOCKS");
        for (std::size_t k = 0; k < db_.blocks.size(); ++k) {
            const BlockRecord& b = *db_.blocks.get(db_.blocks.idAt(k));
            const std::uint64_t owner = blockHandles_[k].record;
            o.str(0, "BLOCK");
            o.handle(5, blockHandles_[k].begin);
            if (modern()) {
                o.handle(330, owner);
                o.str(100, "AcDbEntity");
            }
            if (b.isPaperSpace() && modern() && tableKey(b.name) == "*PAPER_SPACE")
                o.integer(67, 1);
            o.str(8, text(layerName(b.layer)));
            if (modern())
                o.str(100, "AcDbBlockBegin");
            const std::string name = text(blockFileName(b));
            o.str(2, name);
            // Only the three lowest bits belong in the file's block flags here, so a value of 66
            // (64 + 2) is written as 2. Layout blocks get 0.
            o.integer(70, b.isLayout() ? 0 : (b.flags & 7));
            o.point(10, b.basePoint);
            o.str(3, name);
            o.str(1, "");
            // Model space and the active paper space keep their entities in
            // the ENTITIES section.
            const bool inEntities = b.isModelSpace() || tableKey(b.name) == "*PAPER_SPACE";
            if (!inEntities)
                for (EntityId id : b.entities)
                    if (const Entity* e = db_.entity(id))
                        writeEntity(o, *e, owner, false);
            o.str(0, "ENDBLK");
            o.handle(5, blockHandles_[k].end);
            if (modern()) {
                o.handle(330, owner);
                o.str(100, "AcDbEntity");
            }
            o.str(8, text(layerName(b.layer)));
            if (modern())
                o.str(100, "AcDbBlockEnd");
        }
        o.str(0, "ENDSEC");
    }

    void writeEntities(std::string* s)
    {
        Out o(s);
        o.str(0, "SECTION");
        o.str(2, "ENTITIES");
        for (std::size_t k = 0; k < db_.blocks.size(); ++k) {
            const BlockRecord& b = *db_.blocks.get(db_.blocks.idAt(k));
            const bool paper = tableKey(b.name) == "*PAPER_SPACE";
            if (!b.isModelSpace() && !paper)
                continue;
            // An id for which the database has no entity is passed over without using up a handle.
            for (EntityId id : b.entities)
                if (const Entity* e = db_.entity(id))
                    writeEntity(o, *e, blockHandles_[k].record, paper);
        }
        o.str(0, "ENDSEC");
    }

    // ---- objects ------------------------------------------------------------
    void writeObjects(std::string* s)
    {
        Out o(s);
        o.str(0, "SECTION");
        o.str(2, "OBJECTS");
        // Layouts and the properties record are written from AC1015 on. Earlier versions with an
        // OBJECTS section get the root and the group dictionary alone.
        const bool props = v_ >= Version::AC1015;
        o.str(0, "DICTIONARY");
        o.handle(5, rootDict_);
        o.handle(330, 0);
        o.str(100, "AcDbDictionary");
        if (props)
            o.integer(281, 1);
        o.str(3, "ACAD_GROUP");
        o.handle(350, groupDict_);
        if (props) {
            o.str(3, "ACAD_LAYOUT");
            o.handle(350, layoutDict_);
            o.str(3, "DWGPROPS");
            o.handle(350, propsRecord_);
        }
        o.str(0, "DICTIONARY");
        o.handle(5, groupDict_);
        o.handle(330, rootDict_);
        o.str(100, "AcDbDictionary");
        if (props)
            o.integer(281, 1);
        if (props) {
            o.str(0, "DICTIONARY");
            o.handle(5, layoutDict_);
            o.handle(330, rootDict_);
            o.str(100, "AcDbDictionary");
            o.integer(281, 1);
            // Counts the paper layouts only; model space has its fixed name and no number. With
            // blocks for model space and two papers the entries are "Model", "Layout1" and
            // "Layout2".
            int tab = 0;
            for (std::size_t k = 0; k < db_.blocks.size(); ++k) {
                const BlockRecord& b = *db_.blocks.get(db_.blocks.idAt(k));
                if (!b.isLayout())
                    continue;
                o.str(3, b.isModelSpace() ? "Model" : "Layout" + std::to_string(++tab));
                o.handle(350, blockHandles_[k].layout);
            }
            // The count starts again so that the second pass over the same blocks arrives at the
            // same names. Each LAYOUT must carry the name its dictionary entry has.
            tab = 0;
            for (std::size_t k = 0; k < db_.blocks.size(); ++k) {
                const BlockRecord& b = *db_.blocks.get(db_.blocks.idAt(k));
                if (!b.isLayout())
                    continue;
                const bool model = b.isModelSpace();
                const std::string name = model ? "Model" : "Layout" + std::to_string(++tab);
                o.str(0, "LAYOUT");
                o.handle(5, blockHandles_[k].layout);
                o.handle(330, layoutDict_);
                o.str(100, "AcDbPlotSettings");
                o.str(1, "");
                o.str(2, "");
                o.str(4, "");
                o.str(6, "");
                for (int c = 40; c <= 49; ++c)
                    o.real(c, c == 42 || c == 43 ? 0.0 : (c == 44 || c == 45 ? 0.0 : 0.0));
                o.real(140, 0.0);
                o.real(141, 0.0);
                o.real(142, 1.0);
                o.real(143, 1.0);
                o.integer(70, model ? 1712 : 688);
                o.integer(72, 0);
                o.integer(73, 0);
                o.integer(74, 5);
                o.str(7, "");
                o.integer(75, 16);
                o.real(147, 1.0);
                o.real(148, 0.0);
                o.real(149, 0.0);
                o.str(100, "AcDbLayout");
                o.str(1, name);
                o.integer(70, 1);
                o.integer(71, model ? 0 : tab);
                o.point2(10, Pt3D(0, 0, 0));
                o.point2(11, Pt3D(420, 297, 0));
                o.point(12, Pt3D(0, 0, 0));
                o.point(14, Pt3D(0, 0, 0));
                o.point(15, Pt3D(0, 0, 0));
                o.real(146, 0.0);
                o.point(13, Pt3D(0, 0, 0));
                o.point(16, Pt3D(1, 0, 0));
                o.point(17, Pt3D(0, 1, 0));
                o.integer(76, 0);
                // A second 330 pair, now under the layout's own marker: the first names the owning
                // dictionary, this one the block whose contents the layout shows.
                o.handle(330, blockHandles_[k].record);
            }
            // The summary information.
            o.str(0, "XRECORD");
            o.handle(5, propsRecord_);
            o.handle(330, rootDict_);
            o.str(100, "AcDbXrecord");
            o.integer(280, 1);
            o.str(1, "DWGPROPS COOKIE");
            o.str(2, "");
            o.str(3, "");
            o.str(4, "");
            // Unlike the comment at the head of the file, an empty text stays empty here and gets
            // no default.
            o.str(6, text(db_.comments));
            o.str(7, "");
            o.str(8, "");
            o.str(9, "");
            for (int c = 300; c <= 309; ++c)
                o.str(c, "=");
            o.real(40, 0.0);
            o.real(41, 0.0);
            o.real(42, 0.0);
            o.str(1, "");
            o.integer(90, 0);
        }
        o.str(0, "ENDSEC");
    }

    // ---- entities -----------------------------------------------------------
    void common(Out& o, const Entity& e, const char* name, std::uint64_t owner, bool paper, std::uint64_t* handleOut = nullptr)
    {
        o.str(0, name);
        const std::uint64_t h = next();
        // Polylines and inserts need their own handle again as the owner of the records that
        // follow them.
        if (handleOut)
            *handleOut = h;
        o.handle(5, h);
        if (modern()) {
            o.handle(330, owner);
            o.str(100, "AcDbEntity");
        }
        if (paper || e.paperSpace)
            o.integer(67, 1);
        o.str(8, layerText(e.layer));
        if (e.linetype) {
            // An id past the table falls back to slot 0, the Continuous line type, instead of
            // reading beyond the vector.
            const std::size_t lt = e.linetype.value < linetypeTexts_.size() ? e.linetype.value : 0;
            if (linetypeWritten_[lt])
                o.str(6, linetypeTexts_[lt]);
        }
        switch (e.color.method) {
        case Color::Method::ByLayer: break;
        case Color::Method::ByBlock: o.integer(62, 0); break;
        case Color::Method::Index: o.integer(62, e.color.index); break;
        case Color::Method::True:
            // The palette index is written in every version, for readers without true colour. A
            // stored index from 1 to 255 is kept; anything else, such as 0, is replaced by the
            // palette colour nearest to the RGB value. The exact colour follows from AC1018 on.
            o.integer(62, e.color.index > 0 && e.color.index < 256 ? e.color.index : nearestColorIndex(e.color.toRgb()));
            if (v_ >= Version::AC1018)
                o.integer(420, e.color.rgb);
            break;
        }
        if (v_ >= Version::AC1015 && e.lineWeight != kLineWeightByLayer)
            o.integer(370, e.lineWeight);
        if (e.linetypeScale != 1.0)
            o.real(48, e.linetypeScale);
        if (e.invisible)
            o.integer(60, 1);
    }

    // Subclass markers came with AC1012, so R12 gets none and callers need not test the version
    // themselves.
    void sub(Out& o, const char* marker)
    {
        if (modern())
            o.str(100, marker);
    }

    void normalOf(Out& o, const Entity& e)
    {
        if (!isNormalZ(e.normal))
            o.point(210, e.normal);
    }

    // Closes a run of vertices or attributes. The record needs a layer and an owner, so a bare
    // entity on the same layer is passed to common(), which gives it a handle of its own.
    void seqend(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        Entity s(Kind::SequenceEnd);
        s.layer = e.layer;
        common(o, s, "SEQEND", owner, paper);
    }

    // Chooses the form for one entity. Kinds that the target version lacks are replaced by simpler
    // ones, such as polylines for curves, or left out. An omitted entity returns before common(),
    // so it leaves no half record and takes no handle.
    void writeEntity(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        switch (e.kind) {
        case Kind::Line:
            common(o, e, "LINE", owner, paper);
            sub(o, "AcDbLine");
            if (e.thickness != 0.0)
                o.real(39, e.thickness);
            o.point(10, e.p[0]);
            o.point(11, e.p[1]);
            normalOf(o, e);
            break;
        case Kind::Point:
            common(o, e, "POINT", owner, paper);
            sub(o, "AcDbPoint");
            o.point(10, e.p[0]);
            normalOf(o, e);
            break;
        case Kind::Circle:
        case Kind::Arc:
            common(o, e, e.kind == Kind::Circle ? "CIRCLE" : "ARC", owner, paper);
            sub(o, "AcDbCircle");
            if (e.thickness != 0.0)
                o.real(39, e.thickness);
            // The format keeps the centre of a circle in the object's own coordinates, which
            // depend on the normal, so it is converted from world coordinates. The points of a
            // line are world coordinates and go out unchanged.
            o.point(10, e.wcsToOcs(e.p[0]));
            o.real(40, e.d[0]);
            normalOf(o, e);
            // An arc is a circle record with a second marker and two angles; the angles must stand
            // after the normal, under AcDbArc.
            if (e.kind == Kind::Arc) {
                sub(o, "AcDbArc");
                o.real(50, e.d[1] * kToDegrees);
                o.real(51, e.d[2] * kToDegrees);
            }
            break;
        case Kind::Ellipse:
            if (!modern())
                return writeCurveAsPolyline(o, e, owner, paper);
            common(o, e, "ELLIPSE", owner, paper);
            sub(o, "AcDbEllipse");
            o.point(10, e.p[0]);
            o.point(11, e.p[1]);
            // Written even for +Z, unlike normalOf(): an ellipse gets its normal every time.
            o.point(210, e.normal);
            o.real(40, e.d[0]);
            o.real(41, e.d[1]);
            o.real(42, e.d[2]);
            break;
        case Kind::Spline:
            if (!modern())
                return writeCurveAsPolyline(o, e, owner, paper);
            writeSpline(o, e, owner, paper);
            break;
        case Kind::LwPolyline:
            if (!modern())
                return writeLwAsPolyline(o, e, owner, paper);
            common(o, e, "LWPOLYLINE", owner, paper);
            sub(o, "AcDbPolyline");
            o.integer(90, static_cast<long long>(e.vertices().size()));
            // 129 is 1 (closed) plus 128 (line type runs on through the vertices), the two flags a
            // light polyline has. A stored 133 is written as 129.
            o.integer(70, e.i[0] & 129);
            if (e.d[1] != 0.0)
                o.real(43, e.d[1]);
            if (e.d[0] != 0.0)
                o.real(38, e.d[0]);
            for (const Vertex& v : e.vertices()) {
                o.point2(10, v.point);
                if (v.startWidth != 0.0 || v.endWidth != 0.0) {
                    o.real(40, v.startWidth);
                    o.real(41, v.endWidth);
                }
                if (v.bulge != 0.0)
                    o.real(42, v.bulge);
            }
            normalOf(o, e);
            break;
        case Kind::Polyline2d:
        case Kind::Polyline3d:
        case Kind::PolyFaceMesh:
        case Kind::PolygonMesh:
            writePolyline(o, e, owner, paper);
            break;
        case Kind::Trace:
        case Kind::Solid:
        case Kind::Face:
            common(o, e, e.kind == Kind::Trace ? "TRACE" : e.kind == Kind::Solid ? "SOLID" : "3DFACE", owner, paper);
            sub(o, e.kind == Kind::Face ? "AcDbFace" : "AcDbTrace");
            // The four corners use codes 10 to 13, each with its y and z ten and twenty higher:
            // 10/20/30, then 11/21/31 and so on.
            for (int k = 0; k < 4; ++k)
                o.point(10 + k, e.p[k]);
            if (e.kind == Kind::Face)
                o.integer(70, e.i[0]);
            else
                normalOf(o, e);
            break;
        case Kind::Text:
        case Kind::AttributeDefinition:
            writeText(o, e, owner, paper);
            break;
        case Kind::MText:
            if (!modern())
                return writeMTextAsTexts(o, e, owner, paper);
            writeMText(o, e, owner, paper);
            break;
        case Kind::BlockReference:
        case Kind::MInsertBlock:
        case Kind::Table:
            writeInsert(o, e, owner, paper);
            break;
        case Kind::Ray:
        case Kind::Xline:
            if (!modern())
                return;
            common(o, e, e.kind == Kind::Ray ? "RAY" : "XLINE", owner, paper);
            sub(o, e.kind == Kind::Ray ? "AcDbRay" : "AcDbXline");
            o.point(10, e.p[0]);
            o.point(11, e.p[1]);
            break;
        case Kind::RotatedDimension:
        case Kind::AlignedDimension:
        case Kind::AngularDimension:
        case Kind::Angular3PtDimension:
        case Kind::DiametricDimension:
        case Kind::RadialDimension:
        case Kind::OrdinateDimension:
            writeDimension(o, e, owner, paper);
            break;
        case Kind::Region:
        case Kind::Solid3d:
        case Kind::Body:
            // Code 1 and 3 lines can carry the modeller's text form only, so a body held in binary
            // is left out, as are all bodies in R12.
            if (!modern() || e.hasBinaryBody())
                return;
            writeBody(o, e, owner, paper);
            break;
        case Kind::Hatch:
            if (modern())
                writeHatch(o, e, owner, paper);
            break;
        case Kind::Leader:
            if (modern())
                writeLeader(o, e, owner, paper);
            break;
        case Kind::Mesh:
            // The subdivision mesh is newer than every version written here:
            // its faces go out as a polyface mesh.
            writeMeshAsPolyface(o, e, owner, paper);
            break;
        default:
            // Kinds this writer does not produce (multilines, images,
            // viewports, proxies) are left out.
            break;
        }
    }

    void writeHatch(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        const EntityData& x = e.data();
        common(o, e, "HATCH", owner, paper);
        sub(o, "AcDbHatch");
        o.point(10, Pt3D(0, 0, e.d[2]));
        o.point(210, e.normal);
        const bool solid = (e.i[0] & 1) != 0;
        o.str(2, text(x.name.empty() ? std::string(solid ? "SOLID" : "USER") : x.name));
        o.integer(70, solid ? 1 : 0);
        o.integer(71, 0);
        o.integer(91, static_cast<long long>(x.paths.size()));
        for (const HatchPath& path : x.paths) {
            o.integer(92, path.flags);
            if (path.isPolyline()) {
                // Code 72 speaks for the whole path: either each vertex is followed by a bulge or
                // none is. One curved segment therefore makes the straight ones write a bulge of
                // 0.0 too.
                bool bulges = false;
                for (const Vertex& v : path.vertices)
                    bulges = bulges || v.bulge != 0.0;
                o.integer(72, bulges ? 1 : 0);
                o.integer(73, path.closed ? 1 : 0);
                o.integer(93, static_cast<long long>(path.vertices.size()));
                for (const Vertex& v : path.vertices) {
                    o.point2(10, v.point);
                    if (bulges)
                        o.real(42, v.bulge);
                }
            } else {
                o.integer(93, static_cast<long long>(path.edges.size()));
                for (const HatchEdge& edge : path.edges) {
                    // The number of the enumerator goes into the file directly, so the values of
                    // HatchEdge::Type are part of the format and cannot be rearranged.
                    o.integer(72, static_cast<int>(edge.type));
                    switch (edge.type) {
                    case HatchEdge::Type::Line:
                        o.point2(10, edge.a);
                        o.point2(11, edge.b);
                        break;
                    case HatchEdge::Type::Arc:
                    case HatchEdge::Type::Ellipse:
                        o.point2(10, edge.a);
                        if (edge.type == HatchEdge::Type::Ellipse)
                            o.point2(11, edge.b);
                        o.real(40, edge.radius);
                        o.real(50, edge.start * kToDegrees);
                        o.real(51, edge.end * kToDegrees);
                        o.integer(73, edge.ccw ? 1 : 0);
                        break;
                    case HatchEdge::Type::Spline:
                        o.integer(94, edge.degree);
                        o.integer(73, edge.rational ? 1 : 0);
                        o.integer(74, edge.periodic ? 1 : 0);
                        o.integer(95, static_cast<long long>(edge.knots.size()));
                        o.integer(96, static_cast<long long>(edge.controlPoints.size()));
                        for (double k : edge.knots)
                            o.real(40, k);
                        for (std::size_t k = 0; k < edge.controlPoints.size(); ++k) {
                            o.point2(10, edge.controlPoints[k]);
                            // A rational edge needs one weight for each control point; where the
                            // list is too short, 1.0 stands in so that the pairs still match the
                            // count given above.
                            if (edge.rational)
                                o.real(42, k < edge.weights.size() ? edge.weights[k] : 1.0);
                        }
                        break;
                    }
                }
            }
            o.integer(97, 0);
        }
        o.integer(75, e.i[1]);
        // Code 76 names the kind of pattern. A stored 0 is replaced by 1, and a solid fill uses 1
        // regardless.
        o.integer(76, solid ? 1 : (e.i[2] ? e.i[2] : 1));
        if (!solid) {
            o.real(52, e.d[0] * kToDegrees);
            // A pattern scale of zero would collapse the pattern, so it is written as 1.
            o.real(41, e.d[1] != 0.0 ? e.d[1] : 1.0);
            o.integer(77, 0);
            o.integer(78, static_cast<long long>(x.patternLines.size()));
            for (const PatternLine& line : x.patternLines) {
                o.real(53, line.angle * kToDegrees);
                o.real(43, line.base.x);
                o.real(44, line.base.y);
                o.real(45, line.offset.x);
                o.real(46, line.offset.y);
                o.integer(79, static_cast<long long>(line.dashes.size()));
                for (double dash : line.dashes)
                    o.real(49, dash);
            }
        }
        o.integer(98, static_cast<long long>(x.points.size()));
        for (const Pt3D& q : x.points)
            o.point2(10, q);
    }

    void writeLeader(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        const EntityData& x = e.data();
        // The test stands before common(), so nothing of the leader has been written when it is
        // refused.
        if (x.vertices.size() < 2)
            return; // a leader needs two vertices
        common(o, e, "LEADER", owner, paper);
        sub(o, "AcDbLeader");
        const std::string& style = x.style;
        // A style the drawing does not define is replaced by Standard, so the file holds no
        // reference to a missing record.
        o.str(3, text(style.empty() || !db_.dimStyles.find(style) ? std::string("Standard") : style));
        o.integer(71, e.i[0]);
        o.integer(72, e.i[1]);
        o.integer(73, 3);
        o.integer(74, 1);
        o.integer(75, 0);
        o.real(40, e.d[0]);
        o.real(41, e.d[1]);
        o.integer(76, static_cast<long long>(x.vertices.size()));
        for (const Vertex& v : x.vertices)
            o.point(10, v.point);
        normalOf(o, e);
    }

    void writeMeshAsPolyface(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        const EntityData& x = e.data();
        Entity pf(Kind::PolyFaceMesh);
        pf.layer = e.layer;
        pf.linetype = e.linetype;
        pf.color = e.color;
        pf.lineWeight = e.lineWeight;
        for (const Vertex& v : x.vertices) {
            Vertex m;
            m.point = v.point;
            // 128 + 64 marks a vertex that gives a position. Face records carry 128 alone, and
            // that difference is how writePolyline() tells the two apart.
            m.flags = 192;
            pf.data().vertices.push_back(m);
        }
        // Face records hold at most four corners: larger faces become fans.
        for (std::size_t k = 0; k < x.faces.size();) {
            // The list holds each face as a corner count followed by that many zero-based vertex
            // numbers: 4, 0, 1, 2, 3 is one quadrilateral. If the count reaches past the end of
            // the list, as in 4, 0, 1, 2, the conversion stops with the faces made so far.
            const std::size_t n = static_cast<std::size_t>(x.faces[k]);
            if (k + n >= x.faces.size())
                break;
            const int* f = &x.faces[k + 1];
            if (n == 3 || n == 4) {
                Vertex face;
                face.flags = 128;
                for (std::size_t j = 0; j < n; ++j)
                    face.face[j] = f[j] + 1;
                pf.data().vertices.push_back(face);
            } else if (n > 4) {
                // A fan around the first corner. Five corners 0 to 4 give the triangles (1,2,3),
                // (1,3,4) and (1,4,5), written one higher because the file numbers vertices from 1
                // and uses 0 for "no corner". Faces with fewer than three corners are passed over.
                for (std::size_t j = 1; j + 1 < n; ++j) {
                    Vertex face;
                    face.flags = 128;
                    face.face[0] = f[0] + 1;
                    face.face[1] = f[j] + 1;
                    face.face[2] = f[j + 1] + 1;
                    pf.data().vertices.push_back(face);
                }
            }
            k += n + 1;
        }
        writePolyline(o, pf, owner, paper);
    }

    void writeSpline(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        const EntityData& x = e.data();
        common(o, e, "SPLINE", owner, paper);
        sub(o, "AcDbSpline");
        normalOf(o, e);
        int flags = e.i[1];
        // Weights make the curve rational, which is flag 4. It is set from the data so that the
        // flag and the code 41 pairs below agree.
        if (!x.weights.empty())
            flags |= 4;
        o.integer(70, flags);
        o.integer(71, e.i[0]);
        o.integer(72, static_cast<long long>(x.knots.size()));
        o.integer(73, static_cast<long long>(x.controlPoints.size()));
        o.integer(74, static_cast<long long>(x.fitPoints.size()));
        o.real(42, 1e-10);
        o.real(43, 1e-10);
        if (!x.fitPoints.empty()) {
            o.real(44, e.d[1] > 0 ? e.d[1] : 1e-10);
            // A vector of zero length stands for "no tangent given" and has no direction to write.
            if (vlen(e.p[1]) > 0)
                o.point(12, e.p[1]);
            if (vlen(e.p[2]) > 0)
                o.point(13, e.p[2]);
        }
        for (double k : x.knots)
            o.real(40, k);
        for (double w : x.weights)
            o.real(41, w);
        for (const Pt3D& q : x.controlPoints)
            o.point(10, q);
        for (const Pt3D& q : x.fitPoints)
            o.point(11, q);
    }

    // Points along an ellipse or spline, within 1e-4 of the curve's size.
    std::vector<Pt3D> curvePoints(const Entity& e) const
    {
        std::vector<Pt3D> pts;
        if (e.kind == Kind::Ellipse) {
            const Pt3D major = e.p[1];
            const Pt3D minor = vmul(vcross(vunit(e.normal), major), e.d[0]);
            // The sweep within one turn, whatever the stored parameters.
            const double a = std::remainder(e.d[1], 2 * kPi);
            // Reduces the sweep to one turn. From 270 to 90 degrees the difference is -180, and
            // adding a turn gives 180. From 0 to 360 the remainder is 0, which also gains a turn,
            // so equal ends mean a full ellipse.
            double sweep = std::fmod(e.d[2] - e.d[1], 2 * kPi);
            if (!(sweep > 0))
                sweep += 2 * kPi;
            const double b = a + sweep;
            // The chord error of a step dt is at most a·dt²/8.
            const int n = std::max(4, static_cast<int>(std::ceil((b - a) / std::sqrt(8e-4))));
            for (int k = 0; k <= n; ++k) {
                const double t = a + (b - a) * k / n;
                pts.push_back(vadd(e.p[0], vadd(vmul(major, std::cos(t)), vmul(minor, std::sin(t)))));
            }
            return pts;
        }
        const EntityData& src = e.data();
        EntityData fitted;
        int p = e.i[0];
        // Fit points count only when there are no control points; otherwise the stored control
        // polygon decides the shape. If no cubic passes through them, the fit points themselves
        // are joined.
        if (src.controlPoints.empty() && src.fitPoints.size() >= 2) {
            if (!interpolateFitPoints(src.fitPoints, e.p[1], e.p[2], &fitted.controlPoints.get(), &fitted.knots.get()))
                return src.fitPoints;
            p = 3;
        }
        const EntityData& x = fitted.controlPoints.empty() ? src : fitted;
        // Degrees beyond any real curve's are drawn as their control polygon.
        if (x.controlPoints.empty() || x.knots.size() != x.controlPoints.size() + p + 1 || p < 1 || p > 25 ||
            !std::is_sorted(x.knots.begin(), x.knots.end())) {
            // The fallback for curves that cannot be evaluated: knots out of order, a count that
            // does not fit the degree, or a degree outside 1 to 25. Fit points are preferred,
            // since they lie on the curve and control points generally do not.
            return x.fitPoints.empty() ? x.controlPoints : x.fitPoints;
        }
        const double t0 = x.knots[p], t1 = x.knots[x.controlPoints.size()];
        double size = 0.0;
        for (const Pt3D& q : x.controlPoints)
            size = std::max(size, vlen(vsub(q, x.controlPoints[0])));
        // A ten-thousandth of the curve's size, so a curve 10 units across is followed to 0.001.
        // The floor keeps the tolerance above zero when all control points coincide.
        const double tol = std::max(size, 1e-12) * 1e-4;
        const std::vector<double>& w = x.weights;
        struct Seg {
            double a, b;
            Pt3D pa, pb;
            int depth;
        };
        // Each knot span is split until a chord's midpoint lies within the tolerance.
        pts.push_back(nurbsPoint(p, x.knots, x.controlPoints, w, t0));
        std::vector<Seg> stack;
        std::vector<double> breaks;
        // Collects the distinct knots of the curve's domain. Repeated knots would give spans of no
        // length, and where they stand the curve may have a corner, so each chord starts and ends
        // on them.
        for (std::size_t k = p; k <= x.controlPoints.size(); ++k)
            if (breaks.empty() || x.knots[k] > breaks.back())
                breaks.push_back(x.knots[k]);
        for (std::size_t s = 0; s + 1 < breaks.size(); ++s) {
            // Every span starts with eight pieces before anything is measured, so that a curve
            // whose few tested points happen to lie on the chord is not taken for a straight line.
            const int pieces = 8;
            for (int j = 0; j < pieces; ++j) {
                const double a = breaks[s] + (breaks[s + 1] - breaks[s]) * j / pieces;
                const double b = breaks[s] + (breaks[s + 1] - breaks[s]) * (j + 1) / pieces;
                stack.push_back(Seg{a, b, nurbsPoint(p, x.knots, x.controlPoints, w, a), nurbsPoint(p, x.knots, x.controlPoints, w, b), 0});
                while (!stack.empty()) {
                    Seg g = stack.back();
                    stack.pop_back();
                    const double m = 0.5 * (g.a + g.b);
                    const Pt3D pm = nurbsPoint(p, x.knots, x.controlPoints, w, m);
                    // The quarter points are tested as well as the middle: an S-shaped piece can
                    // cross its chord right at the middle and would look flat from that point
                    // alone.
                    const double q1 = 0.5 * (g.a + m), q3 = 0.5 * (m + g.b);
                    const double err = std::max({pointLineDistance(pm, g.pa, g.pb),
                                                 pointLineDistance(nurbsPoint(p, x.knots, x.controlPoints, w, q1), g.pa, g.pb),
                                                 pointLineDistance(nurbsPoint(p, x.knots, x.controlPoints, w, q3), g.pa, g.pb)});
                    // The subdivision stops at a budget of points, so a hostile
                    // curve cannot make the file grow without bound.
                    if (err > tol && g.depth < 16 && pts.size() + stack.size() < 200000) {
                        // The right half is pushed first so that the left one is popped first, and
                        // the points come out in the order of the curve. Only the end of a
                        // finished piece is appended; its start is already there as the end of the
                        // piece before.
                        stack.push_back(Seg{m, g.b, pm, g.pb, g.depth + 1});
                        stack.push_back(Seg{g.a, m, g.pa, pm, g.depth + 1});
                    } else {
                        pts.push_back(g.pb);
                    }
                }
            }
        }
        (void)t1;
        return pts;
    }

    void writeCurveAsPolyline(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        Entity poly(Kind::Polyline3d);
        poly.layer = e.layer;
        poly.linetype = e.linetype;
        poly.color = e.color;
        poly.linetypeScale = e.linetypeScale;
        // Only a spline flagged as closed gets the closing bit. writePolyline() keeps that bit and
        // sets 8, for a 3D polyline, by itself.
        poly.i[0] = 8 | ((e.kind == Kind::Spline && (e.i[1] & 1)) ? 1 : 0);
        for (const Pt3D& q : curvePoints(e))
            poly.appendVertex(q);
        writePolyline(o, poly, owner, paper);
    }

    void writeLwAsPolyline(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        // Works on a copy because the drawing must not change while it is saved. The copy brings
        // along normal, flags and elevation, which mean the same for the old-style polyline.
        Entity poly = e.clone();
        poly.kind = Kind::Polyline2d;
        for (Vertex& v : poly.data().vertices) {
            v.point.z = e.d[0];
            // The old record has no constant width in the form used here, so it is handed down to
            // each vertex that has no width of its own.
            if (v.startWidth == 0.0 && v.endWidth == 0.0 && e.d[1] != 0.0)
                v.startWidth = v.endWidth = e.d[1];
        }
        writePolyline(o, poly, owner, paper);
    }

    void writePolyline(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        std::uint64_t handle = 0;
        common(o, e, "POLYLINE", owner, paper, &handle);
        const char* marker = e.kind == Kind::Polyline3d ? "AcDb3dPolyline"
                             : e.kind == Kind::PolyFaceMesh ? "AcDbPolyFaceMesh"
                             : e.kind == Kind::PolygonMesh ? "AcDbPolygonMesh" : "AcDb2dPolyline";
        sub(o, marker);
        o.integer(66, 1);
        o.point(10, Pt3D(0, 0, e.kind == Kind::Polyline2d ? e.d[0] : 0.0));
        // Only the bits of the record's own kind: a stray mesh or polyface bit
        // would make a reader take a polyline for a mesh.
        int flags = e.i[0] & (e.kind == Kind::PolygonMesh ? (1 | 32) : e.kind == Kind::PolyFaceMesh ? 0 : (1 | 128));
        if (e.kind == Kind::Polyline3d)
            flags |= 8;
        if (e.kind == Kind::PolygonMesh)
            flags |= 16;
        if (e.kind == Kind::PolyFaceMesh)
            flags |= 64;
        o.integer(70, flags);
        std::size_t points = 0, faces = 0;
        // Polyface meshes must announce how many positions and faces follow. A vertex with 128 but
        // without 64 is a face; 192 has both bits and counts as a position.
        for (const Vertex& v : e.vertices())
            ((v.flags & 128) && !(v.flags & 64) ? faces : points)++;
        if (e.kind == Kind::PolyFaceMesh) {
            o.integer(71, static_cast<long long>(points));
            o.integer(72, static_cast<long long>(faces));
        } else if (e.kind == Kind::PolygonMesh) {
            o.integer(71, e.i[1]);
            o.integer(72, e.i[2]);
        }
        if (e.kind == Kind::Polyline2d)
            normalOf(o, e);
        for (const Vertex& v : e.vertices()) {
            Entity vx(Kind::Vertex);
            vx.layer = e.layer;
            // Each vertex is a record with its own handle and is owned by the polyline, not by the
            // block, so the handle kept from common() is passed as owner.
            common(o, vx, "VERTEX", handle, paper);
            sub(o, "AcDbVertex");
            const bool face = (v.flags & 128) && !(v.flags & 64);
            int vflags = v.flags;
            switch (e.kind) {
            case Kind::Polyline3d: sub(o, "AcDb3dPolylineVertex"); vflags = 32; break;
            case Kind::PolygonMesh: sub(o, "AcDbPolygonMeshVertex"); vflags = 64; break;
            case Kind::PolyFaceMesh:
                sub(o, face ? "AcDbFaceRecord" : "AcDbPolyFaceMeshVertex");
                vflags = face ? 128 : 192;
                break;
            default: sub(o, "AcDb2dVertex"); vflags &= ~(32 | 64 | 128); break;
            }
            o.point(10, face ? Pt3D(0, 0, 0) : v.point);
            if (e.kind == Kind::Polyline2d) {
                if (v.startWidth != 0.0)
                    o.real(40, v.startWidth);
                if (v.endWidth != 0.0)
                    o.real(41, v.endWidth);
                if (v.bulge != 0.0)
                    o.real(42, v.bulge);
            }
            o.integer(70, vflags);
            if (face)
                for (int k = 0; k < 4; ++k)
                    if (v.face[k] != 0 || k < 3)
                        o.integer(71 + k, v.face[k]);
        }
        seqend(o, e, handle, paper);
    }

    // Serves TEXT, ATTDEF and ATTRIB, which share their first part. A given name replaces the
    // record's type; writeInsert() uses that for the attributes of a block reference.
    void writeText(Out& o, const Entity& e, std::uint64_t owner, bool paper, const char* name = nullptr)
    {
        const bool attdef = e.kind == Kind::AttributeDefinition;
        const bool attrib = e.kind == Kind::Attribute;
        common(o, e, name ? name : attdef ? "ATTDEF" : attrib ? "ATTRIB" : "TEXT", owner, paper);
        sub(o, "AcDbText");
        if (e.thickness != 0.0)
            o.real(39, e.thickness);
        o.point(10, e.p[0]);
        // A text height that is not positive cannot be shown, so 1.0 takes its place.
        o.real(40, e.d[0] > 0 ? e.d[0] : 1.0);
        o.str(1, text(e.data().text));
        if (e.d[1] != 0.0)
            o.real(50, e.d[1] * kToDegrees);
        if (e.d[2] != 1.0 && e.d[2] > 0)
            o.real(41, e.d[2]);
        if (e.d[3] != 0.0)
            o.real(51, e.d[3] * kToDegrees);
        const std::string& style = e.data().style;
        o.str(7, text(style.empty() || !db_.textStyles.find(style) ? std::string("Standard") : style));
        if (e.i[0] != 0)
            o.integer(72, e.i[0]);
        // The second point is meaningful only for aligned text. As soon as either the horizontal
        // or the vertical alignment differs from 0 it has to be there, for then it is the point
        // that fixes the text.
        if (e.i[0] != 0 || e.i[1] != 0)
            o.point(11, e.p[1]);
        normalOf(o, e);
        if (attdef || attrib) {
            sub(o, attdef ? "AcDbAttributeDefinition" : "AcDbAttribute");
            if (attdef)
                o.str(3, text(e.data().prompt.value()));
            o.str(2, text(e.data().tag.empty() ? std::string("TAG") : e.data().tag.value()));
            o.integer(70, e.i[3]);
            // Attributes carry the vertical alignment under code 74, plain text under 73.
            if (e.i[1] != 0)
                o.integer(74, e.i[1]);
        } else {
            sub(o, "AcDbText");
            if (e.i[1] != 0)
                o.integer(73, e.i[1]);
        }
    }

    void writeMText(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        common(o, e, "MTEXT", owner, paper);
        sub(o, "AcDbMText");
        o.point(10, e.p[0]);
        o.real(40, e.d[0] > 0 ? e.d[0] : 1.0);
        o.real(41, e.d[1]);
        // The attachment point runs from 1 (top left) to 9 (bottom right); anything else becomes
        // 1.
        o.integer(71, e.i[0] >= 1 && e.i[0] <= 9 ? e.i[0] : 1);
        o.integer(72, e.i[1] ? e.i[1] : 1);
        // Line breaks are paragraph codes in the contents.
        std::string contents;
        // A value must stay on one line, as a raw line end would break the sequence of pairs for
        // everything after it. Each newline becomes \P and carriage returns are dropped, so both
        // styles of line ending give the same text.
        for (char c : e.data().text) {
            if (c == '\n')
                contents += "\\P";
            else if (c != '\r')
                contents.push_back(c);
        }
        const std::string value = text(contents);
        // Values are at most 250 characters: the first pieces under code 3,
        // the last under code 1, never cutting an escape or a UTF-8 sequence.
        std::size_t at = 0;
        // 600 plain characters go out as 250 and 250 under code 3 and 100 under code 1. Exactly
        // 250 need no splitting. The length is counted after encoding, in bytes.
        while (value.size() - at > 250) {
            std::size_t cut = at + 250;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until
            // it stands before a first byte.
            while (cut > at + 1 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
                --cut;
            // Looks at the eight bytes before the cut for the start of an escape. The longest one,
            // \U+XXXX, has seven characters, so this reaches any that the cut could divide; the
            // whole escape then moves to the next piece.
            for (std::size_t back = cut; back + 8 > cut && back > at; --back)
                if (value[back - 1] == '\\' || value[back - 1] == '^') {
                    cut = back - 1;
                    break;
                }
            // Each round has to take at least one byte. If the steps back used up the piece, it is
            // cut at the full length so that the loop goes on.
            if (cut <= at)
                cut = at + 250;
            o.str(3, std::string_view(value).substr(at, cut - at));
            at = cut;
        }
        o.str(1, std::string_view(value).substr(at));
        const std::string& style = e.data().style;
        o.str(7, text(style.empty() || !db_.textStyles.find(style) ? std::string("Standard") : style));
        normalOf(o, e);
        if (e.d[2] != 0.0)
            o.real(50, e.d[2] * kToDegrees);
    }

    // R12 has no MTEXT: one TEXT per line, the lines 5/3 of the height apart.
    void writeMTextAsTexts(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        const double h = e.d[0] > 0 ? e.d[0] : 1.0;
        const double angle = e.mtextRotation();
        // The direction from one line to the next, square to the text: at angle 0 it is (0, -1),
        // straight down, and at 90 degrees (1, 0).
        const Pt3D down(std::sin(angle), -std::cos(angle), 0.0);
        std::vector<std::string> lines(1);
        const std::string& s = e.data().text;
        for (std::size_t k = 0; k < s.size(); ++k) {
            // A line ends at a newline or at the code \P, of which the P is skipped too. Other
            // codes in the contents are copied as they are.
            if (s[k] == '\n' || (s[k] == '\\' && k + 1 < s.size() && s[k + 1] == 'P')) {
                lines.emplace_back();
                if (s[k] == '\\')
                    ++k;
            } else if (s[k] != '\r') {
                lines.back().push_back(s[k]);
            }
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            Entity t(Kind::Text);
            t.layer = e.layer;
            t.linetype = e.linetype;
            t.color = e.color;
            t.d[0] = h;
            t.d[1] = angle;
            t.d[2] = 1.0;
            t.data().text = lines[k];
            t.data().style = e.data().style;
            // The insertion point is taken as the top of the text while a TEXT stands on its
            // baseline, so the first line lies one height below. With height 3 the lines are 3, 8
            // and 13 below. Empty lines keep their place, as the offset counts from k.
            t.p[0] = vadd(e.p[0], vmul(down, h + k * h * 5.0 / 3.0));
            writeText(o, t, owner, paper);
        }
    }

    void writeInsert(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        // A reference to a block the drawing lacks would be dropped by any
        // reader's audit; it is left out here.
        if (!db_.blocks.find(e.data().name))
            return;
        const std::vector<EntityId>& attributes = e.data().children;
        std::uint64_t handle = 0;
        common(o, e, "INSERT", owner, paper, &handle);
        sub(o, e.kind == Kind::MInsertBlock && modern() ? "AcDbMInsertBlock" : "AcDbBlockReference");
        if (!attributes.empty())
            o.integer(66, 1);
        o.str(2, text(e.data().name));
        o.point(10, e.p[0]);
        // For a table the second point is not used as a scale; its reference is written at scale
        // 1.
        const Pt3D s = e.kind == Kind::Table ? Pt3D(1, 1, 1) : e.p[1];
        if (s.x != 1.0)
            o.real(41, s.x);
        if (s.y != 1.0)
            o.real(42, s.y);
        if (s.z != 1.0)
            o.real(43, s.z);
        if (e.d[0] != 0.0)
            o.real(50, e.d[0] * kToDegrees);
        if (e.kind == Kind::MInsertBlock) {
            o.integer(70, e.i[0]);
            o.integer(71, e.i[1]);
            o.real(44, e.d[1]);
            o.real(45, e.d[2]);
        }
        normalOf(o, e);
        // SEQEND may stand only where code 66 announced attributes. This test is the same as the
        // one above, so the two agree even if some of the ids lead to no entity.
        if (attributes.empty())
            return;
        for (EntityId id : attributes)
            if (const Entity* a = db_.entity(id))
                writeText(o, *a, handle, paper, "ATTRIB");
        seqend(o, e, handle, paper);
    }

    void writeDimension(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        static const struct {
            Kind kind;
            int type;
            const char* marker;
        } types[] = {
            {Kind::RotatedDimension, 0, "AcDbAlignedDimension"}, {Kind::AlignedDimension, 1, "AcDbAlignedDimension"},
            {Kind::AngularDimension, 2, "AcDb2LineAngularDimension"}, {Kind::DiametricDimension, 3, "AcDbDiametricDimension"},
            {Kind::RadialDimension, 4, "AcDbRadialDimension"}, {Kind::Angular3PtDimension, 5, "AcDb3PointAngularDimension"},
            {Kind::OrdinateDimension, 6, "AcDbOrdinateDimension"},
        };
        int type = 0;
        const char* marker = "AcDbAlignedDimension";
        for (const auto& t : types)
            if (t.kind == e.kind) {
                type = t.type;
                marker = t.marker;
            }
        common(o, e, "DIMENSION", owner, paper);
        sub(o, "AcDbDimension");
        o.str(2, text(e.data().name));
        o.point(10, e.dimPoint(10));
        o.point(11, e.dimPoint(11));
        if (!modern())
            o.point(12, e.dimPoint(12));
        // 32 marks a dimension with a block of its own. From the stored flags 128 (text placed by
        // the user) is kept for all kinds and 64 for ordinates alone: an ordinate with 192 gives 6
        // + 32 + 64 + 128 = 230, while a rotated dimension with the same value gives 160.
        const int flags = type | 32 | (e.kind == Kind::OrdinateDimension && (e.i[0] & 64) ? 64 : 0) | (e.i[0] & 128);
        o.integer(70, flags);
        if (modern())
            o.integer(71, e.i[1] ? e.i[1] : 5);
        // An absent text means that the measured value is shown, so an empty one must not be
        // written as an override.
        if (!e.data().text.empty())
            o.str(1, text(e.data().text));
        if (e.d[3] != 0.0)
            o.real(53, e.d[3] * kToDegrees);
        const std::string& style = e.data().style;
        o.str(3, text(style.empty() || !db_.dimStyles.find(style) ? std::string("Standard") : style));
        normalOf(o, e);
        sub(o, marker);
        switch (type) {
        case 0:
        case 1:
            o.point(13, e.dimPoint(13));
            o.point(14, e.dimPoint(14));
            if (type == 0) {
                o.real(50, e.d[0] * kToDegrees);
                sub(o, "AcDbRotatedDimension");
            }
            break;
        case 2:
            o.point(13, e.dimPoint(13));
            o.point(14, e.dimPoint(14));
            o.point(15, e.dimPoint(15));
            o.point(16, e.dimPoint(16));
            break;
        case 5:
            o.point(13, e.dimPoint(13));
            o.point(14, e.dimPoint(14));
            o.point(15, e.dimPoint(15));
            break;
        case 3:
        case 4:
            o.point(15, e.dimPoint(15));
            o.real(40, e.d[1]);
            break;
        case 6:
            o.point(13, e.dimPoint(13));
            o.point(14, e.dimPoint(14));
            break;
        default: break;
        }
        if (!modern()) {
            if (type == 0)
                o.real(50, e.d[0] * kToDegrees);
        }
        // A text height of this one dimension that departs from its style. It is stored as
        // extended data: 140 is the code the style table uses for dimtxt, followed by the value.
        // Such data must belong to a registered application, hence the test for ACAD in the APPID
        // table.
        if (e.hasDimtxt() && db_.appIds.find("ACAD")) {
            o.str(1001, "ACAD");
            o.str(1000, "DSTYLE");
            o.str(1002, "{");
            o.integer(1070, 140);
            o.real(1040, e.d[2]);
            o.str(1002, "}");
        }
    }

    void writeBody(Out& o, const Entity& e, std::uint64_t owner, bool paper)
    {
        common(o, e, e.kind == Kind::Region ? "REGION" : e.kind == Kind::Solid3d ? "3DSOLID" : "BODY", owner, paper);
        sub(o, "AcDbModelerGeometry");
        o.integer(70, 1);
        const std::string& sat = e.data().text;
        std::size_t start = 0;
        while (start < sat.size()) {
            std::size_t end = sat.find('\n', start);
            if (end == std::string::npos)
                end = sat.size();
            // Enciphered before it is divided, since the cipher can turn one character into two
            // and the limit applies to what stands in the file. A line of 600 bytes gives 255
            // under code 1, then 255 and 90 under code 3.
            const std::string line = encipherSat(std::string_view(sat).substr(start, end - start));
            // Lines over 255 characters go on under code 3.
            std::size_t at = 0;
            o.str(1, std::string_view(line).substr(0, 255));
            for (at = 255; at < line.size(); at += 255) {
                std::size_t n = std::min<std::size_t>(255, line.size() - at);
                o.str(3, std::string_view(line).substr(at, n));
            }
            // Steps over the newline. A text that ends in one gives no extra empty line, while an
            // empty line in the middle is kept as an empty code 1 value.
            start = end + 1;
        }
        // From AC1018 on a solid has a further marker with a handle to its history object; none is
        // kept, so it is null.
        if (e.kind == Kind::Solid3d && v_ >= Version::AC1018) {
            sub(o, "AcDb3dSolid");
            o.handle(350, 0);
        }
    }

    // The handles of one block: its BLOCK_RECORD, its BLOCK and ENDBLK, and its LAYOUT, which
    // stays 0 for a block that is none.
    struct BlockHandles {
        std::uint64_t record = 0, begin = 0, end = 0, layout = 0;
    };

    // A reference, not a copy: the database must outlive the writer and must not change during
    // run(), since the lists below are matched to it by position.
    const Database& db_;
    Version v_;
    bool utf8_;
    std::uint64_t nextHandle_ = 0x10;
    std::uint64_t tableHandles_[TCount] = {};
    // Runs parallel to db_.blocks: entry k belongs to the block at index k, which is the block's
    // position and not its id.
    std::vector<BlockHandles> blockHandles_;
    std::unordered_map<std::uint32_t, std::uint64_t> styleHandles_;
    std::vector<std::string> layerTexts_, linetypeTexts_;
    std::vector<bool> linetypeWritten_;
    std::uint64_t rootDict_ = 0, groupDict_ = 0, layoutDict_ = 0, propsRecord_ = 0;
};

} // namespace

// Gives code outside this file the same number format as the pairs. The local buffer has more than
// the 32 characters formatNumber() asks for.
void appendNumber(double value, std::string* out)
{
    char buffer[40];
    out->append(buffer, formatNumber(value, buffer));
}

namespace {

// The common first half of both ways of saving. The version is checked before anything is made,
// and exceptions are turned into a Result here so that callers see one kind of failure. After a
// failure the pieces may be half filled and are to be dropped.
Result writePieces(const Database& db, Version version, std::vector<std::string>* pieces)
{
    if (!versionIsWritable(version))
        return Result::failure(ErrorCode::UnsupportedVersion, 0, versionStamp(version));
    try {
        Writer w(db, version);
        w.run(pieces);
    } catch (const std::bad_alloc&) {
        return Result::failure(ErrorCode::CannotWrite, 0, "out of memory");
    } catch (...) {
        return Result::failure(ErrorCode::CannotWrite, 0, "unexpected failure");
    }
    return Result{};
}

} // namespace

Result writeBuffer(const Database& db, Version version, std::string* out)
{
    std::vector<std::string> pieces;
    Result r = writePieces(db, version, &pieces);
    if (!r)
        return r;
    // Emptied only once the text has been made, so a failure while formatting leaves the caller's
    // string as it was. If memory runs out while joining, the string is cleared instead of holding
    // a part of a drawing.
    out->clear();
    try {
        std::size_t size = 0;
        for (const std::string& p : pieces)
            size += p.size();
        out->reserve(size);
        for (const std::string& p : pieces)
            out->append(p);
    } catch (const std::bad_alloc&) {
        out->clear();
        return Result::failure(ErrorCode::CannotWrite, 0, "out of memory");
    }
    return Result{};
}

Result writeFile(const Database& db, const std::string& path, SaveType type, Version version)
{
    // Refused before any formatting, so an existing file at the path is not touched.
    if (type == SaveType::Dwg)
        return Result::failure(ErrorCode::DwgNotSupported, 0, path);
    return writeFile(db, path, version);
}

Result writeFile(const Database& db, const std::string& path, Version version)
{
    std::vector<std::string> pieces;
    Result r = writePieces(db, version, &pieces);
    if (!r)
        return r;
    // Beside the target, so that the rename stays within one file system.
    // The file takes the usual permissions of a new file, as a plain create would.
    int error = 0;
    // The whole text exists in memory before a file is opened, so a drawing that cannot be
    // formatted leaves nothing on disk. The callback returns false on the first write that fails,
    // and the save then counts as failed.
    const bool ok = SYS_WriteBeside(path, "dxf", SYS_NewFileMode(), [&](int fd, const std::string&) {
        for (const std::string& bytes : pieces)
            if (!SYS_WriteAll(fd, bytes.data(), bytes.size())) {
                // Kept at once, because the clean-up after the callback may make system calls of
                // its own that change errno.
                error = errno;
                return false;
            }
        // Waits for the data to reach the disk while the file still has its temporary name. Some
        // errors, such as a full disk, may show up only here, and renaming first could leave the
        // target with missing contents after a power cut.
        if (::fsync(fd) == 0)
            return true;
        error = errno;
        return false;
    });
    // An error of 0 means that the callback did not fail, so the trouble was in creating or
    // renaming the file and errno is consulted for the reason.
    if (!ok)
        return Result::failure(ErrorCode::CannotWrite, 0, path + ": " + std::strerror(error != 0 ? error : errno));
    return Result{};
}

} // namespace dxf
