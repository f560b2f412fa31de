// The text placing and other-unit texts of the measuring dimension kinds.
#include "dimensions/dimension_layout.h"

#include "annotation/text.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "dimensions/dimension_text.h"

// Places affix and dual texts around the value of a measuring dimension. Text corners and the box
// of all texts are measured first, and anchors are derived from them, so content, height and angle
// must be set before a text is measured. The helpers accept a null text where a slot may be empty,
// giving zero points or doing nothing.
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
    // Zeroed first, so a null text yields a defined box and DIMEN_TextWidth returns 0 for it.
    for (int k = 0; k < 5; ++k) five[k] = Pt3D(0, 0, 0);
    if (text == nullptr) return;
    text->GetCornerPoints(0, DIMEN_TextAnchor(text), five);
}

double DIMEN_TextWidth(TextClass* text)
{
    Pt3D c[5];
    DIMEN_TextCorners(text, c);
    // Measured between the lower corners, which holds for a turned text as well.
    return (c[3] - c[0]).length();
}

bool DIMEN_Box(DimenClass& dim, unsigned flags, Pt3D* five)
{
    if (dim.GetCornerPoints(flags, five) != 0) return true;
    for (int k = 0; k < 5; ++k) five[k] = Pt3D(0, 0, 0);
    return false;
}

bool DIMEN_PickedWhole(const DimenClass& dim)
{
    // Picking every definition point singly equals picking the whole; the first test keeps a
    // dimension with no points from matching 0 to 0.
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
    // Flags 3 keep prefix and suffix out of the box, so an affix is not placed relative to itself.
    // K and v are also results for the caller.
    DIMEN_Box(dim, 3, K);
    DIMEN_TextCorners(dim.GetTextPtr(DIMEN_ItemValue), v);
    if (dim.ToleranceType() == 5)
        return (after ? DIMEN_Mid(K[2], K[3]) : DIMEN_Mid(K[0], K[1])) + (v[0] - v[1]) * (0.5 * height);
    Pt3D P;
    // Elsewhere the box's side is projected on the value's baseline, so the affix shares that
    // baseline even when deviations make the box taller.
    V3ProjPtToLine(after ? K[3] : K[0], v[0], v[3], &P);
    return P;
}

void DIMEN_PlaceSuffix(DimenClass& dim, TextClass* suffix, const TextClass* value, Pt3D* K, Pt3D* v)
{
    DIMEN_SetTextAnchor(suffix, DIMEN_AffixPoint(dim, true, suffix->GetHeight(nullptr, 1), K, v));
    suffix->SetAngle(value->GetAngle());
    suffix->Refresh();
}

DIMEN_ToleranceTexts DIMEN_GetToleranceTexts(DimenClass& dim)
{
    return {dim.GetTextPtr(DIMEN_ItemValue), dim.GetTextPtr(DIMEN_ItemUpper), dim.GetTextPtr(DIMEN_ItemLower)};
}

TextClass* DIMEN_PlaceDualBelow(DimenClass& dim, const char* value)
{
    TextClass* first = dim.GetTextPtr(DIMEN_ItemValue);
    if (first == nullptr) return nullptr;
    // A blank is enough to get the slot; the bracketed value follows once the angle is set.
    TextClass* dual = dim.SetTextStr(DIMEN_ItemDual, " ");
    if (dual == nullptr) return nullptr;
    dual->SetAngle(first->GetAngle());
    DIMEN_SetItemText(dual, std::string(" [") + value + "]");
    dual->Refresh();
    Pt3D K[5];
    // Flag 16 leaves the dual text itself out of the box it is placed under.
    DIMEN_Box(dim, 16, K);
    const double h7 = dual->GetHeight(nullptr, 1), w7 = DIMEN_TextWidth(dual);
    // From the middle of the bottom edge, 1.2 text heights down and half the width back, which
    // centres it: height 2 and width 6 give 2.4 down and 3 back.
    DIMEN_SetTextAnchor(dual, DIMEN_Mid(K[0], K[3]) + (K[0] - K[1]) * (1.2 * h7) + (K[0] - K[3]) * (0.5 * w7));
    dual->Refresh();
    return dual;
}
