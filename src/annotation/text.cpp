// The text entity: construction, attributes, width, corner box, ascent and
// descent, extents, picking, transforms, copies and the line splitter.
#include "annotation/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "annotation/text_hooks.h"
#include "annotation/text_outlines.h"
#include "annotation/text_segments.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/select_records.h"
#include "input/entity_pick_tests.h"
#include "platform/g2d.h"

namespace {

// Holds a text's characters, style and plane, and works out its width, corner box, extents and
// pick result from them. The character outlines are a cache: changing the characters, font or
// style drops them through FreeContours, and a Regen must follow to build them again. While none
// stand, GetExtents estimates a box from GetTextWidth and the height. GetTextWidth also feeds
// GetCornerPoints, which EntSelect uses as its last and widest test. Copy runs through CopyData
// and then Modify, which transforms the points and the plane and regenerates.
constexpr long kTag = 0x54455854;  // "TEXT"

Pt3D mul(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Vectors of length 1e-12 or less have no usable direction and give the fallback, which is
// returned as it stands, not normalised.
Pt3D unitOr(const Pt3D& v, const Pt3D& fallback)
{
    const double l = v.length();
    return l > 1e-12 ? Pt3D(v.x / l, v.y / l, v.z / l) : fallback;
}
// Rodrigues' rotation: the part of v along the axis stays and the rest turns by the angle. (1,0,0)
// about (0,0,1) by 90 degrees has c = 0, s = 1 and k ^ v = (0,1,0), so the result is (0,1,0). A
// null axis counts as z.
Pt3D rotateAbout(const Pt3D& v, const Pt3D& axis, double degrees)
{
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const Pt3D k = unitOr(axis, Pt3D(0, 0, 1));
    const Pt3D kv = k ^ v;
    const double kd = dot(k, v) * (1 - c);
    return Pt3D(v.x * c + kv.x * s + k.x * kd, v.y * c + kv.y * s + k.y * kd, v.z * c + kv.z * s + k.z * kd);
}

// Null is copied as an empty string, so a null result means only that the allocation failed. The
// caller owns the block and releases it with SafeFree.
char* copyString(const char* s)
{
    const size_t n = s != nullptr ? std::strlen(s) : 0;
    auto* p = static_cast<char*>(SafeMalloc(static_cast<long>(n + 1), kTag));
    if (p == nullptr) return nullptr;
    if (n > 0) std::memcpy(p, s, n);
    p[n] = 0;
    return p;
}

// The current view's screen directions in model coordinates.
bool screenAxes(Pt3D* x, Pt3D* y)
{
    // Each axis is the difference between two mapped points, so the view's offset cancels out, and
    // unitOr then removes its zoom.
    if (curview == nullptr) return false;
    Pt3D o, a, b;
    curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    curview->ViewToMod(1, 0, 0, &a.x, &a.y, &a.z);
    curview->ViewToMod(0, 1, 0, &b.x, &b.y, &b.z);
    *x = unitOr(a - o, Pt3D(1, 0, 0));
    *y = unitOr(b - o, Pt3D(0, 1, 0));
    return true;
}

// The axes the corner box and extents use: the screen's for a model-space
// screen text in an outline font, the text's own otherwise.
void boxAxes(const TextClass& t, Pt3D* x, Pt3D* y)
{
    // The x axis is normalised because its length is the width factor, which GetTextWidth has
    // already multiplied into the width; left in, it would count twice.
    const TextInfo& info = t.Info();
    if (t.GetKind() == TEXT_KindScreen && !t.IsStick() && screenAxes(x, y)) return;
    *x = unitOr(info.xAxis, Pt3D(1, 0, 0));
    *y = info.yAxis;
}

// The platform's font metrics of the text's style at its pixel height.
bool fontMetrics(const TextInfo& info, short* ascent, short* descent)
{
    // Works on a copy, so the size set here for measuring does not reach the text's own style
    // record.
    TextData style = info.textData;
    style.size = std::max<short>(1, TEXT_GetPixelHeight(style.height));
    SYS_SetFont(style.font, style.size, style.style);
    *ascent = 0, *descent = 0;
    SYS_CurFontInfo(ascent, descent);
    // Metrics that are both zero count as failure; callers then treat the whole height as ascent,
    // which also keeps GetHtInfo from dividing by zero.
    return *ascent + *descent > 0;
}

// Even-odd test: each edge that crosses the horizontal line through the point to its right flips
// the answer. The division is reached only when the edge's ends lie on different sides of y, so
// its divisor is not zero. A repeated closing corner makes an edge of no length, which flips
// nothing.
bool pointInPolygon(double x, double y, const Pt3D* p, int n)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if (((p[i].y > y) != (p[j].y > y)) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

}  // namespace

TextClass::TextClass()
{
    Init();
}

TextClass::TextClass(Pt3D p) : TextClass()
{
    AssignPts(&p, 1);
}

// The text is set before Regen so that the first outlines are built from it; a null s leaves the
// empty text from Init.
TextClass::TextClass(Pt3D p, const char* s) : TextClass(p)
{
    if (s != nullptr) SetText(s);
    Regen();
}

TextClass::~TextClass()
{
    // The outlines go first because their character table lies in m_block; FreeContours itself
    // keeps that block for reuse, so it has to be released here.
    FreeContours();
    SafeFree(reinterpret_cast<long*>(m_block));
    m_block = nullptr;
    SafeFree(reinterpret_cast<long*>(m_info.longText));
    m_info.longText = nullptr;
}

// Meant for a text that owns nothing yet: the long text and outline pointers are set to null
// without being released. The plane comes from the current construction plane, or is the world's
// xy plane when there is none.
void TextClass::Init()
{
    m_info.textData = TEXT_NewTextStyle();
    if (cp != nullptr) {
        m_info.normal = cp->CurNormal();
        m_info.xAxis = cp->CurXAxis();
        m_info.yAxis = cp->CurYAxis();
    } else {
        m_info.normal = Pt3D(0, 0, 1);
        m_info.xAxis = Pt3D(1, 0, 0);
        m_info.yAxis = Pt3D(0, 1, 0);
    }
    m_info.longText = nullptr;
    m_info.text[0] = 0;
    m_info.contours = nullptr;
    m_info.contourCount = 0;
    m_info.viewKind = 0;
    m_info.just = 0;
    m_flags.SetType(ENT_TEXT);
    m_flags.SetSubType(TEXT_KindScreen);
    m_flags.shown = 1;
    m_flags.pen.SetWidth(1);
    m_flags.pen.SetLineStyle(1);
    m_flags.pen.SetArrowStart(0);
    m_flags.pen.SetArrowEnd(0);
}

void TextClass::FreeContours()
{
    TEXT_FreeContours(this);
    // A key of 0 says that no build stands, so the move count and the reshaped mark start afresh
    // with the next one.
    m_builtKey = 0;
    m_moves = 0;
    m_reshaped = false;
    m_boxCurrent = false;
}

void TextClass::SetText(const char* s)
{
    // Null is taken as empty. Only the first 255 characters are compared and stored, so a longer
    // string that differs only after them counts as unchanged.
    const char* from = s != nullptr ? s : "";
    // The same characters again leave the outlines standing.
    if (std::strncmp(m_info.text, from, TEXT_LineRoom - 1) == 0) return;
    FreeContours();
    std::strncpy(m_info.text, from, TEXT_LineRoom - 1);
    // strncpy writes no terminator when the source fills the room, so the last byte is set by
    // hand.
    m_info.text[TEXT_LineRoom - 1] = 0;
}

// The old long text is released before s is copied, so s must not point into it.
void TextClass::SetStrPtr(const char* s)
{
    SafeFree(reinterpret_cast<long*>(m_info.longText));
    m_info.longText = copyString(s);
}

// Creates an empty long text on first use. The pointer stays owned by this text and is valid until
// SetStrPtr, CopyData or the destructor replaces or releases it.
char* TextClass::GetStrPtr()
{
    if (m_info.longText == nullptr) m_info.longText = copyString("");
    return m_info.longText;
}

// Fills the caller's buffer with at most n - 1 characters and a terminator, and returns that
// buffer. Without a usable buffer it returns the text's own pointer instead.
char* TextClass::GetStrPtr(char* buffer, short n)
{
    char* own = GetStrPtr();
    if (buffer == nullptr || n <= 0) return own;
    std::strncpy(buffer, own != nullptr ? own : "", static_cast<size_t>(n - 1));
    buffer[n - 1] = 0;
    return buffer;
}

void TextClass::SetHorizontal(short h)
{
    // The stored bit has the opposite sense to the argument: it is set for a text that is not
    // horizontal, and GetHorizontal reads it the same way round.
    if (h) m_flags.ClrBitFlag(FLAG_TextHorizontal);
    else m_flags.SetBitFlag(FLAG_TextHorizontal);
}

void TextClass::SetTextType(short font)
{
    if (m_info.textData.font == font) return;
    FreeContours();
    m_info.textData.font = font;
}

void TextClass::SetStyle(short style)
{
    // The argument is narrowed to the stored byte before comparing, so that an equal style keeps
    // its outlines.
    if (m_info.textData.style == static_cast<uint8_t>(style)) return;
    FreeContours();
    m_info.textData.style = static_cast<uint8_t>(style);
}

double TextClass::baseScale() const { return ENTU_GetBaseScale(this, nullptr); }

// A nonzero flag takes h as stored model units, by a scale of 1; zero goes through the base scale.
// The outlines are not dropped here, but the style record is part of the digest they are built
// under, so the next Regen or Refresh lays them at the new height.
void TextClass::SetHeight(double h, short flag)
{
    m_info.textData.SetHeight(h, flag ? 1.0 : baseScale());
    TEXT_GetSize(m_info.textData);
}

double TextClass::GetHeight(double* out, short flag) const { return m_info.textData.GetHeight(out, flag ? 1.0 : baseScale()); }

void TextClass::SetHeightPts(double p, short flag)
{
    m_info.textData.SetHeightPts(p, flag ? 1.0 : baseScale());
    TEXT_GetSize(m_info.textData);
}

double TextClass::GetHeightPts(double* out, short flag) const
{
    return m_info.textData.GetHeightPts(out, flag ? 1.0 : baseScale());
}

void TextClass::SetAngle(double a) { m_info.textData.SetAngle(a); }

void TextClass::ModifyAngle(double a)
{
    SetAngle(a);
    const unsigned char kind = GetKind();
    // Curve and box texts keep their kind, since the angle does not decide their layout. A
    // stick-font text becomes a plane text even at angle 0, while an outline font goes to plane at
    // 30 degrees, say, and back to screen at 0.
    if (kind != TEXT_KindCurve && kind != TEXT_KindBox) {
        if (IsStick()) SetKind(TEXT_KindPlane);
        else SetKind(m_info.textData.angle != 0 ? TEXT_KindPlane : TEXT_KindScreen);
    }
    FreeContours();
}

short TextClass::IsTrueType() const
{
    // The search starts at entry 1, so entry 0 is never matched; a font that is not in the table
    // answers 0.
    for (long i = 1; i < gFontTable.Count(); ++i)
        if (gFontTable[i].number == m_info.textData.font) return gFontTable[i].outline;
    return 0;
}

bool TextClass::HasBreak() const
{
    // The search goes on one character after each backslash, so a backslash that is not followed
    // by a capital P does not hide a later break. A trailing backslash reads only the terminator.
    for (const char* p = std::strchr(m_info.text, '\\'); p != nullptr; p = std::strchr(p + 1, '\\'))
        if (p[1] == 'P') return true;
    return false;
}

void TEXT_BuildMultiLine(const char* text, char (*table)[TEXT_LineRoom], short* count, short size)
{
    // Without a usable table the count is 0; otherwise it is at least 1, even for a null or empty
    // text.
    if (table == nullptr || size <= 0) {
        if (count != nullptr) *count = 0;
        return;
    }
    for (short i = 0; i < size; ++i) table[i][0] = 0;
    short line = 0;
    size_t at = 0;
    if (text != nullptr) {
        for (const char* p = text; *p != 0; ++p) {
            // "A\PB" gives the rows "A" and "B" and a count of 2. With a table of one row, the
            // column is not reset, so the same text gives "AB" and a count of 1.
            if (p[0] == '\\' && p[1] == 'P') {
                table[line][at] = 0;
                ++p;
                // Lines past the table run on in its last row.
                if (line + 1 < size) {
                    ++line;
                    at = 0;
                }
                continue;
            }
            // Leaves room for the terminator: a row keeps 255 characters and drops the rest.
            if (at + 1 < TEXT_LineRoom) table[line][at++] = *p;
        }
    }
    table[line][at] = 0;
    if (count != nullptr) *count = static_cast<short>(line + 1);
}

double TextClass::GetTextWidth() const
{
    const char* measured = m_info.text;
    // Static because measured may point into a row after the block below ends, and because 128
    // rows of 256 characters would take 32 KB of stack.
    static char lines[TEXT_MaxLines][TEXT_LineRoom];
    if (HasBreak()) {
        short n = 0;
        TEXT_BuildMultiLine(m_info.text, lines, &n, TEXT_MaxLines);
        size_t longest = 0;
        // The longest line is chosen by its number of characters, not its measured width; of equal
        // lines the first is kept. If all are empty, the empty first row is measured.
        for (short i = 0; i < n; ++i)
            if (std::strlen(lines[i]) > longest) longest = std::strlen(lines[i]), measured = lines[i];
        if (longest == 0) measured = lines[0];
    }
    const double h = m_info.textData.height;
    double w = 0;
    if (IsStick()) {
        TEXT_EnsureStickFont();
        for (const char* p = measured; *p != 0; ++p) w += TEXT_StickAdvance(static_cast<unsigned char>(*p)) * h;
    } else {
        TextData style = m_info.textData;
        // Measured at a fixed size of 18 and scaled to the height, so the width grows evenly with
        // it: 36 pixels at height 5 give 36 / 18 * 5 = 10. While printing, the output scale is
        // divided out as well.
        style.size = 18;
        const double divisor = 18.0 * (globals != nullptr && globals->printing ? globals->outputScale : 1.0);
        const short pixels = G2D_getstrwidth(style, measured, nullptr);
        w = pixels > 0 ? pixels / divisor * h : 0;
        if (!(w > 0)) w = 0;
    }
    // The length of the x axis is the width factor: at 0.8 a width of 10 becomes 8. Differences
    // under 1e-4 are taken as rounding and ignored.
    const double l = m_info.xAxis.length();
    if (std::fabs(l - 1.0) >= 1e-4) w *= l;
    return w;
}

double TextClass::GetHtInfo(double* ascent, double* descent, short flag) const
{
    const double h = GetHeight(nullptr, flag);
    double a = h, d = 0;
    short pa = 0, pd = 0;
    // Splits the height in the ratio of the font's pixel metrics: height 10 with ascent 12 and
    // descent 3 gives 8 and 2. A stick font, or one without metrics, has all of it as ascent.
    if (!IsStick() && fontMetrics(m_info, &pa, &pd)) {
        a = h * pa / double(pa + pd);
        d = h - a;
    }
    if (ascent != nullptr) *ascent = a;
    if (descent != nullptr) *descent = d;
    return h;
}

// The caller provides room for five points. They run from the lower left to the upper left, upper
// right, lower right and back to the first, as seen along the text's own axes. A box text takes
// them from its two defining points and ignores origin.
void TextClass::GetCornerPoints(short mode, Pt3D origin, Pt3D* corners)
{
    if (corners == nullptr) return;
    double w = GetTextWidth();
    double h = m_info.textData.height;
    double descent = 0;
    Pt3D X, Y;
    if (GetKind() == TEXT_KindBox && m_numDefPts >= 2) {
        const Pt3D p0 = m_defPts[0], p1 = m_defPts[1];
        X = unitOr(m_info.xAxis, Pt3D(1, 0, 0));
        Y = unitOr(m_info.yAxis, Pt3D(0, 1, 0));
        corners[1] = p0;
        corners[3] = p1;
        // The two defining points are opposite corners, and the others come from projecting their
        // difference onto the axes. With points (0,10) and (6,0) and plain axes, corner 2 is
        // (6,10) and corner 0 is (0,0).
        corners[2] = p0 + mul(X, dot(p1 - p0, X));
        corners[0] = p0 + mul(Y, dot(p1 - p0, Y));
        corners[4] = corners[0];
    } else {
        short pa = 0, pd = 0;
        if (!IsStick() && fontMetrics(m_info, &pa, &pd)) {
            double p = std::max<double>(1, TEXT_GetPixelHeight(h));
            if (globals != nullptr && globals->printing) p *= globals->outputScale;
            // The box keeps only the part above the base line. Height 10 at 20 pixels with a
            // descent of 4 pixels gives a descent of 2 and a box height of 8.
            descent = h * pd / p;
            h -= descent;
        }
        corners[0] = origin;
        // For a curve text the box is a square at the origin, not the run of the text along its
        // curve.
        if (GetKind() == TEXT_KindCurve) w = h;
        boxAxes(*this, &X, &Y);
        // An empty text still gets a sliver of width, so that its box does not collapse to a line.
        if (w < 1e-8) w = 1e-4;
        if (HasBreak()) {
            short n = 1;
            for (const char* p = std::strstr(m_info.text, "\\P"); p != nullptr; p = std::strstr(p + 2, "\\P")) ++n;
            // A broken text hangs down from its origin: two breaks make n = 3, so with a line
            // height of 8 the lower edge drops by 24 and the box height becomes 24, which leaves
            // the top edge at the origin.
            corners[0] = corners[0] - mul(Y, double(n) * h);
            h *= n;
        }
        corners[1] = corners[0] + mul(Y, h);
        corners[2] = corners[1] + mul(X, w);
        corners[3] = corners[0] + mul(X, w);
        corners[4] = corners[0];
        // The turn is about the origin and comes last, so it also carries the downward shift of a
        // broken text.
        if (m_info.textData.angle != 0)
            for (int i = 0; i < 5; ++i) corners[i] = origin + rotateAbout(corners[i] - origin, m_info.normal, m_info.textData.angle);
    }
    if (mode == 2 || mode == 3) {
        DSP_DrawLine(5, corners, nullptr, 1);
        if (mode == 3 && descent > 0) {
            // One polyline of eight points: the closed box, then on from its first corner down,
            // across the descent and up to corner 3.
            Pt3D band[8];
            for (int i = 0; i < 5; ++i) band[i] = corners[i];
            const Pt3D down = mul(unitOr(Y, Pt3D(0, 1, 0)), -descent);
            band[5] = corners[0] + down;
            band[6] = corners[3] + down;
            band[7] = corners[3];
            DSP_DrawLine(8, band, nullptr, 1);
        }
    }
}

void TextClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (GetKind() == TEXT_KindBox && m_numDefPts >= 2) {
        V3GetDExtents(m_defPts, 2, 0, mode, min, max);
        return;
    }
    if (m_info.contours == nullptr || m_info.contourCount == 0) {
        if (m_numDefPts < 1) return;
        Pt3D X, Y;
        boxAxes(*this, &X, &Y);
        if (GetKind() == TEXT_KindScreen && curview != nullptr) m_info.viewKind = curview->m_flags.subType;
        const Pt3D o = m_defPts[0];
        const double w = GetTextWidth(), h = m_info.textData.height;
        // Mode -2 answers the two ends of the base line rather than a sorted minimum and maximum.
        if (mode == -2) {
            if (min != nullptr) *min = o;
            if (max != nullptr) *max = o + mul(X, w);
            return;
        }
        Pt3D box[4] = {o, o + mul(X, w), o + mul(X, w) + mul(Y, h), o + mul(Y, h)};
        V3GetDExtents(box, 4, 0, mode, min, max);
        return;
    }
    // Model extents can use the box gathered by the build. Extents in the view need each outline
    // point, because a model box seen from a turned view would come out too large.
    if ((mode & V3_EXTENTS_IN_VIEW) == 0) {
        if (min == nullptr || max == nullptr) return;
        const TEXT_OutlineBox box = outlineBox();
        if (box.any) box.growInto(min, max);
        else if (m_numDefPts >= 1) V3GetDExtents(m_defPts, 1, 0, mode, min, max);
        return;
    }
    // Gathered in one buffer that is kept between calls: regenerating many
    // texts allocates nothing here.
    static std::vector<Pt3D> points;
    points.clear();
    for (int16_t i = 0; i < m_info.contourCount; ++i) {
        const CharContours& e = m_info.contours[i];
        for (int32_t c = 0; c < e.contourCount; ++c)
            for (int32_t k = 0; k < e.contours[c].pointCount; ++k) points.emplace_back(e.contours[c].points[k]);
    }
    // Outlines without points, as a text of blanks can have, fall back to the insertion point.
    if (points.empty()) {
        if (m_numDefPts >= 1) V3GetDExtents(m_defPts, 1, 0, mode, min, max);
        return;
    }
    V3GetDExtents(points.data(), static_cast<long>(points.size()), 0, mode, min, max);
}

// A box gathered here is returned but not stored, so while the kept one is unknown each call walks
// all the points again.
TEXT_OutlineBox TextClass::outlineBox() const
{
    if (m_outlineBox.known) return m_outlineBox;
    TEXT_OutlineBox box;
    for (int16_t i = 0; i < m_info.contourCount; ++i) {
        const CharContours& e = m_info.contours[i];
        for (int32_t c = 0; c < e.contourCount; ++c) {
            const ContourRecord& r = e.contours[c];
            box.any = box.any || r.pointCount > 0;
            for (int32_t k = 0; k < r.pointCount; ++k) box.add(r.points[k]);
        }
    }
    return box;
}

short TextClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (box == nullptr) return 0;
    if (GetKind() == TEXT_KindBox) return ENTSEL_CheckDefPtInBox(this, settings, box, info);
    if (m_numDefPts >= 1) {
        // The point count is lowered to 1 for the call so that only the insertion point is tested,
        // and is put back before any return.
        const int32_t saved = m_numDefPts;
        m_numDefPts = 1;
        const short hit = ENTSEL_CheckDefPtInBox(this, settings, box, info);
        m_numDefPts = saved;
        if (hit) return 1;
    }
    if (SelectBezierText(this, settings, box, info)) return 1;
    if (m_numDefPts < 1 || curview == nullptr) return 0;
    Pt3D corners[5];
    GetCornerPoints(0, m_defPts[0], corners);
    curview->ModToView(5, corners);
    // The last test asks whether the centre of the pick box lies inside the text's corner box,
    // after the corners have been brought into view coordinates.
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    if (!pointInPolygon(cx, cy, corners, 5)) return 0;
    if (info != nullptr) {
        Pt3D pick;
        curview->ViewToMod(cx, cy, 0, &pick.x, &pick.y, &pick.z);
        const Pt3D n = GetKind() == TEXT_KindScreen ? curview->data.viewNorm : unitOr(m_info.normal, Pt3D(0, 0, 1));
        const Pt3D along = unitOr(curview->data.viewNorm, Pt3D(0, 0, 1));
        const double den = dot(along, n);
        // Slides the pick along the view direction onto the text's plane. Looking along z at a
        // text at height 7, a pick at (3,4,0) becomes (3,4,7). When the plane is seen edge-on the
        // divisor vanishes and the pick stays where it is.
        if (std::fabs(den) > 1e-12) pick = pick + mul(along, dot(m_defPts[0] - pick, n) / den);
        ENTSEL_AddPId(info, this, 0, pick, nullptr, PICK_KIND_EXTENTS);
    }
    return 1;
}

