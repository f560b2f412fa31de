// Copy along a path: the tool, the copies and the QuickBar count.
#include "edit/path_tool.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "edit/feature_patterns.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "entities/core/entity_list.h"
#include "entities/core/instances.h"
#include "entities/curves/curve.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "tools/entities/modify_tool.h"
#include "ui/dialog.h"

namespace {

using curvetools::text;

// The instructions: the path, the reference point, the direction; the
// count's label; the undo name; the selection instruction.
constexpr unsigned kPickPath = 958, kPickOrigin = 960, kPickDirection = 961;
constexpr unsigned kCountLabel = 962, kUndoPath = 963, kPickWhatToCopy = 5463;
// The path joins the selection with this mark; the copied entities keep 1.
constexpr unsigned char kPathMark = 2;
// A direction shorter than this is none.
constexpr double kNoDirection = 1e-4;
// Undo: the selected flag alone; a copy made by a transform.
constexpr UndoFlagType kFlagSelected = 6, kAddedCopy = 18;

// The last path, by id, with the document it belongs to: an id outlives
// the curve (an undo, a closed window) where a pointer would dangle.
struct LastPath {
    int32_t id = 0;
    const EntListClass* list = nullptr;
    const EntData* entity = nullptr;
};
LastPath gLastPath;

void loadCount()
{
    const unsigned labels[1] = {kCountLabel};
    const double value = gNumCopies;
    const unsigned char kinds[1] = {QBAR_Integer};
    curvetools::loadFields(1, labels, &value, kinds);
}

// The turn of `direction` onto `tangent`. Opposite directions are turned
// half round about an axis across them (the work-plane normal when it is
// across), never mirrored: a copy keeps its handedness.
Matrix4 turnOnto(const Pt3D& direction, const Pt3D& tangent)
{
    Matrix4 turn(direction, tangent);
    if (turn.Type() != MAT_TYPE_MIRROR) return turn;
    Pt3D axis = curvetools::planeNormal();
    Pt3D d = direction;
    d.normalize();
    if (std::fabs(curvetools::dot(axis, d)) > 0.999) axis = V3GetPerpVec(d);
    MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, 180.0, &turn);
    return turn;
}

// One copy of the tool: the path, the reference point and the direction
// picked, the copies made as one command.
bool pickPath(CurveClass** path)
{
    *path = nullptr;
    curvetools::prompt(text(kPickPath));
    if (gSelect == nullptr) return false;
    SelectStruct req = gSelect->defaults;
    ENTSEL_SetMask(req.typeMask, 1, 3);
    req.selectLevel = kPathMark;
    if (!gSelect->GetSelect(req, 1, false) || NewOption != 0) return false;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e != nullptr && e->m_flags.selected == kPathMark) {
            *path = dynamic_cast<CurveClass*>(e);
            gSelect->DeSelectOne(e, 0, 1, 1);
            break;
        }
    }
    return *path != nullptr;
}

void copyOnce(CurveClass* path)
{
    curvetools::prompt(text(kPickOrigin));
    EVT_DAClass originInput(1, 1);
    originInput.GetModelPoints(1);
    if (NewOption != 0 || originInput.numPts < 1) return;
    curvetools::prompt(text(kPickDirection));
    EVT_DAClass directionInput(2, 2);
    directionInput.GetModelPoints(1);
    if (NewOption != 0 || directionInput.numPts < 2) return;
    Pt3D direction = directionInput.GetPts(1) - directionInput.GetPts(0);
    if (!direction.normalize()) direction = Pt3D(0, 0, 0);
    if (gNumCopies <= 0 || direction.length() <= kNoDirection) return;
    gOriginPt = originInput.GetPts(0);
    gAlignVec = direction;
    if (undo != nullptr) undo->InitList(text(kUndoPath).c_str(), 1);
    if (FaToolsData.create) {
        // The sample carried along the path: its copies are the places of
        // the pattern, and the tool ends.
        EntData* sample = _FA_Prepare_Etalon();
        Update_gXFormQList();
        DoCopyAlongPath(gXFormQList, gNumCopies, *path, gOriginPt, gAlignVec);
        _FA_Create(gCopyFlag != 0 ? sample : nullptr);
        NewOption = 1;
        if (undo != nullptr) undo->CloseList();
        return;
    }
    Update_gXFormQList();
    DoCopyAlongPath(gXFormQList, gNumCopies, *path, gOriginPt, gAlignVec);
    if (undo != nullptr) undo->CloseList();
    gUndoCnt = static_cast<int16_t>(undo != nullptr ? undo->UndoCount() : -1);
    XFORM_NoteLastCommand();
    PATH_SetLastPath(path);
    gXFormQBState = 3;
}

} // namespace

