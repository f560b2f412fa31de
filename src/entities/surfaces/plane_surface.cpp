// The plane surface: construction, its record in the native document
// (versions 1 to 5, each group written field by field), undo of its
// parameter block and its transformed copy.
#include "entities/surfaces/plane_surface.h"

#include <cstring>

#include "base/assertion.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "base/units.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/read_checks.h"
#include "entities/curves/curve_support.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {

const char* const kSource = "plane_surface.cpp";

// The record's groups: version 1 holds the first; each later version adds
// one, and the reader reads those its version holds.
constexpr short kNewestVersion = 5;

short recordVersion(short level) { return curves::FileAge(level) >= 9 ? kNewestVersion : 1; }

// The scratch copy that undo hands to the undo list (which copies it).
SurfStruct scratchBlock;

}  // namespace

SurfClass* SURF_CastPlane(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.type != ENT_SURFACE) return nullptr;
    return dynamic_cast<SurfClass*>(entity);
}

SurfClass::SurfClass()
{
    m_flags.type = ENT_SURFACE;
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
    m_transparent = 1;
    // The fit tolerance is given in the unit of the preferences.
    m_plane.fitTolerance = UNIT_ConvertFrom(0.001, -1);
}

SurfClass::~SurfClass()
{
    GEI_FreeGEPtr(static_cast<char*>(m_kernelGeom));
    m_kernelGeom = nullptr;
    if (m_plane.facets != nullptr) SafeFree(static_cast<long*>(m_plane.facets));
    m_plane.facets = nullptr;
}

short SurfClass::WriteOther(FileStream file, char kind, short level)
{
    const long position = FILEIO_GetDataPos(file, kind);
    const short version = recordVersion(level);
    const SurfStruct& p = m_plane;
    FILEIO_write_short(file, kind, version);
    p.planeNormal.Write(file, kind);
    for (int i = 0; i < 4; ++i) FILEIO_write_short(file, kind, 0);
    for (double d : {p.revolveStart, p.revolveEnd, p.fitTolerance}) FILEIO_write_double(file, kind, d);
    FILEIO_write_char(file, kind, static_cast<char>(p.clipOn));
    if (version >= 2)
        for (int32_t v : {p.hotHandle, p.clipSlot, p.sizeMode}) FILEIO_write_int(file, kind, v);
    if (version >= 3) {
        FILEIO_write_int(file, kind, p.sectionColorMode);
        RGB8_Write(p.sectionColor, file, kind);
    }
    if (version >= 4) {
        FILEIO_write_double(file, kind, p.angleAboutX);
        FILEIO_write_double(file, kind, p.angleAboutY);
        for (const Pt3D* v : {&p.planeXAxis, &p.planeYAxis, &p.homeNormal, &p.homeXAxis, &p.homeYAxis})
            v->Write(file, kind);
    }
    if (version >= 5) FILEIO_write_bool(file, kind, p.clipSelectedOnly);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short SurfClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Plane", kSource, 1, kNewestVersion, &version)) {
        // A plane is transparent whatever the document held, also when its
        // record is passed over.
        m_transparent = 1;
        return status;
    }
    // Read into a copy: a record cut short leaves the plane as it was.
    SurfStruct p = m_plane;
    p.planeNormal.Read(file, kind);
    for (int i = 0; i < 4; ++i) FILEIO_read_short(file, kind);
    for (double* d : {&p.revolveStart, &p.revolveEnd, &p.fitTolerance}) *d = FILEIO_read_double(file, kind);
    p.clipOn = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    if (version >= 2)
        for (int32_t* v : {&p.hotHandle, &p.clipSlot, &p.sizeMode}) *v = FILEIO_read_int(file, kind);
    if (version >= 3) {
        p.sectionColorMode = FILEIO_read_int(file, kind);
        RGB8_Read(p.sectionColor, file, kind);
    }
    if (version >= 4) {
        p.angleAboutX = FILEIO_read_double(file, kind);
        p.angleAboutY = FILEIO_read_double(file, kind);
        for (Pt3D* v : {&p.planeXAxis, &p.planeYAxis, &p.homeNormal, &p.homeXAxis, &p.homeYAxis}) v->Read(file, kind);
    }
    if (version >= 5) p.clipSelectedOnly = FILEIO_read_bool(file, kind);
    m_transparent = 1;
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("Plane: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // Values outside their ranges come only from damaged files: the
    // defaults stand in for them.
    if (p.sizeMode < 0 || p.sizeMode > 5) p.sizeMode = 0;
    if (p.clipSlot < -1 || p.clipSlot > 5) p.clipSlot = -1;
    if (p.hotHandle < -1 || p.hotHandle > 8) p.hotHandle = -1;
    if (p.sectionColorMode < 0) p.sectionColorMode = 2;
    p.facetCount = 0;
    p.facets = m_plane.facets;
    m_plane = p;
    // A sized record may hold more than this version knows.
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}

