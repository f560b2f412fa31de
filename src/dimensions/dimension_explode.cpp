// Three services every dimension kind shares: the explosion into plain
// entities, the box around the texts, and the first offset that also
// slides a linear dimension's line.
#include <cmath>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "dimensions/linear_dimension.h"

namespace {

// The items that GetCornerPoints' flag bits leave out.
struct LeftOut {
    // Bits are tested separately and can be combined: flags 3 leave out both prefix and suffix.
    unsigned bit;
    short item;
};
constexpr LeftOut kLeftOut[] = {{0x1, DIMEN_ItemPrefix},      {0x2, DIMEN_ItemSuffix}, {0x4, DIMEN_ItemNumerator},
                                {0x8, DIMEN_ItemDenominator}, {0x10, DIMEN_ItemDual}};
// Either bit alone asks for the margin; setting both does not double it.
constexpr unsigned kMarginBits = 0x20 | 0x40;
constexpr double kDefaultMargin = 0.07;

bool leftOut(unsigned flags, short item)
{
    for (const LeftOut& row : kLeftOut)
        if ((flags & row.bit) != 0 && row.item == item) return true;
    return false;
}

// A vector of length d along u (the origin for a null u).
Pt3D along(const Pt3D& u, double d)
{
    // Pt3D's product sets the length, so u * d is d long whatever the length of u. A vector too
    // short to have a direction is caught first.
    if (u.length() < 1e-12) return Pt3D(0, 0, 0);
    return u * d;
}

}  // namespace

void DimenClass::Explode(qozList& out)
{
    const Matrix4 identity;
    for (TextClass* item : m_settings.UsedTextSlots()) {
        if (item == nullptr) continue;
        // The texts are copied, so the dimension keeps its own. A text that cannot be copied is
        // left out without stopping the explosion.
        EntData* copy = item->Copy(identity);
        if (copy == nullptr) continue;
        copy->SetOwnerKind(0);
        out.Add(copy);
    }
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    // The kind adds its own entities after the texts; a kind without an explode entry yields its
    // texts alone.
    if (ops != nullptr && ops->explode != nullptr) ops->explode(*this, out);
}

void DimenClass::ScaleValues(double factor, short firstOffset, short textHeights)
{
    DimenValues& v = m_settings;
    for (double* size : {&v.arrowHeight, &v.arrowWidth, &v.arrowLeader, &v.witnessOver, &v.witnessGap,
                         &v.textOffset, &v.nextOffset, &v.textHeight})
        *size *= factor;
    // Read and written raw, so the scaled value is the stored one. On a linear dimension with
    // three points this also slides the dimension line.
    if (firstOffset != 0) FirstOffset(factor * FirstOffset(1), 1);
    // When textHeights is 0, the height setting has been scaled but existing texts keep their
    // size.
    if (textHeights == 0) return;
    for (TextClass* item : m_settings.UsedTextSlots())
        if (item != nullptr) item->SetHeight(item->GetHeight(nullptr, 1) * factor, 1);
}

