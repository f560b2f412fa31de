// The linear dimensions' basic operations.
#include "dimensions/linear_dimension.h"

#include <cmath>

#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/pen.h"
#include "entities/curves/line.h"

namespace {

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Pt3D unit(Pt3D v)
{
    v.normalize();
    return v;
}

Pt3D negated(const Pt3D& v) { return Pt3D(-v.x, -v.y, -v.z); }

Pt3D measuredPoint(const DimenClass& d, long i) { return d.GetNumDefPts() > i ? d.GetPts(i) : Pt3D(0, 0, 0); }

}  // namespace

HVPDim::HVPDim() { initLinear(); }

HVPDim::HVPDim(const DimenStruct* settings) : DimenClass(settings) { initLinear(); }

void HVPDim::initLinear()
{
    for (int i = 0; i < 4; ++i) witnessPts[i] = Pt3D(0, 0, 0);
    for (int i = 0; i < 4; ++i) leaderPts[i] = Pt3D(0, 0, 0);
    SetScaleWithText((m_settings.dimFlags & DIMFLAG_ScaleWithText) != 0 ? 1 : 0);
}

Pt3D HVPDim::StartPt() const { return measuredPoint(*this, 0); }

Pt3D HVPDim::EndPt() const { return measuredPoint(*this, 1); }

void HVP_GetExtensionAxis(DimenClass* dim, Pt3D* axis, Pt3D* extension)
{
    if (dim == nullptr || axis == nullptr || extension == nullptr) return;
    const DimenStruct& s = dim->Settings();
    const Pt3D d = unit(measuredPoint(*dim, 1) - measuredPoint(*dim, 0));
    switch (dim->Kind()) {
    case DIMKIND_Horizontal:
        *axis = s.xAxis;
        *extension = dot(d, s.xAxis) < 0 ? negated(s.yAxis) : s.yAxis;
        return;
    case DIMKIND_Vertical:
        *axis = s.yAxis;
        *extension = dot(d, s.yAxis) >= 0 ? negated(s.xAxis) : s.xAxis;
        return;
    case DIMKIND_Linear:
    case DIMKIND_Parallel:
        *axis = d;
        *extension = s.normal ^ d;
        return;
    default: return;
    }
}

void DIMEN_UpdateFirstOffset(HVPDim* dim)
{
    if (dim == nullptr || dim->GetNumDefPts() != 3) return;
    Pt3D axis, e;
    HVP_GetExtensionAxis(dim, &axis, &e);
    const Pt3D p0 = dim->GetPts(0), p1 = dim->GetPts(1), p2 = dim->GetPts(2);
    Pt3D f0, f1;
    V3ProjPtToLine(p2, p0, p0 + e, &f0);
    V3ProjPtToLine(p2, p1, p1 + e, &f1);
    const double d0 = (f0 - p0).length(), d1 = (f1 - p1).length();
    double offset = 0;
    Pt3D v;
    if (d1 > d0) {
        offset = d0;
        v = unit(f0 - p0);
    } else {
        offset = d1;
        v = unit(f1 - p1);
    }
    if (dot(v, e) < 0) offset = -std::fabs(offset);
    // Stored as it is: the distance lies in the dimension's own space.
    dim->Settings().firstOffset = offset;
}

void HVPDim::HVPExplode(qozList& out) { HVP_ExplodeLines(*this, out); }

void HVP_ExplodeLines(DimenClass& dim, qozList& out)
{
    const DimenStruct& s = dim.Settings();
    const Pt3D* leaderPts = dim.leaderPts;
    const Pt3D* witnessPts = dim.witnessPts;
    const auto arrowKind = static_cast<unsigned char>(s.arrowType);
    auto add = [&](const Pt3D& a, const Pt3D& b) -> LineClass* {
        auto* line = new LineClass(a, b);
        ENTU_CopyLayerFonts(&dim, line);
        out.Add(line);
        return line;
    };
    kxLineFont* pen = &add(leaderPts[0], leaderPts[1])->m_flags.pen;
    pen->SetArrowStart(arrowKind);
    pen->ShowArrowStart(1);
    pen->SetArrowLength(static_cast<float>(s.arrowWidth));
    pen->SetArrowWidth(static_cast<float>(s.arrowHeight));
    pen = &add(leaderPts[2], leaderPts[3])->m_flags.pen;
    pen->SetArrowLength(static_cast<float>(s.arrowWidth));
    pen->SetArrowWidth(static_cast<float>(s.arrowHeight));
    pen->SetArrowEnd(arrowKind);
    pen->ShowArrowEnd(1);
    if (s.witnessStart != 0) add(witnessPts[0], witnessPts[1]);
    if (s.witnessEnd != 0) add(witnessPts[2], witnessPts[3]);
}
