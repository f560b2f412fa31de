// The pieces every dimension kind's layout, drawing and explosion share.
#include "dimensions/dimension_layout.h"

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "dimensions/dimension_text.h"
#include "display/arrowheads.h"
#include "display/line_drawing.h"
#include "entities/core/links.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"

namespace {

DimenDrawing gDrawing{DSP_DrawLine, DSP_DrawArrow2};

// Samples per resolution; the resolutions outside the table take 50. Four
// takes more than five, the finest setting: the counts are kept as
// documents have always been drawn with them.
struct ResolutionSamples {
    short resolution;
    short samples;
};
constexpr ResolutionSamples kSamples[] = {{1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}};
constexpr short kOtherSamples = 50;

}  // namespace

DimenDrawing& DIMEN_Drawing() { return gDrawing; }

void DIMEN_ResetDrawing() { gDrawing = DimenDrawing{DSP_DrawLine, DSP_DrawArrow2}; }

short DIMEN_ResolutionSamples(short resolution)
{
    for (const ResolutionSamples& row : kSamples)
        if (row.resolution == resolution) return row.samples;
    return kOtherSamples;
}

void DIMEN_DrawSegment(DimenClass& dim, const Pt3D& a, const Pt3D& b)
{
    Pt3D copy[2] = {a, b};
    gDrawing.line(2, copy, &dim.m_flags.pen, 2);
}

void DIMEN_DrawPolyline(DimenClass& dim, const Pt3D* points, long n)
{
    if (n < 2) return;
    Pt3D* copy = ENT_ScratchPoints(n);
    for (long i = 0; i < n; ++i) copy[i] = points[i];
    gDrawing.line(n, copy, &dim.m_flags.pen, 2);
}

void DIMEN_DrawArrow(DimenClass& dim, const Pt3D& tip, const Pt3D& tail, short mode)
{
    const DimenStruct& s = dim.Settings();
    gDrawing.arrow(tip, tail, s.normal, s.arrowWidth, s.arrowHeight, s.arrowType, mode < 0 ? -mode : mode);
}

Pt3D DIMEN_TextAnchor(const TextClass* text)
{
    return text != nullptr && text->GetNumDefPts() > 0 ? text->GetPts(0) : Pt3D(0, 0, 0);
}

void DIMEN_SetTextAnchor(TextClass* text, const Pt3D& anchor)
{
    if (text == nullptr) return;
    if (text->GetNumDefPts() > 0) text->SetPts(0, anchor);
    else text->AssignPts(&anchor, 1);
}

void DIMEN_TextCorners(TextClass* text, Pt3D* five)
{
    for (int k = 0; k < 5; ++k) five[k] = Pt3D(0, 0, 0);
    if (text == nullptr) return;
    text->GetCornerPoints(0, DIMEN_TextAnchor(text), five);
}

double DIMEN_TextWidth(TextClass* text)
{
    Pt3D c[5];
    DIMEN_TextCorners(text, c);
    return (c[3] - c[0]).length();
}

bool DIMEN_Box(DimenClass& dim, unsigned flags, Pt3D* five)
{
    if (dim.GetCornerPoints(flags, five) != 0) return true;
    for (int k = 0; k < 5; ++k) five[k] = Pt3D(0, 0, 0);
    return false;
}

EntData* DIMEN_FirstParent(const DimenClass& dim, short linkKind)
{
    EntData* parent = nullptr;
    if (dim.Links() == nullptr) return nullptr;
    if (LINK_GetPLink(dim.Links(), linkKind, 1, &parent) == 0) return nullptr;
    return parent;
}

CurveClass* DIMEN_AsCurve(EntData* e)
{
    return e != nullptr && e->ClassType() == static_cast<EntType>(1) ? dynamic_cast<CurveClass*>(e) : nullptr;
}

namespace {

LineClass* addLine(DimenClass& dim, qozList& out, LineClass* line)
{
    ENTU_CopyLayerFonts(&dim, line);
    out.Add(line);
    return line;
}

}  // namespace