short RestoreSurfData(EntData* entity, long* block, long size)
{
    if (ASurfClass* surface = SURF_Cast(entity)) return RestoreASurfData(surface, block, size);
    SurfClass* plane = SURF_CastPlane(entity);
    if (plane == nullptr || block == nullptr || size < static_cast<long>(sizeof(SurfStruct))) return 0;
    SurfStruct& p = plane->Plane();
    void* facets = p.facets;
    std::memcpy(static_cast<void*>(&p), block, sizeof(SurfStruct));
    if (facets != nullptr) SafeFree(static_cast<long*>(facets));
    p.facetCount = 0;
    p.facets = nullptr;
    LINK_SetRegenDue(1, entity);
    return 1;
}

void SurfClass::Undo(UndoActionType action, UndoFlagType flag)
{
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed("cad_entities/surfaces/surf", 153,
                            "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    if (action == 6) {
        // The plane's block goes first, then the points.
        scratchBlock = m_plane;
        scratchBlock.facetCount = 0;
        scratchBlock.facets = nullptr;
        if (const EntHooks& h = ENT_Hooks(); h.undoSaveMiscData != nullptr)
            h.undoSaveMiscData(this, reinterpret_cast<long*>(&scratchBlock), static_cast<long>(sizeof scratchBlock),
                               &RestoreSurfData, nullptr);
    }
    // The one-flag record leaves the surface's flags as they are.
    ENTU_RecordUndo(this, action, flag, false);
}

void SurfClass::CalcDisplayPts(short, double)
{
    // Planes and sketch planes draw from their defining points; the legacy
    // spline kinds have no body to evaluate.
    if (m_flags.subType != PSURF_PLANE && m_flags.subType != PSURF_SKETCH) m_numDisplayPts = 0;
}

EntData* SurfClass::Copy(const Matrix4& m)
{
    if (m_flags.subType != PSURF_PLANE && m_flags.subType != PSURF_SKETCH) return nullptr;
    auto* copy = new (std::nothrow) SurfClass();
    if (copy == nullptr) return nullptr;
    const long n = GetNumDefPts();
    copy->AssignPts(m_defPts, n);
    if (n > 0 && !copy->AllocatedPts()) {
        delete copy;
        return nullptr;
    }
    SurfStruct& p = copy->m_plane;
    p = m_plane;
    p.facetCount = 0;
    p.facets = nullptr;
    if (n > 0) MAT_MultPts(n, copy->AccessPts(0), m);
    Pt3D vectors[6] = {p.homeXAxis, p.homeYAxis, p.homeNormal, p.planeXAxis, p.planeYAxis, p.planeNormal};
    MAT_MultNormals(6, vectors, m);
    p.homeXAxis = vectors[0], p.homeYAxis = vectors[1], p.homeNormal = vectors[2];
    p.planeXAxis = vectors[3], p.planeYAxis = vectors[4], p.planeNormal = vectors[5];
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->Regen();
    copy->m_transparent = m_transparent;
    return copy;
}
