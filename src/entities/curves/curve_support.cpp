/*
 * Holds the steps the curve kinds share: undo records, opening a sized record, moving picked
 * points, writing a kernel body and ending a regeneration. A kind's own undo, read, modify and
 * regeneration methods call in here, and the work goes on to the kernel, the file routines or the
 * ENT_Hooks table, whose entries may be null and are tested before use. Nothing is kept between
 * calls; results land in the entity, block or stream passed in.
 */
#include "entities/curves/curve_support.h"

#include <cstdio>
#include <string>

#include "base/assertion.h"
#include "base/msglog.h"
#include "entities/core/group.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve.h"
#include "kernel/kernel.h"

namespace curves {

Pt3D MapVector(const Matrix4& m, const Pt3D& v)
{
    // Row 3, the translation, is left out, so a direction or half-axis is turned and scaled but
    // not shifted.
    return Pt3D(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

Pt3D PointAt(EntData* curve, double fraction)
{
    Pt3D p;
    GEI_CurveEvalPoint(curve, fraction, &p, nullptr);
    return p;
}

void RecordUndo(EntData* entity, UndoActionType action, UndoFlagType flag, const char* source, unsigned line,
                void (*classData)(EntData*))
{
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(source, line, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    // The class data goes in before the points, and for action 6 alone; other actions skip the
    // callback even when one is given.
    if (action == 6 && classData != nullptr) classData(entity);
    ENTU_RecordUndo(entity, action, flag);
}

void SaveClassData(EntData* entity, const void* block, long size, UndoMiscRestore restore)
{
    const EntHooks& h = ENT_Hooks();
    if (h.undoSaveMiscData != nullptr)
        h.undoSaveMiscData(entity, static_cast<long*>(const_cast<void*>(block)), size, restore, nullptr);
}

short OpenRecord(FileStream file, char kind, ENT_SizedBlock& block, const char* what, const char* source,
                 short lowest, short highest, short* version)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        ENT_ReadError((std::string(what) + ": damaged record size").c_str(), source, __LINE__);
        return ENT_IO_FAILED;
    }
    *version = FILEIO_read_short(file, kind);
    // Tested before the version is judged, since a value read from an ended stream means nothing.
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (*version < lowest || *version > highest) {
        // A record cut short inside leaves the stream out of step.
        if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
        return ENT_IO_SKIPPED;
    }
    return 0;
}

void MoveSelectedPoints(EntData* entity, const Matrix4& m)
{
    const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
    const SelectedPartId* parts = entity->SelectPIds();
    for (long i = 0; i < entity->SelectPIdCount(); ++i) {
        const long id = parts[i].id;
        if (id >= 0 && id < entity->GetNumDefPts()) entity->SetPts(id, entity->GetPts(id) + step);
    }
}

void WriteMarkedBody(EntData* entity, FileStream file, char kind, bool save)
{
    const long at = file ? std::ftell(file) : -1;
    FILEIO_write_short(file, kind, save ? 1 : 0);
    if (save && !GEI_WriteEntity(entity, file, kind) && file != nullptr && at >= 0) {
        // The body failed after its mark went out as 1. The mark is overwritten with 0 and the
        // stream put back at its end, or the next write would land on the begun body.
        const long end = std::ftell(file);
        std::fseek(file, at, SEEK_SET);
        FILEIO_write_short(file, kind, 0);
        std::fseek(file, end, SEEK_SET);
    }
}

void FinishRegen(EntData* entity)
{
    // The display points come first because a kind may measure its extents from them, as the
    // ellipse does.
    entity->CalcDisplayPts(0, 0.0);
    entity->CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(entity);
    LINK_SetRegenDue(0, entity);
    entity->m_flags.regenDue = 0;
}

void DrawCurveExtras(CurveClass* curve, short mode)
{
    if (curve->m_flags.displayFlags & DISPLAY_ShowCurvature) curve->DrawCurvature(mode);
    if (curve->m_flags.displayFlags & DISPLAY_ShowDirection) curve->DrawDirection(mode);
    if (curve->TrimArrowsOn()) curve->_RepaintTrimArrows();
}

void DrawArrow(EntData* entity, const Pt3D& point, const Pt3D& direction, double length)
{
    const EntHooks& h = ENT_Hooks();
    if (h.drawLine == nullptr) return;
    Pt3D pts[2] = {point, point + along(direction.normal(), length)};
    h.drawLine(2, pts, &entity->m_flags.pen, 1);
}

}  // namespace curves
