// The slope spline entity: construction, the kernel reader and the kind.
#include "entities/curves/spline.h"

#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"

SplineClass::SplineClass()
{
    m_flags.type = ENT_SPLINE;
    m_flags.shown = 1;
}

SplineClass::SplineClass(const Pt3D* pts, long count, short) : SplineClass()
{
    m_flags.SetSubType(SPLINE_AUTO_KIND);
    AssignSplineData(count, pts, static_cast<const SlopeData*>(nullptr));
    Regen();
}

void SplineClass::AssignSplineData(long m, const Pt3D* pts, const SlopeData* data)
{
    if (m < 0) return;
    if (pts != nullptr) {
        std::vector<Pt3D> all(pts, pts + m);
        all.resize(2 * m, m > 0 ? pts[m - 1] : Pt3D());
        AssignPts(all.data(), 2 * m);
    }
    m_slopes.assign(m, SlopeData{});
    if (data != nullptr) m_slopes.assign(data, data + m);
}

void SplineClass::AssignSplineData(long m, const Pt3D* pts, const Pt3D*) { AssignSplineData(m, pts, static_cast<const SlopeData*>(nullptr)); }
Pt3D SplineClass::GetControlSlope(long i) const { return GetPts(ThroughCount() + i); }
long SplineClass::FreeSlopes() { for (SlopeData& s : m_slopes) s.kind = SLOPE_AUTO; return GetNumDefPts(); }
short SplineClass::Normal(Pt3D*) { return 0; }
void SplineClass::CalcAutoSlopes() {}
long SplineClass::CalcBezierPts(short mode, const SlopeData*) { return mode; }
Pt3D SplineClass::GetCircleSlope(short, const Pt3D*, const Pt3D*, const Pt3D*) const { return Pt3D(); }
void SplineClass::globalToLocal(double t, double* u, short* segment) { CurveClass::globalToLocal(t, u, segment); }
short SplineClass::OldCalcOnePoint(short, double, Pt3D*, Pt3D*) { return 1; }
void SplineClass::SegmentControls(long, Pt3D*) const {}
void SplineClass::AddOnePoint(const Pt3D*) {}
void SplineClass::RemovePoint(Pt3D) {}
short SplineClass::TrimCurve(const Pt3D&, short) { return 0; }
void SplineClass::EntBreak(short mode, double t, const Pt3D& at) { CurveClass::EntBreak(mode, t, at); }
CurveClass* SplineClass::ProjectCurve(const Pt3D& p, const Pt3D& d, short mode) { return CurveClass::ProjectCurve(p, d, mode); }
short SplineClass::WriteOther(FileStream file, char kind, short level) { return CurveClass::WriteOther(file, kind, level); }
short SplineClass::ReadOther(FileStream file, char kind) { return CurveClass::ReadOther(file, kind); }
void SplineClass::Undo(UndoActionType action, UndoFlagType flag) { CurveClass::Undo(action, flag); }
void SplineClass::Modify(short mode, Matrix4 m, Pt3D* points) { CurveClass::Modify(mode, m, points); }
EntData* SplineClass::Copy(const Matrix4& m) { return CurveClass::Copy(m); }
short SplineClass::EntSelect(const SelectStruct& s, double* box, SelectInfoStruct* info) { return CurveClass::EntSelect(s, box, info); }
short SplineClass::Regen() { return CurveClass::Regen(); }
void SplineClass::Draw(short mode) { CurveClass::Draw(mode); }

void SPLINE_InstallKind()
{
    ENT_RegisterKind(ENT_SPLINE, []() -> EntData* { return new SplineClass(); });
    KERNEL_CurveReaders().slopeSplineForm = [](EntData* e, KernelSlopeSplineForm* form) {
        if (e == nullptr || e->m_flags.type != ENT_SPLINE || form == nullptr) return false;
        auto* s = static_cast<SplineClass*>(e);
        const long m = s->ThroughCount();
        form->points.clear();
        form->slopes.clear();
        form->magnitudes.clear();
        for (long i = 0; i < m; i++) {
            form->points.push_back(s->GetPts(i));
            form->slopes.push_back(s->GetControlSlope(i));
            form->magnitudes.push_back(static_cast<size_t>(i) < s->Slopes().size() ? s->Slopes()[i].magnitude : 1.0);
        }
        return true;
    };
}
