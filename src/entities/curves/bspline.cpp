// The B-spline entity: construction, the kernel readers and the kind.
#include "entities/curves/bspline.h"

#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"

BSplClass::BSplClass()
{
    m_flags.type = ENT_BSPLINE;
    m_flags.shown = 1;
    m_flags.SetSubType(BSPL_THROUGH);
}

BSplClass::BSplClass(const Pt3D* pts, long count, unsigned char subKind) : BSplClass()
{
    m_flags.SetSubType(subKind);
    if (pts == nullptr || count <= 0) return;
    if (subKind == BSPL_VECTOR) {
        AssignPts(pts, count);
        return;
    }
    std::vector<Pt3D> all(pts, pts + count);
    all.resize(count + 2, pts[count - 1]);
    AssignPts(all.data(), count + 2);
}

BSplClass::BSplClass(short degree, const std::vector<Pt3D>& points, const std::vector<double>& weights,
                     const std::vector<double>& knots)
    : BSplClass()
{
    m_flags.SetSubType(BSPL_VECTOR);
    m_s4 = BSPL_OWN_NURBS;
    m_degree = degree;
    if (!points.empty()) AssignPts(points.data(), static_cast<long>(points.size()));
    m_weights = weights;
    m_knots = knots;
}

BSplClass::BSplClass(short degree, qozList* points, qozList* weights, qozList* knots) : BSplClass()
{
    m_flags.SetSubType(BSPL_VECTOR);
    m_s4 = BSPL_OWN_NURBS;
    m_degree = degree;
    std::vector<Pt3D> pts;
    for (long i = 0; points != nullptr && i < points->Count(); i++) pts.push_back(*static_cast<Pt3D*>(points->Data(i)));
    if (!pts.empty()) AssignPts(pts.data(), static_cast<long>(pts.size()));
    for (long i = 0; weights != nullptr && i < weights->Count(); i++)
        m_weights.push_back(*static_cast<double*>(weights->Data(i)));
    for (long i = 0; knots != nullptr && i < knots->Count(); i++)
        m_knots.push_back(*static_cast<double*>(knots->Data(i)));
}

BSplClass::~BSplClass() = default;

long BSplClass::ThroughCount() const
{
    const long n = GetNumDefPts();
    if (m_slopeStart > 0) return m_slopeStart;
    switch (m_flags.subType) {
    case BSPL_THROUGH: return n >= 2 ? n - 2 : 0;
    case BSPL_VECTOR: return n;
    default: return n / 2;
    }
}

short BSplClass::WriteOther(FileStream file, char kind, short flavour) { return CurveClass::WriteOther(file, kind, flavour); }
short BSplClass::ReadOther(FileStream file, char kind) { return CurveClass::ReadOther(file, kind); }
void BSplClass::Undo(UndoActionType action, UndoFlagType flag) { CurveClass::Undo(action, flag); }
short BSplClass::GetResolution() { return CurveClass::GetResolution(); }
void BSplClass::GetExtents(short mode, Pt3D* min, Pt3D* max) { CurveClass::GetExtents(mode, min, max); }
void BSplClass::Modify(short mode, Matrix4 m, Pt3D* points) { CurveClass::Modify(mode, m, points); }
EntData* BSplClass::Copy(const Matrix4& m) { return CurveClass::Copy(m); }
short BSplClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    return CurveClass::EntSelect(settings, box, info);
}
short BSplClass::Regen() { return CurveClass::Regen(); }
void BSplClass::Draw(short mode) { CurveClass::Draw(mode); }
void BSplClass::Direction(short mode) { CurveClass::Direction(mode); }

void BSPLINE_InstallKind()
{
    ENT_RegisterKind(ENT_BSPLINE, []() -> EntData* { return new BSplClass(); });
    KERNEL_CurveReaders().bsplineForm = [](EntData* e, KernelBSplineForm* form) {
        if (e == nullptr || e->m_flags.type != ENT_BSPLINE || form == nullptr) return false;
        auto* s = static_cast<BSplClass*>(e);
        form->subKind = s->SubKind();
        form->throughCount = s->ThroughCount();
        form->startExplicit = s->SlopeStatus(0);
        form->endExplicit = s->SlopeStatus(1);
        form->tolerance = s->Tolerance();
        form->ownNurbs = s->m_s4 == BSPL_OWN_NURBS;
        form->degree = s->m_degree;
        form->knots = s->m_knots;
        form->weights = s->m_weights;
        return true;
    };
    KERNEL_EntityMakers().newBSpline = [](short degree, const std::vector<Pt3D>& points,
                                          const std::vector<double>& weights,
                                          const std::vector<double>& knots) -> EntData* {
        auto* made = new BSplClass(degree, points, weights, knots);
        if (!made->Regen()) {
            delete made;
            return nullptr;
        }
        return made;
    };
}