LineClass* DIMEN_AddExplodedLine(DimenClass& dim, qozList& out, const Pt3D& a, const Pt3D& b, bool arrowed)
{
    LineClass* line = addLine(dim, out, new LineClass(a, b));
    if (arrowed) {
        const DimenStruct& s = dim.Settings();
        kxLineFont& pen = line->m_flags.pen;
        pen.SetArrowStart(static_cast<unsigned char>(s.arrowType));
        pen.ShowArrowStart(1);
        pen.SetArrowLength(static_cast<float>(s.arrowWidth));
        pen.SetArrowWidth(static_cast<float>(s.arrowHeight));
    }
    return line;
}

LineClass* DIMEN_AddExplodedPolyline(DimenClass& dim, qozList& out, const Pt3D* points, long n)
{
    Pt3D* copy = ENT_ScratchPoints(n);
    for (long i = 0; i < n; ++i) copy[i] = points[i];
    return addLine(dim, out, new LineClass(copy, n));
}

void DIMEN_TransformWhole(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const long n = dim.GetNumDefPts();
    if (n > 0 && dim.AccessPts(0) != nullptr) MAT_MultPts(n, dim.AccessPts(0), m);
    DimenStruct& s = dim.Settings();
    Pt3D axes[3] = {s.normal, s.xAxis, s.yAxis};
    MAT_MultNormals(3, axes, m);
    s.normal = axes[0];
    s.xAxis = axes[1];
    s.yAxis = axes[2];
    for (TextClass* t : s.textItems)
        if (t != nullptr) t->Modify(mode, m, points);
}

bool DIMEN_PickedWhole(const DimenClass& dim)
{
    return (dim.SelectPIdCount() > 0 && dim.SelectPIdCount() == dim.GetNumDefPts()) ||
           dim.m_flags.ChkBitFlag(FLAG_SelectedWhole, 0) != 0;
}

void DIMEN_OtherUnitValue(DimenClass& dim, char* out)
{
    constexpr short kInches = 1, kMillimetres = 4;
    const short units = UNIT_IsMetric(dim.GetDisplayUnits(1)) ? kInches : kMillimetres;
    DIMEN_ValueToString(units, 0, dim.GetDimValue(), 1, dim.DimNumDecimals(), out, dim.DimLeadingZeros(),
                        dim.DimTrailingZeros());
}

void DIMEN_SetItemText(TextClass* text, const std::string& s)
{
    if (text == nullptr) return;
    text->SetText(s.substr(0, DIMEN_ItemChars).c_str());
}

Pt3D DIMEN_AffixPoint(DimenClass& dim, bool after, double height, Pt3D* K, Pt3D* v)
{
    DIMEN_Box(dim, 3, K);
    DIMEN_TextCorners(dim.GetTextPtr(DIMEN_ItemValue), v);
    if (dim.ToleranceType() == 5)
        return (after ? DIMEN_Mid(K[2], K[3]) : DIMEN_Mid(K[0], K[1])) + (v[0] - v[1]) * (0.5 * height);
    Pt3D P;
    V3ProjPtToLine(after ? K[3] : K[0], v[0], v[3], &P);
    return P;
}

TextClass* DIMEN_PlaceDualBelow(DimenClass& dim, const char* value)
{
    TextClass* first = dim.GetTextPtr(DIMEN_ItemValue);
    if (first == nullptr) return nullptr;
    TextClass* dual = dim.SetTextStr(DIMEN_ItemDual, " ");
    if (dual == nullptr) return nullptr;
    dual->SetAngle(first->GetAngle());
    DIMEN_SetItemText(dual, std::string(" [") + value + "]");
    dual->Regen();
    Pt3D K[5];
    DIMEN_Box(dim, 16, K);
    const double h7 = dual->GetHeight(nullptr, 1), w7 = DIMEN_TextWidth(dual);
    DIMEN_SetTextAnchor(dual, DIMEN_Mid(K[0], K[3]) + (K[0] - K[1]) * (1.2 * h7) + (K[0] - K[3]) * (0.5 * w7));
    dual->Regen();
    return dual;
}
