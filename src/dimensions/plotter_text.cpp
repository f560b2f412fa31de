// Stick-font texts of a dimension seen through a drawing view: their cached
// glyph strokes are mirrored in the text's own plane, left to right and top
// to bottom separately, so that a view which shows the dimension plane from
// behind or upside down still shows them readable.
#include <cmath>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "entities/core/links.h"

namespace {

// The direction d carried by the matrix without its translation.
Pt3D turned(const Matrix4& m, const Pt3D& d)
{
    return Pt3D(d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0],
                d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
                d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]);
}

// Every stroke point q of the text reflected across the middle of its
// block: along its x axis with `acrossX`, along its y axis with `acrossY`.
// In the text's own frame (anchor a, unit axes X and Y) a point at x goes
// to W - x and one at y to H - y; worked with the frame's dot products, so
// that texts along the world axes come out exactly.
void mirror(TextClass& t, bool acrossX, bool acrossY)
{
    TextInfo& info = t.Info();
    const Pt3D X = DIMEN_Unit(info.xAxis), Y = DIMEN_Unit(info.yAxis);
    const Pt3D a = DIMEN_TextAnchor(&t);
    const double W = t.GetTextWidth(), H = t.GetHeight(nullptr, 1);
    t.OutlinesReshaped();
    for (int16_t c = 0; c < info.contourCount; ++c) {
        CharContours& ch = info.contours[c];
        for (int32_t k = 0; k < ch.contourCount; ++k) {
            ContourRecord& r = ch.contours[k];
            for (int32_t i = 0; i < r.pointCount; ++i) {
                Pt3D q(r.points[i].x, r.points[i].y, r.points[i].z);
                const Pt3D rel = q - a;
                if (acrossX) q = q + DIMEN_Times(X, (W - 2 * DIMEN_Dot(rel, X)));
                if (acrossY) q = q + DIMEN_Times(Y, (H - 2 * DIMEN_Dot(rel, Y)));
                r.points[i].x = static_cast<float>(q.x);
                r.points[i].y = static_cast<float>(q.y);
                r.points[i].z = static_cast<float>(q.z);
            }
        }
    }
}

}  // namespace

short DimenClass::RotatePlotterText()
{
    EntData* view = nullptr;
    if (LINK_GetPLink(Links(), LINK_AUXVIEW_VIEWDEPEND, 1, &view) == 0 || view == nullptr) return 1;
    Matrix4 m;
    if (DIMEN_Hooks().viewMatrixOf == nullptr || !DIMEN_Hooks().viewMatrixOf(view, &m)) return 1;
    for (TextClass* t : m_settings.UsedTextSlots()) {
        if (t == nullptr || !t->IsStick() || t->Info().contours == nullptr || t->Info().contourCount == 0) continue;
        // The axes are directions: the place of the view on the sheet (its
        // translation) must not decide how its texts read.
        const TextInfo& info = t->Info();
        const Pt3D v = turned(m, info.xAxis) + turned(m, info.yAxis) + turned(m, info.normal);
        if (v.x < 0 || v.y < 0) mirror(*t, v.x < 0, v.y < 0);
    }
    return 1;
}
