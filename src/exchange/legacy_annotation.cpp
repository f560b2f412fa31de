// Legacy drawing texts and dimensions into entities.
#include "exchange/legacy_annotation.h"

#include <cmath>
#include <string>

#include "annotation/text.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "platform/fonts.h"

namespace {

// Turns the text and dimension records of a legacy drawing into entities and hands each to
// SARNIX_SetEntityValues, which gives it the record header's attributes and lists it at the given
// depth. A text record is walked line by line with a running height, so a line's place depends on
// those before it. The dimension converters share one course: check the points, create the
// dimension, set sub type, points and axes, apply the common settings, regenerate, register. Their
// checks come before the creation, so a rejected record leaves nothing to free.
constexpr uint16_t kCharacterStyle = 0x300;
constexpr double kLargestHeight = 2147483647.0;
constexpr double kShortestVector = 1e-14;
constexpr double kUprightSlack = 3.6e-5;
constexpr double kIntersectTolerance = 1e-4;

Pt3D pt(const double* p) { return Pt3D(p[0], p[1], p[2]); }

// The character style of a line: that of its first run that has one.
const SarnixStyle* characterStyle(const _textObj::Line& line)
{
    // Runs without a style or with one of another kind are passed over; null tells the caller that
    // the line gives neither font nor height.
    for (const _textObj::Run& run : line.runs)
        if (run.style != nullptr && run.style->kind == kCharacterStyle) return run.style;
    return nullptr;
}

enum class Alignment { Left, Right, Centre };

Alignment alignmentOf(const SarnixStyle* paragraph)
{
    if (paragraph == nullptr) return Alignment::Left;
    if (paragraph->paragraph == 1) return Alignment::Right;
    if (paragraph->paragraph == 2) return Alignment::Centre;
    return Alignment::Left;
}

// A style's height, or the fallback where the file gives none that can be
// used.
double usableHeight(double h, double fallback)
{
    // The isfinite test catches NaN, for which both comparisons are false; a height of 0 passes as
    // usable.
    return (h < 0 || h > kLargestHeight || !std::isfinite(h)) ? fallback : h;
}

// The settings every dimension record carries.
void commonSettings(DimenClass* dim, const dimen& d, const SarnixDimFormat& format)
{
    dim->TolLower(d.lower);
    dim->TolUpper(d.upper);
    dim->DimNumDecimals(d.decimals);
    dim->TolNumDecimals(format.tolDecimals);
    dim->ArrowType(d.arrowKind);
    dim->ArrowHeight(format.arrowHeight, 1);
    dim->ArrowWidth(format.arrowWidth, 1);
    // The bits of zeros are independent: 5 (1 + 4) shows leading zeros on both the value and its
    // tolerance, and trailing zeros on neither.
    dim->DimLeadingZeros((format.zeros & 1) != 0 ? 1 : 0);
    dim->DimTrailingZeros((format.zeros & 2) != 0 ? 1 : 0);
    dim->TolLeadingZeros((format.zeros & 4) != 0 ? 1 : 0);
    dim->TolTrailingZeros((format.zeros & 8) != 0 ? 1 : 0);
    if (d.hasText && !d.textBody.lines.empty() && !d.textBody.lines.front().runs.empty()) {
        const SarnixStyle* style = d.textBody.lines.front().runs.front().style;
        if (style != nullptr) {
            if (style->height > 0 && std::isfinite(style->height)) dim->TextHeight(style->height, 1);
            if (style->fontId > 0) dim->SetFont(style->fontId);
            dim->SetStyle(style->raw);
        }
    }
    // The first '#' splits the text: "R#mm" gives prefix "R" and suffix "mm", and a text without
    // '#' becomes the prefix as a whole.
    const size_t mark = d.text.find('#');
    const std::string before = d.text.substr(0, mark);
    const std::string after = mark == std::string::npos ? std::string() : d.text.substr(mark + 1);
    if (!before.empty()) dim->SetTextStr(DIMEN_ItemPrefix, before.c_str());
    if (!after.empty()) dim->SetTextStr(DIMEN_ItemSuffix, after.c_str());
    dim->TextPlacement(format.placement == 1 ? 3 : format.placement == 2 ? 4 : 1);
    static const short kTolerance[9] = {1, 2, 13, 5, 6, 7, 8, 3, 4};
    // Kinds up to 8 are looked up, so 2 becomes 13 and 7 becomes 3; a larger one gets type 1
    // instead of reading past the table.
    dim->ToleranceType(d.tolKind <= 8 ? kTolerance[d.tolKind] : 1);
}

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

Pt3D SARNIX_Rescaled(const Pt3D& v, double length)
{
    // (3, 4, 0) at length 10 has l = 5 and k = 2, giving (6, 8, 0). The limit keeps the division
    // away from zero.
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (l < kShortestVector) return v;
    const double k = length / l;
    return Pt3D(v.x * k, v.y * k, v.z * k);
}

void SARNIX_ConvertText(SarnixReadContext& ctx, const _textObj& r, int depth)
{
    const double* t = r.placement;
    // The placement is three rows of four numbers; the axes X, Y, N and the origin are its
    // columns.
    const Pt3D X(t[0], t[4], t[8]), Y(t[1], t[5], t[9]), N(t[2], t[6], t[10]), O(t[3], t[7], t[11]);
    const double width = double(r.width);
    // s is the height used up so far, fallback the height for lines whose own is unusable. With
    // heights 5 and -1 the first line sets fallback to 5, and the two lie 5 and 10 below the
    // origin.
    double s = 0, fallback = 1.0;
    for (const _textObj::Line& line : r.lines) {
        const SarnixStyle* character = characterStyle(line);
        if (line.characters.empty() || line.characters[0] == 0) {
            // An empty line still takes its room.
            if (character != nullptr) s += usableHeight(character->height, fallback);
            continue;
        }
        TextClass* text = nullptr;
        if (kx_Text(pt(r.position), &text) != 0 || text == nullptr) continue;
        kx_strText(line.characters.c_str(), text);
        if (character != nullptr) {
            if (character->fontId > 0) text->SetTextType(character->fontId);
            const double h = usableHeight(character->height, fallback);
            kx_heightText(h, text);
            if (s == 0) fallback = h;
            s += h;
            // Every line steps down by its height from the origin; a line
            // without a paragraph style lies as a left-aligned one does.
            Pt3D P = O - SARNIX_Rescaled(Y, s);
            const Alignment a = alignmentOf(line.style);
            if (a != Alignment::Left) {
                // The width is measured after string, font and height are set, since it depends on
                // them. In a width of 100 a text of 30 moves by 70 when aligned right and by 35
                // when centred; one of 120 aligned right gets -20, which moves it back against X.
                const double w = text->GetTextWidth();
                P = P + SARNIX_Rescaled(X, a == Alignment::Right ? width - w : width / 2 - w / 2);
            }
            kx_Text(P, text);
            kx_styleText(character->raw, text);
        }
        Pt3D a1, a2;
        GEOMU_AxisFromNormal(N, &a1, &a2);
        const double angle = V3_3PtAngle(a1, Pt3D(0, 0, 0), X, N);
        kx_angleText(angle, text);
        if (angle > -kUprightSlack && angle < kUprightSlack && text->IsTrueType() == 0)
            text->SetTextType(SYS_GetTrueTypeFont());
        text->Regen();
        SARNIX_SetEntityValues(ctx, text, r.hdr, depth);
    }
}

void SARNIX_ConvertLinearDim(SarnixReadContext& ctx, const ldimen& r, int depth)
{
    const Pt3D direction = pt(r.more[0]);
    unsigned char kind = 0;
    bool ordinate = false;
    // A kind left at 0 makes no dimension, as for word 3. Words 4 and 5 test x first, so a
    // direction of (1, 1, 0) counts as horizontal or as an x ordinate.
    switch (r.word) {
    case 0: kind = DIMKIND_Vertical; break;
    case 1: kind = DIMKIND_Horizontal; break;
    case 2: kind = DIMKIND_Parallel; break;
    case 4: kind = direction.x != 0 ? DIMKIND_Horizontal : direction.y != 0 ? DIMKIND_Vertical : 0; break;
    case 5:
        kind = direction.x != 0 ? DIMKIND_OrdinateX : direction.y != 0 ? DIMKIND_OrdinateY : 0;
        ordinate = true;
        break;
    default: break;
    }
    const Pt3D points[3] = {pt(r.points[0]), pt(r.points[1]), pt(r.points[2])};
    if (kind == 0 || !finite(points[0]) || !finite(points[1]) || !finite(points[2])) return;
    DimenClass* dim = ordinate ? static_cast<DimenClass*>(new OrdinateDim(&gDimenData)) : new HVPDim(&gDimenData);
    dim->m_flags.SetSubType(kind);
    dim->AssignPts(points, 3);
    dim->SetAxis(pt(r.more[1]), pt(r.more[2]));
    commonSettings(dim, r.dim, r.format);
    if (r.word == 4) {
        dim->WitnessStart((r.witness & 1) != 0 ? 1 : 0);
        dim->WitnessEnd((r.witness & 2) != 0 ? 1 : 0);
        dim->WitnessGap(r.gap, 1);
        dim->WitnessOver(r.overshoot, 1);
        dim->DimLineInside(r.value);
    }
    if (!ordinate) DIMEN_UpdateFirstOffset(dim);
    dim->Regen();
    SARNIX_SetEntityValues(ctx, dim, r.dim.hdr, depth);
}

void SARNIX_ConvertRadialDim(SarnixReadContext& ctx, const rdimen& r, int depth)
{
    const Pt3D points[3] = {pt(r.points[0]), pt(r.points[1]), pt(r.points[2])};
    if (!finite(points[0]) || !finite(points[1]) || !finite(points[2])) return;
    auto* dim = new RadialDimen(&gDimenData);
    dim->m_flags.SetSubType(uint8_t(DIMKIND_RadiusOut + (r.kind & 3)));
    dim->AssignPts(points, 3);
    const Pt3D normal = pt(r.axes[0]), x = pt(r.axes[1]);
    // The second axis is the normal crossed with x: (0, 0, 1) and (1, 0, 0) give (0, 1, 0).
    dim->SetAxis(x, normal ^ x);
    commonSettings(dim, r.dim, r.format);
    dim->Regen();
    SARNIX_SetEntityValues(ctx, dim, r.dim.hdr, depth);
}

void SARNIX_ConvertAngularDim(SarnixReadContext& ctx, const adimen& r, int depth)
{
    Pt3D q[8];
    for (int i = 0; i < 8; ++i) {
        q[i] = pt(r.vertices[i]);
        if (!finite(q[i])) return;
    }
    // The points go in pairs: p[0] to p[1] is one side and p[2] to p[3] the other, both starting
    // at q[5]; q[0] fills the last two places.
    Pt3D p[6] = {q[5], q[1], q[5], q[2], q[0], q[0]};
    Pt3D vertex;
    double params[2] = {0, 0};
    // The lines must meet: parallel ones give no angle, whatever the
    // tolerance of the plane intersection allows.
    auto meet = [&] {
        const Pt3D d1 = p[1] - p[0], d2 = p[3] - p[2];
        const double l1 = d1.length(), l2 = d2.length();
        // The cross product's length is l1 * l2 times the sine of the angle, so the limit is a
        // sine of 1e-4, about 0.006 degrees, whatever the lengths. Sides pointing opposite ways
        // fail too.
        if (l1 <= 0 || l2 <= 0 || (d1 ^ d2).length() < kIntersectTolerance * l1 * l2) return false;
        Pt3D seg[4] = {p[0], p[1], p[2], p[3]};
        return V3Intersect(seg, &vertex, params, 0, 1) == 1;
    };
    if (!meet()) {
        // The second try takes q[3] and q[4] as far ends; meet refers to p itself, so it sees the
        // change.
        p[1] = q[3];
        p[3] = q[4];
        if (!meet()) return;
    }
    // The sides are swapped as whole pairs, so that the angle from the first to the second about
    // q[6] does not exceed 180: 270 becomes 90.
    if (V3_3PtAngle(p[1], vertex, p[3], q[6]) > 180.0) {
        std::swap(p[0], p[2]);
        std::swap(p[1], p[3]);
    }
    auto* dim = new AngularDimen(&gDimenData);
    dim->m_flags.SetSubType(DIMKIND_Angular);
    dim->AssignPts(p, 6);
    dim->SetAxis(q[7], q[6] ^ q[7]);
    commonSettings(dim, r.dim, r.format);
    dim->Regen();
    SARNIX_SetEntityValues(ctx, dim, r.dim.hdr, depth);
}
