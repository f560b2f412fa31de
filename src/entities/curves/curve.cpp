// The curve base class.
#include "entities/curves/curve.h"

#include "base/qoz_list.h"

CurveBreakPieces EntList;

CurveClass::CurveClass() = default;

CurveClass::CurveClass(const CurveClass& other) : EntData(other), CurveRecordExtras(other), m_ids(other.m_ids) {}

CurveClass::~CurveClass()
{
    GEI_Delete(this);
    m_kernelEntity = nullptr;
    FreeRenderPrimitive();
    delete m_trimArrowDirection;
}

void CurveClass::FreeRenderPrimitive() { m_renderPrimitive = nullptr; }

void CurveClass::Undo(UndoActionType, UndoFlagType) {}

void CurveClass::SetResolution(unsigned char level)
{
    EntData::SetResolution(level);
    CalcDisplayPts(0, 0.0);
}

void CurveClass::CalcDisplayPts(short, double) {}

void CurveClass::Modify(short kind, Matrix4 m, Pt3D* points)
{
    FreeRenderPrimitive();
    EntData::Modify(kind, m, points);
}

EntData* CurveClass::Copy(const Matrix4& m) { return EntData::Copy(m); }

short CurveClass::Copy(EntData* from)
{
    const short done = EntData::Copy(from);
    m_renderPrimitive = nullptr;
    return done;
}

short CurveClass::Regen()
{
    FreeRenderPrimitive();
    return EntData::Regen();
}

short CurveClass::CalcOnePoint(short, double, Pt3D*, Pt3D*) { return 0; }
void CurveClass::EntBreak(short, double, const Pt3D&) {}
double CurveClass::GetCurveLength(double, double) { return 0; }
CurveClass* CurveClass::Offset(short, double, double, const Pt3D&, const Pt3D&) { return nullptr; }
short CurveClass::TrimCurve(const Pt3D&, short) { return 0; }
void CurveClass::globalToLocal(double, double*, short*) {}
void CurveClass::Direction(short) {}
CurveClass* CurveClass::ProjectCurve(const Pt3D&, const Pt3D&, short) { return nullptr; }
short CurveClass::TangentPoints(Pt3D, Pt3D*, short* count)
{
    if (count) *count = 0;
    return 0;
}
void CurveClass::Break(Pt3D*, long, qozList*) {}
void CurveClass::DrawCurvature(short) {}
void CurveClass::DrawDirection(short) {}
short CurveClass::WriteOtherCurve(FileStream, char, short) { return ENT_IO_DONE; }
short CurveClass::ReadOtherCurve(FileStream, char) { return ENT_IO_SKIPPED; }

bool CurveClass::IsClosed() { return false; }

void CurveClass::SetEvenDistribution(short on)
{
    if (on)
        m_flags.SetBitFlag(FLAG_EvenDistribution);
    else
        m_flags.ClrBitFlag(FLAG_EvenDistribution);
}

void CurveClass::SetTrimArrowsOn(short on, const Pt3D*) { m_trimArrowsOn = on; }
void CurveClass::_RepaintTrimArrows() {}
bool CurveClass::GetDegree(short&) { return false; }