// The first text measured fixes the direction of the box; each later one is projected on its sides
// and only pushes them outward. Corners must hold five points, the fifth repeating the first. When
// no text counts, 0 is returned and corners is left untouched.
short DimenClass::GetCornerPoints(unsigned flags, Pt3D* corners)
{
    Pt3D c[5];
    bool have = false;
    double margin = 0;
    bool marginSet = false;
    for (short i = 0; i < m_settings.textSlotsInUse; ++i) {
        TextClass* t = m_settings.textItems[i];
        if (t == nullptr || leftOut(flags, i)) continue;
        if (!marginSet) {
            // Half the height of the first text not left out, taken before the check for empty
            // text, so even an empty text can supply it.
            margin = t->GetHeight(nullptr, 1) / 2;
            marginSet = true;
        }
        if (i != DIMEN_ItemValue && t->GetText()[0] == 0) continue;
        // Measured in its own plane, even when it is kept facing the screen.
        const unsigned char kind = t->GetKind();
        if (kind == TEXT_KindScreen) t->SetKind(TEXT_KindPlane);
        Pt3D tc[5];
        t->GetCornerPoints(0, t->GetPts(0), tc);
        // The kind is only changed for the measurement and must be put back before any exit from
        // this pass.
        if (kind == TEXT_KindScreen) t->SetKind(kind);
        if (!have) {
            for (int k = 0; k < 5; ++k) c[k] = tc[k];
            have = true;
            continue;
        }
        // Later texts widen the box without turning it.
        const Pt3D height = c[1] - c[0];
        for (const Pt3D& p : {tc[0], tc[3]}) {
            Pt3D foot;
            // The result is the position along the base, 0 at c[0] and 1 at c[3]. On a base from 0
            // to 4, a point at 5 gives 1.25 and moves the right side to 5; one at -1 gives -0.25
            // and moves the left side.
            const double t01 = V3ProjPtToLine(p, c[0], c[3], &foot);
            if (t01 > 1) {
                c[3] = foot;
                c[2] = c[3] + height;
            } else if (t01 < 0) {
                c[0] = foot;
                c[1] = c[0] + height;
            }
        }
        // Taken after the sideways step, so that raising the top or lowering the bottom carries
        // the new, wider side along.
        const Pt3D width = c[3] - c[0];
        for (const Pt3D& p : {tc[1], tc[0]}) {
            Pt3D foot;
            const double t01 = V3ProjPtToLine(p, c[0], c[1], &foot);
            if (t01 > 1) {
                c[1] = foot;
                c[2] = c[1] + width;
            } else if (t01 < 0) {
                c[0] = foot;
                c[3] = c[0] + width;
            }
        }
        c[4] = c[0];
    }
    if (!have) return 0;
    if ((flags & kMarginBits) != 0) {
        const double d = margin == 0 ? kDefaultMargin : margin;
        const Pt3D u = c[1] - c[0], v = c[3] - c[0];
        const Pt3D du = along(u, d), dv = along(v, d);
        // Each corner moves outward along both sides: a 4 by 2 box with a margin of 0.5 becomes 5
        // by 3.
        c[0] = c[0] - du - dv;
        c[1] = c[1] + du - dv;
        c[2] = c[2] + du + dv;
        c[3] = c[3] - du + dv;
        c[4] = c[0];
    }
    for (int k = 0; k < 5; ++k) corners[k] = c[k];
    return 1;
}

bool DimenClass::IsStickFont() const
{
    const TextClass* t = m_settings.textItems[DIMEN_ItemValue];
    return t != nullptr && Kind() != DIMKIND_GDT && t->GetTextType() == 32000;
}

void DimenClass::FirstOffset(double offset, short raw)
{
    m_settings.firstOffset = toStored(offset, raw);
    // The offset is stored for every kind, but only a linear dimension with exactly three points
    // has its line moved.
    if (!DIMEN_IsLinearKind(Kind()) || GetNumDefPts() != 3) return;
    Pt3D axis, e;
    HVP_GetExtensionAxis(this, &axis, &e);
    const Pt3D p0 = GetPts(0), p1 = GetPts(1), p2 = GetPts(2);
    Pt3D q0, q1;
    V3ProjPtToLine(p2, p0, p0 + e, &q0);
    V3ProjPtToLine(p2, p1, p1 + e, &q1);
    const double stored = m_settings.firstOffset;
    // A vector of the stored offset's length along e, reversed for a
    // negative offset.
    const Pt3D step = stored == 0 ? Pt3D(0, 0, 0) : e * stored;
    // Measures from the definition point nearer to the line along e; a tie goes to p1. With p0
    // (0,0), p1 (4,1), p2 (2,3), e (0,1) and offset 0.5, the distances are 3 and 2, so the
    // reference is (4,1.5).
    const Pt3D reference = (q0 - p0).length() < (q1 - p1).length() ? p0 + step : p1 + step;
    Pt3D moved;
    // Projecting on the line through p2 moves it along e only and keeps its sideways position; in
    // the example it lands on (2,1.5).
    V3ProjPtToLine(reference, p2, p2 + e, &moved);
    SetPts(2, moved);
}