// Mode 1 moves only the defining points named by the part ids, using the matrix's translation row;
// without ids or points it becomes mode 2. Modes 2 and 3 transform the whole text, and 3 differs
// only in not marking its links for regeneration.
void TextClass::Modify(short mode, Matrix4 m, Pt3D* points)
{
    (void)points;
    if (mode == 1 && (m_numPartIds == 0 || m_numDefPts == 0)) mode = 2;
    if (mode == 1) {
        const Pt3D move(m.m[3][0], m.m[3][1], m.m[3][2]);
        for (long i = 0; i < m_numPartIds; ++i) {
            const long id = m_partIds[i].id;
            if (id >= 0 && id < m_numDefPts) m_defPts[id] = m_defPts[id] + move;
        }
    } else if (mode == 2 || mode == 3) {
        for (long i = 0; i < m_numDefPts; ++i) m_defPts[i] = m_defPts[i] * m;
        // Uses only the linear part, so that the translation does not bend the axes; a direction
        // that collapses to zero keeps its old value.
        auto direction = [&](const Pt3D& v) {
            const Pt3D d(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                         v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
            return unitOr(d, v);
        };
        const Pt3D x = direction(m_info.xAxis), y = direction(m_info.yAxis);
        m_info.xAxis = x;
        m_info.yAxis = y;
        // Taken from the new axes rather than transformed, so the three stay right-handed under a
        // mirroring matrix too.
        m_info.normal = unitOr(x ^ y, m_info.normal);
        // A screen text in an outline font gets its box axes from the view, so its transformed
        // axes would have no effect there unless it became a plane text.
        if (m.Type() == 2 && GetKind() == TEXT_KindScreen) SetKind(TEXT_KindPlane);
        if (m.Type() == 4) {
            // The uniform factor of the linear part.
            const double s = Pt3D(m.m[0][0], m.m[0][1], m.m[0][2]).length();
            if (s > 0) m_info.textData.height = static_cast<float>(m_info.textData.height * s);
        }
    }
    FreeContours();
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

// The source must be another text, since this one's long text is released before the record is
// read.
void TextClass::CopyData(const TextClass* src)
{
    if (src == nullptr) return;
    FreeContours();
    SafeFree(reinterpret_cast<long*>(m_info.longText));
    m_info = src->m_info;
    // The assignment copied the source's pointers, which the source still owns. The outlines are
    // let go and the long text is duplicated, so that neither text releases the other's memory.
    m_info.contours = nullptr;
    m_info.contourCount = 0;
    m_info.longText = copyString(src->m_info.longText != nullptr ? src->m_info.longText : "");
}

EntData* TextClass::Copy(const Matrix4& m)
{
    auto* copy = new TextClass();
    if (m_numDefPts > 0) {
        copy->AssignPts(m_defPts, m_numDefPts);
        if (!copy->AllocatedPts()) {
            delete copy;
            return nullptr;
        }
    }
    // The flags carry the kind, which Modify reads, so they are set before it. Modify also
    // regenerates, and the caller owns the result.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    GetStrPtr();
    copy->CopyData(this);
    copy->Modify(2, m, nullptr);
    return copy;
}

// Answers 1 when the height changed; the outlines are then dropped but not rebuilt, which is left
// to the caller. A ratio within 1e-8 of 1 changes nothing and answers 0.
short TextClass::ApplyInverseScale(double oldScale, double newScale)
{
    double ratio = 1;
    ENTU_CalcScaleRatio(ratio, oldScale, newScale);
    if (std::fabs(ratio - 1.0) < 1e-8) return 0;
    m_info.textData.height = static_cast<float>(m_info.textData.height * ratio);
    FreeContours();
    return 1;
}

void TextClass::Explode(qozList& list)
{
    if (GetKind() != TEXT_KindBox) return;
    Matrix4 identity;
    auto* copy = static_cast<TextClass*>(Copy(identity));
    if (copy == nullptr) return;
    // The kind changes before Regen, so the copy is built as a screen text. SetText keeps at most
    // 255 characters of the long text.
    copy->SetKind(TEXT_KindScreen);
    copy->SetText(GetStrPtr());
    copy->Regen();
    list.Add(copy);
}

short TextClass::Explode(qozList* list)
{
    if (TEXT_Hooks().textConvert == nullptr) return 0;
    return TEXT_Hooks().textConvert(this, list, 1);
}

void TEXT_ScaleHeight(double factor)
{
    // Written as a negated comparison so that a factor that is not a number is refused along with
    // zero and negative ones.
    if (thelist == nullptr || !(factor > 0)) return;
    std::vector<TextClass*> texts;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* d = e->Data();
        if (d == nullptr || !d->m_flags.shown || !d->m_flags.selected) continue;
        if (d->m_flags.type == ENT_TEXT) texts.push_back(static_cast<TextClass*>(d));
        else if (d->m_flags.type == ENT_GROUP) {
            qozList members;
            // Members of a selected group are taken by type alone; their own shown and selected
            // flags are not asked.
            GROUP_Expand(d, &members, 1, nullptr);
            for (long i = 0; i < members.Count(); ++i) {
                EntData* m = LINK_ListEntity(&members, i);
                if (m != nullptr && m->m_flags.type == ENT_TEXT) texts.push_back(static_cast<TextClass*>(m));
            }
        }
    }
    for (TextClass* t : texts) {
        // The call with 0 comes while the old height and outlines still stand, and the call with 1
        // only after the rebuild, so each draws the shape that belongs to it.
        t->DrawAllWindows(0);
        t->Info().textData.height = static_cast<float>(t->Info().textData.height * factor);
        t->FreeContours();
        t->Regen();
        t->DrawAllWindows(1);
    }
}
