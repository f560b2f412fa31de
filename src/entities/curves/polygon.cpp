#include "entities/curves/polygon.h"

#include "entities/core/entity_stream.h"

int16_t gFillPoly = 0;
int16_t gFramePoly = 1;
unsigned char CurPattern = 0;

PolyClass::PolyClass()
{
    m_flags.type = ENT_POLYGON;
    m_flags.shown = 1;
    m_info.frame = static_cast<char>(gFramePoly);
    m_info.fillPattern = gFillPoly ? CurPattern : 0;
}

PolyClass::~PolyClass() { releaseFacets(); }

void PolyClass::releaseFacets()
{
    delete m_facets;
    m_facets = nullptr;
}

short PolyClass::WriteOther(FileStream file, char kind, short level) { return EntData::WriteOther(file, kind, level); }
short PolyClass::ReadOther(FileStream file, char kind) { return EntData::ReadOther(file, kind); }
void PolyClass::Undo(UndoActionType, UndoFlagType) {}
void PolyClass::CalcDisplayPts(short, double) {}
void PolyClass::Modify(short mode, Matrix4 m, Pt3D* points) { EntData::Modify(mode, m, points); }
EntData* PolyClass::Copy(const Matrix4&) { return nullptr; }
short PolyClass::EntSelect(const SelectStruct& s, double* box, SelectInfoStruct* info)
{
    return EntData::EntSelect(s, box, info);
}
short PolyClass::Regen() { return 1; }
void PolyClass::Draw(short mode) { EntData::Draw(mode); }
short PolyClass::RemoveLinks(short recordUndo, short how) { return EntData::RemoveLinks(recordUndo, how); }
Pt3D PolyClass::Normal() const
{
    Pt3D n = m_info.xAxis ^ m_info.yAxis;
    return m_info.reversed ? Pt3D(-n.x, -n.y, -n.z) : n;
}
short PolyClass::ProjectPoint(Pt3D, Pt3D*, Pt3D*, double*) { return 1; }
short PolyClass::Explode(qozList*) { return 1; }
short PolyClass::SetAxis(const Pt3D* axes)
{
    if (axes == nullptr) return 0;
    m_info.xAxis = axes[0];
    m_info.yAxis = axes[1];
    return 1;
}
RGB8 PolyClass::FillColor() const { return m_info.fillColor; }
short PolyClass::UpdateFacetPtr() { return 0; }
short PolyClass::GetDFloatPts(std::vector<Pt3D>& out)
{
    out.clear();
    return 1;
}
short PolyClass::SetLength(double length)
{
    m_info.length = length;
    return 1;
}
short PolyClass::SetWidth(double width)
{
    m_info.width = width;
    return 1;
}

void POLY_ToFacets(PolyClass*) {}
void POLY_SetFillPattern(unsigned char pattern)
{
    CurPattern = pattern;
    gFillPoly = pattern ? 1 : 0;
}
short POLY_SetFillMode(short value) { return gFillPoly = value; }
short POLY_SetFrameMode(short value) { return gFramePoly = value; }
void POLY_SetPolyRadius(PolyClass*) {}
PolyClass* POLY_CreateArb(const Pt3D*, long, short) { return nullptr; }
PolyClass* POLY_FromCurves(qozList*) { return nullptr; }
EntData* POLY_Get2DProfile() { return nullptr; }
long* SavePolyData(PolyClass*) { return nullptr; }
short RestorePolyData(EntData*, long*, long) { return 0; }
short RegenPolyCurves(PolyClass*) { return 1; }

void POLY_InstallKind()
{
    ENT_RegisterKind(ENT_POLYGON, []() -> EntData* { return new PolyClass(); });
}