CurveClass* PATH_LastPath()
{
    if (gLastPath.id == 0 || thelist == nullptr || thelist != gLastPath.list) return nullptr;
    EntData* e = thelist->FindById(gLastPath.id);
    if (e == nullptr || e != gLastPath.entity || e->m_flags.deleted != 0) return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

void PATH_SetLastPath(CurveClass* path)
{
    gLastPath = LastPath{};
    if (path == nullptr) return;
    gLastPath.id = path->m_flags.id;
    gLastPath.list = thelist;
    gLastPath.entity = path;
}

void xform_path()
{
    PATH_SetLastPath(nullptr);
    loadCount();
    QBAR_Activate(QBPath, 1);
    gXFormQBState = 0;
    if (!XFORM_TakeOperands(text(kPickWhatToCopy))) {
        QBAR_Activate(nullptr, 1);
        return;
    }
    gUndoCnt = -1;
    while (NewOption == 0) {
        CurveClass* path = nullptr;
        if (!pickPath(&path)) continue;
        copyOnce(path);
    }
    QBAR_Activate(nullptr, 1);
}

void DoCopyAlongPath(qozList& entities, short count, CurveClass& path, Pt3D& origin, Pt3D& direction)
{
    if (count <= 0) return;
    const double length = path.GetCurveLength(0, 1);
    const double step = count > 1 ? length / (count - 1) : length / 2;
    // The sources, as they stand: the copies change the selection.
    std::vector<EntData*> sources;
    for (long i = 0; i < entities.Count(); ++i) {
        auto* e = static_cast<EntData*>(entities.Data(i));
        if (e != nullptr && e != &path && e->m_flags.deleted == 0) sources.push_back(e);
    }
    ENTSEL_NotifySelect(1);
    // The copies become the selection: the sources' selected flags are
    // recorded first, so that undo selects them again.
    for (EntData* e : sources)
        if (e->m_flags.selected != 0) e->Undo(UNDO_FLAG, kFlagSelected);
    bool first = true;
    for (short k = 0; k < count; ++k) {
        // The last step lands on the end itself, not a rounding short of it.
        const double at = count > 1 && k == count - 1 ? length : k * step;
        Pt3D p, tangent;
        double t = 0;
        path.CalcPointAtLength(at, &p, &tangent, &t);
        tangent.normalize();
        Matrix4 there;
        there.translate(-origin.x, -origin.y, -origin.z);
        Matrix4 back;
        back.translate(p.x, p.y, p.z);
        const Matrix4 m = there * turnOnto(direction, tangent) * back;
        for (EntData* e : sources) {
            EntData* copy = nullptr;
            const bool instance = INST_GetNewInstance(e, &copy, m, 0, 0, 0) != 0 && copy != nullptr && copy != e;
            if (!instance) copy = e->Copy(m);
            if (copy == nullptr) continue;
            if (!instance) {
                if (thelist != nullptr) thelist->Insert(copy);
                copy->Undo(UNDO_REMOVE, kAddedCopy);
            }
            if (gSelect != nullptr) gSelect->SelectOne(copy, first ? 1 : 0, 1, 0);
            first = false;
            copy->DrawAllWindows(1);
        }
    }
    ENTSEL_NotifySelect(2);
}

void QBPath(char (*fields)[255], const unsigned char*, unsigned char, short queryOnly)
{
    double typed = 0;
    // A count that is not a number above 0 (or does not fit) is refused,
    // and the count stays.
    if (std::sscanf(fields[0], "%lf", &typed) != 1 || !(typed >= 1) || typed >= 32768) {
        SYS_Beep(7);
        loadCount();
        return;
    }
    gNumCopies = static_cast<int16_t>(typed);
    if (queryOnly != 0) {
        loadCount();
        return;
    }
    if (gXFormQBState == 3) {
        CurveClass* path = PATH_LastPath();
        const bool onTop = undo != nullptr && undo->UndoCount() == gUndoCnt && XFORM_LastCommandOnTop();
        if (!onTop || path == nullptr) {
            // Another command came in between: the tool starts afresh.
            if (gSelect != nullptr) gSelect->DeSelect(1);
            gXFormQBState = 0;
            NewOption = 1;
        } else {
            UNDO_UndoCmd(0);
            Update_gXFormQList();
            if (gXFormQList.Count() > 0) {
                undo->InitList(text(kUndoPath).c_str(), 1);
                DoCopyAlongPath(gXFormQList, gNumCopies, *path, gOriginPt, gAlignVec);
                undo->CloseList();
                gUndoCnt = static_cast<int16_t>(undo->UndoCount());
                XFORM_NoteLastCommand();
            }
        }
    }
    loadCount();
}
